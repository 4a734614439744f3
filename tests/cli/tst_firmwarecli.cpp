/*
 * Runs the command-line tool as a separate process and checks its `firmware-info` and `firmware`
 * commands by exit code, stdout and stderr. Test files are built in memory, written to a temporary
 * folder that is renewed before each test, and passed to the tool by path. The update tests also
 * start a simulated terminal first and hand its port to the tool. Where an update has run to its
 * end, the tool's own `info --json` is then asked what the terminal now reports, so success is
 * judged by the device's state and not just by the messages.
 */
#include "support/clirun.h"
#include "support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>

namespace {

// A firmware file of `size` bytes with `tag` at offset 60 (none when null).
QByteArray firmwareFile(int size, const char *tag)
{
    // The byte pattern is the same on each run, so the tests depend on nothing but the size and
    // the tag.
    QByteArray file(size, '\0');
    for (int i = 0; i < size; ++i)
        file[i] = char(i * 31 + 7);
    // The tag field covers bytes 60 to 83, so a file needs 84 bytes to hold it; a shorter one is
    // left untagged. Padding the tag to 24 bytes makes the replacement as long as what it
    // replaces, which keeps the file at `size`. A tag longer than 24 characters would make the
    // file grow.
    if (tag && size >= 84)
        file.replace(60, 24, QByteArray(tag).leftJustified(24, '\0'));
    return file;
}

} // namespace

// Each private slot without the `_data` suffix is a test, except `init`. A `_data` slot fills the
// table for the test of the same name, which then runs once per row.
class TstFirmwareCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void info_data();
    void info();
    void update_data();
    void update();
    void newPortAfterInstall();
    void interrupted();

private:
    void prepare(QProcess &process, const QStringList &environment = {});
    CliRun run(const QStringList &arguments, const QStringList &environment = {});
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString write(const QString &name, const QByteArray &bytes);
    // The terminal's identity as `info --json` tells it.
    QJsonObject identity(const QString &port);

    // Replaced by `init`, so `path`, `write` and `prepare` may rely on it being set inside a test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstFirmwareCli::init()
{
    // QTest calls this before each test and each data row. Assigning the new folder destroys the
    // previous QTemporaryDir, which deletes its files, so no row can see another row's fw.bin.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Shared by `run` and by `interrupted`, which needs a live process to signal and so cannot use
// `run`. It has to be called before the process starts, because the input redirection takes effect
// only at the start.
void TstFirmwareCli::prepare(QProcess &process, const QStringList &environment)
{
    PrepareCli(process, m_dir->path(), environment);
    // Not a terminal: no question can be asked.
    process.setStandardInputFile(QProcess::nullDevice());
}

CliRun TstFirmwareCli::run(const QStringList &arguments, const QStringList &environment)
{
    QProcess process;
    prepare(process, environment);
    return FinishCli(process, arguments, 90000);
}

// Returns the full path, or an empty string when the file can't be opened or is written short.
// Callers can therefore compare the result with the path they expect.
QString TstFirmwareCli::write(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

QJsonObject TstFirmwareCli::identity(const QString &port)
{
    const CliRun r = run({"info", "-p", port, "--json"});
    // A failed call gives an empty object, whose members read as empty strings. A comparison with
    // an expected version then fails instead of passing by accident.
    return r.exitCode == 0 ? QJsonDocument::fromJson(r.out.toUtf8()).object() : QJsonObject();
}

void TstFirmwareCli::info_data()
{
    // A negative size makes `info` skip writing, so the tool is given a path that doesn't exist.
    QTest::addColumn<int>("size"); // -1: no file
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("json"); // the members after "file"

    // The block counts in these rows agree with (size + 8) / 1000 rounded up: 200008 gives 201,
    // and 3008 gives 4 where 3000 alone would give 3.
    QTest::newRow("terminal file")
        << 200000 << QByteArray("d:4816 swv:01.31") << 0
        << "size = 200000\nfits = yes\nblocks = 201\ntag = yes\nterminal = yes\n"
           "type = 4816\nversion = 01.31\n"
        << R"("size":200000,"fits":true,"max_size":524280,"blocks":201,"tag":true,)"
           R"("terminal":true,"type":"4816","version":"01.31")";
    QTest::newRow("GNSS file, version only")
        << 3000 << QByteArray("swv:03.00") << 0
        << "size = 3000\nfits = yes\nblocks = 4\ntag = yes\nterminal = no\ntype = -\n"
           "version = 03.00\n"
        << R"("size":3000,"fits":true,"max_size":524280,"blocks":4,"tag":true,)"
           R"("terminal":false,"type":null,"version":"03.00")";
    // 83 is one byte less than the 84 that a tag at offset 60 needs, so the row pins the lower
    // edge of tag reading.
    QTest::newRow("too short for a tag")
        << 83 << QByteArray() << 0
        << "size = 83\nfits = yes\nblocks = 1\ntag = no\nterminal = no\ntype = -\nversion = -\n"
        << R"("size":83,"fits":true,"max_size":524280,"blocks":1,"tag":false,)"
           R"("terminal":false,"type":null,"version":null)";
    // With the 8 extra bytes this is 524288, exactly 512 KiB. The next row is one byte over and
    // must still be described in full with exit code 0: not fitting is a finding, not an error.
    QTest::newRow("the largest that fits")
        << 524280 << QByteArray("d:4816 swv:01.40") << 0
        << "size = 524280\nfits = yes\nblocks = 525\ntag = yes\nterminal = yes\n"
           "type = 4816\nversion = 01.40\n"
        << R"("size":524280,"fits":true,"max_size":524280,"blocks":525,"tag":true,)"
           R"("terminal":true,"type":"4816","version":"01.40")";
    QTest::newRow("one byte too large")
        << 524281 << QByteArray("d:4816 swv:01.40") << 0
        << "size = 524281\nfits = no (more than 524280 bytes)\nblocks = 525\ntag = yes\n"
           "terminal = yes\ntype = 4816\nversion = 01.40\n"
        << R"("size":524281,"fits":false,"max_size":524280,"blocks":525,"tag":true,)"
           R"("terminal":true,"type":"4816","version":"01.40")";
    QTest::newRow("missing") << -1 << QByteArray() << 1 << ""
                             << "";
}

void TstFirmwareCli::info()
{
    QFETCH(int, size);
    QFETCH(QByteArray, tag);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    QFETCH(QString, json);
    const QString file = path(QStringLiteral("fw.bin"));
    if (size >= 0)
        QCOMPARE(write(QStringLiteral("fw.bin"),
                       firmwareFile(size, tag.isEmpty() ? nullptr : tag.data())),
                 file);

    const CliRun plain = run({"firmware-info", file});
    QCOMPARE_EXIT(plain, exitCode);
    const CliRun asJson = run({"firmware-info", file, "--json"});
    QCOMPARE_EXIT(asJson, exitCode);
    // An unreadable file must leave stdout empty, so a script never takes an error for a result.
    if (exitCode != 0) {
        QCOMPARE(plain.out, QString());
        QVERIFY2(plain.err.startsWith("tk4816-cli: cannot read " + file), qPrintable(plain.err));
        return;
    }
    QCOMPARE(plain.err, QString());
    QCOMPARE(plain.out, "file = " + file + "\n" + text);
    // The path is pasted into the JSON text unescaped, which works as long as the temporary
    // folder's name has no quotes or backslashes. Comparing parsed objects leaves the order of
    // members out of the test.
    const QJsonObject expected =
        QJsonDocument::fromJson(("{\"file\":\"" + file + "\"," + json + "}").toUtf8()).object();
    // A typing error in a row's JSON would parse to an empty object; this stops it from matching
    // equally unparsable output.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QJsonDocument::fromJson(asJson.out.toUtf8()).object(), expected);
}

void TstFirmwareCli::update_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a line stderr holds
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("gnss");

    // Passed to the simulator, not to the tool.
    const QStringList quick{"--install-seconds", "1"};
    QTest::newRow("terminal") << quick << "terminal" << QByteArray("d:4816 swv:01.31") << true << 0
                              << "Обновление ПО успешно завершено!\n"
                              << "ПО терминала обновлено: версия 01.30 -> 01.31\n"
                              << "01.31"
                              << "CSM5 01.03";
    // The version expected afterwards is the one the terminal reports for the module, not the
    // 03.00 in the file's tag.
    QTest::newRow("GNSS module") << quick << "gnss" << QByteArray("swv:03.00") << true << 0
                                 << "Обновление ПО успешно завершено!\n"
                                 << "ПО модуля GNSS обновлено: версия CSM5 01.03 -> CSM5 01.04\n"
                                 << "01.30"
                                 << "CSM5 01.04";
    // Exit code 2 marks the updates turned down beforehand, while the refused blocks further down
    // end with 1. In both cases the old versions must still be reported.
    QTest::newRow("another type's file")
        << quick << "terminal" << QByteArray("d:4815 swv:01.31") << true << 2 << ""
        << "Выбранный файл обновления не подходит для вашего устройства!\n"
        << "01.30"
        << "CSM5 01.03";
    QTest::newRow("a terminal's file for the GNSS module")
        << quick << "gnss" << QByteArray("d:4816 swv:01.31") << true << 2 << ""
        << "Выбранный файл обновления не подходит для вашего устройства!\n"
        << "01.30"
        << "CSM5 01.03";
    // Standard input is the null device, so without `--yes` there is nobody to ask and the tool
    // must give up instead of waiting.
    QTest::newRow("no --yes and no terminal to ask")
        << quick << "terminal" << QByteArray("d:4816 swv:01.31") << false << 2 << ""
        << "give --yes to update without a question\n"
        << "01.30"
        << "CSM5 01.03";
    QTest::newRow("blocks refused")
        << (quick + QStringList{"--refuse-firmware"}) << "terminal"
        << QByteArray("d:4816 swv:01.31") << true << 1 << ""
        << "tk4816-cli: the update stopped at block 1 of 3; the terminal keeps its firmware\n"
        << "01.30"
        << "CSM5 01.03";
}

// Against the simulator: only an update the terminal came back from counts,
// and an unsuitable file or a missing answer sends nothing.
void TstFirmwareCli::update()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, kind);
    QFETCH(QByteArray, tag);
    QFETCH(bool, yes);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, firmware);
    QFETCH(QString, gnss);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    const QString file = write(QStringLiteral("fw.bin"), firmwareFile(2500, tag.data()));
    QStringList arguments{"firmware", "-p", sim.port(), kind, file};
    if (yes)
        arguments << "--yes";

    const CliRun r = run(arguments);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    // 2508 is the 2500-byte file plus 8 bytes. Comparing with `exitCode == 0` checks both
    // directions: the line must be there on success and absent on failure.
    QCOMPARE(r.err.contains("blocks sent: 2508 bytes in "), exitCode == 0);
    // The simulator is still running here, and a fresh run of the tool asks it, so the answer
    // can't come from anything the updating process remembered.
    const QJsonObject now = identity(sim.port());
    QCOMPARE(now.value("labelTerm").toString(), firmware);
    QCOMPARE(now.value("labelGNSS").toString(), gnss);
}

// The terminal comes back under a new port name, found among the candidate
// ports: a stable name that follows it, as a user's port list would show it.
void TstFirmwareCli::newPortAfterInstall()
{
    const QString link = path(QStringLiteral("ttyTK"));
    // An IMEI of its own: the old pty's name may be reused by another test's
    // simulator meanwhile, and the tool must not take that one for it.
    const QString imei = QStringLiteral("861234050077777");
    SimProcess sim;
    QVERIFY2(sim.start({"--install-seconds", "1", "--new-port-after-install", "--link", link,
                        "--imei", imei}),
             qPrintable(sim.error()));
    const QString file = write(QStringLiteral("fw.bin"), firmwareFile(2500, "d:4816 swv:01.32"));
    const CliRun r =
        run({"firmware", "-p", sim.port(), "terminal", file, "--yes"}, {"TK4816_PORTS=" + link});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains("ПО терминала обновлено: версия 01.30 -> 01.32\n"
                            "терминал снова найден на порту " +
                            link + "\n"),
             qPrintable(r.err));

    // The simulator announces its new port on its own stdout. The wait runs the event loop, which
    // lets QProcess collect that output.
    QTRY_VERIFY_WITH_TIMEOUT(sim.process().canReadLine(), 5000);
    const QString line = QString::fromLocal8Bit(sim.process().readLine()).trimmed();
    QVERIFY2(line.startsWith("PORT /"), qPrintable(line));
    // Drops the five characters of "PORT " and keeps the device path.
    const QString newPort = line.mid(5);
    QVERIFY(newPort != sim.port());
    QCOMPARE(QFileInfo(link).symLinkTarget(), newPort);
    // The old name may be gone or may belong to another simulator by now. It is queried only if it
    // exists, and then it must not answer with this test's IMEI.
    QVERIFY(!QFile::exists(sim.port()) || identity(sim.port()).value("labelIMEI") != imei);
    QCOMPARE(identity(newPort).value("labelTerm").toString(), QStringLiteral("01.32"));
}

// Ctrl-C while the terminal hangs mid-upload: the update is abandoned at
// once. The second block's line is out only once the third block went, the
// one the terminal never answers.
void TstFirmwareCli::interrupted()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--silent-after-blocks", "2"}), qPrintable(sim.error()));
    const QString file = write(QStringLiteral("fw.bin"), firmwareFile(20000, "d:4816 swv:01.31"));
    QProcess cli;
    prepare(cli);
    cli.setArguments({"firmware", "-p", sim.port(), "terminal", file, "--yes"});
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    QByteArray err;
    // Each read empties the process's buffer and the line may arrive in pieces, so every poll
    // appends to `err`. The text gathered here is also needed for the final check.
    QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("block 2/21 (10 %)\n"),
                             15000);
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(cli.waitForFinished(10000));
    // A normal exit shows that the tool caught SIGINT and finished by itself; a process killed by
    // the signal would be reported as a crash. 130 is the shell convention of 128 plus signal
    // number 2.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    err += cli.readAllStandardError();
    // Three blocks are counted although two were answered, since the third had already been sent
    // when the signal came. `endsWith` also proves that nothing is printed after the disconnect
    // line.
    QVERIFY2(err.endsWith("tk4816-cli: interrupted (firmware update)\n"
                          "обновление ПО терминала прервано\n"
                          "tk4816-cli: the update was abandoned after 3 of 21 blocks; the "
                          "terminal keeps its firmware\n"
                          "устройство отключено\n"),
             err.constData());
    QCOMPARE(cli.readAllStandardOutput(), QByteArray());
}

// Builds a main function with QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstFirmwareCli)
#include "tst_firmwarecli.moc"
