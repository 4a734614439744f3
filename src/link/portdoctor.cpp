/*
 * Judges facts already gathered about serial ports and tells what stops a terminal from being
 * reached: each problem gets a translated explanation and a shell command that mends it or helps
 * to look further. JudgePorts passes each port through judgePort, which collects missing-node,
 * access, busy and ModemManager problems, and then adds those that belong to no single port. The
 * resulting DoctorReport is rendered from the same data as readable text or as JSON. The commands
 * are only composed here as text, never run, and the paths, names and ids put into them pass
 * through ShellWord.
 */
#include "link/portdoctor.h"

#include "link/portdoctorfacts.h"
#include "link/portenumeration.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace tk {

namespace {

// Given as the fix of NodeMissing and NoPort problems, the two kinds isLookUp labels as something
// to check.
const QString KernelMessages = QStringLiteral("sudo dmesg | tail -n 30");

// Follows the finding it explains, in the same paragraph.
QString kernelMessagesHint()
{
    // The text starts with a space because it is appended straight to a finished sentence.
    return QCoreApplication::translate("PortDoctor",
                                       " Посмотрите сообщения ядра (или journalctl -k -n 30).");
}

QString ids(const QString &vendorId, const QString &productId)
{
    return vendorId + QLatin1Char(':') + productId;
}

// The report's members as JSON: an empty text is no value.
QJsonValue textOrNull(const QString &text)
{
    // A default QJsonValue is null, so the key stays in the object and a reader can tell "not
    // known" from a text.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonArray problemsJson(const QList<PortProblem> &problems)
{
    // The kind is the fixed name from PortProblemKindName, for programs to compare; the text
    // beside it is translated and meant for people.
    QJsonArray list;
    for (const PortProblem &p : problems)
        list.append(QJsonObject{{QStringLiteral("kind"), PortProblemKindName(p.kind)},
                                {QStringLiteral("text"), p.text},
                                {QStringLiteral("fix"), textOrNull(p.fix)}});
    return list;
}

// The kernel's messages tell why a node is missing; they fix nothing.
bool isLookUp(const PortProblem &p)
{
    // A new kind whose command only diagnoses has to be added here, or the report will present
    // that command as a repair.
    return p.kind == PortProblemKind::NodeMissing || p.kind == PortProblemKind::NoPort;
}

void appendProblems(QString &text, const QList<PortProblem> &problems)
{
    for (const PortProblem &p : problems) {
        text += QStringLiteral("    ") +
                QCoreApplication::translate("PortDoctor", "Проблема: %1").arg(p.text) +
                QLatin1Char('\n');
        // A problem without a command gets no second line at all, rather than a label with nothing
        // after it.
        if (!p.fix.isEmpty())
            text += QStringLiteral("    ") +
                    (isLookUp(p) ? QCoreApplication::translate("PortDoctor", "Проверить: %1")
                                 : QCoreApplication::translate("PortDoctor", "Исправить: %1"))
                        .arg(p.fix) +
                    QLatin1Char('\n');
    }
}

// Groups that give far more than a serial port: nobody is added to them.
bool isSystemGroup(const PortFacts &port)
{
    // Group 0 is caught by its number, whatever its name; the others go by name because their
    // numbers differ between distributions.
    static const QStringList names{"root", "tty", "disk", "kmem", "shadow", "sudo", "wheel", "adm"};
    return port.groupId == 0 || names.contains(port.groupName);
}

PortProblem missingNode(const PortFacts &port)
{
    // An empty sysName means the kernel knows no such port either; otherwise the port exists in
    // sysfs and only its device file is missing, so the two texts point to different causes.
    const QString text =
        port.sysName.isEmpty()
            ? QCoreApplication::translate("PortDoctor",
                                          "Порта %1 нет: ни файла устройства, ни порта с таким "
                                          "именем в /sys/class/tty.")
                  .arg(port.path)
            : QCoreApplication::translate("PortDoctor",
                                          "Ядро создало порт %1, но файла устройства %2 нет.")
                  .arg(port.sysName, port.path);
    return {PortProblemKind::NodeMissing, text + kernelMessagesHint(), KernelMessages};
}

// Judged from the mode, owner and group, so that it holds for the user the
// tool runs for even when the process is root.
bool modeAllows(const PortFacts &port, const DoctorUser &user)
{
    // Octal 6 is read (4) plus write (2); a serial port is of use only with both.
    constexpr uint ReadWrite = 06;
    // As in Unix, just one class of bits counts: the owner's for the owner, else the group's for a
    // member, else the others'. With mode 0660 a group member gets 0660 >> 3 = 066, whose low
    // digit 6 allows; a stranger keeps 0660, whose low digit 0 refuses.
    uint bits = port.mode;
    if (user.uid == port.ownerUid)
        bits >>= 6;
    else if (user.groups.contains(port.groupId))
        bits >>= 3;
    return (bits & ReadWrite) == ReadWrite;
}

std::optional<PortProblem> accessProblem(const PortFacts &port, const DoctorUser &user)
{
    // Root is not held back by the node's permission bits.
    if (user.uid == 0)
        return std::nullopt;
    // A recorded processAccess outranks the mode, which cannot show what ACLs grant; modeAllows
    // decides only when there is none.
    const bool allowed = port.processAccess.value_or(modeAllows(port, user));
    if (allowed)
        return std::nullopt;
    // This has to come before the group cases below, which would otherwise advise joining a group
    // such as disk. The node is given to the user instead.
    if (isSystemGroup(port))
        return PortProblem{
            PortProblemKind::Access,
            QCoreApplication::translate("PortDoctor",
                                        "Нет доступа к %1: его группа %2 — системная, в неё "
                                        "пользователей не добавляют. Порт можно передать "
                                        "пользователю %3 до следующего подключения.")
                .arg(port.path, port.groupName, user.name),
            QStringLiteral("sudo chown %1 %2").arg(ShellWord(user.name), ShellWord(port.path))};
    // Both bits are needed: 0640 & 060 is 040, so a group that may only read does not count.
    const bool groupMay = (port.mode & 060) == 060;
    const bool inGroup = user.groups.contains(port.groupId);
    // The -a matters: usermod -G without it would replace the user's other supplementary groups.
    const QString join = QStringLiteral("sudo usermod -aG %1 %2")
                             .arg(ShellWord(port.groupName), ShellWord(user.name));
    // Group membership is taken at login, so a running session keeps its old groups.
    const QString relogin = QCoreApplication::translate(
        "PortDoctor", " После добавления в группу нужно выйти из системы и войти снова.");
    // Here membership is all that is lacking, so the node's mode is left alone.
    if (groupMay && !inGroup)
        return PortProblem{PortProblemKind::Access,
                           QCoreApplication::translate(
                               "PortDoctor", "Нет доступа к %1: читать и писать его может группа "
                                             "%2, а пользователь %3 в ней не состоит.")
                                   .arg(port.path, port.groupName, user.name) +
                               relogin,
                           join};
    // Reached when joining the group would not be enough by itself, so the node's own mode is
    // changed.
    QString fix = QStringLiteral("sudo chmod g+rw ") + ShellWord(port.path);
    QString text = QCoreApplication::translate(
                       "PortDoctor", "Нет доступа к %1: права %2 (группа %3) не дают пользователю "
                                     "%4 читать и писать. Права вернутся к прежним при следующем "
                                     "подключении.")
                       .arg(port.path, ModeText(port.mode), port.groupName, user.name);
    // For mode 0600 and a user outside the group the text shows "rw-------" and the fix becomes
    // chmod && usermod; the && keeps the second from running if the first failed.
    if (!inGroup) {
        fix += QLatin1String(" && ") + join;
        text += relogin;
    }
    return PortProblem{PortProblemKind::Access, text, fix};
}

bool modemManagerProbes(const PortFacts &port, const SystemFacts &facts)
{
    // All three must hold: the service runs, the port belongs to cdc_acm, and udev does not mark
    // it to be ignored.
    return facts.modemManagerRunning && port.driver == QLatin1String("cdc_acm") &&
           !port.modemManagerIgnores;
}

DoctorPort judgePort(const PortFacts &port, const SystemFacts &facts, const DoctorUser &user)
{
    // Filled by position, so this order must follow DoctorPort's members; most are QString, and a
    // swap would compile unnoticed. The last value comes from the whole system: one unreadable
    // process marks each port judged.
    DoctorPort out{port.path,
                   port.vendorId,
                   port.productId,
                   port.manufacturer,
                   port.product,
                   port.driver,
                   {},
                   facts.unreadableProcesses > 0};
    // Without a node there is no mode to judge and nothing to hold open, so the other checks are
    // skipped.
    if (!port.nodeExists) {
        out.problems << missingNode(port);
        return out;
    }
    if (const auto problem = accessProblem(port, user))
        out.problems << *problem;
    // Settled before the holders are listed so that one cause is not told twice. When the port is
    // not probed, a ModemManager that holds it is still reported as an ordinary busy process.
    const bool probed = modemManagerProbes(port, facts);
    for (const PortHolder &holder : port.holders) {
        // The udev rule below ends ModemManager's hold too.
        if (probed && holder.name == QLatin1String("ModemManager"))
            continue;
        // A process of the judged user can be ended by that user; one of somebody else needs sudo.
        const QString kill =
            (holder.ownerUid == user.uid ? QStringLiteral("kill ") : QStringLiteral("sudo kill ")) +
            QString::number(holder.pid);
        out.problems << PortProblem{
            PortProblemKind::Busy,
            QCoreApplication::translate("PortDoctor",
                                        "Порт %1 занят: его держит процесс %2 (%3). Закройте эту "
                                        "программу или завершите процесс.")
                .arg(port.path)
                .arg(holder.pid)
                .arg(holder.name),
            kill};
    }
    if (probed)
        out.problems << PortProblem{
            PortProblemKind::ModemManager,
            QCoreApplication::translate(
                "PortDoctor",
                "ModemManager опрашивает порт %1 (драйвер cdc_acm, udev не велит ему оставить "
                "этот порт): его AT-команды доходят до терминала и мешают связи. Поставьте "
                "правило udev для USB %2.")
                .arg(port.path, ids(port.vendorId, port.productId)),
            UdevRuleInstallCommand(port.path, port.vendorId, port.productId)};
    return out;
}

PortProblem lostInterface(const LostInterface &lost)
{
    // Both templates take the interface as %1 and the USB ids as %2, so they can be filled in one
    // place below.
    const QString text =
        lost.bound
            ? QCoreApplication::translate("PortDoctor",
                                          "USB-интерфейс %1 (USB %2) взят драйвером cdc_acm, но "
                                          "порт tty не появился.")
            : QCoreApplication::translate("PortDoctor",
                                          "Подключено USB-устройство с интерфейсом CDC ACM %1 "
                                          "(USB %2), но драйвер cdc_acm его не взял, и порта нет.");
    return {PortProblemKind::NodeMissing,
            text.arg(lost.name, ids(lost.vendorId, lost.productId)) + kernelMessagesHint(),
            KernelMessages};
}

} // namespace

DoctorRoots DoctorRoots::under(const QString &root)
{
    // The order is that of DoctorRoots' members, and root is joined as it stands: "/tmp/x" gives
    // "/tmp/x/sys".
    return {root + QLatin1String("/sys"), root + QLatin1String("/proc"),
            root + QLatin1String("/dev"), root + QLatin1String("/run/udev/data")};
}

QString PortProblemKindName(PortProblemKind kind)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new kind. These names also go into the JSON, where a change would break its readers.
    switch (kind) {
    case PortProblemKind::Access:
        return QStringLiteral("access");
    case PortProblemKind::Busy:
        return QStringLiteral("busy");
    case PortProblemKind::ModemManager:
        return QStringLiteral("modemmanager");
    case PortProblemKind::NodeMissing:
        return QStringLiteral("node-missing");
    case PortProblemKind::NoPort:
        return QStringLiteral("no-port");
    case PortProblemKind::Unavailable:
        return QStringLiteral("unavailable");
    }
    return {};
}

QString DoctorPort::description() const
{
    // Unknown parts are left out before joining, so no stray commas appear: a port with only a
    // driver and a product gives "cdc_acm, product".
    QStringList parts;
    if (!vendorId.isEmpty() || !productId.isEmpty())
        parts << QLatin1String("USB ") + ids(vendorId, productId);
    for (const QString &part : {driver, manufacturer, product}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1String(", "));
}

QString DoctorPort::stateText() const
{
    // Known problems come first; the reservation about unseen holders is made only for a port that
    // would otherwise be called healthy.
    if (!problems.isEmpty())
        return QCoreApplication::translate("PortDoctor", "Проблем: %1").arg(problems.size());
    if (holdersUnseen)
        return QCoreApplication::translate("PortDoctor",
                                           "Порт исправен, если его не держит программа другого "
                                           "пользователя: их открытые файлы видны только с sudo "
                                           "(sudo tk4816-cli doctor -p %1).")
            .arg(ShellWord(path));
    return QCoreApplication::translate("PortDoctor", "Порт исправен.");
}

bool DoctorReport::healthy() const
{
    return problemCount() == 0;
}

int DoctorReport::problemCount() const
{
    // Port problems and system-wide ones are added up: ports with 1 and 2 problems plus 1 of the
    // system give 4.
    qsizetype count = problems.size();
    for (const DoctorPort &port : ports)
        count += port.problems.size();
    return int(count);
}

QString DoctorReport::text() const
{
    QString text;
    for (const DoctorPort &port : ports) {
        const QString what = port.description();
        text += what.isEmpty() ? port.path : port.path + QStringLiteral(" — ") + what;
        text += QLatin1Char('\n');
        // stateText is used only for a port without problems; for the others appendProblems lists
        // each one instead of giving their number.
        if (port.problems.isEmpty())
            text += QStringLiteral("    ") + port.stateText() + QLatin1Char('\n');
        appendProblems(text, port.problems);
    }
    if (!problems.isEmpty()) {
        text += QCoreApplication::translate("PortDoctor", "Система") + QLatin1Char('\n');
        appendProblems(text, problems);
    }
    text +=
        healthy()
            ? QCoreApplication::translate("PortDoctor", "Проблем не найдено.")
            : QCoreApplication::translate("PortDoctor", "Найдено проблем: %1.").arg(problemCount());
    text += QLatin1Char('\n');
    return text;
}

QJsonObject DoctorReport::toJson() const
{
    // A port's "healthy" can be true while "holders_checked" is false, so a reader who needs
    // certainty must look at both.
    QJsonArray list;
    for (const DoctorPort &port : ports)
        list.append(QJsonObject{{QStringLiteral("path"), port.path},
                                {QStringLiteral("vendor_id"), textOrNull(port.vendorId)},
                                {QStringLiteral("product_id"), textOrNull(port.productId)},
                                {QStringLiteral("manufacturer"), textOrNull(port.manufacturer)},
                                {QStringLiteral("product"), textOrNull(port.product)},
                                {QStringLiteral("driver"), textOrNull(port.driver)},
                                {QStringLiteral("healthy"), port.problems.isEmpty()},
                                {QStringLiteral("holders_checked"), !port.holdersUnseen},
                                {QStringLiteral("problems"), problemsJson(port.problems)}});
    return {{QStringLiteral("healthy"), healthy()},
            {QStringLiteral("ports"), list},
            {QStringLiteral("problems"), problemsJson(problems)}};
}

DoctorReport JudgePorts(const SystemFacts &facts, const DoctorUser &user)
{
    DoctorReport report;
    for (const PortFacts &port : facts.ports)
        report.ports << judgePort(port, facts, user);
    for (const LostInterface &lost : facts.lostInterfaces)
        report.problems << lostInterface(lost);
    // Reported only if a search not limited to one port found nothing; a lost interface already
    // explains why there is no port.
    if (!facts.onePortAsked && facts.ports.isEmpty() && facts.lostInterfaces.isEmpty())
        report.problems << PortProblem{
            PortProblemKind::NoPort,
            QCoreApplication::translate("PortDoctor",
                                        "Последовательных портов USB нет: терминал не подключен, "
                                        "или система его не видит.") +
                kernelMessagesHint(),
            KernelMessages};
    return report;
}

QString ModeText(uint mode)
{
    QString text;
    // The shifts 6, 3 and 0 pick owner, group and others, so 0660 becomes "rw-rw----"; bits above
    // these nine are ignored.
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift) & 4 ? QLatin1Char('r') : QLatin1Char('-');
        text += (mode >> shift) & 2 ? QLatin1Char('w') : QLatin1Char('-');
        text += (mode >> shift) & 1 ? QLatin1Char('x') : QLatin1Char('-');
    }
    return text;
}

// The user and the environment's ports are read once, at construction; setUser and setExtraPorts
// replace them afterwards.
PortDoctor::PortDoctor()
    : m_user(CurrentDoctorUser())
    , m_extraPorts(EnvironmentPorts(qEnvironmentVariable("TK4816_PORTS")))
{}

QString UdevRuleFor(const QString &vendorId, const QString &productId, QString *error)
{
    // The ids are checked before the template is opened, so a port without ids fails here. "0A1b"
    // passes and "12G4" does not. On failure error is written through unchecked, so it must point
    // to a string; on success it is left untouched.
    static const QRegularExpression HexId(QStringLiteral("^[0-9A-Fa-f]{4}$"));
    for (const QString &id : {vendorId, productId}) {
        if (!HexId.match(id).hasMatch()) {
            *error = QStringLiteral("the USB id \"%1\" is not four hexadecimal digits").arg(id);
            return {};
        }
    }
    // A Qt resource path: the template is compiled into the program, not read from the disk.
    QFile file(QStringLiteral(":/tk4816/70-tk4816.rules.in"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the udev rule is not built into this program");
        return {};
    }
    // udev compares the ids with sysfs's text, which is lower case.
    return QString::fromUtf8(file.readAll())
        .replace(QLatin1String("@VID@"), vendorId.toLower())
        .replace(QLatin1String("@PID@"), productId.toLower());
}

// The assignment takes the exit status of the tool inside $(...), so a failure there stops the &&
// chain before sudo tee. tee does the writing because a plain redirection would be opened by the
// user's own shell, without root's rights. The trigger at the end applies the reloaded rules to
// devices already connected. Ids 1234 and 5678 give the file 70-tk4816-1234-5678.rules.
QString UdevRuleInstallCommand(const QString &port, const QString &vendorId,
                               const QString &productId)
{
    // The rule is taken whole before anything is written: a port without ids
    // must not leave an empty rules file behind.
    return QStringLiteral("rule=$(tk4816-cli doctor --udev-rule -p %1) && echo \"$rule\" | "
                          "sudo tee /etc/udev/rules.d/70-tk4816-%2.rules >/dev/null && "
                          "sudo udevadm control --reload-rules && sudo udevadm trigger")
        .arg(ShellWord(port),
             ShellWord(vendorId.toLower() + QLatin1Char('-') + productId.toLower()));
}

QString ShellWord(const QString &text)
{
    // These characters mean nothing special to a shell inside an argument. Empty text does not
    // match, so it comes out as a pair of quotes and still counts as one word.
    static const QRegularExpression Plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (Plain.match(text).hasMatch())
        return text;
    QString quoted = text;
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace tk
