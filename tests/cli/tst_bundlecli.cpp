// tk4816-cli bundle against the simulator: every part as the command that
// makes it alone prints it, and what a failing terminal still leaves.
#include "support/clirun.h"
#include "support/simprocess.h"

#include "services/bundlearchive.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>

using tk::BundleArchive;
using tk::BundleEntry;

namespace {

// The ten parts of a full archive, in no order that matters, as wholeBundle() sorts a copy before
// comparing. The manifest has no line for manifest.txt itself, so the tests expect nine states,
// one fewer than there are names. A part added to the archive has to be added here too.
const QStringList PartNames{
    "identity.json",     "configuration.cfg", "configuration.txt", "difference-from-defaults.txt",
    "error-journal.txt", "live-log.txt",      "telemetry.txt",     "doctor.txt",
    "tool.txt",          "manifest.txt"};

const QRegularExpression
    SimLine(R"(^\d\d:\d\d:\d\d (GNSS|GSM|Питание|Входы|Акселерометр|Сервер): )");

// A file that cannot be opened reads as a marker rather than as nothing. Compared with an empty
// part of the archive, a lost file therefore fails the test instead of passing for an equal one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Reading fails softly: the reason goes out as a warning and the map holds whatever was read, so
// it is the caller's comparison of names or states that fails. Of two entries with one name the
// later stays, since insert() replaces.
QMap<QString, QByteArray> entriesOf(const QString &path)
{
    QList<BundleEntry> entries;
    QString error;
    if (!BundleArchive::read(path, entries, &error))
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    QMap<QString, QByteArray> named;
    for (const BundleEntry &e : std::as_const(entries))
        named.insert(e.name, e.bytes);
    return named;
}

// Compared with the manifest's whole line, so the order of the five names counts as well as the
// names. secrets() expects the same order in the JSON summary and in the rows of diff.
const QString SecretsRemoved = "secrets: removed (PINCodeMaskEdit, ParrolAPNEdit, "
                               "ParolSMSMaskEdit, AssistedParolEdit, DiffParolEdit)";

// NAME -> STATE of the manifest's NAME<TAB>SIZE<TAB>STATE lines; the size is
// checked against the part in the archive on the way. The secrets' line,
// the last, is "secrets".
QMap<QString, QString> manifestOf(const QMap<QString, QByteArray> &entries)
{
    QMap<QString, QString> states;
    // Skipping empty parts drops the piece after the final newline, which makes last() the
    // secrets' line. A manifest that breaks the format comes back as a map with one key in angle
    // brackets, on which the caller's checks then fail.
    QStringList lines =
        QString::fromUtf8(entries.value("manifest.txt")).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || !lines.last().startsWith("secrets: "))
        return {{"<no secrets line>", lines.join('\n')}};
    // Taken out before the loop, because this line has no tabs and would count there as a bad one.
    states.insert("secrets", lines.takeLast());
    for (const QString &line : std::as_const(lines)) {
        const QStringList cells = line.split('\t');
        if (cells.size() != 3)
            return {{"<bad line>", line}};
        // A name the archive lacks gives an empty array, so a part that did not come needs a size
        // of 0 here. Text that is no number also converts to 0, so such a line passes with "0" or
        // with "-", while a part of 120 bytes needs "120".
        if (cells[1].toLongLong() != entries.value(cells[0]).size())
            return {{"<size differs>", line}};
        states.insert(cells[0], cells[2]);
    }
    return states;
}

} // namespace

class TstBundleCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void wholeBundle();
    void secrets_data();
    void secrets();
    void whatFailsIsNamed_data();
    void whatFailsIsNamed();
    void usage_data();
    void usage();
    void interrupted();

private:
    CliRun run(const QStringList &arguments) { return RunCli(m_dir->path(), arguments); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced by init() for each test function and data row; destroying the former object removes
    // its folder with what the tool left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstBundleCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// One bundle is checked against two witnesses: the files in the simulator's state folder, and the
// output of the single commands run afterwards on the same simulator. The secrets have to be
// included, as a stripped block would match neither config.bin nor what show prints from it.
void TstBundleCli::wholeBundle()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    // With its secrets, each part is what the command that makes it prints.
    const CliRun r =
        run({"bundle", "-p", sim.port(), "-o", "b.zip", "--log-seconds", "2", "--include-secrets"});
    QCOMPARE_EXIT(r, 0);
    const QMap<QString, QByteArray> parts = entriesOf(path("b.zip"));
    QStringList names = parts.keys();
    QStringList wanted = PartNames;
    names.sort();
    wanted.sort();
    QCOMPARE(names, wanted);
    QMap<QString, QString> states = manifestOf(parts);
    QCOMPARE(states.take("secrets"), "secrets: included");
    QCOMPARE(states.keys().size(), PartNames.size() - 1);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        QVERIFY2(it.value() == "OK", qPrintable(it.key() + ": " + it.value()));
    QCOMPARE(r.out, QString::fromUtf8(parts.value("manifest.txt")));

    const QString state = sim.statePath();
    const QJsonObject simIdentity =
        QJsonDocument::fromJson(readBytes(QDir(state).filePath("identity.json"))).object();
    const QJsonObject identity = QJsonDocument::fromJson(parts.value("identity.json")).object();
    // Checked first, since two absent values would compare equal as empty strings.
    QVERIFY(!simIdentity.value("imei").toString().isEmpty());
    QCOMPARE(identity.value("labelIMEI").toString(), simIdentity.value("imei").toString());
    const QString held = QDir(state).filePath("config.bin");
    QCOMPARE(parts.value("configuration.cfg"), readBytes(held));

    // Each part reads as the command that makes it alone.
    const CliRun shown = run({"show", "--device-type", "4816", held});
    QCOMPARE_EXIT(shown, 0);
    QCOMPARE(parts.value("configuration.txt"), shown.rawOut);
    QVERIFY(shown.out.contains("\nERAButton = "));
    // The factory form stands on the left because diff prints the left value before the right one,
    // and the part is expected in that order. Exit 1 from diff means that differences were found,
    // not that the command failed.
    QCOMPARE_EXIT(run({"new", "--reset", "--device-type", "4816", "-o", "factory.cfg"}), 0);
    const CliRun diff = run({"diff", "--device-type", "4816", "factory.cfg", held});
    QCOMPARE_EXIT(diff, 1);
    QCOMPARE(parts.value("difference-from-defaults.txt"), diff.rawOut);
    QCOMPARE_EXIT(run({"errlog", "-p", sim.port(), "-o", "journal.txt"}), 0);
    QCOMPARE(parts.value("error-journal.txt"), readBytes(path("journal.txt")));
    QVERIFY(!parts.value("error-journal.txt").isEmpty());
    const CliRun doctor = run({"doctor", "-p", sim.port()});
    QCOMPARE(parts.value("doctor.txt"), doctor.rawOut);

    const QStringList log =
        QString::fromUtf8(parts.value("live-log.txt")).split('\n', Qt::SkipEmptyParts);
    QVERIFY(log.size() >= 2);
    for (const QString &line : log)
        QVERIFY2(SimLine.match(line).hasMatch(), qPrintable(line));
    const QStringList telemetry = QString::fromUtf8(parts.value("telemetry.txt")).split('\n');
    // value() gives an empty string for a line that is not there, so a telemetry part with too few
    // lines fails the check instead of reading past the list. The first line has to be the text
    // form and the second a JSON object.
    QVERIFY2(telemetry.value(0).startsWith("time=") && telemetry.value(0).contains(" supply="),
             qPrintable(telemetry.value(0)));
    QVERIFY(QJsonDocument::fromJson(telemetry.value(1).toUtf8()).object().contains("supply_V"));
    const QString tool = QString::fromUtf8(parts.value("tool.txt"));
    QVERIFY2(tool.startsWith("program: tk4816-cli\nversion: v") && tool.contains("\nQt: 6.") &&
                 tool.contains("\ndate: 20") && tool.contains(" bundle -p " + sim.port()),
             qPrintable(tool));
}

void TstBundleCli::secrets_data()
{
    QTest::addColumn<bool>("included");
    QTest::newRow("left out by default") << false;
    QTest::newRow("--include-secrets") << true;
}

// A terminal that holds a SIM PIN and every password: by default none of
// them leaves in the archive, whose .cfg still opens and differs from the
// terminal's block in the secrets alone.
void TstBundleCli::secrets()
{
    QFETCH(bool, included);
    // One value per secret control. They must not occur elsewhere in the outputs, because the loop
    // below searches whole texts and the raw block for them.
    const QStringList values{"9517", "8642", "apnPa55", "agpsPa55", "rtkPa55"};
    const QString held = path("state/config.bin");
    QVERIFY(QDir().mkpath(path("state")));
    // Edits are applied in the order given, and one inside a cleared group box is refused, so
    // AssistedGroupBox and DiffGroupBox are ticked before the passwords within them.
    QCOMPARE_EXIT(run({"new", "--device-type", "4816", "-o", held, "PINCodeMaskEdit=9517",
                       "ParolSMSMaskEdit=8642", "ParrolAPNEdit=apnPa55", "AssistedGroupBox=1",
                       "AssistedParolEdit=agpsPa55", "DiffGroupBox=1", "DiffParolEdit=rtkPa55"}),
                  0);
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    QStringList arguments{"bundle",        "-p", sim.port(), "-o", "b.zip",
                          "--log-seconds", "0",  "--json"};
    if (included)
        arguments << "--include-secrets";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 0);
    const QJsonObject summary = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(summary.value("secrets").toString(), included ? "included" : "removed");
    QCOMPARE(summary.value("secret_controls").toVariant().toStringList(),
             (QStringList{"PINCodeMaskEdit", "ParrolAPNEdit", "ParolSMSMaskEdit",
                          "AssistedParolEdit", "DiffParolEdit"}));
    const QMap<QString, QByteArray> parts = entriesOf(path("b.zip"));
    QCOMPARE(manifestOf(parts).value("secrets"),
             included ? QString("secrets: included") : SecretsRemoved);

    QFile copy(path("copy.cfg"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(parts.value("configuration.cfg"));
    copy.close();
    // show refuses a block whose check value is wrong, so exit 0 also proves, in the row without
    // secrets, that the check value was made anew after they were taken out.
    const CliRun shown = run({"show", "--device-type", "4816", path("copy.cfg")});
    QCOMPARE_EXIT(shown, 0);
    const QString text = QString::fromUtf8(parts.value("configuration.txt"));
    const QString fromDefaults = QString::fromUtf8(parts.value("difference-from-defaults.txt"));
    for (const QString &value : values) {
        QCOMPARE(text.contains(value), included);
        QCOMPARE(fromDefaults.contains(value), included);
        QCOMPARE(shown.out.contains(value), included);
        QCOMPARE(parts.value("configuration.cfg").contains(value.toLatin1()), included);
    }
    if (included) {
        QCOMPARE(parts.value("configuration.cfg"), readBytes(held));
        return;
    }
    // The PIN is the first control of the block, hence no newline before it. In the difference the
    // row keeps the control's name but hides both values, so a reader learns that it differs and
    // not from what.
    QVERIFY(text.startsWith("PINCodeMaskEdit = <удалено>\n"));
    QVERIFY2(fromDefaults.contains("\nParrolAPNEdit\t<удалено>\t<удалено>\tGSM / "),
             qPrintable(fromDefaults));
    const CliRun diff = run({"diff", "--device-type", "4816", held, path("copy.cfg")});
    QCOMPARE_EXIT(diff, 1);
    QStringList differing;
    for (const QString &line : diff.out.split('\n', Qt::SkipEmptyParts))
        differing << line.section('\t', 0, 0);
    QCOMPARE(differing, (QStringList{"PINCodeMaskEdit", "ParrolAPNEdit", "ParolSMSMaskEdit",
                                     "AssistedParolEdit", "DiffParolEdit"}));
}

// The column "missing" also lists parts that came: NAME=OK demands the part in the archive, while
// another state demands its absence and is matched by its beginning. The two texts derived from
// the configuration fail with the same reason as configuration.cfg. A log left out by
// --log-seconds 0 is a wish and not a failure, so the exit code stays 0.
void TstBundleCli::whatFailsIsNamed_data()
{
    QTest::addColumn<bool>("simulator");
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("bundleOptions");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("missing"); // NAME=start of its state
    QTest::newRow("downloads stop")
        << true << QStringList{"--stop-after-chunks", "1"} << QStringList{"--log-seconds", "1"} << 1
        << QStringList{"configuration.cfg=missing: no chunk of the configuration",
                       "configuration.txt=missing: no chunk",
                       "difference-from-defaults.txt=missing: no chunk",
                       "error-journal.txt=missing: ",
                       "identity.json=OK",
                       "telemetry.txt=OK",
                       "live-log.txt=OK",
                       "doctor.txt=OK"};
    QTest::newRow("no terminal on the port")
        << false << QStringList{} << QStringList{"--log-seconds", "1"} << 1
        << QStringList{"identity.json=missing: no terminal could be reached",
                       "configuration.cfg=missing: no terminal", "live-log.txt=missing: no",
                       "doctor.txt=OK", "tool.txt=OK"};
    QTest::newRow("the log left out")
        << true << QStringList{} << QStringList{"--log-seconds", "0"} << 0
        << QStringList{"live-log.txt=left out: ", "configuration.cfg=OK"};
}

void TstBundleCli::whatFailsIsNamed()
{
    QFETCH(bool, simulator);
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, bundleOptions);
    QFETCH(int, exitCode);
    QFETCH(QStringList, missing);
    SimProcess sim;
    if (simulator)
        QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    const QString port = simulator ? sim.port() : path("no-such-tty");
    const QStringList arguments{"bundle", "-p", port, "-o", "b.zip"};
    const CliRun r = run(arguments + bundleOptions);
    QCOMPARE_EXIT(r, exitCode);
    const QMap<QString, QByteArray> parts = entriesOf(path("b.zip"));
    QMap<QString, QString> states = manifestOf(parts);
    QVERIFY2(states.take("secrets").startsWith("secrets: removed"),
             qPrintable(states.value("<no secrets line>")));
    QCOMPARE(states.size(), PartNames.size() - 1);
    for (const QString &pair : missing) {
        // The split is at the first '=', and section('=', 1) takes what follows it, so a state may
        // hold further ones.
        const QString name = pair.section('=', 0, 0);
        const QString state = pair.section('=', 1);
        QVERIFY2(states.value(name).startsWith(state),
                 qPrintable(name + ": " + states.value(name)));
        // Only what came is in the archive; the manifest names the rest.
        QCOMPARE(parts.contains(name), state == "OK");
        if (state != "OK")
            QVERIFY2(r.err.contains(name + ": ") || exitCode == 0, qPrintable(r.err));
    }
    if (exitCode)
        QVERIFY2(r.err.contains("manifest.txt names what is missing"), qPrintable(r.err));
}

// Exit 2 is for a command line that is refused, exit 1 for a target that cannot be written.
// /dev/null is no terminal, so a check that came too late would show up as a connection message,
// which usage() looks for.
void TstBundleCli::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("no archive") << QStringList{"bundle", "-p", "/dev/null"} << 2
                                << "-o FILE is needed";
    QTest::newRow("no port") << QStringList{"bundle", "-o", "b.zip"} << 2 << "-p PORT is needed";
    QTest::newRow("negative log time")
        << QStringList{"bundle", "-p", "/dev/null", "-o", "b.zip", "--log-seconds", "-1"} << 2
        << "--log-seconds wants";
    QTest::newRow("log time not a number")
        << QStringList{"bundle", "-p", "/dev/null", "-o", "b.zip", "--log-seconds", "a"} << 2
        << "--log-seconds wants";
    QTest::newRow("a folder that is missing")
        << QStringList{"bundle", "-p", "/dev/null", "-o", "missing/b.zip"} << 1
        << "cannot write missing/b.zip: no such folder";
    QTest::newRow("a folder in its place")
        << QStringList{"bundle", "-p", "/dev/null", "-o", "."} << 1 << "is a folder";
}

void TstBundleCli::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, exitCode);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Nothing was asked of the port: not even the connection's message.
    QVERIFY2(!r.err.contains("устройство"), qPrintable(r.err));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{});
}

// Ctrl-C during the log: exit 130, and no archive nor anything aside left.
void TstBundleCli::interrupted()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    QProcess cli;
    PrepareCli(cli, m_dir->path(), {});
    cli.setArguments({"bundle", "-p", sim.port(), "-o", "b.zip", "--log-seconds", "30"});
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    QByteArray err;
    // The text may arrive in pieces, so err gathers it over the tries and is searched as a whole.
    QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("bundle: live log"),
                             20000);
    QCOMPARE(::kill(pid_t(cli.processId()), SIGINT), 0);
    QVERIFY(finished.wait(15000));
    // NormalExit together with 130 tells a tool that handled the signal and left by itself from
    // one that the signal killed.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    // Hidden files are listed too, as a half-made archive could lie under a name with a leading
    // dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

QTEST_GUILESS_MAIN(TstBundleCli)
#include "tst_bundlecli.moc"
