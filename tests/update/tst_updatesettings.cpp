/*
 * Checks how the update settings travel between memory and the INI file in a folder, and how the
 * proxy password is encrypted on the way. A test gets a fresh folder from init, puts bytes there
 * by hand or through SaveUpdateSettings, and compares what LoadUpdateSettings or the raw file then
 * shows. Some tests drive UpdateSettingsFile directly, others go through UpdateService, whose
 * connectionWindowButton loads an existing file or creates one with start values. The encryption
 * key lies in the same folder as the settings, so a folder stands for one user account.
 */
#include "update/updateperiod.h"
#include "update/updateservice.h"
#include "update/updatesettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tk;

namespace {

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY leaves just this helper when the file cannot be opened: the failure is recorded, but the
// calling test runs on. The bytes are flushed when the QFile is destroyed on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Returns the value from the first line that starts with the key, whatever its section. Trimming
// takes off the \r left by splitting CRLF lines at \n, so "LoginProxy=\r" gives an empty value,
// while an absent key gives "<missing>".
QByteArray iniValue(const QByteArray &ini, const QByteArray &key)
{
    for (const QByteArray &line : ini.split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    }
    return "<missing>";
}

// The switches and texts differ from the start values, so a field lost in saving or loading shows
// up. The address has the zero-padded form that loading produces; without it the comparisons after
// a load would fail.
UpdateSettings changedSettings()
{
    UpdateSettings s;
    s.AutoUpdate = false;
    s.TimeUpdate = Monthly;
    s.DateTimeLastUpdate = QStringLiteral("2024-03-15 12:00:00");
    s.UpdateServer = QStringLiteral("https://updates.test:8443");
    s.UseProxy = true;
    s.IPserverProxy = QStringLiteral("192.168.001.010");
    s.PortServerProxy = QStringLiteral("03128");
    s.AuthorizationProxy = true;
    s.LoginProxy = QStringLiteral("Иванов");
    s.ParolProxy = QStringLiteral("Pa55wörd=;x");
    return s;
}

} // namespace

class TstUpdateSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function; emplace destroys the previous folder, files included, before
    // it makes the new one.
    void init() { m_dir.emplace(); }
    void firstUseCreatesStartValues();
    void saveThenLoadRestoresEverything();
    void missingAndUnreadableKeysKeepValues();
    void saveReplacesTheWholeFile();
    void passwordNeverInClear();
    void plainPasswordIsEncryptedAtNextSave();
    void keyOthersCanReadIsNotUsed();
    void unwritableFolderKeepsValues();

private:
    QString folder() const { return m_dir->path(); }
    std::optional<QTemporaryDir> m_dir;
};

void TstUpdateSettings::firstUseCreatesStartValues()
{
    UpdateService service(folder());
    QVERIFY(!QFile::exists(service.settingsPath()));
    service.connectionWindowButton();
    // Compares bytes, so section order, key order, CRLF line ends and the spelling of the start
    // values are all fixed here.
    QCOMPARE(readFile(service.settingsPath()), QByteArray("[Update]\r\n"
                                                          "AutoUpdate=1\r\n"
                                                          "TimeUpdate=0\r\n"
                                                          "DateTimeLastUpdate=\r\n"
                                                          "UpdateServer=\r\n"
                                                          "[Proxy]\r\n"
                                                          "UseProxy=0\r\n"
                                                          "IPserverProxy=000.000.000.000\r\n"
                                                          "PortServerProxy=00000\r\n"
                                                          "AuthorizationProxy=0\r\n"
                                                          "LoginProxy=\r\n"
                                                          "ParolProxy=\r\n"));
    QVERIFY(service.UpdateCheckPending());
}

void TstUpdateSettings::saveThenLoadRestoresEverything()
{
    const UpdateSettingsFile file(folder());
    QVERIFY(file.SaveUpdateSettings(changedSettings()));
    UpdateSettings loaded;
    QVERIFY(file.LoadUpdateSettings(loaded));
    QCOMPARE(loaded, changedSettings());

    // The service loads an existing file instead of overwriting it.
    UpdateService service(folder());
    QSignalSpy shown(&service, &UpdateService::settingsChanged);
    service.connectionWindowButton();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(service.settings(), changedSettings());
}

void TstUpdateSettings::missingAndUnreadableKeysKeepValues()
{
    const UpdateSettingsFile file(folder());
    writeFile(file.path(), "; written by hand\n"
                           "[proxy]\n"
                           "  useproxy = 2 \n"
                           "PortServerProxy=80a\n"
                           "IPserverProxy=10.0.0.1\n"
                           "[Update]\n"
                           "TimeUpdate=7\n"
                           "AutoUpdate=yes\n"
                           "DateTimeLastUpdate=2024-01-01 10:00:00\n"
                           "DateTimeLastUpdate=2025-01-01 10:00:00\n");
    // Starting from changed values tells a kept value from a start value: "80a", 7 and "yes" are
    // not usable, so port, period and AutoUpdate stay 03128, Monthly and false. UseProxy is turned
    // off first so that reading 2 as true makes a visible difference.
    UpdateSettings loaded = changedSettings();
    loaded.UseProxy = false;
    QVERIFY(file.LoadUpdateSettings(loaded));

    UpdateSettings expected = changedSettings();
    expected.UseProxy = true; // not 0 is true, whatever the case of the names
    expected.IPserverProxy = QStringLiteral("010.000.000.001");
    expected.DateTimeLastUpdate = QStringLiteral("2024-01-01 10:00:00"); // the first one counts
    QCOMPARE(loaded, expected);
}

void TstUpdateSettings::saveReplacesTheWholeFile()
{
    const UpdateSettingsFile file(folder());
    writeFile(file.path(), "[Update]\r\nAutoUpdate=0\r\nStale=1\r\n[Other]\r\nKey=value\r\n");
    QVERIFY(file.SaveUpdateSettings(UpdateSettings()));
    const QByteArray ini = readFile(file.path());
    QVERIFY(!ini.contains("Stale") && !ini.contains("[Other]"));
    QCOMPARE(iniValue(ini, "AutoUpdate"), QByteArray("1"));
    // Two section headings and ten keys, each ended by one newline.
    QCOMPARE(ini.count('\n'), 12);
}

void TstUpdateSettings::passwordNeverInClear()
{
    const UpdateSettingsFile file(folder());
    UpdateSettings settings = changedSettings();
    QVERIFY(file.SaveUpdateSettings(settings));
    const QByteArray first = readFile(file.path());
    const QByteArray stored = iniValue(first, "ParolProxy");
    QVERIFY(!first.contains(settings.ParolProxy.toUtf8()));
    // The ASCII start is searched for as well: with the ö in another encoding than UTF-8, the
    // comparison above would miss a password in clear.
    QVERIFY(!first.contains("Pa55w"));
    // Base64 of nonce, tag and text.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(decoded);
    // The password has 11 characters, but ö takes two bytes in UTF-8: 24 + 16 + 12 = 52 bytes.
    QCOMPARE(decoded.decoded.size(), 24 + 16 + settings.ParolProxy.toUtf8().size());

    // A fresh nonce every time: the same password does not give the same text.
    QVERIFY(file.SaveUpdateSettings(settings));
    QVERIFY(iniValue(readFile(file.path()), "ParolProxy") != stored);

    UpdateSettings loaded;
    QVERIFY(file.LoadUpdateSettings(loaded));
    QCOMPARE(loaded.ParolProxy, settings.ParolProxy);

    // The key is the owner's alone and lives outside the settings file.
    struct stat info
    {};
    QCOMPARE(::stat(QFile::encodeName(folder() + "/SettingsUpdate.key").constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    QCOMPARE(qint64(info.st_size), qint64(32));

    // Another account's key (here: another folder's) cannot read it back.
    QTemporaryDir otherUser;
    // The settings file is copied without its key. Loading still succeeds as a whole; it is the
    // password that does not come back.
    QFile::copy(file.path(), otherUser.filePath("SettingsUpdate.ini"));
    UpdateSettings foreign;
    QVERIFY(UpdateSettingsFile(otherUser.path()).LoadUpdateSettings(foreign));
    QVERIFY(foreign.ParolProxy != settings.ParolProxy);
}

void TstUpdateSettings::plainPasswordIsEncryptedAtNextSave()
{
    const UpdateSettingsFile file(folder());
    writeFile(file.path(), "[Proxy]\r\nAuthorizationProxy=1\r\nParolProxy=hunter2\r\n");
    UpdateSettings loaded;
    QVERIFY(file.LoadUpdateSettings(loaded));
    QCOMPARE(loaded.ParolProxy, QStringLiteral("hunter2"));

    QVERIFY(file.SaveUpdateSettings(loaded));
    const QByteArray ini = readFile(file.path());
    QVERIFY(!ini.contains("hunter2"));
    // Encrypted, the 7 bytes of the password become 24 + 16 + 7 = 47, which is 64 characters of
    // Base64. The plain text or "<missing>" would stay far below 40.
    QVERIFY(iniValue(ini, "ParolProxy").size() > 40);
    UpdateSettings again;
    QVERIFY(file.LoadUpdateSettings(again));
    QCOMPARE(again.ParolProxy, QStringLiteral("hunter2"));
}

void TstUpdateSettings::keyOthersCanReadIsNotUsed()
{
    const UpdateSettingsFile file(folder());
    const QString key = folder() + "/SettingsUpdate.key";
    // The key has the expected length of 32 bytes, so the read permission for others is what rules
    // it out.
    writeFile(key, QByteArray(32, 'k'));
    QVERIFY(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));

    // Saving still reports success: the missing password does not keep the other values from being
    // written.
    QVERIFY(file.SaveUpdateSettings(changedSettings()));
    const QByteArray ini = readFile(file.path());
    // No protection to be had: the password is not stored at all.
    QCOMPARE(iniValue(ini, "ParolProxy"), QByteArray());
    QCOMPARE(iniValue(ini, "LoginProxy"), QStringLiteral("Иванов").toUtf8());
}

void TstUpdateSettings::unwritableFolderKeepsValues()
{
    // A file where the folder should be: nothing can be created below it.
    writeFile(folder() + "/blocked", "x");
    // A regular file in the path stops root too, whom a folder without write permission would not.
    UpdateService service(folder() + "/blocked/config");
    service.setSettings(changedSettings());
    QVERIFY(!service.SaveUpdateSettings());
    // There is no settings file here, as on first use, yet the values in memory must not fall back
    // to the start values.
    service.connectionWindowButton();
    QCOMPARE(service.settings(), changedSettings());
}

// Runs under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstUpdateSettings)
#include "tst_updatesettings.moc"
