#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace tk {

class DeviceSession;
class Prompter;
class Registry;
class RegistrySettings;
class THistoryForm;
class TProvisionForm;

// The registry of checked writes as the main window offers it: the registry
// itself, opened at its first use from the tool's settings, and the windows
// "Массовая настройка", "История настройки" and "Реестр настройки", each made
// when first asked for.
class RegistryWindows : public QObject
{
    Q_OBJECT
public:
    RegistryWindows(DeviceSession &session, QWidget *mainWindow);
    ~RegistryWindows() override;

    void setPrompter(Prompter *prompter);
    // Nothing (and the reason in the log) when the settings name no usable
    // registry: the writes go on unrecorded.
    Registry *registry();
    void showProvision();
    void showHistory();
    void showSettings();
    // A fleet run is under way in its window.
    bool provisioning() const;

signals:
    void logLine(const QString &text);

private:
    void place(QWidget *window);

    DeviceSession &m_session;
    QWidget *m_mainWindow;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<RegistrySettings> m_settings;
    std::unique_ptr<Registry> m_registry;
    bool m_tried = false;
    std::unique_ptr<TProvisionForm> m_provision;
    std::unique_ptr<THistoryForm> m_history;
};

} // namespace tk
