// The service bundle's steps, ticked by hand against a scripted terminal.
#include "config/configblock.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldchanges.h"
#include "config/startupmodel.h"
#include "dialogue/modelcodec.h"
#include "dialogue/transferengine.h"
#include "link/ptypair.h"
#include "services/logstream.h"
#include "services/servicebundle.h"
#include "services/telemetrymonitor.h"
#include "support/encodedblock.h"
#include "telemetrybytes.h"
#include "terminalfixture.h"
#include "terminaltestdata.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;
using Step = ServiceBundle::Step;

namespace {

// The two download requests differ in their second byte. The replies repeat that byte behind 82,
// with its top bit set in the last chunk.
const QByteArray ConfigRequest = QByteArray::fromHex("0201");
const QByteArray JournalRequest = QByteArray::fromHex("0205");

// Cuts an encoded block the way the terminal sends it: 1000 bytes, 1000 bytes and the rest, with
// 81 in place of 01 on the last chunk. A block of 2500 bytes would give 1000, 1000 and 500. The
// block must hold at least 1000 bytes, which first() requires.
QByteArrayList configChunks(const QByteArray &block)
{
    return {QByteArray::fromHex("8201") + block.first(1000),
            QByteArray::fromHex("8201") + block.mid(1000, 1000),
            QByteArray::fromHex("8281") + block.mid(2000)};
}

// A terminal on a pty, its configuration form, and a bundle of the parts a
// window or the command line gives it, with its ticks and the terminal's by hand.
struct BundleFixture
{
    BundleFixture()
    {
        // Model "4816" must match the identity that connect() answers with and the forms the tests
        // encode.
        PrepareStartupModel(form, "4816");
        engine.setWorkingFolder(folder.path());
        bundle.setLogSeconds(2);
        bundle.setDoctorPort(pty.path());
        bundle.setTool("tk4816-test", {"tk4816-test", "bundle"});
        // Collecting the values lets one comparison check both that the signal came once and what
        // it said.
        QObject::connect(&bundle, &ServiceBundle::finished,
                         [this](bool complete) { finished << complete; });
    }
    // Opens the port, plays the terminal's identity reply and drains the port, so a test starts
    // with no payloads waiting. The result is returned because a QVERIFY in here would leave only
    // this helper, not the test.
    bool connect()
    {
        if (!f.terminal.connectToPort(pty.path()))
            return false;
        f.respond(char(0x81) + TestIdentityBody("4816", "861234050012346"));
        f.port.takePayloads();
        return f.terminal.connected();
    }
    void ticks(int n)
    {
        // Stops as soon as the bundle has ended, so asking for more ticks than are left does no
        // harm.
        for (int i = 0; i < n && bundle.running(); ++i)
            bundle.tick();
    }
    // Builds a new archive on each call, so it reflects settings changed since the last one. The
    // map sorts the parts by name, not in archive order.
    QMap<QString, QByteArray> parts() const
    {
        QMap<QString, QByteArray> named;
        // Kept in a variable so that it outlives the loop over its entries; a temporary inside the
        // range expression could be gone before the first pass.
        const BundleArchive archive = bundle.archive();
        for (const BundleEntry &e : archive.entries())
            named.insert(e.name, e.bytes);
        return named;
    }
    // Finds the manifest line by its first tab-separated column and returns all from the third on:
    // "a\tb\tOK" gives "OK". A name that is not listed gives a text no expected state equals.
    QString state(const QString &name) const
    {
        for (const QString &line : QString::fromUtf8(parts().value("manifest.txt")).split('\n')) {
            if (line.section('\t', 0, 0) == name)
                return line.section('\t', 2);
        }
        return "<not in the manifest>";
    }

    // The order matters: the engine, the log and the monitor refer to the terminal, and the bundle
    // refers to all of them, so each must be declared after what it uses.
    PtyPair pty;
    TerminalFixture f;
    QTemporaryDir folder;
    ConfigModel form;
    ModelCodec codec{form};
    TransferEngine engine{f.terminal, codec};
    LogStream log{f.terminal, 0};
    TelemetryMonitor telemetry{f.terminal};
    ServiceBundle bundle{f.terminal, engine, log, telemetry};
    QList<bool> finished;
};

} // namespace

// The tests play both sides: respond() speaks for the terminal and ticks() is the clock. The steps
// run as configuration, error journal, telemetry and live log. A step whose data has come ends on
// the next tick, which is why a reply is followed by ticks(1).
class TstServiceBundle : public QObject
{
    Q_OBJECT
private slots:
    void everyPart();
    void stalls_data();
    void stalls();
    void linkLostDuringTheLog();
    void cancelStopsTheLog_data();
    void cancelStopsTheLog();
    void withoutATerminal();
    void secretsLeftOut();
};

// Each step asks for its part only after the one before ended, and the
// user's form and LogError.txt stay as they were.
void TstServiceBundle::everyPart()
{
    BundleFixture b;
    QVERIFY(b.connect());
    // The terminal holds 777 and the user's form 12. If the download were decoded into the user's
    // form, its encoding would no longer match the one taken before the start.
    ConfigModel terminalForm;
    PrepareStartupModel(terminalForm, "4816");
    terminalForm.setText("OdometrEdit", "777");
    const QByteArray held = encoded(terminalForm);
    b.form.setText("OdometrEdit", "12");
    const QByteArray users = encoded(b.form);

    b.bundle.start();
    QCOMPARE(b.bundle.step(), Step::Configuration);
    // The first request goes out on start itself, before any tick.
    QCOMPARE(b.f.port.takePayloads(), QByteArrayList{ConfigRequest});
    for (const QByteArray &chunk : configChunks(held))
        b.f.respond(chunk);
    b.ticks(1);
    QCOMPARE(encoded(b.form), users);
    QCOMPARE(b.bundle.step(), Step::ErrorJournal);
    QCOMPARE(b.f.port.takePayloads(), QByteArrayList{JournalRequest});
    // The literal is sent without conversion, and the same bytes are expected in the part later,
    // so the journal must be copied and not recoded.
    b.f.respond(QByteArray::fromHex("8285") + "01.12.2026 10:00:00  Журнал\r\n");
    b.ticks(1);
    QCOMPARE(b.bundle.step(), Step::Telemetry);
    b.f.respond(RecordBytes::telemetry().payload());
    b.ticks(1);
    QCOMPARE(b.bundle.step(), Step::LiveLog);
    QCOMPARE(b.bundle.logSecondsLeft(), 2);
    QVERIFY(b.log.running());
    b.f.respond(char(0x91) + QByteArray("first\tline"));
    // Five ticks make one second of log: after 5 of the 10 ticks in 2 s, one second is left. The
    // ninth tick must still find the bundle running, and the tenth ends it.
    b.ticks(5);
    QCOMPARE(b.bundle.logSecondsLeft(), 1);
    b.f.respond(char(0x91) + QByteArray("second"));
    // Removes the payloads sent so far, so that the stop request stands alone at the end.
    b.f.port.takePayloads();
    b.ticks(4);
    QVERIFY(b.bundle.running());
    b.ticks(1);
    QVERIFY(!b.bundle.running());
    QCOMPARE(b.f.port.takePayloads(), QByteArrayList{LogStream::stopRequest()});
    QCOMPARE(b.finished, QList<bool>{true});
    QVERIFY(b.bundle.complete());
    QVERIFY(b.bundle.problems().isEmpty());

    const QMap<QString, QByteArray> parts = b.parts();
    // Nine parts and the manifest that describes them.
    QCOMPARE(parts.size(), 10);
    QCOMPARE(parts.value("configuration.cfg"), held);
    QVERIFY(parts.value("configuration.txt").contains("\nOdometrEdit = 777\n"));
    QVERIFY(parts.value("difference-from-defaults.txt").startsWith("OdometrEdit\t"));
    QCOMPARE(parts.value("error-journal.txt"), "01.12.2026 10:00:00  Журнал\r\n");
    // The tab inside the first line is written as a backslash and a t, and each line ends in a
    // bare newline.
    QCOMPARE(parts.value("live-log.txt"), "first\\tline\nsecond\n");
    QVERIFY(parts.value("telemetry.txt").startsWith("time="));
    QVERIFY(parts.value("identity.json").contains("\"labelIMEI\": \"861234050012346\""));
    QVERIFY(parts.value("tool.txt").contains("program: tk4816-test\n"));
    QVERIFY(parts.value("tool.txt").contains("command line: tk4816-test bundle\n"));
    QVERIFY(parts.value("doctor.txt").startsWith(b.pty.path().toUtf8()));
    for (const QString &name : parts.keys()) {
        if (name != "manifest.txt")
            QCOMPARE(b.state(name), QString("OK"));
    }
    // The journal was downloaded through the user's engine, yet it must leave no file in the
    // user's folder nor change which folder is set.
    QVERIFY(!QFile::exists(b.folder.filePath("LogError.txt")));
    QCOMPARE(b.engine.workingFolder(), b.folder.path());
}

void TstServiceBundle::stalls_data()
{
    QTest::addColumn<Step>("stalled");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("why");
    QTest::newRow("configuration") << Step::Configuration << "configuration.cfg"
                                   << "missing: no chunk of the configuration for 5 s";
    QTest::newRow("error journal") << Step::ErrorJournal << "error-journal.txt"
                                   << "missing: no chunk of the error journal for 5 s";
    QTest::newRow("telemetry") << Step::Telemetry << "telemetry.txt"
                               << "missing: no telemetry record for 5 s";
}

// A part that does not come is given up after 5 s, its transfer dropped so
// that the link is free for the next; the rest still come.
void TstServiceBundle::stalls()
{
    QFETCH(Step, stalled);
    QFETCH(QString, part);
    QFETCH(QString, why);
    BundleFixture b;
    QVERIFY(b.connect());
    // With no log time the bundle ends right after telemetry, so a stalled row need not play the
    // log.
    b.bundle.setLogSeconds(0);
    const QByteArray held = encoded(b.form);
    b.bundle.start();
    // Plays one step. The stalled one gets a single unfinished chunk, or nothing for telemetry, so
    // that a transfer already under way has to be given up.
    const auto answer = [&](Step step) {
        if (step == stalled) {
            if (step != Step::Telemetry)
                b.f.respond(step == Step::Configuration ? configChunks(held).first()
                                                        : QByteArray::fromHex("8205") + "part");
            // Pins the limit to the tick: one less keeps the step, and the next one leaves it.
            b.ticks(ServiceBundle::IdleLimitTicks - 1);
            QCOMPARE(b.bundle.step(), step);
            b.ticks(1);
            // The next step may have the link busy again, never with this one.
            QVERIFY(!b.engine.configReadActive());
            // Not checked after a stalled configuration, because the journal step that follows has
            // its own download running by then.
            QVERIFY(step == Step::Configuration || !b.engine.errorLogRunning());
            return;
        }
        switch (step) {
        case Step::Configuration:
            for (const QByteArray &chunk : configChunks(held))
                b.f.respond(chunk);
            break;
        case Step::ErrorJournal:
            b.f.respond(QByteArray::fromHex("8285") + "journal\r\n");
            break;
        default:
            b.f.respond(RecordBytes::telemetry().payload());
            break;
        }
        // The step ends on a tick, not within the reply.
        b.ticks(1);
    };
    // Checking the step on each pass shows that a stall moves on to the next step and does not end
    // the bundle.
    for (Step step : {Step::Configuration, Step::ErrorJournal, Step::Telemetry}) {
        QCOMPARE(b.bundle.step(), step);
        answer(step);
    }
    QVERIFY(!b.bundle.running());
    QCOMPARE(b.finished, QList<bool>{false});
    QCOMPARE(b.state(part), why);
    QVERIFY(!b.parts().contains(part));
    // A log left out by choice has a reason in the manifest but is not counted as a problem, as
    // the counts below show.
    QCOMPARE(b.state("live-log.txt"), QString("left out: the log time was 0 s"));
    // The texts made from the configuration are missing with it.
    const QStringList problems = b.bundle.problems();
    // Without the configuration, configuration.cfg, configuration.txt and
    // difference-from-defaults.txt are missing, hence 3.
    QCOMPARE(problems.size(), stalled == Step::Configuration ? 3 : 1);
    // The problem text drops the leading "missing: " and puts the part's name in its place.
    QCOMPARE(problems.first(), part + ": " + why.section(": ", 1));
    // Chunks still on their way are not taken for anything.
    b.f.respond(QByteArray::fromHex("8285") + "late\r\n");
    QVERIFY(!QFile::exists(b.folder.filePath("LogError.txt")));
}

// The lines that came are kept, and the manifest says the log is short.
void TstServiceBundle::linkLostDuringTheLog()
{
    BundleFixture b;
    QVERIFY(b.connect());
    // Far longer than the ticks played, so only the lost link can end the log.
    b.bundle.setLogSeconds(60);
    b.bundle.start();
    for (const QByteArray &chunk : configChunks(encoded(b.form)))
        b.f.respond(chunk);
    b.ticks(1);
    b.f.respond(QByteArray::fromHex("8285") + "journal\r\n");
    b.ticks(1);
    b.f.respond(RecordBytes::telemetry().payload());
    b.ticks(1);
    QCOMPARE(b.bundle.step(), Step::LiveLog);
    b.f.respond(char(0x91) + QByteArray("kept"));
    // Ten ticks at five a second are the 2 s the manifest must name.
    b.ticks(10);
    b.f.terminal.disconnectBySilence();
    // The bundle must have ended by the tick after the loss, without waiting out the remaining
    // seconds.
    b.ticks(1);
    QVERIFY(!b.bundle.running());
    QCOMPARE(b.finished, QList<bool>{false});
    QCOMPARE(b.parts().value("live-log.txt"), "kept\n");
    QCOMPARE(b.state("live-log.txt"),
             QString("incomplete: the link was lost after 2 s of the log"));
}

void TstServiceBundle::cancelStopsTheLog_data()
{
    QTest::addColumn<bool>("duringLog");
    QTest::newRow("during the journal") << false;
    QTest::newRow("during the log") << true;
}

// Cancelling ends the step at once: the log is told to stop, and what came of
// it is kept, named as cut short.
void TstServiceBundle::cancelStopsTheLog()
{
    QFETCH(bool, duringLog);
    BundleFixture b;
    QVERIFY(b.connect());
    b.bundle.start();
    for (const QByteArray &chunk : configChunks(encoded(b.form)))
        b.f.respond(chunk);
    b.ticks(1);
    // The journal has been requested but not answered, so without duringLog the cancel meets an
    // open transfer.
    QCOMPARE(b.bundle.step(), Step::ErrorJournal);
    if (duringLog) {
        b.f.respond(QByteArray::fromHex("8285") + "01.12.2026 10:00:00  Журнал\r\n");
        b.ticks(1);
        b.f.respond(RecordBytes::telemetry().payload());
        b.ticks(1);
        QCOMPARE(b.bundle.step(), Step::LiveLog);
        b.f.respond(char(0x91) + QByteArray("cut short"));
        b.f.port.takePayloads();
    }
    b.bundle.cancel();
    QVERIFY(!b.bundle.running());
    QCOMPARE(b.finished, QList<bool>{false});
    // The cancelled step must free the link at once; no tick is given for it.
    QVERIFY(b.f.terminal.linkIdle());
    QCOMPARE(b.state("configuration.cfg"), QString("OK"));
    if (duringLog) {
        QCOMPARE(b.f.port.takePayloads(), QByteArrayList{LogStream::stopRequest()});
        QVERIFY(!b.log.running());
        QCOMPARE(b.state("error-journal.txt"), QString("OK"));
        QCOMPARE(b.parts().value("live-log.txt"), QByteArray("cut short\n"));
        // Only the ending is fixed here; the state is printed if it differs.
        QVERIFY2(b.state("live-log.txt").endsWith("cancelled"),
                 qPrintable(b.state("live-log.txt")));
    } else {
        // The journal sent nothing and the log was not reached, so both are missing for the same
        // reason, not incomplete.
        QCOMPARE(b.state("error-journal.txt"), QString("missing: cancelled"));
        QCOMPARE(b.state("live-log.txt"), QString("missing: cancelled"));
    }
}

// What needs no terminal is still there, and why the rest is not.
void TstServiceBundle::withoutATerminal()
{
    BundleFixture b;
    // The given text becomes the reason in the manifest for the parts that need the terminal.
    b.bundle.setNoLinkReason("nobody answered");
    b.bundle.start();
    // With no connection the bundle ends within start(), without a tick.
    QVERIFY(!b.bundle.running());
    QCOMPARE(b.finished, QList<bool>{false});
    QCOMPARE(b.parts().keys(), (QStringList{"doctor.txt", "manifest.txt", "tool.txt"}));
    QCOMPARE(b.state("identity.json"), QString("missing: nobody answered"));
    QCOMPARE(b.state("live-log.txt"), QString("missing: nobody answered"));
    // The ten parts of a full bundle less the three present here.
    QCOMPARE(b.bundle.problems().size(), 7);
    // Nothing may be sent when no terminal is connected.
    QVERIFY(b.f.port.takePayloads().isEmpty());
}

// The secrets stay out of every part unless asked for, which counts when the
// archive is made; the .cfg copy opens and differs in the secrets alone.
void TstServiceBundle::secretsLeftOut()
{
    BundleFixture b;
    QVERIFY(b.connect());
    b.bundle.setLogSeconds(0);
    ConfigModel terminalForm;
    PrepareStartupModel(terminalForm, "4816");
    for (const char *step :
         {"PINCodeMaskEdit=9517", "ParolSMSMaskEdit=8642", "ParrolAPNEdit=apnPa55",
          "AssistedGroupBox=1", "AssistedParolEdit=agpsPa55", "DiffGroupBox=1",
          "DiffParolEdit=rtkPa55"}) {
        const QString s = QString::fromUtf8(step);
        // An empty answer means the control took the value; any other text fails the comparison
        // and is printed.
        QCOMPARE(SetControlValue(terminalForm, s.section('=', 0, 0), s.section('=', 1)), QString());
    }
    const QByteArray held = encoded(terminalForm);
    const QStringList values{"9517", "8642", "apnPa55", "agpsPa55", "rtkPa55"};

    b.bundle.start();
    for (const QByteArray &chunk : configChunks(held))
        b.f.respond(chunk);
    b.ticks(1);
    b.f.respond(QByteArray::fromHex("8285") + "01.12.2026 10:00:00  Журнал\r\n");
    b.ticks(1);
    b.f.respond(RecordBytes::telemetry().payload());
    b.ticks(1);
    QVERIFY(!b.bundle.running());
    // A log time of 0 does not make the bundle incomplete.
    QVERIFY(b.bundle.complete());

    QMap<QString, QByteArray> parts = b.parts();
    const QByteArray cfg = parts.value("configuration.cfg");
    // Removing secrets changes the block, so its checksum has to be made again or the copy would
    // not match it.
    QVERIFY(ConfigBlock::checksumMatches(cfg));
    // Searches for the values themselves in the three parts made from the configuration, and names
    // the part where one is found.
    for (const QString &value : values) {
        for (const char *name :
             {"configuration.cfg", "configuration.txt", "difference-from-defaults.txt"})
            QVERIFY2(!parts.value(name).contains(value.toUtf8()), name);
    }
    // Compares the two blocks field by field. The two group boxes set above must not appear, since
    // only the secrets may change. The order is part of the check and is not the order in which
    // the values were set.
    QStringList differing;
    for (const FieldChange &change : BlockChanges(held, cfg, "4816"))
        differing << change.name;
    QCOMPARE(differing, b.bundle.secretControls());
    QCOMPARE(differing, (QStringList{"PINCodeMaskEdit", "ParrolAPNEdit", "ParolSMSMaskEdit",
                                     "AssistedParolEdit", "DiffParolEdit"}));
    QVERIFY(parts.value("configuration.txt").contains("\nParolSMSMaskEdit = <удалено>\n"));
    QVERIFY(parts.value("manifest.txt")
                .endsWith("\nsecrets: removed (PINCodeMaskEdit, ParrolAPNEdit, ParolSMSMaskEdit, "
                          "AssistedParolEdit, DiffParolEdit)\n"));

    // Set after the bundle has ended: the secrets were held all along, so a new archive can
    // include them without another download.
    b.bundle.setIncludeSecrets(true);
    parts = b.parts();
    // With the secrets included, the copy equals the terminal's block byte for byte.
    QCOMPARE(parts.value("configuration.cfg"), held);
    QVERIFY(parts.value("configuration.txt").startsWith("PINCodeMaskEdit = 9517\n"));
    QVERIFY(parts.value("difference-from-defaults.txt").contains("\tapnPa55\t"));
    QVERIFY(parts.value("manifest.txt").endsWith("\nsecrets: included\n"));
}

// The bundle needs no GUI application, only the core one this macro creates.
QTEST_GUILESS_MAIN(TstServiceBundle)
#include "tst_servicebundle.moc"
