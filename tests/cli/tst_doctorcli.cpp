/*
 * Runs the doctor command against a made-up system tree, passed with --system-root, and checks its
 * exit codes, text, JSON and udev rule. The one test is a single sequence over a shared
 * SystemFixture: each process, udev entry or damaged id added to the tree changes what the
 * following runs find, so the steps can't be reordered. Exit 0 goes with a working port, a printed
 * rule or the help, 1 with a problem found or a rule that can't be made, 2 with wrong arguments.
 */
#include "support/clirun.h"
#include "support/systemfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tk;

class TstDoctorCli : public QObject
{
    Q_OBJECT
private slots:
    void exitCodesJsonAndRule();
};

// Against a fixture system: a port that works (exit 0), ModemManager probing
// it (exit 1, the fix in the JSON), udev telling it to leave the port (0
// again); the rule for the port's ids; and what a script gets wrong.
void TstDoctorCli::exitCodesJsonAndRule()
{
    SystemFixture sys;
    QTemporaryDir work;
    QVERIFY(sys.isValid() && work.isValid());
    const QString acm = sys.addAcmPort(0, "abcd", "0123");
    sys.addProcess(1, "systemd");
    const QStringList root{"--system-root", sys.root()};

    CliRun run = RunCli(work.path(), QStringList{"doctor"} + root);
    QCOMPARE_EXIT(run, 0);
    QCOMPARE(run.out, acm + " — USB abcd:0123, cdc_acm\n    Порт исправен.\nПроблем не найдено.\n");

    sys.addProcess(987, "ModemManager");
    run = RunCli(work.path(), QStringList{"doctor", "--json"} + root);
    QCOMPARE_EXIT(run, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The default of true makes a report without the "healthy" key fail here instead of passing as
    // false.
    QCOMPARE(report["healthy"].toBool(true), false);
    // The ModemManager problem belongs to the port, so the list at the top level stays empty.
    QCOMPARE(report["problems"].toArray().size(), 0);
    const QJsonArray ports = report["ports"].toArray();
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports[0]["path"].toString(), acm);
    QCOMPARE(ports[0]["vendor_id"].toString(), QStringLiteral("abcd"));
    QCOMPARE(ports[0]["product_id"].toString(), QStringLiteral("0123"));
    QCOMPARE(ports[0]["driver"].toString(), QStringLiteral("cdc_acm"));
    QVERIFY(ports[0]["manufacturer"].isNull());
    const QJsonArray problems = ports[0]["problems"].toArray();
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems[0]["kind"].toString(), QStringLiteral("modemmanager"));
    QVERIFY(problems[0]["text"].toString().contains(acm));
    QCOMPARE(problems[0]["fix"].toString(), UdevRuleInstallCommand(acm, "abcd", "0123"));

    // The entry is keyed by device number, and 166:0 is ttyACM0 on Linux. The ModemManager process
    // is still in the fixture, so this property alone brings the exit code back to 0.
    sys.addUdevEntry("166:0", "E:ID_MM_DEVICE_IGNORE=1\n");
    QCOMPARE_EXIT(RunCli(work.path(), QStringList{"doctor", "-p", "ttyACM0"} + root), 0);
    QCOMPARE_EXIT(RunCli(work.path(), QStringList{"doctor", "-p", "ttyACM4"} + root), 1);

    run = RunCli(work.path(), QStringList{"doctor", "--udev-rule", "-p", acm} + root);
    QCOMPARE_EXIT(run, 0);
    QString unused;
    QCOMPARE(run.out, UdevRuleFor("abcd", "0123", &unused));
    QVERIFY(run.out.contains(R"(ATTRS{idVendor}=="abcd", ATTRS{idProduct}=="0123")"));

    // Ids that are not four hex digits never reach the rule.
    sys.write(QLatin1String(SystemFixture::UsbRoot) + "1-1/idVendor", "ab\"d\n");
    run = RunCli(work.path(), QStringList{"doctor", "--udev-rule", "-p", acm} + root);
    QCOMPARE_EXIT(run, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("four hexadecimal digits"), qPrintable(run.err));
    // This port gets a device file but no USB ids to build a rule from. The arguments are well
    // formed, so the exit code is 1 and not 2.
    sys.write("dev/ttyS0");
    QCOMPARE_EXIT(RunCli(work.path(), QStringList{"doctor", "--udev-rule", "-p", "ttyS0"} + root),
                  1);

    // A rule needs a port and doesn't go with JSON; a bare port name, an empty one and an unknown
    // option are refused too.
    const QList<QStringList> wrong{{"doctor", "--udev-rule"},
                                   {"doctor", "--udev-rule", "--json", "-p", acm},
                                   {"doctor", "ttyACM0"},
                                   {"doctor", "-p", ""},
                                   {"doctor", "--verbose"}};
    for (const QStringList &arguments : wrong) {
        run = RunCli(work.path(), arguments + root);
        QCOMPARE_EXIT(run, 2);
        QVERIFY2(run.err.contains("tk4816-cli doctor --help"), qPrintable(run.err));
    }
    run = RunCli(work.path(), {"doctor", "--help"});
    QCOMPARE_EXIT(run, 0);
    QVERIFY(run.out.contains("--udev-rule"));
}

QTEST_GUILESS_MAIN(TstDoctorCli)
#include "tst_doctorcli.moc"
