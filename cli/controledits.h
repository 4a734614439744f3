#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tk {
class ConfigModel;
}

namespace tk::cli {

// One step at the form: NAME=VALUE sets a control, click:NAME clicks one.
struct ControlEdit
{
    QString name;
    QString value;
    bool click = false;
};

// Splits the arguments into steps; empty on success, else the argument that
// is neither form.
QString ParseEdits(const QStringList &arguments, QList<ControlEdit> &edits);

// Takes one step as a user at the form would (see SetControlValue). Empty on
// success, else why the control refused it, naming the control.
QString ApplyEdit(ConfigModel &model, const ControlEdit &edit);

} // namespace tk::cli
