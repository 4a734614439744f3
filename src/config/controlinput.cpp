/*
 * Sets a control from a text much as a user at the form would, and answers with an empty string or
 * the reason for refusal. SetControlValue goes by the control's kind: ticks, list choices and
 * numbers are parsed here and handed to the model, which may still refuse them. Edit text goes
 * through typeText, or through fillMask where the control has a mask. Both check the whole value
 * before they change anything, and both end with leave. A value equal to the one shown returns
 * early, with nothing set.
 */
#include "config/controlinput.h"

#include "config/configmodel.h"

#include <variant>

namespace tk {

namespace {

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

// The value as the key filter takes it, typed from an empty edit: the
// filtered text, or the position (from 0) of the first key refused.
std::variant<QString, int> filtered(const EditRule *rule, const QString &value)
{
    if (!rule)
        return value;
    QString text;
    for (const QChar c : value) {
        // The caret is always at the end, since typing starts from an empty edit. Each accepted
        // key adds one character, so the text's size is also the position of the key in the value:
        // with a maxLength of 4, the fifth key of "12345" is refused at 4. A maxLength of 0 sets
        // no limit.
        const std::optional<QChar> accepted = FilterKey(rule->filter, text, int(text.size()), c);
        if (!accepted || (rule->maxLength > 0 && text.size() >= rule->maxLength))
            return int(text.size());
        text += *accepted;
    }
    return text;
}

// Positions count from 0 in the code and from 1 in the message: "a" in "12a" is refused at
// position 3.
QString refusal(const QString &value, int position)
{
    return QStringLiteral("the control does not take \"%1\" at position %2")
        .arg(value.at(position))
        .arg(position + 1);
}

// Select all, then type: each key as the window's edit passes it on. A value
// the key filter refuses leaves the control untouched. One that typed key by
// key passes through a text the change rules turn into another ("0" of
// "0,7" becomes "0,5" at once) is taken whole, as a paste.
QString typeText(ConfigModel &model, const QString &name, const QString &value)
{
    for (const QChar key : value) {
        if (!key.isPrint())
            return QStringLiteral("it holds a character that cannot be typed");
    }
    const std::variant<QString, int> whole = filtered(model.ruleOf(name), value);
    if (const int *at = std::get_if<int>(&whole))
        return refusal(value, *at);
    // Kept for the paste below, which has to start from the old text and not from a half-typed
    // one. An empty value skips the loop, so the edit is just cleared and left.
    const QString before = model.state(name).text;
    model.edit(name, QString());
    QString text = model.state(name).text;
    int caret = 0;
    for (const QChar key : value) {
        const std::optional<ConfigModel::Typed> typed = model.typeKey(name, text, caret, key);
        if (!typed) {
            model.setText(name, before);
            model.edit(name, std::get<QString>(whole));
            model.leave(name);
            return {};
        }
        model.edit(name, typed->text);
        // Read again after each edit, because the change rules may have replaced the text or moved
        // the caret. A negative caret means the state gives none; the typed one is then used, held
        // within a text that may have become shorter.
        const ControlState &s = model.state(name);
        text = s.text;
        caret = s.caret >= 0 ? s.caret : qMin(typed->caret, int(text.size()));
    }
    model.leave(name);
    return {};
}

QString fillMask(ConfigModel &model, const QString &name, const QString &value)
{
    QString why;
    const std::optional<QString> filled = model.maskOf(name).fitValue(value, &why);
    if (!filled)
        return QStringLiteral("it does not fit the mask \"%1\": %2")
            .arg(model.maskOf(name).blank(), why);
    if (!model.filterAccepts(name, *filled))
        return QStringLiteral("it holds a character the control does not take");
    model.edit(name, *filled);
    model.leave(name);
    return {};
}

// A number is taken as an index before the items are searched, so an item whose text is itself a
// number is reached by its index. 64 bits let the caller compare it with a raw value beyond int.
// Text that matches no item gives -1.
qint64 itemIndex(const QStringList &items, const QString &value)
{
    bool isIndex = false;
    const qint64 index = value.toLongLong(&isIndex);
    if (isIndex)
        return index;
    // Items carry the form's padding (" - автобус (Class M2) ").
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i] == value || items[i].trimmed() == value.trimmed())
            return i;
    }
    return -1;
}

} // namespace

// With 5 items, a raw 7 gives "7" and a raw 3 gives "code 3", as a plain "3" would read as the
// fourth item. Empty when no raw value is kept.
QString RawValueText(const ControlState &state)
{
    if (!state.raw)
        return {};
    // Past the items it cannot be taken for an index; else it is a code.
    return *state.raw >= quint64(state.items.size()) ? QString::number(*state.raw)
                                                     : QStringLiteral("code %1").arg(*state.raw);
}

QString SetControlValue(ConfigModel &model, const QString &name, const QString &value)
{
    if (!model.has(name))
        return QStringLiteral("no such control");
    const ControlState &state = model.state(name);
    switch (state.kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
        // Compared before refusalOf is asked, so giving a control the text it already shows
        // succeeds even where an edit would be refused.
        if (value == state.text)
            return {};
        if (const QString why = model.refusalOf(name); !why.isEmpty())
            return why;
        return model.maskOf(name).isEmpty() ? typeText(model, name, value)
                                            : fillMask(model, name, value);
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::RadioButton: {
        const std::optional<bool> flag = parseFlag(value);
        if (!flag)
            return QStringLiteral("1, 0, true or false is needed");
        return *flag == state.checked ? QString() : model.tick(name, *flag);
    }
    case ControlKind::ListBox:
    case ControlKind::ComboBox: {
        // For a raw value both spellings count as unchanged: a raw 3 matches "code 3" as text and
        // "3" as an index.
        const qint64 index = itemIndex(state.items, value);
        const bool same =
            state.raw ? value == RawValueText(state) || (index >= 0 && quint64(index) == *state.raw)
                      : index == state.index;
        // Checked in 64 bits before the cast: 4294967296 would otherwise narrow to 0 and choose
        // the first item. Anything out of range becomes -1.
        const bool fits = index >= -1 && index <= state.items.size();
        return same ? QString() : model.choose(name, fits ? int(index) : -1);
    }
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar: {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok)
            return QStringLiteral("a whole number is needed");
        return number == state.value ? QString() : model.spinTo(name, number);
    }
    case ControlKind::Button:
    case ControlKind::Label:
        if (value == state.caption)
            return {};
        return QStringLiteral("its caption changes only by a click (tk4816-cli click %1)")
            .arg(name);
    case ControlKind::Panel:
        break;
    }
    return QStringLiteral("the control takes no value");
}

} // namespace tk
