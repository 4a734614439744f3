/*
 * Opens the provisioning, history and registry settings windows and owns the registry they share.
 * The first two are made on first use and kept; they are given a function that calls registry(),
 * not a pointer, so asking again after a settings change yields the newly opened registry. A
 * change of settings drops the open registry, and the next call to registry() opens it again.
 */
#include "app/registrywindows.h"

#include "common/prompter.h"
#include "link/portenumeration.h"
#include "link/serialcomm.h"
#include "provision/ui/provisionform.h"
#include "registry/registry.h"
#include "registry/registrysettings.h"
#include "registry/ui/historyform.h"
#include "registry/ui/registrysettingsform.h"
#include "session/devicesession.h"

#include <QWidget>

namespace tk {

// Owned by mainWindow as its QObject child; the session is only referenced.
RegistryWindows::RegistryWindows(DeviceSession &session, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_session(session)
    , m_mainWindow(mainWindow)
{}

RegistryWindows::~RegistryWindows() = default;

// Kept for a form not yet made; showProvision() passes it on.
void RegistryWindows::setPrompter(Prompter *prompter)
{
    m_prompter = prompter;
    if (m_provision)
        m_provision->setPrompter(prompter);
}

// Tries to open once and remembers the attempt, so a failure is logged once and null returned
// until the settings change.
Registry *RegistryWindows::registry()
{
    if (m_tried)
        return m_registry.get();
    m_tried = true;
    if (!m_settings)
        m_settings = std::make_unique<RegistrySettings>();
    QString error;
    m_registry = Registry::open(m_settings->location(), &error);
    if (!m_registry)
        emit logLine(tr("реестр настройки недоступен: %1").arg(error));
    return m_registry.get();
}

void RegistryWindows::place(QWidget *window)
{
    // These windows have no parent, so an open one would otherwise keep the application running
    // after the main window closes.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    // Centres on the main window: around (500, 400), a 300 by 200 window goes to (351, 301), as
    // its rect().center() is (149, 99).
    window->move(m_mainWindow->frameGeometry().center() - window->rect().center());
}

void RegistryWindows::showProvision()
{
    if (!m_provision) {
        m_provision = std::make_unique<TProvisionForm>();
        m_provision->setPrompter(m_prompter);
        m_provision->setRegistry([this] { return registry(); });
        // The main window's own terminal is not taken from under it.
        m_provision->setPorts([this] {
            TSerialComm probe;
            QStringList ports = ProbePorts(probe, ListTerminalPorts());
            if (m_session.terminal().connected())
                ports.removeAll(m_session.terminal().portName());
            return ports;
        });
        connect(m_provision.get(), &TProvisionForm::logLine, this, &RegistryWindows::logLine);
        place(m_provision.get());
        m_provision->refreshPorts();
    }
    m_provision->show();
    m_provision->raise();
    m_provision->activateWindow();
}

void RegistryWindows::showHistory()
{
    if (!m_history) {
        m_history = std::make_unique<THistoryForm>();
        m_history->setRegistry([this] { return registry(); });
        place(m_history.get());
    }
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

bool RegistryWindows::provisioning() const
{
    return m_provision && m_provision->running();
}

void RegistryWindows::showSettings()
{
    // A running fleet write keeps the registry it began with.
    if (provisioning()) {
        if (m_prompter)
            m_prompter->inform(tr("Внимание!"), tr("Дождитесь окончания массовой настройки."));
        return;
    }
    if (!m_settings)
        m_settings = std::make_unique<RegistrySettings>();
    TRegistrySettingsForm form(*m_settings, m_mainWindow);
    connect(&form, &TRegistrySettingsForm::changed, this, [this] {
        // Opened anew, from the new settings, at the next write.
        m_registry.reset();
        m_tried = false;
        // The session must not keep a pointer to the registry just released.
        m_session.setRegistry(nullptr);
    });
    form.exec();
}

} // namespace tk
