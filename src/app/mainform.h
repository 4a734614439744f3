/*
 * Declares the main window, which owns the device session, the update service, the config binder
 * and the menu, and holds pointers to the windows it opens. References to the session's parts are
 * bound straight from the session, so private code and the public accessors reach the same
 * objects. The forms start as null pointers, and their accessors, except portDoctorForm(),
 * dereference without a check, so they may be called only once the form exists. The prompter
 * starts as the window's own message boxes and can be swapped.
 */
#pragma once

#include "app/mainmenu.h"
#include "app/registrywindows.h"
#include "common/uilanguage.h"
#include "config/ui/configbinder.h"
#include "dialogue/ui/messageboxprompter.h"
#include "services/ui/loadfileform.h"
#include "session/devicesession.h"
#include "update/updateservice.h"

#include <QMainWindow>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;

namespace tk {

// Incomplete types are enough here, as the forms are held by pointer and returned by reference. A
// source that calls into one must include its header.
class TStartForm;
class TCSDForm;
class TCheckUpdateForm;
class TShowLinkForm;
class TTelemetriaForm;
class TBlackBoxForm;
class TLoadFileForm;
class TFirmwareForm;
class TLogForm;
class TLogErrForm;
class TPortDoctorForm;
class TBundleForm;

// The application's main window: identity panel, event log, connect button,
// the configuration tabs and the main menu.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // These accessors hand out the window's own objects, not copies, so what they return must not
    // be used after the window is destroyed.
    DeviceSession &session() { return m_session; }
    Terminal &terminal() { return m_terminal; }
    ConfigModel &config() { return m_config; }
    TransferEngine &transfers() { return m_transfers; }
    VerifiedWrite &verifiedWrite() { return m_verifiedWrite; }
    UpdateService &updates() { return m_updates; }
    TStartForm &startForm() { return *m_startForm; }
    MainMenu &mainMenu() { return m_menu; }
    TTelemetriaForm &telemetriaForm() { return *m_telemetriaForm; }
    DeviceCommands &deviceCommands() { return m_commands; }
    // Gives read-only access to the history; the monitor itself has no public accessor.
    const TelemetryHistory &telemetryHistory() const { return m_telemetry.history(); }
    TBlackBoxForm &blackBoxForm() { return *m_blackBoxForm; }
    TLoadFileForm &loadFileForm() { return *m_loadFileForm; }
    BlackBoxDownload &blackBoxDownload() { return m_blackBox; }
    ImageDownload &imageDownload() { return m_images; }
    TFirmwareForm &firmwareForm() { return *m_firmwareForm; }
    FirmwareUpdate &firmwareUpdate() { return m_firmware; }
    TLogForm &logForm() { return *m_logForm; }
    TLogErrForm &logErrForm() { return *m_logErrForm; }
    LogStream &logStream() { return m_logStream; }
    TCSDForm &csdForm() { return *m_csdForm; }
    // Made when "Диагностика порта" is first chosen.
    TPortDoctorForm *portDoctorForm() { return m_portDoctorForm; }
    ModemDialogue &modem() { return m_modem; }
    ServiceBundle &serviceBundle() { return m_bundle; }
    TBundleForm &bundleForm() { return *m_bundleForm; }
    // "Массовая настройка", "История настройки" and the registry behind them.
    RegistryWindows &registryWindows() { return *m_registryWindows; }
    // "Сервисный пакет" once its file is chosen.
    void startServiceBundle(const QString &path);
    // Replaces the message boxes (tests answer in code).
    void setPrompter(Prompter *prompter);

    // Opens the connection window over this one and starts searching.
    void openConnectionWindow();
    void log(const QString &line);

    // "Открыть" and "Сохранить" once a file is chosen; true when done.
    bool openConfigFile(const QString &path);
    bool saveConfigFile(const QString &path);

protected:
    // Qt sends this on each show, also when the window is restored from minimised, so one-time
    // work needs a guard.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildInfoPanel();
    QWidget *buildPageControl();
    QSize openingSize() const;
    void buildMenu();
    void buildLanguageItems();
    void chooseLanguage(UiLanguage language);
    void firstShow();
    void applyMode(bool interactive);
    void showIdentity(const QStringList &texts);
    void showConnectButton(bool connected);
    void StartButtonClick();
    void setFormEnabled(bool enabled);
    void DefaultButtonClick();
    void NLoadClick();
    void NSaveClick();
    // "Загрузить в терминал": the checked write, recorded in the registry.
    void startCheckedWrite();
    void useFolderOf(const QString &path);
    void connectStartForm();
    void closeServiceWindows();
    void TelemetriaButtonClick();
    void buildDownloadWindows();
    // Kind is nested in TLoadFileForm, so the forward declaration is not enough and loadfileform.h
    // has to be included above.
    void showFileWindow(TLoadFileForm::Kind kind);
    void showFirmwareWindow(FirmwareKind kind);
    void buildLogWindows();
    void veiwLOG1Click();
    void buildModemWindow();
    void CSDButtonClick();
    void PortDoctorButtonClick();
    void BundleButtonClick();

    // Has to stay above the references: members are initialised in declaration order, and each
    // reference is bound by a call on the session. It is also destroyed after them. The QWidget
    // destructor deletes child widgets later still, so a child left to it must not use the session
    // while being destroyed.
    DeviceSession m_session;
    // The session's parts under the names the window's code uses.
    Terminal &m_terminal = m_session.terminal();
    ConfigModel &m_config = m_session.model();
    TransferEngine &m_transfers = m_session.transfers();
    VerifiedWrite &m_verifiedWrite = m_session.checkedWrite();
    TelemetryMonitor &m_telemetry = m_session.telemetry();
    DeviceCommands &m_commands = m_session.commands();
    BlackBoxDownload &m_blackBox = m_session.blackBox();
    ImageDownload &m_images = m_session.images();
    FirmwareUpdate &m_firmware = m_session.firmware();
    LogStream &m_logStream = m_session.logStream();
    ErrorJournal &m_errorJournal = m_session.errorJournal();
    ModemDialogue &m_modem = m_session.modem();
    ServiceBundle &m_bundle = m_session.bundle();
    // Takes m_config, so it must come after that reference.
    ConfigBinder m_binder{m_config};
    UpdateService m_updates;
    TTelemetriaForm *m_telemetriaForm = nullptr;
    // Windows of their own, so that disabling the main window leaves them on.
    TBlackBoxForm *m_blackBoxForm = nullptr;
    TLoadFileForm *m_loadFileForm = nullptr;
    TFirmwareForm *m_firmwareForm = nullptr;
    TLogForm *m_logForm = nullptr;
    TLogErrForm *m_logErrForm = nullptr;
    TCSDForm *m_csdForm = nullptr;
    // May still be null while the window runs, which is why its accessor returns a pointer where
    // the others return references.
    TPortDoctorForm *m_portDoctorForm = nullptr;
    TBundleForm *m_bundleForm = nullptr;
    RegistryWindows *m_registryWindows = nullptr;
    TCheckUpdateForm *m_checkUpdateForm = nullptr;
    TShowLinkForm *m_showLinkForm = nullptr;
    MessageBoxPrompter m_boxes{this};
    // Not owning: a prompter put in its place has to outlive its use here.
    Prompter *m_prompter = &m_boxes;
    MainMenu m_menu;
    TStartForm *m_startForm = nullptr;
    QGroupBox *m_infoPanel = nullptr;
    QList<QLabel *> m_valueLabels;
    QPlainTextEdit *m_memo = nullptr;
    QPushButton *m_startButton = nullptr;
    QTabWidget *m_pages = nullptr;
    bool m_shown = false;
    bool m_interactive = false;
    bool m_dataMenuBlocked = false; // during a profile wait
};

} // namespace tk
