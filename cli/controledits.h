#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tk {
class ConfigModel;
}

namespace tk::cli {

struct ControlEdit
{
    QString name;
    QString value;
};

// Splits NAME=VALUE arguments at their first "="; empty on success, else the
// argument that is not one.
QString ParseEdits(const QStringList &arguments, QList<ControlEdit> &edits);

// Applies one edit as a user would at the form: a text is typed key by key
// through the control's key filter and change rules, then the control is left;
// a check box takes 1/0/true/false; a combo box an index or an item's text.
// Empty on success, else why the control refused it, naming the control.
QString ApplyEdit(ConfigModel &model, const ControlEdit &edit);

} // namespace tk::cli
