#pragma once

#include "common/pace.h"
#include "dialogue/devicedataarea.h"
#include "dialogue/deviceidentity.h"
#include "link/framereceiver.h"
#include "link/serialcomm.h"
#include "link/seriallink.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace tk {

class DeviceSearch;
class Prompter;

// The terminal dialogue without windows: the main port, the receiver, the
// store of responses, the link state and the main timer's link duties.
// Everything a window shows leaves as a signal.
class Terminal : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds MainTimerPeriod{200};

    explicit Terminal(QObject *parent = nullptr);
    ~Terminal() override;

    TSerialComm &SerialComm1() { return m_serial; }
    // The link a connect opens: the serial port unless another is set (a
    // terminal played in the same process). nullptr goes back to the port.
    void setLink(TerminalLink *link);
    // The port of the link in use (the modem's during a call).
    QString portName() const { return m_line->port(); }
    // Why the last connect could not open its port.
    QString linkError() const { return m_direct->errorText(); }
    bool portOpen() const { return m_portOpen; }
    // A transfer takes the link: the keep-alive and the silence watch pause
    // until it hands the link back.
    void claimLink() { m_linkIdle = false; }
    void releaseLink() { m_linkIdle = true; }
    bool linkIdle() const { return m_linkIdle; }
    // An answer the silence watch does not see itself proves the terminal alive.
    void noteAnswer() { m_noAnswerTicks = 0; }
    const DeviceDataArea &dataArea() const { return m_data; }
    DeviceDataArea &dataArea() { return m_data; }
    DeviceIdentity identity() const;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Where frames go instead of the main port (an in-memory port in tests).
    void setOutputPort(PortWriter *port) { m_output = port; }
    // A modem's data call came up: the connect steps of a direct link run
    // over it until the call ends; ending the link closes it, which hangs up.
    void connectThroughModem(TerminalLink *call);
    // The call ended (hung up in the modem window, or lost): the link ends.
    void endModemCall();
    bool modemCallUp() const { return m_viaCall; }
    // The main timer: it only calls tick(), on its session's ticker.
    Pace &pace() { return m_timer; }

    void setSearch(DeviceSearch *search) { m_search = search; }
    void setTelemetryViewVisible(bool visible) { m_telemetryVisible = visible; }
    bool telemetryViewVisible() const { return m_telemetryVisible; }
    void setFormatProgressVisible(bool visible) { m_formatProgressVisible = visible; }
    // The telemetry window opens: its polling starts over and both records
    // are asked for at once.
    void openTelemetryView();

    void ReceiveByte(std::uint8_t x);
    void SerialComm1DataAvailable(const QByteArray &batch);
    // Bytes of the modem's data call; the modem's own NO CARRIER between
    // frames tells that the call came down.
    void ModemDataAvailable(const QByteArray &batch);
    void SendFrame(QByteArrayView payload);
    void DispatchResponse(std::uint8_t code);

    // One 200 ms tick of the main timer.
    void tick();
    void startMainTimer();
    void stopMainTimer();
    bool mainTimerActive() const { return m_timer.isActive(); }
    bool connected() const { return m_connected; }
    // Connected, its port open and not gone offline: the link may be watched.
    bool linkUsable() const
    {
        return m_connected && m_interactive && (m_portOpen || modemCallUp());
    }

    // The connection window's outcome: connect to the chosen port, or with
    // none chosen (or one that will not open, after saying so) go offline.
    bool leaveSearch(const std::optional<QString> &chosenPort);
    bool connectToPort(const QString &port);
    void cancelSearch();

    // A terminal installing new firmware restarts: the port is given up and
    // opened again (perhaps under a new name) without a new connect.
    void releaseMainPort() { closeMainPort(); }
    bool reopenMainPort(const QString &port);

    void disconnectByUser();
    void disconnectBySilence();
    void requestBalance();
    // Asks for the identifier at the 1-Wire reader for target 1..7 (keys
    // 1..4, temperature sensors 1..3); the answer comes as oneWireIdentifier.
    void requestOneWireId(int target);

    void enterOfflineMode();
    void enterInteractiveMode();
    // The terminal took a configuration and restarts to use it: the link ends.
    void endLinkAfterWrite();

    static QByteArray identityRequest();

signals:
    void logLine(const QString &text);
    void modeChanged(bool interactive);
    void identityChanged(const QStringList &labelTexts);
    void connectButtonChanged(bool connected);
    void closeServiceWindows();
    void deviceTypeSetup(const QString &type);
    void searchLeft(bool connected);
    // The last duty of each tick: the update service's countdown.
    void updateDuties();
    // The user ends the link: the last words to the terminal go now.
    void linkEnding();
    void modemCarrierLost();
    void mainPortBytesArrived();

    // Steps of the transfers and windows that are built on this dialogue.
    void transferDuties();
    // Every file-data chunk (configuration, black box, error log) by its id;
    // the engine whose transfer it belongs to takes it.
    void fileChunk(quint8 id);
    // Every result, of whatever request; any proves the terminal alive.
    void resultReceived(int requestClass, int result);
    // Every result of a file write (class 3), after the dialogue's own part.
    void fileWriteResult(int result);
    void imageChunkStep();
    void accelProfileStep();
    void trajectoryProfileStep();
    void formatResult(const QString &text);
    // Every answer to a device command, whoever sent it.
    void deviceCommandResult(int result);
    void telemetryReceived(std::uint8_t code);
    void oneWireIdentifier(const QString &controlName, const QString &text);
    void deviceLogLine(const QByteArray &line);

private:
    void dispatchResult(QByteArrayView body);
    void dispatchFileWriteResult(int result);
    void dispatchDeviceInfo();
    void dispatchFileData(std::uint8_t id);
    void dispatchOneWireId(QByteArrayView body);
    void dispatchBalance(QByteArrayView body);
    void dispatchProfile(std::uint8_t kind);
    void closeMainPort();
    struct LinkEnd;
    void endLink(const LinkEnd &how);
    // Back to the direct link, hanging the call up or not (it is gone).
    void leaveCall(bool hangUp);
    void useLink(TerminalLink *link);
    void beginSession();
    void setConnected(bool connected);
    void linkDuties();

    TSerialComm m_serial;
    SerialLink m_serialLink{m_serial};
    TerminalLink *m_direct = &m_serialLink; // what a connect opens
    TerminalLink *m_line = &m_serialLink;   // in use: the direct link or a call
    bool m_viaCall = false;
    QMetaObject::Connection m_linkBytes;
    FrameReceiver m_receiver;
    DeviceDataArea m_data;
    Pace m_timer{MainTimerPeriod, [this] { tick(); }};
    bool m_connected = false;
    bool m_interactive = false;
    bool m_telemetryVisible = false;
    bool m_formatProgressVisible = false;
    bool m_portOpen = false;
    bool m_linkIdle = false;
    bool m_deviceTypeSetupPending = false;
    bool m_balanceAwaited = false;
    int m_balanceWaitTicks = 0;
    int m_idTarget = 0; // the 1-Wire reading's target, 1..7
    // Ticks of the main timer since each was last reset.
    int m_keepAliveTicks = 0;
    int m_noAnswerTicks = 0;
    int m_moduleInfoTicks = 0;
    int m_telemetryTicks = 0;
    PortWriter *m_output = nullptr;
    QByteArray m_modemText; // the call's latest bytes outside frames
    Prompter *m_prompter = nullptr;
    DeviceSearch *m_search = nullptr;
};

} // namespace tk
