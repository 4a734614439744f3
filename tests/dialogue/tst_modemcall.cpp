// The AT dialogue with a modem, its time-outs, and the data call handed to
// the terminal dialogue and back.
#include "dialogue/modemcall.h"
#include "dialogue/transferengine.h"
#include "link/modemdialogue.h"
#include "link/portenumeration.h"
#include "terminalfixture.h"

#include <QtTest>

using tk::ModemDialogue;
using Stage = ModemDialogue::Stage;

namespace {

// Plays the modem's side of an AT dialogue by hand: replies are fed in as bytes, time passes only
// through tick calls, and what the dialogue writes is kept in a recorder. The first tests use the
// dialogue alone, up to the call, through its time-outs and through hanging up. The later ones
// join it to a terminal dialogue through ModemCallLink and check that frames cross in both
// directions and that both sides end together. Each test builds its own fixtures, and the helpers
// clear the recorder, so expected frames count from the stage a helper reached.
const QByteArray At("AT\r", 4);
// The length takes in the literal's closing NUL: nine characters of text and one NUL make ten. The
// commands go out with that NUL, so leaving the length off would make the comparisons fail.
const QByteArray Flo("AT+flo=0\r", 10);
const QByteArray Ath("ATH\r", 5);
const QString Number = QStringLiteral("+70000000000");

QByteArray dialOf(const QString &number)
{
    return ModemDialogue::DialCommand(number);
}

// A modem dialogue writing into a recorder, its memo collected.
struct ModemFixture
{
    // The body runs once all members exist, so handing over the address of a port declared after
    // the modem is fine. The lambda keeps this, so a fixture has to stay where it was built.
    ModemFixture()
    {
        modem.setOutputPort(&written);
        QObject::connect(&modem, &ModemDialogue::memoLine,
                         [this](const QString &line) { memo << line; });
    }

    void reply(const QByteArray &bytes) { modem.CSDPortDataAvailable(bytes); }
    // Stands in for the timer, which makes the limits exact to one tick and the tests independent
    // of real time.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            modem.tick();
    }
    // Connects and answers "AT" and "AT+flo=0" as a modem with echo does.
    void upToDialling(int attempts = 3)
    {
        // A failed check returns only from this helper. The test is marked as failed but goes on
        // with a modem that never reached the dialling stage.
        QVERIFY(modem.ConnectButtonClick(QStringLiteral("modem"), 115200, Number, attempts));
        reply(At + "\r\nOK\r\n");
        reply(Flo + "\r\nOK\r\n");
        QCOMPARE(modem.stage(), Stage::Dialling);
        // The first dial command is dropped here too, so tests that start from this point see only
        // redials and later writes.
        written.frames.clear();
        memo.clear();
    }
    void upToCall()
    {
        upToDialling();
        // chopped(1) takes off the closing NUL, so the echo looks like the text of the command
        // alone.
        reply(dialOf(Number).chopped(1) + "\r\nCONNECT 9600\r\n");
        QCOMPARE(modem.stage(), Stage::CallUp);
        written.frames.clear();
        memo.clear();
    }

    ModemDialogue modem;
    RecordingPort written;
    QStringList memo;
};

} // namespace

// Stages are reached through the modem's replies and never set directly, so a change in the order
// of the AT commands shows up first in the fixture helpers and then in most tests.
class TstModemCall : public QObject
{
    Q_OBJECT

private slots:
    void dialCommand_data();
    void dialCommand();
    void numberText_data();
    void numberText();
    void dialogueUpToTheCall();
    void emptyNumberOpensNothing();
    void dialRefusals_data();
    void dialRefusals();
    void redialsWithoutLimit();
    void silentModem_data();
    void silentModem();
    void modemThatNeverSaysOk();
    void dialWithoutOutcome();
    void connectAtAnotherRate();
    void hangUpAfterAConnectAtAnotherRate();
    void exitEndsCallOrDial_data();
    void exitEndsCallOrDial();
    void bluetoothPorts_data();
    void bluetoothPorts();
    void replyBufferBound();
    void hangUpBeforeTheCall();
    void hangUpEndsTheCall_data();
    void hangUpEndsTheCall();
    void callCarriesFrames();
    void callEndsTheLink_data();
    void callEndsTheLink();
    void noCarrierInsideAFrameIsData();
    void directConnectHangsUp();
    void callReplacesAUsbLink();
};

// The number is filled up with spaces to 13 characters, so ATD, the number, the carriage return
// and the NUL make at least 18 bytes. Twelve characters get one space; longer numbers lengthen the
// command, 14 characters giving 19 bytes.
void TstModemCall::dialCommand_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("12 characters, padded")
        << "+70000000000" << QByteArray("ATD+70000000000 \r", 18);
    QTest::newRow("13 characters") << "+700000000001" << QByteArray("ATD+700000000001\r", 18);
    QTest::newRow("14 characters, not cut")
        << "+7000000000012" << QByteArray("ATD+7000000000012\r", 19);
    QTest::newRow("15 characters, not cut")
        << "+70000000000123" << QByteArray("ATD+70000000000123\r", 20);
    QTest::newRow("short") << "+7" << QByteArray("ATD+7           \r", 18);
}

void TstModemCall::dialCommand()
{
    QFETCH(QString, number);
    QFETCH(QByteArray, command);
    QCOMPARE(ModemDialogue::DialCommand(number), command);
}

void TstModemCall::numberText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown"); // after a plus is put in front
    QTest::newRow("a digit into the empty edit") << "7" << true << "+7";
    QTest::newRow("a plus into the empty edit") << "+" << true << "+";
    QTest::newRow("a plus into a number") << "+7+" << false << "";
    QTest::newRow("a plus before a number") << "++7" << false << "";
    QTest::newRow("a letter") << "+7a" << false << "";
    // The character is a digit in Unicode but not in ASCII, so a check by isDigit alone would let
    // it through.
    QTest::newRow("a digit of another script") << QStringLiteral(u"+7\u0663") << false << "";
    QTest::newRow("a number") << "+79161234567" << true << "+79161234567";
}

void TstModemCall::numberText()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    // WithLeadingPlus is checked only for accepted text; the empty shown column of the other rows
    // is never compared.
    QCOMPARE(ModemDialogue::IsNumberText(typed), accepted);
    if (accepted)
        QCOMPARE(ModemDialogue::WithLeadingPlus(typed), shown);
}

// Replies come in pieces, with NULs among them; the call comes up on
// CONNECT with 9600.
void TstModemCall::dialogueUpToTheCall()
{
    ModemFixture f;
    QSignalSpy started(&f.modem, &ModemDialogue::callStarted);
    QVERIFY(f.modem.ConnectButtonClick(QStringLiteral("modem"), 115200, Number, 3));
    QCOMPARE(f.written.frames, QByteArrayList{At});
    // The OK is split between two deliveries, so the stage may change only when the second one
    // completes it.
    f.reply("AT\r\r\nO");
    QCOMPARE(f.modem.stage(), Stage::At);
    f.reply("K\r\n");
    QCOMPARE(f.modem.stage(), Stage::Flo);
    // The 15 bytes are the 14 written out plus the literal's own NUL. No line end follows the OK,
    // and the dialogue must move on all the same.
    f.reply(QByteArray("AT+flo=0\0\r\nOK\0", 15));
    QCOMPARE(f.modem.stage(), Stage::Dialling);
    QCOMPARE(f.written.frames, (QByteArrayList{At, Flo, dialOf(Number)}));
    QCOMPARE(dialOf(Number).size(), 18);
    f.reply(dialOf(Number).chopped(1) + "\r\nCONNECT 9600\r\n");
    QCOMPARE(f.modem.stage(), Stage::CallUp);
    QCOMPARE(started.size(), 1);
    // The whole list is compared, so an extra or repeated memo line fails as well.
    QCOMPARE(f.memo,
             (QStringList{"Подключение...", "OK", "-> Звонок...", "Соединение установлено"}));
    // Long after, the call is still up: no timer watches it.
    f.ticks(1000);
    QVERIFY(f.modem.callUp());
}

void TstModemCall::emptyNumberOpensNothing()
{
    ModemFixture f;
    // The refusal comes before anything is written, and the dialogue stays idle, so nothing has to
    // be closed afterwards.
    QVERIFY(!f.modem.ConnectButtonClick(QStringLiteral("modem"), 115200, QString(), 3));
    QVERIFY(f.written.frames.isEmpty());
    QVERIFY(f.modem.idle());
}

void TstModemCall::dialRefusals_data()
{
    QTest::addColumn<QByteArray>("refusal");
    QTest::newRow("no carrier") << QByteArray("NO CARRIER");
    QTest::newRow("busy") << QByteArray("BUSY");
    QTest::newRow("no answer") << QByteArray("NO ANSWER");
}

// Each refusal is one attempt; at the limit the modem is given up.
void TstModemCall::dialRefusals()
{
    QFETCH(QByteArray, refusal);
    ModemFixture f;
    f.upToDialling(3);
    for (int attempt = 1; attempt <= 3; ++attempt)
        f.reply(dialOf(Number).chopped(1) + "\r\n" + refusal + "\r\n");
    // Three attempts give two frames, because the first dial was cleared by upToDialling and the
    // third refusal brings no redial.
    QCOMPARE(f.written.frames, QByteArrayList(2, dialOf(Number)));
    QCOMPARE(f.modem.attemptsMade(), 3);
    QVERIFY(f.modem.idle());
    QCOMPARE(f.memo.last(), QStringLiteral("Нету ответа"));
    // All three refusals are reported with the same memo line, whatever words the modem used.
    QCOMPARE(f.memo.count(QStringLiteral("     Занято")), 3);
}

void TstModemCall::redialsWithoutLimit()
{
    ModemFixture f;
    // An attempt count of 0 means no limit, so each of the five refusals is followed by a new
    // dial.
    f.upToDialling(0);
    for (int attempt = 1; attempt <= 5; ++attempt)
        f.reply(dialOf(Number).chopped(1) + "\r\nNO CARRIER\r\n");
    QCOMPARE(f.written.frames.size(), 5);
    QCOMPARE(f.modem.stage(), Stage::Dialling);
}

// Only the last row ends with ATH, since before the dial there is no call to stop.
void TstModemCall::silentModem_data()
{
    QTest::addColumn<int>("answered"); // commands the modem answered before it fell silent
    QTest::addColumn<QByteArrayList>("lastWritten");
    QTest::newRow("at AT") << 0 << QByteArrayList{At};
    QTest::newRow("at AT+flo=0") << 1 << QByteArrayList{Flo};
    QTest::newRow("at the dial") << 2 << QByteArrayList{dialOf(Number), Ath};
}

// 2 s without a byte after any command gives the modem up; a dial that may
// be under way is stopped.
void TstModemCall::silentModem()
{
    QFETCH(int, answered);
    QFETCH(QByteArrayList, lastWritten);
    ModemFixture f;
    QVERIFY(f.modem.ConnectButtonClick(QStringLiteral("modem"), 115200, Number, 3));
    if (answered > 0)
        f.reply(At + "\r\nOK\r\n");
    if (answered > 1)
        f.reply(Flo + "\r\nOK\r\n");
    // One tick short of the limit the dialogue must still be waiting, which pins the limit from
    // both sides.
    f.ticks(ModemDialogue::SilenceTicks - 1);
    QVERIFY(!f.modem.idle());
    f.ticks(1);
    QVERIFY(f.modem.idle());
    QCOMPARE(f.memo.last(), QStringLiteral("Модем не отвечает..."));
    // Only the tail is compared, as the earlier commands are still in the recorder. An ATH sent
    // too early would push the expected command out of that tail.
    QCOMPARE(f.written.frames.mid(f.written.frames.size() - lastWritten.size()), lastWritten);
}

void TstModemCall::modemThatNeverSaysOk()
{
    ModemFixture f;
    QVERIFY(f.modem.ConnectButtonClick(QStringLiteral("modem"), 115200, Number, 3));
    // The modem has been heard, so the limit for silence no longer decides; without an OK the
    // command's own limit ends the wait.
    f.reply(At + "\r\nERROR\r\n");
    f.ticks(ModemDialogue::CommandLimitTicks - 1);
    QCOMPARE(f.modem.stage(), Stage::At);
    f.ticks(1);
    QVERIFY(f.modem.idle());
    QCOMPARE(f.memo.last(), QStringLiteral("Модем не отвечает..."));
}

// The modem echoed the dial and then says nothing: the dial has its limit.
void TstModemCall::dialWithoutOutcome()
{
    ModemFixture f;
    f.upToDialling();
    f.reply(dialOf(Number).chopped(1));
    f.ticks(ModemDialogue::DialLimitTicks - 1);
    QCOMPARE(f.modem.stage(), Stage::Dialling);
    f.ticks(1);
    QVERIFY(f.modem.idle());
    QCOMPARE(f.memo.last(), QStringLiteral("Нету ответа"));
    QCOMPARE(f.written.frames.last(), Ath);
}

// Another data rate is not taken for the call.
void TstModemCall::connectAtAnotherRate()
{
    ModemFixture f;
    f.upToDialling();
    f.reply(dialOf(Number).chopped(1) + "\r\nCONNECT 14400\r\n");
    QCOMPARE(f.modem.stage(), Stage::Dialling);
}

// The modem is in data mode once it said CONNECT: only the escape reaches it.
void TstModemCall::hangUpAfterAConnectAtAnotherRate()
{
    ModemFixture f;
    f.upToDialling();
    f.reply(dialOf(Number).chopped(1) + "\r\nCONNECT 14400\r\n");
    // Unlike in hangUpBeforeTheCall, an ATH at this point would travel as data, so the escape goes
    // first and ATH waits for the OK.
    f.modem.OffButtonClick();
    QCOMPARE(f.modem.stage(), Stage::Escaping);
    QCOMPARE(f.written.frames, QByteArrayList{"+++"});
    f.reply("\r\nOK\r\n");
    QCOMPARE(f.written.frames.last(), Ath);
    f.reply("\r\nOK\r\n");
    QVERIFY(f.modem.idle());
}

// At exit there is no time for replies: one write is made and the dialogue is idle at once. The
// text for a call is one byte shorter than on an ordinary hang-up, which sends the NUL too.
void TstModemCall::exitEndsCallOrDial_data()
{
    QTest::addColumn<bool>("callUp");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("a call up") << true << QByteArray("end_connect"); // 11 bytes, no NUL
    QTest::newRow("dialling") << false << Ath;
}

void TstModemCall::exitEndsCallOrDial()
{
    QFETCH(bool, callUp);
    QFETCH(QByteArray, written);
    ModemFixture f;
    if (callUp)
        f.upToCall();
    else
        f.upToDialling();
    f.modem.endAtExit();
    QCOMPARE(f.written.frames, QByteArrayList{written});
    QVERIFY(f.modem.idle());
}

void TstModemCall::bluetoothPorts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bluetooth");
    // The two Windows rows differ in the case of the name, so the match must not depend on it.
    QTest::newRow("Windows, Bth") << "\\Device\\BthModem0" << true;
    QTest::newRow("Windows, bth") << "\\Device\\bthmodem1" << true;
    QTest::newRow("Linux rfcomm") << "rfcomm0" << true;
    QTest::newRow("a USB modem") << "ttyUSB0" << false;
    QTest::newRow("a serial port") << "\\Device\\Serial0" << false;
}

void TstModemCall::bluetoothPorts()
{
    QFETCH(QString, name);
    QFETCH(bool, bluetooth);
    QCOMPARE(tk::IsBluetoothPortName(name), bluetooth);
}

void TstModemCall::replyBufferBound()
{
    ModemFixture f;
    QVERIFY(f.modem.ConnectButtonClick(QStringLiteral("modem"), 115200, Number, 3));
    f.reply(QByteArray(1000, 'x'));
    f.reply(QByteArray(1000, 'y'));
    QCOMPARE(f.modem.replyBuffer().size(), ModemDialogue::ReplyBufferSize);
    // All 1000 of the first letter fit and 500 of the second, which makes the bound 1500 bytes.
    // What is over is cut from the end, not from the beginning.
    QCOMPARE(f.modem.replyBuffer().count('y'), 500);
    f.reply(At + "\r\nOK\r\n"); // beyond the bound: dropped
    QCOMPARE(f.modem.stage(), Stage::At);
    f.ticks(ModemDialogue::CommandLimitTicks);
    QVERIFY(f.modem.idle());
    // Giving up has to empty the buffer, or a full one would also drop the replies to the next
    // attempt.
    QVERIFY(f.modem.replyBuffer().isEmpty());
}

void TstModemCall::hangUpBeforeTheCall()
{
    ModemFixture f;
    f.upToDialling();
    // No call is up, so ATH alone is enough and the dialogue does not wait for its OK.
    f.modem.OffButtonClick();
    QCOMPARE(f.written.frames, QByteArrayList{Ath});
    QCOMPARE(f.memo, (QStringList{"Отключение...", "ath"}));
    QVERIFY(f.modem.idle());
}

// An empty reply stands for a wait that runs out. In the second row the first wait brings the
// escape, the first OK brings ATH and the second OK ends it; in the third row time alone takes the
// same path.
void TstModemCall::hangUpEndsTheCall_data()
{
    QTest::addColumn<QByteArrayList>("replies"); // one per stage after end_connect; "" none
    QTest::addColumn<QByteArrayList>("written");
    const QByteArray end("end_connect", 12);
    QTest::newRow("the terminal ends the call")
        << QByteArrayList{"\r\nNO CARRIER\r\n"} << QByteArrayList{end};
    QTest::newRow("the escape and ATH")
        << QByteArrayList{"", "\r\nOK\r\n", "\r\nOK\r\n"} << QByteArrayList{end, "+++", Ath};
    QTest::newRow("a modem that says nothing")
        << QByteArrayList{"", "", ""} << QByteArrayList{end, "+++", Ath};
}

// The call ends for the terminal at once; the modem is told until it is
// heard, and the port closes in any case.
void TstModemCall::hangUpEndsTheCall()
{
    QFETCH(QByteArrayList, replies);
    QFETCH(QByteArrayList, written);
    ModemFixture f;
    f.upToCall();
    // The spy is set up after the call is up and read twice, so a second callEnded during the
    // later stages would be caught.
    QSignalSpy ended(&f.modem, &ModemDialogue::callEnded);
    f.modem.OffButtonClick();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!f.modem.callUp());
    for (const QByteArray &reply : replies) {
        if (reply.isEmpty())
            f.ticks(ModemDialogue::EndWaitTicks);
        else
            f.reply(reply);
    }
    QVERIFY(f.modem.idle());
    QCOMPARE(f.written.frames, written);
    QCOMPARE(ended.size(), 1);
}

// While the call is up, every frame goes to the modem and every byte from it
// reaches the dispatcher.
void TstModemCall::callCarriesFrames()
{
    ModemFixture m;
    TerminalFixture t;
    // The link has to exist before CONNECT arrives, since it is what passes the start of the call
    // on to the terminal. Declared last, it is also destroyed before both sides.
    tk::ModemCallLink call(m.modem, t.terminal);
    m.upToDialling();
    m.reply(dialOf(Number).chopped(1) + "\r\nCONNECT 9600\r\n");
    QVERIFY(t.terminal.connected());
    QVERIFY(t.terminal.modemCallUp());
    QVERIFY(t.terminal.linkUsable());
    // The terminal has a port of its own; nothing may go there while the modem carries the call.
    QVERIFY(t.port.frames.isEmpty());
    // The terminal asks for the device's identity by itself as soon as the call is up.
    // takePayloads also empties the recorder, so the next check sees the balance request alone.
    QCOMPARE(m.written.takePayloads(), QByteArrayList{tk::Terminal::identityRequest()});
    t.terminal.requestBalance();
    QCOMPARE(m.written.takePayloads(), QByteArrayList{QByteArray::fromHex("0187010000")});

    QSignalSpy identity(&t.terminal, &tk::Terminal::identityChanged);
    tk::FrameBuffer frame;
    const QByteArray payload = QByteArray::fromHex("81") + QByteArray(200, '\0');
    const int n = tk::EncodeFrame(payload, frame);
    const QByteArray bytes(reinterpret_cast<const char *>(frame.data()), n);
    // Five bytes end inside the six that stand before the payload, so the receiver has to keep its
    // place between two deliveries.
    m.reply(bytes.first(5));
    m.reply(bytes.mid(5));
    QCOMPARE(identity.size(), 1);
}

void TstModemCall::callEndsTheLink_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hang-up in the modem window") << "window";
    QTest::newRow("disconnect in the main window") << "disconnect";
    QTest::newRow("the terminal falls silent") << "silence";
    QTest::newRow("the modem's NO CARRIER") << "carrier";
}

// However the call ends, the terminal is disconnected and the modem idle or
// hanging up; nothing goes to the modem afterwards.
void TstModemCall::callEndsTheLink()
{
    QFETCH(QString, how);
    ModemFixture m;
    TerminalFixture t;
    tk::ModemCallLink call(m.modem, t.terminal);
    m.upToCall();
    QVERIFY(t.terminal.connected());
    // Lines logged while connecting are dropped, so the count below covers the ending alone.
    t.log.clear();
    if (how == QLatin1String("window"))
        m.modem.OffButtonClick();
    else if (how == QLatin1String("disconnect"))
        t.terminal.disconnectByUser();
    else if (how == QLatin1String("silence"))
        for (int i = 0; i < 200 && t.terminal.connected(); ++i)
            t.terminal.tick();
    else
        m.reply("\r\nNO CARRIER\r\n");
    QVERIFY(!t.terminal.connected());
    QVERIFY(!t.terminal.modemCallUp());
    QVERIFY(!t.terminal.mainTimerActive());
    QCOMPARE(t.log.count(QStringLiteral("устройство отключено")), 1);
    // After NO CARRIER the modem has already dropped the call and nothing is left to send. The
    // other endings start on this side, so the modem is still being told.
    if (how == QLatin1String("carrier")) {
        QVERIFY(m.modem.idle());
    } else {
        QCOMPARE(m.modem.stage(), Stage::Ending);
        QCOMPARE(m.written.frames.last(), QByteArray("end_connect", 12));
    }
    m.written.frames.clear();
    // A request after the end must not reach the modem, which may still be hanging up.
    t.terminal.requestBalance();
    QVERIFY(m.written.frames.isEmpty());
}

// A log line of the terminal may quote its own modem: inside a frame, the
// words are data.
void TstModemCall::noCarrierInsideAFrameIsData()
{
    ModemFixture m;
    TerminalFixture t;
    tk::ModemCallLink call(m.modem, t.terminal);
    m.upToCall();
    QSignalSpy lines(&t.terminal, &tk::Terminal::deviceLogLine);
    tk::FrameBuffer frame;
    // The length of 19 is one lead byte, 15 characters, the line end and the closing NUL. The G
    // after the escape is no hexadecimal digit, so the lead byte ends where it should.
    const int n = tk::EncodeFrame(QByteArray("\x91GSM: NO CARRIER\r\n", 19), frame);
    m.reply(QByteArray(reinterpret_cast<const char *>(frame.data()), n));
    QCOMPARE(lines.size(), 1);
    QVERIFY(m.modem.callUp());
    QVERIFY(t.terminal.connected());
}

// Connecting to a terminal by its port ends a call that is up.
void TstModemCall::directConnectHangsUp()
{
    ModemFixture m;
    TerminalFixture t;
    tk::ModemCallLink call(m.modem, t.terminal);
    m.upToCall();
    // The port is made to fail, which shows that the call is given up even when the new connection
    // does not come about.
    t.port.opens = false;
    QVERIFY(!t.terminal.connectToPort(QStringLiteral("/nonexistent/port")));
    QVERIFY(!t.terminal.modemCallUp());
    QVERIFY(!t.terminal.connected());
    QCOMPARE(m.modem.stage(), Stage::Ending);
}

// A call that comes up while a terminal is on USB: that terminal is left as
// on going offline, its transfer forgotten and its windows closed.
void TstModemCall::callReplacesAUsbLink()
{
    // The transfer engine needs a codec, but this test only starts a read and sees it dropped, so
    // the stub neither encodes nor decodes.
    struct NoCodec : tk::ConfigCodec
    {
        bool encode(QByteArray &, QString *) override { return false; }
        void decode(const QByteArray &) override {}
    } codec;
    ModemFixture m;
    TerminalFixture t;
    tk::TransferEngine transfers(t.terminal, codec);
    tk::ModemCallLink call(m.modem, t.terminal);
    QVERIFY(t.terminal.connectToPort(QStringLiteral("COM3")));
    transfers.startConfigRead();
    // Signals from connecting and from starting the read are cleared, so the count of one below
    // comes from the call taking over.
    t.spy("closeServiceWindows").clear();
    m.upToCall();
    // The port is closed although the terminal counts as connected: during a call the connection
    // no longer depends on the port.
    QVERIFY(!t.terminal.portOpen());
    QVERIFY(!transfers.configReadActive());
    QCOMPARE(t.spy("closeServiceWindows").size(), 1);
    QVERIFY(t.terminal.connected() && t.terminal.modemCallUp());
}

// No windows are involved, so a core application is enough. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstModemCall)
#include "tst_modemcall.moc"
