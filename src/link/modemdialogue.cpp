#include "link/modemdialogue.h"

namespace tk {

namespace {

const QByteArray AtCommand("AT\r", 4);
const QByteArray FloCommand("AT+flo=0\r", 10);
const QByteArray HangUpCommand("ATH\r", 5);
const QByteArray EndConnect("end_connect", 12);
const QByteArray Escape("+++");
// Replies that end a dial attempt without a call.
const char *const DialRefusals[] = {"NO CARRIER", "BUSY", "NO ANSWER", "NO DIALTONE"};

} // namespace

ModemDialogue::ModemDialogue(QObject *parent)
    : QObject(parent)
{
    connect(&m_port, &TSerialComm::OnDataAvailable, this, &ModemDialogue::CSDPortDataAvailable);
    connect(&m_port, &TSerialComm::OnErrorOccurred, this, [this] {
        if (m_stage != Stage::Idle)
            carrierLost();
    });
}

QByteArray ModemDialogue::DialCommand(const QString &number)
{
    QByteArray field = number.toLatin1();
    if (field.size() < NumberField)
        field.append(QByteArray(NumberField - field.size(), ' '));
    return QByteArray("ATD") + field + QByteArray("\r", 2);
}

bool ModemDialogue::IsNumberText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !(c == QLatin1Char('+') && i == 0))
            return false;
    }
    return true;
}

QString ModemDialogue::WithLeadingPlus(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')))
        return text;
    return QLatin1Char('+') + text;
}

bool ModemDialogue::ConnectButtonClick(const QString &port, qint32 baudRate, const QString &number,
                                       int attemptLimit)
{
    if (number.isEmpty() || m_stage != Stage::Idle)
        return false;
    m_dial = DialCommand(number);
    m_lastCall = {port, baudRate, number, attemptLimit};
    m_attemptLimit = attemptLimit;
    m_attempts = 0;
    if (!m_output) {
        m_port.SetPort(port);
        m_port.SetBaudRate(baudRate);
        if (!m_port.Open()) {
            emit memoLine(tr("Не открывется порт модема..."));
            return true;
        }
    }
    emit memoLine(tr("Подключение..."));
    command(Stage::At, AtCommand);
    return true;
}

bool ModemDialogue::dialAgain()
{
    return !m_lastCall.number.isEmpty() &&
           ConnectButtonClick(m_lastCall.port, m_lastCall.baudRate, m_lastCall.number,
                              m_lastCall.attemptLimit);
}

void ModemDialogue::write(const QByteArray &bytes)
{
    callPort()->Write(bytes.constData(), bytes.size());
}

void ModemDialogue::setStage(Stage stage)
{
    m_stage = stage;
    m_reply.clear();
    m_stageTicks = 0;
    emit stageChanged(stage);
}

void ModemDialogue::startTimer()
{
    if (!m_timer.isActive())
        m_timer.start();
}

// A command and its time-outs: TimerCSD's silence count and the stage's own.
void ModemDialogue::command(Stage stage, const QByteArray &bytes)
{
    setStage(stage);
    m_silentTicks = 0;
    m_awaitingFirstBytes = true;
    startTimer();
    write(bytes);
}

void ModemDialogue::CSDPortDataAvailable(const QByteArray &batch)
{
    if (m_stage == Stage::CallUp) {
        emit callData(batch);
        return;
    }
    if (m_stage == Stage::Idle)
        return;
    m_awaitingFirstBytes = false;
    m_silentTicks = 0;
    // The replies are searched as text: a NUL among them must not end it.
    QByteArray bytes = batch.first(qMin(batch.size(), ReplyBufferSize - m_reply.size()));
    bytes.replace('\0', '\r');
    m_reply.append(bytes);
    examineReply();
}

bool ModemDialogue::replyHas(const char *text) const
{
    return m_reply.contains(text);
}

void ModemDialogue::examineReply()
{
    switch (m_stage) {
    case Stage::At:
        if (replyHas("AT\r") && replyHas("OK\r")) {
            emit memoLine(QStringLiteral("OK"));
            command(Stage::Flo, FloCommand);
        }
        break;
    case Stage::Flo:
        if (replyHas("AT+flo=0\r") && replyHas("OK\r")) {
            emit memoLine(tr("-> Звонок..."));
            command(Stage::Dialling, m_dial);
        }
        break;
    case Stage::Dialling:
        examineDialReply();
        break;
    case Stage::Ending:
        // The terminal's last frames may still come; only the modem's word
        // ends the call.
        if (replyHas("NO CARRIER"))
            closePort();
        break;
    case Stage::HangingUp:
        if (replyHas("NO CARRIER") || replyHas("OK\r"))
            closePort();
        break;
    case Stage::Escaping:
        if (replyHas("OK\r"))
            hangUpAfterEscape();
        break;
    case Stage::Idle:
    case Stage::CallUp:
        break;
    }
}

void ModemDialogue::examineDialReply()
{
    if (replyHas("CONNECT") && replyHas("9600")) {
        setStage(Stage::CallUp);
        m_timer.stop();
        emit memoLine(tr("Соединение установлено"));
        emit callStarted();
        return;
    }
    if (!m_reply.contains(m_dial.chopped(1)))
        return;
    for (const char *refusal : DialRefusals) {
        if (replyHas(refusal))
            return dialFailed();
    }
}

void ModemDialogue::dialFailed()
{
    emit memoLine(tr("     Занято"));
    ++m_attempts;
    if (m_attempts == m_attemptLimit) {
        emit memoLine(tr("Нету ответа"));
        closePort();
        return;
    }
    emit memoLine(tr("-> Звонок..."));
    command(Stage::Dialling, m_dial);
}

void ModemDialogue::tick()
{
    ++m_stageTicks;
    // Leaving a call has limits of its own below.
    const bool dialogue =
        m_stage == Stage::At || m_stage == Stage::Flo || m_stage == Stage::Dialling;
    if (dialogue && m_awaitingFirstBytes && ++m_silentTicks >= SilenceTicks)
        return abandon(tr("Модем не отвечает..."));
    switch (m_stage) {
    case Stage::At:
    case Stage::Flo:
        if (m_stageTicks >= CommandLimitTicks)
            abandon(tr("Модем не отвечает..."));
        break;
    case Stage::Dialling:
        if (m_stageTicks >= DialLimitTicks) {
            emit memoLine(tr("Нету ответа"));
            abandon({});
        }
        break;
    case Stage::Ending:
        if (m_stageTicks >= EndWaitTicks)
            escape();
        break;
    case Stage::Escaping:
        if (m_stageTicks >= EscapeWaitTicks)
            hangUpAfterEscape();
        break;
    case Stage::HangingUp:
        if (m_stageTicks >= HangUpWaitTicks)
            closePort();
        break;
    case Stage::Idle:
    case Stage::CallUp:
        m_timer.stop();
        break;
    }
}

// The modem failed mid-dialogue: a dial that may be under way is stopped
// (any character does) and the port closes.
void ModemDialogue::abandon(const QString &line)
{
    if (!line.isEmpty())
        emit memoLine(line);
    if (m_stage == Stage::Dialling)
        stopDial();
    else
        closePort();
}

// A dial under way stops at any character; a call that came up at a rate
// the tool does not take is in data mode, where only the escape reaches
// the modem.
void ModemDialogue::stopDial()
{
    if (m_reply.contains("CONNECT")) {
        escape();
        return;
    }
    write(HangUpCommand);
    closePort();
}

void ModemDialogue::OffButtonClick()
{
    switch (m_stage) {
    case Stage::Idle:
    case Stage::Ending:
    case Stage::Escaping:
    case Stage::HangingUp:
        return;
    case Stage::CallUp:
        emit memoLine(tr("Отключение..."));
        write(EndConnect);
        emit memoLine(QStringLiteral("+++"));
        setStage(Stage::Ending);
        m_awaitingFirstBytes = false;
        startTimer();
        emit callEnded();
        return;
    case Stage::At:
    case Stage::Flo:
        emit memoLine(tr("Отключение..."));
        write(HangUpCommand);
        emit memoLine(QStringLiteral("ath"));
        closePort();
        return;
    case Stage::Dialling:
        emit memoLine(tr("Отключение..."));
        if (!m_reply.contains("CONNECT"))
            emit memoLine(QStringLiteral("ath"));
        stopDial();
        return;
    }
}

// The terminal did not end the call: the modem is taken back to its commands
// after a second of quiet on our side, and told to hang up.
void ModemDialogue::escape()
{
    setStage(Stage::Escaping);
    m_silentTicks = 0;
    m_awaitingFirstBytes = true;
    write(Escape);
}

// The modem listens for commands again, or was given its time to.
void ModemDialogue::hangUpAfterEscape()
{
    emit memoLine(QStringLiteral("ath"));
    command(Stage::HangingUp, HangUpCommand);
}

void ModemDialogue::carrierLost()
{
    if (m_stage == Stage::Idle)
        return;
    emit memoLine(tr("Соединение разорвано"));
    closePort();
}

// No time is left to hear the modem: the call or the dial is ended by the
// one command that does it, and the port closes.
void ModemDialogue::endAtExit()
{
    if (m_stage == Stage::Idle)
        return;
    if (m_stage == Stage::CallUp)
        write(EndConnect.chopped(1));
    else if (m_stage != Stage::Ending)
        write(HangUpCommand);
    closePort();
}

void ModemDialogue::closePort()
{
    m_timer.stop();
    m_awaitingFirstBytes = false;
    if (!m_output)
        m_port.Close();
    const bool wasUp = m_stage == Stage::CallUp;
    setStage(Stage::Idle);
    m_reply.clear();
    if (wasUp)
        emit callEnded();
}

} // namespace tk
