#pragma once

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tk {

class UpdateService;

// The update settings window, in one of two modes: the update panel or the
// proxy panel. It has no title bar; it is left through its buttons. While it
// is shown the main window takes no input. Its controls edit the service's
// settings as they change; leaving the window saves them.
class TCheckUpdateForm : public QFrame
{
    Q_OBJECT
public:
    enum class Mode
    {
        UpdateSettings,
        Proxy
    };

    TCheckUpdateForm(UpdateService *service, QWidget *mainWindow);

    // The main menu's "Настройки" → "Обновления" and "Прокси-сервер".
    void showUpdateSettings() { showOverMainWindow(Mode::UpdateSettings); }
    void showProxySettings() { showOverMainWindow(Mode::Proxy); }
    void showOverMainWindow(Mode mode);
    Mode mode() const { return m_mode; }

    QFrame *AutoUpdatePanel;
    QCheckBox *autoCheckUpdateCheckBox;
    QComboBox *TimeUpdateComboBox;
    QPushButton *CheckUpdateButton;
    QPushButton *CloseButton1;

    QFrame *ProxyServerPanel;
    QCheckBox *UseProxyCheckBox;
    QLineEdit *IPproxyMaskEdit;
    QLineEdit *PortProxyMaskEdit;
    QCheckBox *AuthorizationProxyCheckBox;
    QLineEdit *LoginProxyEdit;
    QLineEdit *ParolProxyEdit;
    QPushButton *CloseButton2;

private:
    void buildUpdatePanel();
    void buildProxyPanel();
    void CloseButtonClick();
    void CheckUpdateButtonClick();
    void UseProxyCheckBoxClick();
    void AuthorizationProxyCheckBoxClick();
    void IPproxyMaskEditExit();
    void PortProxyMaskEditExit();
    // Between the controls and the service's settings.
    void showSettings();
    void storeSettings();

    UpdateService *m_service;
    QWidget *m_mainWindow;
    Mode m_mode = Mode::UpdateSettings;
    bool m_showing = false;
};

} // namespace tk
