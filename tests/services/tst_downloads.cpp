/*
 * Drives the black box and image downloads against a recorded terminal link: a test starts a
 * download, compares the request bytes taken from the port, feeds hand-built answer chunks and
 * then checks the stage, the signals and the files on disk. Both downloads of a fixture share one
 * terminal, so a start takes the link and the end of the download, good or bad, must leave it
 * idle. Time-outs are reached by explicit tick() calls. Received data stay under a .part name
 * until they are complete.
 */
#include "services/blackboxdownload.h"
#include "services/imagedownload.h"
#include "terminalfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

// Lets TimeParts be a QTest data column that QFETCH can read; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(tk::TimeParts)

namespace {

using BbStage = BlackBoxDownload::Stage;

// A file that cannot be opened gives a marker instead of an empty array, so a comparison can tell
// a missing file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray bytes(int n, char c)
{
    return QByteArray(n, c);
}

// One black box answer: 0x82, then 0x02 with its top bit set (0x82) on the last chunk, then the
// data. That bit ends the download even when the data are empty.
QByteArray blackBoxChunk(const QByteArray &data, bool last)
{
    return QByteArray("\x82", 1) + char(last ? 0x82 : 0x02) + data;
}

QByteArray imageChunk(int count, int image, int chunks, const QByteArray &data)
{
    QByteArray c("\x89\x02", 2);
    // Each number goes out as 16 bits, low byte first: imageChunk(2, 1, 2, ...) starts 89 02 02 00
    // 01 00 02 00. The header carries no index of the chunk, so the receiver has to count chunks
    // as they arrive.
    for (int v : {count, image, chunks})
        c += char(v & 0xFF), c += char(v >> 8);
    return c + data;
}

// Takes one chunk, then the disk is full.
struct FailingSink : DownloadSink
{
    explicit FailingSink(int &appends)
        : appends(appends)
    {}
    // A reference to the test's own counter: the sink is given away in a unique_ptr, and the count
    // must still be readable afterwards.
    int &appends;
    bool open(QString *) override { return true; }
    bool append(QByteArrayView, QString *error) override
    {
        *error = QStringLiteral("disk full");
        // The first call makes the count 1 and succeeds, the second makes it 2 and fails. The
        // error text is set both times; the return value decides.
        return ++appends < 2;
    }
    bool finish(QString *) override { return true; }
    void discard() override {}
};

// A terminal fixture with both downloads, their time-outs ticked by hand.
struct Downloads
{
    Downloads()
    {
        f.terminal.releaseLink();
        blackBox.setPrompter(&f.prompter);
        images.setPrompter(&f.prompter);
        QObject::connect(&blackBox, &BlackBoxDownload::logLine,
                         [this](const QString &l) { log << l; });
        QObject::connect(&images, &ImageDownload::logLine, [this](const QString &l) { log << l; });
    }
    QString target(const char *name = "BB.bx") const { return dir.filePath(name); }
    // Without a range everything is asked for. Each call makes a new sink on the same target, so a
    // second start meets whatever file the first one left there.
    bool startBlackBox(const std::optional<DownloadRange> &range = std::nullopt)
    {
        return blackBox.start(range, std::make_unique<PartFileSink>(target()));
    }

    // The order of the members matters: the downloads are built from the fixture's terminal, which
    // must exist first, and the folder, destroyed last, outlasts them both.
    QTemporaryDir dir;
    TerminalFixture f;
    BlackBoxDownload blackBox{f.terminal};
    ImageDownload images{f.terminal};
    QStringList log;
};

DownloadRange range(TimeParts from, TimeParts to)
{
    return {from, to};
}

} // namespace

class TstDownloads : public QObject
{
    Q_OBJECT
private slots:
    // A slot ending in _data fills the rows for the slot without that ending, which QTest then
    // runs once per row.
    void requests_data();
    void requests();
    void refusedRanges_data();
    void refusedRanges();
    void imageFolderName_data();
    void imageFolderName();
    void receivedSize_data();
    void receivedSize();
    void blackBoxWhole();
    void blackBoxAppendsToAnOldFile();
    void blackBoxTimeOutKeepsTheTarget();
    void blackBoxUnwritableTarget();
    void blackBoxWriteFailureStops();
    void blackBoxKeptWhenItCannotTakeItsName();
    void imagesInTheirFolder();
    void imageProgress();
    void imageChunksOutsideADownload();
    void imageTimeOutKeepsWholeImages();
};

void TstDownloads::requests_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QByteArray>("blackBox");
    QTest::addColumn<uint>("blocks");
    QTest::addColumn<QByteArray>("images");
    QTest::newRow("all") << true << QByteArray::fromHex("060000000000000000") << 121u
                         << QByteArray::fromHex("07020000000000000000");
    // Times are seconds since 1970 in UTC, low byte first: 2013-03-01 00:00:00 is 1362096000 =
    // 0x512FEF80, sent as 80 EF 2F 51, and 5:30 later is 19800 more, 0x51303CD8. In the row above,
    // zeros in both places ask for everything.
    QTest::newRow("five and a half hours") << false << QByteArray::fromHex("0680EF2F51D83C3051")
                                           << 7u << QByteArray::fromHex("070280EF2F51D83C3051");
}

void TstDownloads::requests()
{
    QFETCH(bool, all);
    QFETCH(QByteArray, blackBox);
    QFETCH(uint, blocks);
    QFETCH(QByteArray, images);
    const std::optional<DownloadRange> r =
        all ? std::nullopt : std::optional(range({2013, 3, 1, 0, 0, 0}, {2013, 3, 1, 5, 30, 0}));
    Downloads d;
    QVERIFY(d.startBlackBox(r));
    QCOMPARE(d.f.port.takePayloads(), QByteArrayList{blackBox});
    QCOMPARE(d.blackBox.expectedBlocks(), blocks);
    QVERIFY(!d.f.terminal.linkIdle() && d.blackBox.running());
    QCOMPARE(d.blackBox.statusText(), QStringLiteral("Ожидание...."));

    // A second fixture, because the black box download still holds the link of the first.
    Downloads i;
    QVERIFY(i.images.start(r, [&] { return i.dir.path(); }));
    QCOMPARE(i.f.port.takePayloads(), QByteArrayList{images});
    QVERIFY(!i.f.terminal.linkIdle());
}

void TstDownloads::refusedRanges_data()
{
    QTest::addColumn<TimeParts>("from");
    QTest::addColumn<TimeParts>("to");
    QTest::addColumn<QString>("blackBoxMessage");
    QTest::addColumn<QString>("imageMessage");
    const TimeParts t{2013, 3, 1, 10, 0, 0};
    // Equal ends are refused for the black box but accepted for images; an empty image message
    // stands for acceptance.
    QTest::newRow("equal ends") << t << t << "Конечное время должно быть больше чем начальное!"
                                << "";
    QTest::newRow("end first") << TimeParts{2013, 3, 1, 11, 0, 0} << t
                               << "Конечное время должно быть больше чем начальное!"
                               << "Конечное время должно быть больше или равно чем начальное!";
    // Here and in the next row the ends are in order, so the year alone is the reason to refuse.
    QTest::newRow("before the clock")
        << TimeParts{1969, 12, 31, 0, 0, 0} << t << "Год должен быть от 1970 до 2105!"
        << "Год должен быть от 1970 до 2105!";
    QTest::newRow("past the clock")
        << t << TimeParts{2106, 1, 1, 0, 0, 0} << "Год должен быть от 1970 до 2105!"
        << "Год должен быть от 1970 до 2105!";
}

void TstDownloads::refusedRanges()
{
    QFETCH(TimeParts, from);
    QFETCH(TimeParts, to);
    QFETCH(QString, blackBoxMessage);
    QFETCH(QString, imageMessage);
    Downloads d;
    QVERIFY(!d.startBlackBox(range(from, to)));
    QCOMPARE(d.f.prompter.shown, QStringList{"Внимание!|" + blackBoxMessage});
    // A refused range sends nothing and keeps the link free, which is why the image download can
    // be tried on the same fixture below.
    QVERIFY(d.f.port.takePayloads().isEmpty());
    QVERIFY(d.f.terminal.linkIdle());
    QVERIFY(!QFile::exists(d.target() + ".part"));

    d.f.prompter.shown.clear();
    QCOMPARE(d.images.start(range(from, to), [&] { return d.dir.path(); }), imageMessage.isEmpty());
    QCOMPARE(d.f.prompter.shown,
             imageMessage.isEmpty() ? QStringList() : QStringList{"Внимание!|" + imageMessage});
    QCOMPARE(d.f.port.takePayloads().size(), imageMessage.isEmpty() ? 1 : 0);
}

void TstDownloads::imageFolderName_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("Russian") << "ru_RU"
                             << "image_09.05-16.12.2026";
    // Colon, slash and space all turn into dots, which keeps the text usable as a single folder
    // name: 9:05 AM and 12/16/26 become 9.05.AM-12.16.26.
    QTest::newRow("slashes, a space and AM") << "en_US"
                                             << "image_9.05.AM-12.16.26";
    QTest::newRow("German") << "de_DE"
                            << "image_09.05-16.12.26";
    QTest::newRow("Chinese") << "zh_CN"
                             << "image_09.05-2026.12.16";
}

void TstDownloads::imageFolderName()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    // The 16th cannot be a month, so a swapped day and month would show. The seconds appear in no
    // expected name.
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 5, 7));
    QCOMPARE(ImageFolderName(now, QLocale(locale)), name);
}

void TstDownloads::receivedSize_data()
{
    QTest::addColumn<uint>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1024") << 1024u << "";
    // The first step divides by 1024 and the later ones by 1000: 1025 / 1024 gives 1.001 KB,
    // 1048576 / 1024 / 1000 gives 1.024 MB. Exactly 1024 bytes still gives an empty text.
    QTest::newRow("1025") << 1025u << "1.001 KB";
    QTest::newRow("2048000") << 2048000u << "2.000 MB";
    QTest::newRow("1048576") << 1048576u << "1.024 MB";
    QTest::newRow("2 GB") << 2048000000u << "2.000 GB";
}

void TstDownloads::receivedSize()
{
    QFETCH(uint, bytes);
    QFETCH(QString, text);
    QCOMPARE(ReceivedSizeText(bytes), text);
}

void TstDownloads::blackBoxWhole()
{
    Downloads d;
    QList<int> progress;
    connect(&d.blackBox, &BlackBoxDownload::progressChanged,
            [&](int percent, std::uint32_t) { progress << percent; });
    // The second round reuses the same object, so the byte count and the progress must begin
    // again. The old file is removed because a download appends to an existing target.
    for (int round = 0; round < 2; ++round) {
        QFile::remove(d.target());
        QVERIFY(d.startBlackBox(range({2013, 3, 1, 0, 0, 0}, {2013, 3, 1, 5, 30, 0})));
        // Drops anything reported by start(), so the list compared below comes from the chunks
        // alone.
        progress.clear();
        d.f.respond(blackBoxChunk(bytes(1000, 'a'), false));
        QCOMPARE(d.blackBox.statusText(), QStringLiteral("Прием данных..."));
        d.f.respond(blackBoxChunk(bytes(340, 'b'), false));
        d.f.respond(blackBoxChunk(bytes(1000, 'c'), false));
        QVERIFY(!QFile::exists(d.target())); // nothing under the final name yet
        // The last chunk reports twice: 28 for its own short block, then 100. Shares are cut, not
        // rounded: 2 of 7 blocks is 28.57 and shows as 28.
        d.f.respond(blackBoxChunk(bytes(10, 'd'), true));
        // Full chunks leave the bar; short ones move it by a block of seven.
        QCOMPARE(progress, QList<int>({0, 14, 14, 28, 100}));
        QCOMPARE(d.blackBox.receivedBytes(), 2350u); // counted from 0 for each request
        QCOMPARE(readAll(d.target()),
                 bytes(1000, 'a') + bytes(340, 'b') + bytes(1000, 'c') + bytes(10, 'd'));
    }
    QVERIFY(!QFile::exists(d.target() + ".part"));
    QCOMPARE(d.blackBox.stage(), BbStage::Done);
    QCOMPARE(d.blackBox.statusText(), QStringLiteral("Данные успешно считаны"));
    QVERIFY(d.f.terminal.linkIdle() && !d.blackBox.running());
    QCOMPARE(d.log.count("считан \"черный ящик\""), 2);
}

// An existing target is extended, not replaced, and that happens when the last chunk has come;
// until then the old content stands alone.
void TstDownloads::blackBoxAppendsToAnOldFile()
{
    Downloads d;
    QFile old(d.target());
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old records|") > 0);
    old.close();
    QVERIFY(d.startBlackBox());
    QCOMPARE(readAll(d.target()), QByteArray("old records|")); // unchanged while it runs
    d.f.respond(blackBoxChunk("new", true));
    QCOMPARE(readAll(d.target()), QByteArray("old records|new"));
}

void TstDownloads::blackBoxTimeOutKeepsTheTarget()
{
    Downloads d;
    QFile old(d.target());
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") > 0);
    old.close();
    QVERIFY(d.startBlackBox());
    d.f.respond(blackBoxChunk(bytes(1000, 'x'), false));
    // The limit has to be exceeded: after TimeoutTicks ticks the download still runs, and the next
    // tick fails it.
    for (int i = 0; i < BlackBoxDownload::TimeoutTicks; ++i)
        d.blackBox.tick();
    QVERIFY(d.blackBox.running());
    d.blackBox.tick();
    QCOMPARE(d.blackBox.stage(), BbStage::Failed);
    QCOMPARE(d.blackBox.statusText(), QStringLiteral("Ошибка приема данных"));
    QCOMPARE(readAll(d.target()), QByteArray("old"));
    QVERIFY(!QFile::exists(d.target() + ".part"));
    QVERIFY(d.f.terminal.linkIdle() && !d.blackBox.running());
    QVERIFY(d.f.prompter.shown.isEmpty()); // the window says it, no message box
    // A late chunk belongs to no download.
    d.f.respond(blackBoxChunk("late", true));
    QCOMPARE(readAll(d.target()), QByteArray("old"));
}

// With the folder missing, start() itself returns false, so no request goes out for data that
// could not be stored.
void TstDownloads::blackBoxUnwritableTarget()
{
    Downloads d;
    QVERIFY(!d.blackBox.start(
        std::nullopt, std::make_unique<PartFileSink>(d.dir.filePath("no-such-folder/BB.bx"))));
    QCOMPARE(d.f.prompter.shown, QStringList{"Внимание!|Невозможно сохранить файл!"});
    QVERIFY(d.f.port.takePayloads().isEmpty());
    QVERIFY(d.f.terminal.linkIdle() && !d.blackBox.running());
}

void TstDownloads::blackBoxWriteFailureStops()
{
    Downloads d;
    int appends = 0;
    QVERIFY(d.blackBox.start(std::nullopt, std::make_unique<FailingSink>(appends)));
    d.f.respond(blackBoxChunk("one", false));
    d.f.respond(blackBoxChunk("two", false));
    QCOMPARE(d.blackBox.stage(), BbStage::Failed);
    QCOMPARE(d.f.prompter.shown, QStringList{"Внимание!|Невозможно сохранить файл!"});
    QVERIFY(d.f.terminal.linkIdle());
    // This chunk comes after the failure and must not reach the sink, so the count stays at 2.
    d.f.respond(blackBoxChunk("three", true));
    QCOMPARE(appends, 2);
}

// Something took the target's name meanwhile: the data are not thrown away.
void TstDownloads::blackBoxKeptWhenItCannotTakeItsName()
{
    Downloads d;
    QVERIFY(d.startBlackBox());
    d.f.respond(blackBoxChunk("records", false));
    // A folder under the target's name keeps the finished file from taking it, while the .part
    // file beside it is not touched.
    QVERIFY(QDir(d.dir.path()).mkdir("BB.bx"));
    d.f.respond(blackBoxChunk("", true));
    QCOMPARE(d.blackBox.stage(), BbStage::Failed);
    QCOMPARE(readAll(d.target() + ".part"), QByteArray("records"));
    QVERIFY(d.log.last().contains(d.target() + ".part"));
    QCOMPARE(d.f.prompter.shown, QStringList{"Внимание!|Невозможно сохранить файл!"});
}

void TstDownloads::imagesInTheirFolder()
{
    Downloads d;
    // The test does not make this folder; it has to appear with the first image.
    const QString folder = d.dir.filePath("image_1");
    QVERIFY(d.images.start(std::nullopt, [&] { return folder; }));
    d.f.respond(imageChunk(2, 1, 2, "JPEG1a"));
    QVERIFY(QFile::exists(folder + "/1.jpeg.part") && !QFile::exists(folder + "/1.jpeg"));
    d.f.respond(imageChunk(2, 1, 2, "JPEG1b"));
    d.f.respond(imageChunk(2, 1, 2, "extra")); // beyond its chunk count: dropped
    d.f.respond(imageChunk(2, 2, 1, "JPEG2"));
    // The last chunk of the last image ends the download at once.
    QCOMPARE(d.images.stage(), ImageDownload::Stage::Done);
    QCOMPARE(readAll(folder + "/1.jpeg"), QByteArray("JPEG1aJPEG1b"));
    QCOMPARE(readAll(folder + "/2.jpeg"), QByteArray("JPEG2"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"1.jpeg", "2.jpeg"}));
    QVERIFY(d.f.terminal.linkIdle());
    // 6 + 6 + 5 bytes: the dropped chunk is not counted.
    QCOMPARE(d.images.receivedBytes(), 17u);
}

void TstDownloads::imageProgress()
{
    Downloads d;
    QList<QList<int>> seen;
    QStringList info;
    connect(&d.images, &ImageDownload::progressChanged,
            [&](int one, int all, const QString &text, std::uint32_t) {
                seen << QList<int>{one, all};
                info << text;
            });
    QVERIFY(d.images.start(std::nullopt, [&] { return d.dir.path(); }));
    for (int k = 0; k < 5; ++k)
        d.f.respond(imageChunk(4, 3, 10, "x"));
    // Five of ten chunks is 50 for the image. Overall, images 1 and 2 count as done because this
    // is number 3: (2 + 0.5) / 4 is 62.5, cut to 62.
    QCOMPARE(seen.last(), QList<int>({50, 62}));
    QCOMPARE(info.last(), QStringLiteral("3/4"));
    // Counts that would divide by zero or name no image are dropped and logged.
    d.log.clear();
    for (const QByteArray &bad : {imageChunk(0, 1, 1, "x"), imageChunk(4, 1, 0, "x"),
                                  imageChunk(4, 0, 1, "x"), imageChunk(4, 5, 1, "x")})
        d.f.respond(bad);
    QCOMPARE(d.log.size(), 4);
    // Still the five reports of the good chunks, so a dropped one moves no bar.
    QCOMPARE(seen.size(), 5);
}

void TstDownloads::imageChunksOutsideADownload()
{
    Downloads d;
    // The chunk is complete in itself, the only one of the only image, so it is the lack of a
    // start() that keeps it from becoming a file.
    d.f.respond(imageChunk(1, 1, 1, "stray"));
    QVERIFY(QDir(d.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(d.images.stage(), ImageDownload::Stage::Idle);
}

void TstDownloads::imageTimeOutKeepsWholeImages()
{
    Downloads d;
    QVERIFY(d.images.start(std::nullopt, [&] { return d.dir.path(); }));
    d.f.respond(imageChunk(2, 1, 1, "whole"));
    d.f.respond(imageChunk(2, 2, 3, "part"));
    for (int i = 0; i <= ImageDownload::TimeoutTicks; ++i)
        d.images.tick();
    QCOMPARE(d.images.stage(), ImageDownload::Stage::Failed);
    // Image 1 got its single chunk and stays; image 2 had one of three, and its .part file must be
    // gone as well.
    QCOMPARE(QDir(d.dir.path()).entryList(QDir::Files), QStringList{"1.jpeg"});
    QVERIFY(d.f.terminal.linkIdle());
}

// The tests need no window, so a core application is enough. The .moc include supplies the
// meta-object of a class declared in a source file.
QTEST_GUILESS_MAIN(TstDownloads)
#include "tst_downloads.moc"
