/*
 * Drives TSerialComm over pseudo-terminal pairs, with the test at the far end in place of a
 * device, and checks the functions that list and probe ports. A pty test sets the port, calls
 * Open(), and then writes from one end and looks at the other. Received bytes come as
 * OnDataAvailable signals, so a test that reads attaches its spy before the far end writes and
 * lets the event loop run. The listing tests use a temporary directory shaped like sysfs and
 * colon-separated path lists.
 */
#include "link/portenumeration.h"
#include "link/serialcomm.h"
#include "ptypair.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

class TstSerialComm : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void openAtLineRateOnPty();
    void receives_data();
    void receives();
    void writes();
    void closeThenOpenAtOnce();
    void secondOpenRefused();
    void writeOnClosedPortIsLost();
    void cdcAcmPortsFromSysfs();
    void environmentPorts_data();
    void environmentPorts();
    void probeSkipsPortsThatDoNotOpen();
};

void TstSerialComm::defaults()
{
    TSerialComm comm;
    QCOMPARE(comm.Port(), QStringLiteral("COM1"));
    QCOMPARE(comm.BaudRate(), 9600);
    QCOMPARE(comm.Parity(), no_parity);
    QCOMPARE(comm.RTS(), false);
    comm.SetBaudRate(7372800); // closed: only stored
    QCOMPARE(comm.BaudRate(), 7372800);
    QVERIFY(!comm.isOpen());
}

void TstSerialComm::openAtLineRateOnPty()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TSerialComm comm;
    comm.SetPort(pty.path());
    comm.SetBaudRate(7372800);
    comm.SetRTS(true); // a pty refuses modem lines; that must not fail the open
    QVERIFY2(comm.Open(), qPrintable(comm.errorText()));
    QVERIFY(comm.isOpen());
}

// Bytes from the far end, in as many batches as the pty hands them over.
void TstSerialComm::receives_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Three frames of 11 bytes, 33 in all, sent back to back.
    QTest::newRow("three frames") << QByteArray::fromHex("b55ba55a030080030095a2").repeated(3);
    QByteArray block(3000, '\0');
    // 7 shares no factor with 256, so each run of 256 bytes goes through every value. Among them
    // are the control characters that a terminal not in raw mode would swallow or change.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    QTest::newRow("3000 bytes of every value") << block;
}

void TstSerialComm::receives()
{
    QFETCH(QByteArray, bytes);
    PtyPair pty;
    TSerialComm comm;
    comm.SetPort(pty.path());
    QVERIFY(comm.Open());
    QSignalSpy spy(&comm, &TSerialComm::OnDataAvailable);
    QVERIFY(pty.write(bytes));
    QByteArray received;
    // Takes the queued signals first and waits only when there are none, because one signal may
    // carry just part of the data. After five seconds of silence the loop ends and the comparison
    // fails.
    while (received.size() < bytes.size() && (!spy.isEmpty() || spy.wait(5000)))
        received += spy.takeFirst().at(0).toByteArray();
    QCOMPARE(received, bytes);
}

void TstSerialComm::writes()
{
    PtyPair pty;
    TSerialComm comm;
    comm.SetPort(pty.path());
    QVERIFY(comm.Open());
    const QByteArray out = QByteArray::fromHex("b55ba55a020002014c6b");
    QCOMPARE(comm.Write(out.constData(), out.size()), qint64(out.size()));
    QCOMPARE(pty.read(out.size()), out);
}

void TstSerialComm::closeThenOpenAtOnce()
{
    PtyPair pty;
    TSerialComm comm;
    comm.SetPort(pty.path());
    QVERIFY(comm.Open());
    QSignalSpy spy(&comm, &TSerialComm::OnDataAvailable);
    // No events are processed between this write and Close(), so the bytes are still undelivered
    // when the port closes. They must not turn up after the second Open().
    QVERIFY(pty.write("stale"));
    comm.Close();
    QVERIFY(comm.Open()); // purges what came before
    QVERIFY(pty.write("fresh"));
    QVERIFY(spy.wait(5000));
    QByteArray received;
    for (const QList<QVariant> &call : spy)
        received += call.at(0).toByteArray();
    QCOMPARE(received, QByteArray("fresh"));
}

void TstSerialComm::secondOpenRefused()
{
    PtyPair pty;
    TSerialComm first;
    first.SetPort(pty.path());
    QVERIFY(first.Open());
    TSerialComm second;
    second.SetPort(pty.path());
    // On Linux a privileged process can open a terminal that is in exclusive mode, so for root the
    // second open may succeed and there is no refusal to check.
    if (second.Open())
        QSKIP("this platform lets the test's user open a port twice");
    QVERIFY(!second.isOpen());
    // The failed attempt must not disturb the port that is already open.
    QVERIFY(first.isOpen());
}

void TstSerialComm::writeOnClosedPortIsLost()
{
    TSerialComm comm;
    QCOMPARE(comm.Write("abc", 3), qint64(0));
    // Nothing to compare: the test passes if sending a frame to a closed port simply returns.
    SendFrame(&comm, QByteArray::fromHex("0201"));
}

void TstSerialComm::cdcAcmPortsFromSysfs()
{
    QTemporaryDir root;
    QDir dir(root.path());
    QVERIFY(dir.mkpath("drivers/cdc_acm") && dir.mkpath("drivers/serial8250"));
    // Mimics sysfs, where device/driver is a link and the driver's name is the last part of its
    // target. An empty driver makes a tty without that link, as a virtual console is.
    const auto addTty = [&](const QString &name, const QString &driver) {
        QVERIFY(dir.mkpath("tty/" + name + "/device"));
        if (!driver.isEmpty())
            QVERIFY(QFile::link(root.path() + "/drivers/" + driver,
                                root.path() + "/tty/" + name + "/device/driver"));
    };
    // Created in reverse, while the result is expected in name order.
    addTty("ttyACM1", "cdc_acm");
    addTty("ttyACM0", "cdc_acm");
    addTty("ttyS0", "serial8250");
    addTty("tty1", QString());
    QCOMPARE(CdcAcmPorts(root.path() + "/tty"), QStringList({"/dev/ttyACM0", "/dev/ttyACM1"}));
    // A missing directory gives an empty list and not a failure.
    QCOMPARE(CdcAcmPorts(root.path() + "/missing"), QStringList());
}

void TstSerialComm::environmentPorts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("unset") << QString() << QStringList();
    QTest::newRow("one") << "/dev/pts/4" << QStringList{"/dev/pts/4"};
    // The leading, doubled and trailing colons make five parts, three of them empty, which leaves
    // two paths.
    QTest::newRow("several, empty parts skipped")
        << ":/tmp/tk-sim::/dev/ttyUSB0:" << QStringList{"/tmp/tk-sim", "/dev/ttyUSB0"};
}

void TstSerialComm::environmentPorts()
{
    QFETCH(QString, value);
    QFETCH(QStringList, ports);
    QCOMPARE(EnvironmentPorts(value), ports);
}

void TstSerialComm::probeSkipsPortsThatDoNotOpen()
{
    PtyPair a;
    PtyPair b;
    QTemporaryDir dir;
    // Exists and can be opened as a file, but is no terminal, so a probe has to notice more than a
    // missing path.
    const QString plainFile = dir.filePath("not-a-tty");
    QFile f(plainFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    qputenv("TK4816_PORTS",
            (a.path() + ":/dev/no-such-port:" + plainFile + ":" + b.path()).toLocal8Bit());
    // Listing only reports what the variable names, so the port that does not exist is in the
    // list. Sorting out is left to ProbePorts.
    const QStringList listed = ListTerminalPorts();
    QVERIFY(listed.contains(a.path()) && listed.contains("/dev/no-such-port"));

    TSerialComm comm;
    const QStringList usable = ProbePorts(comm, listed);
    QVERIFY(usable.contains(a.path()) && usable.contains(b.path()));
    QVERIFY(!usable.contains("/dev/no-such-port") && !usable.contains(plainFile));
    // ProbePorts tries the paths through the caller's object and must leave it closed, ready for a
    // port of the caller's choice.
    QVERIFY(!comm.isOpen());

    // A port held open elsewhere is skipped where exclusive access is enforced.
    TSerialComm holder;
    holder.SetPort(a.path());
    QVERIFY(holder.Open());
    TSerialComm second;
    second.SetPort(a.path());
    // Finds out whether this system refuses a second open, and the probe is then expected to
    // agree. second is closed again so that only holder keeps the port.
    const bool exclusive = !second.Open();
    second.Close();
    QCOMPARE(ProbePorts(comm, {a.path(), b.path()}).contains(a.path()), !exclusive);
    // The variable belongs to the whole process, so it is removed for whatever runs next.
    qunsetenv("TK4816_PORTS");
}

QTEST_GUILESS_MAIN(TstSerialComm)
#include "tst_serialcomm.moc"
