/*
 * Builds the lists of serial ports to try for a terminal or a modem, and narrows them to those
 * that open. Each list starts from what the system reports, the registry's serial map on Windows
 * and sysfs or Qt's port list elsewhere, and then takes in the ports named in the environment.
 * Listing opens nothing; only ProbePorts does, through the serial component it is lent.
 * ResolvePortName searches the same lists, so a bare name is accepted only if they show it.
 */
#include "link/portenumeration.h"

#include "link/serialcomm.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#ifdef Q_OS_WIN
#include "common/windowscore.h"
#endif

namespace tk {

QStringList CdcAcmPorts(const QString &sysClassTty)
{
    QStringList ports;
    const QDir dir(sysClassTty);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        // Follows the tty's driver link. A tty without a device resolves to an empty path, whose
        // name cannot match.
        const QFileInfo driver(dir.filePath(name + QStringLiteral("/device/driver")));
        if (QFileInfo(driver.canonicalFilePath()).fileName() == QLatin1String("cdc_acm"))
            ports << QStringLiteral("/dev/") + name;
    }
    return ports;
}

QStringList EnvironmentPorts(const QString &value)
{
    // Empty parts are dropped, so "/tmp/a::/tmp/b" gives two paths and an unset variable gives
    // none.
    return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

#ifdef Q_OS_WIN
// Value names of this key may hold backslashes, which QSettings cannot read.
// The ports whose value name `wanted` accepts.
template<typename Wanted>
static QStringList serialCommPorts(Wanted wanted)
{
    QStringList ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        // A registry value name has at most 16383 characters, so with its terminating zero the
        // longest one fits.
        wchar_t name[16384];
        // RegEnumValueW overwrites both lengths with what it returned, so they are set anew on
        // each turn.
        DWORD nameLength = 16384;
        BYTE data[512];
        DWORD dataLength = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG rc =
            RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        // An entry that cannot be read, or is not a string, is passed over without ending the
        // search.
        if (rc != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString valueName = QString::fromWCharArray(name, int(nameLength));
        if (!wanted(valueName))
            continue;
        const auto *text = reinterpret_cast<const wchar_t *>(data);
        QString port = QString::fromWCharArray(text, int(dataLength / sizeof(wchar_t)));
        // The data length counts the terminating zero: "COM3" arrives as five characters and is
        // cut to four.
        port.truncate(port.indexOf(QChar(0)) < 0 ? port.size() : port.indexOf(QChar(0)));
        if (!port.isEmpty())
            ports << port;
    }
    RegCloseKey(key);
    return ports;
}
#endif

// Appends the extra ports after the system's own, leaving out those already listed under the same
// text.
static QStringList withEnvironmentPorts(QStringList ports)
{
    for (const QString &extra : EnvironmentPorts(qEnvironmentVariable("TK4816_PORTS"))) {
        if (!ports.contains(extra))
            ports << extra;
    }
    return ports;
}

QStringList ListTerminalPorts()
{
#ifdef Q_OS_WIN
    QStringList ports = serialCommPorts(
        [](const QString &valueName) { return valueName.contains(QLatin1String("USBSER")); });
#else
    QStringList ports = CdcAcmPorts();
#endif
    return withEnvironmentPorts(ports);
}

bool IsBluetoothPortName(const QString &name)
{
    return name.contains(QLatin1String("Bth")) || name.contains(QLatin1String("bth")) ||
           name.contains(QLatin1String("rfcomm"));
}

QStringList ListModemPorts()
{
#ifdef Q_OS_WIN
    QStringList ports =
        serialCommPorts([](const QString &valueName) { return !IsBluetoothPortName(valueName); });
#else
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // The filter looks at the short name, but the full device path is what is listed.
        if (!IsBluetoothPortName(info.portName()))
            ports << info.systemLocation();
    }
#endif
    return withEnvironmentPorts(ports);
}

QString ResolvePortName(const QString &name)
{
#ifdef Q_OS_WIN
    return name;
#else
    if (name.contains(QLatin1Char('/')))
        return name;
    // A name in both lists is found first among the terminal ports.
    QStringList known = ListTerminalPorts() + ListModemPorts();
    for (const QString &port : std::as_const(known)) {
        if (QFileInfo(port).fileName() == name)
            return port;
    }
    return {};
#endif
}

QStringList ProbePorts(TSerialComm &port, const QStringList &candidates)
{
    QStringList usable;
    for (const QString &name : candidates) {
        port.SetPort(name);
        if (port.Open()) {
            // Closed before the next name is set, so only one candidate is open at a time.
            port.Close();
            usable << name;
        }
    }
    return usable;
}

QStringList ReturnPorts(const QString &own, const QStringList &candidates)
{
    // The own port stays first even if the candidates list it elsewhere, and is not repeated.
    QStringList ports{own};
    for (const QString &port : candidates)
        if (!ports.contains(port))
            ports << port;
    return ports;
}

} // namespace tk
