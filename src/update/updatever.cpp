/*
 * Runs one update check as a chain of HTTP requests, one at a time. start() sends the probe, each
 * reply ends in replyFinished(), and advance() picks the next wanted step until finish() emits the
 * outcome. Timeouts and oversized files abort the request, so they too arrive through
 * replyFinished(). The current step, reply and tick count belong to the one pending request, while
 * the result is filled in step by step by compare().
 */
#include "update/updatever.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tk {

UpdateVer::UpdateVer(UpdateCheckInput input, QObject *parent)
    : QObject(parent)
    , m_input(std::move(input))
    , m_http(new QNetworkAccessManager(this))
{
    // A client of its own per check: no connection, proxy or credential of an
    // earlier check with other settings is reused.
    m_http->setProxy(m_input.proxy);
    // Only connected here; start() runs the clock, so setTickInterval() has to be called before
    // it.
    connect(&m_clock, &QTimer::timeout, this, &UpdateVer::tick);
}

UpdateVer::~UpdateVer()
{
    if (m_reply) {
        // abort() emits finished() synchronously; without the disconnect, replyFinished() would
        // run and signal listeners from inside the destructor.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateVer::start()
{
    if (m_running)
        return;
    m_running = true;
    m_result = {};
    if (!m_input.server.isValid() || m_input.server.host().isEmpty()) {
        // Queued, so that finished() comes from the event loop and not from within start(); until
        // then the check counts as running.
        QMetaObject::invokeMethod(
            this, [this] { finish(Outcome::ServerUnreachable); }, Qt::QueuedConnection);
        return;
    }
    if (m_tickIntervalMs > 0)
        m_clock.start(m_tickIntervalMs);
    send(Step::Probe);
}

void UpdateVer::tick()
{
    // The count restarts in send(), so it limits each request and not the whole check: 15 ticks of
    // 1000 ms are about 15 seconds per request.
    if (m_reply && ++m_ticks >= m_timeoutTicks)
        m_reply->abort();
}

void UpdateVer::send(Step step)
{
    m_step = step;
    m_ticks = 0;
    m_refused = false;
    QUrl url;
    switch (step) {
    case Step::Probe:
        url = ServerRootUrl(m_input.server);
        break;
    case Step::Program:
        url = ProgramVersionFileUrl(m_input.server);
        break;
    case Step::Terminal:
        url = TerminalListFileUrl(m_input.server);
        break;
    case Step::Gnss:
        url = GnssListFileUrl(m_input.server);
        break;
    case Step::Done:
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The files change under fixed URLs: this attribute bypasses Qt's own cache, and the header
    // below asks caches on the way for a fresh copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArray("tk4816-configurator/") + ProgramVersionText().toLatin1());
    // The probe only needs to know whether the server answers, so it asks for headers without a
    // body.
    m_reply = step == Step::Probe ? m_http->head(request) : m_http->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateVer::limitSize);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateVer::replyFinished);
}

// The version files are a few lines: anything larger is not one of them, and
// is not kept in memory.
void UpdateVer::limitSize(qint64 received, qint64 total)
{
    // total is -1 while the size is unknown. When the server states a size, total refuses early;
    // otherwise received catches the excess.
    if (m_reply && m_step != Step::Probe &&
        (received > MaxVersionFileSize || total > MaxVersionFileSize)) {
        // Must precede abort(), which runs replyFinished() before it returns.
        m_refused = true;
        m_reply->abort();
    }
}

void UpdateVer::replyFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared first, because advance() below may store the next request's reply here through
    // send().
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError && !m_refused;
    const QByteArray body =
        ok && m_step != Step::Probe ? reply->read(MaxVersionFileSize) : QByteArray();

    if (m_step == Step::Probe) {
        if (!ok) {
            // An abort by tick() leaves the count at its limit, which tells a timeout from other
            // errors. HTTP statuses from 400 up are errors as well, so a 404 for the root fails
            // the probe.
            const bool timedOut = m_ticks >= m_timeoutTicks;
            m_result.FailureReason =
                tr("Сервер обновлений %1 не ответил: %2")
                    .arg(m_input.server.toDisplayString(),
                         timedOut ? tr("нет ответа за %1 с").arg(m_timeoutTicks)
                                  : reply->errorString());
            finish(Outcome::ServerUnreachable);
            return;
        }
        m_result.ServerReachable = true;
        advance();
        return;
    }
    if (!ok) {
        // Findings of earlier steps are void too: finish() clears their flags.
        finish(Outcome::VersionFileFailed);
        return;
    }
    compare(QString::fromLatin1(body));
    advance();
}

// Walks the steps in enum order, so Done must stay last; it always counts as wanted and ends the
// loop. With only gnssVersion set, Probe is followed by Gnss, then Done.
void UpdateVer::advance()
{
    const auto wanted = [this](Step step) {
        switch (step) {
        case Step::Program:
            return m_input.programVersion != NoVersion;
        case Step::Terminal:
            return m_input.terminalVersion != NoVersion;
        case Step::Gnss:
            return m_input.gnssVersion != NoVersion;
        default:
            return true;
        }
    };
    Step next = m_step;
    do {
        next = Step(int(next) + 1);
    } while (!wanted(next));
    if (next == Step::Done)
        finish(Outcome::Completed);
    else
        send(next);
}

// A file that was fetched but fails its acceptance test just leaves its part of the result unset,
// and the check goes on.
void UpdateVer::compare(const QString &body)
{
    const QUrl &server = m_input.server;
    switch (m_step) {
    case Step::Program: {
        const QString text = ProgramVersionFileText(body);
        if (AcceptProgramVersionFile(text) &&
            ProgramUpdateAvailable(text, m_input.programVersion)) {
            m_result.ProgramUpdate = true;
            m_result.NewProgramVersion = text;
            m_result.ProgramLink = ProgramDownloadLink(server);
        }
        break;
    }
    case Step::Terminal: {
        if (!AcceptTerminalListFile(body))
            break;
        const TerminalScan scan =
            ScanTerminalList(body, m_input.hardwareText, m_input.terminalVersion);
        if (scan.updateAvailable) {
            m_result.TerminalUpdate = true;
            m_result.NewTerminalVersion = scan.newVersion;
            m_result.TerminalLink = TerminalDownloadLink(server, scan.hardwareNumber);
        }
        break;
    }
    case Step::Gnss: {
        if (!AcceptGnssListFile(body))
            break;
        const GnssScan scan = ScanGnssList(body, m_input.gnssVersion);
        if (scan.updateAvailable) {
            m_result.GnssUpdate = true;
            m_result.NewGnssVersion = scan.newVersion;
            m_result.GnssLink = GnssDownloadLink(server, scan.typeDigit, scan.newVersion);
        }
        break;
    }
    default:
        break;
    }
}

void UpdateVer::finish(Outcome outcome)
{
    m_clock.stop();
    m_running = false;
    // Only the flags are cleared; version texts and links already found stay in the result.
    if (outcome != Outcome::Completed)
        m_result.TerminalUpdate = m_result.ProgramUpdate = m_result.GnssUpdate = false;
    emit finished(outcome, m_result);
}

} // namespace tk
