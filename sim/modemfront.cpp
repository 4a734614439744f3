#include "modemfront.h"

#include "outputline.h"
#include "simoptions.h"
#include "trace.h"

namespace {

const QByteArray EndConnect = QByteArrayLiteral("end_connect");
constexpr int CallBaud = 9600; // a CSD data call
constexpr qsizetype CommandLimit = 256;

} // namespace

ModemFront::ModemFront(OutputLine *line, const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_line(line)
    , m_options(options)
{
    m_dialTimer.setSingleShot(true);
    connect(&m_dialTimer, &QTimer::timeout, this, &ModemFront::dialAnswered);
}

void ModemFront::feed(const QByteArray &bytes)
{
    if (m_options.modemSilent)
        return;
    if (m_state == State::Call) {
        emit callData(bytes);
        m_recent = (m_recent + bytes).right(EndConnect.size() + bytes.size());
        if (m_recent.contains(EndConnect)) {
            TraceText(QStringLiteral("modem: end_connect, call ended"));
            endCall(true);
        } else {
            m_recent = m_recent.right(EndConnect.size() - 1);
        }
        return;
    }
    if (m_state == State::Dialling)
        return;

    QByteArray echo;
    for (char c : bytes) {
        if (c == '\0')
            continue;
        echo.append(c);
        if (c == '\r') {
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
    if (++m_dials <= m_options.busyAttempts) {
        m_state = State::Command;
        return reply("NO CARRIER");
    }
    reply("CONNECT 9600");
    m_state = State::Call;
    m_recent.clear();
    m_baudOutsideCall = m_line->baud();
    m_line->setBaud(m_baudOutsideCall > 0 ? qMin(m_baudOutsideCall, CallBaud) : CallBaud);
}

void ModemFront::endCall(bool tellLine)
{
    m_line->setBaud(m_baudOutsideCall);
    m_state = State::Command;
    m_command.clear();
    if (tellLine)
        reply("NO CARRIER");
}

void ModemFront::hangUp()
{
    m_dialTimer.stop();
    if (m_state == State::Call)
        endCall(false);
    m_state = State::Command;
    m_command.clear();
}

qint64 ModemFront::Write(const char *data, qint64 count)
{
    if (m_state == State::Call)
        return m_line->Write(data, count);
    return count; // no carrier: the terminal's words go nowhere
}
