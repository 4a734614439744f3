// Many terminals from one template and a table of values, each checked, and
// nothing touched when the table is wrong.
#include "clifixture.h"
#include "support/blockvalue.h"
#include "support/simprocess.h"

#include "common/cp1251.h"

#include <QDirIterator>
#include <QJsonArray>

#include <array>

#include <csignal>

namespace {

// Runs the provision command against several simulated terminals and compares the configuration
// each one holds before and after. Tests start simulators, write a table of values into the test's
// folder, run the command, then check its output, the terminals' own files and the history read
// back from the registry. Position i means the same terminal in this array, in m_sims and in
// held(), so simulators must be started in this order. Runs within one test share a registry,
// which is how a later run can know what an earlier one finished.
const std::array<QString, 3> Imeis{"861234050010001", "861234050010002", "861234050010003"};

} // namespace

class TstProvisionCli : public CliFixture
{
    Q_OBJECT
private slots:
    void init();
    void fromCp1251Table();
    void badTableTouchesNothing_data();
    void badTableTouchesNothing();
    void dryRunWritesNothing();
    void skipDoneAndMissingRow();
    void oneFailsAmongThree();
    void interruptedLeavesNoneHalfWritten();

private:
    // Starts terminals with the given IMEIs; extra options for the last one.
    void startSims(int count, const QStringList &lastOptions = {});
    // Reads the block from the simulator's own state folder, so a check does not depend on what
    // the command claims to have written. The index must be below the number of simulators
    // started.
    QByteArray held(int index) const
    {
        return readBytes(QDir(m_sims[size_t(index)]->statePath()).filePath("config.bin"));
    }
    QStringList portArgs(int count) const
    {
        QStringList args;
        for (int i = 0; i < count; ++i)
            args << "-p" << m_sims[size_t(i)]->port();
        return args;
    }
    // Adds the registry and the ports of the first terminals simulators, so at least that many
    // must be running.
    CliRun provision(const QStringList &arguments, int terminals)
    {
        return run(QStringList{"provision", "--registry", path("registry.sqlite")} + arguments +
                   portArgs(terminals));
    }
    // Writes the table in the chosen encoding and returns its full path, ready to follow --values.
    QString table(const QString &name, const QString &text, bool cp1251)
    {
        writeBytes(path(name), cp1251 ? tk::ToCp1251(text) : text.toUtf8());
        return path(name);
    }

    std::vector<std::unique_ptr<SimProcess>> m_sims;
};

// Drops the previous test's simulators, so that startSims fills the list from index 0 again.
void TstProvisionCli::init()
{
    newFolder();
    m_sims.clear();
}

void TstProvisionCli::startSims(int count, const QStringList &lastOptions)
{
    for (int i = 0; i < count; ++i) {
        auto sim = std::make_unique<SimProcess>();
        QStringList options{"--imei", Imeis[size_t(i)]};
        // With a count of 3 only index 2 gets the extra options; the others run as ordinary
        // terminals.
        if (i == count - 1)
            options += lastOptions;
        QVERIFY2(sim->start(options), qPrintable(sim->error()));
        m_sims.push_back(std::move(sim));
    }
}

// A Windows-1251 table with ';', as a Russian spreadsheet saves it: each
// terminal holds its own row afterwards, and the registry says so without the PIN.
void TstProvisionCli::fromCp1251Table()
{
    startSims(3);
    // The third row tests quoting and gaps: "Автобус ""419""" must be read as Автобус "419", and
    // its odometer cell is empty.
    const QString values =
        table("fleet.csv",
              "IMEI;NumberGeoZoneCheckBox1;NameGeoEdit1;OdometrEdit;PINCodeMaskEdit\r\n"
              "861234050010001;1;Автобус 417;1001;7391\r\n"
              "861234050010002;1;Автобус 418;1002;7392\r\n"
              "\"861234050010003\";1;\"Автобус \"\"419\"\"\";;7393\r\n",
              true);
    const CliRun r = provision({"--template", startupFile(), "--values", values}, 3);
    QCOMPARE_EXIT(r, 0);
    const QStringList names{"Автобус 417", "Автобус 418", "Автобус \"419\""};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(valueIn(held(i), "NameGeoEdit1"), names[i]);
        // Index 0 gives 7391, index 2 gives 7393, the PINs of the table's rows in order.
        QCOMPARE(valueIn(held(i), "PINCodeMaskEdit"), QString("739%1").arg(i + 1));
        QVERIFY2(r.out.contains(m_sims[size_t(i)]->port() + "\t" + Imeis[size_t(i)] + "\tverified"),
                 qPrintable(r.out));
    }
    // An empty cell leaves the template's value.
    QCOMPARE(valueIn(held(2), "OdometrEdit"), valueIn(readBytes(startupFile()), "OdometrEdit"));

    const CliRun history = run({"history", "--registry", path("registry.sqlite"), "--json"});
    QCOMPARE_EXIT(history, 0);
    const QJsonArray records = QJsonDocument::fromJson(history.out.toUtf8()).array();
    QCOMPARE(records.size(), 3);
    for (const QJsonValue &record : records)
        QCOMPARE(record.toObject().value("result").toString(), "verified");
    for (const char *pin : {"7391", "7392", "7393"}) {
        QVERIFY2(!history.out.contains(pin), qPrintable(history.out));
        QVERIFY(!r.out.contains(pin));
        // The file keeps its text as UTF-16.
        const QString digits = QString::fromLatin1(pin);
        const QByteArray file = readBytes(path("registry.sqlite"));
        // A zero byte shows that the file does hold binary data as expected; the PIN is then
        // searched for in both encodings.
        QVERIFY(file.contains(QByteArray("\0", 1)));
        QVERIFY(!file.contains(digits.toUtf8()));
        // Two bytes per UTF-16 unit, so a four-digit PIN is looked for as 8 bytes.
        QVERIFY(!file.contains(
            QByteArray(reinterpret_cast<const char *>(digits.utf16()), digits.size() * 2)));
    }
}

void TstProvisionCli::badTableTouchesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown column") << "imei,NoSuchEdit\n861234050010001,1\n"
                                    << "NoSuchEdit";
    QTest::newRow("duplicate IMEI") << "imei,OdometrEdit\n861234050010001,1\n861234050010001,2\n"
                                    << "line 3";
    QTest::newRow("wrong number of cells") << "imei,OdometrEdit\n861234050010001,1,2\n"
                                           << "line 2";
    QTest::newRow("a refused cell") << "imei,OdometrEdit\n861234050010001,12a\n"
                                    << "line 2, column OdometrEdit";
}

// The table is checked whole before any port is opened.
void TstProvisionCli::badTableTouchesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, said);
    startSims(1);
    const QByteArray before = held(0);
    const CliRun r =
        provision({"--template", startupFile(), "--values", table("bad.csv", text, false)}, 1);
    QCOMPARE_EXIT(r, 2);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QCOMPARE(held(0), before);
    // Besides the unchanged block, no data folder may have been created in the test's folder.
    QVERIFY(!QFile::exists(path("data")));
}

void TstProvisionCli::dryRunWritesNothing()
{
    startSims(2);
    const QByteArray before = held(0);
    // --on-current starts from what each terminal holds, so the change line shows the terminal's
    // present value and then the new one.
    const CliRun r = provision({"--on-current", "--dry-run", "--values",
                                table("fleet.csv",
                                      "imei,OdometrEdit\n861234050010001,4321\n"
                                      "861234050010002,\n",
                                      false)},
                               2);
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.out.contains("OdometrEdit\t" + valueIn(before, "OdometrEdit") + "\t4321"),
             qPrintable(r.out));
    // The second terminal's empty cell changes nothing: no change line follows it.
    const QStringList lines = r.out.split('\n');
    const qsizetype second = lines.indexOf(m_sims[1]->port() + "\t" + Imeis[1] + "\tdry-run");
    QVERIFY2(second >= 0, qPrintable(r.out));
    // Change lines are indented by four spaces below their terminal's line. value() gives an empty
    // string past the end, so a result line that comes last passes as well.
    QVERIFY2(!lines.value(second + 1).startsWith("    "), qPrintable(r.out));
    QCOMPARE(held(0), before);
    const CliRun history = run({"history", "--registry", path("registry.sqlite"), "--json"});
    // A dry run leaves no record, so a later --skip-done could not mistake it for finished work.
    QCOMPARE(QJsonDocument::fromJson(history.out.toUtf8()).array().size(), 0);
}

// A terminal without a row is left alone; a second run skips what is done.
void TstProvisionCli::skipDoneAndMissingRow()
{
    startSims(2);
    const QByteArray untouched = held(1);
    const QString values = table("fleet.csv", "imei,OdometrEdit\n861234050010001,777\n", false);
    // Both runs get the same arguments and registry, so only the record left by the first can make
    // the second skip.
    const QStringList args{"--template",  startupFile(), "--values",        values,
                           "--skip-done", "--report",    path("report.csv")};
    const CliRun first = provision(args, 2);
    QCOMPARE_EXIT(first, 0);
    QVERIFY2(first.out.contains(Imeis[0] + "\tverified"), qPrintable(first.out));
    // A terminal missing from the table is reported but is no failure: the exit code stays 0.
    QVERIFY2(first.out.contains(Imeis[1] + "\tno-row"), qPrintable(first.out));
    QCOMPARE(held(1), untouched);
    const QString report = QString::fromUtf8(readBytes(path("report.csv")));
    QVERIFY2(report.startsWith("port,imei,result,reason,changed,backup,seconds\r\n"),
             qPrintable(report));
    // Section 1 is the first line after the header. The two commas after "verified" enclose the
    // empty reason column.
    const QString line = report.section("\r\n", 1, 1);
    QVERIFY2(line.contains(Imeis[0] + ",verified,,") && line.contains("OdometrEdit"),
             qPrintable(report));

    const CliRun second = provision(args, 2);
    QCOMPARE_EXIT(second, 0);
    QVERIFY2(second.out.contains(Imeis[0] + "\talready-done"), qPrintable(second.out));
}

// One terminal that keeps another block fails; the others are still written.
void TstProvisionCli::oneFailsAmongThree()
{
    // Only the third terminal alters what is written to it, so reading back must expose the
    // difference there and nowhere else.
    startSims(3, {"--alter-written-byte", "300"});
    // Every port the port list has: here the simulators', as TK4816_PORTS names them.
    const QStringList ports{m_sims[0]->port(), m_sims[1]->port(), m_sims[2]->port()};
    // No -p is given: the ports come from the environment, joined with ':'. No table is given
    // either, so each terminal gets the template as it is.
    const CliRun r = run({"provision", "--registry", path("registry.sqlite"), "--template",
                          startupFile(), "--json", "--all-ports"},
                         {"TK4816_PORTS=" + ports.join(':')});
    QCOMPARE_EXIT(r, 1);
    const QJsonArray results = QJsonDocument::fromJson(r.out.toUtf8()).array();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results[0].toObject().value("result").toString(), "verified");
    QCOMPARE(results[1].toObject().value("result").toString(), "verified");
    QCOMPARE(results[2].toObject().value("result").toString(), "failed");
    QCOMPARE(held(0), readBytes(startupFile()));
    const CliRun history = run({"history", "--registry", path("registry.sqlite"), "--json"});
    // The failed terminal is recorded too, so three records stand beside two verified results.
    QCOMPARE(QJsonDocument::fromJson(history.out.toUtf8()).array().size(), 3);
}

// Ctrl-C in the middle: a write under way is finished and read back, one not
// begun is left alone; every terminal holds its old block or the whole new one.
void TstProvisionCli::interruptedLeavesNoneHalfWritten()
{
    // startSims passes options only to the last terminal, so all three are replaced below by
    // slowed ones with the same IMEIs.
    startSims(3, {});
    // Slow lines, so the interrupt comes while blocks are on their way.
    for (int i = 0; i < 3; ++i) {
        m_sims[size_t(i)]->stop();
        m_sims[size_t(i)] = std::make_unique<SimProcess>();
        QVERIFY(m_sims[size_t(i)]->start({"--imei", Imeis[size_t(i)], "--throttle-baud", "38400"}));
    }
    // Taken after the restart, so the comparison starts from the blocks the slowed simulators
    // hold.
    std::array<QByteArray, 3> before;
    for (int i = 0; i < 3; ++i)
        before[size_t(i)] = held(i);
    // Started directly and not through provision(), because the test needs the process id while
    // the run is still going.
    QProcess process;
    prepare(process);
    process.setArguments(QStringList{"provision", "--registry", path("registry.sqlite"),
                                     "--template", startupFile(), "--jobs", "2"} +
                         portArgs(3));
    process.start();
    QVERIFY(process.waitForStarted(5000));
    // The interrupt is sent only once one of the first two blocks has changed, so at least one
    // write has reached a terminal.
    QTRY_VERIFY_WITH_TIMEOUT(held(0) != before[0] || held(1) != before[1], 30000);
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 130);
    int written = 0;
    for (int i = 0; i < 3; ++i) {
        const QByteArray now = held(i);
        // Only two states are allowed, the old block or the whole template; a mix of the two fails
        // here.
        QVERIFY2(now == before[size_t(i)] || now == readBytes(startupFile()),
                 qPrintable(QString("terminal %1 half-written").arg(i)));
        written += now == readBytes(startupFile()) ? 1 : 0;
    }
    QVERIFY(written >= 1);
    QCOMPARE(held(2), before[2]); // the third had not begun: two at a time
    const CliRun history = run({"history", "--registry", path("registry.sqlite"), "--json"});
    // The history must hold one record for each terminal written: if one finished, one record, if
    // two, two. A terminal never begun leaves none.
    QCOMPARE(QJsonDocument::fromJson(history.out.toUtf8()).array().size(), written);
}

QTEST_GUILESS_MAIN(TstProvisionCli)
#include "tst_provisioncli.moc"
