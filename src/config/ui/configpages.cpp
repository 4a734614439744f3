#include "config/ui/configpages.h"

#include "config/configmodel.h"
#include "config/fieldtable.h"
#include "config/ui/configbinder.h"
#include "config/ui/configlineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// The inner pages of each main tab, in the order the form shows them.
struct TabPages
{
    const char *tab;
    std::initializer_list<const char *> pages;
};

const TabPages PageOrder[] = {
    {"Общие", {"Выдача данных", "Разное"}},
    {"GSM", {"Параметры GPRS", "Параметры связи"}},
    {"Периферия",
     {"Аналоговые входы", "Дискретные входы", "Дискретные выходы", "RS232/RS485",
      "Датчики температуры", "CAN"}},
    {"Геозоны и КТ", {"Геозоны"}},
    {"ЭРА ГЛОНАСС",
     {"Настройки вызова", "Параметры связи", "Параметры ТС", " Профиль ускор.", "Спецрежимы",
      "Белый список", "Черный список"}},
};

struct PlacedControl
{
    QString name;
    const FieldRow *row;
    QString caption; // a bit's own caption for bit sets
};

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The controls of a tab, page and group, in block order.
QList<PlacedControl> placed(const QString &tab, const QString &page, const QString &group)
{
    QList<PlacedControl> out;
    for (const Stretch &stretch : ConfigStretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (text(row.place.tab) != tab || text(row.place.page) != page ||
                text(row.place.group) != group)
                continue;
            if (row.control)
                out.append({QLatin1String(row.control), &row, text(row.place.caption)});
            for (std::size_t i = 0; i < row.bits.size(); ++i)
                out.append({QLatin1String(row.bits[i]), &row, text(row.bitCaptions[i])});
        }
    }
    return out;
}

QStringList distinct(const QString &tab, const QString &page, bool pages)
{
    QStringList names;
    for (const Stretch &stretch : ConfigStretches()) {
        for (const FieldRow &row : stretch.rows) {
            if (!row.control && row.bits.empty())
                continue;
            if (text(row.place.tab) != tab || (!pages && text(row.place.page) != page))
                continue;
            const QString name = pages ? text(row.place.page) : text(row.place.group);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

const GroupSpec *groupSpec(const QString &caption)
{
    for (const GroupSpec &g : ConfigGroups()) {
        if (QString::fromUtf8(g.caption) == caption)
            return &g;
    }
    return nullptr;
}

QLabel *captionLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setWordWrap(caption.size() > 40);
    label->setMinimumWidth(caption.size() > 40 ? 320 : 0);
    return label;
}

} // namespace

QWidget *ConfigPages::controlWidget(const QString &name, QWidget *parent)
{
    const FieldRow *row = m_model.rowOf(name);
    const ControlState &s = m_model.state(name);
    QWidget *widget = nullptr;
    switch (s.kind) {
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->addItems(s.items);
        widget = combo;
        break;
    }
    case ControlKind::CheckBox:
        widget = new QCheckBox(parent);
        break;
    default: {
        auto *edit = new ConfigLineEdit(m_model, name, parent);
        const EditRule *rule = m_model.ruleOf(name);
        const int chars = rule && rule->maxLength > 0 ? rule->maxLength : 12;
        edit->setFixedWidth(
            edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * qMax(chars, 4) + 16);
        widget = edit;
        break;
    }
    }
    if (row && row->place.tooltip)
        widget->setToolTip(QString::fromUtf8(row->place.tooltip));
    m_binder.bind(name, widget);
    const EditRule *rule = m_model.ruleOf(name);
    if (!rule || !rule->spin)
        return widget;
    // Up/down buttons beside the edit, as a pair.
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(widget);
    auto *buttons = new QWidget(box);
    buttons->setObjectName(name + QStringLiteral("SpinButtons"));
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ConfigModel *model = &m_model; // the builder is gone once the pages stand
    for (bool up : {true, false}) {
        auto *button = new QToolButton(buttons);
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(16, 11);
        button->setAutoRepeat(true);
        QObject::connect(button, &QToolButton::clicked, button,
                         [model, name, up] { model->spin(name, up); });
        column->addWidget(button);
    }
    layout->addWidget(buttons);
    QObject::connect(model, &ConfigModel::controlChanged, buttons,
                     [model, name, buttons](const QString &changed) {
                         if (changed == name)
                             buttons->setEnabled(model->state(name).enabled);
                     });
    return box;
}

QWidget *ConfigPages::buildGroup(const QString &tab, const QString &page, const QString &group,
                                 QWidget *parent)
{
    QWidget *container = nullptr;
    if (group.isEmpty()) {
        container = new QWidget(parent);
    } else {
        auto *box = new QGroupBox(group, parent);
        if (const GroupSpec *checkable = groupSpec(group)) {
            box->setCheckable(true);
            m_binder.bind(QLatin1String(checkable->name), box);
        }
        container = box;
    }
    auto *grid = new QGridLayout(container);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    QHash<QString, int> lineOf; // controls with one caption share its line
    QHash<int, int> nextColumn;
    int lines = 0;
    int boxes = 0; // the check boxes of a bit set go two to a line
    for (const PlacedControl &c : placed(tab, page, group)) {
        if (c.row->kind == ControlKind::CheckBox) {
            auto *box = qobject_cast<QCheckBox *>(controlWidget(c.name, container));
            box->setText(c.caption);
            const bool pair = !c.row->bits.empty();
            if (pair && boxes % 2 == 1)
                grid->addWidget(box, lines - 1, 1, 1, -1);
            else
                grid->addWidget(box, lines++, 0, 1, pair ? 1 : -1);
            boxes = pair ? boxes + 1 : 0;
            continue;
        }
        boxes = 0;
        const bool known = lineOf.contains(c.caption);
        const int line = known ? lineOf.value(c.caption) : lines++;
        if (!known) {
            lineOf.insert(c.caption, line);
            grid->addWidget(captionLabel(c.caption, container), line, 0);
        }
        const int column = nextColumn.value(line, 1);
        grid->addWidget(controlWidget(c.name, container), line, column);
        nextColumn[line] = column + 1;
        if (c.row->place.unit) {
            grid->addWidget(new QLabel(QString::fromUtf8(c.row->place.unit), container), line,
                            column + 1);
            nextColumn[line] = column + 2;
        }
    }
    grid->setColumnStretch(grid->columnCount(), 1);
    return container;
}

// A page scrolls rather than squeeze its rows when the window is short.
QWidget *ConfigPages::buildPage(const QString &tab, const QString &page, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *widget = new QWidget(scroll);
    auto *layout = new QVBoxLayout(widget);
    for (const QString &group : distinct(tab, page, false))
        layout->addWidget(buildGroup(tab, page, group, widget));
    layout->addStretch(1);
    scroll->setWidget(widget);
    return scroll;
}

QWidget *ConfigPages::buildTab(const QString &tab, QWidget *parent)
{
    const QStringList pages = distinct(tab, QString(), true);
    if (pages.isEmpty())
        return nullptr;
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
    for (const QString &page : pages) {
        if (!ordered.contains(page))
            ordered << page;
    }
    for (const QString &page : ordered)
        inner->addTab(buildPage(tab, page, inner), page);
    return inner;
}

void ConfigPages::connectTabHandlers(QTabWidget *mainPages)
{
    QObject::connect(mainPages, &QTabWidget::currentChanged, mainPages, [mainPages](int index) {
        if (auto *inner = qobject_cast<QTabWidget *>(mainPages->widget(index)))
            inner->setCurrentIndex(0);
    });
}

} // namespace tk
