// A configuration write an engineer can trust: a backup first, the block
// read back and compared after, and a backup written back.
#include "support/clirun.h"
#include "support/filebytes.h"
#include "support/simprocess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs the tool through RunCli() against a simulated terminal and judges a write by its exit code,
// its messages in err and the bytes left on disk. Exit code 0 is expected for success, 1 for a
// write that failed or could not be confirmed, and 2 for refused arguments. Qt Test calls init()
// before each test function and each data row, so no row sees the files or backups of another.
class TstWriteCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void verifiedWrite_data();
    void verifiedWrite();
    void restoreLatest();
    void usage_data();
    void usage();

private:
    CliRun run(const QStringList &arguments);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The backups the tool keeps under its data folder.
    QStringList backups() const;
    QString held(const SimProcess &sim) const
    {
        // The simulator keeps the terminal's block in this file, so a test can see what was stored
        // without asking the tool it is testing.
        return QDir(sim.statePath()).filePath(QStringLiteral("config.bin"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstWriteCli::init()
{
    // Replacing the pointer deletes the previous folder with its contents. The exact backup counts
    // below rely on starting from an empty one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

CliRun TstWriteCli::run(const QStringList &arguments)
{
    // A relative name in the arguments, such as fleet.cfg, has to be the same file as
    // path("fleet.cfg") in the checks.
    return RunCli(m_dir->path(), arguments);
}

QStringList TstWriteCli::backups() const
{
    QStringList found;
    QDirIterator it(path("data"), {"*.cfg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // A directory iterator promises no order. Sorted by path, the earlier backup is expected to
    // come first, and restoreLatest() relies on this when it takes first() for the write's own
    // backup.
    found.sort();
    return found;
}

void TstWriteCli::verifiedWrite_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("writeOptions");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("backupsMade");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("keepsOld"); // the terminal must still hold what it held
    QTest::newRow("backed up and checked")
        << QStringList{} << QStringList{} << 0 << 1 << "конфигурация проверена" << false;
    QTest::newRow("the terminal stores a byte otherwise")
        << QStringList{"--alter-written-byte", "300"} << QStringList{} << 1 << 1
        << "the terminal holds another configuration than was written" << false;
    // The same altered byte as in the row above, yet exit code 0: with --no-verify nothing is read
    // back, so the difference goes unnoticed and the message says no more than that the file was
    // written.
    QTest::newRow("neither backup nor check")
        << QStringList{"--alter-written-byte", "300"} << QStringList{"--no-backup", "--no-verify"}
        << 0 << 0 << "файл конфигурации записан" << false;
    // This delay and the next lie on either side of the resend time: 1000 ms is waited out, while
    // 3500 ms brings a second copy of the chunk, and the write then has to fail with the old block
    // still held.
    QTest::newRow("acknowledgements late within the resend time")
        << QStringList{"--delay-write-ack", "1000"} << QStringList{} << 0 << 1
        << "конфигурация проверена" << false;
    // The resent copy's acknowledgement must not pass for the next chunk's.
    QTest::newRow("an acknowledgement later than the resend time")
        << QStringList{"--delay-write-ack", "3500"} << QStringList{} << 1 << 1
        << "некорректные входящие данные" << true;
    QTest::newRow("an acknowledgement lost")
        << QStringList{"--drop-write-ack", "2"} << QStringList{} << 1 << 1
        << "некорректные входящие данные" << true;
    // A chunk lost on its way is sent again, and its copy's answer is its own.
    for (const char *chunk : {"1", "2", "3"})
        QTest::newRow(qPrintable(QStringLiteral("chunk %1 lost once").arg(chunk)))
            << QStringList{"--lose-write-chunk", chunk} << QStringList{} << 0 << 1
            << "конфигурация проверена" << false;
    // The block went in; only reading it back can tell.
    QTest::newRow("the last acknowledgement lost")
        << QStringList{"--drop-write-ack", "3"} << QStringList{} << 0 << 1
        << "подтверждения терминала терялись, но конфигурация записана" << false;
    // The same lost chunk gives 0 above, where the block is read back. Without that the tool
    // cannot vouch for the result and returns 1, although the terminal holds the file's exact
    // bytes.
    QTest::newRow("a resent chunk, not read back")
        << QStringList{"--lose-write-chunk", "2"} << QStringList{"--no-verify"} << 1 << 1
        << "written, not verified" << false;
    QTest::newRow("the terminal restarts to take it")
        << QStringList{"--restart-after-write", "3"} << QStringList{} << 0 << 1
        << "конфигурация проверена" << false;
}

void TstWriteCli::verifiedWrite()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, writeOptions);
    QFETCH(int, exitCode);
    QFETCH(int, backupsMade);
    QFETCH(QString, said);
    QFETCH(bool, keepsOld);
    SimProcess sim;
    sim.traceTo(path("sim-trace.txt"));
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    // Taken before the write, as the reference for the backup's content and for the rows where the
    // old block must survive.
    const QByteArray before = readBytes(held(sim));
    QCOMPARE_EXIT(run({"new", "-o", "fleet.cfg", "OdometrEdit=1234"}), 0);

    const CliRun r = run(QStringList{"write", "-p", sim.port(), "fleet.cfg"} + writeOptions);
    // A failure's messages are cut short; the whole of both sides' story.
    const auto showStory = qScopeGuard([&sim, &r] {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "the tool said:\n"
                              << r.err << "\nthe simulator's trace:\n"
                              << sim.trace();
    });
    QCOMPARE_EXIT(r, exitCode);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // backupsMade doubles as "the block was read back": of the rows ending in 0, the one without a
    // backup is also the one with --no-verify. A row with --no-verify, a backup and exit code 0
    // would break this and need a column of its own.
    QCOMPARE(r.err.contains(QStringLiteral("конфигурация проверена")),
             exitCode == 0 && backupsMade);
    const QStringList made = backups();
    QCOMPARE(made.size(), backupsMade);
    // first() must not be called on an empty list, which is what the row with --no-backup leaves.
    if (backupsMade) {
        QVERIFY2(r.err.contains("backup: " + made.first()), qPrintable(r.err));
        QCOMPARE(readBytes(made.first()), before);
    }
    if (exitCode == 0 && backupsMade)
        QCOMPARE(readBytes(held(sim)), readBytes(path("fleet.cfg")));
    // Never a false failure: a write that proved nothing holds what it wrote.
    if (said == QLatin1String("written, not verified"))
        QCOMPARE(readBytes(held(sim)), readBytes(path("fleet.cfg")));
    if (keepsOld)
        QCOMPARE(readBytes(held(sim)), before);
}

// The newest backup of the terminal that answers goes back, checked.
void TstWriteCli::restoreLatest()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    const QByteArray original = readBytes(held(sim));
    QCOMPARE_EXIT(run({"new", "-o", "fleet.cfg", "OdometrEdit=1234"}), 0);
    const QString registry = path("registry.sqlite");
    QCOMPARE_EXIT(run({"write", "-p", sim.port(), "fleet.cfg", "--registry", registry}), 0);
    // Without a real change here, the comparison after the restore would pass even if nothing had
    // been written back.
    QVERIFY(readBytes(held(sim)) != original);

    const CliRun r = run({"restore", "-p", sim.port(), "--latest", "--registry", registry});
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.err.contains(QStringLiteral("конфигурация проверена")), qPrintable(r.err));
    QVERIFY2(readBytes(held(sim)) == original, qPrintable(r.err + backups().join('\n')));
    QCOMPARE(backups().size(), 2); // the restore backed up what it replaced

    // Both writes are recorded, newest first, each naming the file it wrote.
    const CliRun history = run({"history", "--registry", registry, "--json"});
    QCOMPARE_EXIT(history, 0);
    const QJsonArray records = QJsonDocument::fromJson(history.out.toUtf8()).array();
    QCOMPARE(records.size(), 2);
    const QJsonObject restored = records[0].toObject();
    const QJsonObject written = records[1].toObject();
    // Two backups exist by now. The first is the write's: it is the file the restore sent back,
    // and the same path is expected below as the write's backup_path.
    QCOMPARE(restored.value("template_name").toString(), QFileInfo(backups().first()).fileName());
    QCOMPARE(written.value("template_name").toString(), "fleet.cfg");
    QCOMPARE(written.value("result").toString(), "verified");
    QCOMPARE(written.value("backup_path").toString(), backups().first());
    // Gathers a match over the whole list, so neither the order of the changes nor other settings
    // among them matter.
    bool odometer = false;
    for (const QJsonValue &change : written.value("changes").toArray())
        odometer |= change.toObject().value("name") == "OdometrEdit" &&
                    change.toObject().value("after") == "1234";
    QVERIFY(odometer);
}

void TstWriteCli::usage_data()
{
    // No simulator is started for these rows; /dev/null just fills the port argument. A restore
    // needs one source, --latest or --backup, so giving neither or both is refused.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("restore from nothing") << QStringList{"restore", "-p", "/dev/null"};
    QTest::newRow("restore from both")
        << QStringList{"restore", "-p", "/dev/null", "--latest", "--backup", "a.cfg"};
    QTest::newRow("retries out of range")
        << QStringList{"read", "-p", "/dev/null", "-o", "a.cfg", "--retries", "50"};
}

void TstWriteCli::usage()
{
    QFETCH(QStringList, arguments);
    const CliRun r = run(arguments);
    // Code 2 sets a refused command line apart from a failed write, which returns 1.
    QCOMPARE_EXIT(r, 2);
}

QTEST_GUILESS_MAIN(TstWriteCli)
#include "tst_writecli.moc"
