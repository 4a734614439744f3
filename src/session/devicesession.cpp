/*
 * Connects the parts of one session so that they work together without knowing the session. The
 * constructor does all the wiring: model and terminal exchange signals, the paces join the one
 * ticker, and the log lines are passed on through logLine. When a checked write ends, recordWrite
 * adds it to the registry, provided setRegistry has supplied one.
 */
#include "session/devicesession.h"

#include "dialogue/modemcall.h"
#include "link/serialcomm.h"
#include "registry/registry.h"

namespace tk {

DeviceSession::DeviceSession(QObject *parent)
    : QObject(parent)
{
    m_terminal.SerialComm1().SetBaudRate(TerminalBaudRate);
    m_checkedWrite.setModem(&m_modem);
    connect(&m_terminal, &Terminal::deviceTypeSetup, &m_model, &ConfigModel::setUpForDeviceType);
    m_model.setInputs(&m_formInputs);
    connect(&m_terminal, &Terminal::modeChanged, this, [this](bool interactive) {
        // The flag changes before the model is told, so whatever the model works out again sees
        // the new mode.
        m_formInputs.terminalInteractive = interactive;
        m_model.inputsChanged();
    });
    // A round trip: the model asks for an identifier, and the terminal's answer comes back as text
    // for the model.
    connect(&m_model, &ConfigModel::identifierWanted, &m_terminal, &Terminal::requestOneWireId);
    connect(&m_terminal, &Terminal::oneWireIdentifier, &m_model, &ConfigModel::setText);
    // Passed as a function, so the setting is taken from the model at each call and follows later
    // edits.
    m_telemetry.setDistanceInHundreds([this] { return m_model.DistanceInHundreds(); });
    // The journal and the bundle read over the one link.
    m_errorJournal.setElsewhere([this] { return m_bundle.running(); });
    // A pace takes part in the session's clock only once attached, so a new engine with a pace
    // needs an entry here.
    for (Pace *pace : {&m_terminal.pace(), &m_transfers.pace(), &m_checkedWrite.pace(),
                       &m_modem.pace(), &m_commands.pace(), &m_blackBox.pace(), &m_images.pace(),
                       &m_firmware.pace(), &m_bundle.pace(), &m_search.pace()})
        m_ticker.attach(*pace);

    const auto forward = [this](const QString &line) { emit logLine(line); };
    connect(&m_terminal, &Terminal::logLine, this, forward);
    connect(&m_checkedWrite, &VerifiedWrite::logLine, this, forward);
    connect(&m_commands, &DeviceCommands::logLine, this, forward);
    connect(&m_blackBox, &BlackBoxDownload::logLine, this, forward);
    connect(&m_images, &ImageDownload::logLine, this, forward);
    connect(&m_firmware, &FirmwareUpdate::logLine, this, forward);
    connect(&m_errorJournal, &ErrorJournal::logLine, this, forward);
    connect(&m_bundle, &ServiceBundle::logLine, this, forward);
    // First of the write's listeners: the record is kept before anyone acts on the end.
    connect(&m_checkedWrite, &VerifiedWrite::finished, this, &DeviceSession::recordWrite);
}

// Reads the result from m_checkedWrite itself, so it has to run before another write replaces it.
void DeviceSession::recordWrite()
{
    // A write given up before anything was sent changed nothing.
    if (m_registry && m_checkedWrite.attempts() > 0)
        m_registry->append(RecordOfWrite(m_checkedWrite, m_source));
}

DeviceSession::~DeviceSession() = default;

// Each engine is given the prompter separately; one left out of this list would not receive it.
void DeviceSession::setPrompter(Prompter *prompter)
{
    m_terminal.setPrompter(prompter);
    m_model.setPrompter(prompter);
    m_transfers.setPrompter(prompter);
    m_checkedWrite.setPrompter(prompter);
    m_commands.setPrompter(prompter);
    m_blackBox.setPrompter(prompter);
    m_images.setPrompter(prompter);
    m_firmware.setPrompter(prompter);
}

} // namespace tk
