/*
 * Runs a simulator process for a test or data row, sends it request frames over its pty and checks
 * the answers byte by byte. Most tests go through exchange, which returns the data frames with the
 * three-byte result last, or nothing on silence; tests that expect loss send without waiting and
 * then drain the line. The helpers at the top build and take apart the little-endian payloads,
 * read or write the whole configuration block and recompute its check value. Tests share no state,
 * since each starts its own simulator; where two simulators must agree, they are given the same
 * state folder.
 */
#include "common/cp1251.h"
#include "common/devicetime.h"
#include "link/crc16.h"
#include "simlink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Low byte first: bytes 34 12 give 0x1234. Each char is cast to an unsigned byte before it is
// widened; otherwise a signed char of 0x80 or more would fill the upper bits with ones.
unsigned u16(const QByteArray &b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

std::uint32_t u32(const QByteArray &b, int at)
{
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// The reverse of u32: 1000 is 0x3E8 and becomes E8 03 00 00. Requests carry their time ranges in
// this form, and a firmware image its length and sum.
QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (8 * i));
    return b;
}

// Decodes one fixed-width text field. The range from at to at + width must lie inside the payload,
// because sliced does not shorten it as mid would.
QString text(const QByteArray &b, int at, int width)
{
    return tk::FromCp1251Field(QByteArrayView(b).sliced(at, width));
}

// Recomputes the check value over the first 2014 bytes and stores it in the last two, low byte
// first. Call it after the last change to the block, which must already have 2016 bytes; a change
// made later leaves a block the terminal refuses.
void seal(QByteArray &block)
{
    const std::uint16_t crc = tk::Crc16(block.constData(), 2014);
    block[2014] = static_cast<char>(crc & 0xFF);
    block[2015] = static_cast<char>(crc >> 8);
}

// Compares the whole frame, so its length is checked too: class 2 with result 0 matches 80 02 00
// and nothing longer. The explicit length 1 makes a byte array of just the 0x80.
bool isResult(const QByteArray &f, int requestClass, int result)
{
    return f == QByteArray{"\x80", 1} + char(requestClass) + char(result);
}

// Current UTC on the terminal's own time scale, so that it can be compared directly with the times
// found in telemetry, records and profiles.
std::uint32_t deviceNow()
{
    return tk::DeviceTime(tk::CurrentUtcTimeParts());
}

// The configuration as three chunks 01, 01, 81 of 1000, 1000 and 16 bytes;
// empty when the answer has another shape.
QByteArray readConfig(SimLink &link)
{
    const QList<QByteArray> answer = link.exchange(hex("0201"), 2);
    // Three chunks and the result make four frames. On silence the list is empty, and the size
    // test keeps answer[3] from being read.
    if (answer.size() != 4 || !isResult(answer[3], 2, 0))
        return {};
    const int sizes[3] = {1000, 1000, 16};
    // The top bit of the id marks the final chunk: 01 becomes 81.
    const char ids[3] = {0x01, 0x01, char(0x81)};
    QByteArray block;
    for (int i = 0; i < 3; ++i) {
        if (answer[i].size() != sizes[i] + 2 || answer[i][0] != char(0x82) ||
            answer[i][1] != ids[i])
            return {};
        // Drops the response code and the chunk id, leaving only block bytes.
        block += answer[i].mid(2);
    }
    return block;
}

// Writes a block as the tool does, each chunk after the previous result;
// the result of the last chunk, or -1 when a chunk is refused or unanswered.
int writeConfig(SimLink &link, const QByteArray &block)
{
    for (int at = 0;; at += 1000) {
        // A block of 2016 bytes goes as 1000, 1000 and 16. The comparison is strict, so a block of
        // exactly 2000 bytes would end with an empty final chunk, whereas the firmware test sends
        // a full final chunk.
        const bool last = block.size() - at < 1000;
        const QByteArray payload = hex("03") + char(last ? 0x81 : 0x01) + block.mid(at, 1000);
        const QList<QByteArray> answer = link.exchange(payload, 3);
        // A chunk is answered by its result alone, so an empty list means silence and a longer one
        // means that something unexpected came first.
        if (answer.size() != 1)
            return -1;
        const int result = static_cast<std::uint8_t>(answer[0][2]);
        if (last)
            return result;
        // A refusal before the final chunk becomes -1, so a test that expects 1 or 5 also proves
        // that the earlier chunks were accepted.
        if (result != 0)
            return -1;
    }
}

// Gives an empty object when the file cannot be opened or parsed; a number looked up in it then
// reads as 0, which callers can test for.
QJsonObject stateFile(const SimLink &link, const char *name)
{
    QFile f(QDir(link.statePath()).filePath(QString::fromLatin1(name)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

class TstSim : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void identityAndRecords();
    void configurationRead();
    void configurationWriteThenRead();
    void configurationWriteRefused_data();
    void configurationWriteRefused();
    void damagedConfigurationOnRead();
    void errorJournal();
    void profiles_data();
    void profiles();
    void blackBox();
    void pictures();
    void logStream();
    void flashFormatEmptiesStoredData();
    void flashFormatFaults_data();
    void flashFormatFaults();
    void switchOffSilences();
    void firmware_data();
    void firmware();
    void faultsKeepGoodFramesIntact_data();
    void faultsKeepGoodFramesIntact();
    void chunkFaults_data();
    void chunkFaults();
    void inputFaults_data();
    void inputFaults();
    void inputFaultsKeepOutputDamage();
    void lostWriteChunk();
    void stateSurvivesRestart();
    void severalTerminals();
    void modemDialogue();
    void modemCallEnds_data();
    void modemCallEnds();
};

// One row for each request. Where data is expected, its code repeats the request's second byte,
// and the size counts that code byte too: the identity's 89 bytes are the code and an 88-byte
// body.
void TstSim::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("code"); // 0: the result alone
    QTest::addColumn<int>("size"); // whole payload; -1: any
    QTest::addColumn<int>("requestClass");
    QTest::addColumn<int>("result");

    QTest::newRow("identity") << hex("0181010000") << 0x81 << 89 << 1 << 0;
    QTest::newRow("module info") << hex("0183010000") << 0x83 << 110 << 1 << 0;
    QTest::newRow("telemetry") << hex("0184010000") << 0x84 << 114 << 1 << 0;
    QTest::newRow("1-Wire") << hex("0186010000") << 0x86 << 9 << 1 << 0;
    QTest::newRow("balance") << hex("0187010000") << 0x87 << -1 << 1 << 0;
    QTest::newRow("options") << hex("045b00") << 0 << 0 << 4 << 0;
    QTest::newRow("GNSS restart") << hex("040002") << 0 << 0 << 4 << 0;
    // Requests the terminal does not know are answered with result 1 and no data, not with
    // silence, so the sender need not wait for its timeout.
    QTest::newRow("unknown data") << hex("0185010000") << 0 << 0 << 1 << 1;
    QTest::newRow("unknown file") << hex("0209") << 0 << 0 << 2 << 1;
    QTest::newRow("unknown command") << hex("040010") << 0 << 0 << 4 << 1;
    QTest::newRow("short black-box request") << hex("0600") << 0 << 0 << 6 << 1;
    QTest::newRow("other stored files") << hex("07030000000000000000") << 0 << 0 << 7 << 1;
    QTest::newRow("unknown class") << hex("09") << 0 << 0 << 9 << 1;
}

void TstSim::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(int, code);
    QFETCH(int, size);
    QFETCH(int, requestClass);
    QFETCH(int, result);

    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const QList<QByteArray> answer = link.exchange(request, requestClass);
    // The count is checked before last() is called: exchange returns an empty list on silence, and
    // a failed QCOMPARE leaves the function at once.
    QCOMPARE(answer.size(), code ? 2 : 1);
    QVERIFY(isResult(answer.last(), requestClass, result));
    if (code) {
        // The cast matters: as a signed char 0x81 would be -127 and never equal the expected 129.
        QCOMPARE(static_cast<std::uint8_t>(answer[0][0]), code);
        if (size >= 0)
            QCOMPARE(answer[0].size(), size);
    }
    // Stopping closes the simulator's standard input; exit code 0 shows that it ended by itself
    // and did not crash during the test.
    QCOMPARE(link.stop(), 0);
}

// Checks the fields inside the single-frame answers. The IMEI and firmware version are passed as
// options, so finding them in the answer proves that they come from the options and are not fixed
// text.
void TstSim::identityAndRecords()
{
    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--imei"), QStringLiteral("351234567890125"),
                         QStringLiteral("--firmware"), QStringLiteral("01.27")}),
             qPrintable(link.error()));

    const QByteArray identity = link.exchange(hex("0181010000"), 1).value(0);
    QCOMPARE(identity.size(), 89);
    // Offsets into body leave out the code byte. Those into the other frames here, and into the
    // identity in later tests, include it: the IMEI is at 68 in body and at 69 in the frame.
    const QByteArray body = identity.mid(1);
    QCOMPARE(text(body, 0, 4), QStringLiteral("4816"));
    // The identifier's first byte is not zero: a reader that runs the full type
    // text on into it shows the fault.
    QVERIFY(body[4] != '\0');
    QCOMPARE(text(body, 8, 8), QStringLiteral("11.2"));
    QCOMPARE(text(body, 16, 20), QStringLiteral("01.27"));
    QCOMPARE(text(body, 36, 16), QStringLiteral("CSM5 01.03"));
    QVERIFY(!text(body, 52, 16).isEmpty());
    QCOMPARE(text(body, 68, 16), QStringLiteral("351234567890125"));
    QVERIFY(u32(body, 84) >= 48213);

    const QByteArray module = link.exchange(hex("0183010000"), 1).value(0);
    QCOMPARE(text(module, 7, 5), QStringLiteral("0103"));
    QCOMPARE(text(module, 80, 16), QStringLiteral("351234567890125"));

    const QByteArray t = link.exchange(hex("0184010000"), 1).value(0);
    QCOMPARE(t.size(), 114);
    // Both times are widened to signed 64 bits before the subtraction. In unsigned 32-bit
    // arithmetic a terminal one second behind would give 4294967295 instead of -1.
    const qint64 skew = qint64(u32(t, 11)) - qint64(deviceNow());
    QVERIFY2(qAbs(skew) <= 5, qPrintable(QString::number(skew)));
    // Coordinates are signed integers in units of 1e-7 degree: 557000000 stands for 55.7.
    const double lat = qint32(u32(t, 15)) * 1e-7, lon = qint32(u32(t, 19)) * 1e-7;
    QVERIFY2(lat > 55.70 && lat < 55.80 && lon > 37.55 && lon < 37.70,
             qPrintable(QStringLiteral("%1 %2").arg(lat).arg(lon)));
    QVERIFY(QList<int>({0, 1, 2, 6}).contains(t[38]));
    QVERIFY(t[113] >= 1 && t[113] <= 11);

    const QByteArray balance = link.exchange(hex("0187010000"), 1).value(0);
    // The amount is a signed 32-bit number after the code byte; the currency text fills the rest
    // of the frame and ends with a zero byte, which is why this answer has no fixed size.
    QCOMPARE(qint32(u32(balance, 1)), 15430);
    QCOMPARE(tk::FromCp1251Field(balance.mid(5)), QStringLiteral("руб."));
    QCOMPARE(balance.back(), '\0');

    const QByteArray key = link.exchange(hex("0186010000"), 1).value(0);
    QVERIFY(key[1] == 0x01 || key[1] == 0x28); // a key or a temperature sensor
    QCOMPARE(link.stop(), 0);
}

void TstSim::configurationRead()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const QByteArray block = readConfig(link);
    // An answer of the wrong shape gives an empty block, so the size is checked before any byte of
    // it is indexed.
    QCOMPARE(block.size(), 2016);
    QVERIFY(block.startsWith("GFC$"));
    // Byte 4 is the minor and byte 5 the major version: the refused writes set byte 4 to 3 for
    // version 2.3 and byte 5 to 3 for version 3.2.
    QCOMPARE(block[4], char(2));
    QCOMPARE(block[5], char(2));
    QCOMPARE(u16(block, 2014), unsigned(tk::Crc16(block.constData(), 2014)));
    QCOMPARE(link.stop(), 0);
}

void TstSim::configurationWriteThenRead()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    QByteArray block = readConfig(link);
    QCOMPARE(block.size(), 2016);
    // The edits reach all three chunks: bytes 19 and 31 to 35 lie in the first, 1996 in the
    // second, and the check value at 2014 in the third. Five bytes replace five, so the block
    // keeps its length.
    block[19] = char(120);
    block.replace(31, 5, "XTA21");
    block[1996] = char(0x5A);
    seal(block);
    QCOMPARE(writeConfig(link, block), 0);
    QCOMPARE(readConfig(link), block);
    QCOMPARE(link.stop(), 0);
}

// The damage number selects a case of the switch in the test. A wrong version has its own result,
// 5; a wrong check value, signature or length gives 1.
void TstSim::configurationWriteRefused_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("result");
    QTest::newRow("version 2.3") << 0 << 5;
    QTest::newRow("version 3.2") << 1 << 5;
    QTest::newRow("wrong check value") << 2 << 1;
    QTest::newRow("wrong signature") << 3 << 1;
    QTest::newRow("2015 bytes") << 4 << 1;
    QTest::newRow("2017 bytes") << 5 << 1;
}

void TstSim::configurationWriteRefused()
{
    QFETCH(int, damage);
    QFETCH(int, result);
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const QByteArray stored = readConfig(link);
    QCOMPARE(stored.size(), 2016);

    QByteArray block = stored;
    block[19] = char(77);
    // Starts from a block that would be accepted. The version and signature cases seal it again
    // after their change, so the field under test is the one thing wrong, not the check value as
    // well.
    seal(block);
    switch (damage) {
    case 0:
        block[4] = 3;
        seal(block);
        break;
    case 1:
        block[5] = 3;
        seal(block);
        break;
    case 2:
        // Changes a single bit without sealing again; a CRC detects any single-bit change.
        block[500] = static_cast<char>(block[500] ^ 1);
        break;
    case 3:
        block[0] = 'X';
        seal(block);
        break;
    case 4:
        block.chop(1);
        // The lengths 2015 and 2017 show only in the final chunk, which then carries 15 or 17
        // bytes instead of 16, so the refusal comes with that chunk's result.
        break;
    case 5:
        block.append('\0');
        break;
    }
    QCOMPARE(writeConfig(link, block), result);
    QCOMPARE(readConfig(link), stored); // nothing of a refused block is kept
    QCOMPARE(link.stop(), 0);
}

// The damage is inside the block and not on the line: the chunks arrive in frames that pass their
// own check, and only the block's check value fails to match.
void TstSim::damagedConfigurationOnRead()
{
    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--bad-config-crc")}), qPrintable(link.error()));
    const QByteArray block = readConfig(link);
    QCOMPARE(block.size(), 2016);
    QVERIFY(block.startsWith("GFC$"));
    QVERIFY(u16(block, 2014) != tk::Crc16(block.constData(), 2014));
    QCOMPARE(link.stop(), 0);
}

void TstSim::errorJournal()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const QList<QByteArray> answer = link.exchange(hex("0205"), 2);
    QVERIFY(answer.size() > 2);
    QVERIFY(isResult(answer.last(), 2, 0));
    QByteArray journal;
    for (int i = 0; i + 1 < answer.size(); ++i) {
        // The result is the last frame, so the final chunk is the one before it: with 4 frames
        // that is i = 2. It alone carries the id with the top bit set, 85 instead of 05.
        const bool last = i + 2 == answer.size();
        QCOMPARE(answer[i][0], char(0x82));
        QCOMPARE(answer[i][1], last ? char(0x85) : char(0x05));
        // Two bytes of code and id, then at most 1000 bytes of text.
        QVERIFY(answer[i].size() <= 1002);
        journal += answer[i].mid(2);
    }
    QVERIFY(journal.size() > 1000);
    // Lines may run across chunk borders, so the text is split only after the chunks are joined.
    // Empty parts are skipped, so a closing line break does not become an empty last line.
    const QStringList lines =
        tk::FromCp1251(journal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 300, qPrintable(QString::number(lines.size())));
    // Four Cyrillic letters in a row show that the text was decoded as CP1251; in a single-byte
    // Latin reading those letters would not appear.
    QVERIFY(lines.last().contains(QRegularExpression(QStringLiteral("[А-Яа-я]{4}"))));
    QCOMPARE(link.stop(), 0);
}

void TstSim::profiles_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("kind");
    QTest::newRow("acceleration") << hex("0203") << 1;
    QTest::newRow("trajectory") << hex("0204") << 2;
    QTest::newRow("raw measurements") << hex("0206") << 3;
}

// One answer holds several files one after another. A chunk carries its kind and an end-of-file
// bit in byte 1 and the file number in byte 2, and the loop checks that numbers start at 1 and
// rise by one exactly where a file ended.
void TstSim::profiles()
{
    QFETCH(QByteArray, request);
    QFETCH(int, kind);
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const QList<QByteArray> answer = link.exchange(request, 2);
    // value() gives an empty array for index -1, so silence fails this check instead of reading
    // outside the list.
    QVERIFY(isResult(answer.value(answer.size() - 1), 2, 0));

    QMap<int, QByteArray> files;
    int expectedNumber = 1;
    bool fileEnded = true;
    for (int i = 0; i + 1 < answer.size(); ++i) {
        const QByteArray &chunk = answer[i];
        QCOMPARE(chunk[0], char(0x90));
        QCOMPARE(chunk[1] & 0x7F, kind);
        QVERIFY(chunk.size() <= 1003);
        const int number = static_cast<std::uint8_t>(chunk[2]);
        // For chunks numbered 1, 1, 2 with the end bit on the second: the first must equal 1 and
        // moves the expected number to 2, the second is compared with 2 - 1, and the third must
        // equal 2.
        if (fileEnded)
            QCOMPARE(number, expectedNumber++);
        else
            QCOMPARE(number, expectedNumber - 1);
        files[number] += chunk.mid(3);
        fileEnded = chunk[1] & 0x80;
    }
    // The last chunk must have closed its file; otherwise the answer stopped halfway through one.
    QVERIFY(fileEnded);
    QVERIFY2(files.size() >= 3, qPrintable(QString::number(files.size())));
    for (const QByteArray &file : files) {
        QVERIFY(file.size() > 1000);         // several chunks each
        QVERIFY(u32(file, 0) < deviceNow()); // the event's time leads every file
    }
    QCOMPARE(link.stop(), 0);
}

// Reads records by time range. The start of the stored data comes from the simulator's state file,
// so the ranges can be placed inside, over or before it, and the expected counts follow from one
// record every 30 seconds.
void TstSim::blackBox()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    const std::uint32_t since =
        stateFile(link, "storage.json")[QStringLiteral("dataSince")].toInteger();
    // Zero here would mean that the state file was missing or had no such value, and the ranges
    // below would mean nothing.
    QVERIFY(since > 0);

    struct Answer
    {
        int shortChunks = 0;
        QByteArray data;
    };
    // Checks the shape of an answer and joins its data; shortChunks is -1 when the shape is wrong.
    // A good answer ends with the empty chunk 82 82 and then the result.
    const auto request = [&link](std::uint32_t start, std::uint32_t end) {
        Answer a;
        const QList<QByteArray> answer = link.exchange(hex("06") + le32(start) + le32(end), 6);
        if (answer.size() < 2 || !isResult(answer.last(), 6, 0) ||
            answer[answer.size() - 2] != hex("8282"))
            return Answer{-1, {}};
        for (int i = 0; i + 1 < answer.size(); ++i) {
            if (answer[i][0] != char(0x82) || answer[i].size() > 1002)
                return Answer{-1, {}};
            // A full chunk has 1002 bytes. The empty closing chunk is not full either, so it is
            // counted too.
            a.shortChunks += answer[i].size() != 1002;
            a.data += answer[i].mid(2);
        }
        return a;
    };

    // 5.5 hours: the download window expects 5 + 2 blocks.
    const std::uint32_t start = since + 10 * 3600;
    const Answer range = request(start, start + 5 * 3600 + 1800);
    // One for each of the five whole hours, one for the half hour and one for the empty closing
    // chunk. The two-hour range below gives 2 + 2 = 4 in the same way.
    QCOMPARE(range.shortChunks, 7);
    // 120 records an hour: 600 for five hours, 60 for the half hour and one more because both ends
    // of the range are included, 661 records of 32 bytes.
    QCOMPARE(range.data.size(), (5 * 120 + 60 + 1) * 32);
    std::uint32_t previous = 0;
    for (int at = 0; at < range.data.size(); at += 32) {
        const QByteArray record = range.data.mid(at, 32);
        // Each record carries its own CRC over its first 30 bytes, low byte first, in its last
        // two.
        QCOMPARE(u16(record, 30), unsigned(tk::Crc16(record.constData(), 30)));
        const std::uint32_t time = u32(record, 0);
        // Times must rise strictly, so neither a repeated record nor one out of order passes.
        QVERIFY(time >= start && time <= start + 5 * 3600 + 1800 && time > previous);
        previous = time;
    }

    const Answer shorter = request(start, start + 2 * 3600);
    QCOMPARE(shorter.shortChunks, 4);
    QVERIFY(shorter.data.size() < range.data.size());

    // A range of 0 to 0 asks for everything stored.
    const Answer all = request(0, 0);
    const int records = all.data.size() / 32;
    const int expected = static_cast<int>((deviceNow() - since) / 30) + 1;
    // New records fall due while the test runs, and the clock is read after the answer, so the
    // count may differ by two.
    QVERIFY2(qAbs(records - expected) <= 2, qPrintable(QStringLiteral("%1").arg(records)));
    QVERIFY(all.shortChunks >= 121 && all.shortChunks <= 122);

    QCOMPARE(request(since - 7200, since - 3600).data.size(), 0); // before the records
    QCOMPARE(link.stop(), 0);
}

void TstSim::pictures()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    // The timeout covers the whole answer up to its result, not the gap between frames; 20 seconds
    // allow for all the pictures.
    const QList<QByteArray> answer = link.exchange(hex("07020000000000000000"), 7, 20000);
    QVERIFY(isResult(answer.value(answer.size() - 1), 7, 0));

    // The picture count is repeated in every chunk. It is read from the first frame only if more
    // than the result came, since that is too short to hold it.
    const int count = answer.size() > 1 ? u16(answer[0], 2) : 0;
    QVERIFY(count >= 5);
    QMap<int, QByteArray> images;
    QMap<int, int> chunks;
    QMap<int, int> announced; // the chunk count each image's chunks carry
    int previous = 1;
    for (int i = 0; i + 1 < answer.size(); ++i) {
        const QByteArray &c = answer[i];
        QCOMPARE(c[0], char(0x89));
        QCOMPARE(c[1], char(2));
        QCOMPARE(int(u16(c, 2)), count);
        const int number = u16(c, 4);
        // A number may stay or rise by one, so the chunks of two pictures are never mixed and can
        // simply be appended as they come.
        QVERIFY(number == previous || number == previous + 1);
        previous = number;
        // An 8-byte head and at most 1000 bytes of picture. The head holds the picture count at 2,
        // the picture's number at 4 and its chunk count at 6.
        QVERIFY(c.size() <= 1008);
        if (!announced.contains(number))
            announced[number] = u16(c, 6);
        QCOMPARE(int(u16(c, 6)), announced[number]);
        images[number] += c.mid(8);
        ++chunks[number];
    }
    QCOMPARE(images.size(), count);
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        // As many chunks arrived as each picture announced; more than one is required, so that the
        // joining is tested as well.
        QCOMPARE(chunks.value(it.key()), announced.value(it.key()));
        QVERIFY(chunks.value(it.key()) > 1);
        QImage image;
        QVERIFY(image.loadFromData(it.value(), "JPEG"));
        QCOMPARE(image.size(), QSize(320, 240));
    }

    // A range without pictures: only the result.
    QCOMPARE(link.exchange(hex("0702") + le32(1000) + le32(2000), 7).size(), 1);
    QCOMPARE(link.stop(), 0);
}

// Turns the log on, takes three lines, turns it off and checks that it stays quiet. The 50 ms
// interval keeps both waits short.
void TstSim::logStream()
{
    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--log-interval-ms"), QStringLiteral("50")}),
             qPrintable(link.error()));
    const int from = static_cast<int>(link.frames.size());
    link.send(hex("0191021000"));
    const auto isLine = [](const QByteArray &f) { return f[0] == char(0x91); };
    int at = from;
    for (int n = 0; n < 3; ++n) {
        // The search continues after the line just found, so three different lines are needed. A
        // timeout gives -1 + 1 = 0, which the next check catches.
        at = link.waitFor(isLine, at) + 1;
        QVERIFY(at > 0);
        const QString line = tk::FromCp1251Field(link.frames[at - 1].mid(1));
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d .+"))),
                 qPrintable(line));
    }

    link.send(hex("0191000000"));
    const QList<QByteArray> after = link.exchange(hex("0181010000"), 1);
    // Exactly the identity and its result: no log line came in between, and the request that stops
    // the log brought no result of its own, which, being of class 1 too, would have ended the
    // exchange early.
    QCOMPARE(after.size(), 2);
    const int quiet = static_cast<int>(link.frames.size());
    // 400 ms is eight log intervals, long enough for a log still running to show itself.
    QCOMPARE(link.waitFor(isLine, quiet, 400), -1);
    QCOMPARE(link.stop(), 0);
}

void TstSim::flashFormatEmptiesStoredData()
{
    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--format-seconds"), QStringLiteral("1")}),
             qPrintable(link.error()));
    // Shows first that there are records to lose; without this an empty store would pass the
    // checks after the format.
    QVERIFY(link.exchange(hex("060000000000000000"), 6).size() > 100);
    QVERIFY(isResult(link.exchange(hex("040001"), 4).value(0), 4, 0));
    // Left: at most the records since the format and the closing chunk.
    QVERIFY(link.exchange(hex("060000000000000000"), 6).size() <= 4);
    QCOMPARE(link.exchange(hex("07020000000000000000"), 7).size(), 1);
    QCOMPARE(link.stop(), 0);
}

void TstSim::flashFormatFaults_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("result"); // -1: never answered
    QTest::newRow("refused") << "--refuse-format" << 4;
    QTest::newRow("never answered") << "--silent-format" << -1;
}

// Either way the stored data stays and the terminal goes on answering.
void TstSim::flashFormatFaults()
{
    QFETCH(QString, option);
    QFETCH(int, result);
    SimLink link;
    QVERIFY2(link.start({option, QStringLiteral("--format-seconds"), QStringLiteral("0")}),
             qPrintable(link.error()));
    // In the silent row the whole timeout is waited out, so it is cut to 1.5 seconds. With a
    // format time of 0 a refusal is not held up either.
    const QList<QByteArray> answer = link.exchange(hex("040001"), 4, 1500);
    if (result < 0)
        QCOMPARE(answer.size(), 0);
    else
        QVERIFY(isResult(answer.value(0), 4, result));
    QVERIFY(link.exchange(hex("060000000000000000"), 6).size() > 100);
    QCOMPARE(link.exchange(hex("0181010000"), 1).size(), 2);
    QCOMPARE(link.stop(), 0);
}

void TstSim::switchOffSilences()
{
    SimLink link;
    QVERIFY2(link.start({}), qPrintable(link.error()));
    // The command itself is still answered; the silence begins after its result.
    QVERIFY(isResult(link.exchange(hex("040004"), 4).value(0), 4, 0));
    QCOMPARE(link.exchange(hex("0181010000"), 1, 1000).size(), 0);
    // The process still ends with 0, so the silence was not a crash.
    QCOMPARE(link.stop(), 0);
}

// The results column has one entry for each chunk sent. A wrong sum is noticed only at the third
// chunk, while a refusing terminal answers 4 to the first and nothing more is sent. In both rows
// the versions stay 01.30 and 01.03.
void TstSim::firmware_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("goodSum");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("gnss");

    const QStringList quick{QStringLiteral("--install-seconds"), QStringLiteral("1")};
    QTest::newRow("terminal") << quick << 0x0A << true << QList<int>{0, 0, 0}
                              << QStringLiteral("01.31") << QStringLiteral("CSM5 01.03");
    QTest::newRow("GNSS module") << quick << 0x0B << true << QList<int>{0, 0, 0}
                                 << QStringLiteral("01.30") << QStringLiteral("CSM5 01.04");
    QTest::newRow("wrong byte sum") << quick << 0x0A << false << QList<int>{0, 0, 4}
                                    << QStringLiteral("01.30") << QStringLiteral("CSM5 01.03");
    QTest::newRow("refused") << (quick + QStringList{QStringLiteral("--refuse-firmware")}) << 0x0A
                             << true << QList<int>{4} << QStringLiteral("01.30")
                             << QStringLiteral("CSM5 01.03");
}

void TstSim::firmware()
{
    QFETCH(QStringList, options);
    QFETCH(int, kind);
    QFETCH(bool, goodSum);
    QFETCH(QList<int>, results);
    QFETCH(QString, firmware);
    QFETCH(QString, gnss);

    QByteArray file(2500, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 31 + 7);
    // The version text is padded with zeros to the 24 bytes it replaces, so the file stays 2500
    // bytes long. After the terminal's own firmware is installed, the identity must report this
    // 01.31.
    file.replace(60, 24, QByteArray("d:4816 swv:01.31").leftJustified(24, '\0'));
    std::uint32_t sum = 0;
    for (char c : file)
        sum += static_cast<std::uint8_t>(c);
    // Length, byte sum, then the file: 4 + 4 + 2500 = 2508 bytes, sent as 1000, 1000 and 508,
    // hence three results. The sum is taken over unsigned bytes, and the bad row makes it wrong by
    // one.
    const QByteArray image = le32(file.size()) + le32(goodSum ? sum : sum + 1) + file;

    SimLink link;
    QVERIFY2(link.start(options), qPrintable(link.error()));
    QList<int> got;
    // Stops at the first result that is not 0, as nothing may follow a refused chunk.
    for (int at = 0; at < image.size() && (got.isEmpty() || got.last() == 0); at += 1000) {
        const bool last = image.size() - at <= 1000;
        const QList<QByteArray> answer =
            link.exchange(hex("03") + char(last ? kind | 0x80 : kind) + image.mid(at, 1000), 3);
        QCOMPARE(answer.size(), 1);
        got.append(static_cast<std::uint8_t>(answer[0][2]));
    }
    QCOMPARE(got, results);

    // Back after the install (or at once): the identity tells the versions.
    QByteArray identity;
    // Asks up to 30 times with 300 ms each, about 9 seconds against an install time of 1 second.
    // An unanswered request gives an empty array, and the loop goes on.
    for (int attempt = 0; attempt < 30 && identity.isEmpty(); ++attempt)
        identity = link.exchange(hex("0181010000"), 1, 300).value(0);
    QCOMPARE(identity.size(), 89);
    QCOMPARE(text(identity, 17, 20), firmware);
    QCOMPARE(text(identity, 37, 16), gnss);
    QCOMPARE(link.stop(), 0);
}

void TstSim::faultsKeepGoodFramesIntact_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("drop") << QStringLiteral("--drop");
    QTest::newRow("corrupt") << QStringLiteral("--corrupt");
}

void TstSim::faultsKeepGoodFramesIntact()
{
    QFETCH(QString, fault);
    // A known block in the state folder, so the chunks can be checked.
    QTemporaryDir state;
    QByteArray block(2016, '\0');
    // Fills the space between head and check value with a changing pattern, so a byte missing or
    // altered inside a chunk shows in the comparison.
    for (int i = 6; i < 2014; ++i)
        block[i] = static_cast<char>(i * 13);
    block.replace(0, 6, QByteArray("GFC$\x02\x02", 6));
    seal(block);
    QFile config(state.filePath(QStringLiteral("config.bin")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(block);
    // Closed before the simulator starts, so that the whole block is on disk when the terminal
    // loads it.
    config.close();

    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--state"), state.path(), fault, QStringLiteral("0.002"),
                         QStringLiteral("--seed"), QStringLiteral("7")}),
             qPrintable(link.error()));
    constexpr int Rounds = 25;
    // Requests are sent without waiting for answers, since a lost result would hold up an exchange
    // until its timeout. The fixed seed makes the losses repeatable.
    for (int i = 0; i < Rounds; ++i) {
        link.send(hex("0201"));
        link.send(hex("0181010000"));
    }
    link.drain();

    int chunks = 0, identities = 0;
    for (const QByteArray &f : std::as_const(link.frames)) {
        if (f.startsWith("\x82\x01")) {
            ++chunks;
            // Both of the first two chunks carry the id 01, and either may be lost, so one that
            // arrives may match either half.
            QVERIFY(f.mid(2) == block.mid(0, 1000) || f.mid(2) == block.mid(1000, 1000));
        } else if (f.startsWith("\x82\x81")) {
            ++chunks;
            QCOMPARE(f.mid(2), block.mid(2000));
        } else if (f[0] == char(0x81)) {
            ++identities;
            QCOMPARE(f.size(), 89);
            QCOMPARE(text(f, 1, 4), QStringLiteral("4816"));
            QCOMPARE(text(f, 69, 16), QStringLiteral("861234050012346"));
        }
    }
    // Some frames were lost, the rest arrived whole.
    QVERIFY2(chunks > 0 && chunks < 3 * Rounds, qPrintable(QString::number(chunks)));
    QVERIFY2(identities > 0 && identities < Rounds, qPrintable(QString::number(identities)));
    QCOMPARE(link.stop(), 0);
}

// The result column says whether the answer still ends with its result: a terminal that stops
// after three chunks never sends it, the other faults let it through.
void TstSim::chunkFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("pictures"); // else the black box
    QTest::addColumn<int>("kept");      // chunks that arrive; -1: all but the damaged one
    QTest::addColumn<bool>("result");

    QTest::newRow("black box stopped") << "--stop-after-chunks" << false << 3 << false;
    QTest::newRow("pictures stopped") << "--stop-after-chunks" << true << 3 << false;
    QTest::newRow("black box, bad check") << "--bad-chunk" << false << -1 << true;
    QTest::newRow("pictures, bad check") << "--bad-chunk" << true << -1 << true;
    QTest::newRow("pictures, zero count") << "--zero-count-chunk" << true << 0 << true;
}

// Each answer of the faulty terminal is the plain terminal's answer with the
// fault applied to its third chunk (or after it), and every answer anew.
void TstSim::chunkFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, pictures);
    QFETCH(int, kept);
    QFETCH(bool, result);
    constexpr int N = 3;
    // Both simulators use one state folder, so the same request brings the same stored data from
    // each and the answers can be compared byte for byte.
    QTemporaryDir state;
    const QStringList shared{QStringLiteral("--state"), state.path()};
    SimLink plain;
    QVERIFY2(plain.start(shared), qPrintable(plain.error()));
    SimLink faulty;
    QVERIFY2(faulty.start(shared + QStringList{fault, QString::number(N)}),
             qPrintable(faulty.error()));
    const std::uint32_t since =
        stateFile(plain, "storage.json")[QStringLiteral("dataSince")].toInteger();
    const int requestClass = pictures ? 7 : 6;
    // The black-box range runs from 10 to 15.5 hours after the first record, the picture range
    // over the first 48 hours; both must bring enough chunks for the third to lie inside the
    // answer.
    const QByteArray request = pictures ? hex("0702") + le32(since) + le32(since + 48 * 3600)
                                        : hex("06") + le32(since + 36000) + le32(since + 55800);

    QList<QByteArray> expected = plain.exchange(request, requestClass, 20000);
    // At least four chunks and the result, so the faulty third chunk is not the last one.
    QVERIFY(expected.size() > N + 1);
    // Builds the expected frames from the plain answer. Stopping keeps the first three and loses
    // the result. A chunk with a bad check never gets past the frame receiver, so it is removed. A
    // zero count clears bytes 2 and 3, where a picture chunk holds the picture count.
    if (kept > 0)
        expected = expected.mid(0, kept);
    else if (kept < 0)
        expected.removeAt(N - 1);
    else
        expected[N - 1].replace(2, 2, QByteArray(2, '\0'));
    // Ties the table to the frames built above: the last one is a result exactly in the rows that
    // say so.
    QCOMPARE(expected.size() > 0 && isResult(expected.last(), requestClass, 0), result);

    // The second round shows that the fault counts chunks afresh in each answer. The line is
    // drained instead of waiting for a result, because a stopped answer has none.
    for (int round = 0; round < 2; ++round) {
        faulty.frames.clear();
        faulty.send(request);
        faulty.drain();
        QCOMPARE(faulty.frames, expected);
    }
    // The terminal goes on answering.
    QCOMPARE(faulty.exchange(hex("0181010000"), 1).size(), 2);
    QCOMPARE(faulty.stop(), 0);
    QCOMPARE(plain.stop(), 0);
}

void TstSim::inputFaults_data()
{
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<bool>("deaf");
    QTest::newRow("all lost") << QStringList{"--drop-in", "1"} << true;
    QTest::newRow("some lost") << QStringList{"--drop-in", "0.02"} << false;
    QTest::newRow("some changed") << QStringList{"--corrupt-in", "0.02"} << false;
}

// A request damaged on its way in goes unanswered, the others are answered
// whole, and the same seed spoils the same requests again.
void TstSim::inputFaults()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, deaf);
    constexpr int Rounds = 25;
    int answered[2] = {};
    // Two runs with the same options, each counting into its own element. A new simulator in each
    // run starts the random stream again from the seed.
    for (int &identities : answered) {
        SimLink link;
        QVERIFY2(link.start(faults + QStringList{"--seed", "7"}), qPrintable(link.error()));
        for (int i = 0; i < Rounds; ++i)
            link.send(hex("0181010000"));
        link.drain();
        for (const QByteArray &f : std::as_const(link.frames)) {
            if (f[0] == char(0x81)) {
                ++identities;
                QCOMPARE(f.size(), 89);
            } else {
                // Besides identities only good results may come: a damaged request gets no answer
                // at all, not a refusal.
                QVERIFY(isResult(f, 1, 0));
            }
        }
        QCOMPARE(link.stop(), 0);
    }
    if (deaf)
        QCOMPARE(answered[0], 0);
    else
        QVERIFY2(answered[0] > 0 && answered[0] < Rounds, qPrintable(QString::number(answered[0])));
    QCOMPARE(answered[1], answered[0]);
}

// The input faults draw on a random stream of their own: turning them on
// leaves the damage a seed does to the outgoing bytes as it was.
void TstSim::inputFaultsKeepOutputDamage()
{
    const QStringList output{"--drop", "0.003", "--seed", "7"};
    QList<QByteArray> seen[2];
    for (int run = 0; run < 2; ++run) {
        SimLink link;
        // The second run turns the input fault on at a rate so small that ten short requests
        // almost surely pass unharmed. The outgoing damage would then differ only if both faults
        // drew on one random stream.
        QVERIFY2(link.start(run ? output + QStringList{"--corrupt-in", "0.000001"} : output),
                 qPrintable(link.error()));
        for (int i = 0; i < 10; ++i)
            link.send(hex("0201"));
        link.drain();
        seen[run] = link.frames;
        QCOMPARE(link.stop(), 0);
    }
    // Ten undisturbed answers would bring 40 frames, three chunks and a result each.
    QVERIFY(!seen[0].isEmpty() && seen[0].size() < 10 * 4); // some frames were lost
    QCOMPARE(seen[1], seen[0]);
}

// The lost chunk is the tool's to resend; the terminal keeps one copy of it,
// and only one chunk of the whole run is lost.
void TstSim::lostWriteChunk()
{
    SimLink link;
    QVERIFY2(link.start({"--lose-write-chunk", "2"}), qPrintable(link.error()));
    QByteArray block = readConfig(link);
    QCOMPARE(block.size(), 2016);
    block[19] = char(120);
    seal(block);
    const QByteArray first = hex("0301") + block.mid(0, 1000);
    const QByteArray second = hex("0301") + block.mid(1000, 1000);
    const QByteArray last = hex("0381") + block.mid(2000);
    QVERIFY(isResult(link.exchange(first, 3).value(0), 3, 0));
    // Silence is the expected outcome, so the wait is cut to one second before the same chunk is
    // sent again.
    QCOMPARE(link.exchange(second, 3, 1000).size(), 0);
    QVERIFY(isResult(link.exchange(second, 3).value(0), 3, 0));
    QVERIFY(isResult(link.exchange(last, 3).value(0), 3, 0));
    // Had the terminal kept both copies of the second chunk, the block would have been 3016 bytes
    // long and refused.
    QCOMPARE(readConfig(link), block);

    block[19] = char(121);
    seal(block);
    // This helper never resends and returns -1 on silence, so a second lost chunk would show here.
    QCOMPARE(writeConfig(link, block), 0);
    QCOMPARE(readConfig(link), block);
    QCOMPARE(link.stop(), 0);
}

void TstSim::stateSurvivesRestart()
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state"));
    const QString linkPath = dir.filePath(QStringLiteral("ttyTK"));
    // Declared outside the inner scope, which ends the first simulator before the second opens the
    // same state folder.
    QByteArray written;
    {
        SimLink link;
        QVERIFY2(link.start({QStringLiteral("--state"), state, QStringLiteral("--link"), linkPath,
                             QStringLiteral("--imei"), QStringLiteral("351234567890125")}),
                 qPrintable(link.error()));
        QCOMPARE(QFileInfo(linkPath).symLinkTarget(), link.portPath());
        written = readConfig(link);
        written[26] = char(48);
        seal(written);
        QCOMPARE(writeConfig(link, written), 0);
        // Terminated, it still ends cleanly and takes its link away.
        link.process().terminate();
        QVERIFY(link.process().waitForFinished(5000));
        // A process killed by the signal would be reported as a crash; a normal exit with code 0
        // shows that the simulator handles the request to terminate and cleans up.
        QCOMPARE(link.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(link.process().exitCode(), 0);
        // Both questions are needed: exists() follows a link and is false for one whose target has
        // gone, while isSymLink() finds such a leftover.
        QVERIFY(!QFileInfo::exists(linkPath) && !QFileInfo(linkPath).isSymLink());
    }
    SimLink link;
    QVERIFY2(link.start({QStringLiteral("--state"), state}), qPrintable(link.error()));
    QCOMPARE(readConfig(link), written);
    // The second start gives no IMEI, so the one reported must come from the saved state.
    const QByteArray identity = link.exchange(hex("0181010000"), 1).value(0);
    QCOMPARE(text(identity, 69, 16), QStringLiteral("351234567890125"));
    QCOMPARE(link.stop(), 0);
}

// Each terminal of a --count run has its own pty, identity, link and state: a
// configuration written to one leaves the others' as they were.
void TstSim::severalTerminals()
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state"));
    const QString linkPath = dir.filePath(QStringLiteral("ttyTK"));
    SimLink first;
    QVERIFY2(first.start({QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--state"),
                          state, QStringLiteral("--link"), linkPath, QStringLiteral("--imei"),
                          QStringLiteral("351234567890128")}),
             qPrintable(first.error()));
    const QStringList ports = first.portPaths();
    QCOMPARE(ports.size(), 3);
    // A set drops duplicates, so three entries mean three different ports.
    QCOMPARE(QSet<QString>(ports.begin(), ports.end()).size(), 3);
    SimLink second;
    SimLink third;
    // Only the first link owns the process; the other two just open its further ptys.
    QVERIFY2(second.attach(ports[1]), qPrintable(second.error()));
    QVERIFY2(third.attach(ports[2]), qPrintable(third.error()));
    SimLink *links[3] = {&first, &second, &third};
    const QString imeis[3] = {QStringLiteral("351234567890128"), QStringLiteral("351234567890129"),
                              QStringLiteral("351234567890130")};
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        const QByteArray identity = links[i]->exchange(hex("0181010000"), 1).value(0);
        QCOMPARE(identity.size(), 89);
        QCOMPARE(text(identity, 69, 16), imeis[i]);
        // The identifier starts at 5 in the frame and counts up with the terminal, like the IMEI.
        // 1232897 is 0x12D001, so its first byte on the line is 01, not zero, as the identity test
        // requires.
        QCOMPARE(u32(identity, 5), 1232897u + unsigned(i));
        // Each terminal's state lies in a subfolder named by its number from 1, and its link has
        // the same number after a hyphen.
        QCOMPARE(first.statePaths().value(i), QDir(state).filePath(number));
        QFile identityFile(QDir(state).filePath(number + QStringLiteral("/identity.json")));
        QVERIFY(identityFile.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(identityFile.readAll())["imei"].toString(), imeis[i]);
        QCOMPARE(QFileInfo(linkPath + QLatin1Char('-') + number).symLinkTarget(), ports[i]);
    }

    const QByteArray original = readConfig(first);
    QCOMPARE(original.size(), 2016);
    QByteArray written = original;
    // Adding one, unlike setting a fixed value, makes the new block differ from the original
    // whatever byte 26 held.
    written[26] = char(written[26] + 1);
    seal(written);
    QCOMPARE(writeConfig(second, written), 0);
    QCOMPARE(readConfig(second), written);
    QCOMPARE(readConfig(first), original);
    QCOMPARE(readConfig(third), original);
    // These close their ports only; the one process ends with first, whose exit code is checked.
    second.stop();
    third.stop();
    QCOMPARE(first.stop(), 0);
    QVERIFY(!QFileInfo(linkPath + QStringLiteral("-2")).isSymLink());
}

void TstSim::modemDialogue()
{
    SimLink link;
    // One busy, one unanswered and one carrierless attempt are used up in that order by the first
    // three dials, so the fourth connects.
    QVERIFY2(link.start({"--modem", "--busy", "1", "--no-answer", "1", "--no-carrier", "1",
                         "--dial-ms", "50"}),
             qPrintable(link.error()));
    // Outside a call the terminal cannot be reached.
    QCOMPARE(link.exchange(hex("0181010000"), 1, 500).size(), 0);

    const QByteArray dial("ATD+70000000000 \r");
    // Commands go out unframed and end with a zero byte: a length of 4 for "AT\r" takes in the
    // literal's own terminator. The modem echoes the command before its answer.
    const struct
    {
        QByteArray command;
        QByteArray answer;
    } steps[] = {
        {QByteArray("AT\r", 4), "AT\r"},
        {QByteArray(), "OK\r"},
        {QByteArray("AT+flo=0\r", 10), "AT+flo=0\r\r\nOK\r"},
        {dial + '\0', dial + "\r\nBUSY\r"},
        {dial + '\0', dial + "\r\nNO ANSWER\r"},
        {dial + '\0', dial + "\r\nNO CARRIER\r"},
        {dial + '\0', dial + "\r\nCONNECT 9600\r"},
    };
    for (const auto &step : steps) {
        // An empty command sends nothing and leaves the collected output alone: the step waits for
        // the OK that follows the echo of the command before it. Clearing before each sent command
        // keeps an old answer from satisfying the new wait.
        if (!step.command.isEmpty()) {
            link.raw.clear();
            link.sendRaw(step.command);
        }
        QVERIFY2(link.waitForRaw(step.answer), qPrintable(QString::fromLatin1(link.raw)));
    }

    // The same request that went unanswered before the call is answered now, so frames pass only
    // while connected.
    QCOMPARE(link.exchange(hex("0181010000"), 1).size(), 2);
    link.raw.clear();
    // Eleven characters and the zero byte.
    link.sendRaw(QByteArray("end_connect", 12));
    QVERIFY(link.waitForRaw("NO CARRIER"));
    QCOMPARE(link.exchange(hex("0181010000"), 1, 500).size(), 0);
    QCOMPARE(link.stop(), 0);
}

void TstSim::modemCallEnds_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("the carrier is lost") << QStringList{"--drop-call-after", "1"};
    QTest::newRow("escape and ATH")
        << QStringList{"--ignore-end-connect", "--escape-guard-ms", "0"};
}

// A call that the terminal does not end: lost by the line, or ended by the
// escape and ATH.
void TstSim::modemCallEnds()
{
    QFETCH(QStringList, options);
    SimLink link;
    QVERIFY2(link.start(QStringList{"--modem", "--dial-ms", "10"} + options),
             qPrintable(link.error()));
    link.sendRaw(QByteArray("ATD+70000000000 \r", 18));
    QVERIFY2(link.waitForRaw("CONNECT 9600"), qPrintable(QString::fromLatin1(link.raw)));
    QCOMPARE(link.exchange(hex("0181010000"), 1).size(), 2);
    link.raw.clear();
    if (options.contains("--ignore-end-connect")) {
        link.sendRaw(QByteArray("end_connect", 12));
        // In this row the terminal ignores the closing text, so the call has to be ended at the
        // modem instead.
        QCOMPARE(link.exchange(hex("0181010000"), 1).size(), 2); // still up
        link.raw.clear();
        // The escape has no line end or zero byte, unlike the commands. Its OK must be seen before
        // ATH is sent, since until then the modem passes bytes on to the terminal.
        link.sendRaw("+++");
        QVERIFY2(link.waitForRaw("\r\nOK\r\n"), qPrintable(QString::fromLatin1(link.raw)));
        link.sendRaw(QByteArray("ATH\r", 5));
        QVERIFY2(link.waitForRaw("ATH\r\r\nOK"), qPrintable(QString::fromLatin1(link.raw)));
    } else {
        QVERIFY2(link.waitForRaw("\r\nNO CARRIER\r\n"), qPrintable(QString::fromLatin1(link.raw)));
    }
    // However the call ended, the terminal can no longer be reached, while the simulator itself
    // goes on and still exits with 0.
    QCOMPARE(link.exchange(hex("0181010000"), 1, 500).size(), 0);
    QCOMPARE(link.stop(), 0);
}

// Creates the application object; the waits in SimLink need its event loop, since data from the
// port arrives through it.
QTEST_MAIN(TstSim)
#include "tst_sim.moc"
