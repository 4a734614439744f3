#pragma once

#include "common/ticker.h"
#include "config/configmodel.h"
#include "dialogue/devicesearch.h"
#include "dialogue/modelcodec.h"
#include "dialogue/modemcall.h"
#include "dialogue/terminal.h"
#include "dialogue/transferengine.h"
#include "dialogue/verifiedwrite.h"
#include "link/modemdialogue.h"
#include "services/blackboxdownload.h"
#include "services/devicecommands.h"
#include "services/errorjournal.h"
#include "services/firmwareupdate.h"
#include "services/imagedownload.h"
#include "services/logstream.h"
#include "services/servicebundle.h"
#include "services/telemetrymonitor.h"
#include "session/writerecord.h"

#include <QObject>

namespace tk {

class Prompter;
class Registry;

// One terminal's whole conversation: the link and its dialogue, the form's
// configuration, the transfers with the checked write, the modem call and
// every device service, wired once. The window and each CLI command create
// one and drive it; several can live side by side, sharing nothing.
class DeviceSession : public QObject
{
    Q_OBJECT
public:
    explicit DeviceSession(QObject *parent = nullptr);
    ~DeviceSession() override;

    Terminal &terminal() { return m_terminal; }
    const Terminal &terminal() const { return m_terminal; }
    ConfigModel &model() { return m_model; }
    const ConfigModel &model() const { return m_model; }
    ModelCodec &codec() { return m_codec; }
    TransferEngine &transfers() { return m_transfers; }
    VerifiedWrite &checkedWrite() { return m_checkedWrite; }
    ModemDialogue &modem() { return m_modem; }
    // Finds the terminals that answer on the candidate ports.
    DeviceSearch &search() { return m_search; }
    TelemetryMonitor &telemetry() { return m_telemetry; }
    DeviceCommands &commands() { return m_commands; }
    BlackBoxDownload &blackBox() { return m_blackBox; }
    ImageDownload &images() { return m_images; }
    FirmwareUpdate &firmware() { return m_firmware; }
    LogStream &logStream() { return m_logStream; }
    ErrorJournal &errorJournal() { return m_errorJournal; }
    ServiceBundle &bundle() { return m_bundle; }

    // Every question and warning of the session's engines goes here.
    void setPrompter(Prompter *prompter);
    // The one clock of every engine. Tests turn its real timer off and move
    // time by hand.
    Ticker &ticker() { return m_ticker; }
    void setAutoTick(bool on) { m_ticker.setAutoTick(on); }

    // Every checked write that sent the terminal anything is recorded there
    // (not owned; none: no record).
    void setRegistry(Registry *registry) { m_registry = registry; }
    // The file the form's block came from, as the next records name it.
    void setWriteSource(const WriteSource &source) { m_source = source; }

signals:
    // The lines the log memo shows, from every engine, in order.
    void logLine(const QString &text);

private:
    void recordWrite();

    Ticker m_ticker; // first: the engines' paces leave it as they go
    Terminal m_terminal;
    ConfigModel m_model;
    FormInputs m_formInputs;
    ModelCodec m_codec{m_model};
    TransferEngine m_transfers{m_terminal, m_codec};
    VerifiedWrite m_checkedWrite{m_terminal, m_transfers, m_codec};
    ModemDialogue m_modem;
    ModemCallLink m_call{m_modem, m_terminal};
    DeviceSearch m_search{m_terminal};
    TelemetryMonitor m_telemetry{m_terminal};
    DeviceCommands m_commands{m_terminal};
    BlackBoxDownload m_blackBox{m_terminal};
    ImageDownload m_images{m_terminal};
    FirmwareUpdate m_firmware{m_terminal};
    LogStream m_logStream{m_terminal};
    ErrorJournal m_errorJournal{m_transfers};
    ServiceBundle m_bundle{m_terminal, m_transfers, m_logStream, m_telemetry};
    Registry *m_registry = nullptr;
    WriteSource m_source;
};

} // namespace tk
