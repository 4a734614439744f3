/*
 * Turns command-line arguments into edit steps and applies them to the model one at a time,
 * reporting trouble as text.
 */
#include "controledits.h"

#include "config/configmodel.h"
#include "config/controlinput.h"

namespace tk::cli {

QString ParseEdits(const QStringList &arguments, QList<ControlEdit> &edits)
{
    for (const QString &argument : arguments) {
        // A bare "click:" is 6 long and fails below for want of '='.
        if (argument.startsWith(QLatin1String("click:")) && argument.size() > 6) {
            edits.append({argument.mid(6), QString(), true});
            continue;
        }
        // The first '=' splits: "A=b=c" sets A to "b=c", "A=" sets an empty value, "=b" is
        // refused.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return argument;
        edits.append({argument.left(equals), argument.mid(equals + 1)});
    }
    return {};
}

QString ApplyEdit(ConfigModel &model, const ControlEdit &edit)
{
    if (!model.has(edit.name))
        return QStringLiteral("%1: no such control").arg(edit.name);
    if (edit.click) {
        const QString why = model.click(edit.name);
        return why.isEmpty() ? why : QStringLiteral("%1: click refused: %2").arg(edit.name, why);
    }
    const QString why = SetControlValue(model, edit.name, edit.value);
    return why.isEmpty() ? why
                         : QStringLiteral("%1: \"%2\" refused: %3").arg(edit.name, edit.value, why);
}

} // namespace tk::cli
