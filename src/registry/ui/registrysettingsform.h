#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace tk {

class RegistrySettings;

// "Реестр настройки": where the records of checked writes are kept (a SQLite
// file, or a PostgreSQL server a workshop shares) and the server's password,
// kept protected as the proxy password is.
class TRegistrySettingsForm : public QDialog
{
    Q_OBJECT
public:
    TRegistrySettingsForm(RegistrySettings &settings, QWidget *parent = nullptr);

    // Stores what was typed; false (with the reason shown) when the location
    // is not one the tool can use.
    bool store();

signals:
    // The registry is to be opened anew at its next use.
    void changed();

private:
    void accept() override;

    RegistrySettings &m_settings;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace tk
