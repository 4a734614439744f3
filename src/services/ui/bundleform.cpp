/*
 * Puts a modal window over a ServiceBundle run and saves what the run brings. start() resets the
 * per-run state, shows the window and starts the bundle; stepChanged then refreshes the labels and
 * the bar. The bundle's finished signal ends the run: the window hides and, unless the user
 * cancelled, the archive is written to the path given to start(). The Cancel button and closing
 * the window both go through cancel(), which marks the run and asks the bundle to stop, while the
 * reporting is left to finished().
 */
#include "services/ui/bundleform.h"

#include "common/prompter.h"
#include "config/secretremoval.h"
#include "services/servicebundle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// Position on the progress bar. The number is that of the part in progress, not of parts done, so
// LiveLog gives 4 and a full bar while it still runs; Idle gives 0.
int stepNumber(ServiceBundle::Step step)
{
    switch (step) {
    case ServiceBundle::Step::Configuration:
        return 1;
    case ServiceBundle::Step::ErrorJournal:
        return 2;
    case ServiceBundle::Step::Telemetry:
        return 3;
    case ServiceBundle::Step::LiveLog:
        return 4;
    case ServiceBundle::Step::Idle:
        break;
    }
    return 0;
}

} // namespace

TBundleForm::TBundleForm(ServiceBundle &bundle, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_bundle(bundle)
{
    setObjectName(QStringLiteral("BundleForm"));
    setWindowTitle(tr("Сервисный пакет"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(tr("Сбор данных терминала для службы поддержки"), this);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("StepLabel"));
    QFont bold = m_step->font();
    bold.setBold(true);
    m_step->setFont(bold);
    m_seconds = new QLabel(this);
    m_seconds->setObjectName(QStringLiteral("LogSecondsLabel"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("StepBar"));
    // The maximum has to match the highest value of stepNumber(); the format then reads as "3 of
    // 4".
    m_bar->setRange(0, 4);
    m_bar->setFormat(tr("%v из %m"));
    // The package goes to support: the secrets stay out unless asked for.
    m_secrets = new QCheckBox(tr("Включить пароли и PIN-код"), this);
    m_secrets->setObjectName(QStringLiteral("IncludeSecretsCheckBox"));
    m_secrets->setToolTip(tr("Без отметки PIN-код SIM-карты и пароли в пакет не попадают: в "
                             "конфигурации они пустые, в текстах — %1.")
                              .arg(SecretMarker));
    auto *cancel = new QPushButton(tr("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_secrets);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addWidget(caption);
    layout->addWidget(m_step);
    layout->addWidget(m_seconds);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    connect(cancel, &QPushButton::clicked, this, &TBundleForm::cancel);
    // The bundle holds the choice, not the box, so a tick made during the run reaches it at once,
    // and finished() asks the bundle which message to log.
    connect(m_secrets, &QCheckBox::toggled, this,
            [this](bool on) { m_bundle.setIncludeSecrets(on); });
    connect(&m_bundle, &ServiceBundle::stepChanged, this, &TBundleForm::showStep);
    connect(&m_bundle, &ServiceBundle::finished, this, &TBundleForm::finished);
}

void TBundleForm::start(const QString &path)
{
    // Checked before the fields are touched: otherwise a second call would redirect the running
    // collection to another path and clear its cancel mark.
    if (m_bundle.running())
        return;
    m_path = path;
    m_cancelled = false;
    m_secrets->setChecked(false);
    // Told directly as well, because unticking a box that is already clear emits no toggled
    // signal.
    m_bundle.setIncludeSecrets(false);
    show();
    raise();
    m_bundle.start();
}

void TBundleForm::cancel()
{
    if (!m_bundle.running())
        return;
    // Marked before the bundle is told, so that finished() sees the mark even if it is called from
    // inside cancel().
    m_cancelled = true;
    m_bundle.cancel();
}

void TBundleForm::closeEvent(QCloseEvent *event)
{
    // Without a run in progress cancel() does nothing, and the window simply closes.
    cancel();
    event->accept();
}

void TBundleForm::showStep()
{
    m_step->setText(m_bundle.stepCaption());
    m_bar->setValue(stepNumber(m_bundle.step()));
    const int left = m_bundle.logSecondsLeft();
    m_seconds->setText(m_bundle.step() == ServiceBundle::Step::LiveLog
                           ? tr("Осталось: %1 с").arg(left)
                           : QString());
}

void TBundleForm::finished(bool complete)
{
    hide();
    // A cancelled run writes no archive, whatever `complete` says.
    if (m_cancelled) {
        emit logLine(tr("сервисный пакет: отменен"));
        return;
    }
    const QString shown = QDir::toNativeSeparators(m_path);
    QString error;
    // An incomplete collection is saved too; `complete` only decides which message follows.
    if (!m_bundle.archive().write(m_path, &error)) {
        emit logLine(tr("сервисный пакет не сохранен: %1").arg(error));
        // Both values go into one arg() call, so a "%1" inside the path is not taken for a place
        // marker. Without a prompter only the log line remains.
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"),
                             tr("Не удалось сохранить сервисный пакет %1: %2").arg(shown, error));
        return;
    }
    emit logLine(m_bundle.includeSecrets()
                     ? tr("сервисный пакет сохранен: %1 (с паролями и PIN-кодом)").arg(shown)
                     : tr("сервисный пакет сохранен: %1 (без паролей и PIN-кода)").arg(shown));
    if (!m_prompter)
        return;
    if (complete) {
        m_prompter->inform(tr("Сервисный пакет"), tr("Сервисный пакет сохранен:\n%1").arg(shown));
        return;
    }
    QStringList missing;
    // Keeps the text before the first colon: "journal: no answer" becomes "journal". A problem
    // without a colon is listed whole.
    for (const QString &problem : m_bundle.problems())
        missing << problem.section(QLatin1Char(':'), 0, 0);
    m_prompter->warn(tr("Внимание!"),
                     tr("Сервисный пакет сохранен не полностью:\n%1\n\nНе получено: "
                        "%2.\nПричины указаны в manifest.txt внутри пакета.")
                         .arg(shown, missing.join(QStringLiteral(", "))));
}

} // namespace tk
