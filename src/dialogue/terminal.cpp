/*
 * Runs the dialogue with the terminal over the link in use, either the direct one or a modem's
 * call. Received bytes pass through the frame receiver into the data area, and the code of a
 * finished frame selects the signal or state change that follows. The main timer drives tick(),
 * which polls the terminal and counts its silence while the link is idle, then lets transfers and
 * updates act. Both ways of connecting meet in beginSession(); endLink() does the teardown for
 * silence, the user, a cancelled search, a written configuration or a lost call.
 */
#include "dialogue/terminal.h"
#include "config/controlid.h"

#include "common/cp1251.h"
#include "common/prompter.h"
#include "dialogue/devicesearch.h"
#include "dialogue/responsecodes.h"

namespace tk {

namespace {
const QByteArray ModuleInfoRequest = QByteArray::fromHex("0183010000");
const QByteArray TelemetryRequest = QByteArray::fromHex("0184010000");
} // namespace

Terminal::Terminal(QObject *parent)
    : QObject(parent)
    , m_receiver(&m_data)
{
    // The pointers already name the serial link, but this call is what connects its bytes to the
    // receiver.
    setLink(nullptr);
}

void Terminal::setLink(TerminalLink *link)
{
    // Must come before m_direct changes, because it closes the link that m_direct names. During a
    // call the new link is only remembered until leaveCall() puts it in use.
    closeMainPort();
    m_direct = link ? link : &m_serialLink;
    if (!m_viaCall)
        useLink(m_direct);
}

void Terminal::useLink(TerminalLink *link)
{
    // Otherwise the previous link's bytes would still reach the receiver. m_viaCall must be set
    // before useLink() is called, since it picks the slot.
    disconnect(m_linkBytes);
    m_line = link;
    // A call's bytes are looked at for the modem's own words between frames.
    m_linkBytes =
        m_viaCall
            ? connect(link, &TerminalLink::received, this, &Terminal::ModemDataAvailable)
            : connect(link, &TerminalLink::received, this, &Terminal::SerialComm1DataAvailable);
}

void Terminal::leaveCall(bool hangUp)
{
    // useLink() overwrites m_line, so the call is kept here to be closed afterwards.
    TerminalLink *call = m_line;
    m_viaCall = false; // first: hanging up reports the call's end back here
    useLink(m_direct);
    if (hangUp)
        call->close();
}

Terminal::~Terminal() = default;

QByteArray Terminal::identityRequest()
{
    return QByteArray::fromHex("0181010000");
}

DeviceIdentity Terminal::identity() const
{
    return DeviceIdentity::decode(m_data.body(RespDeviceInfo));
}

void Terminal::startMainTimer()
{
    m_timer.start();
}

void Terminal::stopMainTimer()
{
    m_timer.stop();
}

void Terminal::ReceiveByte(std::uint8_t x)
{
    if (const std::uint8_t code = m_receiver.FeedByte(x))
        DispatchResponse(code);
}

void Terminal::SerialComm1DataAvailable(const QByteArray &batch)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(batch.constData());
    const auto size = std::size_t(batch.size());
    for (std::size_t at = 0; at < size;) {
        std::uint8_t code = 0;
        // Advances by the bytes taken; a nonzero code means a finished frame, which is dispatched
        // before the rest of the batch is fed.
        at += m_receiver.FeedBytes(bytes + at, size - at, &code);
        if (code)
            DispatchResponse(code);
    }
    emit mainPortBytesArrived();
}

// Keeps the last ten bytes that came between frames, the length of NO CARRIER. The window outlives
// the batch, so "NO CARR" ending one batch and "IER" starting the next still match. On a match the
// rest of the batch is dropped and mainPortBytesArrived is not emitted.
void Terminal::ModemDataAvailable(const QByteArray &batch)
{
    static const QByteArray NoCarrier = QByteArrayLiteral("NO CARRIER");
    for (char c : batch) {
        if (m_receiver.betweenFrames()) {
            m_modemText.append(c);
            if (m_modemText.endsWith(NoCarrier)) {
                m_modemText.clear();
                emit modemCarrierLost();
                return;
            }
            if (m_modemText.size() > NoCarrier.size())
                m_modemText.remove(0, m_modemText.size() - NoCarrier.size());
        }
        ReceiveByte(std::uint8_t(c));
    }
    emit mainPortBytesArrived();
}

void Terminal::SendFrame(QByteArrayView payload)
{
    // A call takes precedence over the output port, which otherwise replaces the link in use.
    PortWriter *port = m_viaCall ? m_line : (m_output ? m_output : m_line);
    // The qualifier is needed because the member of the same name hides the free function.
    tk::SendFrame(port, payload);
}

void Terminal::DispatchResponse(std::uint8_t code)
{
    const QByteArrayView body = m_data.body(code);
    switch (code) {
    case RespResult:
        dispatchResult(body);
        break;
    case RespDeviceInfo:
        dispatchDeviceInfo();
        break;
    case RespFileData:
        dispatchFileData(std::uint8_t(body[0]));
        break;
    case RespModuleInfo:
    case RespTelemetry:
        if (m_telemetryVisible)
            emit telemetryReceived(code);
        break;
    case RespOneWireId:
        dispatchOneWireId(body);
        break;
    case RespBalance:
        dispatchBalance(body);
        break;
    case RespImageChunk:
        if (body[0] == 2)
            emit imageChunkStep();
        break;
    case RespProfileData:
        dispatchProfile(std::uint8_t(body[0]));
        break;
    case RespLogLine:
        emit deviceLogLine(body.first(m_data.lastLength(code)).toByteArray());
        break;
    default:
        break;
    }
}

void Terminal::dispatchResult(QByteArrayView body)
{
    m_noAnswerTicks = 0; // any result proves the terminal alive
    const int requestClass = std::uint8_t(body[0]);
    const int result = std::uint8_t(body[1]);
    emit resultReceived(requestClass, result);
    if (requestClass == ReqFileWrite) {
        dispatchFileWriteResult(result);
    } else if (requestClass == ReqDeviceCommand) {
        if (m_formatProgressVisible && result == 0)
            emit formatResult(tr("Flash отформатирована успешно"));
        else if (m_formatProgressVisible && result == 4)
            emit formatResult(tr("Ошибка форматирования"));
        emit deviceCommandResult(result);
    }
}

void Terminal::dispatchFileWriteResult(int result)
{
    switch (result) {
    case 1:
        emit logLine(tr("некорректные входящие данные"));
        // The write was refused, so the keep-alive and silence watch may resume; other results
        // leave the flag alone.
        m_linkIdle = true;
        break;
    case 2:
        emit logLine(tr("недостаточно места для записи файла"));
        m_linkIdle = true;
        break;
    default:
        break;
    }
    emit fileWriteResult(result);
}

void Terminal::dispatchDeviceInfo()
{
    const DeviceIdentity id = identity();
    // During a search an answer only extends the list, under the port now in use; mode and labels
    // stay untouched.
    if (m_search && m_search->isActive()) {
        m_search->recordAnswer(id.searchCaption(), m_line->port());
        return;
    }
    enterInteractiveMode();
    emit identityChanged(id.labelTexts());
    // beginSession() sets this flag, so the session's first identity sets up the form and answers
    // to later keep-alives do not.
    if (m_deviceTypeSetupPending) {
        m_deviceTypeSetupPending = false;
        if (!id.formType().isEmpty())
            emit deviceTypeSetup(id.type);
    }
}

void Terminal::dispatchFileData(std::uint8_t id)
{
    emit fileChunk(id);
}

void Terminal::dispatchOneWireId(QByteArrayView body)
{
    static constexpr ControlId Targets[] = {
        Control("iButtonIDCodeEdit1"), Control("iButtonIDCodeEdit2"), Control("iButtonIDCodeEdit3"),
        Control("iButtonIDCodeEdit4"), Control("IDSensorEdit1"),      Control("IDSensorEdit2"),
        Control("IDSensorEdit3")};
    const int target = m_idTarget;
    if (target >= 1 && target <= 7) {
        QString text;
        // Bytes are printed from last to first: 01 02 03 04 05 06 07 08 becomes 0807060504030201.
        for (int i = 7; i >= 0; --i)
            text +=
                QStringLiteral("%1").arg(std::uint8_t(body[i]), 2, 16, QLatin1Char('0')).toUpper();
        emit oneWireIdentifier(Targets[target - 1], text);
    }
    // One request serves one answer; a further answer finds 0 and is ignored.
    m_idTarget = 0;
}

void Terminal::dispatchBalance(QByteArrayView body)
{
    if (!m_balanceAwaited)
        return;
    m_balanceAwaited = false;
    // A signed count of hundredths: 12345 gives 123.45 and -50 gives -0.50.
    const auto cents = static_cast<std::int32_t>(ReadU32(body, 0));
    const QString amount = QString::asprintf("%4.2f", cents * 0.01);
    const QString text = ReadZeroTerminated(body, 4, 15);
    // No tick runs during the prompter's call, so that time does not count as silence. A timer
    // that was already stopped stays stopped.
    const bool wasRunning = m_timer.isActive();
    stopMainTimer();
    if (m_prompter)
        m_prompter->inform(tr("Соостояние счета!"), tr("Баланс счета: %1  %2").arg(amount, text));
    if (wasRunning)
        startMainTimer();
}

void Terminal::dispatchProfile(std::uint8_t kind)
{
    // Bit 7 marks the chunk that closes a profile, as in ProfileEnd, so both values count as a
    // step.
    if (kind == 0x01 || kind == 0x81) {
        emit accelProfileStep();
    } else if (kind == 0x02 || kind == 0x82) {
        emit trajectoryProfileStep();
    }
}

void Terminal::tick()
{
    if (m_linkIdle)
        linkDuties();
    if (m_balanceAwaited) {
        // Counted from 0, the wait is given up on the 61st tick, about 12 s after the request;
        // dispatchBalance() ignores a later answer.
        if (m_balanceWaitTicks >= 60)
            m_balanceAwaited = false;
        ++m_balanceWaitTicks;
    }
    emit transferDuties();
    emit updateDuties();
}

void Terminal::openTelemetryView()
{
    m_moduleInfoTicks = 0;
    m_telemetryTicks = 0;
    m_telemetryVisible = true;
    SendFrame(ModuleInfoRequest);
    SendFrame(TelemetryRequest);
}

// Once under way, telemetry is requested every 5 ticks (1 s) and module information every 50 (10
// s) while the view is visible; otherwise the identity is requested every 6 ticks (1.2 s).
void Terminal::linkDuties()
{
    if (m_telemetryVisible) {
        if (m_moduleInfoTicks >= 50) {
            SendFrame(ModuleInfoRequest);
            m_moduleInfoTicks = 0;
        }
        if (m_telemetryTicks > 4) {
            SendFrame(TelemetryRequest);
            m_telemetryTicks = 0;
        }
        ++m_moduleInfoTicks;
        ++m_telemetryTicks;
    } else {
        if (m_keepAliveTicks > 5) {
            m_keepAliveTicks = 0;
            SendFrame(identityRequest());
            ++m_noAnswerTicks;
        }
        ++m_keepAliveTicks;
    }
    // Each tick adds one and each keep-alive one more. If nothing resets the count, keep-alives on
    // ticks 7, 13 and 19 bring it to 21 on tick 19, and the link ends after about 3.8 s. With
    // telemetry visible that happens on tick 21.
    if (m_noAnswerTicks >= 20) {
        disconnectBySilence();
        m_noAnswerTicks = 0;
    }
    ++m_noAnswerTicks;
}

void Terminal::closeMainPort()
{
    // The flag covers the direct link only; a modem's call is closed by leaveCall().
    if (m_portOpen) {
        m_direct->close();
        m_portOpen = false;
    }
}

void Terminal::setConnected(bool connected)
{
    m_connected = connected;
    emit connectButtonChanged(connected);
}

void Terminal::connectThroughModem(TerminalLink *call)
{
    // A terminal on USB is left as on going offline: its transfers and
    // windows must not carry on with the one at the far end of the call.
    if (m_connected) {
        enterOfflineMode();
        emit closeServiceWindows();
    }
    closeMainPort();
    m_viaCall = true;
    useLink(call);
    // Leftovers from before must not join the call's first bytes into a false NO CARRIER.
    m_modemText.clear();
    m_receiver.ResetReceiver();
    beginSession();
}

// How the ways of ending the link differ; the rest of the teardown is one.
struct Terminal::LinkEnd
{
    bool lastWords;    // the user ends it: what runs on the terminal is stopped first
    bool stopTimer;    // the link is no longer watched
    bool closeWindows; // the service windows close while the port is still open
    bool hangUp;       // a modem call still up is hung up (not: it is gone already)
    bool logged;       // "устройство отключено"
};

// The order matters: linkEnding goes out while the link can still carry frames, and service
// windows close before the port does. m_connected falls last, so slots of the earlier signals
// still see connected() as it was, though linkUsable() is already false after enterOfflineMode().
void Terminal::endLink(const LinkEnd &how)
{
    if (how.lastWords && m_connected)
        emit linkEnding();
    enterOfflineMode();
    if (how.stopTimer)
        stopMainTimer();
    if (how.closeWindows)
        emit closeServiceWindows();
    closeMainPort();
    if (m_viaCall)
        leaveCall(how.hangUp);
    if (how.logged)
        emit logLine(tr("устройство отключено"));
    setConnected(false);
}

void Terminal::endLinkAfterWrite()
{
    emit logLine(tr("файл конфигурации записан"));
    endLink({.lastWords = false,
             .stopTimer = true,
             .closeWindows = true,
             .hangUp = true,
             .logged = true});
    m_linkIdle = true;
}

void Terminal::disconnectBySilence()
{
    endLink({.lastWords = false,
             .stopTimer = true,
             .closeWindows = true,
             .hangUp = true,
             .logged = true});
}

void Terminal::disconnectByUser()
{
    endLink({.lastWords = true,
             .stopTimer = true,
             .closeWindows = true,
             .hangUp = true,
             .logged = true});
}

void Terminal::cancelSearch()
{
    endLink({.lastWords = false,
             .stopTimer = false,
             .closeWindows = false,
             .hangUp = true,
             .logged = false});
    emit searchLeft(false);
}

// The call came down (hung up in the modem window, or lost).
void Terminal::endModemCall()
{
    if (!m_viaCall)
        return;
    // No session runs over the call, so the direct link just takes its place, with nothing to log
    // or close.
    if (!m_connected) {
        leaveCall(false);
        return;
    }
    endLink({.lastWords = false,
             .stopTimer = true,
             .closeWindows = true,
             .hangUp = false,
             .logged = true});
}

bool Terminal::connectToPort(const QString &port)
{
    closeMainPort();
    if (m_viaCall) {
        // The call and its session are given up before the port is tried, so they are gone even if
        // it fails to open.
        leaveCall(true);
        enterOfflineMode();
        setConnected(false);
    }
    if (!m_direct->open(port))
        return false;
    m_portOpen = true;
    beginSession();
    emit searchLeft(true);
    return true;
}

// The connect steps: the identity is asked for, the link watched.
void Terminal::beginSession()
{
    setConnected(true);
    emit logLine(tr("устройство подключено"));
    SendFrame(identityRequest());
    enterInteractiveMode();
    // Fresh counts give the new session the full silence allowance.
    m_keepAliveTicks = m_noAnswerTicks = 0;
    startMainTimer();
    m_deviceTypeSetupPending = true;
    m_linkIdle = true;
}

// Unlike connectToPort(), this starts no session: mode, timer and counters stay as they are.
// DeviceSearch probes its candidates this way.
bool Terminal::reopenMainPort(const QString &port)
{
    closeMainPort();
    if (!m_direct->open(port))
        return false;
    m_portOpen = true;
    return true;
}

// searchLeft is emitted on either path: true by connectToPort(), false by cancelSearch().
bool Terminal::leaveSearch(const std::optional<QString> &chosenPort)
{
    if (chosenPort) {
        if (connectToPort(*chosenPort))
            return true;
        if (m_prompter)
            m_prompter->warn(tr("Внимание!"), tr("Не удается подключиться к устройству!"));
    }
    cancelSearch();
    return false;
}

void Terminal::requestBalance()
{
    emit logLine(tr("запрос лицевого счета"));
    m_balanceWaitTicks = 0;
    // Set before sending, because dispatchBalance() drops an answer nobody awaits.
    m_balanceAwaited = true;
    SendFrame(QByteArray::fromHex("0187010000"));
}

void Terminal::requestOneWireId(int target)
{
    // A second request before the answer replaces the target, so the next answer goes to the newer
    // one.
    m_idTarget = target;
    SendFrame(QByteArray::fromHex("0186010000"));
}

// Also drops a pending balance and form setup, so late answers do not act on them. The port and
// the timer are left to the caller.
void Terminal::enterOfflineMode()
{
    m_deviceTypeSetupPending = m_linkIdle = m_balanceAwaited = false;
    m_interactive = false;
    emit modeChanged(false);
}

void Terminal::enterInteractiveMode()
{
    m_interactive = true;
    emit modeChanged(true);
}

} // namespace tk
