// The checked write of a device session against terminals played in-process,
// on time moved by hand: every fault of one chunk, in both directions, ends
// with the terminal holding the block and the session saying so, or holding
// what it held and the session saying that.
#include "config/configcodec.h"
#include "config/startupmodel.h"
#include "inprocesslink.h"
#include "session/devicesession.h"
#include "simoptions.h"
#include "support/recordingprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tk;
using namespace std::chrono_literals;

namespace {

QByteArray heldBlock(InProcessLink &link)
{
    QFile file(QDir(link.terminal().statePath()).filePath(QStringLiteral("config.bin")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One session over one in-process terminal; nothing runs on its own.
struct Bench
{
    explicit Bench(const SimOptions &options, const QString &backups)
        : link(options)
    {
        link.terminal().setManualTime(true);
        session.setAutoTick(false);
        session.setPrompter(&prompter);
        PrepareStartupModel(session.model(), {}, &prompter);
        session.terminal().setLink(&link);
        session.checkedWrite().setBackupRoot(backups);
        session.checkedWrite().setCandidates([] { return QStringList(); });
    }

    // One 200 ms step of everything: the session's time, then the
    // terminal's, which delivers what it says meanwhile.
    void step()
    {
        session.ticker().advance(200ms);
        link.terminal().advance(200ms);
    }

    InProcessLink link;
    RecordingPrompter prompter;
    DeviceSession session;
};

SimOptions optionsWith(const QStringList &faults)
{
    SimOptions o;
    for (qsizetype i = 0; i + 1 < faults.size(); i += 2) {
        const QString &name = faults[i];
        const int value = faults[i + 1].toInt();
        if (name == "lose-write-chunk")
            o.loseWriteChunk = value;
        else if (name == "lose-write-ack")
            o.loseWriteAck = value;
        else if (name == "drop-write-ack")
            o.dropWriteAck = value;
        else if (name == "delay-write-ack")
            o.writeAckDelayMs = value;
        else if (name == "restart-after-write")
            o.restartAfterWriteS = value;
        else if (name == "alter-written-byte")
            o.alterWrittenByte = value;
        else
            qFatal("unknown fault %s", qPrintable(name));
    }
    return o;
}

} // namespace

class TstDeviceSession : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void checkedWrite_data();
    void checkedWrite();
    void withoutReadingBack_data();
    void withoutReadingBack();
    void fourSessionsAtOnce();
    void silenceOnTheSessionsTime();
    void readButtonsFollowTheLink();

private:
    QTemporaryDir m_dir;
};

void TstDeviceSession::checkedWrite_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("verdict"); // WriteVerdict
    QTest::addColumn<bool>("holdsNew");
    QTest::addColumn<int>("attempts");

    const int verified = int(WriteVerdict::Verified);
    const int failed = int(WriteVerdict::Failed);
    QTest::newRow("clean") << QStringList{} << verified << true << 1;
    // Lost on the way to the terminal: sent again after 3 s, taken once.
    QTest::newRow("chunk 1 lost") << QStringList{"lose-write-chunk", "1"} << verified << true << 1;
    QTest::newRow("chunk 2 lost") << QStringList{"lose-write-chunk", "2"} << verified << true << 1;
    QTest::newRow("chunk 3 lost") << QStringList{"lose-write-chunk", "3"} << verified << true << 1;
    // Lost on the way back: the resent copy is a duplicate the terminal
    // appends, so it refuses the block; the read-back shows the old block
    // and the second write goes through.
    QTest::newRow("ack 1 lost") << QStringList{"lose-write-ack", "1"} << verified << true << 2;
    QTest::newRow("ack 2 lost") << QStringList{"lose-write-ack", "2"} << verified << true << 2;
    // The block went in: the read-back proves it, no second write.
    QTest::newRow("ack 3 lost") << QStringList{"lose-write-ack", "3"} << verified << true << 1;
    QTest::newRow("acks late within the resend time")
        << QStringList{"delay-write-ack", "1000"} << verified << true << 1;
    // Every copy answered, each too late: no write can go through, and the
    // terminal keeps what it held.
    QTest::newRow("acks late beyond the resend time")
        << QStringList{"delay-write-ack", "3500"} << failed << false << 3;
    QTest::newRow("every write's second ack lost")
        << QStringList{"drop-write-ack", "2"} << failed << false << 3;
    QTest::newRow("the terminal restarts to take it")
        << QStringList{"restart-after-write", "3"} << verified << true << 1;
    QTest::newRow("the terminal stores a byte otherwise")
        << QStringList{"alter-written-byte", "300"} << failed << false << 3;
}

void TstDeviceSession::checkedWrite()
{
    QFETCH(QStringList, faults);
    QFETCH(int, verdict);
    QFETCH(bool, holdsNew);
    QFETCH(int, attempts);

    Bench bench(optionsWith(faults), m_dir.filePath("backups"));
    const QByteArray before = heldBlock(bench.link);
    QVERIFY(bench.session.terminal().connectToPort(QStringLiteral("sim")));
    QVERIFY(!bench.session.terminal().identity().imei.isEmpty());
    bench.session.model().setText("OdometrEdit", "4321");
    QByteArray wanted;
    QVERIFY(EncodeConfigBlock(bench.session.model(), wanted));
    QVERIFY(wanted != before);

    VerifiedWrite &write = bench.session.checkedWrite();
    QVERIFY(write.start());
    for (int i = 0; i < 3000 && write.running(); ++i)
        bench.step();
    QVERIFY(!write.running());
    QCOMPARE(int(write.verdict()), verdict);
    QCOMPARE(write.attempts(), attempts);
    const QByteArray held = heldBlock(bench.link);
    QCOMPARE(held == wanted, holdsNew);
    if (!holdsNew && !faults.contains("alter-written-byte"))
        QCOMPARE(held, before);
    // The backup is what the terminal held before.
    QFile backup(write.lastBackup());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), before);
    QCOMPARE(!bench.prompter.warnings.isEmpty(), verdict == int(WriteVerdict::Failed));
}

void TstDeviceSession::withoutReadingBack_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("verdict");
    QTest::newRow("clean") << QStringList{} << int(WriteVerdict::WrittenUnchecked);
    // The block went in, but only its acknowledgements say so after a resend.
    QTest::newRow("a chunk sent again")
        << QStringList{"lose-write-chunk", "2"} << int(WriteVerdict::WrittenNotVerified);
    QTest::newRow("the last acknowledgement lost")
        << QStringList{"lose-write-ack", "3"} << int(WriteVerdict::Failed);
}

// --no-verify: nothing is read back, so nothing unproven is called written.
void TstDeviceSession::withoutReadingBack()
{
    QFETCH(QStringList, faults);
    QFETCH(int, verdict);
    Bench bench(optionsWith(faults), m_dir.filePath("backups"));
    QVERIFY(bench.session.terminal().connectToPort(QStringLiteral("sim")));
    VerifiedWrite &write = bench.session.checkedWrite();
    write.setOptions({.backup = false, .verify = false});
    QVERIFY(write.start());
    for (int i = 0; i < 3000 && write.running(); ++i)
        bench.step();
    QCOMPARE(int(write.verdict()), verdict);
    QCOMPARE(write.attempts(), 1);
    QVERIFY(write.lastBackup().isEmpty());
}

// Sessions share nothing: four terminals written at once in one thread,
// each with its own block, one of them over a line that loses a chunk.
void TstDeviceSession::fourSessionsAtOnce()
{
    std::vector<std::unique_ptr<Bench>> benches;
    QByteArrayList wanted;
    for (int k = 0; k < 4; ++k) {
        SimOptions options;
        options.imei = QStringLiteral("86123405000000%1").arg(k);
        options.loseWriteChunk = k == 2 ? 2 : 0;
        benches.push_back(
            std::make_unique<Bench>(options, m_dir.filePath(QStringLiteral("backups%1").arg(k))));
        Bench &bench = *benches.back();
        QVERIFY(bench.session.terminal().connectToPort(QStringLiteral("sim")));
        bench.session.model().setText("OdometrEdit", QString::number(1000 + k));
        QByteArray block;
        QVERIFY(EncodeConfigBlock(bench.session.model(), block));
        wanted << block;
        QVERIFY(bench.session.checkedWrite().start());
    }
    const auto running = [&] {
        return std::any_of(benches.begin(), benches.end(),
                           [](const auto &b) { return b->session.checkedWrite().running(); });
    };
    for (int i = 0; i < 3000 && running(); ++i) {
        for (auto &bench : benches)
            bench->step();
    }
    for (int k = 0; k < 4; ++k) {
        VerifiedWrite &write = benches[k]->session.checkedWrite();
        QCOMPARE(int(write.verdict()), int(WriteVerdict::Verified));
        QCOMPARE(heldBlock(benches[k]->link), wanted[k]);
        QVERIFY(write.lastBackup().contains(QStringLiteral("86123405000000%1").arg(k)));
    }
}

// The session's one clock: asleep while nothing runs, and moved by hand the
// terminal's silence watch gives up after its 4 s, not before.
void TstDeviceSession::silenceOnTheSessionsTime()
{
    SimOptions options;
    options.latencyMs = 100; // and the terminal's time stands: nothing is answered
    InProcessLink link(options);
    link.terminal().setManualTime(true);
    DeviceSession session;
    session.terminal().setLink(&link);
    QVERIFY(!session.ticker().awake());
    QVERIFY(session.terminal().connectToPort(QStringLiteral("sim")));
    QVERIFY(session.ticker().awake());
    session.setAutoTick(false);
    QVERIFY(!session.ticker().awake());

    session.ticker().advance(3s);
    QVERIFY(session.terminal().connected());
    session.ticker().advance(1s);
    QVERIFY(!session.terminal().connected());
    QVERIFY(!session.terminal().mainTimerActive());
}

// The link's state reaches the form's rules: a read button asks only while a
// terminal is connected and interactive.
void TstDeviceSession::readButtonsFollowTheLink()
{
    InProcessLink link(SimOptions{});
    link.terminal().setManualTime(true);
    DeviceSession session;
    session.setAutoTick(false);
    session.terminal().setLink(&link);
    ConfigModel &form = session.model();
    QCOMPARE(form.tick(QStringLiteral("iButtonGroupBox"), true), QString());
    QVERIFY(!form.state(QStringLiteral("IDSensorButton2")).enabled);
    QVERIFY(session.terminal().connectToPort(QStringLiteral("sim")));
    QVERIFY(form.state(QStringLiteral("IDSensorButton2")).enabled);
    session.terminal().disconnectByUser();
    QVERIFY(!form.state(QStringLiteral("IDSensorButton2")).enabled);
}

QTEST_GUILESS_MAIN(TstDeviceSession)
#include "tst_devicesession.moc"
