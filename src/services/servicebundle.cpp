#include "services/servicebundle.h"

#include "common/programversion.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controltext.h"
#include "config/fieldchanges.h"
#include "config/secretremoval.h"
#include "config/startupmodel.h"
#include "config/toolsettings.h"
#include "dialogue/terminal.h"
#include "dialogue/transferengine.h"
#include "link/portdoctor.h"
#include "services/logstream.h"
#include "services/telemetryfields.h"
#include "services/telemetrymonitor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

namespace tk {

namespace {

// The parts in the archive's order; the manifest comes last.
constexpr const char *Identity = "identity.json";
constexpr const char *ConfigBytes = "configuration.cfg";
constexpr const char *ConfigText = "configuration.txt";
constexpr const char *FromDefaults = "difference-from-defaults.txt";
constexpr const char *Journal = "error-journal.txt";
constexpr const char *LiveLog = "live-log.txt";
constexpr const char *Telemetry = "telemetry.txt";
constexpr const char *Doctor = "doctor.txt";
constexpr const char *Tool = "tool.txt";
constexpr const char *Manifest = "manifest.txt";
constexpr const char *PartNames[] = {Identity, ConfigBytes, ConfigText, FromDefaults, Journal,
                                     LiveLog,  Telemetry,   Doctor,     Tool};

QByteArray lines(const QString &text)
{
    return text.isEmpty() || text.endsWith(u'\n') ? text.toUtf8() : (text + u'\n').toUtf8();
}

// An argument as a shell would need it to get it back.
QString quoted(const QString &argument)
{
    static const QString plain = QStringLiteral("+-./:=@_,%");
    bool safe = !argument.isEmpty();
    for (const QChar c : argument)
        safe = safe && c.unicode() < 0x80 && (c.isLetterOrNumber() || plain.contains(c));
    if (safe)
        return argument;
    QString escaped = argument;
    escaped.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return u'\'' + escaped + u'\'';
}

// The part a step collects (the texts of the configuration come with its bytes).
const char *partOf(ServiceBundle::Step step)
{
    switch (step) {
    case ServiceBundle::Step::Configuration:
        return ConfigBytes;
    case ServiceBundle::Step::ErrorJournal:
        return Journal;
    case ServiceBundle::Step::Telemetry:
        return Telemetry;
    case ServiceBundle::Step::LiveLog:
    case ServiceBundle::Step::Idle:
        break;
    }
    return LiveLog;
}

} // namespace

ServiceBundle::ServiceBundle(Terminal &terminal, TransferEngine &engine, LogStream &log,
                             TelemetryMonitor &telemetry, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_engine(engine)
    , m_log(log)
    , m_telemetry(telemetry)
{
    connect(&m_engine, &TransferEngine::configReadProgress, this, [this] { m_idleTicks = 0; });
    connect(&m_engine, &TransferEngine::errorLogProgress, this, [this] { m_idleTicks = 0; });
    connect(&m_engine, &TransferEngine::configReadFinished, this, [this](const RunResult &result) {
        if (m_step == Step::Configuration)
            m_readResult = result;
    });
    connect(&m_engine, &TransferEngine::errorLogFinished, this, [this](const RunResult &result) {
        if (m_step == Step::ErrorJournal)
            m_journalResult = result;
    });
    connect(&m_telemetry, &TelemetryMonitor::telemetryReceived, this,
            [this](const TelemetryRecord &record) {
                if (m_step != Step::Telemetry || !m_telemetryLines.isEmpty())
                    return;
                const bool hundreds = m_telemetry.distanceInHundreds();
                m_telemetryLines = lines(TelemetryTextLine(record, hundreds)) +
                                   TelemetryJson(record, hundreds) + '\n';
            });
    connect(&m_log, &LogStream::lineAdded, this, [this](const QString &line) {
        if (m_step == Step::LiveLog)
            m_logLines += lines(EscapedText(line));
    });
}

ServiceBundle::~ServiceBundle()
{
    // What is running stops; nobody is left to be told.
    blockSignals(true);
    cancel();
}

void ServiceBundle::setTool(const QString &program, const QStringList &commandLine)
{
    m_program = program;
    m_commandLine = commandLine;
}

QString ServiceBundle::defaultFileName(const QString &imei, const QDateTime &local)
{
    return QStringLiteral("TK4816-%1-%2.zip")
        .arg(imei.isEmpty() ? QStringLiteral("terminal") : imei,
             local.toString(QStringLiteral("yyyyMMdd-hhmm")));
}

ServiceBundle::Part &ServiceBundle::part(const char *name)
{
    for (Part &p : m_parts) {
        if (qstrcmp(p.name, name) == 0)
            return p;
    }
    Q_UNREACHABLE();
}

ServiceBundle::Part ServiceBundle::sent(const Part &p) const
{
    Part out = p;
    if (m_includeSecrets || !p.cleared)
        return out;
    out.bytes = *p.cleared;
    if (!p.clearedProblem.isEmpty())
        out.problem = p.clearedProblem;
    return out;
}

void ServiceBundle::take(const char *name, const QByteArray &bytes)
{
    Part &p = part(name);
    p.bytes = bytes;
    p.problem.clear();
    p.taken = true;
}

void ServiceBundle::miss(const char *name, const QString &why, const QByteArray &bytes)
{
    Part &p = part(name);
    p.bytes = bytes;
    p.problem = why;
    p.taken = true;
}

bool ServiceBundle::linkUp() const
{
    return m_terminal.connected();
}

QString ServiceBundle::lostReason() const
{
    return m_noLinkReason.isEmpty() ? QStringLiteral("no link to the terminal") : m_noLinkReason;
}

void ServiceBundle::start()
{
    if (running())
        return;
    m_parts.clear();
    for (const char *name : PartNames)
        m_parts.append(Part{name, {}, {}, false, false, std::nullopt, {}});
    m_secretControls.clear();
    m_startedUtc = QDateTime::currentDateTimeUtc();

    const bool up = linkUp();
    const QString port = m_doctorPort.isEmpty() && up ? m_terminal.portName() : m_doctorPort;
    take(Tool, toolText());
    take(Doctor, PortDoctor().examine(port).text().toUtf8());
    if (up) {
        take(Identity, lines(m_terminal.identity().json()));
    } else {
        miss(Identity, lostReason());
    }
    if (m_logSeconds <= 0) {
        miss(LiveLog, QStringLiteral("left out: the log time was 0 s"));
        part(LiveLog).leftOut = true;
    }
    m_timer.start();
    enter(Step::Configuration);
}

void ServiceBundle::cancel()
{
    if (!running())
        return;
    const QString why = QStringLiteral("cancelled");
    abandonTransfer();
    if (m_step == Step::LiveLog)
        endLiveLog();
    for (Part &p : m_parts) {
        if (!p.taken)
            miss(p.name, why, p.bytes);
    }
    if (m_step == Step::LiveLog && !m_logLines.isEmpty())
        miss(LiveLog, why, m_logLines);
    leaveStep();
    m_step = Step::Idle;
    m_timer.stop();
    emit finished(false);
}

void ServiceBundle::enter(Step step)
{
    m_step = step;
    m_ticks = 0;
    m_idleTicks = 0;
    const char *name = partOf(step);
    if (part(name).taken) {
        next();
        return;
    }
    if (!linkUp()) {
        if (step == Step::Configuration) {
            miss(ConfigText, lostReason());
            miss(FromDefaults, lostReason());
        }
        miss(name, lostReason());
        next();
        return;
    }
    emit stepChanged();
    switch (step) {
    case Step::Idle:
        break;
    case Step::Configuration:
        m_readResult.reset();
        emit logLine(tr("сервисный пакет: считывание конфигурации"));
        m_engine.startConfigRead(TransferEngine::ReadInto::Aside);
        break;
    case Step::ErrorJournal:
        // Collected aside: the user's LogError.txt stays as it was.
        m_aside = std::make_unique<QTemporaryDir>();
        if (!m_aside->isValid()) {
            miss(Journal, QStringLiteral("no temporary folder: %1").arg(m_aside->errorString()));
            m_aside.reset();
            next();
            return;
        }
        m_workingFolder = m_engine.workingFolder();
        m_engine.setWorkingFolder(m_aside->path());
        m_journalResult.reset();
        m_engine.requestErrorLog();
        break;
    case Step::Telemetry:
        m_telemetryLines.clear();
        m_telemetryWasOpen = m_telemetry.isOpen();
        m_telemetry.open();
        break;
    case Step::LiveLog:
        m_logLines.clear();
        m_logWasRunning = m_log.running();
        if (!m_logWasRunning)
            m_log.start();
        break;
    }
}

// Whatever a step changed for its own sake is put back.
void ServiceBundle::leaveStep()
{
    switch (m_step) {
    case Step::ErrorJournal:
        if (m_aside) {
            m_engine.setWorkingFolder(m_workingFolder);
            m_aside.reset();
        }
        break;
    case Step::Telemetry:
        if (!m_telemetryWasOpen)
            m_telemetry.close();
        break;
    case Step::Configuration:
    case Step::LiveLog:
    case Step::Idle:
        break;
    }
}

void ServiceBundle::next()
{
    leaveStep();
    switch (m_step) {
    case Step::Configuration:
        enter(Step::ErrorJournal);
        break;
    case Step::ErrorJournal:
        enter(Step::Telemetry);
        break;
    case Step::Telemetry:
        enter(Step::LiveLog);
        break;
    case Step::LiveLog:
    case Step::Idle:
        finish();
        break;
    }
}

void ServiceBundle::finish()
{
    m_step = Step::Idle;
    m_timer.stop();
    emit stepChanged();
    emit finished(complete());
}

void ServiceBundle::tick()
{
    ++m_ticks;
    ++m_idleTicks;
    switch (m_step) {
    case Step::Idle:
        break;
    case Step::Configuration:
        configurationTick();
        break;
    case Step::ErrorJournal:
        errorJournalTick();
        break;
    case Step::Telemetry:
        telemetryTick();
        break;
    case Step::LiveLog:
        liveLogTick();
        break;
    }
}

void ServiceBundle::configurationTick()
{
    QString why;
    if (m_readResult && m_readResult->ok()) {
        configurationRead();
        next();
        return;
    }
    if (!linkUp()) {
        why = QStringLiteral("the link was lost during the read");
    } else if (m_readResult) {
        // A check refused the block, or the engine's own wait ran out.
        why = QStringLiteral("the read failed: ") + m_readResult->reason;
    } else if (m_idleTicks >= IdleLimitTicks) {
        abandonTransfer();
        why = QStringLiteral("no chunk of the configuration for %1 s").arg(IdleLimit.count());
    } else {
        return;
    }
    miss(ConfigBytes, why);
    miss(ConfigText, why);
    miss(FromDefaults, why);
    next();
}

void ServiceBundle::configurationRead()
{
    const QByteArray block = m_engine.readBlock();
    take(ConfigBytes, block);
    // Shown in the form of the terminal's type, as show and diff with its
    // --device-type would; the defaults as new --reset saves them.
    const QString type = m_terminal.identity().type;
    ConfigModel read;
    PrepareStartupModel(read, type);
    DecodeConfigBlock(read, block);
    m_secretControls = SecretControls(read);
    QString error;
    const std::optional<QByteArray> cleared = BlockWithoutSecrets(block, type, &error);
    part(ConfigBytes).cleared = cleared.value_or(QByteArray());
    if (!cleared)
        part(ConfigBytes).clearedProblem =
            QStringLiteral("the secrets could not be taken out: ") + error;
    take(ConfigText, ShowText(read).toUtf8());
    part(ConfigText).cleared = ShowText(read, SecretMarker).toUtf8();
    ConfigModel fresh;
    PrepareStartupModel(fresh, type);
    ResetConfigDefaults(fresh, ResetParametersFromSettings());
    QByteArray defaults(ConfigBlock::Size, '\0');
    if (!EncodeConfigBlock(fresh, defaults, &error)) {
        miss(FromDefaults, QStringLiteral("the factory configuration cannot be made: ") + error);
        return;
    }
    ConfigModel factory;
    PrepareStartupModel(factory, type);
    DecodeConfigBlock(factory, defaults);
    take(FromDefaults, DifferenceText(factory, read).toUtf8());
    part(FromDefaults).cleared = DifferenceText(factory, read, SecretMarker).toUtf8();
}

void ServiceBundle::errorJournalTick()
{
    if (m_journalResult && m_journalResult->ok()) {
        QFile file(m_engine.errorLogPath());
        if (file.open(QIODevice::ReadOnly))
            take(Journal, file.readAll());
        else
            miss(Journal, QStringLiteral("cannot read the download: ") + file.errorString());
        next();
        return;
    }
    QString why;
    if (!linkUp()) {
        why = QStringLiteral("the link was lost during the download");
    } else if (m_journalResult) {
        // The engine's own wait ran out, or the download could not be kept.
        why = QStringLiteral("the download stopped before its last chunk");
    } else if (m_idleTicks >= IdleLimitTicks) {
        abandonTransfer();
        why = QStringLiteral("no chunk of the error journal for %1 s").arg(IdleLimit.count());
    } else {
        return;
    }
    miss(Journal, why);
    next();
}

void ServiceBundle::telemetryTick()
{
    if (!m_telemetryLines.isEmpty()) {
        take(Telemetry, m_telemetryLines);
    } else if (!linkUp()) {
        miss(Telemetry, QStringLiteral("the link was lost before a record came"));
    } else if (m_ticks >= IdleLimitTicks) {
        miss(Telemetry, QStringLiteral("no telemetry record for %1 s").arg(IdleLimit.count()));
    } else {
        return;
    }
    next();
}

int ServiceBundle::logSecondsLeft() const
{
    if (m_step != Step::LiveLog)
        return 0;
    const std::chrono::milliseconds left = std::chrono::seconds(m_logSeconds) - m_ticks * Period;
    return left.count() > 0 ? int(std::chrono::ceil<std::chrono::seconds>(left).count()) : 0;
}

void ServiceBundle::liveLogTick()
{
    if (!linkUp()) {
        miss(LiveLog,
             QStringLiteral("the link was lost after %1 s of the log")
                 .arg(std::chrono::floor<std::chrono::seconds>(m_ticks * Period).count()),
             m_logLines);
        next();
        return;
    }
    const int left = logSecondsLeft();
    if (left > 0) {
        // A second passed: the window shows the count down.
        if (m_ticks % (std::chrono::seconds(1) / Period) == 0)
            emit stepChanged();
        return;
    }
    endLiveLog();
    take(LiveLog, m_logLines);
    next();
}

// Chunks that still come are ignored, and the keep-alive takes the link back.
void ServiceBundle::abandonTransfer()
{
    if (m_step == Step::Configuration)
        m_engine.abandonConfigRead();
    if (m_step == Step::ErrorJournal)
        m_engine.abandonErrorLog();
}

void ServiceBundle::endLiveLog()
{
    // A stream the user had running goes on for the user.
    if (!m_logWasRunning && linkUp())
        m_log.stop();
}

QString ServiceBundle::stepCaption() const
{
    switch (m_step) {
    case Step::Configuration:
        return tr("Считывание конфигурации");
    case Step::ErrorJournal:
        return tr("Журнал ошибок");
    case Step::Telemetry:
        return tr("Телеметрия");
    case Step::LiveLog:
        return tr("Журнал терминала (LOG)");
    case Step::Idle:
        break;
    }
    return {};
}

bool ServiceBundle::complete() const
{
    if (m_parts.isEmpty())
        return false;
    for (const Part &whole : m_parts) {
        const Part p = sent(whole);
        if (!p.taken || (!p.problem.isEmpty() && !p.leftOut))
            return false;
    }
    return true;
}

QStringList ServiceBundle::problems() const
{
    QStringList found;
    for (const Part &whole : m_parts) {
        const Part p = sent(whole);
        if (p.taken && !p.problem.isEmpty() && !p.leftOut)
            found << QLatin1String(p.name) + QLatin1String(": ") + p.problem;
    }
    return found;
}

QByteArray ServiceBundle::toolText() const
{
    const QStringList commandLine =
        m_commandLine.isEmpty() ? QCoreApplication::arguments() : m_commandLine;
    QStringList shown;
    for (const QString &argument : commandLine)
        shown << quoted(argument);
    const std::pair<const char *, QString> rows[] = {
        {"program", m_program},
        {"version", ProgramVersion::text()},
        {"Qt", QStringLiteral("%1 (built with %2)")
                   .arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR))},
        {"system", QStringLiteral("%1, %2 %3, %4")
                       .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                            QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture())},
        {"date", m_startedUtc.toString(Qt::ISODate)},
        {"command line", shown.join(u' ')},
    };
    QString text;
    for (const auto &[name, value] : rows)
        text += QLatin1String(name) + QLatin1String(": ") + value + u'\n';
    return text.toUtf8();
}

QByteArray ServiceBundle::manifest() const
{
    QString text;
    for (const Part &whole : m_parts) {
        const Part p = sent(whole);
        QString state = QStringLiteral("OK");
        if (!p.taken)
            state = QStringLiteral("missing: not collected yet");
        else if (p.leftOut)
            state = p.problem;
        else if (!p.problem.isEmpty())
            state =
                (p.bytes.isEmpty() ? QStringLiteral("missing: ") : QStringLiteral("incomplete: ")) +
                p.problem;
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(QLatin1String(p.name))
                    .arg(p.bytes.size())
                    .arg(state);
    }
    if (m_includeSecrets)
        text += QStringLiteral("secrets: included\n");
    else if (m_secretControls.isEmpty())
        text += QStringLiteral("secrets: removed\n");
    else
        text += QStringLiteral("secrets: removed (%1)\n").arg(m_secretControls.join(u", "));
    return text.toUtf8();
}

BundleArchive ServiceBundle::archive() const
{
    BundleArchive archive;
    for (const Part &whole : m_parts) {
        const Part p = sent(whole);
        // A part that failed is only named in the manifest, unless some of it came.
        if (p.taken && (p.problem.isEmpty() || !p.bytes.isEmpty()))
            archive.add(QLatin1String(p.name), p.bytes);
    }
    archive.add(QLatin1String(Manifest), manifest());
    return archive;
}

} // namespace tk
