// Reads Linux's sysfs, procfs, /dev and udev's database for the port doctor.
#include "link/portdoctor.h"

#include "link/portdoctorfacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tk {

namespace {

// A sysfs attribute's first line.
QString attribute(const QString &path)
{
    // A missing file and an empty attribute both give an empty string, and callers rely on that:
    // they take empty as "sysfs does not say" and do no separate existence check.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(4096)).trimmed();
}

// The last part of where a link such as "driver" leads.
QString linkName(const QString &path)
{
    // canonicalFilePath is empty when the link is absent or leads nowhere, so a device with no
    // driver bound gives an empty name instead of "driver".
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

// Reads the link's own text without resolving it, because the links in /proc/<pid>/fd may name
// things such as "socket:[123]" that have no path. readlink adds no terminating zero, so the text
// is cut by the returned length; a failure gives an empty string.
QString readLinkText(const QString &path)
{
    char target[4096];
    const QByteArray name = QFile::encodeName(path);
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

// The USB device a sysfs device folder belongs to: the nearest folder above
// it (or itself) with an idVendor. A tty of cdc_acm sits on an interface one
// level below it, one of a USB serial converter two levels below.
QString usbDeviceFolder(QString folder, const QString &sysRoot)
{
    // At most four folders are tried: the given one and three above it. For
    // .../1-1/1-1:1.0/ttyUSB0 the third try finds idVendor in 1-1. Both arguments must be
    // canonical, or the prefix test that keeps the climb inside sysfs would fail.
    for (int up = 0; up < 4 && folder.startsWith(sysRoot) && folder.size() > sysRoot.size(); ++up) {
        if (QFileInfo::exists(folder + QLatin1String("/idVendor")))
            return folder;
        folder = QFileInfo(folder).path();
    }
    return {};
}

// What sysfs knows of one tty. An empty name means that sysfs has no such tty, and then the other
// fields are empty too.
struct SysTty
{
    QString name;
    QString devNumber; // "166:0"
    QString driver;
    QString usbDevice; // empty when the tty is not on USB
};

// Fills the result in stages and returns early with what it has: an unknown name leaves everything
// empty, and a tty with no device behind it, such as a virtual console, gets only its name and
// number.
SysTty sysTty(const DoctorRoots &roots, const QString &name)
{
    SysTty tty;
    const QString entry = roots.sys + QLatin1String("/class/tty/") + name;
    // Without the test for an empty name the entry would be the class folder itself, which exists,
    // and would pass for a tty.
    if (name.isEmpty() || !QFileInfo::exists(entry))
        return tty;
    tty.name = name;
    tty.devNumber = attribute(entry + QLatin1String("/dev"));
    const QString device = QFileInfo(entry + QLatin1String("/device")).canonicalFilePath();
    if (device.isEmpty())
        return tty;
    tty.driver = linkName(device + QLatin1String("/driver"));
    // The device path has its links resolved, so the sysfs root is resolved as well before the two
    // are compared.
    tty.usbDevice = usbDeviceFolder(device, QFileInfo(roots.sys).canonicalFilePath());
    return tty;
}

// The ttys on USB (CDC ACM and USB serial converters), by name.
QList<SysTty> usbTtys(const DoctorRoots &roots)
{
    QList<SysTty> ttys;
    const QStringList names =
        QDir(roots.sys + QLatin1String("/class/tty"))
            .entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        SysTty tty = sysTty(roots, name);
        if (!tty.usbDevice.isEmpty())
            ttys << tty;
    }
    return ttys;
}

// Copies only what sysfs holds. The node, the udev mark and the holders are filled in later by
// readNode, readUdev and readProcesses; a port that is not on USB keeps empty ids.
PortFacts portFacts(const QString &path, const SysTty &tty)
{
    PortFacts port;
    port.path = path;
    port.sysName = tty.name;
    port.driver = tty.driver;
    if (!tty.usbDevice.isEmpty()) {
        port.vendorId = attribute(tty.usbDevice + QLatin1String("/idVendor"));
        port.productId = attribute(tty.usbDevice + QLatin1String("/idProduct"));
        port.manufacturer = attribute(tty.usbDevice + QLatin1String("/manufacturer"));
        port.product = attribute(tty.usbDevice + QLatin1String("/product"));
    }
    return port;
}

// Falls back to the number as text when the group has no entry. The name found points into the
// buffer, so it is copied into a QString before the buffer goes.
QString groupName(gid_t gid)
{
    std::vector<char> buffer(16384);
    group entry{};
    group *found = nullptr;
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(gid);
}

void readNode(PortFacts &port, const DoctorUser &user)
{
    const QByteArray name = QFile::encodeName(port.path);
    struct stat st
    {};
    // stat follows links, so a by-id link is described by the node it leads to. On failure
    // nodeExists stays false, which later keeps the port out of the search for holders.
    if (::stat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return;
    port.nodeExists = true;
    // Drops the file type and the special bits: a character device with mode 020660 is stored as
    // 0660.
    port.mode = st.st_mode & 0777;
    port.ownerUid = st.st_uid;
    port.groupId = st.st_gid;
    port.groupName = groupName(st.st_gid);
    // AT_EACCESS asks for the effective ids, the ones that count when a port is opened. For
    // another user the answer would be that of this process, so the optional is left unset.
    if (user.isProcessUser)
        port.processAccess = ::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) == 0;
}

// udev keeps a character device's record in a file named "c" and its number, such as c166:0. A
// missing number or file leaves the port as not ignored.
void readUdev(PortFacts &port, const DoctorRoots &roots, const QString &devNumber)
{
    if (devNumber.isEmpty())
        return;
    QFile file(roots.udevData + QLatin1String("/c") + devNumber);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        if (file.readLine().trimmed() == "E:ID_MM_DEVICE_IGNORE=1")
            port.modemManagerIgnores = true;
    }
}

// Which processes hold the ports' nodes, and whether ModemManager runs.
// Processes of other users show their open files to root only.
void readProcesses(SystemFacts &facts, const QString &procRoot)
{
    // Maps a node's path to the port's index in facts.ports. Each node is entered both as given
    // and with its links resolved, since the links under fd show the resolved path. The list must
    // not be reordered while these indexes are in use.
    QHash<QString, qsizetype> portOfTarget;
    for (qsizetype i = 0; i < facts.ports.size(); ++i) {
        const PortFacts &port = facts.ports[i];
        if (!port.nodeExists)
            continue;
        portOfTarget.insert(QDir::cleanPath(QFileInfo(port.path).absoluteFilePath()), i);
        portOfTarget.insert(QFileInfo(port.path).canonicalFilePath(), i);
    }
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Entries that are not numbers are not processes. This program is left out, so a port it
        // has open itself is not reported as held.
        if (!isPid || pid == self)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry;
        // Read before the open files are tried, so that ModemManager is noticed even when its fd
        // folder is closed to this user.
        const QString comm = attribute(folder + QLatin1String("/comm"));
        if (comm == QLatin1String("ModemManager"))
            facts.modemManagerRunning = true;
        // With no node to look for, the open files do not matter, and unreadableProcesses stays at
        // zero.
        if (portOfTarget.isEmpty())
            continue;
        const QString fds = folder + QLatin1String("/fd");
        if (!QFileInfo(fds).isReadable()) {
            ++facts.unreadableProcesses;
            continue;
        }
        // Device nodes, sockets and pipes count as system entries for QDir; without QDir::System
        // the links to the ports would be left out.
        const QStringList links = QDir(fds).entryList(QDir::AllEntries | QDir::System |
                                                      QDir::NoDotAndDotDot | QDir::Hidden);
        // Gathers each port once per process, so a process with two descriptors on one node is
        // listed as one holder.
        QList<qsizetype> held;
        for (const QString &link : links) {
            const auto port = portOfTarget.constFind(readLinkText(fds + QLatin1Char('/') + link));
            if (port != portOfTarget.cend() && !held.contains(*port))
                held << *port;
        }
        for (const qsizetype i : std::as_const(held))
            facts.ports[i].holders << PortHolder{pid, comm, QFileInfo(folder).ownerId()};
    }
}

// CDC ACM interfaces (class 02, subclass 02) that gave no tty: cdc_acm took
// them without making one, or no driver took them.
QList<LostInterface> lostInterfaces(const DoctorRoots &roots)
{
    QList<LostInterface> lost;
    const QString sysRoot = QFileInfo(roots.sys).canonicalFilePath();
    const QDir devices(roots.sys + QLatin1String("/bus/usb/devices"));
    for (const QString &name :
         devices.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // The entries here are links into the device tree. They are resolved first, so that
        // climbing from an interface reaches its USB device and not the bus folder.
        const QString folder = QFileInfo(devices.filePath(name)).canonicalFilePath();
        // Whole devices such as 1-1 are listed here beside their interfaces; they have no
        // bInterfaceClass, so the empty attribute drops them.
        if (attribute(folder + QLatin1String("/bInterfaceClass")) != QLatin1String("02") ||
            attribute(folder + QLatin1String("/bInterfaceSubClass")) != QLatin1String("02"))
            continue;
        const QString driver = linkName(folder + QLatin1String("/driver"));
        const bool hasTty = !QDir(folder + QLatin1String("/tty"))
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                 .isEmpty();
        // An interface with no driver is kept, and so is one that cdc_acm holds without a tty. One
        // with a cdc_acm tty works, and one taken by another driver is not counted as lost.
        if (!driver.isEmpty() && (driver != QLatin1String("cdc_acm") || hasTty))
            continue;
        // The ids belong to the device, not the interface: for 1-1:1.0 they are read from 1-1, one
        // level up.
        const QString usb = usbDeviceFolder(folder, sysRoot);
        lost << LostInterface{name, attribute(usb + QLatin1String("/idVendor")),
                              attribute(usb + QLatin1String("/idProduct")), !driver.isEmpty()};
    }
    return lost;
}

} // namespace

// Finds whose rights the ports are judged by: the user behind sudo if there is one, otherwise the
// effective user of this process. Only the second case sets isProcessUser, which lets readNode
// test access directly.
DoctorUser CurrentDoctorUser()
{
    DoctorUser user;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    // Under sudo the engineer is the one who called it, not root.
    const QByteArray sudoUser = qgetenv("SUDO_USER");
    if (geteuid() == 0 && !sudoUser.isEmpty() &&
        getpwnam_r(sudoUser.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found && found->pw_uid != 0) {
        user.uid = found->pw_uid;
        user.name = QString::fromLocal8Bit(found->pw_name);
        int count = 64;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        // When the list is too short, getgrouplist fails and puts the needed length in count: with
        // 70 groups the first call with 64 places fails, and the second has 70.
        if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
            groups.resize(size_t(count));
            getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count);
        }
        for (int i = 0; i < count; ++i)
            user.groups << groups[size_t(i)];
        return user;
    }
    user.uid = geteuid();
    user.isProcessUser = true;
    // The sudo lookup above may have left a pointer here, even when its user was turned down for
    // being root.
    found = nullptr;
    user.name = getpwuid_r(user.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
                    ? QString::fromLocal8Bit(found->pw_name)
                    : QString::number(user.uid);
    // getgroups need not include the effective group, so it is added by itself; it may then appear
    // twice.
    user.groups << getegid();
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(qMax(count, 0)));
    if (count > 0 && getgroups(count, groups.data()) == count) {
        for (const gid_t gid : groups)
            user.groups << gid;
    }
    return user;
}

// Gathers the facts in a fixed order, since each step uses the one before: sysfs and the node for
// each port, then udev by device number, then the processes by node. JudgePorts draws the
// conclusions.
DoctorReport PortDoctor::examine(const QString &port) const
{
    SystemFacts facts;
    // Runs parallel to facts.ports, one number for each port; add is the one place where both
    // grow.
    QList<QString> devNumbers;
    auto add = [&](const QString &path, const SysTty &tty) {
        PortFacts f = portFacts(path, tty);
        readNode(f, m_user);
        facts.ports << f;
        devNumbers << tty.devNumber;
    };
    if (!port.isEmpty()) {
        facts.onePortAsked = true;
        const QString path =
            port.contains(QLatin1Char('/')) ? port : m_roots.dev + QLatin1Char('/') + port;
        // A link such as /dev/serial/by-id/... is known to sysfs by its node's name.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // When the node is missing the path cannot be resolved, so its own last part is used;
        // sysfs may still know a tty that has no node in /dev.
        const QString name = QFileInfo(canonical.isEmpty() ? path : canonical).fileName();
        add(path, sysTty(m_roots, name));
    } else {
        QStringList seen;
        for (const SysTty &tty : usbTtys(m_roots)) {
            const QString path = m_roots.dev + QLatin1Char('/') + tty.name;
            add(path, tty);
            seen << QFileInfo(path).canonicalFilePath();
        }
        for (const QString &extra : m_extraPorts) {
            const QString canonical = QFileInfo(extra).canonicalFilePath();
            // An extra port that leads to a node already listed is skipped. One that does not
            // exist has no canonical path to compare, so it is still added and reported as
            // missing.
            if (!canonical.isEmpty() && seen.contains(canonical))
                continue;
            seen << canonical;
            add(extra, sysTty(m_roots, QFileInfo(canonical).fileName()));
        }
        // Looked for only in the full survey, not when a single port was asked about.
        facts.lostInterfaces = lostInterfaces(m_roots);
    }
    for (qsizetype i = 0; i < facts.ports.size(); ++i)
        readUdev(facts.ports[i], m_roots, devNumbers[i]);
    readProcesses(facts, m_roots.proc);
    return JudgePorts(facts, m_user);
}

} // namespace tk
