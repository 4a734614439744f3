#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace tk {

// Where the doctor reads the system; tests point these at a fixture tree.
struct DoctorRoots
{
    QString sys = QStringLiteral("/sys");
    QString proc = QStringLiteral("/proc");
    QString dev = QStringLiteral("/dev");
    QString udevData = QStringLiteral("/run/udev/data");

    // The same folders under `root` (root/sys, root/proc, root/dev, root/run/udev/data).
    static DoctorRoots under(const QString &root);
};

// The user whose access is judged. Taken from the node's mode and owner, not
// only from access(): root passes every access() check, yet the engineer the
// tool runs for may not.
struct DoctorUser
{
    uint uid = 0;
    QString name;
    QList<uint> groups; // the primary group among them
    // access() may speak for this user (the process runs as them), so ACLs count.
    bool isProcessUser = false;
};

// The user the tool runs for: under sudo the one who called sudo, else the
// process's own user and groups.
DoctorUser CurrentDoctorUser();

enum class PortProblemKind
{
    Access,       // the user may not read and write the node
    Busy,         // another process holds the node
    ModemManager, // ModemManager probes a CDC ACM port not marked to be ignored
    NodeMissing,  // the kernel has the port (or a CDC interface) but /dev has no node
    NoPort,       // no USB serial port and no CDC interface at all
    Unavailable,  // the system cannot be read this way (not Linux)
};

// "access", "busy", "modemmanager", "node-missing", "no-port", "unavailable".
QString PortProblemKindName(PortProblemKind kind);

struct PortProblem
{
    PortProblemKind kind;
    QString text;
    QString fix; // one shell command; empty when there is none
};

struct DoctorPort
{
    QString path;
    QString vendorId; // as sysfs gives them; empty for a port that is not USB
    QString productId;
    QString manufacturer;
    QString product;
    QString driver;
    QList<PortProblem> problems;
    // Other users' processes could not be looked into: one of them may hold it.
    bool holdersUnseen = false;

    // "USB 1234:5678, cdc_acm, maker product": what the port is, as far as known.
    QString description() const;
    // "Порт исправен." or how many problems; says what could not be seen.
    QString stateText() const;
};

struct DoctorReport
{
    QList<DoctorPort> ports;
    QList<PortProblem> problems; // those of no single port

    bool healthy() const;
    int problemCount() const;
    // Readable lines, as the window's "Копировать" and the CLI give them (the
    // CLI has no translator: its lines stay Russian).
    QString text() const;
    QJsonObject toJson() const;
};

// Diagnoses the USB serial ports: lists them with their USB ids and driver,
// and for each problem says what it is and the command that fixes it. Only
// reads the system.
class PortDoctor
{
public:
    PortDoctor();

    void setRoots(const DoctorRoots &roots) { m_roots = roots; }
    void setUser(const DoctorUser &user) { m_user = user; }
    // Paths examined beside the USB serial ports (TK4816_PORTS by default).
    void setExtraPorts(const QStringList &ports) { m_extraPorts = ports; }
    const DoctorRoots &roots() const { return m_roots; }

    // Every port, or only `port` (a path, or a name under the dev root).
    DoctorReport examine(const QString &port = QString()) const;

private:
    DoctorRoots m_roots;
    DoctorUser m_user;
    QStringList m_extraPorts;
};

// The shipped udev rule with the port's ids filled in; empty with `error`
// set when an id is not four hexadecimal digits.
QString UdevRuleFor(const QString &vendorId, const QString &productId, QString *error);

// The command that installs that rule for `port`, in a file of its ids, so
// that terminals with other ids keep theirs.
QString UdevRuleInstallCommand(const QString &port, const QString &vendorId,
                               const QString &productId);

// `text` as one shell word: as it is when it is plainly safe, else quoted.
QString ShellWord(const QString &text);

} // namespace tk
