// tk4816-cli's downloads: the error log, profiles, the black box and the
// camera's images, whole, cut short, refused or interrupted.
#include "clifixture.h"
#include "faketerminal.h"
#include "support/simprocess.h"

#include "common/cp1251.h"
#include "common/devicetime.h"

// The simulator's own account of what it holds.
#include "blackbox.h"
#include "statefolder.h"
#include "storedfiles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <signal.h>

using namespace tk;

namespace {

// What the simulator's storage.json says its stored data are.
StoredData storedData(const QString &stateFolder)
{
    // A missing key reads as 0, which is why blackBox() checks dataSince before it builds a range
    // on it.
    const QJsonObject o =
        jsonObject(QString::fromUtf8(readBytes(stateFolder + QStringLiteral("/storage.json"))));
    StoredData stored;
    stored.createdAt = std::uint32_t(o.value(QStringLiteral("createdAt")).toInteger());
    stored.dataSince = std::uint32_t(o.value(QStringLiteral("dataSince")).toInteger());
    return stored;
}

std::uint32_t deviceNow()
{
    // Taken from UTC, so the result can be compared directly with record times and with the
    // seconds that utc() formats.
    return DeviceTime(CurrentUtcTimeParts());
}

// A time as --from and --to take it, with `separator` between date and time.
QString utc(std::uint32_t time, const QString &separator)
{
    // The single quotes make the separator literal text in Qt's date format, where bare letters
    // may be read as fields. With "T", 90000 becomes 1970-01-02T01:00:00.
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'%1'hh:mm:ss").arg(separator));
}

std::uint32_t u32(const QByteArray &b, qsizetype at)
{
    // The lowest byte comes first, so the loop starts at the highest: 2C 01 00 00 gives 1, then 1
    // << 8 | 0x2C = 300. Without the cast to uint8_t a byte above 0x7F could be sign-extended and
    // fill the upper bits with ones.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

// The black box's answer to a range, as the simulator computes it.
QList<QByteArray> blackBoxChunks(const StoredData &stored, std::uint32_t from, std::uint32_t to)
{
    // The answer depends on the current time as well as on the range, so the clock is read at each
    // call.
    return BlackBoxChunks(stored, deviceNow(), from, to);
}

QByteArray joined(const QList<QByteArray> &chunks)
{
    // An empty list gives an empty array; blackBoxFailures() relies on that for the rows where no
    // chunk may reach stdout.
    QByteArray bytes;
    for (const QByteArray &c : chunks)
        bytes += c;
    return bytes;
}

// Every record from `first` to `last`, 30 s apart, as the simulator makes them.
QByteArray recordsBetween(std::uint32_t first, std::uint32_t last)
{
    QByteArray bytes;
    // The counter is 64 bits wide so that it can pass `last` even near the top of the 32-bit
    // range. A 32-bit one would wrap to a small value there and the loop wouldn't end.
    for (std::uint64_t t = first; t <= last; t += BlackBoxRecordSeconds)
        bytes += BlackBoxRecord(std::uint32_t(t));
    return bytes;
}

// Five and a half hours from the tenth hour of the records on: 23 chunks.
constexpr std::uint32_t RangeStart = 10 * 3600 + 15;
// 5 * 3600 + 1800 = 19800 s, which at one record per 30 s makes the 660 records that blackBox()
// expects. Changing it changes that number too, and the chunk count the failure rows depend on.
constexpr std::uint32_t RangeLength = 5 * 3600 + 1800;

} // namespace

// Runs the command-line tool as a separate process against either SimProcess, which holds stored
// data, or FakeTerminal, whose replies the test scripts itself. Qt Test pairs each function with
// the _data() function of the same name and calls it once per row, so a row's columns must match
// the QFETCH names and types.
class TstDownloadCli : public CliFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every data row, not just once per function, so the exact file
    // lists compared below aren't disturbed by an earlier row.
    void init() { newFolder(); }

    void errorLog_data();
    void errorLog();
    void profiles_data();
    void profiles();
    void profileCutShort_data();
    void profileCutShort();
    void blackBox_data();
    void blackBox();
    void blackBoxFailures_data();
    void blackBoxFailures();
    void unwritableTargets_data();
    void unwritableTargets();
    void images_data();
    void images();
    void imageFailures_data();
    void imageFailures();
    void interrupted_data();
    void interrupted();
    void errorLogInterrupted();
    void refusedDownloads_data();
    void refusedDownloads();
};

void TstDownloadCli::errorLog_data()
{
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("file");
    // With no -o the tool picks the name itself, LogError.txt in its working folder.
    QTest::newRow("in the working folder") << QStringList{} << "LogError.txt";
    QTest::newRow("named") << QStringList{"-o", "journal.txt"} << "journal.txt";
}

void TstDownloadCli::errorLog()
{
    QFETCH(QStringList, output);
    QFETCH(QString, file);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const CliRun r = run(QStringList{"errlog", "-p", sim.port()} + output);
    QCOMPARE_EXIT(r, 0);
    // The whole of stderr is compared, so an extra warning or a changed order of the three
    // messages fails the test.
    QCOMPARE(r.err, QStringLiteral(
                        "устройство подключено\nсчитан \"лог ошибок\"\nустройство отключено\n"));
    // The terminal's own bytes: Windows-1251 text, one event per line.
    const QString log = FromCp1251(readBytes(path(file)));
    // The first event must open with a date such as 05.03.2024 and a space. On failure only the
    // first 80 characters are shown.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} ")).match(log).hasMatch(),
             qPrintable(log.left(80)));
    QVERIFY(log.contains(QStringLiteral("Журнал событий начат")));
    QVERIFY(log.count(QLatin1Char('\n')) > 10);
}

void TstDownloadCli::profiles_data()
{
    // `kind` is the command's argument; `suffix` ends the folder's name and `extension` each
    // file's name. The start of the folder's name is left unchecked.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("acceleration") << "accel"
                                  << " prof_acceler"
                                  << ".acc"
                                  << "считан проф.ускор. №1\n";
    QTest::newRow("trajectory") << "track"
                                << " prof_track"
                                << ".ppr"
                                << "считан профиль траектории №1\n";
}

// One folder per download, one file per profile, and its path on stdout.
void TstDownloadCli::profiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, suffix);
    QFETCH(QString, extension);
    QFETCH(QString, logLine);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const CliRun r = run({"profile", "-p", sim.port(), kind});
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.err.contains(logLine), qPrintable(r.err));

    // The working folder starts without subfolders, so the single one found here must come from
    // this run.
    const QStringList folders = QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(folders.first().endsWith(suffix));
    // Stdout holds the folder's full path and a newline, nothing else, so a script can use it as
    // it is.
    QCOMPARE(r.out, path(folders.first()) + QLatin1Char('\n'));
    const QFileInfoList files = QDir(path(folders.first())).entryInfoList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &f : files) {
        QVERIFY2(f.fileName().endsWith(extension), qPrintable(f.fileName()));
        QVERIFY(f.size() > 0);
    }
}

void TstDownloadCli::profileCutShort_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<bool>("allowPartial");
    QTest::addColumn<int>("exitCode");
    // Two chunks a profile: the silence comes after the first one ended.
    QTest::newRow("after a whole profile") << 2 << false << 0;
    // Three chunks are one whole profile and the first half of the second. The same cut runs
    // twice, so the next row differs only by --allow-partial.
    QTest::newRow("within the second profile") << 3 << false << 1;
    QTest::newRow("within the second, kept") << 3 << true << 0;
}

// The terminal falls silent in the middle of the answer: a profile left
// without its last chunk is no success unless asked for.
void TstDownloadCli::profileCutShort()
{
    QFETCH(int, stopAfter);
    QFETCH(bool, allowPartial);
    QFETCH(int, exitCode);
    SimProcess sim;
    QVERIFY2(sim.start({"--stop-after-chunks", QString::number(stopAfter)}),
             qPrintable(sim.error()));
    QStringList arguments{"profile", "-p", sim.port(), "accel"};
    if (allowPartial)
        arguments << "--allow-partial";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, exitCode);
    // The warning follows the cut and not the exit code: it must also appear in the row where the
    // partial profile is allowed and the run succeeds.
    QCOMPARE(r.err.contains(QStringLiteral("may be incomplete")), stopAfter == 3);
    // The folder's path is printed only when the run counts as a success.
    QCOMPARE(r.out.isEmpty(), exitCode != 0);
    const QStringList folders = QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    // The unfinished second profile stays on disk even when the exit code is 1, so a stop after
    // three chunks leaves two files and a stop after two leaves one.
    QCOMPARE(QDir(path(folders.first())).entryList(QDir::Files).size(), stopAfter == 3 ? 2 : 1);
}

void TstDownloadCli::blackBox_data()
{
    // An empty form passes no range option and "--all" is passed as it stands; only the two
    // separators make a range.
    QTest::addColumn<QString>("form"); // " " or "T": a range with that separator
    QTest::addColumn<QString>("target");
    // Null and empty arrays differ here: isNull() decides whether the target is created before the
    // run.
    QTest::addColumn<QByteArray>("earlier"); // what the target held before; null: no file

    QTest::newRow("all, no range given") << ""
                                         << "track.bx" << QByteArray();
    QTest::newRow("--all onto stdout") << "--all"
                                       << "-" << QByteArray();
    QTest::newRow("a range") << " "
                             << "track.bx" << QByteArray();
    QTest::newRow("a range with T, appended") << "T"
                                              << "track.bx" << QByteArray("older records");
}

// What the tool saves is what the simulator holds, byte for byte, after what
// the file held before.
void TstDownloadCli::blackBox()
{
    QFETCH(QString, form);
    QFETCH(QString, target);
    QFETCH(QByteArray, earlier);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    // Zero would mean that the state wasn't read, and every range worked out below would be
    // meaningless.
    QVERIFY(stored.dataSince > 0);
    const bool ranged = form == QLatin1String(" ") || form == QLatin1String("T");
    const std::uint32_t from = stored.dataSince + RangeStart;
    QStringList arguments{"blackbox", "-p", sim.port(), "-o", target};
    if (ranged)
        arguments << "--from" << utc(from, form) << "--to" << utc(from + RangeLength, form);
    else if (!form.isEmpty())
        arguments << form;
    if (!earlier.isNull())
        QVERIFY(writeBytes(path(target), earlier));

    // A download of everything ends at the moment the simulator takes as now. The test can't know
    // that moment, only that it lies between these two readings, so the checks on the first and
    // last record allow for both.
    const std::uint32_t before = deviceNow();
    const CliRun r = run(arguments);
    const std::uint32_t after = deviceNow();
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The order matters: the data are reported as read, then the device is disconnected, and only
    // then comes the tool's own line.
    QVERIFY2(r.err.contains("считан \"черный ящик\"\nустройство отключено\ntk4816-cli: "),
             qPrintable(r.err));
    QByteArray bx = r.rawOut;
    // For a file, stdout must stay empty and the folder must hold just the target. For "-" the
    // data are on stdout and no file may appear.
    if (target != QLatin1String("-")) {
        QCOMPARE(r.rawOut, QByteArray());
        QCOMPARE(files(), QStringList{target});
        bx = readBytes(path(target));
        // The old contents must still be at the front; they are cut off so that the rest can be
        // compared as pure records.
        QVERIFY(bx.startsWith(earlier));
        bx.remove(0, earlier.size());
    } else {
        QCOMPARE(files(), QStringList());
    }

    // A range has fixed contents, so it can be compared with the simulator's answer directly. The
    // checks after this block are for a download whose ends move with the clock.
    if (ranged) {
        const QByteArray expected = joined(blackBoxChunks(stored, from, from + RangeLength));
        QCOMPARE(expected.size(), 660 * BlackBoxRecordSize);
        QCOMPARE(bx, expected);
        return;
    }
    // Five days of records, up to the moment of the request.
    QVERIFY2(bx.size() > 450000 && bx.size() % BlackBoxRecordSize == 0,
             qPrintable(QString::number(bx.size())));
    // Each record begins with its time, so the last time is found one record size before the end.
    const std::uint32_t first = u32(bx, 0);
    const std::uint32_t last = u32(bx, bx.size() - BlackBoxRecordSize);
    // Rounds the oldest kept moment up to the next multiple of 30 s, where records lie: 100 gives
    // 129 / 30 * 30 = 120, while 120 gives 149 / 30 * 30 = 120 and stays put.
    const auto oldest = [&stored](std::uint32_t now) {
        return (stored.oldestKept(now) + BlackBoxRecordSeconds - 1) / BlackBoxRecordSeconds *
               BlackBoxRecordSeconds;
    };
    QVERIFY(first == oldest(before) || first == oldest(after));
    // The newest record must be less than one step older than the start of the run. With `before`
    // at 1000, 990 passes and 960 doesn't, as 960 + 30 isn't above 1000.
    QVERIFY(last + BlackBoxRecordSeconds > before && last <= after);
    // Building the records again between the two ends shows that none is missing, doubled or out
    // of order, which the size and the end times alone wouldn't.
    QVERIFY(bx == recordsBetween(first, last));
    // Not a terminal: a line per 64 KB.
    QCOMPARE(r.err.count(QRegularExpression(QStringLiteral("^\\d+ bytes \\(\\d+ %\\)$"),
                                            QRegularExpression::MultilineOption)),
             bx.size() / 65536);
}

void TstDownloadCli::blackBoxFailures_data()
{
    // The chunk count is known only once the simulator has made its data, so the rows carry LAST
    // and blackBoxFailures() puts the number in.
    QTest::addColumn<QStringList>("simOptions"); // LAST: the number of the range's last chunk
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("earlier"); // null: no file
    QTest::addColumn<int>("chunksOut");      // chunks that reach stdout
    QTest::addColumn<QString>("errTail");

    const QString silence = "устройство отключено\n"
                            "tk4816-cli: the terminal stopped answering (black-box download)\n";
    QTest::newRow("stopped mid-download") << QStringList{"--stop-after-chunks", "10"} << "track.bx"
                                          << QByteArray("older records") << 0 << silence;
    QTest::newRow("the last chunk lost")
        << QStringList{"--bad-chunk", "LAST"} << "track.bx" << QByteArray() << 0
        << "устройство отключено\n"
           "tk4816-cli: the terminal ended its answer before the last chunk\n";
    // What has gone to stdout can't be taken back, unlike a file that is still being collected.
    // The ten chunks therefore stay, and an extra line tells the user that they aren't the whole.
    QTest::newRow("onto stdout, stopped")
        << QStringList{"--stop-after-chunks", "10"} << "-" << QByteArray() << 10
        << silence + "tk4816-cli: what went to standard output is incomplete\n";
}

// A download that breaks off leaves the target as it was and no .part.
void TstDownloadCli::blackBoxFailures()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, target);
    QFETCH(QByteArray, earlier);
    QFETCH(int, chunksOut);
    QFETCH(QString, errTail);
    QTemporaryDir state;
    StoredData stored = StoredData::freshAt(deviceNow());
    {
        // The state is made first, to count the range's chunks.
        SimProcess probe;
        // The probe goes out of scope before `sim` starts on the same folder. Both then work from
        // one stored state, so the range and the chunks computed here hold for the real run.
        QVERIFY2(probe.start({"--state", state.path()}), qPrintable(probe.error()));
        stored = storedData(state.path());
    }
    const std::uint32_t from = stored.dataSince + RangeStart;
    const QList<QByteArray> chunks = blackBoxChunks(stored, from, from + RangeLength);
    // Chunks are numbered from 1, so the count is also the last one's number: with 23 chunks, LAST
    // becomes "23".
    simOptions.replaceInStrings(QStringLiteral("LAST"), QString::number(chunks.size()));
    SimProcess sim;
    QVERIFY2(sim.start(QStringList{"--state", state.path()} + simOptions), qPrintable(sim.error()));
    if (!earlier.isNull())
        QVERIFY(writeBytes(path(target), earlier));

    const CliRun r = run({"blackbox", "-p", sim.port(), "-o", target, "--from", utc(from, " "),
                          "--to", utc(from + RangeLength, " ")});
    QCOMPARE_EXIT(r, 1);
    // Only the end is compared, as connection and progress lines may come before it.
    QVERIFY2(r.err.endsWith(errTail), qPrintable(r.err));
    // The list is exact, so a .part file left behind would fail here as well as a target that
    // shouldn't exist.
    QCOMPARE(files(), earlier.isNull() ? QStringList() : QStringList{target});
    if (!earlier.isNull())
        QCOMPARE(readBytes(path(target)), earlier);
    // For the rows that write a file chunksOut is 0, and this checks that nothing leaked onto
    // stdout.
    QCOMPARE(r.rawOut, joined(chunks.mid(0, chunksOut)));
}

void TstDownloadCli::unwritableTargets_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    // The first two texts stop after the colon because a reason follows there; the test compares
    // only the start of stderr.
    QTest::addColumn<QString>("err");

    QTest::newRow("black box into a folder that is missing")
        << QStringList{"blackbox", "-o", "missing/track.bx"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write missing/track.bx: ";
    QTest::newRow("black box onto a folder")
        << QStringList{"blackbox", "-o", "shots"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write shots: ";
    QTest::newRow("images into a file")
        << QStringList{"images", "-o", "taken"}
        << "Невозможно сохранить файл!\ntk4816-cli: cannot write into the folder taken\n";
}

// A target that cannot be written is told before anything is sent.
void TstDownloadCli::unwritableTargets()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    // Both obstacles are made for every row: a folder where a file is wanted and a file where a
    // folder is wanted.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("shots")));
    QVERIFY(writeBytes(path("taken"), "a file"));
    // This terminal never answers, but it keeps the requests it gets, which lets the test show
    // below that there were none.
    FakeTerminal terminal([](FakeTerminal &, const QByteArray &) {});
    QVERIFY(terminal.isValid());
    // The port goes in right after the command's name, so the rows can be written without it.
    const CliRun r = run(QStringList{arguments.at(0), "-p", terminal.path()} + arguments.mid(1));
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(terminal.requests(), QList<QByteArray>());
    // Neither a partial file nor the missing folder's file may be left, and the file in the way is
    // still there.
    QCOMPARE(files(), QStringList{"taken"});
    QCOMPARE(files("shots"), QStringList());
}

void TstDownloadCli::images_data()
{
    // The value -1 is taken as the mark for no range, so a row can't start one hour before the
    // records; the last row uses -2 instead.
    QTest::addColumn<int>("fromHour"); // of the records; -1: all images
    QTest::addColumn<int>("hours");
    QTest::newRow("all") << -1 << 0;
    QTest::newRow("two days") << 0 << 48;
    QTest::newRow("before the records") << -2 << 1;
}

// Every picture of the range, numbered in order, each a whole JPEG; their
// paths on stdout.
void TstDownloadCli::images()
{
    QFETCH(int, fromHour);
    QFETCH(int, hours);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    QStringList arguments{"images", "-p", sim.port(), "-o", "shots/new"};
    // A negative offset is converted to unsigned and wraps, which still gives the right time: -2 *
    // 3600 yields dataSince - 7200. For -1 both ends are computed but not used.
    const std::uint32_t from = stored.dataSince + fromHour * 3600;
    const std::uint32_t to = from + hours * 3600;
    if (fromHour != -1)
        arguments << "--from" << utc(from, "T") << "--to" << utc(to, "T");
    const CliRun r = run(arguments);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    int count = 0;
    // Each comparison adds 0 or 1. Both ends of the range count as inside it.
    for (std::uint32_t t : PictureTimes(stored, deviceNow()))
        count += fromHour == -1 || (t >= from && t <= to);
    QStringList expected;
    QString listed;
    for (int n = 1; n <= count; ++n) {
        expected << QStringLiteral("%1.jpeg").arg(n);
        listed += QStringLiteral("shots/new/%1.jpeg\n").arg(n);
    }
    // Sorted as text, 10.jpeg comes before 2.jpeg, the order in which files() is compared.
    // `listed` is built in number order, because stdout names the images as they were numbered.
    expected.sort();
    QCOMPARE(files("shots/new"), expected);
    QCOMPARE(r.out, listed);
    for (const QString &name : std::as_const(expected)) {
        const QByteArray jpeg = readBytes(path("shots/new/" + name));
        // FF D8 and FF D9 are the markers that open and close a JPEG, so an image that lost its
        // beginning or its end is noticed.
        QVERIFY2(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"), qPrintable(name));
    }
    // A range without images is a success with a note, not an error: exit 0 was already required
    // above.
    if (count == 0) {
        QVERIFY2(r.err.endsWith("tk4816-cli: the terminal holds no images in the range\n"),
                 qPrintable(r.err));
    } else {
        // The first two days hold exactly four images. The "of 4" in imageFailures() rests on
        // that, so a change in the simulator's picture times shows up here first.
        QVERIFY(fromHour != 0 || count == 4);
        QVERIFY2(r.err.contains(
                     QStringLiteral("устройство отключено\ntk4816-cli: %1 images, ").arg(count)),
                 qPrintable(r.err));
    }
}

void TstDownloadCli::imageFailures_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("lost"); // images that must not be there
    QTest::addColumn<QString>("errPart");

    // Chunk 2 belongs to the first image, so only 1.jpeg is lost and the three after it must still
    // arrive whole.
    QTest::newRow("a chunk with a bad check")
        << QStringList{"--bad-chunk", "2"} << QStringList{"1.jpeg"}
        << "tk4816-cli: 3 of 4 images came whole\n";
    QTest::newRow("a chunk with no image count")
        << QStringList{"--zero-count-chunk", "2"} << QStringList{"1.jpeg"}
        << "изображения: блок с неверными номерами пропущен\n";
    // Ten chunks are enough to finish the first image but not the second. The test also demands
    // that something was kept, so 1.jpeg has to be there.
    QTest::newRow("stopped mid-download")
        << QStringList{"--stop-after-chunks", "10"} << QStringList{"2.jpeg", "3.jpeg", "4.jpeg"}
        << "tk4816-cli: the terminal stopped answering (image download)\n";
}

// Only whole images are kept; stdout lists exactly those, and exit 1 says
// that some are missing.
void TstDownloadCli::imageFailures()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, lost);
    QFETCH(QString, errPart);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    const StoredData stored = storedData(sim.statePath());
    const CliRun r =
        run({"images", "-p", sim.port(), "-o", "shots", "--from", utc(stored.dataSince, " "),
             "--to", utc(stored.dataSince + 48 * 3600, " ")});
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    const QStringList kept = files("shots");
    QVERIFY2(!kept.isEmpty(), qPrintable(r.err));
    // The number in the message must agree with the files on disk, whatever the row expects to
    // lose.
    QVERIFY2(
        r.err.endsWith(QStringLiteral("tk4816-cli: %1 of 4 images came whole\n").arg(kept.size())),
        qPrintable(r.err));
    // With at most four images the names have one digit, so the order of files() is also the
    // number order of stdout.
    QString listed;
    for (const QString &name : kept) {
        QVERIFY2(!lost.contains(name) && name.endsWith(".jpeg"), qPrintable(name));
        listed += QStringLiteral("shots/") + name + QLatin1Char('\n');
        const QByteArray jpeg = readBytes(path("shots/" + name));
        QVERIFY2(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"), qPrintable(name));
    }
    QCOMPARE(r.out, listed);
}

void TstDownloadCli::interrupted_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    // The simulator falls silent after this many chunks. The tool is then still waiting for more
    // when the signal comes, instead of having finished.
    QTest::addColumn<QString>("stopAfter");     // so that the download surely runs on
    QTest::addColumn<QString>("step");
    // The black box shows its progress on stderr, while the images show theirs as paths on stdout.
    QTest::addColumn<bool>("onStdout"); // what shows the download is under way
    QTest::newRow("black box") << QStringList{"blackbox", "-o", "track.bx"} << "100"
                               << "black-box download" << false;
    QTest::newRow("images") << QStringList{"images", "-o", "shots"} << "20"
                            << "image download" << true;
}

// Ctrl-C in the middle of a download: the .part goes, the target stays as it
// was, whole images stay.
void TstDownloadCli::interrupted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stopAfter);
    QFETCH(QString, step);
    QFETCH(bool, onStdout);
    SimProcess sim;
    QVERIFY2(sim.start({"--stop-after-chunks", stopAfter}), qPrintable(sim.error()));
    // The file is made for the images row too, where it shows that an unrelated file is left
    // alone.
    QVERIFY(writeBytes(path("track.bx"), "older records"));
    // The process is started by hand because the signal has to be sent while it runs, whereas
    // run() hands back a finished result.
    QProcess cli;
    prepare(cli);
    cli.setArguments(QStringList{arguments.at(0), "-p", sim.port()} + arguments.mid(1));
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // The condition below is evaluated again and again, and each time it appends what has newly
    // arrived. The buffers thus keep all output, and the remainder is added once the process has
    // ended.
    QByteArray out, err;
    // Past the first 64 KB, or the first image saved.
    QTRY_VERIFY_WITH_TIMEOUT(onStdout ? (out += cli.readAllStandardOutput()).contains('\n')
                                      : (err += cli.readAllStandardError()).contains(" bytes ("),
                             15000);
    // The process id must be positive, since kill() with 0 would send SIGINT to the test's own
    // process group.
    QVERIFY2(cli.state() == QProcess::Running && cli.processId() > 0, err.constData());
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    // The tool has to handle the signal and exit by itself. A process killed by SIGINT would be
    // reported as CrashExit; 130 is 128 + 2, the shell's usual code for SIGINT.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    err += cli.readAllStandardError();
    out += cli.readAllStandardOutput();
    // Here the tool's own line comes before the disconnect message, the other way round from the
    // downloads that fail by themselves.
    QVERIFY2(err.endsWith(QStringLiteral("tk4816-cli: interrupted (%1)\nустройство отключено\n")
                              .arg(step)
                              .toUtf8()),
             err.constData());
    QCOMPARE(files(), QStringList{"track.bx"});
    QCOMPARE(readBytes(path("track.bx")), QByteArray("older records"));
    QString listed;
    for (const QString &name : files("shots"))
        listed += QStringLiteral("shots/") + name + QLatin1Char('\n');
    QCOMPARE(QString::fromUtf8(out), listed);
    // The wait for a newline on stdout means that one image was already saved, so the images row
    // can't end with an empty list.
    QVERIFY(!onStdout || !listed.isEmpty());
}

// The log collects in a temporary folder; Ctrl-C removes it with the rest.
void TstDownloadCli::errorLogInterrupted()
{
    SimProcess sim;
    // The slow line rate stretches the log's transfer, so that the signal can arrive while the log
    // is still coming in.
    QVERIFY2(sim.start({"--throttle-baud", "9600"}), qPrintable(sim.error()));
    QVERIFY(QDir(m_dir->path()).mkdir("tmp"));
    QProcess cli;
    // TMPDIR points into the test's own folder, so the tool's temporary files can be watched there
    // and leftovers aren't lost among those of other programs.
    PrepareCli(cli, m_dir->path(), {"TMPDIR=" + path("tmp")});
    cli.setStandardInputFile(QProcess::nullDevice());
    cli.setArguments({"errlog", "-p", sim.port()});
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // True once a temporary folder exists and its log holds data. QFileInfo::size() is 0 for a
    // missing file, so the time between making the folder and the first write counts as not yet.
    const auto collected = [&] {
        const QFileInfoList aside =
            QDir(path("tmp")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !aside.isEmpty() && QFileInfo(aside.first().filePath() + "/LogError.txt").size() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(collected(), 15000);
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitCode(), 130);
    // AllEntries covers files as well as folders, so anything left behind is caught.
    QCOMPARE(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFile::exists(path("LogError.txt")));
}

void TstDownloadCli::refusedDownloads_data()
{
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    // The first byte of the request that the terminal refuses, different for each download.
    QTest::addColumn<int>("requestClass");
    QTest::newRow("black box") << QStringList{"blackbox", "-o", "track.bx"} << 0x06;
    QTest::newRow("images") << QStringList{"images", "-o", "shots"} << 0x07;
}

// A terminal that refuses the request ends the download at once, with
// nothing saved, rather than after the silence watch.
void TstDownloadCli::refusedDownloads()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, requestClass);
    // Only a request that starts with the expected byte is answered. Should the tool send another
    // one first, it would get no reply and the time limit below would fail.
    FakeTerminal terminal([requestClass](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(requestClass)))
            t.result(requestClass, 3);
    });
    QVERIFY(terminal.isValid());
    QElapsedTimer clock;
    clock.start();
    const CliRun r = run(QStringList{arguments.at(0), "-p", terminal.path()} + arguments.mid(1));
    QCOMPARE_EXIT(r, 1);
    // The limit includes the start of the process and must stay below the silence watch, or a tool
    // that ignores the refusal and merely times out would pass.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(r.err.contains("устройство отключено\n"
                            "tk4816-cli: the terminal refused the request (code 3)\n"),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(files(), QStringList());
    QCOMPARE(files("shots"), QStringList());
    // One request in all: the refused download is neither repeated nor followed by another.
    QCOMPARE(terminal.requests().size(), 1);
}

QTEST_GUILESS_MAIN(TstDownloadCli)
#include "tst_downloadcli.moc"
