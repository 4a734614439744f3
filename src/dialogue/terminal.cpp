#include "dialogue/terminal.h"

#include "common/cp1251.h"
#include "common/prompter.h"
#include "dialogue/devicesearch.h"
#include "dialogue/responsecodes.h"

namespace tk {

namespace {
const QString Attention = QStringLiteral("Внимание!");
const QByteArray ModuleInfoRequest = QByteArray::fromHex("0183010000");
const QByteArray TelemetryRequest = QByteArray::fromHex("0184010000");
} // namespace

Terminal::Terminal(QObject *parent)
    : QObject(parent)
    , m_receiver(&m_data)
{
    setLink(nullptr);
}

void Terminal::setLink(TerminalLink *link)
{
    closeMainPort();
    disconnect(m_linkBytes);
    m_line = link ? link : &m_serialLink;
    m_linkBytes =
        connect(m_line, &TerminalLink::received, this, &Terminal::SerialComm1DataAvailable);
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
    for (char c : batch)
        ReceiveByte(std::uint8_t(c));
    emit mainPortBytesArrived();
}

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
    PortWriter *port = m_modem ? m_modem : (m_output ? m_output : m_line);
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
    m_link.NoAnswerTicks = 0; // any result proves the terminal alive
    const int requestClass = std::uint8_t(body[0]);
    const int result = std::uint8_t(body[1]);
    if (requestClass == ReqFileWrite) {
        dispatchFileWriteResult(result);
    } else if (requestClass == ReqDeviceCommand) {
        if (m_formatProgressVisible && result == 0)
            emit formatResult(QStringLiteral("Flash отформатирована успешно"));
        else if (m_formatProgressVisible && result == 4)
            emit formatResult(QStringLiteral("Ошибка форматирования"));
        emit deviceCommandResult(result);
    }
}

void Terminal::dispatchFileWriteResult(int result)
{
    switch (result) {
    case 0:
        if (m_link.FirmwareActive)
            emit firmwareBlockAccepted();
        break;
    case 1:
        emit logLine(QStringLiteral("некорректные входящие данные"));
        m_link.LinkIdle = true;
        break;
    case 2:
        emit logLine(QStringLiteral("недостаточно места для записи файла"));
        m_link.LinkIdle = true;
        break;
    case 4:
        if (m_link.FirmwareActive)
            emit firmwareBlockRefused();
        break;
    default:
        break;
    }
    emit fileWriteResult(result);
}

void Terminal::endLinkAfterWrite()
{
    emit logLine(QStringLiteral("файл конфигурации записан"));
    enterOfflineMode();
    stopMainTimer();
    m_link.LinkIdle = true;
    closeMainPort();
    dropModemCall();
    emit closeServiceWindows();
    emit logLine(QStringLiteral("устройство отключено"));
    setConnected(false);
}

void Terminal::dispatchDeviceInfo()
{
    const DeviceIdentity id = identity();
    if (m_search && m_search->isActive()) {
        m_search->recordAnswer(id.searchCaption(), m_line->port());
        return;
    }
    enterInteractiveMode();
    emit identityChanged(id.labelTexts());
    if (m_link.DeviceTypeSetupPending) {
        m_link.DeviceTypeSetupPending = false;
        if (id.type == QLatin1String("4816"))
            emit deviceTypeSetup(id.type);
    }
}

void Terminal::dispatchFileData(std::uint8_t id)
{
    if (m_link.ConfigReadActive && (id == 0x01 || id == 0x81)) {
        ++m_link.ConfigReadChunk;
        emit configReadStep();
    }
    if (m_link.BlackBoxActive && (id == 0x02 || id == 0x82)) {
        m_link.NoAnswerTicks = 0;
        emit blackBoxStep();
    }
    // A long error log comes in several chunks; every one up to the chunk
    // marked last belongs to it.
    if ((m_link.ErrorLogAwaited || m_link.ErrorLogReceiving) && (id == 0x05 || id == 0x85)) {
        m_link.ErrorLogAwaited = false;
        m_link.ErrorLogReceiving = id == 0x05;
        emit errorLogStep();
    }
}

void Terminal::dispatchOneWireId(QByteArrayView body)
{
    static const char *const Targets[] = {nullptr,
                                          "iButtonIDCodeEdit1",
                                          "iButtonIDCodeEdit2",
                                          "iButtonIDCodeEdit3",
                                          "iButtonIDCodeEdit4",
                                          "IDSensorEdit1",
                                          "IDSensorEdit2",
                                          "IDSensorEdit3"};
    const int target = m_link.IdTarget;
    if (target >= 1 && target <= 7) {
        QString text;
        for (int i = 7; i >= 0; --i)
            text +=
                QStringLiteral("%1").arg(std::uint8_t(body[i]), 2, 16, QLatin1Char('0')).toUpper();
        emit oneWireIdentifier(QLatin1String(Targets[target]), text);
    }
    m_link.IdTarget = 0;
}

void Terminal::dispatchBalance(QByteArrayView body)
{
    if (!m_link.BalanceAwaited)
        return;
    m_link.BalanceAwaited = false;
    const auto cents = static_cast<std::int32_t>(ReadU32(body, 0));
    const QString amount = QString::asprintf("%4.2f", cents * 0.01);
    const QString text = ReadZeroTerminated(body, 4, 15);
    const bool wasRunning = m_timer.isActive();
    stopMainTimer();
    if (m_prompter)
        m_prompter->inform(QStringLiteral("Соостояние счета!"),
                           QStringLiteral("Баланс счета: ") + amount + QStringLiteral("  ") + text);
    if (wasRunning)
        startMainTimer();
}

void Terminal::dispatchProfile(std::uint8_t kind)
{
    if (kind == 0x01 || kind == 0x81) {
        emit accelProfileStep();
    } else if (kind == 0x02 || kind == 0x82) {
        emit trajectoryProfileStep();
    }
}

void Terminal::tick()
{
    if (m_link.LinkIdle)
        linkDuties();
    if (m_link.BalanceAwaited) {
        if (m_link.BalanceWaitTicks >= 60)
            m_link.BalanceAwaited = false;
        ++m_link.BalanceWaitTicks;
    }
    emit transferDuties();
    emit updateDuties();
}

void Terminal::openTelemetryView()
{
    m_link.Telemetry131Ticks = 0;
    m_link.Telemetry132Ticks = 0;
    m_telemetryVisible = true;
    SendFrame(ModuleInfoRequest);
    SendFrame(TelemetryRequest);
}

void Terminal::linkDuties()
{
    if (m_telemetryVisible) {
        if (m_link.Telemetry131Ticks >= 50) {
            SendFrame(ModuleInfoRequest);
            m_link.Telemetry131Ticks = 0;
        }
        if (m_link.Telemetry132Ticks > 4) {
            SendFrame(TelemetryRequest);
            m_link.Telemetry132Ticks = 0;
        }
        ++m_link.Telemetry131Ticks;
        ++m_link.Telemetry132Ticks;
    } else {
        if (m_link.KeepAliveTicks > 5) {
            m_link.KeepAliveTicks = 0;
            SendFrame(identityRequest());
            ++m_link.NoAnswerTicks;
        }
        ++m_link.KeepAliveTicks;
    }
    if (m_link.NoAnswerTicks >= 20) {
        disconnectBySilence();
        m_link.NoAnswerTicks = 0;
    }
    ++m_link.NoAnswerTicks;
}

void Terminal::closeMainPort()
{
    if (m_link.PortOpen) {
        m_line->close();
        m_link.PortOpen = false;
    }
}

void Terminal::setConnected(bool connected)
{
    m_connected = connected;
    emit connectButtonChanged(connected);
}

// The modem window hangs up when asked; its call is gone at once.
void Terminal::dropModemCall()
{
    if (m_modem) {
        m_modem = nullptr;
        emit modemHangUpRequested();
    }
}

void Terminal::connectThroughModem(PortWriter *modemPort)
{
    // A terminal on USB is left as on going offline: its transfers and
    // windows must not carry on with the one at the far end of the call.
    if (m_connected) {
        enterOfflineMode();
        emit closeServiceWindows();
    }
    closeMainPort();
    m_modem = modemPort;
    m_modemText.clear();
    m_receiver.ResetReceiver();
    beginSession();
}

void Terminal::endModemCall()
{
    if (!m_modem)
        return;
    m_modem = nullptr;
    if (!m_connected)
        return;
    enterOfflineMode();
    stopMainTimer();
    emit closeServiceWindows();
    emit logLine(QStringLiteral("устройство отключено"));
    setConnected(false);
}

bool Terminal::connectToPort(const QString &port)
{
    closeMainPort();
    if (modemCallUp()) {
        dropModemCall();
        enterOfflineMode();
        setConnected(false);
    }
    if (!m_line->open(port))
        return false;
    m_link.PortOpen = true;
    beginSession();
    emit searchLeft(true);
    return true;
}

// The connect steps: the identity is asked for, the link watched.
void Terminal::beginSession()
{
    setConnected(true);
    emit logLine(QStringLiteral("устройство подключено"));
    SendFrame(identityRequest());
    enterInteractiveMode();
    m_link.KeepAliveTicks = m_link.NoAnswerTicks = 0;
    startMainTimer();
    m_link.DeviceTypeSetupPending = true;
    m_link.LinkIdle = true;
}

bool Terminal::reopenMainPort(const QString &port)
{
    closeMainPort();
    if (!m_line->open(port))
        return false;
    m_link.PortOpen = true;
    return true;
}

bool Terminal::leaveSearch(const std::optional<QString> &chosenPort)
{
    if (chosenPort) {
        if (connectToPort(*chosenPort))
            return true;
        if (m_prompter)
            m_prompter->warn(Attention, QStringLiteral("Не удается подключиться к устройству!"));
    }
    cancelSearch();
    return false;
}

void Terminal::cancelSearch()
{
    enterOfflineMode();
    closeMainPort();
    dropModemCall();
    setConnected(false);
    emit searchLeft(false);
}

void Terminal::disconnectBySilence()
{
    enterOfflineMode();
    emit closeServiceWindows();
    closeMainPort();
    dropModemCall();
    emit logLine(QStringLiteral("устройство отключено"));
    setConnected(false);
    stopMainTimer();
}

void Terminal::disconnectByUser()
{
    if (m_connected)
        emit linkEnding();
    enterOfflineMode();
    stopMainTimer();
    closeMainPort();
    dropModemCall();
    emit closeServiceWindows();
    emit logLine(QStringLiteral("устройство отключено"));
    setConnected(false);
}

void Terminal::requestBalance()
{
    emit logLine(QStringLiteral("запрос лицевого счета"));
    m_link.BalanceWaitTicks = 0;
    m_link.BalanceAwaited = true;
    SendFrame(QByteArray::fromHex("0187010000"));
}

void Terminal::requestOneWireId(int target)
{
    m_link.IdTarget = target;
    SendFrame(QByteArray::fromHex("0186010000"));
}

void Terminal::enterOfflineMode()
{
    m_link.clearForOffline();
    m_interactive = false;
    emit modeChanged(false);
}

void Terminal::enterInteractiveMode()
{
    m_interactive = true;
    emit modeChanged(true);
}

} // namespace tk
