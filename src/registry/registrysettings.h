#pragma once

#include <QString>

#include <optional>

namespace tk {

// The registry's keys among the tool's settings (shared by the configurator
// and the command-line tool): where it lives, and the server's password,
// kept protected as the proxy password is.
class RegistrySettings
{
public:
    // The tool's settings, and the protection key beside them.
    RegistrySettings();
    // Another settings file (tests, a portable setup).
    RegistrySettings(QString settingsFile, QString keyFile);

    QString location() const;
    bool setLocation(const QString &location);

    // Empty when none is kept. A value this account did not protect was
    // typed into the file in clear and is taken as it is.
    QString password() const;
    // False when the password cannot be protected; nothing is stored then.
    bool setPassword(const QString &password);

private:
    QString m_settingsFile;
    QString m_keyFile;
};

} // namespace tk
