/*
 * Feeds response payloads to a Terminal through TerminalFixture and compares what comes out:
 * signals, log lines, message boxes, payloads sent and whether the link is idle. In the table
 * tests, setUp() first puts the dialogue into the row's state and empties the fixture's records,
 * so the comparison sees the response's effects alone. The other tests follow longer exchanges: a
 * keep-alive left unanswered, a balance wait, a device search, a terminal returning on another
 * port. Time is advanced by hand, through tick() or the moments given to step(), so limits are
 * checked to the exact tick or millisecond.
 */
#include "dialogue/devicesearch.h"
#include "dialogue/responsecodes.h"
#include "dialogue/terminalreturn.h"
#include "terminalfixture.h"
#include "terminaltestdata.h"

#include <QTest>

using namespace tk;

namespace {

// Comma-separated steps that put the dialogue where a row starts from; two of
// them stand for windows of other subsystems being visible.
void setUp(TerminalFixture &f, const QString &steps)
{
    // An empty row must give no steps at all. Without SkipEmptyParts, split() would return one
    // empty step, and that would end in qFatal().
    for (const QString &step : steps.split(',', Qt::SkipEmptyParts)) {
        // A misspelt step aborts the whole run instead of letting the row pass from the wrong
        // state. "OneWire5" is matched by its prefix, and mid(7) leaves "5", the target number.
        if (step == "Telemetry")
            f.terminal.setTelemetryViewVisible(true);
        else if (step == "FormatPanel")
            f.terminal.setFormatProgressVisible(true);
        else if (step == "Claimed")
            f.terminal.claimLink();
        else if (step == "Balance")
            f.terminal.requestBalance();
        else if (step.startsWith("OneWire"))
            f.terminal.requestOneWireId(step.mid(7).toInt());
        else
            qFatal("unknown step %s", qPrintable(step));
    }
    // The steps leave traces of their own: "Balance", for one, sends a payload and logs a line.
    // The list of shown boxes is not emptied here, so a step that showed one would count against
    // the row's boxes.
    f.port.takePayloads();
    f.log.clear();
    f.takeSignals();
}

// The default id 12345600 is 0xBC6100, so its low byte, which directly follows the four type
// characters, is zero and would end the type text by itself. Pass 123457 (0x1E241, low byte 0x41)
// to check that the type stops at its field's end.
QByteArray identityBody(const QByteArray &type, const QByteArray &imei, quint32 id = 12345600)
{
    return TestIdentityBody(type, imei, id);
}

} // namespace

// Qt Test calls the private slots as tests, and a slot with the suffix _data fills the table for
// its namesake, which then runs once per row. No state passes between tests: those that need a
// terminal build their own fixture.
class TstTerminal : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void oneWireIdAnsweredOnce();
    void identityOnlyOutsideSearch();
    void deviceTypeSetupOncePerConnect();
    void identityTexts_data();
    void identityTexts();
    void responsesKeepTheirOwnData();
    void keepAliveAndSilence_data();
    void keepAliveAndSilence();
    void silenceWithTelemetryOpen();
    void nothingSentDuringTransfer();
    void balanceWaitEnds();
    void searchListsAtMostTwenty();
    void leavingTheSearch();
    void returnMovesOnFromAnotherTerminal();
};

// A response starts with its code. In the 0x80 rows the second byte is the request being answered,
// 03 for a file write and 04 for the format, and the third is the result.
void TstTerminal::dispatch_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArray>("response");
    // "idle": the keep-alive has the link after the response; "busy": a
    // transfer still holds it; empty: not looked at.
    QTest::addColumn<QString>("link");
    // Signals, log and boxes are compared as whole lists, so an unexpected extra entry fails a row
    // just as a missing one does.
    QTest::addColumn<QStringList>("signalNames");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("boxes");

    const QStringList none;
    // Every file-write result goes on to the writer that waits for it.
    const QStringList written{"fileWriteResult", "resultReceived"};
    QTest::newRow("result with no transfer")
        << "" << QByteArray::fromHex("800300") << "" << written << none << none;
    QTest::newRow("bad data") << "Claimed" << QByteArray::fromHex("800301") << "idle" << written
                              << QStringList{"некорректные входящие данные"} << none;
    QTest::newRow("no room") << "Claimed" << QByteArray::fromHex("800302") << "idle" << written
                             << QStringList{"недостаточно места для записи файла"} << none;
    // The link is held by the "Claimed" step alone and no write is running. Results 05 and 04 then
    // neither log nor free it, unlike 01 and 02 above.
    QTest::newRow("wrong version with no write")
        << "Claimed" << QByteArray::fromHex("800305") << "busy" << written << none << none;
    QTest::newRow("a refused block goes on as a write result")
        << "Claimed" << QByteArray::fromHex("800304") << "busy" << written << none << none;
    QTest::newRow("format done while its panel shows")
        << "FormatPanel" << QByteArray::fromHex("800400") << ""
        << QStringList{"deviceCommandResult", "formatResult", "resultReceived"} << none << none;
    // The same bytes as in the row before. Only the panel's visibility decides whether
    // formatResult is emitted; the other two signals come either way.
    QTest::newRow("format result with the panel hidden")
        << "" << QByteArray::fromHex("800400") << ""
        << QStringList{"deviceCommandResult", "resultReceived"} << none << none;
    // The engine whose transfer a chunk belongs to takes it by its id.
    QTest::newRow("config chunk") << "Claimed" << QByteArray::fromHex("8281aa") << "busy"
                                  << QStringList{"fileChunk"} << none << none;
    // The byte after 0x82 is the file id, with the top bit set on the last chunk: 0x82 is file 2
    // and 0x81 in the row above is file 1, both closing.
    QTest::newRow("black-box chunk")
        << "" << QByteArray::fromHex("8282aa") << "" << QStringList{"fileChunk"} << none << none;
    QTest::newRow("1-Wire id to IDSensorEdit1")
        << "OneWire5" << QByteArray::fromHex("860102030405060708") << ""
        << QStringList{"oneWireIdentifier"} << none << none;
    // Without a request there is no target to name in the signal, so the reader's answer is
    // dropped.
    QTest::newRow("1-Wire id with no target")
        << "" << QByteArray::fromHex("860102030405060708") << "" << none << none << none;
    // The amount is little-endian in hundredths: 39 30 00 00 is 0x3039 = 12345, shown as 123.45.
    // The currency follows as zero-terminated text, 52 55 42 being "RUB".
    QTest::newRow("balance while awaited")
        << "Balance" << QByteArray::fromHex("873930000052554200") << "" << none << none
        << QStringList{"Соостояние счета!|Баланс счета: 123.45  RUB"};
    QTest::newRow("late balance ignored")
        << "" << QByteArray::fromHex("873930000052554200") << "" << none << none << none;
    // Seven bytes, the kind and six more, stand between the code and the image data, so the data
    // here is the single byte ff.
    QTest::newRow("image chunk of kind 2") << "" << QByteArray::fromHex("8902010001000100ff") << ""
                                           << QStringList{"imageChunkStep"} << none << none;
    QTest::newRow("image chunk of kind 1 does nothing")
        << "" << QByteArray::fromHex("8901010001000100ff") << "" << none << none << none;
    // 0x81 is kind 1 with the last-chunk bit, the next 01 is the profile's number, and aa is its
    // data.
    QTest::newRow("acceleration profile") << "" << QByteArray::fromHex("908101aa") << ""
                                          << QStringList{"accelProfileStep"} << none << none;
    // Kind 3 is raw measurements, which no window asks for: neither a chunk
    // nor the chunk that closes the file may pass for another profile.
    QTest::newRow("raw measurements store nothing")
        << "" << QByteArray::fromHex("900301aa") << "" << none << none << none;
    // 0x83 is kind 3 plus the last-chunk bit, so the kind has to be compared without that bit.
    QTest::newRow("raw measurements' last chunk stores nothing")
        << "" << QByteArray::fromHex("908301aa") << "" << none << none << none;
    QTest::newRow("telemetry while its window shows")
        << "Telemetry" << QByteArray::fromHex("8400") << "" << QStringList{"telemetryReceived"}
        << none << none;
    QTest::newRow("telemetry with the window closed")
        << "" << QByteArray::fromHex("8300") << "" << none << none << none;
    // The escape ends after 91 because G is not a hexadecimal digit. A text beginning with a digit
    // or a letter from A to F would be swallowed by the escape and needs a literal of its own.
    QTest::newRow("device LOG line") << "" << QByteArray("\x91GPS fix\r\n") << ""
                                     << QStringList{"deviceLogLine"} << none << none;
    // The body 03 00 is that of an accepted file write, but only code 0x80 makes it a result; here
    // the claimed link stays claimed.
    QTest::newRow("0x85 changes nothing")
        << "Claimed" << QByteArray::fromHex("850300") << "busy" << none << none << none;
}

// One response per row on a new fixture. A row that cares about the link has to claim it in its
// setup for "idle" to mean that the response released it.
void TstTerminal::dispatch()
{
    QFETCH(QString, before);
    QFETCH(QByteArray, response);
    QFETCH(QString, link);
    QFETCH(QStringList, signalNames);
    QFETCH(QStringList, log);
    QFETCH(QStringList, boxes);

    TerminalFixture f;
    setUp(f, before);
    f.respond(response);
    if (!link.isEmpty())
        QCOMPARE(f.terminal.linkIdle(), link == "idle");
    QCOMPARE(f.takeSignals(), signalNames);
    QCOMPARE(f.log, log);
    QCOMPARE(f.prompter.shown, boxes);
}

// The reader's answer goes to the target asked for, once.
void TstTerminal::oneWireIdAnsweredOnce()
{
    TerminalFixture f;
    QSignalSpy ids(&f.terminal, &Terminal::oneWireIdentifier);
    f.terminal.requestOneWireId(5);
    f.respond(QByteArray::fromHex("860102030405060708"));
    // The first answer used up the request, so this identical one finds no target waiting and must
    // not reach the edit field again.
    f.respond(QByteArray::fromHex("860102030405060708"));
    QCOMPARE(ids.size(), 1);
    // The identifier is written last byte first: 01 02 ... 08 on the line becomes
    // 0807060504030201.
    QCOMPARE(ids.first(), (QVariantList{"IDSensorEdit1", "0807060504030201"}));
}

// While a search is active, an identity answer adds an entry to the search's list and leaves the
// terminal's own identity unannounced. Once the search stops, the same bytes take the ordinary
// path.
void TstTerminal::identityOnlyOutsideSearch()
{
    TerminalFixture f;
    DeviceSearch search(f.terminal);
    // An empty port list keeps the serial ports of the machine running the test out of it; answers
    // come only from respond().
    search.setPortLister([] { return QStringList(); });
    search.start();
    f.respond(char(RespDeviceInfo) + identityBody("4816", "866104023456789"));
    QVERIFY(f.spy("identityChanged").isEmpty());
    QCOMPARE(search.found().size(), 1);
    QCOMPARE(search.found().first().caption, QStringLiteral("866104023456789"));

    search.stop();
    f.respond(char(RespDeviceInfo) + identityBody("4816", "866104023456789"));
    QCOMPARE(f.spy("identityChanged").size(), 1);
    const QStringList labels = f.spy("identityChanged").first().first().toStringList();
    QCOMPARE(labels, QStringList({"4816", "12345600", "11.2", "01.30", "CSM5 01.03", "SIM800C R",
                                  "866104023456789", "10000"}));
    QCOMPARE(f.spy("modeChanged").last().first().toBool(), true);
}

// Each connect allows one deviceTypeSetup, and the first identity after it uses that up, whatever
// type it names. The expected counts are therefore 1 after two answers, 2 after the next connect,
// and still 2 when 4817 answers first.
void TstTerminal::deviceTypeSetupOncePerConnect()
{
    TerminalFixture f;
    // The identifier's first byte is not zero: the type text must end at its field.
    const QByteArray answer = char(RespDeviceInfo) + identityBody("4816", "1", 123457);
    f.terminal.connectThroughModem(&f.port);
    f.respond(answer);
    f.respond(answer);
    QCOMPARE(f.spy("deviceTypeSetup").size(), 1);
    f.terminal.connectThroughModem(&f.port); // a later connect
    f.respond(answer);
    QCOMPARE(f.spy("deviceTypeSetup").size(), 2);
    f.terminal.connectThroughModem(&f.port);
    f.respond(char(RespDeviceInfo) + identityBody("4817", "1"));
    f.respond(answer); // the connect's one chance was the other type's
    QCOMPARE(f.spy("deviceTypeSetup").size(), 2);
}

void TstTerminal::identityTexts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("caption");

    QByteArray full = identityBody("4816", "");
    // searchCaption() prefers the IMEI; when that is empty the type stands in, so a listed device
    // still has a caption.
    QTest::newRow("empty IMEI listed by type")
        << full
        << QStringList{"4816", "12345600", "11.2", "01.30", "CSM5 01.03", "SIM800C R", "", "10000"}
        << "4816";
    // A type that fills its field ends there, whatever the identifier's bytes.
    QTest::newRow("type filling its field")
        << identityBody("4816", "", 123457)
        << QStringList{"4816", "123457", "11.2", "01.30", "CSM5 01.03", "SIM800C R", "", "10000"}
        << "4816";
    // Byte 16 is where the fourth text starts, after 4 bytes of type, 4 of identifier and 8 of the
    // third text. The six new bytes also cover the zero that closed "01.30", so the text now ends
    // at the following one.
    QByteArray cyrillic = identityBody("4816", "1");
    cyrillic.replace(16, 6, QByteArray::fromHex("c2e5f0f1e8ff")); // "Версия"
    QTest::newRow("Windows-1251 text")
        << cyrillic << QStringList{"4816",       "12345600",  "11.2", "Версия",
                                   "CSM5 01.03", "SIM800C R", "1",    "10000"}
        << "1";
    // With no zero to stop at, each text must end by its width. The widths add up to
    // 4+4+8+20+16+16+16+4 = 88 bytes, well inside the 200 given, and 'x' is 0x78, hence the
    // numbers 0x78787878.
    QByteArray noZeros(200, 'x');
    QTest::newRow("texts without zero bytes end with their fields")
        << noZeros << QStringList{QString(4, 'x'),  QString::number(0x78787878u),
                                  QString(8, 'x'),  QString(20, 'x'),
                                  QString(16, 'x'), QString(16, 'x'),
                                  QString(16, 'x'), QString::number(0x78787878u)}
        << QString(16, 'x');
}

void TstTerminal::identityTexts()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, labels);
    QFETCH(QString, caption);
    const DeviceIdentity id = DeviceIdentity::decode(body);
    QCOMPARE(id.labelTexts(), labels);
    QCOMPARE(id.searchCaption(), caption);
}

// Bodies are kept per response code. The long balance and result bodies would overwrite the
// identity, or each other, if the codes shared one buffer.
void TstTerminal::responsesKeepTheirOwnData()
{
    TerminalFixture f;
    f.respond(char(RespDeviceInfo) + identityBody("4816", "866104023456789"));
    f.respond(char(RespBalance) + QByteArray::fromHex("39300000") + QByteArray(900, 'Z'));
    f.respond(QByteArray(1, char(RespResult)) + QByteArray(1000, '\x03'));
    QCOMPARE(f.terminal.identity().imei, QStringLiteral("866104023456789"));
    QCOMPARE(f.terminal.dataArea().body(RespBalance).first(4), QByteArray::fromHex("39300000"));

    f.respond(QByteArray::fromHex("8201") + QByteArray(1000, 'a'));
    // chunkDataLength() counts data alone. The file id is left out here, the seven bytes before
    // the data of an image chunk next, and the kind and number of a profile chunk last.
    QCOMPARE(f.terminal.dataArea().chunkDataLength(), 1000);
    f.respond(QByteArray::fromHex("8902010001000100") + QByteArray(10, 'j'));
    QCOMPARE(f.terminal.dataArea().chunkDataLength(), 10);
    f.respond(QByteArray::fromHex("908101") + QByteArray(5, 'p'));
    QCOMPARE(f.terminal.dataArea().chunkDataLength(), 5);
    // A shorter body leaves the older bytes behind it, as the readers expect.
    f.respond(QByteArray::fromHex("8281") + QByteArray(3, 'b'));
    // The literal is split because b and a are hexadecimal digits and would be read as part of the
    // escape. The three new b's cover the first three a's of the 1000-byte chunk, and the next two
    // still show.
    QCOMPARE(f.terminal.dataArea().body(RespFileData).first(6), QByteArray("\x81"
                                                                           "bbbaa"));
}

// Phase: ticks already run since the last keep-alive when the result arrives.
void TstTerminal::keepAliveAndSilence_data()
{
    QTest::addColumn<int>("phase");
    for (int phase = 0; phase < 6; ++phase)
        QTest::addRow("phase %d", phase) << phase;
}

// The connection must end 18 or 19 ticks after the last result, three keep-alive periods of 6 or
// one tick more, whatever point of the period the result arrived in.
void TstTerminal::keepAliveAndSilence()
{
    QFETCH(int, phase);
    TerminalFixture f;
    QVERIFY(f.terminal.connectToPort(QStringLiteral("COM7")));
    // Six ticks reach the first keep-alive, and the row's phase is added on top.
    for (int i = 0; i < 6 + phase; ++i)
        f.terminal.tick();
    f.port.takePayloads();
    f.respond(QByteArray::fromHex("800100"));

    int ticks = 0;
    QList<int> keepAlives;
    // The bound of 40 turns a connection that never ends into a failed comparison instead of an
    // endless loop.
    while (f.terminal.mainTimerActive() && ticks < 40) {
        f.terminal.tick();
        ++ticks;
        if (!f.port.takePayloads().isEmpty())
            keepAlives << ticks;
    }
    QVERIFY2(ticks == 18 || ticks == 19, qPrintable(QString::number(ticks)));
    // The first keep-alive's tick depends on the phase, so only the distances between neighbours
    // are compared.
    for (int i = 1; i < keepAlives.size(); ++i)
        QCOMPARE(keepAlives[i] - keepAlives[i - 1], 6);
    QCOMPARE(f.log.last(), QStringLiteral("устройство отключено"));
    QVERIFY(!f.terminal.portOpen() && !f.terminal.connected());

    // A result on any earlier tick restarts the count.
    TerminalFixture g;
    QVERIFY(g.terminal.connectToPort(QStringLiteral("COM7")));
    for (int i = 0; i < 60; ++i) {
        g.terminal.tick();
        // Results arrive on ticks 17, 34 and 51, one tick short of the earliest cut-off each time,
        // and the last 9 ticks are too few to reach it.
        if (i % 17 == 16)
            g.respond(QByteArray::fromHex("800100"));
    }
    QVERIFY(g.terminal.mainTimerActive());
}

// With the telemetry window open, its requests take the place of the identity keep-alive, and
// silence still ends the connection, here after 21 ticks.
void TstTerminal::silenceWithTelemetryOpen()
{
    TerminalFixture f;
    QVERIFY(f.terminal.connectToPort(QStringLiteral("COM7")));
    f.terminal.setTelemetryViewVisible(true);
    // Whatever connecting and opening the window sent is dropped, so the counts below cover the
    // ticks alone.
    f.port.takePayloads();
    int ticks = 0;
    QByteArrayList sent;
    while (f.terminal.mainTimerActive() && ticks < 40) {
        f.terminal.tick();
        ++ticks;
        sent += f.port.takePayloads();
    }
    QCOMPARE(ticks, 21);
    QVERIFY(!sent.contains(Terminal::identityRequest()));
    // One request per five ticks makes 4 in 21 ticks here and 20 in the 101 ticks of the second
    // half.
    QCOMPARE(sent.count(QByteArray::fromHex("0184010000")), 4);
    QCOMPARE(sent.count(QByteArray::fromHex("0183010000")), 0);

    // The slow set comes every 50 ticks while results keep the link up.
    TerminalFixture g;
    QVERIFY(g.terminal.connectToPort(QStringLiteral("COM7")));
    g.terminal.setTelemetryViewVisible(true);
    g.port.takePayloads();
    sent.clear();
    for (int i = 0; i < 101; ++i) {
        g.terminal.tick();
        g.respond(QByteArray::fromHex("800100"));
        sent += g.port.takePayloads();
    }
    QCOMPARE(sent.count(QByteArray::fromHex("0183010000")), 2);
    QCOMPARE(sent.count(QByteArray::fromHex("0184010000")), 20);
}

// 100 ticks are far beyond the 19 that would end a silent connection. A claimed link has to hold
// back both the keep-alive and the silence count, or a long transfer would be cut off.
void TstTerminal::nothingSentDuringTransfer()
{
    TerminalFixture f;
    QVERIFY(f.terminal.connectToPort(QStringLiteral("COM7")));
    f.port.takePayloads();
    f.terminal.claimLink();
    for (int i = 0; i < 100; ++i)
        f.terminal.tick();
    QVERIFY(f.port.takePayloads().isEmpty());
    QVERIFY(f.terminal.mainTimerActive());
}

// The wait covers 60 ticks: an answer after the 60th still shows its box, and one after the 61st
// is dropped like a balance nobody asked for.
void TstTerminal::balanceWaitEnds()
{
    TerminalFixture f;
    f.terminal.requestBalance();
    QCOMPARE(f.port.takePayloads(), QByteArrayList{QByteArray::fromHex("0187010000")});
    QCOMPARE(f.log, QStringList{"запрос лицевого счета"});
    for (int i = 0; i < 60; ++i)
        f.terminal.tick();
    f.respond(QByteArray::fromHex("873930000052554200")); // the last tick of the wait
    QCOMPARE(f.prompter.shown.size(), 1);
    f.prompter.shown.clear();
    f.terminal.requestBalance();
    for (int i = 0; i < 61; ++i)
        f.terminal.tick();
    f.respond(QByteArray::fromHex("873930000052554200"));
    QVERIFY(f.prompter.shown.isEmpty());
}

// The IMEIs run from 1000 to 1024 and each appears once. A last entry of 1019 shows that the first
// twenty are kept and later answers dropped, not that old entries make room.
void TstTerminal::searchListsAtMostTwenty()
{
    TerminalFixture f;
    DeviceSearch search(f.terminal);
    search.setPortLister([] { return QStringList(); });
    search.start();
    for (int i = 0; i < 25; ++i)
        f.respond(char(RespDeviceInfo) + identityBody("4816", QByteArray::number(1000 + i)));
    QCOMPARE(search.found().size(), DeviceSearch::MaxFound);
    QCOMPARE(search.found().last().caption, QStringLiteral("1019"));
    QVERIFY(f.spy("identityChanged").isEmpty());
    // No candidates and an answer: the next tick ends the pass with the list.
    search.tick();
    QCOMPARE(f.spy("identityChanged").size(), 0);
    QVERIFY(!search.isActive());
}

void TstTerminal::leavingTheSearch()
{
    TerminalFixture f;
    // The refusal comes from the fixture's port, so the result does not depend on which ports the
    // machine has.
    f.port.opens = false;
    QVERIFY(!f.terminal.leaveSearch(QStringLiteral("/dev/no-such-port")));
    QCOMPARE(f.prompter.shown, QStringList{"Внимание!|Не удается подключиться к устройству!"});
    QCOMPARE(f.spy("modeChanged").last().first().toBool(), false);
    QVERIFY(!f.terminal.connected() && !f.terminal.mainTimerActive());

    f.prompter.shown.clear();
    // No port chosen gives the same false as a failed open, but without a box, since the user
    // cancelled.
    QVERIFY(!f.terminal.leaveSearch(std::nullopt)); // "Отмена"
    QVERIFY(f.prompter.shown.isEmpty());
    QCOMPARE(f.spy("searchLeft").last().first().toBool(), false);
}

// The guiless main creates a QCoreApplication, so the tests need no display. The .moc include has
// to follow the class, because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TstTerminal)
#include "tst_terminal.moc"

// A terminal coming back after a restart: another terminal on its old port
// is left at once, and the next port gets its own while.
void TstTerminal::returnMovesOnFromAnotherTerminal()
{
    using namespace std::chrono_literals;
    TerminalFixture f;
    // The 2 s is how long a port may stay without an answer, and the 1 s is the pause before the
    // next port is tried.
    TerminalReturn back(f.terminal, TerminalReturn::Open::Connect, 2s, 1s);
    back.setPortCandidates([] { return QStringList{"COM4", "COM9"}; });
    QSignalSpy found(&back, &TerminalReturn::found);
    DeviceIdentity before;
    before.type = "4816";
    before.imei = "866104023456789";
    back.start("COM4", before);

    back.step(0ms);
    QCOMPARE(f.terminal.portName(), QStringLiteral("COM4"));
    // Same type, different IMEI: the type alone must not be enough to take this for the terminal
    // that was lost.
    f.respond(char(RespDeviceInfo) + identityBody("4816", "866104023456000"));
    back.step(200ms);
    QVERIFY(!f.terminal.connected());
    back.step(1000ms); // the pause between tries
    QVERIFY(!f.terminal.connected());
    // The times are absolute. COM4 was left at 200 ms, so the pause ends at 1200 ms and COM9 has
    // until 3200 ms; the step at 3000 ms is still inside that.
    back.step(1200ms);
    QCOMPARE(f.terminal.portName(), QStringLiteral("COM9"));
    back.step(3000ms);
    QVERIFY(f.terminal.connected()); // within its while
    f.respond(char(RespDeviceInfo) + identityBody("4816", "866104023456789"));
    QCOMPARE(found.size(), 1);
    QVERIFY(!back.active());

    // Its own port is tried again when the list starts over.
    back.start("COM4", before);
    // COM4 cannot be opened now, so the same step goes on to COM9. Two seconds later COM9 is given
    // up, and after the pause, at 13000 ms, the list starts over with COM4.
    f.port.gone << "COM4";
    f.terminal.disconnectByUser();
    back.step(10000ms);
    QCOMPARE(f.terminal.portName(), QStringLiteral("COM9"));
    back.step(12000ms); // nobody answered on COM9 within its while
    f.port.gone.clear();
    back.step(13000ms);
    QCOMPARE(f.terminal.portName(), QStringLiteral("COM4"));
}
