/*
 * Drives TransferEngine through configuration writes and reads, error-log downloads and profile
 * downloads, with FakeCodec in place of the form and the device's answers given by respond(). A
 * transfer claims the terminal's link when it starts and has to give it back however it ends: by
 * its last chunk, an error, a timeout or going offline. The tests therefore check linkIdle() along
 * with the log, the boxes, the signals and the files written. TransferFixture fixes the clock, the
 * locale and the working folder, which makes folder names predictable, and ticks are run by hand
 * to place each resend and timeout exactly.
 */
#include "config/configblock.h"
#include "dialogue/profileend.h"
#include "dialogue/responsecodes.h"
#include "dialogue/transferengine.h"
#include "support/markingtranslator.h"
#include "terminalfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

// Stands in for the form: encodes to a fixed block and records every decode.
struct FakeCodec : ConfigCodec
{
    // What encode() hands out. TransferFixture sets it to testBlock(), so a write can be compared
    // byte for byte with the block it was given.
    QByteArray form;
    QString failure; // when set, encoding fails with this message
    QByteArrayList decoded;

    // On failure the block is left as it was and only the message is set, so the caller has to go
    // by the return value.
    bool encode(QByteArray &block, QString *error) override
    {
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        block = form;
        return true;
    }
    // Keeping each block, not just the last, lets a test see a decode that should not have
    // happened or that happened twice.
    void decode(const QByteArray &block) override { decoded << block; }
};

// A sealed block whose bytes differ from place to place, so a chunk stored at
// the wrong offset shows.
QByteArray testBlock()
{
    QByteArray block(ConfigBlock::Size, '\0');
    // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each page by one. Bytes 14 and
    // 270 become 98 and 99 instead of both being 98.
    for (int i = 14; i < 1997; ++i)
        block[i] = char(i * 7 + i / 256);
    // Sealing comes last because the check value depends on the bytes filled in above: changing
    // one afterwards, as the "wrong check value" row does, makes the read fail.
    ConfigBlock::seal(block);
    return block;
}

// File-data payloads carrying `stream` in chunks of the given sizes, the last
// one marked.
QByteArrayList readChunks(const QByteArray &stream, const QList<int> &sizes)
{
    QByteArrayList chunks;
    int offset = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        // The low bits are file id 1, the configuration, and the top bit marks the last chunk.
        const char id = i + 1 == sizes.size() ? char(0x81) : char(0x01);
        // The sizes have to add up to the stream's length: mid() quietly shortens a chunk that
        // runs past the end, and bytes beyond the last size are not sent.
        chunks << char(RespFileData) + QByteArray(1, id) + stream.mid(offset, sizes[i]);
        offset += sizes[i];
    }
    return chunks;
}

// A file that cannot be opened gives "<missing>", so a comparison tells it apart from one that
// exists but is empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// A result (0x80) for the file-write request (03) with code 00, accepted.
const QByteArray Ack = QByteArray::fromHex("800300");
// The prompter records a box as title, bar, text; this is the title part shared by the engine's
// boxes.
const QString Attention = QStringLiteral("Внимание!|");

// Adds an engine with fixed surroundings to the terminal fixture. Tests start with the link
// released, so a claimed link afterwards is the transfer's doing.
class TransferFixture : public TerminalFixture
{
public:
    TransferFixture()
    {
        engine.setPrompter(&prompter);
        engine.setWorkingFolder(dir.path());
        // 7 March 2024, 14:05:09. Together with the locale below it gives the profile folders the
        // prefix "2.05.PM-3.7.24", and since it stands still, two requests always fall in the same
        // minute.
        engine.setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)); });
        // Its short date "3/7/24" must not open sub-folders.
        engine.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        terminal.releaseLink();
        codec.form = testBlock();
    }

    QString inWorkingFolder(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // The order of these members matters. The engine takes a reference to codec, so codec comes
    // before it and outlives it, and the spies come after the engine they attach to.
    FakeCodec codec;
    QTemporaryDir dir;
    TransferEngine engine{terminal, codec};
    QSignalSpy dataMenu{&engine, &TransferEngine::dataMenuEnabled};
    QSignalSpy errorLogReady{&engine, &TransferEngine::errorLogReceived};
};

} // namespace

// Downloaded files go to the fixture's temporary folder, which is removed with the fixture, so no
// test finds the files of another.
class TstTransfers : public QObject
{
    Q_OBJECT
private slots:
    void writeSendsThreeAcknowledgedChunks();
    void writeStopsWhenTheFormCannotBeEncoded();
    void writeResendTimeline_data();
    void writeResendTimeline();
    void read_data();
    void read();
    void readTakesOnlyItsChunks();
    void failedReadsAreShownTranslatedAndKeptAsTheyAre();
    void answerTimer_data();
    void answerTimer();
    void profileEnd_data();
    void profileEnd();
    void errorLogChunks_data();
    void errorLogChunks();
    void secondErrorLogReplacesTheFirst();
    void profileDownloads_data();
    void profileDownloads();
    void profileWait_data();
    void profileWait();
    void offlineEndsAProfileWait();
};

// The 2016-byte block goes out as 1000 + 1000 + 16 bytes, each chunk sent only when the one before
// is acknowledged.
void TstTransfers::writeSendsThreeAcknowledgedChunks()
{
    TransferFixture f;
    const QByteArray block = f.codec.form;
    QVERIFY(f.engine.startConfigWrite());
    QVERIFY(!f.terminal.linkIdle());
    QCOMPARE(f.port.takePayloads(),
             QByteArrayList{QByteArray::fromHex("0301") + block.first(1000)});
    f.respond(Ack);
    QCOMPARE(f.port.takePayloads(),
             QByteArrayList{QByteArray::fromHex("0301") + block.mid(1000, 1000)});
    f.respond(Ack);
    const QByteArrayList last = f.port.takePayloads();
    QCOMPARE(last, QByteArrayList{QByteArray::fromHex("0381") + block.mid(2000)});
    // 16 bytes of data behind the request code and the id byte, which is 0x81 here because this
    // chunk is the last.
    QCOMPARE(last.first().size(), 18);
    QVERIFY(f.log.isEmpty());
    f.respond(Ack);
    // The third acknowledgement has nothing left to send. It ends the write, and only now is
    // anything logged, first the success and then the disconnect.
    QVERIFY(f.port.takePayloads().isEmpty());
    QVERIFY(!f.engine.writer().active());
    QCOMPARE(f.log, QStringList({"файл конфигурации записан", "устройство отключено"}));
}

// Encoding comes before anything is sent, so a form with a bad value costs one box: no payload, no
// active writer, and the link is free.
void TstTransfers::writeStopsWhenTheFormCannotBeEncoded()
{
    TransferFixture f;
    f.codec.failure = QStringLiteral("Неверное значение: \"Период выдачи\"");
    QVERIFY(!f.engine.startConfigWrite());
    QVERIFY(f.port.takePayloads().isEmpty());
    QVERIFY(!f.engine.writer().active());
    QVERIFY(f.terminal.linkIdle());
    QCOMPARE(f.prompter.shown, QStringList{Attention + f.codec.failure});
    // 20 ticks are more than the 15 after which a write resends, so a writer left half started
    // would show itself here.
    for (int i = 0; i < 20; ++i)
        f.terminal.tick();
    // Keep-alives may be among these payloads; only a file-write request would be wrong.
    for (const QByteArray &p : f.port.takePayloads())
        QVERIFY(p.front() != char(ReqFileWrite));
}

// Each frame sent as "tick:what": a chunk number of the block, or the keep-alive.
void TstTransfers::writeResendTimeline_data()
{
    QTest::addColumn<QList<int>>("ackTicks");
    QTest::addColumn<QStringList>("sent");
    // A tick is 200 ms, so 15 ticks are the 3 s between resends and 20 are the 4 s allowed for a
    // second answer: acknowledged on tick 16, chunk 2 goes out on 16 + 20 = 36. The first
    // keep-alive follows seven ticks after the write ends, 45 giving 52 and 50 giving 57.
    QTest::addColumn<int>("endTick");
    // The write ends on the same tick as its third resend, so that chunk is still sent but no
    // longer waited for.
    QTest::addColumn<int>("lastTick");

    // The third resend ends the write; the keep-alive then runs every 6 ticks.
    QTest::newRow("no acknowledgement")
        << QList<int>{} << QStringList{"15:1", "30:1", "45:1", "52:keep-alive", "58:keep-alive"}
        << 45 << 62;
    // Each chunk's 3 s run from its own sending.
    QTest::newRow("first chunk acknowledged on tick 5")
        << QList<int>{5} << QStringList{"5:2", "20:2", "35:2", "50:2", "57:keep-alive"} << 50 << 62;
    // After a resend the next chunk waits for both copies' answers, so the
    // second is not taken for its own.
    QTest::newRow("a resent chunk acknowledged twice")
        << QList<int>{16, 17} << QStringList{"15:1", "17:2", "32:2", "47:2", "62:2"} << 62 << 62;
    // One answer for two copies: the chunk is done once none came for 4 s.
    QTest::newRow("a resent chunk acknowledged once")
        << QList<int>{16} << QStringList{"15:1", "36:2", "51:2", "66:2", "81:2"} << 81 << 82;
}

// Replays a row tick by tick and notes each payload with its tick. The first sending of chunk 1
// happens before the loop and is dropped, so the lists start with a resend or with chunk 2.
void TstTransfers::writeResendTimeline()
{
    QFETCH(QList<int>, ackTicks);
    QFETCH(QStringList, sent);
    QFETCH(int, endTick);
    QFETCH(int, lastTick);

    TransferFixture f;
    const QByteArray block = f.codec.form;
    QVERIFY(f.engine.startConfigWrite());
    f.port.takePayloads();
    f.terminal.startMainTimer();

    QStringList seen;
    for (int tick = 1; tick <= lastTick; ++tick) {
        f.terminal.tick();
        // The answer is given after the tick has run, so a chunk sent because of it is noted under
        // the same tick number.
        if (ackTicks.contains(tick))
            f.respond(Ack);
        for (const QByteArray &p : f.port.takePayloads()) {
            // A payload that is neither a chunk nor the keep-alive stays "?" and fails the
            // comparison instead of being passed over.
            QString what = QStringLiteral("?");
            if (p == Terminal::identityRequest())
                what = QStringLiteral("keep-alive");
            for (int k = 1; k <= 3; ++k) {
                // mid(2) drops the request code and the id byte. For k = 3 only 16 bytes are left
                // in the block, and mid() returns just those.
                if (p.mid(2) == block.mid((k - 1) * 1000, 1000))
                    what = QString::number(k);
            }
            seen << QStringLiteral("%1:%2").arg(tick).arg(what);
        }
        QCOMPARE(f.engine.writer().active(), tick < endTick);
        // The link must come free on the very tick the writer stops; a later release would delay
        // the keep-alive.
        QCOMPARE(f.terminal.linkIdle(), tick >= endTick);
    }
    QCOMPARE(seen, sent);
    QCOMPARE(f.log, QStringList{"ошибка перед. файла конфиг."});
    // A failed write gives up the transfer, not the connection.
    QVERIFY(f.terminal.mainTimerActive());
}

// Each row changes one thing about a good download. Apart from the version, which is told in a
// box, failures are written to the log, and in none of them does the form receive a block.
void TstTransfers::read_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("decoded");

    const QByteArray block = testBlock();
    const QStringList none;
    const QStringList sizeError{"ошибка размера файла"};

    QTest::newRow("whole block") << readChunks(block, {1000, 1000, 16})
                                 << QStringList{"файл конфигурации считан"} << none << true;

    // The first chunk is dropped, so the rest cannot make up the size.
    QByteArray unsigned_ = block;
    unsigned_[3] = 'X';
    // Two lines are expected: the first when the chunk is dropped, the second when the last chunk
    // arrives and only 1016 bytes have been stored.
    QTest::newRow("first chunk without the signature")
        << readChunks(unsigned_, {1000, 1000, 16})
        << QStringList{"неправильный файл конфигурации!", "ошибка размера файла"} << none << false;

    // One byte short of 2016: the size has to match exactly.
    QTest::newRow("2015 bytes") << readChunks(block.first(2015), {1000, 1000, 15}) << sizeError
                                << none << false;

    QByteArray damaged = block;
    // One flipped bit in the data leaves the size, signature and version right, so only the check
    // value can catch it.
    damaged[700] = char(damaged[700] ^ 0x10);
    QTest::newRow("wrong check value")
        << readChunks(damaged, {1000, 1000, 16}) << QStringList{"ошибка CRC"} << none << false;

    QByteArray otherVersion = block;
    // Byte 4 holds the second half of the version, so 3 makes it 2.3. The block is not sealed
    // again, yet the version is what gets reported, not the check value.
    otherVersion[4] = 3;
    QTest::newRow("other version")
        << readChunks(otherVersion, {1000, 1000, 16}) << none
        << QStringList{Attention + "Ошибка версии файла кофнигурации.\r\n\r\nЗагружаемая версия "
                                   "файла:\t2.3\r\nTребуемая версия файла:\t2.2"}
        << false;

    QTest::newRow("a fourth chunk")
        << readChunks(block.first(2000) + QByteArray(1000, 'x') + block.mid(2000),
                      {1000, 1000, 1000, 16})
        << sizeError << none << false;

    // The surplus sits in the last chunk: 1000 + 1000 + 22 is 2022 bytes, and they must be
    // refused, not cut to size.
    QTest::newRow("a chunk longer than its share")
        << readChunks(block + QByteArray(6, 'x'), {1000, 1000, 22}) << sizeError << none << false;

    // A frame with only its code counts as a chunk without data: the chunks
    // after it land one place late and the check value catches it.
    QByteArrayList bare = readChunks(block, {1000, 1000, 16});
    bare.insert(1, QByteArray(1, char(RespFileData)));
    QTest::newRow("a frame without a file id")
        << bare << QStringList{"ошибка CRC"} << none << false;
}

// Starts a read, feeds it the row's chunks and compares everything the user and the caller get to
// see. The request is 02 with file id 01, and it claims the link at once.
void TstTransfers::read()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, log);
    QFETCH(QStringList, boxes);
    QFETCH(bool, decoded);

    TransferFixture f;
    QSignalSpy results(&f.engine, &TransferEngine::configReadFinished);
    f.engine.startConfigRead();
    QCOMPARE(f.port.takePayloads(), QByteArrayList{QByteArray::fromHex("0201")});
    QVERIFY(!f.terminal.linkIdle());

    for (const QByteArray &chunk : chunks)
        f.respond(chunk);

    // One result, whatever went wrong first, in the words shown for it.
    QCOMPARE(results.size(), 1);
    const auto result = results.first().first().value<RunResult>();
    QCOMPARE(result.ok(), decoded);
    // The reason is the first thing reported: the first log line or, with an empty log, the box's
    // text after the title. For the missing signature that is the signature message, not the size
    // error that follows it.
    if (!decoded)
        QCOMPARE(result.reason, log.isEmpty() ? boxes.first().section('|', 1) : log.first());

    QCOMPARE(f.log, log);
    QCOMPARE(f.prompter.shown, boxes);
    // A good block reaches the form exactly once; a refused one must leave the form's values
    // alone.
    QCOMPARE(f.codec.decoded, decoded ? QByteArrayList{testBlock()} : QByteArrayList{});
    // The read block is what `read -o` saves: the terminal's block exactly.
    if (decoded)
        QCOMPARE(f.engine.readBlock(), testBlock());
    QVERIFY(f.terminal.linkIdle());
    // After a refused block the link is free again but configReadActive() still returns true; only
    // a good block clears it here.
    QCOMPARE(f.engine.configReadActive(), !decoded);
}

// Chunks of other transfers are not the read's; going offline interrupts it,
// and what comes after that is nobody's.
void TstTransfers::readTakesOnlyItsChunks()
{
    TransferFixture f;
    QSignalSpy progress(&f.engine, &TransferEngine::configReadProgress);
    QSignalSpy results(&f.engine, &TransferEngine::configReadFinished);
    f.engine.startConfigRead();
    const QByteArrayList chunks = readChunks(testBlock(), {1000, 1000, 16});
    // File ids 2 and 5, both with the last-chunk bit. Neither may count as progress or close the
    // read, though they arrive while it waits.
    f.respond(QByteArray::fromHex("8202") + "box");
    f.respond(QByteArray::fromHex("8285") + "log");
    QVERIFY(progress.isEmpty());
    f.respond(chunks.at(0));
    QCOMPARE(progress.size(), 1);

    f.terminal.enterOfflineMode();
    QCOMPARE(results.size(), 1);
    // Interrupted is its own kind of result, so a caller can tell it from a read whose data was
    // bad.
    QCOMPARE(results.first().first().value<RunResult>().kind, RunResult::Kind::Interrupted);
    QVERIFY(!f.engine.configReadActive());
    // These two would have completed the block. With the read over they change nothing: no
    // progress, no second result, no decode.
    f.respond(chunks.at(1));
    f.respond(chunks.at(2));
    QCOMPARE(progress.size(), 1);
    QCOMPARE(results.size(), 1);
    QVERIFY(f.codec.decoded.isEmpty());
}

// The window shows a failed read in its language; the run's reason, which
// reports, bundles and the registry keep, stays the source text.
void TstTransfers::failedReadsAreShownTranslatedAndKeptAsTheyAre()
{
    // Puts a mark in front of text translated in the engine's context, so a marked string has been
    // through translation and an unmarked one has not. It stays in scope for both blocks below.
    const MarkingTranslator english({QStringLiteral("tk::TransferEngine")});
    QByteArray damaged = testBlock();
    damaged[700] = char(damaged[700] ^ 0x10);
    {
        TransferFixture f;
        QSignalSpy results(&f.engine, &TransferEngine::configReadFinished);
        f.engine.startConfigRead();
        for (const QByteArray &chunk : readChunks(damaged, {1000, 1000, 16}))
            f.respond(chunk);
        QCOMPARE(f.log, QStringList{MarkingTranslator::Mark + "ошибка CRC"});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().first().value<RunResult>().reason, QStringLiteral("ошибка CRC"));
    }
    {
        TransferFixture f;
        QSignalSpy results(&f.engine, &TransferEngine::configReadFinished);
        f.engine.startConfigRead();
        // Calls the timer's handler directly, as if the wait for the device's answer had run out.
        f.engine.TimerAnswTimer();
        const QString why = QStringLiteral("Ошибка при получении файла конфигурации!");
        // Title and text are translated separately, hence a mark in front of each.
        QCOMPARE(f.prompter.shown, QStringList{MarkingTranslator::Mark + "Внимание!|" +
                                               MarkingTranslator::Mark + why});
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().first().value<RunResult>().reason, why);
    }
}

// Steps: "write", "read", "errorlog", or "chunk:<hex id>" for an error-log chunk.
void TstTransfers::answerTimer_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("boxes");

    const QString logFailed = Attention + "Ошибка при получении файла \"журнал ошибок\"!";
    QTest::newRow("error log unanswered") << QStringList{"errorlog"} << QStringList{logFailed};
    // 0x85 is file 5 with the last-chunk bit: the download is complete and the timer stopped, so
    // running the handler afterwards must show nothing.
    QTest::newRow("error log answered") << QStringList{"errorlog", "chunk:85"} << QStringList{};
    // Each chunk restarts the wait: a download that stops midway fails too.
    QTest::newRow("error log stopped midway")
        << QStringList{"errorlog", "chunk:05"} << QStringList{logFailed};
    // One timer serves all three transfers, so a single expiry fails whichever are pending. The
    // boxes come in the handler's order, error log, write, read, not in the order of the steps.
    QTest::newRow("configuration transfers unanswered")
        << QStringList{"write", "read", "errorlog"}
        << QStringList{logFailed, Attention + "Ошибка при записи файла конфигурации!",
                       Attention + "Ошибка при получении файла конфигурации!"};
}

// The timer has to be running exactly when the row expects a box. After it expires no transfer may
// stay active and the link must be free, or no further request could start from a clean state.
void TstTransfers::answerTimer()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, boxes);

    TransferFixture f;
    for (const QString &step : steps) {
        if (step == "write")
            QVERIFY(f.engine.startConfigWrite());
        else if (step == "read")
            f.engine.startConfigRead();
        else if (step == "errorlog")
            f.engine.requestErrorLog();
        else
            f.respond(QByteArray::fromHex("82" + step.section(':', 1).toLatin1() + "6c6f67"));
    }
    QCOMPARE(f.engine.answerTimerActive(), !boxes.isEmpty());
    QVERIFY(f.prompter.shown.isEmpty());

    f.engine.TimerAnswTimer();
    QCOMPARE(f.prompter.shown, boxes);
    QVERIFY(!f.engine.answerTimerActive());
    QVERIFY(!f.engine.errorLogRunning());
    QVERIFY(!f.engine.writer().active() && !f.engine.configReadActive());
    QVERIFY(f.terminal.linkIdle());
}

// The rows fix how much quiet ends a download: at least 1 s, four times the gap between chunks or
// four chunk times of the line, whichever is longer. Complete needs the last chunk to have closed
// its profile.
void TstTransfers::profileEnd_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("chunks"); // "kind in hex:ms"
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("state");
    using S = ProfileEnd::State;
    const int usb = TerminalBaudRate;
    // Without a first chunk there is no quiet to measure: even after a minute the state is still
    // Receiving.
    QTest::newRow("nothing yet") << usb << QStringList{} << 60000 << int(S::Receiving);
    QTest::newRow("a closed profile, not yet a second")
        << usb << QStringList{"01:0", "81:10"} << 1009 << int(S::Receiving);
    QTest::newRow("a closed profile, then a second of quiet")
        << usb << QStringList{"01:0", "81:10"} << 1010 << int(S::Complete);
    // The first profile was closed, but the chunk after it opened kind 2 and nothing closed that,
    // so the end is doubtful.
    QTest::newRow("two profiles, the second cut off")
        << usb << QStringList{"81:0", "02:10"} << 1010 << int(S::PossiblyIncomplete);
    // Four gaps of 900 ms are 3600 ms, counted from the last chunk at 1800: one millisecond before
    // 5400 is too early.
    QTest::newRow("gaps of 900 ms: the quiet grows with them")
        << usb << QStringList{"01:0", "01:900", "81:1800"} << 5399 << int(S::Receiving);
    QTest::newRow("gaps of 900 ms, then four of them quiet")
        << usb << QStringList{"01:0", "01:900", "81:1800"} << 5400 << int(S::Complete);
    // 4220 ms are four chunk times of 1055 ms each. At this speed a fixed second would end the
    // download between two ordinary chunks.
    QTest::newRow("9600 baud: four chunk times")
        << 9600 << QStringList{"01:0"} << 4219 << int(S::Receiving);
    QTest::newRow("9600 baud, then quiet")
        << 9600 << QStringList{"01:0"} << 4220 << int(S::PossiblyIncomplete);
}

void TstTransfers::profileEnd()
{
    QFETCH(int, baud);
    QFETCH(QStringList, chunks);
    QFETCH(int, at);
    QFETCH(int, state);
    ProfileEnd end(baud);
    // "81:10" is kind 0x81, read as hexadecimal, at 10 ms, read as decimal.
    for (const QString &c : chunks)
        end.chunk(std::uint8_t(c.section(':', 0, 0).toUInt(nullptr, 16)),
                  c.section(':', 1).toInt());
    QCOMPARE(int(end.at(at)), state);
}

void TstTransfers::errorLogChunks_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("readyAfter"); // chunks taken when the window is told

    QTest::newRow("one chunk") << QByteArrayList{QByteArray::fromHex("8285") + "E01 GSM\r\n"}
                               << QByteArray("E01 GSM\r\n") << 1;
    const QByteArray a(1000, 'a'), b(1000, 'b');
    QTest::newRow("several chunks")
        << QByteArrayList{QByteArray::fromHex("8205") + a, QByteArray::fromHex("8205") + b,
                          QByteArray::fromHex("8285") + "end"}
        << a + b + "end" << 3;
    // The last chunk closes the download, so neither a plain chunk nor another marked one may be
    // added to the file or announce it again.
    QTest::newRow("a chunk after the last is not taken")
        << QByteArrayList{QByteArray::fromHex("8285") + "E01\r\n",
                          QByteArray::fromHex("8205") + "x", QByteArray::fromHex("8285") + "y"}
        << QByteArray("E01\r\n") << 1;
    // readyAfter counts the responses given, the foreign one included, so it is 2 although the log
    // itself is a single chunk.
    QTest::newRow("chunks of another file are not taken")
        << QByteArrayList{QByteArray::fromHex("8201") + "cfg", QByteArray::fromHex("8285") + "E"}
        << QByteArray("E") << 2;
}

// The link is checked before each chunk and the signal after it, which pins both to the chunk that
// closes the log and not to one before or after.
void TstTransfers::errorLogChunks()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArray, file);
    QFETCH(int, readyAfter);

    TransferFixture f;
    f.engine.requestErrorLog();
    QCOMPARE(f.port.takePayloads(), QByteArrayList{QByteArray::fromHex("0205")});
    for (int i = 0; i < chunks.size(); ++i) {
        // The keep-alive and the silence watch wait while the log comes.
        QCOMPARE(f.terminal.linkIdle(), i >= readyAfter);
        f.respond(chunks[i]);
        QCOMPARE(f.errorLogReady.size(), i + 1 >= readyAfter ? 1 : 0);
    }
    QVERIFY(f.terminal.linkIdle());
    const QString path = f.inWorkingFolder("LogError.txt");
    QCOMPARE(f.errorLogReady.first().first().toString(), path);
    QCOMPARE(readFile(path), file);
    QCOMPARE(f.log, QStringList{"считан \"лог ошибок\""});
}

// The first text is longer on purpose: writing over it without emptying the file would leave its
// tail behind "second".
void TstTransfers::secondErrorLogReplacesTheFirst()
{
    TransferFixture f;
    QSignalSpy closeWindow(&f.engine, &TransferEngine::closeErrorLogWindow);
    const QString path = f.inWorkingFolder("LogError.txt");
    f.engine.requestErrorLog();
    f.respond(QByteArray::fromHex("8285") + "first download, longer\r\n");
    QCOMPARE(readFile(path), QByteArray("first download, longer\r\n"));
    f.engine.requestErrorLog();
    f.respond(QByteArray::fromHex("8285") + "second\r\n");
    QCOMPARE(readFile(path), QByteArray("second\r\n"));
    QCOMPARE(closeWindow.size(), 2);
    QCOMPARE(f.errorLogReady.size(), 2);
}

void TstTransfers::profileDownloads_data()
{
    QTest::addColumn<bool>("trajectory");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("log");

    // Number 5 gets three chunks over two requests and number 6 gets one. The acceleration profile
    // logs each number once, even across the requests, while the trajectory logs all four chunks.
    QTest::newRow("acceleration, a number logged once")
        << false << "2.05.PM-3.7.24 prof_acceler"
        << "5.acc" << QStringList{"считан проф.ускор. №6", "считан проф.ускор. №5"};
    const QString track = QStringLiteral("считан профиль траектории №");
    QTest::newRow("trajectory, every chunk logged")
        << true << "2.05.PM-3.7.24 prof_track"
        << "5.ppr" << QStringList{track + "6", track + "5", track + "5", track + "5"};
}

// Two requests in the same minute; the second download must not be appended
// to the first one's file.
void TstTransfers::profileDownloads()
{
    QFETCH(bool, trajectory);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QStringList, log);

    TransferFixture f;
    // 0x90 is profile data; 0x81 and 0x82 are kinds 1 and 2 with the last-chunk bit.
    const QByteArray chunk = QByteArray::fromHex(trajectory ? "9082" : "9081");
    auto request = [&] {
        trajectory ? f.engine.requestTrajectoryProfile() : f.engine.requestAccelProfile();
    };

    request();
    QCOMPARE(f.port.takePayloads(),
             QByteArrayList{QByteArray::fromHex(trajectory ? "0204" : "0203")});
    QCOMPARE(f.dataMenu.size(), 1);
    QCOMPARE(f.dataMenu.first().first().toBool(), false);
    f.respond(QByteArray::fromHex(trajectory ? "900206" : "900106") + "six");
    // The number is a literal of its own because the f of "first" is a hexadecimal digit and would
    // become part of the escape. Both chunks for number 5 carry the last-chunk bit, and the second
    // is still appended.
    f.respond(chunk + "\x05" + "first ");
    f.respond(chunk + "\x05" + "part");
    // The clock has not moved, so the folder name is the same and the engine has to pick another,
    // with " (2)" added.
    request();
    f.respond(chunk + "\x05" + "again");

    const QString extension = file.mid(1);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({folder, folder + " (2)"}));
    const QDir first(f.inWorkingFolder(folder));
    QCOMPARE(first.entryList(QDir::Files), QStringList({file, "6" + extension}));
    QCOMPARE(readFile(first.filePath(file)), QByteArray("first part"));
    QCOMPARE(readFile(first.filePath("6" + extension)), QByteArray("six"));
    QCOMPARE(readFile(QDir(f.inWorkingFolder(folder + " (2)")).filePath(file)),
             QByteArray("again"));
    QCOMPARE(f.log, log);
}

void TstTransfers::profileWait_data()
{
    QTest::addColumn<QByteArray>("kind"); // of the one chunk that comes; empty: none
    // Counted from the request at 200 ms a tick, so the 5 in the rows with a chunk is 1 s of
    // quiet.
    QTest::addColumn<int>("endTick");
    QTest::addColumn<int>("result"); // ProfileResult
    QTest::addColumn<QStringList>("boxes");
    // Nothing within the wait: it ends on the 16th tick (3.2 s).
    QTest::newRow("no data") << QByteArray() << 16 << int(ProfileResult::NoData)
                             << QStringList{Attention + "Ошибка при получении файла данных!"};
    // A chunk came: the line must stay quiet for 1 s (at the USB line's pace
    // four chunk times are far less) after it.
    QTest::newRow("a profile closed by its last chunk")
        << QByteArray("81") << 5 << int(ProfileResult::Complete) << QStringList{};
    // The quiet ends the wait here too, but the result says the data may be cut short. No box is
    // shown, since something did arrive.
    QTest::newRow("quiet after a chunk that closed nothing")
        << QByteArray("01") << 5 << int(ProfileResult::PossiblyIncomplete) << QStringList{};
}

// Stops one tick before the expected end to check that nothing has happened yet, then runs that
// tick and checks that the link, the menu, the box and the result all change together.
void TstTransfers::profileWait()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, endTick);
    QFETCH(int, result);
    QFETCH(QStringList, boxes);

    TransferFixture f;
    QSignalSpy ended(&f.engine, &TransferEngine::profileEnded);
    // The quiet needed depends on the line's speed, so the rate has to be set before the request;
    // at a slow rate the rows' 5 ticks would be too few.
    f.terminal.SerialComm1().SetBaudRate(TerminalBaudRate);
    f.terminal.startMainTimer();
    f.engine.requestAccelProfile();
    f.port.takePayloads();
    // Profile data of the row's kind for number 1, holding the single byte p.
    if (!kind.isEmpty())
        f.respond(QByteArray::fromHex("90" + kind + "01") + "p");
    for (int i = 1; i < endTick; ++i)
        f.terminal.tick();
    QVERIFY(!f.terminal.linkIdle());
    QCOMPARE(f.dataMenu.size(), 1);
    QVERIFY(f.port.takePayloads().isEmpty());
    QVERIFY(f.prompter.shown.isEmpty());
    QVERIFY(ended.isEmpty());

    f.terminal.tick();
    QVERIFY(f.terminal.linkIdle());
    QCOMPARE(f.dataMenu.size(), 2);
    QCOMPARE(f.dataMenu.last().first().toBool(), true);
    QCOMPARE(f.prompter.shown, boxes);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(int(ended.first().first().value<ProfileResult>()), result);

    // The keep-alive resumes, and a late chunk is still stored.
    for (int i = 0; i < 7; ++i)
        f.terminal.tick();
    // Seven ticks are enough for the first keep-alive after the link is released, as in the write
    // timeline.
    QVERIFY(f.port.takePayloads().contains(Terminal::identityRequest()));
    f.respond(QByteArray::fromHex("908101") + "late");
    // The late chunk is appended to what the wait had stored: "p" and "late" make "plate", while
    // the row without data has only "late".
    QCOMPARE(readFile(f.inWorkingFolder("2.05.PM-3.7.24 prof_acceler/1.acc")),
             QByteArray(kind.isEmpty() ? "late" : "plate"));
    QCOMPARE(f.prompter.shown, boxes);
}

// Going offline mid-wait must not leave the "Данные" menu off for good.
void TstTransfers::offlineEndsAProfileWait()
{
    TransferFixture f;
    QSignalSpy ended(&f.engine, &TransferEngine::profileEnded);
    f.terminal.startMainTimer();
    f.engine.requestTrajectoryProfile();
    f.terminal.tick();
    QCOMPARE(f.dataMenu.size(), 1);
    // Going offline ends the wait at once: the menu comes back on and the result is NoData, but
    // without the box a timeout shows.
    f.terminal.enterOfflineMode();
    QCOMPARE(f.dataMenu.size(), 2);
    QCOMPARE(f.dataMenu.last().first().toBool(), true);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().value<ProfileResult>(), ProfileResult::NoData);
    QVERIFY(f.prompter.shown.isEmpty());
    // 20 ticks pass the 16th, on which the wait would have run out, so a wait left behind would
    // report a second end.
    for (int i = 0; i < 20; ++i)
        f.terminal.tick();
    QCOMPARE(ended.size(), 1);
}

QTEST_GUILESS_MAIN(TstTransfers)
#include "tst_transfers.moc"
