#pragma once

#include "config/controlvalues.h"

#include <QList>
#include <QString>

#include <utility>

namespace tk {

class ConfigModel;
struct RecordTable;
struct RecordViewDeclaration;

// For `NAME = VALUE` and tab-separated lines: control characters, tabs, line
// ends and backslashes are escaped, so one value stays on one line.
QString PlainText(const ControlValue &value);
QString EscapedText(const QString &text);

// A JSON string literal; the text itself stays UTF-8.
QString JsonString(const QString &text);
QString JsonValue(const ControlValue &value);
// One JSON object with its members in the given order.
QString JsonObject(const QList<std::pair<QString, QString>> &members);

// Where a control sits, as its user finds it: tab / page / group / caption
// (those it has). Empty for a record table's field.
QString ControlPlace(const ConfigModel &model, const QString &name);
// A record table as a JSON object: {"current": N, "records": [{COLUMN: TEXT}]}.
QString TableJson(const RecordTable &table);
// Numbered controls shown as records: [{"number": K, KEY: VALUE}].
QString ViewJson(const ConfigModel &model, const RecordViewDeclaration &view);

// Every control and record field as a `NAME = VALUE` line, in block order;
// with a `secretMarker`, a secret control's value is shown as that marker.
QString ShowText(const ConfigModel &model, const QString &secretMarker = {});
// A line NAME<TAB>A<TAB>B<TAB>WHERE for each control whose value differs
// between the two forms; empty when none does. With a `secretMarker`, a
// secret's change is named but both values are shown as the marker.
QString DifferenceText(const ConfigModel &a, const ConfigModel &b,
                       const QString &secretMarker = {});

} // namespace tk
