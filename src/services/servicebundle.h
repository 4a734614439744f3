#pragma once

#include "common/pace.h"
#include "common/runresult.h"
#include "services/bundlearchive.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace tk {

class ConfigModel;
class LogStream;
class TelemetryMonitor;
class Terminal;
class TransferEngine;

// "Send us everything about this terminal": its identity, configuration (as
// bytes, as every control reads, and as it differs from the factory's), error
// journal, a telemetry record, a stretch of its live log, the port doctor's
// report and what tool took them, each part with its reason when it could
// not be had. One part after another, driven by tick().
class ServiceBundle : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds Period{200};
    // A download without a chunk, or a telemetry request without a record,
    // for this long is given up.
    static constexpr std::chrono::seconds IdleLimit{5};
    static constexpr int IdleLimitTicks = IdleLimit / Period;
    static constexpr int DefaultLogSeconds = 60;

    enum class Step
    {
        Idle,
        Configuration,
        ErrorJournal,
        Telemetry,
        LiveLog,
    };

    // The configuration is read aside: the form the user edits stays as it is.
    ServiceBundle(Terminal &terminal, TransferEngine &engine, LogStream &log,
                  TelemetryMonitor &telemetry, QObject *parent = nullptr);
    ~ServiceBundle() override;

    // 0 leaves the live log out.
    void setLogSeconds(int seconds) { m_logSeconds = seconds; }
    int logSeconds() const { return m_logSeconds; }
    // The port the doctor examines; the terminal's own when not set.
    void setDoctorPort(const QString &port) { m_doctorPort = port; }
    // What tool.txt names as the program and the command that ran it.
    void setTool(const QString &program, const QStringList &commandLine);
    // Why there is no terminal, for a bundle started without one.
    void setNoLinkReason(const QString &why) { m_noLinkReason = why; }
    // The archive is sent out: by default the SIM PIN and the passwords are
    // emptied in the .cfg copy and shown as SecretMarker in the texts. Read
    // when the archive is made, so a window may change it while collecting.
    void setIncludeSecrets(bool on) { m_includeSecrets = on; }
    bool includeSecrets() const { return m_includeSecrets; }
    // The secret controls of the configuration read; empty before it came.
    QStringList secretControls() const { return m_secretControls; }

    // Takes the parts that need no terminal at once, then starts on the
    // others: each is given up with its reason when the link is not there.
    void start();
    // Stops what runs; the bundle stays incomplete.
    void cancel();
    void tick();
    // Runs tick() while the bundle is collected, on its session's ticker.
    Pace &pace() { return m_timer; }

    bool running() const { return m_step != Step::Idle; }
    Step step() const { return m_step; }
    // What is being collected, in the window's words.
    QString stepCaption() const;
    // The live log's seconds still to come while it is taken.
    int logSecondsLeft() const;
    // Every part came.
    bool complete() const;
    // The parts collected and the manifest; all of them once finished.
    BundleArchive archive() const;
    // The parts that could not be had, with their reasons.
    QStringList problems() const;

    // The file name the window offers: TK4816-IMEI-yyyyMMdd-hhmm.zip.
    static QString defaultFileName(const QString &imei, const QDateTime &local);

signals:
    void stepChanged();
    void logLine(const QString &text);
    void finished(bool complete);

private:
    struct Part
    {
        const char *name;
        QByteArray bytes;
        QString problem; // empty: taken whole
        bool taken = false;
        bool leftOut = false; // not asked for
        // What goes out when the secrets stay out, for a part that holds any.
        std::optional<QByteArray> cleared;
        QString clearedProblem; // why they could not be taken out
    };

    Part &part(const char *name);
    // The part as the archive gets it, with or without its secrets.
    Part sent(const Part &p) const;
    void take(const char *name, const QByteArray &bytes);
    void miss(const char *name, const QString &why, const QByteArray &bytes = {});
    void enter(Step step);
    void next();
    void finish();
    bool linkUp() const;
    QString lostReason() const;
    void configurationTick();
    void configurationRead();
    void errorJournalTick();
    void telemetryTick();
    void liveLogTick();
    void endLiveLog();
    void abandonTransfer();
    void leaveStep();
    QByteArray toolText() const;
    QByteArray manifest() const;

    Terminal &m_terminal;
    TransferEngine &m_engine;
    LogStream &m_log;
    TelemetryMonitor &m_telemetry;
    Pace m_timer{Period, [this] { tick(); }};

    int m_logSeconds = DefaultLogSeconds;
    QString m_doctorPort;
    QString m_program = QStringLiteral("tk4816-configurator");
    QStringList m_commandLine;
    QString m_noLinkReason;
    bool m_includeSecrets = false;
    QStringList m_secretControls;

    QList<Part> m_parts;
    Step m_step = Step::Idle;
    int m_ticks = 0;     // in this step
    int m_idleTicks = 0; // since the step's last sign of progress
    QDateTime m_startedUtc;
    // How the step's transfer ended, once it did.
    std::optional<RunResult> m_readResult;
    std::optional<RunResult> m_journalResult;
    std::unique_ptr<QTemporaryDir> m_aside;
    QString m_workingFolder;
    bool m_telemetryWasOpen = false;
    QByteArray m_telemetryLines;
    bool m_logWasRunning = false;
    QByteArray m_logLines;
};

} // namespace tk
