#pragma once

#include "update/secretprotector.h"

#include <QString>

namespace tk {

// The update and proxy settings, one member per key of SettingsUpdate.ini,
// with the values a first start has.
struct UpdateSettings
{
    // [Update]
    bool AutoUpdate = true;
    int TimeUpdate = 0; // UpdatePeriod
    QString DateTimeLastUpdate;
    QString UpdateServer; // empty: no update server, no automatic checks
    // [Proxy]
    bool UseProxy = false;
    QString IPserverProxy = QStringLiteral("000.000.000.000");
    QString PortServerProxy = QStringLiteral("00000");
    bool AuthorizationProxy = false;
    QString LoginProxy;
    QString ParolProxy; // in clear only in memory

    bool operator==(const UpdateSettings &) const = default;
};

// The proxy address of the masked edit ("192.168.1  .1  " or "192.168.1.1")
// with every group right-aligned and its blanks made "0": "192.168.001.001".
// Empty when the text is not four groups of at most three digits.
QString NormalizeProxyAddress(const QString &masked);
// The port likewise, five digits: "8080 " gives "08080". Empty when malformed.
QString NormalizeProxyPort(const QString &masked);

// SettingsUpdate.ini in one folder, the user's configuration folder unless a
// test or a portable setup names another. The proxy password's key lives
// beside it.
class UpdateSettingsFile
{
public:
    explicit UpdateSettingsFile(const QString &folder = defaultFolder());

    static QString defaultFolder();
    QString path() const { return m_path; }
    bool exists() const;

    // Writes every key at once, replacing the whole file; false when the file
    // cannot be written, and then the file is left as it was. The password is
    // written protected, or left empty when it cannot be protected.
    bool SaveUpdateSettings(const UpdateSettings &settings) const;
    // Sets every key the file holds; missing or unreadable keys keep the value
    // they have. A password that cannot be unprotected is taken as typed in
    // clear. False when there is no file to read.
    bool LoadUpdateSettings(UpdateSettings &settings) const;

private:
    QString m_path;
    SecretProtector m_protector;
};

} // namespace tk
