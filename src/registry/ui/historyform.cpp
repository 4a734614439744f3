/*
 * Shows the registry's history in a window: filters on top, a table of records, and below it the
 * changed fields of the selected record. Showing the window, the button and Enter in the IMEI
 * field all lead to refresh(), which turns the filters into a HistoryFilter, stores the answer in
 * `m_records` and fills the upper table. Selecting a row there calls showRecord(), which fills the
 * lower one. A table row is used directly as an index into `m_records`, so the two must keep the
 * same order; sorting the table alone would show the wrong changes.
 */
#include "registry/ui/historyform.h"
#include "common/writereasons.h"
#include "config/formtext.h"

#include "registry/registry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

// The order must match both the headers given to makeTable() and the cells that refresh() passes
// to setRow(), since tooltips are placed by these numbers.
enum Column
{
    TimeColumn,
    ImeiColumn,
    PortColumn,
    ResultColumn,
    TemplateColumn,
    StationColumn,
    ChangedColumn,
    ColumnCount,
};

QTableWidget *makeTable(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The row must already exist, so callers set the row count first. The table takes ownership of the
// items.
void setRow(QTableWidget *table, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

} // namespace

// Captions are for display and are translated; the database stores ResultName() instead. There is
// no default case, so a compiler can warn about a result added without a caption.
QString ResultCaption(RegistryRecord::Result result)
{
    switch (result) {
    case RegistryRecord::Result::Verified:
        return QCoreApplication::translate("THistoryForm", "проверено");
    case RegistryRecord::Result::WrittenUnchecked:
        return QCoreApplication::translate("THistoryForm", "записано без проверки");
    case RegistryRecord::Result::WrittenNotVerified:
        return QCoreApplication::translate("THistoryForm", "записано, не подтверждено");
    case RegistryRecord::Result::Failed:
        return QCoreApplication::translate("THistoryForm", "ошибка");
    case RegistryRecord::Result::Cancelled:
        return QCoreApplication::translate("THistoryForm", "прервано");
    }
    return {};
}

THistoryForm::THistoryForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HistoryForm"));
    setWindowTitle(tr("История настройки"));
    auto *layout = new QVBoxLayout(this);
    // Creates the filter widgets that refresh() reads, so it has to run before the window is first
    // shown.
    layout->addWidget(buildFilters());
    m_table = makeTable({tr("Время"), QStringLiteral("IMEI"), tr("Порт"), tr("Результат"),
                         tr("Шаблон"), tr("Станция"), tr("Изменено полей")},
                        this);
    m_table->setObjectName(QStringLiteral("RecordTable"));
    m_changes = makeTable({tr("Поле"), tr("Было"), tr("Стало")}, this);
    m_changes->setObjectName(QStringLiteral("ChangeTable"));
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_changes);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    m_location = new QLabel(this);
    m_location->setObjectName(QStringLiteral("LocationLabel"));
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_location);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { showRecord(row); });
    resize(980, 600);
}

QWidget *THistoryForm::buildFilters()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *imeiLabel = new QLabel(QStringLiteral("IMEI:"), row);
    m_imei = new QLineEdit(row);
    m_imei->setObjectName(QStringLiteral("ImeiFilterEdit"));
    // Up to 15 digits, and also none: returnPressed is emitted only for input the validator
    // accepts, so Enter works with an empty field, which means all terminals.
    m_imei->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), m_imei));
    m_imei->setPlaceholderText(tr("все терминалы"));
    m_imei->setMaximumWidth(200);
    imeiLabel->setBuddy(m_imei);
    m_useSince = new QCheckBox(tr("начиная с"), row);
    m_useSince->setObjectName(QStringLiteral("SinceCheck"));
    m_since = new QDateEdit(QDate::currentDate().addMonths(-1), row);
    m_since->setObjectName(QStringLiteral("SinceEdit"));
    m_since->setCalendarPopup(true);
    m_since->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Matches the unchecked box at the start; from then on the toggled signal keeps the two in
    // step.
    m_since->setEnabled(false);
    auto *show = new QPushButton(tr("Показать"), row);
    show->setObjectName(QStringLiteral("ShowButton"));
    show->setDefault(true);
    layout->addWidget(imeiLabel);
    layout->addWidget(m_imei);
    layout->addSpacing(12);
    layout->addWidget(m_useSince);
    layout->addWidget(m_since);
    layout->addStretch(1);
    layout->addWidget(show);
    connect(m_useSince, &QCheckBox::toggled, m_since, &QWidget::setEnabled);
    connect(show, &QPushButton::clicked, this, &THistoryForm::refresh);
    connect(m_imei, &QLineEdit::returnPressed, this, &THistoryForm::refresh);
    return row;
}

// Reads the registry anew each time the window appears, so records added while it was hidden are
// listed.
void THistoryForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void THistoryForm::refresh()
{
    // Asked for on every refresh and not kept, so a registry that has appeared, gone or been
    // replaced is noticed. Both an empty function and a null answer count as unavailable.
    Registry *registry = m_registry ? m_registry() : nullptr;
    // Emptied before the tables: removing rows can signal a change of the current cell, and
    // showRecord() then finds no record for that row and returns.
    m_records.clear();
    m_table->setRowCount(0);
    m_changes->setRowCount(0);
    if (!registry) {
        m_location->setText(tr("Реестр недоступен."));
        return;
    }
    HistoryFilter filter;
    filter.imei = m_imei->text();
    // The chosen day begins at local midnight, while records are compared in UTC. At UTC+3, 1 May
    // becomes 21:00 on 30 April. With the box unchecked `since` stays invalid, which means no
    // lower limit.
    if (m_useSince->isChecked())
        filter.since = m_since->date().startOfDay().toUTC();
    QString error;
    m_records = registry->history(filter, &error);
    m_location->setText(
        error.isEmpty()
            ? tr("Реестр: %1; записей: %2").arg(registry->displayLocation()).arg(m_records.size())
            : tr("Реестр не прочитан: %1").arg(error));
    m_table->setRowCount(int(m_records.size()));
    for (int row = 0; row < m_records.size(); ++row) {
        const RegistryRecord &r = m_records[row];
        setRow(m_table, row,
               {r.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), r.imei,
                QDir::toNativeSeparators(r.port), ResultCaption(r.result), r.templateName,
                r.station, QString::number(r.changes.size())});
        // Tooltips go on items that setRow() has just made; before that, item() would return null.
        if (!r.reason.isEmpty())
            m_table->item(row, ResultColumn)->setToolTip(ShownWriteReason(r.reason));
        if (!r.backupPath.isEmpty())
            m_table->item(row, TimeColumn)
                ->setToolTip(tr("Резервная копия: %1").arg(QDir::toNativeSeparators(r.backupPath)));
    }
    // Makes the newest record current, which fires currentCellChanged and so fills the lower table
    // through showRecord().
    if (!m_records.isEmpty())
        m_table->selectRow(0);
}

void THistoryForm::showRecord(int row)
{
    m_changes->setRowCount(0);
    // The row is -1 when the table has no current cell.
    if (row < 0 || row >= m_records.size())
        return;
    const QList<FieldChange> &changes = m_records[row].changes;
    m_changes->setRowCount(int(changes.size()));
    for (int i = 0; i < changes.size(); ++i) {
        const FieldChange &c = changes[i];
        // A secret's old and new values are empty in the record, so fixed texts show that it
        // changed instead of two blank cells.
        setRow(m_changes, i,
               c.secret ? QStringList{c.name, QStringLiteral("—"), tr("изменено")}
                        : QStringList{c.name, FormText(c.before), FormText(c.after)});
    }
}

} // namespace tk
