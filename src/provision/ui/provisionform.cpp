/*
 * Builds the fleet provisioning window and drives a ProvisionRun from it. startRun() turns the
 * state of the widgets into a ProvisionPlan, replaces the previous run and lays out one table row
 * per checked port. From then on the run's signals do the work: showJob() refreshes the row with
 * the job's index, and runFinished() sums up. The chosen paths live only in their line edits, so
 * the files are loaded afresh at every start. A finished run is kept until the next one, because
 * the saved report is made from it.
 */
#include "provision/ui/provisionform.h"
#include "common/writereasons.h"

#include "common/prompter.h"
#include "provision/planinputs.h"
#include "provision/provisionreport.h"
#include "provision/provisionrun.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

// The order must match the heading labels given in buildTerminals(); ColumnCount is the table's
// width and stays last.
enum Column
{
    PortColumn,
    ImeiColumn,
    ProgressColumn,
    ResultColumn,
    ChangedColumn,
    TimeColumn,
    ColumnCount,
};

// A free function has no tr() of the form, so the context is spelled out to find the same
// translations. Finished has no caption: showJob() shows the percentage then.
QString stageCaption(ProvisionJob::Stage stage)
{
    switch (stage) {
    case ProvisionJob::Stage::Waiting:
        return QCoreApplication::translate("TProvisionForm", "в очереди");
    case ProvisionJob::Stage::Connecting:
        return QCoreApplication::translate("TProvisionForm", "подключение");
    case ProvisionJob::Stage::Reading:
        return QCoreApplication::translate("TProvisionForm", "считывание");
    case ProvisionJob::Stage::BackingUp:
        return QCoreApplication::translate("TProvisionForm", "резервная копия");
    case ProvisionJob::Stage::Writing:
        return QCoreApplication::translate("TProvisionForm", "запись");
    case ProvisionJob::Stage::Returning:
        return QCoreApplication::translate("TProvisionForm", "ожидание терминала");
    case ProvisionJob::Stage::ReadingBack:
        return QCoreApplication::translate("TProvisionForm", "проверка");
    case ProvisionJob::Stage::Finished:
        break;
    }
    return {};
}

QString resultCaption(JobReport::Result result)
{
    switch (result) {
    case JobReport::Result::Pending:
        return {};
    case JobReport::Result::Verified:
        return QCoreApplication::translate("TProvisionForm", "записано и проверено");
    case JobReport::Result::Failed:
        return QCoreApplication::translate("TProvisionForm", "ошибка");
    case JobReport::Result::NoRow:
        return QCoreApplication::translate("TProvisionForm", "нет строки в таблице");
    case JobReport::Result::AlreadyDone:
        return QCoreApplication::translate("TProvisionForm", "уже записано");
    case JobReport::Result::DryRun:
        return QCoreApplication::translate("TProvisionForm", "пробный прогон");
    case JobReport::Result::Interrupted:
        return QCoreApplication::translate("TProvisionForm", "остановлено");
    }
    return {};
}

// The tooltip text, one line per change. The three values go in through a single arg() call, which
// fills all the places in one pass, so a value that itself contains %2 is not taken for a
// placeholder.
QString changedText(const JobReport &report)
{
    QStringList lines;
    for (const FieldChange &change : report.changes)
        lines
            << (change.secret
                    ? QCoreApplication::translate("TProvisionForm", "%1: изменено").arg(change.name)
                    : QStringLiteral("%1: %2 → %3").arg(change.name, change.before, change.after));
    return lines.join(QLatin1Char('\n'));
}

// The default chooser. A cancelled dialog gives an empty string, which the callers take as "do
// nothing". The suffix of the report's name later decides its format in saveReport().
QString chooseWithDialog(QWidget *parent, TProvisionForm::Choice choice)
{
    switch (choice) {
    case TProvisionForm::Choice::Template:
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("TProvisionForm", "Шаблон конфигурации"),
            QDir::currentPath(),
            QCoreApplication::translate("TProvisionForm", "файл конфигурации (*.cfg)"));
    case TProvisionForm::Choice::Table:
        return QFileDialog::getOpenFileName(
            parent, QCoreApplication::translate("TProvisionForm", "Таблица значений"),
            QDir::currentPath(),
            QCoreApplication::translate("TProvisionForm", "таблица CSV (*.csv);;все файлы (*)"));
    case TProvisionForm::Choice::Report:
        return QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("TProvisionForm", "Отчёт"),
            QDir::currentPath() + QStringLiteral("/report.csv"),
            QCoreApplication::translate("TProvisionForm", "таблица CSV (*.csv);;JSON (*.json)"));
    }
    return {};
}

} // namespace

// The file dialogs are in place from the start, so setChooser() is needed only to replace them.
// updateButtons() must come after all four build functions, since it uses widgets from several of
// them.
TProvisionForm::TProvisionForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_choose([this](Choice choice) { return chooseWithDialog(this, choice); })
{
    setObjectName(QStringLiteral("ProvisionForm"));
    setWindowTitle(tr("Массовая настройка"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSources());
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildPorts(), 2);
    middle->addWidget(buildTerminals(), 5);
    layout->addLayout(middle, 1);
    layout->addWidget(buildButtons());
    resize(1180, 640);
    updateButtons();
}

TProvisionForm::~TProvisionForm() = default;

QWidget *TProvisionForm::buildSources()
{
    auto *box = new QGroupBox(tr("Что записать"), this);
    auto *grid = new QGridLayout(box);
    m_fromTemplate = new QRadioButton(tr("Шаблон:"), box);
    m_fromTemplate->setObjectName(QStringLiteral("FromTemplateRadio"));
    // Checked before toggled is connected at the end of this function: updateButtons() would
    // otherwise run while the buttons it enables are still null.
    m_fromTemplate->setChecked(true);
    m_templatePath = new QLineEdit(box);
    m_templatePath->setObjectName(QStringLiteral("TemplateEdit"));
    // Read-only, so a path gets here only through chooseTemplate(), which has loaded the file once
    // by then.
    m_templatePath->setReadOnly(true);
    m_templateButton = new QPushButton(tr("Выбрать…"), box);
    m_onCurrent = new QRadioButton(tr("Текущая конфигурация каждого терминала"), box);
    m_onCurrent->setObjectName(QStringLiteral("OnCurrentRadio"));
    auto *tableLabel = new QLabel(tr("Таблица значений:"), box);
    m_tablePath = new QLineEdit(box);
    m_tablePath->setObjectName(QStringLiteral("TableEdit"));
    m_tablePath->setReadOnly(true);
    m_tablePath->setPlaceholderText(tr("нет: всем терминалам один шаблон"));
    auto *tableButton = new QPushButton(tr("Выбрать…"), box);
    auto *clearTable = new QPushButton(tr("Убрать"), box);
    m_tableNote = new QLabel(box);
    m_tableNote->setObjectName(QStringLiteral("TableNote"));
    m_tableNote->setWordWrap(true);
    grid->addWidget(m_fromTemplate, 0, 0);
    grid->addWidget(m_templatePath, 0, 1);
    grid->addWidget(m_templateButton, 0, 2);
    grid->addWidget(m_onCurrent, 1, 0, 1, 3);
    grid->addWidget(tableLabel, 2, 0);
    grid->addWidget(m_tablePath, 2, 1);
    grid->addWidget(tableButton, 2, 2);
    grid->addWidget(clearTable, 2, 3);
    grid->addWidget(m_tableNote, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto *sources = new QButtonGroup(box);
    sources->addButton(m_fromTemplate);
    sources->addButton(m_onCurrent);
    connect(m_templateButton, &QPushButton::clicked, this, &TProvisionForm::chooseTemplate);
    connect(tableButton, &QPushButton::clicked, this, &TProvisionForm::chooseTable);
    // Emptying the path is enough to drop the table, as loadPlan() takes an empty path for "no
    // table".
    connect(clearTable, &QPushButton::clicked, this, [this] {
        m_tablePath->clear();
        m_tableNote->clear();
    });
    // The group keeps the two radio buttons exclusive, so this one toggles whichever of them is
    // clicked, and a single connection covers both directions.
    connect(m_fromTemplate, &QRadioButton::toggled, this, &TProvisionForm::updateButtons);
    return box;
}

QWidget *TProvisionForm::buildPorts()
{
    auto *box = new QGroupBox(tr("Порты"), this);
    auto *layout = new QVBoxLayout(box);
    m_portList = new QListWidget(box);
    m_portList->setObjectName(QStringLiteral("PortList"));
    // A port's name and its terminal's IMEI stay readable side by side.
    m_portList->setMinimumWidth(m_portList->fontMetrics().horizontalAdvance(
                                    QStringLiteral("/dev/ttyACM10 — 000000000000000")) +
                                48);
    auto *refresh = new QPushButton(tr("Обновить список"), box);
    auto *jobsRow = new QHBoxLayout;
    auto *jobsLabel = new QLabel(tr("Одновременно:"), box);
    m_jobs = new QSpinBox(box);
    m_jobs->setObjectName(QStringLiteral("JobsSpin"));
    // The lowest value is shown as the special text, and 0 in the plan makes ProvisionRun take the
    // number of ports as its limit.
    m_jobs->setRange(0, 256);
    m_jobs->setSpecialValueText(tr("все"));
    jobsLabel->setBuddy(m_jobs);
    jobsRow->addWidget(jobsLabel);
    jobsRow->addWidget(m_jobs, 1);
    m_skipDone = new QCheckBox(tr("Пропускать уже записанные"), box);
    m_skipDone->setObjectName(QStringLiteral("SkipDoneCheck"));
    m_skipDone->setToolTip(
        tr("Терминал, последняя запись которого в реестре — та же конфигурация, проверенная, "
           "не записывается снова"));
    layout->addWidget(m_portList, 1);
    layout->addWidget(refresh);
    layout->addLayout(jobsRow);
    layout->addWidget(m_skipDone);
    connect(refresh, &QPushButton::clicked, this, &TProvisionForm::refreshPorts);
    // Fires for a tick and also for a change of text, so showJob() adding an IMEI to an item
    // brings a call of updateButtons() too.
    connect(m_portList, &QListWidget::itemChanged, this, &TProvisionForm::updateButtons);
    return box;
}

QWidget *TProvisionForm::buildTerminals()
{
    auto *box = new QGroupBox(tr("Терминалы"), this);
    auto *layout = new QVBoxLayout(box);
    // Starts without rows; startRun() lays them out for each run.
    m_terminals = new QTableWidget(0, ColumnCount, box);
    m_terminals->setObjectName(QStringLiteral("TerminalTable"));
    const QString changedHeading = tr("Изменено полей");
    const QString timeHeading = tr("Время, с");
    m_terminals->setHorizontalHeaderLabels({tr("Порт"), QStringLiteral("IMEI"), tr("Ход"),
                                            tr("Результат"), changedHeading, timeHeading});
    m_terminals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_terminals->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_terminals->verticalHeader()->hide();
    m_terminals->setWordWrap(false);
    // Widths fixed for the longest texts, so the columns do not jump as a run goes.
    QHeaderView *header = m_terminals->horizontalHeader();
    const QFontMetrics metrics = m_terminals->fontMetrics();
    // ResultColumn is left out of the list because it stretches over whatever width the others
    // leave.
    const struct
    {
        int column;
        QString widest;
    } widths[] = {{PortColumn, QStringLiteral("/dev/ttyACM10")},
                  {ImeiColumn, QStringLiteral("000000000000000")},
                  {ProgressColumn, stageCaption(ProvisionJob::Stage::BackingUp)},
                  {ChangedColumn, changedHeading},
                  {TimeColumn, timeHeading}};
    // The 16 pixels are room around the text, on top of its measured width.
    for (const auto &w : widths)
        header->resizeSection(w.column, metrics.horizontalAdvance(w.widest) + 16);
    header->setSectionResizeMode(ResultColumn, QHeaderView::Stretch);
    m_summary = new QLabel(box);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    layout->addWidget(m_terminals, 1);
    layout->addWidget(m_summary);
    return box;
}

QWidget *TProvisionForm::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dryRun = new QPushButton(tr("Пробный прогон"), row);
    m_dryRun->setObjectName(QStringLiteral("DryRunButton"));
    m_dryRun->setToolTip(tr("Считать терминалы и показать, что изменится; ничего не записывать"));
    m_write = new QPushButton(tr("Записать"), row);
    m_write->setObjectName(QStringLiteral("WriteButton"));
    m_stop = new QPushButton(tr("Остановить"), row);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_report = new QPushButton(tr("Сохранить отчёт…"), row);
    m_report->setObjectName(QStringLiteral("ReportButton"));
    auto *close = new QPushButton(tr("Закрыть"), row);
    layout->addWidget(m_dryRun);
    layout->addWidget(m_write);
    layout->addWidget(m_stop);
    layout->addStretch(1);
    layout->addWidget(m_report);
    layout->addWidget(close);
    // Both buttons go the same way through startRun(); the flag ends up in the plan and picks the
    // messages.
    connect(m_dryRun, &QPushButton::clicked, this, [this] { startRun(true); });
    connect(m_write, &QPushButton::clicked, this, [this] { startRun(false); });
    connect(m_stop, &QPushButton::clicked, this, &TProvisionForm::stopRun);
    connect(m_report, &QPushButton::clicked, this, &TProvisionForm::saveReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// Rebuilds the list and keeps the ticks. When the list was empty every port starts ticked; later a
// port not ticked before, or newly plugged in, comes up unticked. With A ticked and B not, a
// refresh that finds A, B and C leaves only A ticked. Items return to the bare port name, losing
// the IMEI that showJob() had added.
void TProvisionForm::refreshPorts()
{
    // Must be read before clear(), which deletes the items that hold the ticks.
    QStringList checked = checkedPorts();
    const bool first = m_portList->count() == 0;
    m_portList->clear();
    for (const QString &port : m_ports ? m_ports() : QStringList()) {
        auto *item = new QListWidgetItem(port, m_portList);
        // The port is kept apart from the visible text, because showJob() changes that text;
        // checkedPorts() and showJob() read the port from here.
        item->setData(Qt::UserRole, port);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(first || checked.contains(port) ? Qt::Checked : Qt::Unchecked);
    }
    updateButtons();
}

QStringList TProvisionForm::checkedPorts() const
{
    QStringList ports;
    for (int i = 0; i < m_portList->count(); ++i) {
        const QListWidgetItem *item = m_portList->item(i);
        if (item->checkState() == Qt::Checked)
            ports << item->data(Qt::UserRole).toString();
    }
    return ports;
}

void TProvisionForm::chooseTemplate()
{
    const QString path = m_choose(Choice::Template);
    if (path.isEmpty())
        return;
    // The file is loaded into a throwaway plan just to test it. If it is refused, the path chosen
    // earlier stays in the form.
    ProvisionPlan probe;
    if (const QString why = LoadTemplate(path, probe); !why.isEmpty()) {
        warn(why);
        return;
    }
    m_templatePath->setText(QDir::toNativeSeparators(path));
    // Choosing a file also selects the template as the source, even if the terminals' own
    // configuration was selected before.
    m_fromTemplate->setChecked(true);
    updateButtons();
}

void TProvisionForm::chooseTable()
{
    const QString path = m_choose(Choice::Table);
    if (path.isEmpty())
        return;
    // The path goes into the form before the check because loadPlan() reads it from there. A
    // refused table therefore stays shown, with its problem in the note, and is refused again at
    // each start until it is replaced or removed.
    m_tablePath->setText(QDir::toNativeSeparators(path));
    ProvisionPlan plan;
    // The path is not empty here, so success means LoadValues() reported no problems; the note
    // relies on it having filled plan.values.
    if (loadPlan(plan))
        m_tableNote->setText(tr("Строк: %1; кодировка %2, разделитель «%3»")
                                 .arg(plan.values->rows.size())
                                 .arg(plan.values->encoding, plan.values->separator));
    updateButtons();
}

// The same checks as the command line's: a table with any problem is refused
// whole, before any terminal is touched.
bool TProvisionForm::loadPlan(ProvisionPlan &plan)
{
    // With the other source selected templateBlock stays unset, which the plan defines as each
    // terminal's own block. The template is loaded first, so LoadValues() below is handed a plan
    // that already holds it.
    if (m_fromTemplate->isChecked()) {
        if (const QString why =
                LoadTemplate(QDir::fromNativeSeparators(m_templatePath->text()), plan);
            !why.isEmpty()) {
            warn(why);
            return false;
        }
    }
    if (m_tablePath->text().isEmpty())
        return true;
    const QStringList problems = LoadValues(QDir::fromNativeSeparators(m_tablePath->text()), plan);
    if (problems.isEmpty())
        return true;
    // The note has room for the first problem and a count of the others: with three problems it
    // shows one and says that two more exist.
    m_tableNote->setText(problems.size() > 1
                             ? tr("Таблица не принята: %1 (и ещё %2)")
                                   .arg(problems.constFirst())
                                   .arg(problems.size() - 1)
                             : tr("Таблица не принята: %1").arg(problems.constFirst()));
    // At most 20 problems are listed; of 25, the last five are left out of the message.
    warn(tr("Таблица значений не принята, ни один терминал не тронут:\n%1")
             .arg(problems.mid(0, 20).join(QLatin1Char('\n'))));
    return false;
}

// Starts a run from what the form holds. The order matters: simple checks on the widgets come
// first, then the files are loaded, and only when everything is accepted is the old run replaced
// and the table cleared. A refused start thus leaves the last run's results on screen and
// available for the report.
void TProvisionForm::startRun(bool dryRun)
{
    if (running())
        return;
    ProvisionPlan plan;
    if (m_fromTemplate->isChecked() && m_templatePath->text().isEmpty()) {
        warn(tr("Выберите шаблон конфигурации."));
        return;
    }
    // Taken once and used for both the rows and the jobs, so that row n and job n mean the same
    // port throughout the run.
    const QStringList ports = checkedPorts();
    if (ports.isEmpty()) {
        warn(tr("Отметьте порты терминалов."));
        return;
    }
    if (!loadPlan(plan))
        return;
    plan.dryRun = dryRun;
    // A dry run ignores the tick, so terminals already recorded as written are compared as well.
    plan.skipDone = !dryRun && m_skipDone->isChecked();
    plan.jobs = m_jobs->value();
    // The assignment destroys the previous run with its jobs and reports, which is why a run still
    // going is turned away at the top. The plan is moved from and must not be read below this
    // line. Without a registry source the run gets a null pointer.
    m_run = std::make_unique<ProvisionRun>(std::move(plan), m_registry ? m_registry() : nullptr);
    connect(m_run.get(), &ProvisionRun::jobChanged, this, &TProvisionForm::showJob);
    connect(m_run.get(), &ProvisionRun::finished, this, &TProvisionForm::runFinished);
    m_terminals->setRowCount(0); // the last run's bars go with their rows
    m_terminals->setRowCount(int(ports.size()));
    for (int row = 0; row < ports.size(); ++row) {
        m_terminals->setItem(row, PortColumn, new QTableWidgetItem(ports[row]));
        // Blank items are created up front because showJob() uses item() without testing for null.
        // The progress column has none, as a bar sits in that cell.
        for (int column : {ImeiColumn, ResultColumn, ChangedColumn, TimeColumn})
            m_terminals->setItem(row, column, new QTableWidgetItem);
        auto *bar = new QProgressBar(m_terminals);
        bar->setRange(0, 100);
        bar->setValue(0);
        m_terminals->setCellWidget(row, ProgressColumn, bar);
    }
    m_summary->setText(dryRun ? tr("Пробный прогон: терминалы считываются…") : tr("Запись…"));
    emit logLine(dryRun ? tr("массовая настройка: пробный прогон, портов %1").arg(ports.size())
                        : tr("массовая настройка: запись, портов %1").arg(ports.size()));
    // Comes after the connections and the rows: a job may report a change from inside its start(),
    // and showJob() needs the row to be there.
    m_run->start(ports);
    // running() is true only once start() has been called, so the buttons are refreshed after it.
    updateButtons();
}

// Refreshes one row from its job. It is called for every change, so the first part shows the state
// so far, and the part below the finished() test fills in the outcome and writes the log line.
void TProvisionForm::showJob(int index)
{
    ProvisionJob &job = m_run->job(index);
    const JobReport &report = job.report();
    if (auto *bar = qobject_cast<QProgressBar *>(m_terminals->cellWidget(index, ProgressColumn))) {
        bar->setValue(job.percent());
        // While the job is at work the bar carries the stage's caption in place of a number; at
        // the end it goes back to the percentage.
        bar->setFormat(job.finished() ? QStringLiteral("%p%") : stageCaption(job.stage()));
    }
    m_terminals->item(index, ImeiColumn)->setText(report.imei);
    if (!report.imei.isEmpty()) {
        // Items are matched by the stored port, not by index: the list also holds unticked ports
        // and may have been refreshed since the start.
        for (int i = 0; i < m_portList->count(); ++i) {
            QListWidgetItem *item = m_portList->item(i);
            if (item->data(Qt::UserRole).toString() == report.port)
                item->setText(report.port + QStringLiteral(" — ") + report.imei);
        }
    }
    // The result, the changes and the time are shown only for a finished job; until then their
    // cells stay blank.
    if (!job.finished())
        return;
    QTableWidgetItem *result = m_terminals->item(index, ResultColumn);
    result->setText(resultCaption(report.result));
    result->setToolTip(ShownWriteReason(report.reason));
    // Any result that does not count as a success is red, including a terminal without a row in
    // the table and one that was stopped.
    result->setForeground(report.succeeded() ? palette().text() : QBrush(Qt::red));
    QTableWidgetItem *changed = m_terminals->item(index, ChangedColumn);
    // The cell has only the number of changed fields; their names and values are in the tooltip.
    changed->setText(QStringLiteral("%1").arg(report.changes.size()));
    changed->setToolTip(changedText(report));
    m_terminals->item(index, TimeColumn)
        ->setText(QString::number(report.elapsedMs / 1000.0, 'f', 1));
    emit logLine(QStringLiteral("%1 %2: %3%4")
                     .arg(report.port, report.imei, resultCaption(report.result),
                          report.reason.isEmpty()
                              ? QString()
                              : QStringLiteral(" (%1)").arg(ShownWriteReason(report.reason))));
}

// Counts successes by the same succeeded() that colours the rows, so the total agrees with the
// table. The run has already cleared its running flag when this is called, so updateButtons()
// enables a new start and the report.
void TProvisionForm::runFinished()
{
    int good = 0;
    const QList<JobReport> reports = m_run->reports();
    for (const JobReport &report : reports)
        good += report.succeeded() ? 1 : 0;
    m_summary->setText(
        m_run->interrupted()
            ? tr("Готово: успешно %1 из %2 (остановлено)").arg(good).arg(reports.size())
            : tr("Готово: успешно %1 из %2").arg(good).arg(reports.size()));
    updateButtons();
}

// Only asks for the stop and returns at once. The run goes on until its active jobs are done, and
// runFinished() then replaces this summary. Repeated calls do no harm, as interrupt() ignores all
// but the first.
void TProvisionForm::stopRun()
{
    if (running()) {
        m_run->interrupt();
        m_summary->setText(tr("Остановка: начатые записи завершаются и проверяются…"));
    }
}

// False before the first start too, when there is no run object yet.
bool TProvisionForm::running() const
{
    return m_run && m_run->running();
}

void TProvisionForm::saveReport()
{
    if (!m_run || running())
        return;
    const QString path = m_choose(Choice::Report);
    if (path.isEmpty())
        return;
    const QList<JobReport> reports = m_run->reports();
    // Only the suffix json, in any letter case, selects JSON: report.JSON does, while report.txt
    // or a name without a suffix gives CSV.
    const bool json =
        QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed save
    // leaves an existing report as it was. Opening, writing and committing share one error path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(json ? QJsonDocument(ReportJson(reports)).toJson() : ReportCsv(reports)) < 0 ||
        !file.commit()) {
        warn(tr("Не удалось сохранить отчёт %1: %2")
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    emit logLine(tr("отчёт массовой настройки сохранен: %1").arg(QDir::toNativeSeparators(path)));
}

// Works out every state afresh from the widgets and the run, so it can be called at any time once
// the form is built. Whatever changes the source, the ticks or the run has to call it afterwards.
void TProvisionForm::updateButtons()
{
    const bool busy = running();
    // Only the ticks and the source count here. A missing or refused table does not disable the
    // buttons; startRun() deals with that through loadPlan().
    const bool ready = !checkedPorts().isEmpty() &&
                       (m_onCurrent->isChecked() || !m_templatePath->text().isEmpty());
    m_dryRun->setEnabled(!busy && ready);
    m_write->setEnabled(!busy && ready);
    m_stop->setEnabled(busy);
    m_report->setEnabled(!busy && m_run);
    m_templateButton->setEnabled(!busy);
    m_templatePath->setEnabled(m_fromTemplate->isChecked());
}

// Without a prompter the message is dropped, but the callers still give up what they were doing.
void TProvisionForm::warn(const QString &text)
{
    if (m_prompter)
        m_prompter->warn(tr("Внимание!"), text);
}

// Closing does not abandon a write: the run stops as "Остановить" does and
// the window stays until it has.
void TProvisionForm::closeEvent(QCloseEvent *event)
{
    // The refused close is not repeated when the run ends; the window has to be closed again then.
    if (running()) {
        stopRun();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tk
