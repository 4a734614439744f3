/*
 * Plays a terminal that takes a firmware update: blocks go out one by one as acknowledgements are
 * fed in, the port closes for the installation and is opened again after a wait, and the identity
 * answer decides about success. Update sets up a recording link with a known identity, acceptAll()
 * carries the sending stage to its end, and ticks() moves the waiting on, in that order. Other
 * cases leave this path through an unsuitable file, a refusal, silence, closing or a modem call.
 */
#include "services/firmwareupdate.h"
#include "terminalfixture.h"
#include "terminaltestdata.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;
using Stage = FirmwareUpdate::Stage;

namespace {

// A firmware file with its tag at 60; `tag` empty leaves the tag zero.
QByteArray firmwareFile(int size, const QByteArray &tag, char fill = '\x5A')
{
    QByteArray file(size, fill);
    // A file too short for the tag area stays plain fill. A larger one has the area zeroed first,
    // so a short tag is followed by zeros and not by fill bytes.
    if (size >= FirmwareTag::End) {
        file.replace(FirmwareTag::Offset, FirmwareTag::Size, QByteArray(FirmwareTag::Size, '\0'));
        // Replaces as many bytes as it writes, so the file keeps its size. A tag longer than
        // FirmwareTag::Size would run past the area.
        file.replace(FirmwareTag::Offset, tag.size(), tag);
    }
    return file;
}

// An identity answer: code 0x81, then the body with the firmware version in 20 bytes at 16 and the
// receiver version in 16 bytes at 36. Both are cleared first, so a shorter text leaves no rest of
// the old one; a text longer than its field would spill into what follows.
QByteArray identity(const QByteArray &firmware, const QByteArray &gnss,
                    const QByteArray &imei = "861234050012346")
{
    QByteArray body = TestIdentityBody("4816", imei);
    body.replace(16, 20, QByteArray(20, '\0'));
    body.replace(16, firmware.size(), firmware);
    body.replace(36, 16, QByteArray(16, '\0'));
    body.replace(36, gnss.size(), gnss);
    return QByteArray(1, char(0x81)) + body;
}

// A terminal connected on a recording link, its identity known, the update ticked by hand.
struct Update
{
    Update()
    {
        f.terminal.connectToPort(QStringLiteral("/dev/ttyACM0"));
        f.respond(identity("01.30", "CSM5 01.03"));
        // Drops what connecting sent, so the tests see the payloads of the update alone.
        f.port.takePayloads();
        update.setPrompter(&f.prompter);
        // Reads the member at each call, so a test can fill candidates after construction.
        update.setPortCandidates([this] { return candidates; });
        QObject::connect(&update, &FirmwareUpdate::logLine, [this](const QString &l) { log << l; });
        QObject::connect(&update, &FirmwareUpdate::progressChanged,
                         [this](int p) { progress << p; });
    }
    QString write(const QByteArray &bytes, const char *name = "fw.bin")
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // Acknowledges every block; the payloads sent on the way.
    QByteArrayList acceptAll()
    {
        QByteArrayList sent;
        // Payloads are taken before the acknowledgement, because that brings out the next block.
        // The loop ends when the stage changes or nothing new was sent; 1000 bounds it if neither
        // happens.
        for (int i = 0; i < 1000 && update.stage() == Stage::Sending; ++i) {
            const QByteArrayList now = f.port.takePayloads();
            sent += now;
            if (now.isEmpty())
                break;
            // 03 repeats the code of a block and 00 accepts it; refusedBlock() puts 04 in the last
            // place to refuse.
            f.respond(QByteArray::fromHex("800300"));
        }
        return sent;
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            update.tick();
    }

    QTemporaryDir dir;
    TerminalFixture f;
    FirmwareUpdate update{f.terminal};
    QStringList candidates;
    QStringList log;
    QList<int> progress;
};

const QByteArray Tag4816 = "d:4816 swv:02.13";

} // namespace

class TstFirmware : public QObject
{
    Q_OBJECT
private slots:
    void imageAndBlocks_data();
    void imageAndBlocks();
    void fileChecks_data();
    void fileChecks();
    void oversizedFileIsNotRead();
    void terminalUpdate();
    void progressSteps();
    void refusedBlock();
    void silenceWhileSending();
    void anotherTerminalIsNoSuccess();
    void noAnswerAfterInstalling();
    void foundAgainUnderANewName();
    void gnssUpdate();
    void closingAsksWhileSending();
    void notThroughAModemCall();
};

void TstFirmware::imageAndBlocks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("blockSizes");
    // The image is the file behind an 8-byte header, cut into blocks of 1000: 1992 + 8 fills two
    // exactly, 1993 + 8 leaves one byte for a third, and an empty file is still a block with the
    // header.
    QTest::newRow("1992 bytes") << 1992 << QList<int>{1000, 1000};
    QTest::newRow("1993 bytes") << 1993 << QList<int>{1000, 1000, 1};
    QTest::newRow("empty") << 0 << QList<int>{8};
}

void TstFirmware::imageAndBlocks()
{
    QFETCH(int, size);
    QFETCH(QList<int>, blockSizes);
    const FirmwareImage image = FirmwareImage::of(QByteArray(size, '\x01'));
    QCOMPARE(image.blockCount(), blockSizes.size());
    QByteArray joined;
    for (int i = 0; i < image.blockCount(); ++i) {
        const QByteArray block = image.block(i, FirmwareKind::Gnss);
        // Two bytes stand before the data: the code 03, then 0B for the receiver, which becomes 8B
        // on the last block by its top bit.
        QCOMPARE(block.size() - 2, blockSizes[i]);
        QCOMPARE(block[0], char(3));
        QCOMPARE(quint8(block[1]), quint8(i == image.blockCount() - 1 ? 0x8B : 0x0B));
        joined += block.mid(2);
    }
    QCOMPARE(joined, image.bytes);
    // The header is the file length and the sum of its bytes, each 32 bits, low byte first: 300 =
    // 0x12C and 300 * 255 = 76500 = 0x12AD4. Bytes of FF prove that they are added as 255, not as
    // -1.
    QCOMPARE(FirmwareImage::of(QByteArray(300, '\xFF')).bytes.mid(0, 8),
             QByteArray::fromHex("2C010000D42A0100"));
}

void TstFirmware::fileChecks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("suitable");
    QTest::addColumn<QString>("version");
    // Terminal firmware needs a tag with the matching type, though its version may be missing. For
    // the receiver it is the other way round: a file without a tag passes and one tagged for a
    // terminal is refused. The version is read whether the file suits or not.
    const int terminal = int(FirmwareKind::Terminal), gnss = int(FirmwareKind::Gnss);
    QTest::newRow("its type") << firmwareFile(5000, Tag4816) << terminal << "4816" << true
                              << "02.13";
    QTest::newRow("another type") << firmwareFile(5000, Tag4816) << terminal << "4815" << false
                                  << "02.13";
    QTest::newRow("no version") << firmwareFile(5000, "d:4816") << terminal << "4816" << true << "";
    QTest::newRow("no tag") << firmwareFile(5000, "") << terminal << "4816" << false << "";
    QTest::newRow("shorter than the tag")
        << firmwareFile(83, "") << terminal << "4816" << false << "";
    QTest::newRow("receiver firmware") << firmwareFile(5000, "") << gnss << "4816" << true << "";
    QTest::newRow("terminal firmware for the receiver")
        << firmwareFile(5000, Tag4816) << gnss << "4816" << false << "02.13";
    QTest::newRow("as large as fits") << firmwareFile(FirmwareImage::MaxFileSize, Tag4816)
                                      << terminal << "4816" << true << "02.13";
}

void TstFirmware::fileChecks()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QString, type);
    QFETCH(bool, suitable);
    QFETCH(QString, version);
    QCOMPARE(FirmwareProblem(file, FirmwareKind(kind), type).isEmpty(), suitable);
    QCOMPARE(ReadFirmwareTag(file).version, version);
}

void TstFirmware::oversizedFileIsNotRead()
{
    Update u;
    // One byte too many with a good tag, so the size alone is the reason to refuse. The 524280
    // bytes named in the message and the 8-byte header make 524288, or 512 KiB.
    const QString path = u.write(firmwareFile(FirmwareImage::MaxFileSize + 1, Tag4816));
    const FirmwareFile f = LoadFirmwareFile(path, FirmwareKind::Terminal, "4816");
    QVERIFY(!f.ok() && f.bytes.isEmpty());
    QVERIFY(!u.update.update(FirmwareKind::Terminal, path));
    QCOMPARE(u.f.prompter.shown, QStringList{"Внимание!|Файл обновления больше 524280 байт!"});
    QVERIFY(u.f.port.takePayloads().isEmpty());
    QVERIFY(!u.update.sending());
}

void TstFirmware::terminalUpdate()
{
    Update u;
    // 2500 + 8 bytes make three blocks of 1000, 1000 and 508.
    const QByteArray file = firmwareFile(2500, Tag4816);
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(file)));
    QCOMPARE(u.f.prompter.shown,
             QStringList{"Внимание!!!|" + TerminalUpdateQuestion("01.30", "02.13")});
    QVERIFY(!u.f.terminal.mainTimerActive());
    // One block at a time, each after the acknowledgement of the one before.
    QCOMPARE(u.f.port.frames.size(), 1);
    const QByteArrayList blocks = u.acceptAll();
    QCOMPARE(blocks.size(), 3);
    QByteArray image;
    for (const QByteArray &b : blocks)
        image += b.mid(2);
    QCOMPARE(image, FirmwareImage::of(file).bytes);
    QCOMPARE(u.update.stage(), Stage::Installing);
    // The terminal restarts to install, so the port is given up and stays closed until second 15.
    QVERIFY(!u.f.terminal.portOpen());

    u.ticks(14);
    QVERIFY(!u.f.terminal.portOpen() && u.f.port.takePayloads().isEmpty());
    u.ticks(1); // second 15: the port again, and the identity asked for
    QVERIFY(u.f.terminal.portOpen());
    QCOMPARE(u.f.port.takePayloads(), QByteArrayList{Terminal::identityRequest()});
    // Any byte is no answer; the identity of the same terminal is.
    u.f.terminal.SerialComm1DataAvailable("garbage");
    QCOMPARE(u.update.stage(), Stage::Installing);
    u.f.respond(identity("02.13", "CSM5 01.03"));
    QCOMPARE(u.update.stage(), Stage::Result);
    QVERIFY(u.update.succeeded());
    QCOMPARE(u.update.resultText(), QStringLiteral("Обновление ПО успешно завершено!"));
    QVERIFY(u.log.contains("ПО терминала обновлено: версия 01.30 -> 02.13"));
    QVERIFY(u.f.terminal.mainTimerActive() && u.f.terminal.linkIdle());
    QVERIFY(!u.update.sending());
}

void TstFirmware::progressSteps()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(2500, Tag4816))));
    u.acceptAll();
    // One of three blocks is 33.3 and two are 66.7, so the share is rounded to the nearest. Both
    // values of 100 come before any tick of the installation.
    QCOMPARE(u.progress, QList<int>({33, 67, 100, 100}));
}

void TstFirmware::refusedBlock()
{
    Update u;
    u.f.terminal.startMainTimer();
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(2500, Tag4816))));
    u.f.respond(QByteArray::fromHex("800300"));
    // The second block is refused after the first was accepted, so the error falls in the middle
    // of the sending.
    u.f.respond(QByteArray::fromHex("800304"));
    QCOMPARE(u.update.stage(), Stage::Error);
    QVERIFY(!u.update.sending());
    QVERIFY(u.f.terminal.mainTimerActive()); // the keep-alive resumes
    // Empties the record, so a payload found below could only be the reply to the stray
    // acknowledgement.
    u.f.port.takePayloads();
    u.f.respond(QByteArray::fromHex("800300"));
    QVERIFY(u.f.port.takePayloads().isEmpty()); // no block after a refusal
}

void TstFirmware::silenceWhileSending()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(2500, Tag4816))));
    u.f.respond(QByteArray::fromHex("800300"));
    // The wait is now for the second block: 99 silent ticks are borne and the hundredth is an
    // error.
    u.ticks(99);
    QCOMPARE(u.update.stage(), Stage::Sending);
    u.ticks(1);
    QCOMPARE(u.update.stage(), Stage::Error);
    QVERIFY(!u.update.sending() && u.f.terminal.mainTimerActive());
}

void TstFirmware::anotherTerminalIsNoSuccess()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(900, Tag4816))));
    u.acceptAll();
    u.ticks(15);
    // The versions are right but the IMEI is not: a different terminal must not pass for the
    // updated one, so the wait goes on.
    u.f.respond(identity("02.13", "CSM5 01.03", "861234050099999"));
    QCOMPARE(u.update.stage(), Stage::Installing);
}

void TstFirmware::noAnswerAfterInstalling()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(900, Tag4816))));
    u.acceptAll();
    // The limit is 40 ticks after the last block, which leaves 25 after the port is opened again
    // at tick 15.
    u.ticks(39);
    QCOMPARE(u.update.stage(), Stage::Installing);
    u.ticks(1);
    QCOMPARE(u.update.stage(), Stage::Result);
    QCOMPARE(u.update.resultText(), QStringLiteral("Ошибка обновления ПО!"));
    QVERIFY(!u.update.succeeded() && u.update.terminalLost());
    // The link is not watched until the user has seen the result (leaving it
    // takes the tool offline).
    QVERIFY(!u.f.terminal.mainTimerActive());
}

void TstFirmware::foundAgainUnderANewName()
{
    const QString first = QStringLiteral("/dev/ttyACM0");
    const QString second = QStringLiteral("/dev/ttyACM1");
    Update u;
    u.f.terminal.reopenMainPort(first);
    u.candidates = {second};
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(900, Tag4816))));
    u.acceptAll();
    // The old name goes away after all blocks are in, as when the system gives a restarted device
    // a new one. Tick 17 lies just past the reopening at 15, and by then the candidate must be in
    // use.
    u.f.port.gone << first;
    u.ticks(17);
    QCOMPARE(u.f.terminal.portName(), second);
    u.f.respond(identity("02.13", "CSM5 01.03"));
    QVERIFY(u.update.succeeded());
    QVERIFY(u.log.contains("терминал снова найден на порту " + second));
}

void TstFirmware::gnssUpdate()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Gnss, u.write(firmwareFile(1500, ""))));
    QCOMPARE(u.f.prompter.shown, QStringList{"Внимание!!!|Обновить ПО модуля GNSS?"});
    const QByteArrayList blocks = u.acceptAll();
    QCOMPARE(quint8(blocks.last()[1]), quint8(0x8B));
    u.ticks(15);
    u.f.respond(identity("01.30", "")); // the receiver is not back yet
    QCOMPARE(u.update.stage(), Stage::Installing);
    // The terminal's own version stays 01.30 throughout; success rests on the receiver's version
    // being back.
    u.f.respond(identity("01.30", "CSM5 01.04"));
    QVERIFY(u.update.succeeded());
    QVERIFY(u.log.contains("ПО модуля GNSS обновлено: версия CSM5 01.03 -> CSM5 01.04"));

    Update late;
    QVERIFY(late.update.update(FirmwareKind::Gnss, late.write(firmwareFile(1500, ""))));
    late.acceptAll();
    // The receiver is given longer than the terminal: 120 ticks instead of 40.
    late.ticks(119);
    QCOMPARE(late.update.stage(), Stage::Installing);
    late.ticks(1);
    QCOMPARE(late.update.resultText(), QStringLiteral("Ошибка обновления ПО!"));
}

void TstFirmware::closingAsksWhileSending()
{
    Update u;
    QVERIFY(u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(2500, Tag4816))));
    u.f.prompter.shown.clear();
    // First no, then yes. A refusal makes mayClose() return false and ask again next time; consent
    // ends the sending, so the late acknowledgement below brings out no block.
    u.f.prompter.answers = {false, true};
    QVERIFY(!u.update.mayClose());
    QCOMPARE(u.f.prompter.shown, QStringList{"Внимание!!!|Идет процес обновление ПО! Закрыть?"});
    QVERIFY(u.update.mayClose());
    QVERIFY(!u.update.sending());
    u.f.port.takePayloads();
    u.f.respond(QByteArray::fromHex("800300"));
    QVERIFY(u.f.port.takePayloads().isEmpty());
}

// The restart that installs ends a modem's call, so nothing is sent.
void TstFirmware::notThroughAModemCall()
{
    Update u;
    RecordingPort modem;
    u.f.terminal.connectThroughModem(&modem);
    // Drops the frames of the connection itself, so anything found later would come from the
    // update.
    modem.frames.clear();
    QVERIFY(!u.update.update(FirmwareKind::Terminal, u.write(firmwareFile(2500, Tag4816))));
    QCOMPARE(u.update.stage(), Stage::Choose);
    QVERIFY(modem.frames.isEmpty() && u.f.port.frames.isEmpty());
    // The single message is the refusal: the file is suitable, yet the usual question before an
    // update is not asked.
    QCOMPARE(u.f.prompter.shown.size(), 1);
    QVERIFY(u.f.prompter.shown.first().contains(QStringLiteral("CSD")));
}

QTEST_GUILESS_MAIN(TstFirmware)
#include "tst_firmware.moc"
