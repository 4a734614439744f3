/*
 * Runs PortDoctor over a made-up system tree and checks its report: which ports it lists, which
 * problems it finds and in what order, which commands it offers, and how it reads as text and
 * JSON. Such a test fills a SystemFixture, hands the doctor its roots and user, and then calls
 * examine(). Two tests skip the gathering and pass hand-filled SystemFacts to JudgePorts, and one
 * looks at a real pty through the real /proc. The udev rule and shell quoting helpers are tested
 * on their own, from tables of rows.
 */
#include "link/portdoctor.h"
#include "link/portdoctorfacts.h"
#include "link/ptypair.h"
#include "support/systemfixture.h"

#include <QJsonArray>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tk;

namespace {

// Keeps the order and the duplicates, so comparing the result with a list checks which problem
// comes first as well as which are present.
QStringList kindsOf(const QList<PortProblem> &problems)
{
    QStringList kinds;
    for (const PortProblem &p : problems)
        kinds << PortProblemKindName(p.kind);
    return kinds;
}

// The user's own group 4242 goes in front of those passed: engineer({20}) is in groups 4242 and
// 20, engineer() in 4242 alone, which no other part of these tests gives to a port.
DoctorUser engineer(QList<uint> groups = {})
{
    groups.prepend(4242);
    return {4242, QStringLiteral("engineer"), groups, false};
}

// The port goes in as given, so a caller whose port needs quoting must pass it quoted. The rule is
// captured before anything is written: if the doctor fails, && stops the chain before tee can
// empty the rules file, which a direct pipe would not prevent. It is tee that runs under sudo,
// because a plain redirection would be opened with the user's own rights.
QString installCommand(const QString &port, const QString &ids = QStringLiteral("abcd-0123"))
{
    return "rule=$(tk4816-cli doctor --udev-rule -p " + port +
           ") && echo \"$rule\" | sudo tee /etc/udev/rules.d/70-tk4816-" + ids +
           ".rules >/dev/null && sudo udevadm control --reload-rules && sudo udevadm trigger";
}

} // namespace

// QTest runs the slots in the order declared and calls a slot's _data partner first, then the slot
// once for each row. The class has no fields: each test builds its own fixture and doctor, so no
// test depends on another.
class TstPortDoctor : public QObject
{
    Q_OBJECT
private slots:
    void listsUsbSerialPorts();
    void problemsOfAPort_data();
    void problemsOfAPort();
    void problemsOfNoSinglePort_data();
    void problemsOfNoSinglePort();
    void findsTheProcessHoldingAPty();
    void udevRuleTakesOnlyHexIds_data();
    void udevRuleTakesOnlyHexIds();
    void commandsQuoteWhatTheShellWouldSplit_data();
    void commandsQuoteWhatTheShellWouldSplit();
    void systemGroupsAreNotOffered();
    void unseenHoldersAreSaid();
};

// USB serial ports of both kinds with their ids, names and drivers; no
// console or on-board port; TK4816_PORTS's paths after them, a link to a
// listed port not twice.
void TstPortDoctor::listsUsbSerialPorts()
{
    SystemFixture sys;
    QVERIFY(sys.isValid());
    const QString acm = sys.addAcmPort(0, "abcd", "0123");
    // The names are given to USB device 1-1 and expected below on the ACM port, which is how the
    // test sees that the doctor climbs from a tty to its USB device. The converter gets no names.
    sys.describeUsb("1-1", "ТК Телематика", "TK-4816");
    const QString converter = sys.addConverterPort(0, "0403", "6001");
    const QString extra = sys.path("extra-pty");
    // No sysfs entry describes this path, so it can reach the report only through setExtraPorts,
    // with no ids and an empty description.
    sys.write("extra-pty");
    // Resolves to the ACM node that sysfs already yields. Passed as an extra port below, it must
    // not add an entry: two sysfs ports and two extras make three ports, not four.
    QFile::link(acm, sys.path("acm-link"));
    QDir().mkpath(sys.path("dev/serial/by-id"));
    // The target is relative to the link's own directory: two levels up from dev/serial/by-id is
    // dev, so it leads to dev/ttyACM0 inside the fixture.
    QFile::link("../../ttyACM0", sys.path("dev/serial/by-id/usb-TK-4816-if00"));

    PortDoctor doctor;
    doctor.setRoots(sys.roots());
    // Root passes whatever the modes of the fixture's files are, so no access problem can disturb
    // a test that is about listing.
    doctor.setUser({0, QStringLiteral("root"), {0}, false});
    doctor.setExtraPorts({sys.path("acm-link"), extra});
    const DoctorReport report = doctor.examine();

    // The order is part of the check: the ACM port, then the converter, then the extra path. The
    // indexes used below rely on it.
    QCOMPARE(report.ports.size(), 3);
    const DoctorPort &a = report.ports[0];
    QCOMPARE(a.path, acm);
    QCOMPARE(QStringList({a.vendorId, a.productId, a.driver, a.manufacturer, a.product}),
             QStringList({"abcd", "0123", "cdc_acm", "ТК Телематика", "TK-4816"}));
    const DoctorPort &c = report.ports[1];
    QCOMPARE(c.path, converter);
    QCOMPARE(QStringList({c.vendorId, c.productId, c.driver}),
             QStringList({"0403", "6001", "ftdi_sio"}));
    QCOMPARE(report.ports[2].path, extra);
    QCOMPARE(report.ports[2].description(), QString());
    QVERIFY(report.healthy());
    QVERIFY(report.problems.isEmpty());
    QCOMPARE(report.text().count(QStringLiteral("    Порт исправен.\n")), 3);
    QVERIFY(report.text().startsWith(acm + " — USB abcd:0123, cdc_acm, ТК Телематика, TK-4816\n"));
    QVERIFY(report.text().endsWith(QStringLiteral("Проблем не найдено.\n")));

    const QJsonObject json = report.toJson();
    QCOMPARE(json["healthy"].toBool(), true);
    const QJsonArray ports = json["ports"].toArray();
    QCOMPARE(ports.size(), 3);
    QCOMPARE(ports[0]["vendor_id"].toString(), QStringLiteral("abcd"));
    QCOMPARE(ports[1]["driver"].toString(), QStringLiteral("ftdi_sio"));
    // isNull() is false for a missing key, so the key must be there with an explicit null for a
    // port whose ids are unknown.
    QVERIFY(ports[2]["vendor_id"].isNull());
    QCOMPARE(ports[2]["problems"].toArray().size(), 0);

    // One port by its name, and by a by-id link, is the same sysfs port.
    for (const QString &asked : {QStringLiteral("ttyUSB0"), converter}) {
        const DoctorReport one = doctor.examine(asked);
        // Asking for a port narrows the report to it: the other sysfs port and both extras set
        // above must stay out.
        QCOMPARE(one.ports.size(), 1);
        QCOMPARE(one.ports[0].path, converter);
        QCOMPARE(one.ports[0].vendorId, QStringLiteral("0403"));
    }
    const DoctorReport byId = doctor.examine(sys.path("dev/serial/by-id/usb-TK-4816-if00"));
    QCOMPARE(byId.ports.size(), 1);
    QCOMPARE(byId.ports[0].productId, QStringLiteral("0123"));
    QVERIFY(byId.healthy());
}

// Each row describes one port and one user, and lists the expected problem kinds in report order.
// An empty list means a healthy port, and then the fix column is not looked at. The fix keeps %1
// and %2 because the node's path and group are known only once the fixture exists.
void TstPortDoctor::problemsOfAPort_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("user");   // group: in the node's group; other; owner; root
    QTest::addColumn<QString>("holder"); // a process holding the node
    QTest::addColumn<bool>("modemManager");
    QTest::addColumn<bool>("ignored"); // udev marks the port for ModemManager to leave
    QTest::addColumn<bool>("node");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("fix"); // the first problem's; %1 the node, %2 its group

    // The default ids, abcd-0123, are those of the port that the test adds, so they match the
    // rules file name in the offered command.
    const QString install = installCommand("%1");
    QTest::newRow("works") << 0660 << "group"
                           << "" << false << false << true << QStringList() << "";
    QTest::newRow("the owner's alone") << 0600 << "owner"
                                       << "" << false << false << true << QStringList() << "";
    // Root gets through with no permission bit set, so the verdict cannot be read from the mode
    // alone.
    QTest::newRow("root passes 000") << 0000 << "root"
                                     << "" << false << false << true << QStringList() << "";
    QTest::newRow("not in the group")
        << 0660 << "other"
        << "" << false << false << true << QStringList{"access"} << "sudo usermod -aG %2 engineer";
    // A member of the group can read at 0640 but not write, and a port needs both. The membership
    // is already there, so the fix changes the mode and leaves out usermod.
    QTest::newRow("group may not write")
        << 0640 << "group"
        << "" << false << false << true << QStringList{"access"} << "sudo chmod g+rw %1";
    // Either command alone would leave the user shut out: the group has no rights, and the user is
    // not in the group. The fix therefore joins both with &&.
    QTest::newRow("000, not in the group") << 0000 << "other"
                                           << "" << false << false << true << QStringList{"access"}
                                           << "sudo chmod g+rw %1 && sudo usermod -aG %2 engineer";
    QTest::newRow("others may") << 0666 << "other"
                                << "" << false << false << true << QStringList() << "";
    QTest::newRow("held") << 0660 << "group"
                          << "minicom" << false << false << true << QStringList{"busy"}
                          << "sudo kill 4321";
    QTest::newRow("ModemManager probes")
        << 0660 << "group"
        << "" << true << false << true << QStringList{"modemmanager"} << install;
    // Same system as the row above except for the udev mark, which alone must silence the problem.
    QTest::newRow("ModemManager told to leave it")
        << 0660 << "group"
        << "" << true << true << true << QStringList() << "";
    // ModemManager with the port open counts as a modemmanager problem and not as busy too. The
    // fix is the udev rule, since killing the process would not keep a restarted one away.
    QTest::newRow("ModemManager holds it")
        << 0660 << "group"
        << "ModemManager" << true << false << true << QStringList{"modemmanager"} << install;
    // ModemManager runs here as well, yet a missing node is the one problem reported: access,
    // holders and probing mean nothing without a node.
    QTest::newRow("node missing") << 0660 << "group"
                                  << "" << true << false << false << QStringList{"node-missing"}
                                  << "sudo dmesg | tail -n 30";
    // Fixes the order of the kinds: access, busy, modemmanager. The fix column holds only the
    // first one's command, the access fix.
    QTest::newRow("all at once") << 0000 << "other"
                                 << "minicom" << true << false << true
                                 << QStringList{"access", "busy", "modemmanager"}
                                 << "sudo chmod g+rw %1 && sudo usermod -aG %2 engineer";
}

void TstPortDoctor::problemsOfAPort()
{
    QFETCH(int, mode);
    QFETCH(QString, user);
    QFETCH(QString, holder);
    QFETCH(bool, modemManager);
    QFETCH(bool, ignored);
    QFETCH(bool, node);
    QFETCH(QStringList, kinds);
    QFETCH(QString, fix);

    SystemFixture sys;
    const QString acm = sys.addAcmPort(0, "abcd", "0123", node);
    if (node) {
        // chmod sets the bits exactly, with no umask taking part, so a row's 0666 really is 0666
        // on the node.
        QCOMPARE(::chmod(QFile::encodeName(acm).constData(), mode_t(mode)), 0);
        // Root's files are in group root, which is never offered; a port's is dialout.
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(acm).constData(), uid_t(-1), gid_t(20)), 0);
    }
    // Read after chmod and chown, so that the owner and group used for the user and the expected
    // command are the final ones. Without a node there is nothing to read, and the one such row
    // needs neither.
    const QFileInfo info(acm);
    if (!holder.isEmpty())
        sys.addProcess(4321, holder.toUtf8(), {acm});
    // In the row where ModemManager is the holder, process 4321 already carries that name, so a
    // second one is not added.
    if (modemManager && holder != "ModemManager")
        sys.addProcess(987, "ModemManager");
    sys.addProcess(1, "systemd");
    // The key is the device's major and minor number, 166:0 being ttyACM0 on Linux. The vendor id
    // line is in both variants, so the rows differ only in what they tell ModemManager.
    sys.addUdevEntry("166:0", ignored ? "E:ID_VENDOR_ID=abcd\nE:ID_MM_DEVICE_IGNORE=1\n"
                                      : "E:ID_VENDOR_ID=abcd\nE:ID_MM_CANDIDATE=1\n");

    PortDoctor doctor;
    doctor.setRoots(sys.roots());
    // Keeps the report to the one fixture port, which the size check and ports.first() below count
    // on.
    doctor.setExtraPorts({});
    if (user == "root")
        doctor.setUser({0, "root", {0}, false});
    else if (user == "owner")
        doctor.setUser({info.ownerId(), "owner", {4242}, false});
    else
        doctor.setUser(engineer(user == "group" ? QList<uint>{info.groupId()} : QList<uint>{}));
    const DoctorReport report = doctor.examine();

    QCOMPARE(report.ports.size(), 1);
    const DoctorPort &port = report.ports.first();
    QCOMPARE(kindsOf(port.problems), kinds);
    QCOMPARE(report.healthy(), kinds.isEmpty());
    // What is wrong with one port belongs to that port. The report's own list is for findings that
    // fit no listed port.
    QVERIFY(report.problems.isEmpty());
    if (kinds.isEmpty())
        return;
    // The copy is needed because replace() edits the string in place.
    QCOMPARE(port.problems.first().fix,
             QString(fix).replace("%1", acm).replace("%2", info.group()));
    for (const PortProblem &problem : port.problems)
        QVERIFY2(problem.text.contains(acm), qPrintable(problem.text));
    const QString text = report.text();
    QVERIFY(!text.contains(QStringLiteral("Порт исправен.")));
    // A look at the kernel's messages fixes nothing: it is not called a fix.
    const QString label = kinds.first() == "node-missing" ? QStringLiteral("    Проверить: ")
                                                          : QStringLiteral("    Исправить: ");
    QVERIFY2(text.contains(label + port.problems.first().fix + '\n'), qPrintable(text));
    // With the report's own list empty, the total equals this port's count: three in the row with
    // all at once.
    QVERIFY(text.endsWith(QStringLiteral("Найдено проблем: %1.\n").arg(kinds.size())));
    // Looks busy up by position because it need not come first: in the row with all at once,
    // access stands before it.
    if (kinds.contains("busy"))
        QVERIFY(port.problems[kinds.indexOf("busy")].text.contains("4321 (minicom)"));
}

// Each row leads to exactly one problem, either in the report's own list or on a port, and the two
// kinds columns say which.
void TstPortDoctor::problemsOfNoSinglePort_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("asked"); // the port asked for, or all
    QTest::addColumn<QStringList>("systemKinds");
    QTest::addColumn<QStringList>("portKinds");
    QTest::addColumn<QString>("mentioned"); // in the first problem's text

    QTest::newRow("nothing plugged in")
        << ""
        << "" << QStringList{"no-port"} << QStringList() << "Последовательных портов USB нет";
    QTest::newRow("ACM interface without a driver")
        << "unbound"
        << "" << QStringList{"node-missing"} << QStringList() << "1-5:1.0 (USB abcd:0123)";
    // A driver is bound here, yet no tty came of it. To the user that is the same as the row
    // above, so kind and text are the same.
    QTest::newRow("cdc_acm made no tty")
        << "bound"
        << "" << QStringList{"node-missing"} << QStringList() << "1-5:1.0 (USB abcd:0123)";
    QTest::newRow("CDC Ethernet is no serial port")
        << "ethernet"
        << "" << QStringList{"no-port"} << QStringList() << "";
    QTest::newRow("kernel port without its node")
        << "nonode"
        << "" << QStringList() << QStringList{"node-missing"} << "ttyACM0";
    // Asking by name puts the absent port itself into the report with node-missing, where an empty
    // system examined as a whole gives no-port.
    QTest::newRow("asked for a port that is not there")
        << ""
        << "ttyACM7" << QStringList() << QStringList{"node-missing"} << "ttyACM7 нет";
}

void TstPortDoctor::problemsOfNoSinglePort()
{
    QFETCH(QString, setup);
    QFETCH(QString, asked);
    QFETCH(QStringList, systemKinds);
    QFETCH(QStringList, portKinds);
    QFETCH(QString, mentioned);

    SystemFixture sys;
    // The fourth argument separates the rows: 0202 is the USB class and subclass of a CDC ACM
    // interface, 0206 that of CDC Ethernet, which must not count as a lost serial port.
    if (setup == "unbound")
        sys.addUsbInterface("1-5", "abcd", "0123", "0202", QString());
    else if (setup == "bound")
        sys.addUsbInterface("1-5", "abcd", "0123", "0202", "cdc_acm");
    else if (setup == "ethernet")
        sys.addUsbInterface("1-5", "0b95", "1790", "0206", "cdc_ether");
    else if (setup == "nonode")
        sys.addAcmPort(0, "abcd", "0123", false);

    PortDoctor doctor;
    doctor.setRoots(sys.roots());
    doctor.setUser({0, "root", {0}, false});
    doctor.setExtraPorts({});
    const DoctorReport report = doctor.examine(asked);

    QCOMPARE(kindsOf(report.problems), systemKinds);
    QStringList kinds;
    for (const DoctorPort &port : report.ports)
        kinds << kindsOf(port.problems);
    QCOMPARE(kinds, portKinds);
    // Problems outside any port count too: a report with no ports at all must not pass as healthy.
    QVERIFY(!report.healthy());
    // The two comparisons above have shown that one of the lists holds the row's problem, so
    // first() does not meet an empty list.
    const PortProblem &first =
        report.problems.isEmpty() ? report.ports.first().problems.first() : report.problems.first();
    QVERIFY2(first.text.contains(mentioned), qPrintable(first.text));
    QCOMPARE(first.fix, QStringLiteral("sudo dmesg | tail -n 30"));
    QVERIFY(first.text.contains("journalctl -k -n 30"));
}

// A real pty held by a child process, found through the real /proc.
void TstPortDoctor::findsTheProcessHoldingAPty()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    SystemFixture sys;
    PortDoctor doctor;
    // Real /proc and /dev, but sysfs and udev data from the empty fixture, so the machine's own
    // serial ports and udev marks stay out of the result.
    doctor.setRoots({sys.path("sys"), "/proc", "/dev", sys.path("run/udev/data")});
    doctor.setUser({0, "root", {0}, false});
    // The look before the child starts must be healthy. That ties the busy found later to the
    // child and not to the test process, which keeps the pair alive.
    QVERIFY(doctor.examine(pty.path()).healthy());

    QProcess child;
    // The pty becomes the child's standard input, so a link to it appears in the child's fd
    // directory under /proc. sleep never reads it and just keeps it open.
    child.setStandardInputFile(pty.path());
    child.start("sleep", {"30"});
    // Waits until the child has become sleep. Looked at earlier, the process could still carry the
    // test program's name.
    QVERIFY(child.waitForStarted(5000));
    const qint64 pid = child.processId();
    const DoctorReport report = doctor.examine(pty.path());
    // Stopped before the checks, because a failed QCOMPARE leaves the function at once.
    child.kill();
    child.waitForFinished(5000);

    QCOMPARE(report.ports.size(), 1);
    QCOMPARE(kindsOf(report.ports[0].problems), QStringList{"busy"});
    const PortProblem &busy = report.ports[0].problems[0];
    QVERIFY2(busy.text.contains(QStringLiteral("%1 (sleep)").arg(pid)), qPrintable(busy.text));
    // Only the end is compared, which leaves open whether sudo stands in front.
    QVERIFY(busy.fix.endsWith(QStringLiteral("kill %1").arg(pid)));
}

void TstPortDoctor::udevRuleTakesOnlyHexIds_data()
{
    QTest::addColumn<QString>("vendorId");
    QTest::addColumn<QString>("productId");
    QTest::addColumn<bool>("made");

    QTest::newRow("lower case") << "abcd"
                                << "0123" << true;
    QTest::newRow("upper case, as udev wants it lower") << "ABCD"
                                                        << "00FF" << true;
    QTest::newRow("five digits") << "abcde"
                                 << "0123" << false;
    QTest::newRow("not hex") << "abcd"
                             << "01g3" << false;
    QTest::newRow("empty") << ""
                           << "0123" << false;
    // Here and in the next row the bad id is four characters long, so a length check alone would
    // pass it. In a rule, a quote would end the matched value early and a line end would break the
    // line in two.
    QTest::newRow("a quote") << "ab\"c"
                             << "0123" << false;
    QTest::newRow("a line end") << "abcd"
                                << "012\n"
                                << false;
}

void TstPortDoctor::udevRuleTakesOnlyHexIds()
{
    QFETCH(QString, vendorId);
    QFETCH(QString, productId);
    QFETCH(bool, made);

    QString error;
    // A refused id gives an empty rule and a reason in error; the rule and the reason are checked
    // in separate branches.
    const QString rule = UdevRuleFor(vendorId, productId, &error);
    QCOMPARE(!rule.isEmpty(), made);
    if (!made) {
        QVERIFY(error.contains("four hexadecimal digits"));
        return;
    }
    QFile shipped(QStringLiteral(TK_UDEV_RULE_PATH));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The expected rule is the shipped file with both placeholders filled in lower case, so ABCD
    // and 00FF must come out as abcd and 00ff. An edit to the shipped file needs no change here.
    QString expected = QString::fromUtf8(shipped.readAll());
    expected.replace("@VID@", vendorId.toLower()).replace("@PID@", productId.toLower());
    QCOMPARE(rule, expected);
    // Catches what the comparison above cannot: if the file lost its placeholders, both sides
    // would still be equal, but the ids would be missing.
    QVERIFY(rule.contains(QStringLiteral("ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\"")
                              .arg(vendorId.toLower(), productId.toLower())));
}

// A port or user name reaches a command line the user pastes: the shell must
// read it back as the one word it was.
void TstPortDoctor::commandsQuoteWhatTheShellWouldSplit_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("quoted");

    QTest::newRow("device path") << "/dev/ttyACM0" << false;
    QTest::newRow("by-id link") << "/dev/serial/by-id/usb-TK_4816:00-if00" << false;
    QTest::newRow("space") << "/tmp/my port" << true;
    QTest::newRow("command in it") << "/tmp/x;rm -rf ~" << true;
    // A single quote cannot stand inside single quotes, so merely wrapping the word in them would
    // not do.
    QTest::newRow("quote") << "/tmp/it's" << true;
    // Double quotes would not be enough: the shell still runs both forms of substitution inside
    // them.
    QTest::newRow("substitution") << "$(id)`id`" << true;
}

void TstPortDoctor::commandsQuoteWhatTheShellWouldSplit()
{
    QFETCH(QString, word);
    QFETCH(bool, quoted);

    const QString shell = ShellWord(word);
    // Quoting happens only where needed, so the usual device paths appear in commands just as the
    // user knows them.
    QCOMPARE(shell != word, quoted);
    QProcess sh;
    // A real shell reads the word back. Unquoted, /tmp/my port would reach printf as two arguments
    // and print /tmp/myport, so a split shows up as a difference.
    sh.start("sh", {"-c", "printf '%s' " + shell});
    QVERIFY(sh.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), word);
    // UdevRuleInstallCommand takes the raw word and quotes it itself, while the helper on the
    // right needs it already quoted.
    QCOMPARE(UdevRuleInstallCommand(word, "abcd", "0123"), installCommand(shell));
}

// Root's or tty's group gives far more than a port: the port is handed to
// the user instead.
void TstPortDoctor::systemGroupsAreNotOffered()
{
    SystemFacts facts;
    PortFacts port;
    port.path = QStringLiteral("/dev/ttyACM0");
    port.nodeExists = true;
    // Owner and group may read and write, others may not. The engineer is in neither group tried
    // below, so access is refused each time and only the choice of fix is in question.
    port.mode = 0660;
    for (const auto &[gid, name] : {std::pair{0u, "root"}, std::pair{5u, "tty"}}) {
        port.groupId = gid;
        port.groupName = QLatin1String(name);
        // Replaces the list instead of adding to it, so ports[0] is the port of this round.
        facts.ports = {port};
        const DoctorReport report = JudgePorts(facts, engineer());
        QCOMPARE(kindsOf(report.ports[0].problems), QStringList{"access"});
        QCOMPARE(report.ports[0].problems[0].fix,
                 QStringLiteral("sudo chown engineer /dev/ttyACM0"));
    }
}

// Other users' open files are hidden from a user: a port without a seen
// holder is not called working without saying so.
void TstPortDoctor::unseenHoldersAreSaid()
{
    SystemFacts facts;
    PortFacts port;
    port.path = QStringLiteral("/dev/ttyACM0");
    port.nodeExists = true;
    // Everyone may use the node, so the two judgements below differ only in the count of
    // unreadable processes.
    port.mode = 0666;
    facts.ports = {port};
    QCOMPARE(JudgePorts(facts, engineer()).ports[0].stateText(), QStringLiteral("Порт исправен."));
    facts.unreadableProcesses = 3;
    const DoctorReport report = JudgePorts(facts, engineer());
    // Not having seen every process is a caveat and not a problem: the report stays healthy and
    // only its wording changes.
    QVERIFY(report.healthy());
    QVERIFY2(report.text().contains("если его не держит программа другого пользователя") &&
                 report.text().contains("sudo tk4816-cli doctor -p /dev/ttyACM0"),
             qPrintable(report.text()));
    // The default of true makes a missing key fail as well: holders_checked has to be there and be
    // false.
    QCOMPARE(report.toJson()["ports"].toArray()[0].toObject()["holders_checked"].toBool(true),
             false);
}

// Needs no display: this main creates a QCoreApplication. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstPortDoctor)
#include "tst_portdoctor.moc"
