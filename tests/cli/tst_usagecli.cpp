// tk4816-cli's own command line: what it refuses before doing anything, and
// the help of every command.
#include "clifixture.h"

#include <QTest>

// Runs tk4816-cli with command lines it must reject and expects exit 2, an explanation on stderr
// and an empty stdout; then it checks the general help and the help of each command. No terminal
// or simulator is started: rows that need a port name /dev/null, and the test creates none of the
// files they mention. The rejection therefore has to come from the arguments, apart from the last
// row, where the absent template is itself the error. To cover another usage error, add a row to
// usageErrors_data; a new command has to be added to the list in helpOnEveryCommand.
class TstUsageCli : public CliFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each row too, so a file that one command line left behind cannot
    // influence the next.
    void init() { newFolder(); }

    void usageErrors_data();
    void usageErrors();
    void helpOnEveryCommand();
};

// The message column may hold just a part of the text, since it is searched for anywhere in
// stderr. Rows about one option supply the others the command needs, so that a different complaint
// does not come first.
void TstUsageCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << QStringList{} << "Usage: tk4816-cli COMMAND";
    QTest::newRow("unknown command") << QStringList{"flash"} << "unknown command \"flash\"";
    QTest::newRow("show without a file") << QStringList{"show"} << "show: missing arguments";
    QTest::newRow("read without -o")
        << QStringList{"read", "-p", "/dev/null"} << "read: -o FILE is needed";
    QTest::newRow("write without -p")
        << QStringList{"write", "a.cfg"} << "write: -p PORT is needed";
    // Options belong to single commands: --json is known to 'info' and 'telemetry' but must be
    // refused by 'diff'.
    QTest::newRow("an option the command lacks")
        << QStringList{"diff", "--json", "a.cfg", "b.cfg"} << "diff: Unknown option 'json'";
    QTest::newRow("one file too many")
        << QStringList{"diff", "a.cfg", "b.cfg", "c.cfg"} << "diff: unexpected argument: c.cfg";
    QTest::newRow("no such device type") << QStringList{"show", "--device-type", "4817", "a.cfg"}
                                         << "show: --device-type is 4816 or standard";
    QTest::newRow("yes and no") << QStringList{"new", "-o", "a.cfg", "--yes", "--no"}
                                << "new: --yes and --no exclude each other";
    QTest::newRow("click without a control")
        << QStringList{"click", "a.cfg", "-o", "b.cfg"} << "click: missing arguments";
    QTest::newRow("no such profile") << QStringList{"profile", "-p", "/dev/null", "speed"}
                                     << "profile: the profile is accel or track";
    QTest::newRow("no record count") << QStringList{"telemetry", "-p", "/dev/null", "--count", "0"}
                                     << "telemetry: --count wants a whole number from 1";
    // The value has to be a number as a whole. Reading only the leading digits would turn "2x"
    // into 2 and let the command go on to the port.
    QTest::newRow("a record count that is no number")
        << QStringList{"telemetry", "-p", "/dev/null", "--count", "2x"}
        << "telemetry: --count wants a whole number from 1";
    QTest::newRow("no such device command")
        << QStringList{"command", "-p", "/dev/null", "reboot"}
        << "command: the command is restart-gnss, switch-off or format";
    QTest::newRow("device command without its word")
        << QStringList{"command", "-p", "/dev/null"} << "command: missing arguments";
    QTest::newRow("black box without -o")
        << QStringList{"blackbox", "-p", "/dev/null"} << "blackbox: -o FILE is needed";
    QTest::newRow("--from without --to")
        << QStringList{"blackbox", "-p", "/dev/null", "-o", "a.bx", "--from", "2026-01-01 00:00:00"}
        << "blackbox: --from and --to go together";
    QTest::newRow("--all and a range")
        << QStringList{"blackbox", "-p",     "/dev/null",           "-o",   "a.bx",
                       "--all",    "--from", "2026-01-01 00:00:00", "--to", "2026-01-02 00:00:00"}
        << "blackbox: --all excludes --from and --to";
    // Here --to is well formed, so the message must name --from as the culprit.
    QTest::newRow("a time without seconds")
        << QStringList{"blackbox",         "-p",   "/dev/null",          "-o", "a.bx", "--from",
                       "2026-01-01 00:00", "--to", "2026-01-02 00:00:00"}
        << "blackbox: --from wants a UTC time as YYYY-MM-DD hh:mm:ss";
    // The shape is right but 30 February does not exist, so the value has to be checked as a date
    // and not just as a pattern. It gets the same message as a malformed time, this time naming
    // --to.
    QTest::newRow("no such day") << QStringList{"blackbox",
                                                "-p",
                                                "/dev/null",
                                                "-o",
                                                "a.bx",
                                                "--from",
                                                "2026-01-01 00:00:00",
                                                "--to",
                                                "2026-02-30 00:00:00"}
                                 << "blackbox: --to wants a UTC time as YYYY-MM-DD hh:mm:ss";
    // Both ends are the same instant, once written with a space and once with a T. The expected
    // message is about the order, so the T form must have been accepted as a time. A black-box
    // range needs its end strictly after its start.
    QTest::newRow("an empty black-box range")
        << QStringList{"blackbox",
                       "-p",
                       "/dev/null",
                       "-o",
                       "a.bx",
                       "--from",
                       "2026-01-01 00:00:00",
                       "--to",
                       "2026-01-01T00:00:00"}
        << "Конечное время должно быть больше чем начальное!\n"
           "tk4816-cli: blackbox: --to must be after --from";
    // The start lies one hour before 1970 and the range itself runs forwards, so only the year
    // limit can reject it.
    QTest::newRow("a year the clock cannot hold")
        << QStringList{"blackbox",
                       "-p",
                       "/dev/null",
                       "-o",
                       "a.bx",
                       "--from",
                       "1969-12-31 23:00:00",
                       "--to",
                       "2026-01-01 00:00:00"}
        << "Год должен быть от 1970 до 2105!\ntk4816-cli: blackbox: years run from 1970 to 2105";
    // The end is one second before the start. Unlike the black box, 'images' refuses only an end
    // that is earlier; its message allows equal times.
    QTest::newRow("images, the end before the start")
        << QStringList{"images",
                       "-p",
                       "/dev/null",
                       "-o",
                       "shots",
                       "--from",
                       "2026-01-02 00:00:00",
                       "--to",
                       "2026-01-01 23:59:59"}
        << "Конечное время должно быть больше или равно чем начальное!\n"
           "tk4816-cli: images: --to must not be before --from";
    QTest::newRow("images take no --all")
        << QStringList{"images", "-p", "/dev/null", "-o", "shots", "--all"}
        << "images: Unknown option 'all'";
    // Leaving --server out altogether gets the message that asks for an http or https address.
    QTest::newRow("update check without a server")
        << QStringList{"update-check", "--program-version", "2.2.5"}
        << "update-check: --server needs an http or https address";
    QTest::newRow("provision without a base")
        << QStringList{"provision", "-p", "/dev/null"}
        << "provision: give --template FILE.cfg or --on-current";
    // Giving both bases is answered with the same message as giving neither: exactly one is
    // wanted.
    QTest::newRow("provision with two bases")
        << QStringList{"provision", "--on-current", "--template", "a.cfg", "-p", "/dev/null"}
        << "provision: give --template FILE.cfg or --on-current";
    QTest::newRow("provision without ports")
        << QStringList{"provision", "--on-current"}
        << "provision: give -p PORT (once per terminal) or --all-ports";
    // Zero is the value just below the allowed range of 1 to 256.
    QTest::newRow("provision, no jobs")
        << QStringList{"provision", "--on-current", "-p", "/dev/null", "--jobs", "0"}
        << "provision: --jobs wants 1..256";
    QTest::newRow("provision, a dry run that skips")
        << QStringList{"provision", "--on-current", "-p", "/dev/null", "--dry-run", "--skip-done"}
        << "provision: --dry-run and --skip-done exclude each other";
    // A missing template counts as a usage error with exit 2. Only the file's name is looked for,
    // which leaves the wording of the reason open.
    QTest::newRow("provision, a template that is not there")
        << QStringList{"provision", "--template", "none.cfg", "-p", "/dev/null"} << "none.cfg";
}

void TstUsageCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun r = run(arguments);
    // Exit 2 is kept for command lines that are refused; a command that was started and then
    // failed ends with 1. An implementation that tried /dev/null first and failed there would be
    // caught by this check.
    QCOMPARE_EXIT(r, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// The general help lists every command, and every command answers --help
// with its own usage. The commands are written out here, not taken from the
// help: a command missing from it must fail the test.
void TstUsageCli::helpOnEveryCommand()
{
    QStringList commands{"ports",        "modem-ports", "doctor",   "dial",          "scan",
                         "info",         "read",        "read-id",  "write",         "restore",
                         "show",         "new",         "set",      "click",         "diff",
                         "errlog",       "profile",     "blackbox", "images",        "bundle",
                         "telemetry",    "log",         "command",  "firmware-info", "firmware",
                         "update-check", "history",     "provision"};
    const CliRun general = run({"--help"});
    QCOMPARE_EXIT(general, 0);
    QStringList names;
    for (const QString &line : general.out.split(QLatin1Char('\n'))) {
        // A command is taken to be the first word of a line indented by two spaces. Any other
        // indented line in the general help, such as a wrapped description, would add a false name
        // and fail the comparison.
        if (line.startsWith(QLatin1String("  ")))
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    }
    // Both lists are sorted, so the help may group its commands in any order. Comparing whole
    // lists also catches a command listed twice or one that is missing from the list above.
    names.sort();
    commands.sort();
    QCOMPARE(names, commands);
    // as_const keeps the range loop from detaching the list, which is not const because it had to
    // be sorted.
    for (const QString &name : std::as_const(commands)) {
        const CliRun help = run({name, "--help"});
        QCOMPARE_EXIT(help, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: tk4816-cli ") + name),
                 qPrintable(name));
    }
}

// No window is needed, so the guiless main with its QCoreApplication will do.
QTEST_GUILESS_MAIN(TstUsageCli)
#include "tst_usagecli.moc"
