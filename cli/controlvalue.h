#pragma once

#include "config/controlstate.h"

#include <QList>
#include <QString>

#include <utility>

namespace tk {
class ConfigModel;
struct RecordTable;
struct RecordViewDecl;
} // namespace tk

namespace tk::cli {

// What a control holds, as the tool prints and compares it: an edit's or a
// mask's text or a caption, a tick, or a selected index, value or position.
struct ControlValue
{
    enum Type
    {
        Text,
        Flag,
        Number,
    };
    Type type = Text;
    QString text;
    bool flag = false;
    int number = 0;

    bool operator==(const ControlValue &) const = default;
};

ControlValue ValueOf(const ControlState &state);

// For `NAME = VALUE` and tab-separated lines: control characters, tabs, line
// ends and backslashes are escaped, so one value stays on one line.
QString PlainText(const ControlValue &value);
QString EscapedText(const QString &text);

// A JSON string literal; the text itself stays UTF-8.
QString JsonString(const QString &text);
QString JsonValue(const ControlValue &value);
// One JSON object with its members in the given order.
QString JsonObject(const QList<std::pair<QString, QString>> &members);

// Every control of the model with its value, in block order, then every
// record table's fields as TABLE[RECORD].COLUMN and its current record.
QList<std::pair<QString, ControlValue>> ModelValues(const ConfigModel &model);
// Where a control sits, as its user finds it: tab / page / group / caption
// (those it has). Empty for a record table's field.
QString ControlPlace(const ConfigModel &model, const QString &name);
// The controls that hold a value of their own (not panels, not plain captions).
QStringList ShownControls(const ConfigModel &model);
// A record table as a JSON object: {"current": N, "records": [{COLUMN: TEXT}]}.
QString TableJson(const RecordTable &table);
// Numbered controls shown as records: [{"number": K, KEY: VALUE}].
QString ViewJson(const ConfigModel &model, const RecordViewDecl &view);

} // namespace tk::cli
