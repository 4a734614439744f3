#pragma once

#include "config/controlstate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace tk {

class ConfigModel;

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

// Every control of the model with its value, in block order, then every
// record table's fields as TABLE[RECORD].COLUMN and its current record.
QList<std::pair<QString, ControlValue>> ModelValues(const ConfigModel &model);
// The controls that hold a value of their own (not panels, not plain captions).
QStringList ShownControls(const ConfigModel &model);

// The controls whose values differ between two blocks, read into the form
// of `deviceType`; the offsets of differing bytes when no control does.
QStringList BlockDifferences(const QByteArray &a, const QByteArray &b, const QString &deviceType);

} // namespace tk
