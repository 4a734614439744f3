/*
 * Reads and writes two registry values, the location and the password, in a settings file given by
 * its path. Each call opens its own QSettings on that path, so the object holds nothing but the
 * two paths. The password passes through SecretProtector, with the key file, on its way in and
 * out.
 */
#include "registry/registrysettings.h"

#include "update/secretprotector.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tk {

namespace {

const QString LocationKey = QStringLiteral("Registry/Location");
const QString PasswordKey = QStringLiteral("Registry/Password");

QString toolSettingsFile()
{
    return QSettings(QStringLiteral("TK-4816"), QStringLiteral("tk4816-configurator")).fileName();
}

} // namespace

// For settings in /a/b/tool.conf the key file becomes /a/b/registry.key.
RegistrySettings::RegistrySettings()
    : RegistrySettings(toolSettingsFile(),
                       QFileInfo(toolSettingsFile()).dir().filePath(QStringLiteral("registry.key")))
{}

RegistrySettings::RegistrySettings(QString settingsFile, QString keyFile)
    : m_settingsFile(std::move(settingsFile))
    , m_keyFile(std::move(keyFile))
{}

QString RegistrySettings::location() const
{
    return QSettings(m_settingsFile, QSettings::NativeFormat).value(LocationKey).toString();
}

bool RegistrySettings::setLocation(const QString &location)
{
    QSettings settings(m_settingsFile, QSettings::NativeFormat);
    settings.setValue(LocationKey, location);
    // Writes the value out now, so that status() can report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString RegistrySettings::password() const
{
    const QString stored =
        QSettings(m_settingsFile, QSettings::NativeFormat).value(PasswordKey).toString();
    if (stored.isEmpty())
        return {};
    return SecretProtector(m_keyFile).unprotect(stored.toLatin1()).value_or(stored);
}

bool RegistrySettings::setPassword(const QString &password)
{
    QSettings settings(m_settingsFile, QSettings::NativeFormat);
    if (password.isEmpty()) {
        settings.remove(PasswordKey);
    } else {
        // Sealing comes before any change to the settings, so a failure here leaves the earlier
        // password in place.
        const std::optional<QByteArray> sealed = SecretProtector(m_keyFile).protect(password);
        if (!sealed)
            return false;
        settings.setValue(PasswordKey, QString::fromLatin1(*sealed));
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace tk
