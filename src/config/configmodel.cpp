#include "config/configmodel.h"

namespace tk {

ConfigModel::ConfigModel(QObject *parent)
    : ConfigModel(ConfigStretches(), ConfigGroups(), parent)
{}

ConfigModel::ConfigModel(std::span<const Stretch> stretches, std::span<const GroupSpec> groups,
                         QObject *parent)
    : QObject(parent)
    , m_stretches(stretches)
{
    for (const Stretch &stretch : m_stretches) {
        for (const FieldRow &row : stretch.rows) {
            if (row.control)
                addControl(QLatin1String(row.control), row.kind, &row);
            if (row.control2)
                addControl(QLatin1String(row.control2), row.kind, &row);
            for (const char *bit : row.bits)
                addControl(QLatin1String(bit), ControlKind::CheckBox, &row);
        }
    }
    for (const GroupSpec &group : groups) {
        const QString name = QLatin1String(group.name);
        QStringList members;
        for (const char *member : group.members)
            members << QLatin1String(member);
        m_groupMembers.insert(name, members);
        addControl(name, ControlKind::GroupBox, nullptr);
        m_states[name].caption = QString::fromUtf8(group.caption);
        setChecked(name, group.initiallyChecked);
    }
    // Form values, through the change rules like any other text set by the program.
    for (const Stretch &stretch : m_stretches) {
        for (const FieldRow &row : stretch.rows) {
            if (!row.control && row.bits.empty())
                continue;
            const QString form = QString::fromUtf8(row.formDefault ? row.formDefault : "");
            switch (row.kind) {
            case ControlKind::CheckBox:
                for (const char *bit : row.bits)
                    setChecked(QLatin1String(bit), false);
                if (row.control)
                    setChecked(QLatin1String(row.control), form == QLatin1String("1"));
                break;
            case ControlKind::ComboBox: {
                ControlState &s = m_states[QLatin1String(row.control)];
                for (const char *item : row.items)
                    s.items << QString::fromUtf8(item);
                setIndex(QLatin1String(row.control), form.toInt());
                break;
            }
            default:
                setText(QLatin1String(row.control), form);
                if (row.control2)
                    setText(QLatin1String(row.control2),
                            QString::fromUtf8(row.formDefault2 ? row.formDefault2 : ""));
                break;
            }
        }
    }
}

void ConfigModel::addControl(const QString &name, ControlKind kind, const FieldRow *row)
{
    if (m_states.contains(name))
        return;
    ControlState state;
    state.kind = kind;
    m_states.insert(name, state);
    m_rows.insert(name, row);
    m_order << name;
}

const ControlState &ConfigModel::state(const QString &name) const
{
    static const ControlState none;
    const auto it = m_states.constFind(name);
    return it == m_states.cend() ? none : *it;
}

ControlState &ConfigModel::mutableState(const QString &name)
{
    Q_ASSERT(m_states.contains(name));
    return m_states[name];
}

const EditRule *ConfigModel::ruleOf(const QString &name) const
{
    const FieldRow *row = m_rows.value(name);
    if (!row)
        return nullptr;
    if (m_distanceInHundreds && row->hundredsRule)
        return row->hundredsRule;
    return row->rule;
}

QString ConfigModel::maskOf(const QString &name) const
{
    const FieldRow *row = m_rows.value(name);
    if (!row)
        return {};
    const char *mask =
        (row->control2 && name == QLatin1String(row->control2)) ? row->mask2 : row->mask;
    return mask ? QLatin1String(mask) : QString();
}

QString FitToMask(const QString &mask, const QString &text)
{
    // '9' is a digit position; other characters are literals kept in the text.
    QString out = text.left(mask.size()).leftJustified(mask.size(), QLatin1Char(' '));
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] != QLatin1Char('9'))
            out[i] = mask[i];
    }
    return out;
}

std::optional<QChar> ConfigModel::filterKey(const QString &name, const QString &text, int caret,
                                            QChar key) const
{
    const EditRule *rule = ruleOf(name);
    if (!rule)
        return key;
    const std::optional<QChar> accepted = FilterKey(rule->filter, text, caret, key);
    const bool grows = accepted && *accepted != QChar(8);
    if (grows && rule->maxLength > 0 && text.size() >= rule->maxLength)
        return std::nullopt;
    return accepted;
}

void ConfigModel::changed(const QString &name)
{
    emit controlChanged(name);
}

void ConfigModel::edit(const QString &name, const QString &text)
{
    const EditRule *rule = ruleOf(name);
    setText(name, rule && rule->maxLength > 0 ? text.left(rule->maxLength) : text);
}

void ConfigModel::setText(const QString &name, const QString &text)
{
    if (!m_states.contains(name))
        return;
    const EditRule *rule = ruleOf(name);
    QString corrected = rule ? ApplyChangeRule(*rule, text) : text;
    const QString mask = maskOf(name);
    if (!mask.isEmpty())
        corrected = FitToMask(mask, corrected);
    ControlState &s = mutableState(name);
    if (s.text == corrected)
        return;
    s.text = corrected;
    changed(name);
}

void ConfigModel::leave(const QString &name)
{
    if (const EditRule *rule = ruleOf(name))
        setText(name, ApplyExitRule(*rule, state(name).text));
}

void ConfigModel::spin(const QString &name, bool up)
{
    const EditRule *rule = ruleOf(name);
    if (rule && rule->spin)
        setText(name, ApplySpin(*rule->spin, state(name).text, up));
}

void ConfigModel::setChecked(const QString &name, bool checked)
{
    if (!m_states.contains(name))
        return;
    ControlState &s = mutableState(name);
    const bool differs = s.checked != checked;
    s.checked = checked;
    // A group box's tick enables what it holds, whoever sets it.
    for (const QString &member : m_groupMembers.value(name))
        setEnabled(member, checked);
    if (differs)
        changed(name);
}

void ConfigModel::setIndex(const QString &name, int index)
{
    if (!m_states.contains(name))
        return;
    ControlState &s = mutableState(name);
    const int valid = (index >= 0 && index < s.items.size()) ? index : -1;
    if (s.index == valid)
        return;
    s.index = valid;
    changed(name);
}

void ConfigModel::setValue(const QString &name, int value)
{
    if (!m_states.contains(name) || m_states[name].value == value)
        return;
    m_states[name].value = value;
    changed(name);
}

void ConfigModel::setCaption(const QString &name, const QString &caption)
{
    if (!m_states.contains(name) || m_states[name].caption == caption)
        return;
    m_states[name].caption = caption;
    changed(name);
}

void ConfigModel::setEnabled(const QString &name, bool enabled)
{
    if (!m_states.contains(name) || m_states[name].enabled == enabled)
        return;
    m_states[name].enabled = enabled;
    changed(name);
}

std::optional<int> ConfigModel::takeHeldBackDistance()
{
    std::optional<int> v = m_heldBackDistance;
    m_heldBackDistance.reset();
    return v;
}

} // namespace tk
