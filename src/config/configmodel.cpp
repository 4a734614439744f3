/*
 * Holds the state of the form's controls, indexed by an id that runs in declaration order, and
 * applies the schema's rules to it. The constructor builds the ids, the row index and the
 * container links, then loads the form's defaults. A setter corrects and stores its value, then
 * calls changed(), which marks the control dirty; outside a batch finishChange() follows at once,
 * works out enabling and visibility, and emits one signal for each dirty control. User entry
 * points go through the same setters and then userChanged(), which runs the control's action.
 * Record tables are kept apart, with their own signal.
 */
#include "config/configmodel.h"

#include "common/prompter.h"

#include <QMetaMethod>

namespace tk {

namespace {

QString fromTable(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Compares the texts, not the addresses, since equal names in the tables may be separate literals.
// Two null pointers count as equal, a null and a text do not.
bool same(const char *a, const char *b)
{
    return (!a && !b) || (a && b && std::string_view(a) == std::string_view(b));
}

} // namespace

ConfigModel::ConfigModel(QObject *parent)
    : ConfigModel(ProductSchema(), parent)
{}

// The schema is held by reference and its declarations by pointer, so it must outlive the model.
ConfigModel::ConfigModel(const ConfigSchema &schema, QObject *parent)
    : QObject(parent)
    , m_schema(schema)
{
    for (const Stretch &stretch : m_schema.stretches) {
        for (const ControlDeclaration &declaration : stretch.controls)
            addControl(declaration);
        for (const RecordTableDeclaration &declaration : stretch.tables) {
            const QString name = fromTable(declaration.name);
            // resetTable() looks the declaration up by name, so it has to be registered first.
            m_tableDeclarations.insert(name, &declaration);
            m_tableOrder << name;
            resetTable(name);
        }
    }
    // Rows get a second pass because a row may name a control that a later stretch declares.
    for (const Stretch &stretch : m_schema.stretches) {
        for (const FieldRow &row : stretch.rows) {
            // Each row owns a slice of the pool: if row 0 adds two ids, row 1 starts at 2. No
            // length is stored, so a reader must take the number of controls from the row itself.
            m_rowIdStart.push_back(int(m_rowIdPool.size()));
            m_rowGroup.push_back(-1);
            ForEachRowControl(row, [&](const char *name) {
                const int id = m_ids.value(fromTable(name), -1);
                if (id < 0)
                    qFatal("a field at %d names the undeclared control %s", row.offset, name);
                m_pointerIds.insert(name, id);
                // The group box is kept out of the pool; otherwise the ids after it would no
                // longer line up with the row's controls.
                if (name == row.group)
                    m_rowGroup.back() = id;
                else
                    m_rowIdPool.push_back(id);
            });
        }
    }
    m_rowIdPool.push_back(-1); // a row without controls still has a valid start
    // The order matters from here on: applyFormValues() marks controls dirty, which needs m_dirty
    // at full size, and works out their states in m_order, which linkContainers() fills.
    m_dirty.assign(m_controls.size(), false);
    linkContainers();
    applyFormValues();
}

ConfigModel::~ConfigModel() = default;

// The new id is the control's index in m_controls, m_states and m_names alike, so the three must
// grow together. Nothing is added after construction, which keeps ids and references to states
// valid.
void ConfigModel::addControl(const ControlDeclaration &declaration)
{
    const QString name = fromTable(declaration.name);
    if (m_ids.contains(name))
        qFatal("the control %s is declared twice", declaration.name);
    const int id = int(m_controls.size());
    m_controls.push_back(
        {&declaration, declaration.mask ? EditMask(declaration.mask) : EditMask()});
    ControlState state;
    state.kind = declaration.kind;
    m_states.push_back(state);
    m_ids.insert(name, id);
    m_pointerIds.insert(declaration.name, id);
    m_names << name;
}

// A control follows the panel or group box it names, or else the checkable
// group box whose caption its placement gives on the same page.
void ConfigModel::linkContainers()
{
    // The separator keeps the parts from running together: without it the pairs "ab", "c" and "a",
    // "bc" would give the same key.
    const auto where = [](const char *tab, const char *page, const char *caption) {
        return fromTable(tab) + QChar(1) + fromTable(page) + QChar(1) + fromTable(caption);
    };
    QHash<QString, int> groupBoxes;
    for (std::size_t g = 0; g < m_controls.size(); ++g) {
        const ControlDeclaration &box = *m_controls[g].declaration;
        if (box.kind == ControlKind::GroupBox)
            groupBoxes.insert(where(box.place.tab, box.place.page, box.place.caption), int(g));
    }
    for (Control &c : m_controls) {
        const ControlDeclaration &s = *c.declaration;
        if (s.parent) {
            c.container = m_ids.value(fromTable(s.parent), -1);
            // An unknown parent stops the program, while a group caption that matches no group box
            // merely leaves the control without a container.
            if (c.container < 0)
                qFatal("the control %s names the undeclared parent %s", s.name, s.parent);
        } else if (s.place.group && s.kind != ControlKind::GroupBox) {
            c.container = groupBoxes.value(where(s.place.tab, s.place.page, s.place.group), -1);
        }
        // A group box passes on its tick as well as its enabling and visibility; any other
        // container passes on only the last two.
        c.containerIsGroup =
            c.container >= 0 && m_controls[c.container].declaration->kind == ControlKind::GroupBox;
    }
    // Containers are worked out before what they hold.
    std::vector<int> depth(m_controls.size(), 0);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        // Counts the steps to the outermost container: a control in a box in a panel has depth 2.
        // A chain longer than the number of controls can only be a loop, which would otherwise
        // never end here or in refusalOf().
        for (int c = m_controls[i].container; c >= 0; c = m_controls[c].container) {
            if (++depth[i] > int(m_controls.size()))
                qFatal("the control %s encloses itself", m_controls[i].declaration->name);
        }
    }
    for (std::size_t i = 0; i < m_controls.size(); ++i)
        m_order.push_back(int(i));
    // The stable sort keeps declaration order among controls of equal depth.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](int a, int b) { return depth[a] < depth[b]; });
}

void ConfigModel::applyFormValues()
{
    // Without the batch, enabling would be worked out again after every control, while later ones
    // still lack their defaults.
    const Batch batch(*this);
    for (std::size_t id = 0; id < m_controls.size(); ++id)
        setFormValue(int(id));
}

// The items must be in place before assign(), because setIndex() turns an index outside the list
// into -1. The closing changed() is needed since the direct writes above it mark nothing, and
// assign() may find its value already there.
void ConfigModel::setFormValue(int id)
{
    const ControlDeclaration &declaration = *m_controls[id].declaration;
    ControlState &s = m_states[id];
    s.ownEnabled = !declaration.disabled;
    s.ownVisible = !declaration.hidden;
    s.items = ItemTexts(declaration.items);
    assign(m_names[id], fromTable(declaration.form));
    changed(id);
}

// Only "1" ticks a control; another text, the empty one included, clears it. For a list an empty
// text means no selection and "0" the first item. A number that cannot be parsed becomes 0.
void ConfigModel::assign(const QString &name, const QString &value)
{
    const int id = require(name);
    if (id < 0)
        return;
    switch (m_states[id].kind) {
    case ControlKind::Edit:
    case ControlKind::MaskEdit:
        setText(name, value);
        break;
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::RadioButton:
        setChecked(name, value == QLatin1String("1"));
        break;
    case ControlKind::ComboBox:
        setIndex(name, value.isEmpty() ? -1 : value.toInt());
        break;
    case ControlKind::SpinEdit:
    case ControlKind::TrackBar:
        setValue(name, value.toInt());
        break;
    case ControlKind::Button:
    case ControlKind::Label:
        // The present colour is passed along because setCaption() would otherwise reset it to its
        // empty default.
        setCaption(name, value, m_states[id].colour);
        break;
    case ControlKind::Panel:
    case ControlKind::ListBox:
        break;
    }
}

bool ConfigModel::truth(int id) const
{
    const ControlState &s = m_states[id];
    switch (s.kind) {
    case ControlKind::ComboBox:
        // A value kept as read outranks the selection: 7 read into a three-item list leaves the
        // index at -1, yet still counts as true.
        return s.raw ? *s.raw != 0 : s.index > 0;
    case ControlKind::Button:
    case ControlKind::Label:
        // With fewer than two captions there is no "on" text to compare with, so the answer is
        // false.
        return s.items.size() > 1 && s.caption == s.items.at(1);
    default:
        return s.checked;
    }
}

// Uses the program's setters, so the control's user action does not run. A button or label with
// fewer than two captions stays as it is.
void ConfigModel::setTruth(int id, bool on)
{
    const ControlState &s = m_states[id];
    switch (s.kind) {
    case ControlKind::ComboBox:
        setIndexAt(id, on ? 1 : 0);
        break;
    case ControlKind::Button:
    case ControlKind::Label:
        if (s.items.size() > 1)
            setCaptionAt(id, s.items.at(on ? 1 : 0), s.colour);
        break;
    default:
        setCheckedAt(id, on);
        break;
    }
}

// Tries the address first, which spares building a QString. The same name held at another address
// misses there and is found by its text.
int ConfigModel::idOf(const char *tableName) const
{
    const int id = m_pointerIds.value(tableName, -1);
    return id >= 0 ? id : m_ids.value(fromTable(tableName), -1);
}

// Names the code uses are checked when it is built (Control); a name known
// only at run time that the tables lack is said, never passed over.
int ConfigModel::require(const QString &name) const
{
    const int id = m_ids.value(name, -1);
    if (id < 0)
        qWarning("no control named \"%s\"", qPrintable(name));
    return id;
}

// An unknown name yields a shared default state, so callers may read the result without a test.
// The reference shows later changes too, so copy a field that must keep its old value.
const ControlState &ConfigModel::state(const QString &name) const
{
    static const ControlState none;
    const int id = require(name);
    return id < 0 ? none : m_states[id];
}

const ControlDeclaration *ConfigModel::declarationOf(const QString &name) const
{
    const int id = require(name);
    return id < 0 ? nullptr : m_controls[id].declaration;
}

const EditRule *ConfigModel::ruleOf(const QString &name) const
{
    return ruleAt(require(name));
}

const EditRule *ConfigModel::ruleAt(int id) const
{
    if (id < 0)
        return nullptr;
    const ControlDeclaration *declaration = m_controls[id].declaration;
    // ruleFor picks the rule from the model's present state and wins over the fixed one. The
    // answer can change with other controls, so ask again instead of storing it.
    return declaration->ruleFor ? declaration->ruleFor(*this) : declaration->rule;
}

const EditMask &ConfigModel::maskOf(const QString &name) const
{
    static const EditMask none;
    const int id = require(name);
    return id < 0 ? none : m_controls[id].mask;
}

QString ConfigModel::containerOf(const QString &name) const
{
    const int id = require(name);
    return id < 0 || m_controls[id].container < 0 ? QString() : m_names[m_controls[id].container];
}

// --- The program's changes ---

void ConfigModel::setText(const QString &name, const QString &text)
{
    setTextAt(require(name), text);
}

// The text is fitted to the mask, passed through the change rules, and fitted again, because a
// rule may shift or drop characters and so break the mask's layout.
void ConfigModel::setTextAt(int id, const QString &text)
{
    if (id < 0)
        return;
    const EditRule *rule = ruleAt(id);
    int caret = -1;
    // A masked edit's change rules see the mask's whole text, as its user does.
    const EditMask &mask = m_controls[id].mask;
    QString corrected = mask.isEmpty() ? text : mask.fitPositional(text);
    if (rule)
        ApplyChangeRuleInPlace(*rule, corrected, caret);
    if (!mask.isEmpty())
        corrected = mask.fitPositional(corrected);
    ControlState &s = mutableState(id);
    // Stored before the comparison, so the caret a rule asks for is recorded even when the text
    // stays the same and no signal follows.
    s.caret = caret;
    if (s.text == corrected)
        return;
    s.text = std::move(corrected);
    changed(id);
}

// Skips the mask and the change rules, so a value they would alter is kept character for
// character.
void ConfigModel::setTextAsReadAt(int id, const QString &text)
{
    if (id < 0 || m_states[id].text == text)
        return;
    ControlState &s = mutableState(id);
    s.text = text;
    s.caret = -1;
    changed(id);
}

void ConfigModel::setChecked(const QString &name, bool checked)
{
    setCheckedAt(require(name), checked);
}

// Ticking a member of an exclusive set clears the others; clearing one leaves the rest alone, so a
// set may end with none ticked. The new tick is stored before the loop, so a listener told of a
// cleared member already sees it.
void ConfigModel::setCheckedAt(int id, bool checked)
{
    if (id < 0 || m_states[id].checked == checked)
        return;
    mutableState(id).checked = checked;
    const char *set = m_controls[id].declaration->exclusive;
    if (checked && set) {
        for (std::size_t other = 0; other < m_controls.size(); ++other) {
            if (int(other) != id && same(m_controls[other].declaration->exclusive, set) &&
                m_states[other].checked) {
                m_states[other].checked = false;
                changed(int(other));
            }
        }
    }
    changed(id);
}

void ConfigModel::setIndex(const QString &name, int index)
{
    setIndexAt(require(name), index);
}

// An index outside the list selects nothing: 7 in a list of five becomes -1. Any value kept as
// read is dropped, so choosing the index already selected still counts as a change while such a
// value is held.
void ConfigModel::setIndexAt(int id, int index)
{
    if (id < 0)
        return;
    ControlState &s = mutableState(id);
    const int valid = (index >= 0 && index < s.items.size()) ? index : -1;
    if (s.index == valid && !s.raw)
        return;
    s.index = valid;
    s.raw.reset();
    changed(id);
}

void ConfigModel::setIndexRaw(const QString &name, quint64 index)
{
    setIndexRawAt(require(name), index);
}

// The comparison is made in 64 bits before narrowing, or 4294967296 would turn into item 0. A 9
// read into a list of four ends as index -1 with 9 kept; it is stored after setIndexAt(), which
// clears the kept value.
void ConfigModel::setIndexRawAt(int id, quint64 index)
{
    if (id < 0)
        return;
    setIndexAt(id, index < quint64(m_states[id].items.size()) ? int(index) : -1);
    if (index >= quint64(m_states[id].items.size())) {
        mutableState(id).raw = index;
        changed(id);
    }
}

// Call this after selecting the item, because setIndex() drops the kept value.
void ConfigModel::keepRaw(const QString &name, quint64 raw)
{
    const int id = require(name);
    if (id < 0 || m_states[id].raw == raw)
        return;
    mutableState(id).raw = raw;
    changed(id);
}

void ConfigModel::setValue(const QString &name, int value)
{
    setValueAt(require(name), value);
}

// Takes the value as it comes; the range is tested in spinTo(), for users only.
void ConfigModel::setValueAt(int id, int value)
{
    if (id < 0 || m_states[id].value == value)
        return;
    mutableState(id).value = value;
    changed(id);
}

void ConfigModel::setCaption(const QString &name, const QString &caption, const QString &colour)
{
    setCaptionAt(require(name), caption, colour);
}

void ConfigModel::setCaptionAt(int id, const QString &caption, const QString &colour)
{
    if (id < 0)
        return;
    ControlState &s = mutableState(id);
    if (s.caption == caption && s.colour == colour)
        return;
    s.caption = caption;
    s.colour = colour;
    changed(id);
}

// A selection past the end of the new list is dropped. A smaller index keeps its position, even if
// another text now stands there.
void ConfigModel::setItems(const QString &name, const QStringList &items)
{
    const int id = require(name);
    if (id < 0 || m_states[id].items == items)
        return;
    ControlState &s = mutableState(id);
    s.items = items;
    if (s.index >= items.size())
        s.index = -1;
    changed(id);
}

// Sets only the control's own switch. The effective state also depends on the enabling rules and
// the container, and is worked out in recomputeStates().
void ConfigModel::setEnabled(const QString &name, bool enabled)
{
    const int id = require(name);
    if (id < 0 || m_states[id].ownEnabled == enabled)
        return;
    mutableState(id).ownEnabled = enabled;
    changed(id);
}

void ConfigModel::setVisible(const QString &name, bool visible)
{
    const int id = require(name);
    if (id < 0 || m_states[id].ownVisible == visible)
        return;
    mutableState(id).ownVisible = visible;
    changed(id);
}

// --- A user's changes ---

std::optional<ConfigModel::Typed> ConfigModel::typeKey(const QString &name, const QString &text,
                                                       int caret, QChar key) const
{
    // Nothing is stored in this method: it returns the text and caret a key would give, and the
    // text takes effect through edit().
    const int id = require(name);
    if (id < 0)
        return std::nullopt;
    const EditMask &mask = m_controls[id].mask;
    if (!mask.isEmpty()) {
        // A literal moves on to the next group; other keys pass the filter.
        const EditRule *rule = ruleAt(id);
        if (rule && key != QChar(8) && key != EditMask::DeleteKey && !mask.hasLiteral(key) &&
            !FilterKey(rule->filter, text, caret, key))
            return std::nullopt;
        // A text read wider than the mask (a value it cannot hold) gives way
        // to what is typed.
        const QString start = text.size() > mask.length() ? mask.blank() : text;
        const auto typed = mask.typeKey(start, caret, key);
        return typed ? std::optional<Typed>(Typed{typed->first, typed->second}) : std::nullopt;
    }
    const bool backspace = key == QChar(8);
    // Keeps the caret within the text, so that removing and inserting below stay in range.
    caret = qBound(0, caret, int(text.size()));
    if (backspace) {
        if (caret == 0)
            return std::nullopt;
        // With "abc" and the caret at 2, the result is "ac" with the caret at 1.
        return Typed{QString(text).remove(caret - 1, 1), caret - 1};
    }
    const EditRule *rule = ruleOf(name);
    // The filter's returned character is the one inserted, not the key itself. Without a rule the
    // key goes in unchanged.
    const std::optional<QChar> accepted =
        rule ? FilterKey(rule->filter, text, caret, key) : std::optional<QChar>(key);
    if (!accepted)
        return std::nullopt;
    // A maximum of 0 means no limit.
    if (rule && rule->maxLength > 0 && text.size() >= rule->maxLength)
        return std::nullopt;
    return Typed{QString(text).insert(caret, *accepted), caret + 1};
}

bool ConfigModel::filterAccepts(const QString &name, const QString &text) const
{
    const int id = require(name);
    const EditRule *rule = ruleAt(id);
    // This return also covers an unknown name, whose id of -1 must not reach the index below.
    if (!rule)
        return true;
    const EditMask &mask = m_controls[id].mask;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Each character is tested as if typed after the text to its left. Blanks and the mask's
        // literals are not the user's input and are skipped.
        if (c != u' ' && !mask.isLiteral(i) && !FilterKey(rule->filter, text.left(i), i, c))
            return false;
    }
    return true;
}

// A text the mask or its key filter refuses leaves the old one in place. The length limit never
// cuts below what was there: with a maximum of 5 and 8 characters present, a paste of 10 is cut to
// 8, while deleting down to 7 passes untouched.
void ConfigModel::edit(const QString &name, const QString &text)
{
    const int id = require(name);
    if (id < 0)
        return;
    const EditRule *rule = ruleOf(name);
    const QString before = m_states[id].text;
    QString t = text;
    const EditMask &mask = m_controls[id].mask;
    if (!mask.isEmpty() && t.size() != mask.length()) { // a value pasted whole
        QString why;
        const std::optional<QString> fitted = mask.fitValue(t, &why);
        if (!fitted)
            return;
        t = *fitted;
    }
    if (!mask.isEmpty() && !filterAccepts(name, t))
        return;
    // A paste is cut to the maximum; a longer text already there stays whole.
    if (rule && rule->maxLength > 0 && t.size() > rule->maxLength && t.size() > before.size())
        t.truncate(qMax(rule->maxLength, int(before.size())));
    setText(name, t);
    // Runs even if the change rules brought back the old text, so the action still sees every
    // accepted edit.
    userChanged(id);
}

void ConfigModel::leave(const QString &name)
{
    const int id = require(name);
    if (id < 0)
        return;
    const EditRule *rule = ruleOf(name);
    if (!rule)
        return;
    const QString before = m_states[id].text;
    setText(name, ApplyExitRule(*rule, before));
    // The action runs only when the exit rule altered the text; merely passing through a control
    // is not a change.
    if (m_states[id].text != before)
        userChanged(id);
}

void ConfigModel::spin(const QString &name, bool up)
{
    const EditRule *rule = ruleOf(name);
    if (!rule || !rule->spin)
        return;
    setText(name, ApplySpin(*rule->spin, state(name).text, up));
    userChanged(require(name));
}

// The refusal test comes first in the methods that return a reason. It also rejects unknown names,
// so the id below can be used as an index.
QString ConfigModel::tick(const QString &name, bool checked)
{
    if (const QString why = refusalOf(name); !why.isEmpty())
        return why;
    const int id = require(name);
    // A radio button is cleared only by choosing another one of its set.
    if (m_states[id].kind == ControlKind::RadioButton && !checked && m_states[id].checked)
        return QStringLiteral("choose another button of its set instead");
    setChecked(name, checked);
    return userChanged(id);
}

QString ConfigModel::choose(const QString &name, int index)
{
    if (const QString why = refusalOf(name); !why.isEmpty())
        return why;
    const int id = require(name);
    const int count = int(m_states[id].items.size());
    if (index < 0 || index >= count)
        return QStringLiteral("the list has no such item (indexes 0..%1)").arg(count - 1);
    setIndex(name, index);
    return userChanged(id);
}

// Both ends of the range are allowed. A control whose rule has no spin settings takes any value.
QString ConfigModel::spinTo(const QString &name, int value)
{
    if (const QString why = refusalOf(name); !why.isEmpty())
        return why;
    const EditRule *rule = ruleOf(name);
    if (rule && rule->spin && (value < rule->spin->min || value > rule->spin->max))
        return QStringLiteral("the control's range is %1..%2")
            .arg(rule->spin->min)
            .arg(rule->spin->max);
    setValue(name, value);
    return userChanged(require(name));
}

QString ConfigModel::click(const QString &name)
{
    if (const QString why = refusalOf(name); !why.isEmpty())
        return why;
    const int id = require(name);
    const ControlDeclaration &declaration = *m_controls[id].declaration;
    if (!declaration.onClick)
        return QStringLiteral("clicking the control does nothing");
    // Everything the handler changes is shown as one step, after it returns.
    const Batch batch(*this);
    declaration.onClick(*this, name);
    return {};
}

// The kept value is dropped before the action runs, so the action sees the user's choice alone.
// The returned text is empty so that callers can hand it on as their own "accepted".
QString ConfigModel::userChanged(int id)
{
    if (id < 0)
        return {};
    if (m_states[id].raw) {
        mutableState(id).raw.reset();
        changed(id);
    }
    if (const ControlAction action = m_controls[id].declaration->onUserChange) {
        const Batch batch(*this);
        action(*this, m_names[id]);
    }
    return {};
}

QStringList ItemTexts(std::span<const char *const> items)
{
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const char *item : items)
        texts << QString::fromUtf8(item);
    return texts;
}

void ToggleCaption(ConfigModel &model, const QString &control)
{
    const ControlState &s = model.state(control);
    if (s.items.isEmpty())
        return;
    // The last caption wraps round to the first. A caption not in the list gives -1 from
    // indexOf(), so it also moves to the first.
    const qsizetype next = (s.items.indexOf(s.caption) + 1) % s.items.size();
    model.setCaption(control, s.items.at(next), s.colour);
}

// --- Enabling ---

QString ConfigModel::refusalOf(const QString &name) const
{
    // Gives the first obstacle found, from the control itself outwards. It must refuse whatever
    // computeEnabled() disables, so a condition added to one belongs in the other. Visibility and
    // the container's enabling are the last computed ones, which inside a batch may lag behind the
    // changes made so far.
    const int id = require(name);
    if (id < 0)
        return QStringLiteral("no such control");
    if (!m_states[id].visible)
        return QStringLiteral("the control is hidden");
    if (!m_states[id].ownEnabled)
        return QStringLiteral("the control is disabled");
    QString why;
    if (!rulesHold(id, &why))
        return why;
    const int c = m_controls[id].container;
    if (c >= 0 && m_controls[id].containerIsGroup && !m_states[c].checked)
        return QStringLiteral("group \"%1\" (%2) is not ticked")
            .arg(fromTable(m_controls[c].declaration->place.caption).trimmed(), m_names[c]);
    // The container's own reason is the useful one, so the question moves outwards;
    // linkContainers() has ruled out loops.
    if (c >= 0 && !m_states[c].enabled)
        return refusalOf(m_names[c]);
    return {};
}

bool ConfigModel::rulesHold(int id, QString *why) const
{
    // All rules must hold, and the first that fails supplies the reason. A control without rules
    // passes.
    for (const EnableRule &rule : m_controls[id].declaration->enabledWhen) {
        if (!rule.holds(*this)) {
            if (why)
                *why = fromTable(rule.why);
            return false;
        }
    }
    return true;
}

// Reads the container's computed state, so the container must have been handled first.
bool ConfigModel::computeEnabled(int id) const
{
    if (!m_states[id].ownEnabled || !rulesHold(id, nullptr))
        return false;
    const int c = m_controls[id].container;
    return c < 0 ||
           (m_states[c].enabled && (!m_controls[id].containerIsGroup || m_states[c].checked));
}

void ConfigModel::recomputeStates()
{
    // One pass is enough because m_order puts a container before its contents: hiding a panel
    // reaches a control two levels down in the same walk.
    for (const int id : m_order) {
        const int c = m_controls[id].container;
        const bool enabled = computeEnabled(id);
        const bool visible = m_states[id].ownVisible && (c < 0 || m_states[c].visible);
        ControlState &s = m_states[id];
        if (s.enabled != enabled || s.visible != visible) {
            s.enabled = enabled;
            s.visible = visible;
            if (!m_dirty[id]) {
                m_dirty[id] = true;
                m_dirtyList.push_back(id);
            }
        }
    }
}

void ConfigModel::changed(int id)
{
    // The flag keeps an id from entering the list twice, so several changes in a batch give one
    // signal per control.
    if (!m_dirty[id]) {
        m_dirty[id] = true;
        m_dirtyList.push_back(id);
    }
    if (m_batchDepth == 0)
        finishChange();
}

void ConfigModel::finishChange()
{
    recomputeStates();
    // The list is taken over and the flags cleared before any signal goes out. A slot that changes
    // the model then starts a round of its own and does not disturb the loop below.
    const std::vector<int> dirty = std::move(m_dirtyList);
    m_dirtyList.clear();
    for (const int id : dirty)
        m_dirty[id] = false;
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ConfigModel::controlChanged);
    if (!isSignalConnected(signal)) // a model without a view
        return;
    for (const int id : dirty)
        emit controlChanged(m_names[id]);
}

ConfigModel::Batch::Batch(ConfigModel &model)
    : m_model(model)
{
    ++m_model.m_batchDepth;
}

ConfigModel::Batch::~Batch()
{
    // Batches nest: only the outermost one brings the depth back to 0 and finishes the change.
    if (--m_model.m_batchDepth == 0)
        m_model.finishChange();
}

// --- Flags ---

void ConfigModel::setDistanceInHundreds(bool on)
{
    m_distanceInHundreds = on;
}

void ConfigModel::ApplyEraServiceOn()
{
    m_eraControlsDisabled = false;
    // No control's own state changed, so none is marked; the recomputation finds those whose
    // enabling rules depend on the flag. Inside a batch its end does this.
    if (m_batchDepth == 0)
        finishChange();
}

void ConfigModel::ApplyEraServiceOff()
{
    m_eraControlsDisabled = true;
    if (m_batchDepth == 0)
        finishChange();
}

void ConfigModel::setInputs(const FormInputs *inputs)
{
    // Null falls back to the built-in inputs, so inputs() can be dereferenced at any time. A
    // caller's object must stay alive until it is replaced here.
    m_inputs = inputs ? inputs : &NoFormInputs;
    inputsChanged();
}

void ConfigModel::inputsChanged()
{
    if (m_batchDepth == 0)
        finishChange();
}

void ConfigModel::AdaptToDeviceType(IoVariant variant)
{
    const Batch batch(*this);
    // Set before the adapt functions run, so DeviceIoVariant() already gives them the new variant.
    m_ioVariant = variant;
    for (const Stretch &stretch : m_schema.stretches) {
        if (stretch.adapt)
            stretch.adapt(*this, variant);
    }
}

void ConfigModel::setUpForDeviceType(const QString &deviceType)
{
    // This outer batch holds back both steps below, so views never see the state between them.
    const Batch batch(*this);
    ApplyEraServiceOff();
    AdaptToDeviceType(IoVariantForDeviceType(deviceType));
}

// --- Record tables ---

const RecordTable &ConfigModel::table(const QString &name) const
{
    // An unknown name gives a shared empty table. Do not hold the returned reference across
    // resetTable(), whose insertion may move the entries.
    static const RecordTable none;
    const auto it = m_tables.constFind(name);
    return it == m_tables.cend() ? none : *it;
}

void ConfigModel::setRecordText(const QString &table, int record, int column, const QString &text)
{
    auto it = m_tables.find(table);
    // Every record is as long as the column list, because resetTable() builds both together;
    // testing the column against the list is therefore enough.
    if (it == m_tables.end() || record < 0 || record >= it->records.size() || column < 0 ||
        column >= it->columns.size() || it->records[record][column] == text)
        return;
    it->records[record][column] = text;
    emit tableChanged(table);
}

void ConfigModel::setCurrentRecord(const QString &table, int record)
{
    auto it = m_tables.find(table);
    if (it == m_tables.end() || record < 0 || record >= it->records.size() || it->current == record)
        return;
    it->current = record;
    emit tableChanged(table);
}

// Rebuilds the table from its declaration, with the current record back at 0. Columns beyond the
// given defaults start empty: three columns with two defaults leave the third blank. A table
// already in that state sends no signal.
void ConfigModel::resetTable(const QString &name)
{
    const RecordTableDeclaration *declaration = m_tableDeclarations.value(name);
    if (!declaration)
        return;
    RecordTable t;
    QStringList defaults;
    for (std::size_t c = 0; c < declaration->columns.size(); ++c) {
        t.columns << fromTable(declaration->columns[c]);
        defaults << (c < declaration->defaults.size() ? fromTable(declaration->defaults[c])
                                                      : QString());
    }
    for (int i = 0; i < declaration->count; ++i)
        t.records << defaults;
    if (m_tables.value(name) == t)
        return;
    m_tables.insert(name, t);
    emit tableChanged(name);
}

// --- The rest ---

void ConfigModel::warn(const QString &text)
{
    if (m_prompter)
        m_prompter->warn(tr("Внимание!"), text);
}

bool ConfigModel::ask(const QString &text)
{
    // The pointer is tested first, so a caller must take false as "do not proceed", not as proof
    // that someone was asked.
    return m_prompter && m_prompter->ask(tr("Внимание!"), text);
}

} // namespace tk
