/*
 * Builds the configuration form from the declarations the model holds, where a control's place
 * names its tab, page and group. buildTab collects the pages, buildPage arranges a page's groups
 * and panels, buildGroup makes the box, and addControl sets each control on a line, with a Cursor
 * carrying the state of the last line. The binder then keeps each bound widget in step with the
 * model. Connections made here capture the model and widgets rather than the builder, which does
 * not outlive the building.
 */
#include "config/ui/configpages.h"
#include "config/controlid.h"

#include "config/configmodel.h"
#include "config/formtext.h"
#include "config/ui/configbinder.h"
#include "config/ui/configlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {

namespace {

// The inner pages of each main tab, in the order the form shows them.
struct TabPages
{
    const char *tab;
    std::initializer_list<const char *> pages;
};

// The texts are keys matched against the declared pages, so they must agree to the character,
// including the leading space of " Профиль ускор.". A page listed here but declared by no control
// is skipped, and a declared page missing here follows the listed ones.
const TabPages PageOrder[] = {
    {"Общие", {"Выдача данных", "Разное", "Режимы"}},
    {"GSM", {"Параметры GPRS", "Параметры связи"}},
    {"Периферия",
     {"Аналоговые входы", "Дискретные входы", "Дискретные выходы", "RS232/RS485", "1-Wire|iButton",
      "1-Wire|Датчики температуры", "CAN"}},
    {"Геозоны и КТ", {"Геозоны", "Контрольные точки"}},
    {"ЭРА ГЛОНАСС",
     {"Настройки вызова", "Параметры связи", "Параметры ТС", "Параметры ДА", " Профиль ускор.",
      "Спецрежимы", "Белый список", "Черный список"}},
};

// Pages whose group boxes stand side by side, so many columns to a row.
struct GridPage
{
    const char *tab;
    const char *page;
    int columns;
};

const GridPage GridPages[] = {
    {"Периферия", "Аналоговые входы", 2},
    {"Геозоны и КТ", "Геозоны", 2},
};

// The spin buttons beside an edit, named as the form names them: the edit's
// name without its trailing number, then the number.
struct SpinButtonsName
{
    const char *edit;
    const char *buttons;
};

// The stem has to match in full and not just as a beginning, so the order of the rows does not
// matter.
const SpinButtonsName SpinButtonsNames[] = {
    {ControlStem("ValueSharpAccelerationEdit"), "AccelerationSpinButtons"},
    {ControlStem("ValueHeavyBrakingEdit"), "BrakingSpinButtons"},
    {ControlStem("BoardVoltageEconomModeEdit"), "BoardVoltageSpinButtons"},
    {ControlStem("TimeUPBoardVoltageEconomModeEdit"), "TimeUpVoltSpinButtons"},
    {ControlStem("AKBVoltageEconomModeEdit"), "AKBVoltageSpinButtons"},
    {ControlStem("TimeUPAKBVoltageEconomModeEdit"), "TimeUPAKBSpinButtons"},
    {ControlStem("LowerLimitSignalEdit"), "LowerLimitSignalSpinButtons"},
    {ControlStem("UpperLimitSignalEdit"), "UpperLimitSignalSpinButtons"},
    {ControlStem("LimitValueSignalChangesEdit"), "LimtValueSignalSpinButtons"},
    {ControlStem("AveragingIntervalEdit"), "AverIntervSpinButtons"},
    {ControlStem("TimeActiveSignalDigInIGNEdit"), "TimeActiveSpinButtonsIGN"},
    {ControlStem("TimeActiveSignalDigInEdit"), "TimeActiveSpinButtons"},
    {ControlStem("TimeActiveStateDigOutEdit"), "TimeActiveStateSpinButtons"},
    {ControlStem("DownLimitValueTemperatEdit"), "DownLimitValueTempSpinButtons"},
    {ControlStem("UPLimitValueTemperatEdit"), "UPLimitValueTempSpinButtons"},
    {ControlStem("LimitValueTempChangesSensorEdit"), "LimitValueTempSpinButtons"},
    {ControlStem("TimeDelaySensorEdit"), "TimeDelaySensorSpinButtons"},
};

QString spinButtonsName(const QString &edit)
{
    // For "LowerLimitSignalEdit3" the loop stops at 20, the stem is "LowerLimitSignalEdit" and the
    // result "LowerLimitSignalSpinButtons3". A name without a row here keeps its number inside:
    // "SomeEdit2" gives "SomeEdit2SpinButtons".
    qsizetype stem = edit.size();
    while (stem > 0 && edit.at(stem - 1).isDigit())
        --stem;
    for (const SpinButtonsName &n : SpinButtonsNames) {
        if (QLatin1String(n.edit) == QStringView(edit).left(stem))
            return QLatin1String(n.buttons) + edit.mid(stem);
    }
    return edit + QStringLiteral("SpinButtons");
}

QString text(const char *s)
{
    // A null pointer gives an empty text, so a control declared without a page or group compares
    // equal to an empty page or group name.
    return s ? QString::fromUtf8(s) : QString();
}

bool isContainer(const ControlDeclaration &declaration)
{
    // These controls become the frame or title around others, so names() leaves them out and they
    // get no line of their own.
    return declaration.kind == ControlKind::Panel || declaration.kind == ControlKind::GroupBox ||
           declaration.role == LabelRole::TitlesGroup;
}

int columnsOf(const QString &tab, const QString &page)
{
    for (const GridPage &grid : GridPages) {
        if (text(grid.tab) == tab && text(grid.page) == page)
            return grid.columns;
    }
    return 1;
}

QLabel *captionLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    // A caption of 41 characters or more may wrap, and the minimum width keeps the wrapped text
    // from collapsing into a narrow column.
    label->setWordWrap(caption.size() > 40);
    label->setMinimumWidth(caption.size() > 40 ? 320 : 0);
    return label;
}

void hideEmptyRow(const ConfigModel &model, QWidget *holder, const QStringList &names)
{
    // One visible control is enough to keep the line. An empty list of names hides it.
    holder->setHidden(std::none_of(names.begin(), names.end(),
                                   [&model](const QString &n) { return model.state(n).visible; }));
}

} // namespace

QStringList ConfigPages::names(const QString &tab, const QString &page, const QString &group) const
{
    QStringList out;
    // The order of the model's names is kept, and it decides the order of the lines and which
    // controls can join one.
    for (const QString &name : m_model.controlNames()) {
        const ControlDeclaration *s = m_model.declarationOf(name);
        if (!isContainer(*s) && text(s->place.tab) == tab && text(s->place.page) == page &&
            text(s->place.group) == group)
            out << name;
    }
    return out;
}

// Groups in the order their first control or their checkable box is declared.
QStringList ConfigPages::groupsOf(const QString &tab, const QString &page) const
{
    QStringList groups;
    for (const QString &name : m_model.controlNames()) {
        const ControlDeclaration *s = m_model.declarationOf(name);
        if (s->kind == ControlKind::Panel || s->role == LabelRole::TitlesGroup ||
            text(s->place.tab) != tab || text(s->place.page) != page)
            continue;
        // A group box carries the group's name in its caption, other controls in their group. A
        // box with no controls inside therefore still yields a group. An empty name stands for the
        // controls outside any box.
        const QString group =
            s->kind == ControlKind::GroupBox ? text(s->place.caption) : text(s->place.group);
        if (!groups.contains(group))
            groups << group;
    }
    return groups;
}

QString ConfigPages::panelOf(const QString &tab, const QString &page) const
{
    for (const QString &name : m_model.controlNames()) {
        // The first match in the model's order is taken as the page's panel.
        const ControlDeclaration *s = m_model.declarationOf(name);
        // A panel inside a group box is that group's, not the page's.
        if (s->kind == ControlKind::Panel && !s->place.group && text(s->place.tab) == tab &&
            text(s->place.page) == page)
            return name;
    }
    return {};
}

QString ConfigPages::panelInGroup(const QString &tab, const QString &page,
                                  const QString &group) const
{
    for (const QString &name : m_model.controlNames()) {
        const ControlDeclaration *s = m_model.declarationOf(name);
        // The check for a null group matters when the group asked for is empty: text() would make
        // a page's own panel match it.
        if (s->kind == ControlKind::Panel && s->place.group && text(s->place.tab) == tab &&
            text(s->place.page) == page && text(s->place.group) == group)
            return name;
    }
    return {};
}

// The panel goes under the box's own lines, and the groups of its controls
// into it: the box frames them rather than standing empty above them.
QVBoxLayout *ConfigPages::addGroupPanel(const QString &panel, QWidget *box)
{
    auto *holder = new QWidget(box);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The cast relies on the grid that buildGroup sets on the box, so this must run after the
    // group is built. The panel takes the next free row, across the full width.
    auto *grid = static_cast<QGridLayout *>(box->layout());
    grid->addWidget(holder, grid->rowCount(), 0, 1, -1);
    m_binder.bind(panel, holder);
    return layout;
}

bool ConfigPages::inside(const QString &name, const QString &panel) const
{
    // Climbs from container to container until the model gives an empty name. The control itself
    // is not tested, so a panel is not inside itself.
    for (QString c = m_model.containerOf(name); !c.isEmpty(); c = m_model.containerOf(c)) {
        if (c == panel)
            return true;
    }
    return false;
}

// The box returned is what goes on the line, while the caller still binds the edit itself under
// the control's name.
QWidget *ConfigPages::withSpinButtons(const QString &name, QWidget *edit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit);
    auto *buttons = new QWidget(box);
    buttons->setObjectName(spinButtonsName(name));
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ConfigModel *model = &m_model; // the builder is gone once the pages stand
    for (bool up : {true, false}) {
        auto *button = new QToolButton(buttons);
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        // The button is the context object, so the connection ends with it.
        QObject::connect(button, &QToolButton::clicked, button,
                         [model, name, up] { model->spin(name, up); });
        column->addWidget(button);
    }
    layout->addWidget(buttons);
    // The buttons go with their edit: shown beside a hidden edit they would
    // change a value no one sees. The box goes too, or it keeps a place.
    const auto follow = [model, name, box, buttons] {
        buttons->setEnabled(model->state(name).enabled);
        buttons->setHidden(!model->state(name).visible);
        box->setHidden(!model->state(name).visible);
    };
    // The binder knows only the edit, so the buttons and the box follow the control's state
    // through a connection of their own.
    QObject::connect(model, &ConfigModel::controlChanged, buttons,
                     [name, follow](const QString &changed) {
                         if (changed == name)
                             follow();
                     });
    // Nothing has signalled yet, so the first state is applied by hand.
    follow();
    return box;
}

// Makes the bare widget for a control's kind, sized and ranged but not yet bound; the caller
// places it and binds it. Ranges and temporary items are set here, before binding, so they send
// nothing to the model.
QWidget *ConfigPages::controlWidget(const QString &name, QWidget *parent)
{
    const ControlDeclaration *declaration = m_model.declarationOf(name);
    const EditRule *rule = m_model.ruleOf(name);
    const QString caption = text(declaration->place.caption);
    QWidget *widget = nullptr;
    switch (declaration->kind) {
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Its items change with the terminal type and the mode: it stays as wide as they are.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        widget = combo;
        break;
    }
    case ControlKind::CheckBox:
        widget = new QCheckBox(FormText(caption), parent);
        break;
    case ControlKind::RadioButton: {
        auto *radio = new QRadioButton(FormText(caption), parent);
        radio->setAutoExclusive(false); // the model clears the others of its set
        widget = radio;
        break;
    }
    case ControlKind::SpinEdit: {
        auto *spin = new QSpinBox(parent);
        // The range has to be in place before a value is shown: QSpinBox starts at 0 to 99 and
        // clamps what setValue gives it.
        if (rule && rule->spin)
            spin->setRange(int(rule->spin->min), int(rule->spin->max));
        spin->setFixedWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
        widget = spin;
        break;
    }
    case ControlKind::TrackBar: {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        if (rule && rule->spin)
            slider->setRange(int(rule->spin->min), int(rule->spin->max));
        slider->setFixedWidth(160);
        widget = slider;
        break;
    }
    case ControlKind::Button:
        widget = new QPushButton(parent);
        if (declaration->resetMode != ResetMode::None) // its caption is a value
            widget->setMinimumWidth(220);
        break;
    case ControlKind::Label: {
        auto *label = new ClickLabel(parent);
        label->setTextFormat(Qt::PlainText);
        // A label without a caption gets a line across the page in addControl, and its text may
        // need to wrap there.
        label->setWordWrap(caption.isEmpty());
        if (declaration->onClick) { // it reads as a link: a click changes it
            label->setCursor(Qt::PointingHandCursor);
            QFont font = label->font();
            font.setUnderline(true);
            label->setFont(font);
        }
        widget = label;
        break;
    }
    case ControlKind::ListBox: {
        auto *list = new QListWidget(parent);
        if (!declaration->items.empty()) { // a fixed list is as tall as its items
            // An empty item stands in just long enough to measure the height of a row; the real
            // items come when the control is bound.
            list->addItem(QString());
            list->setFixedHeight(list->sizeHintForRow(0) * int(declaration->items.size()) +
                                 2 * list->frameWidth() + 4);
            list->clear();
        }
        widget = list;
        break;
    }
    default: {
        auto *edit = new ConfigLineEdit(m_model, name, parent);
        const EditMask &mask = m_model.maskOf(name);
        // The mask decides the width first, then the rule's maximum length, then 12. At least four
        // places are kept, so a maximum length of 3 still gets room for four digits.
        const int chars = !mask.isEmpty()               ? mask.length()
                          : rule && rule->maxLength > 0 ? rule->maxLength
                                                        : 12;
        edit->setFixedWidth(
            edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * qMax(chars, 4) + 16);
        widget = edit;
        break;
    }
    }
    if (declaration->place.tooltip)
        widget->setToolTip(FormText(declaration->place.tooltip));
    return widget;
}

// A control joins the last line when it has that line's caption (MCC and
// MNC of one network, a track bar and its display), or has no caption and
// the line's unit leads on to it ("каждые [50] минут на [10] минут").
void ConfigPages::addControl(QGridLayout *grid, const QString &name, Cursor &at, QWidget *container)
{
    const ControlDeclaration *declaration = m_model.declarationOf(name);
    QWidget *widget = controlWidget(name, container);
    const bool boxLike =
        declaration->kind == ControlKind::CheckBox || declaration->kind == ControlKind::RadioButton;
    if (boxLike) { // the boxes of one group go two to a line
        const bool pairs = declaration->place.group != nullptr;
        if (pairs && at.boxes % 2 == 1)
            grid->addWidget(widget, at.lines - 1, 1, 1, -1);
        else
            grid->addWidget(widget, at.lines++, 0, 1, pairs ? 1 : -1);
        at.boxes = pairs ? at.boxes + 1 : 0;
        at.continues = false;
        // With no open row, the next control cannot join and starts its own line.
        at.row = nullptr;
        m_binder.bind(name, widget);
        return;
    }
    // Any other control ends the pairing, so a later box does not go beside it on the last line.
    at.boxes = 0;
    const QString caption = text(declaration->place.caption);
    // Joining needs an open row. A control with a caption joins by an equal caption, one without
    // by a preceding unit or a heading.
    const bool joins = at.row && ((!caption.isEmpty() && caption == at.caption) ||
                                  (caption.isEmpty() && (at.continues || at.headed)));
    QList<QWidget *> companions;
    if (declaration->role == LabelRole::HeadsLine) { // the caption of the lines after it
        const int line = at.lines++;
        grid->addWidget(widget, line, 0);
        // The row starts empty, and headed lets the controls without a caption that follow fill
        // it.
        startRow(grid, line, at, container);
        at.caption.clear();
        at.headed = true;
        m_binder.bind(name, widget);
        return;
    }
    if (declaration->kind == ControlKind::Label && caption.isEmpty()) { // a text across the page
        grid->addWidget(widget, at.lines++, 0, 1, -1);
        // The text fills the line, so the row is closed to later controls.
        at.row = nullptr;
        at.continues = false;
        at.headed = false;
        m_binder.bind(name, widget);
        return;
    }
    if (!joins) {
        const int line = at.lines++;
        // Remembered in its declared form, before translation, since the next control's declared
        // caption is compared with it.
        at.caption = caption;
        at.headed = false;
        if (!caption.isEmpty()) {
            QLabel *label = captionLabel(FormText(caption), container);
            if (declaration->kind == ControlKind::ListBox) // beside the list's first line
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(label, line, 0);
            // As a companion, the caption greys and hides with the control that opened the line.
            // Controls that join later do not govern it.
            companions << label;
        }
        startRow(grid, line, at, container);
    }
    const EditRule *rule = m_model.ruleOf(name);
    // A SpinEdit is a QSpinBox with buttons of its own, so just a plain edit with a spin rule is
    // wrapped.
    QWidget *placedWidget = rule && rule->spin && declaration->kind == ControlKind::Edit
                                ? withSpinButtons(name, widget, container)
                                : widget;
    // startRow leaves a stretch as the last item. In a new row count() is 1, so the control goes
    // in at 0 and its unit at 1, and the stretch stays behind them to hold the line to the left.
    const int before = at.row->count() - 1; // ahead of the closing stretch
    at.row->insertWidget(before, placedWidget);
    // The row's parent widget is the holder made by startRow, which is what hides when the line is
    // empty.
    followRow(at.row->parentWidget(), name);
    at.continues = false;
    if (declaration->place.unit) {
        auto *unit = new QLabel(FormText(declaration->place.unit), container);
        at.row->insertWidget(before + 1, unit);
        companions << unit;
        // Only a unit after an edit leads on to the next control without a caption.
        at.continues = declaration->kind == ControlKind::Edit;
    }
    // Bound last, when the caption and unit are both known, because bind() shows the state on them
    // at once.
    m_binder.bind(name, widget, companions);
}

// A line whose controls are all hidden goes too, or its spacing stays as a
// gap between the lines shown.
void ConfigPages::followRow(QWidget *holder, const QString &name)
{
    // Each change of any control reaches every line: the check stays a
    // look at a few names, with no property read or copy.
    std::shared_ptr<QStringList> &members = m_rowControls[holder];
    ConfigModel *model = &m_model;
    if (!members) {
        members = std::make_shared<QStringList>();
        // There is one connection per line, made with its first control. The lambda shares the
        // list through the shared pointer, so names appended later are seen too, and the list
        // lives on with the connection. The holder is the context and ends it.
        QObject::connect(model, &ConfigModel::controlChanged, holder,
                         [model, holder, names = members](const QString &changed) {
                             if (names->contains(changed))
                                 hideEmptyRow(*model, holder, *names);
                         });
    }
    members->append(name);
    // Checked again with each control added, since a visible one may join a line that was hidden
    // so far.
    hideEmptyRow(m_model, holder, *members);
}

void ConfigPages::startRow(QGridLayout *grid, int line, Cursor &at, QWidget *container)
{
    auto *holder = new QWidget(container);
    at.row = new QHBoxLayout(holder);
    at.row->setContentsMargins(0, 0, 0, 0);
    at.row->setSpacing(6);
    // Added first and kept last, as addControl inserts ahead of it.
    at.row->addStretch(1);
    grid->addWidget(holder, line, 1);
}

QWidget *ConfigPages::buildGroup(const QString &tab, const QString &page, const QString &group,
                                 QWidget *parent)
{
    QWidget *container = nullptr;
    if (group.isEmpty()) {
        container = new QWidget(parent);
    } else {
        auto *box = new QGroupBox(FormText(group), parent);
        // Looks for the control that stands for the box itself: a group box named by its caption,
        // or a label that titles the group. Without either, the box is a plain frame with a fixed
        // title.
        for (const QString &name : m_model.controlNames()) {
            const ControlDeclaration *s = m_model.declarationOf(name);
            if (text(s->place.tab) != tab || text(s->place.page) != page)
                continue;
            if (s->kind == ControlKind::GroupBox && text(s->place.caption) == group) {
                // Must come before bind(), because QGroupBox ignores setChecked while it is not
                // checkable.
                box->setCheckable(true);
                m_binder.bind(name, box);
            } else if (s->role == LabelRole::TitlesGroup && text(s->place.group) == group) {
                m_binder.bind(name, box);
            }
        }
        container = box;
    }
    auto *grid = new QGridLayout(container);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // A new cursor for each group, so a line does not continue from one group into another.
    Cursor cursor;
    for (const QString &name : names(tab, page, group))
        addControl(grid, name, cursor, container);
    // An unused column after the last takes the spare width, so the controls are not spread apart.
    grid->setColumnStretch(grid->columnCount(), 1);
    return container;
}

// A page scrolls rather than squeeze its rows when the window is short. The
// groups of its panel sit in the panel, the rest above it.
QWidget *ConfigPages::buildPage(const QString &tab, const QString &page, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *widget = new QWidget(scroll);
    auto *layout = new QVBoxLayout(widget);
    const QString panelName = panelOf(tab, page);
    QWidget *panel = nullptr;
    QVBoxLayout *panelLayout = nullptr;
    if (!panelName.isEmpty()) {
        panel = new QWidget(widget);
        panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        // The panel is bound like any control, so hiding or disabling it takes the groups inside
        // along.
        m_binder.bind(panelName, panel);
    }
    const int columns = columnsOf(tab, page);
    QGridLayout *side = nullptr;
    if (columns > 1) {
        side = new QGridLayout;
        layout->addLayout(side);
    }
    // Counts the groups built so far and gives the cell in the side grid: with two columns, counts
    // 0, 1 and 2 give row 0 column 0, row 0 column 1 and row 1 column 0.
    int placed = 0;
    QHash<QString, QVBoxLayout *> groupPanels;
    for (const QString &group : groupsOf(tab, page)) {
        const QStringList members = names(tab, page, group);
        // The first control speaks for the whole group: where it is contained decides which panel
        // the group goes into.
        const QString first = members.isEmpty() ? QString() : members.first();
        QVBoxLayout *owner = nullptr;
        // Holds the panels of groups already built, so a group can enter another group's panel
        // only when that group comes earlier in the order.
        for (auto at = groupPanels.cbegin(); at != groupPanels.cend(); ++at) {
            if (!first.isEmpty() && inside(first, at.key()))
                owner = at.value();
        }
        QWidget *built = nullptr;
        if (owner) {
            // The parent is the widget the panel's layout is installed on, the holder from
            // addGroupPanel.
            built = buildGroup(tab, page, group, owner->parentWidget());
            owner->addWidget(built);
        } else if (panel && (first.isEmpty() || inside(first, panelName))) {
            built = buildGroup(tab, page, group, panel);
            panelLayout->addWidget(built);
        } else if (side) {
            built = buildGroup(tab, page, group, widget);
            side->addWidget(built, placed / columns, placed % columns, Qt::AlignTop);
        } else {
            built = buildGroup(tab, page, group, widget);
            layout->addWidget(built);
        }
        // Registered after the box is built, so the groups that follow can find this panel as
        // their owner.
        if (const QString owned = panelInGroup(tab, page, group); !owned.isEmpty())
            groupPanels.insert(owned, addGroupPanel(owned, built));
        ++placed;
    }
    if (panel)
        layout->addWidget(panel);
    // Takes the spare height, so the groups stay at the top of a tall window.
    layout->addStretch(1);
    // The content is handed over when its layout is set, as QScrollArea requires, and the scroll
    // area then owns it.
    scroll->setWidget(widget);
    return scroll;
}

QWidget *ConfigPages::buildTab(const QString &tab, QWidget *parent)
{
    QStringList pages;
    for (const QString &name : m_model.controlNames()) {
        const ControlDeclaration *s = m_model.declarationOf(name);
        // A panel alone does not make a page; some other control has to be declared on it.
        if (s->kind != ControlKind::Panel && text(s->place.tab) == tab &&
            !pages.contains(text(s->place.page)))
            pages << text(s->place.page);
    }
    // No control on this tab: the caller gets null and must allow for it.
    if (pages.isEmpty())
        return nullptr;
    // A single page without a name needs no row of tabs and becomes the content of the main tab
    // directly.
    if (pages == QStringList{QString()})
        return buildPage(tab, QString(), parent);
    auto *inner = new QTabWidget(parent);
    QStringList ordered;
    for (const TabPages &order : PageOrder) {
        if (QString::fromUtf8(order.tab) != tab)
            continue;
        for (const char *page : order.pages) {
            if (pages.contains(QString::fromUtf8(page)))
                ordered << QString::fromUtf8(page);
        }
    }
    // Pages without a place in PageOrder are not lost; they follow in the order they were
    // declared.
    for (const QString &page : pages) {
        if (!ordered.contains(page))
            ordered << page;
    }
    // "1-Wire|iButton": page "iButton" inside page "1-Wire".
    QHash<QString, QTabWidget *> nested;
    for (const QString &page : ordered) {
        const qsizetype bar = page.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            inner->addTab(buildPage(tab, page, inner), FormText(page));
            continue;
        }
        // For "1-Wire|iButton" the bar is at 6, so the outer name is "1-Wire". It is taken from
        // the untranslated text and serves as the key of nested.
        const QString outer = page.left(bar);
        // The translation of "outer|inner" keeps the bar between its two names.
        const QString shown = FormText(page);
        // If the shown text has no bar, the position is -1, and left(-1) and mid(0) both give the
        // whole text as title.
        const qsizetype shownBar = shown.indexOf(QLatin1Char('|'));
        // A reference into the hash, so the first page with this outer name creates the tab and
        // later ones reuse it. The outer tab stands where that first page falls in the order.
        QTabWidget *&holder = nested[outer];
        if (!holder) {
            holder = new QTabWidget(inner);
            inner->addTab(holder, shown.left(shownBar));
        }
        holder->addTab(buildPage(tab, page, holder), shown.mid(shownBar + 1));
    }
    return inner;
}

void ConfigPages::connectTabHandlers(QTabWidget *mainPages)
{
    // Opening a main tab returns it to its first inner page. A tab holding a single page has no
    // inner tabs and is passed over, as is index -1. Tabs nested one level deeper keep their page.
    QObject::connect(mainPages, &QTabWidget::currentChanged, mainPages, [mainPages](int index) {
        if (auto *inner = qobject_cast<QTabWidget *>(mainPages->widget(index)))
            inner->setCurrentIndex(0);
    });
}

} // namespace tk
