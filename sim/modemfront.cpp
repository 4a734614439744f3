/*
 * Plays the modem as a state machine between the line and the terminal. In the command states feed
 * gathers and echoes text up to a carriage return; ATD starts a timer whose end either refuses the
 * call or connects it. During a call input goes out through callData and the terminal's output
 * passes to the line. A call's normal end goes through endCall, which stops the call's timers and
 * restores the line speed saved at connection.
 */
#include "modemfront.h"

#include "outputline.h"
#include "simoptions.h"
#include "trace.h"

namespace {

const QByteArray EndConnect = QByteArrayLiteral("end_connect");
constexpr int CallBaud = 9600; // a CSD data call
// Characters beyond this are still echoed but no longer stored, so a line without a carriage
// return cannot grow the buffer forever.
constexpr qsizetype CommandLimit = 256;

} // namespace

// The options are held by reference and read throughout, so they have to outlive the modem, as do
// the clock and the line.
ModemFront::ModemFront(SimClock &clock, OutputLine *line, const SimOptions &options,
                       QObject *parent)
    : QObject(parent)
    , m_line(line)
    , m_options(options)
    , m_clock(clock)
    , m_dialTimer(clock, [this] { dialAnswered(); })
    , m_escapeTimer(clock,
                    [this] {
                        TraceText(QStringLiteral("modem: escape, the call waits for commands"));
                        m_state = State::CallCommand;
                        m_command.clear();
                        reply("OK");
                    })
    , m_dropTimer(clock, [this] {
        if (m_state == State::Call || m_state == State::CallCommand) {
            TraceText(QStringLiteral("modem: carrier lost"));
            endCall(true);
        }
    })
{
    m_dialTimer.setSingleShot(true);
    m_escapeTimer.setSingleShot(true);
    m_escapeTimer.setInterval(m_options.escapeGuardMs);
    m_dropTimer.setSingleShot(true);
}

void ModemFront::feed(const QByteArray &bytes)
{
    if (m_options.modemSilent)
        return;
    if (m_state == State::Call)
        return callBytes(bytes);
    // Input while dialling is neither echoed nor kept.
    if (m_state == State::Dialling)
        return;

    QByteArray echo;
    for (char c : bytes) {
        if (c == '\0')
            continue;
        echo.append(c);
        if (c == '\r') {
            // The echo goes out before the command runs, so it precedes the reply on the line.
            m_line->write(echo);
            echo.clear();
            command(m_command.trimmed());
            m_command.clear();
            if (m_state != State::Command)
                return; // the rest belongs to no command
        } else if (c != '\n' && m_command.size() < CommandLimit) {
            m_command.append(c);
        }
    }
    m_line->write(echo);
}

// "+++" alone after a quiet second, and a quiet second after it, is the
// escape; anything else is the call's data.
void ModemFront::callBytes(const QByteArray &bytes)
{
    const qint64 now = m_clock.nowNs();
    // The first bytes of a call count as following a quiet spell. The three plus signs have to
    // arrive in one piece to be recognised.
    const bool quietBefore =
        m_lastCallBytesNs < 0 || now - m_lastCallBytesNs >= m_options.escapeGuardMs * 1000000LL;
    m_lastCallBytesNs = now;
    // Any byte within the guard time cancels a pending escape.
    m_escapeTimer.stop();
    if (bytes == "+++" && quietBefore) {
        m_escapeTimer.start();
        return;
    }
    // Passed on before the search, so the terminal receives the closing word too.
    emit callData(bytes);
    m_recent = (m_recent + bytes).right(EndConnect.size() + bytes.size());
    if (m_recent.contains(EndConnect) && !m_options.ignoreEndConnect) {
        TraceText(QStringLiteral("modem: end_connect, call ended"));
        endCall(true);
    } else {
        // One byte less than the word is kept, so "end_con" followed by "nect" is still found
        // across two pieces.
        m_recent = m_recent.right(EndConnect.size() - 1);
    }
}

void ModemFront::command(const QByteArray &line)
{
    // Like a Hayes modem, it waits for "AT": noise before it on the line is
    // no command, and a line without it gets no answer.
    QByteArray upper = line.toUpper();
    const qsizetype at = upper.indexOf("AT");
    if (at < 0)
        return;
    upper = upper.mid(at);
    TraceText(QStringLiteral("modem < %1").arg(QString::fromLatin1(line.mid(at))));
    // Tested before ATD: with a call still up, a dial command only gets OK. ATH falls through to
    // the same OK, sent after the call has ended.
    if (m_state == State::CallCommand) {
        if (upper.startsWith("ATH")) {
            TraceText(QStringLiteral("modem: ATH, call ended"));
            endCall(false);
        } else if (upper.startsWith("ATO")) {
            m_state = State::Call;
            return reply("CONNECT 9600");
        }
        return reply("OK");
    }
    if (upper.startsWith("ATD")) {
        m_state = State::Dialling;
        m_dialTimer.start(m_options.dialMs);
        return;
    }
    reply("OK");
}

void ModemFront::reply(const char *text)
{
    TraceText(QStringLiteral("modem > %1").arg(QLatin1String(text)));
    m_line->write(QByteArray("\r\n") + text + "\r\n");
}

void ModemFront::dialAnswered()
{
    ++m_dials;
    // The dial count is not reset, so the refusals are used up in order. With 2 busy, 1 no-answer
    // and 1 no-carrier attempts, dials 1 and 2 get BUSY, 3 NO ANSWER, 4 NO CARRIER, and the fifth
    // connects.
    if (const char *word = refusal()) {
        m_state = State::Command;
        return reply(word);
    }
    reply("CONNECT 9600");
    m_state = State::Call;
    m_recent.clear();
    m_lastCallBytesNs = -1;
    if (m_options.dropCallAfterS > 0)
        m_dropTimer.start(m_options.dropCallAfterS * 1000);
    m_baudOutsideCall = m_line->baud();
    // The call can slow the line but not speed it up: 115200 or unpaced becomes 9600, while 4800
    // stays.
    m_line->setBaud(m_baudOutsideCall > 0 ? qMin(m_baudOutsideCall, CallBaud) : CallBaud);
}

const char *ModemFront::refusal() const
{
    const int busyUntil = m_options.busyAttempts;
    const int noAnswerUntil = busyUntil + m_options.noAnswerAttempts;
    if (m_dials <= busyUntil)
        return "BUSY";
    if (m_dials <= noAnswerUntil)
        return "NO ANSWER";
    if (m_dials <= noAnswerUntil + m_options.noCarrierAttempts)
        return "NO CARRIER";
    return nullptr;
}

void ModemFront::endCall(bool tellLine)
{
    m_escapeTimer.stop();
    m_dropTimer.stop();
    m_line->setBaud(m_baudOutsideCall);
    m_state = State::Command;
    m_command.clear();
    if (tellLine)
        reply("NO CARRIER");
}

void ModemFront::hangUp()
{
    m_dialTimer.stop();
    // endCall is kept for a real call because it restores the saved speed, which is 0, meaning
    // unpaced, until a first call has connected.
    if (m_state == State::Call || m_state == State::CallCommand)
        endCall(false);
    m_state = State::Command;
    m_command.clear();
}

qint64 ModemFront::Write(const char *data, qint64 count)
{
    if (m_state == State::Call)
        return m_line->Write(data, count);
    // Reporting the full count keeps the sender from seeing a short write.
    return count; // no carrier, or the modem listens for commands: the terminal's words go nowhere
}
