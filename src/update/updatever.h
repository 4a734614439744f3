#pragma once

#include "update/updateresult.h"
#include "update/versionrules.h"

#include <QNetworkProxy>
#include <QObject>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace tk {

// What one check compares; NoVersion leaves that comparison out.
struct UpdateCheckInput
{
    QUrl server;
    QString programVersion = NoVersion;
    QString terminalVersion = NoVersion;
    QString hardwareText; // the identity panel's hardware platform version
    QString gnssVersion = NoVersion;
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::NoProxy);
};

// One update check: probes the server's root, fetches the version file of
// each wanted comparison and compares. Runs on the caller's thread with
// asynchronous requests; each request ends after timeoutTicks() calls of
// tick(), which its own one-second timer makes.
class UpdateVer : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Completed,         // every wanted file was read; result() holds the findings
        ServerUnreachable, // the probe failed
        VersionFileFailed, // a version file could not be had: the check is void
    };
    Q_ENUM(Outcome)

    static constexpr qint64 MaxVersionFileSize = 4096;
    static constexpr int DefaultTimeoutTicks = 15;
    static constexpr int TickIntervalMs = 1000;
    static constexpr int MaxRedirects = 5;

    explicit UpdateVer(UpdateCheckInput input, QObject *parent = nullptr);
    ~UpdateVer() override;

    void start();
    bool isRunning() const { return m_running; }
    void tick();
    int timeoutTicks() const { return m_timeoutTicks; }
    // 0: no clock of its own; whoever owns the check calls tick().
    void setTickInterval(int ms) { m_tickIntervalMs = ms; }
    const UpdateResult &result() const { return m_result; }

signals:
    void finished(tk::UpdateVer::Outcome outcome, const tk::UpdateResult &result);

private:
    enum class Step
    {
        Probe,
        Program,
        Terminal,
        Gnss,
        Done
    };

    void send(Step step);
    void advance();
    void replyFinished();
    void limitSize(qint64 received, qint64 total);
    void compare(const QString &body);
    void finish(Outcome outcome);

    UpdateCheckInput m_input;
    QNetworkAccessManager *m_http;
    QNetworkReply *m_reply = nullptr;
    QTimer m_clock;
    Step m_step = Step::Probe;
    UpdateResult m_result;
    int m_ticks = 0;
    int m_timeoutTicks = DefaultTimeoutTicks;
    int m_tickIntervalMs = TickIntervalMs;
    bool m_refused = false;
    bool m_running = false;
};

} // namespace tk
