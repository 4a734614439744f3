#pragma once

#include "common/warningrecorder.h"
#include "config/fieldchanges.h"
#include "provision/provisionplan.h"
#include "session/devicesession.h"

#include <QElapsedTimer>
#include <QObject>

namespace tk {

class Registry;

// How one terminal's part of a fleet run ended.
struct JobReport
{
    enum class Result
    {
        Pending,
        Verified,
        Failed,
        NoRow,       // the table has no row for its IMEI: left alone
        AlreadyDone, // its last record is this block, verified
        DryRun,      // read and compared, nothing written
        Interrupted, // stopped before anything was written
    };

    QString port;
    QString imei;
    Result result = Result::Pending;
    QString reason;
    QList<FieldChange> changes; // what was (or, in a dry run, would be) changed
    QString backupPath;
    qint64 elapsedMs = 0;

    bool succeeded() const;
};

QString ResultText(JobReport::Result result);

// One terminal of a fleet run, in a device session of its own: connect, read
// its IMEI, find its row, build its block, then the session's checked write
// (or only the comparison, in a dry run), and let the port go.
class ProvisionJob : public QObject
{
    Q_OBJECT
public:
    enum class Stage
    {
        Waiting,
        Connecting,
        Reading,
        BackingUp,
        Writing,
        Returning,
        ReadingBack,
        Finished,
    };

    ProvisionJob(const QString &port, const ProvisionPlan &plan, Registry *registry,
                 QObject *parent = nullptr);

    void start();
    // Stops what has written nothing yet; a write under way is finished and
    // read back first, so no terminal is left half-written.
    void interrupt();

    DeviceSession &session() { return m_session; }
    Stage stage() const { return m_stage; }
    bool finished() const { return m_stage == Stage::Finished; }
    // 0..100 across the stages.
    int percent() const { return m_percent; }
    const JobReport &report() const { return m_report; }

signals:
    void changed();
    void done();

private:
    void identified();
    void startRead();
    void readFinished(const RunResult &result);
    void prepare();
    bool buildTarget();
    void startWrite();
    void writeStage(VerifiedWrite::Stage stage);
    void writeFinished();
    void setStage(Stage stage, int percent);
    void setPercent(int percent);
    void finish(JobReport::Result result, const QString &reason = {});

    const ProvisionPlan &m_plan;
    Registry *m_registry;
    // Nobody sits at a fleet run's terminals: a warning becomes the reason.
    WarningRecorder m_prompter;
    DeviceSession m_session;
    Stage m_stage = Stage::Waiting;
    int m_percent = 0;
    int m_readTries = 0;
    QByteArray m_current; // what the terminal held, when it was read
    QByteArray m_target;
    QElapsedTimer m_clock;
    JobReport m_report;
};

} // namespace tk
