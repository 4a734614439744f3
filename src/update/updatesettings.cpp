/*
 * Keeps the update and proxy settings as a small INI text in one folder. Saving builds the whole
 * text in memory, passes a non-empty password through the protector, and replaces the file in a
 * single commit. Loading parses the file into tables with lower-cased section and key names, then
 * updates the caller's struct member by member, so the caller provides the starting values.
 * Address and port are brought to their fixed-width form on loading, while saving writes them as
 * they stand.
 */
#include "update/updatesettings.h"

#include "update/updateperiod.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace tk {

namespace {

const QString FileName = QStringLiteral("SettingsUpdate.ini");
const QString KeyFileName = QStringLiteral("SettingsUpdate.key");

// Blanks are dropped wherever they stand and the rest is padded on the left: "1  " at width 3
// gives "001". A blank group becomes all zeros, so an empty result means too many characters or a
// non-digit.
QString normalizeDigitGroup(const QString &group, int width)
{
    QString digits = group;
    digits.remove(u' ');
    if (digits.size() > width)
        return {};
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return digits.rightJustified(width, u'0');
}

// Sections and keys are found whatever their case, as Windows does; the
// first occurrence of a key counts.
using IniSections = QHash<QString, QHash<QString, QString>>;

// Keys ahead of the first header go under the empty section name, and a section that appears twice
// is merged into one table.
IniSections parseIni(const QString &text)
{
    IniSections sections;
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes off the '\r' that IniWriter puts before each '\n'.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toString().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Refuses position 0 as well as -1: a line such as "=5" has no key.
        if (equals <= 0)
            continue;
        auto &keys = sections[section];
        const QString key = line.left(equals).trimmed().toString().toLower();
        // The value runs from the first "=" to the end of the line, so "a=b=c" stores "b=c" under
        // "a".
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed().toString());
    }
    return sections;
}

class IniReader
{
public:
    // An absent section gives an empty table, and each lookup in it then reports a missing key.
    IniReader(const IniSections &sections, const QString &section)
        : m_keys(sections.value(section.toLower()))
    {}

    bool read(const QString &key, QString &value) const
    {
        const auto it = m_keys.constFind(key.toLower());
        if (it == m_keys.cend())
            return false;
        value = *it;
        return true;
    }
    // Integers as the system's INI reader takes them: an unreadable value
    // keeps the current one; a boolean is true when not 0.
    bool readInt(const QString &key, int &value) const
    {
        const auto it = m_keys.constFind(key.toLower());
        if (it == m_keys.cend())
            return false;
        bool ok = false;
        const int number = it->toInt(&ok);
        if (ok)
            value = number;
        return ok;
    }
    void read(const QString &key, bool &value) const
    {
        // Starts from the current value, so a failed readInt() leaves the flag alone; "2" and "-1"
        // both give true.
        int number = value ? 1 : 0;
        if (readInt(key, number))
            value = number != 0;
    }
    // A text the masked edit could not show is ignored like a missing key.
    void readNormalized(const QString &key, QString &value,
                        QString (*normalize)(const QString &)) const
    {
        QString text;
        read(key, text);
        const QString normalized = normalize(text);
        if (!normalized.isEmpty())
            value = normalized;
    }

private:
    QHash<QString, QString> m_keys;
};

class IniWriter
{
public:
    void section(const QString &name) { m_text += u'[' + name + QStringLiteral("]\r\n"); }
    // One line per key whatever the value holds.
    void write(const QString &key, QString value)
    {
        // A line break inside a value would be read back by parseIni() as a separate key or
        // section line.
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        m_text += key + u'=' + value + QStringLiteral("\r\n");
    }
    // The explicit QString selects the text overload; a bare u'1' would promote to int and be
    // written as its code, 49.
    void write(const QString &key, bool value) { write(key, QString(value ? u'1' : u'0')); }
    void write(const QString &key, int value) { write(key, QString::number(value)); }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QString m_text;
};

} // namespace

QString NormalizeProxyAddress(const QString &masked)
{
    const QStringList groups = masked.split(u'.');
    if (groups.size() != 4)
        return {};
    QStringList normalized;
    for (const QString &group : groups) {
        const QString digits = normalizeDigitGroup(group, 3);
        if (digits.isEmpty())
            return {};
        normalized.append(digits);
    }
    return normalized.join(u'.');
}

QString NormalizeProxyPort(const QString &masked)
{
    return normalizeDigitGroup(masked, 5);
}

UpdateSettingsFile::UpdateSettingsFile(const QString &folder)
    : m_path(QDir(folder).filePath(FileName))
    , m_protector(QDir(folder).filePath(KeyFileName))
{}

QString UpdateSettingsFile::defaultFolder()
{
    // Qt derives this location from the application's names, so they must be set before the
    // default folder is asked for.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

bool UpdateSettingsFile::exists() const
{
    return QFile::exists(m_path);
}

bool UpdateSettingsFile::SaveUpdateSettings(const UpdateSettings &settings) const
{
    QString password;
    // An empty password bypasses the protector and is stored as an empty value, which loading
    // likewise takes without unprotecting.
    if (!settings.ParolProxy.isEmpty())
        password = QString::fromLatin1(m_protector.protect(settings.ParolProxy).value_or(""));

    IniWriter ini;
    ini.section(QStringLiteral("Update"));
    ini.write(QStringLiteral("AutoUpdate"), settings.AutoUpdate);
    ini.write(QStringLiteral("TimeUpdate"), settings.TimeUpdate);
    ini.write(QStringLiteral("DateTimeLastUpdate"), settings.DateTimeLastUpdate);
    ini.write(QStringLiteral("UpdateServer"), settings.UpdateServer);
    ini.section(QStringLiteral("Proxy"));
    ini.write(QStringLiteral("UseProxy"), settings.UseProxy);
    ini.write(QStringLiteral("IPserverProxy"), settings.IPserverProxy);
    ini.write(QStringLiteral("PortServerProxy"), settings.PortServerProxy);
    ini.write(QStringLiteral("AuthorizationProxy"), settings.AuthorizationProxy);
    ini.write(QStringLiteral("LoginProxy"), settings.LoginProxy);
    ini.write(QStringLiteral("ParolProxy"), password);

    // QSaveFile does not create folders, so the folder has to exist before open().
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(ini.bytes());
    // A write error makes commit() fail and discard the temporary file, so this one result also
    // covers write().
    return file.commit();
}

bool UpdateSettingsFile::LoadUpdateSettings(UpdateSettings &settings) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const IniSections sections = parseIni(QString::fromUtf8(file.readAll()));

    const IniReader update(sections, QStringLiteral("Update"));
    update.read(QStringLiteral("AutoUpdate"), settings.AutoUpdate);
    // Read into a copy first, so that a number outside EveryStart to Monthly never reaches the
    // setting.
    int period = settings.TimeUpdate;
    if (update.readInt(QStringLiteral("TimeUpdate"), period) && period >= EveryStart &&
        period <= Monthly)
        settings.TimeUpdate = period;
    // A key present without a value sets an empty text; only a missing key keeps the old one.
    update.read(QStringLiteral("DateTimeLastUpdate"), settings.DateTimeLastUpdate);
    update.read(QStringLiteral("UpdateServer"), settings.UpdateServer);

    const IniReader proxy(sections, QStringLiteral("Proxy"));
    proxy.read(QStringLiteral("UseProxy"), settings.UseProxy);
    proxy.readNormalized(QStringLiteral("IPserverProxy"), settings.IPserverProxy,
                         NormalizeProxyAddress);
    proxy.readNormalized(QStringLiteral("PortServerProxy"), settings.PortServerProxy,
                         NormalizeProxyPort);
    proxy.read(QStringLiteral("AuthorizationProxy"), settings.AuthorizationProxy);
    proxy.read(QStringLiteral("LoginProxy"), settings.LoginProxy);
    QString stored;
    // Text that cannot be unprotected is used as it stands, and the next save passes it through
    // protect().
    if (proxy.read(QStringLiteral("ParolProxy"), stored)) {
        // A value this account did not protect was typed into the file in clear.
        settings.ParolProxy =
            stored.isEmpty() ? stored : m_protector.unprotect(stored.toLatin1()).value_or(stored);
    }
    return true;
}

} // namespace tk
