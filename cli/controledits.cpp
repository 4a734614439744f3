#include "controledits.h"

#include "config/configmodel.h"

namespace tk::cli {

namespace {

QString refused(const ControlEdit &edit, const QString &why)
{
    return QStringLiteral("%1: \"%2\" refused: %3").arg(edit.name, edit.value, why);
}

std::optional<bool> parseFlag(const QString &value)
{
    if (value == QLatin1String("1") ||
        value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value == QLatin1String("0") ||
        value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Select all, then type: each key passes the filter at the caret, and every
// accepted key is one edit of the whole text, as the line edit reports it.
QString typeText(ConfigModel &model, const ControlEdit &edit)
{
    if (edit.value.isEmpty()) {
        model.edit(edit.name, QString());
    } else {
        QString text;
        int caret = 0;
        for (const QChar key : edit.value) {
            if (!key.isPrint())
                return refused(edit, QStringLiteral("it holds a character that cannot be typed"));
            const std::optional<QChar> accepted = model.filterKey(edit.name, text, caret, key);
            if (!accepted)
                return refused(edit,
                               QStringLiteral("the control does not take \"%1\" at position %2")
                                   .arg(key)
                                   .arg(caret + 1));
            text.insert(caret, *accepted);
            ++caret;
            model.edit(edit.name, text);
            text = model.state(edit.name).text;
            caret = qMin(caret, int(text.size()));
        }
    }
    model.leave(edit.name);
    return {};
}

QString chooseItem(ConfigModel &model, const ControlEdit &edit)
{
    const QStringList &items = model.state(edit.name).items;
    bool isIndex = false;
    int index = edit.value.toInt(&isIndex);
    if (!isIndex) {
        index = int(items.indexOf(edit.value));
        // Items carry the form's padding (" - автобус (Class M2) ").
        for (qsizetype i = 0; index < 0 && i < items.size(); ++i) {
            if (items[i].trimmed() == edit.value.trimmed())
                index = int(i);
        }
    }
    if (index < 0 || index >= items.size())
        return refused(
            edit,
            QStringLiteral("the list has no such item (indexes 0..%1)").arg(items.size() - 1));
    model.setIndex(edit.name, index);
    return {};
}

QString setNumber(ConfigModel &model, const ControlEdit &edit)
{
    bool ok = false;
    const int value = edit.value.toInt(&ok);
    if (!ok)
        return refused(edit, QStringLiteral("a whole number is needed"));
    const EditRule *rule = model.ruleOf(edit.name);
    if (rule && rule->spin && (value < rule->spin->min || value > rule->spin->max))
        return refused(edit, QStringLiteral("the control's range is %1..%2")
                                 .arg(rule->spin->min)
                                 .arg(rule->spin->max));
    model.setValue(edit.name, value);
    return {};
}

} // namespace

QString ParseEdits(const QStringList &arguments, QList<ControlEdit> &edits)
{
    for (const QString &argument : arguments) {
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
    const ControlState &state = model.state(edit.name);
    // A user cannot reach a hidden or disabled control.
    if (!state.visible)
        return refused(edit, QStringLiteral("the control is hidden"));
    if (!state.enabled)
        return refused(edit, QStringLiteral("the control is disabled"));

    switch (state.kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
        return typeText(model, edit);
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::RadioButton: {
        const std::optional<bool> flag = parseFlag(edit.value);
        if (!flag)
            return refused(edit, QStringLiteral("1, 0, true or false is needed"));
        // A radio button is cleared only by choosing another one of its group.
        if (state.kind == ControlKind::RadioButton && !*flag && state.checked)
            return refused(edit, QStringLiteral("choose another button of its group instead"));
        model.setChecked(edit.name, *flag);
        return {};
    }
    case ControlKind::ComboBox:
        return chooseItem(model, edit);
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        return setNumber(model, edit);
    case ControlKind::Button:
    case ControlKind::Label:
        if (state.caption == edit.value)
            return {};
        return refused(edit, QStringLiteral("clicking the control is not available to this tool"));
    }
    return refused(edit, QStringLiteral("the control takes no value"));
}

} // namespace tk::cli
