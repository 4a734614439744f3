// The terminal reached through the simulator's GSM modem: a call up, a
// transfer over it, hang-up, and every way the call fails.
#include "support/clirun.h"
#include "support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Drives tk4816-cli through a simulator that plays both a GSM modem and the terminal behind it,
// and checks exit codes and messages. Each test starts its own simulator with options that choose
// how the call goes, then passes its port to the command through modem(). The dialling rows share
// one check, which looks for the modem dialogue in order. Usage rows start no simulator, since the
// arguments alone must be refused.
const QString Number = QStringLiteral("+79161234567");
} // namespace

class TstModemCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readThroughACall();
    void dialOutcomes_data();
    void dialOutcomes();
    void callLostMidTransfer();
    void usage_data();
    void usage();
    void modemPorts();

private:
    // Runs the command to its end in the test's folder; environment entries are written
    // NAME=value.
    CliRun run(const QStringList &arguments, const QStringList &environment = {});
    // The simulator must be started first, as its port goes into the options. The list is appended
    // after the subcommand and its own options.
    QStringList modem(const SimProcess &sim) const
    {
        return {"--modem", sim.port(), "--dial", Number};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstModemCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

CliRun TstModemCli::run(const QStringList &arguments, const QStringList &environment)
{
    return RunCli(m_dir->path(), arguments, environment);
}

// The configuration comes whole over the call, and the call is hung up: the
// modem takes commands again, so a second call comes up.
void TstModemCli::readThroughACall()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--modem", "--dial-ms", "100"}), qPrintable(sim.error()));
    const QString file = m_dir->filePath(QStringLiteral("call.cfg"));
    const CliRun r = run(QStringList{"read", "-o", file} + modem(sim));
    QCOMPARE_EXIT(r, 0);
    QFile read(file);
    QFile held(QDir(sim.statePath()).filePath(QStringLiteral("config.bin")));
    // Both files must open; otherwise two failed reads would compare as equal empty arrays.
    QVERIFY(read.open(QIODevice::ReadOnly) && held.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), held.readAll());
    for (const char *line : {"Соединение установлено", "файл конфигурации считан", "Отключение..."})
        QVERIFY2(r.err.contains(QString::fromUtf8(line)), qPrintable(r.err));

    // Uses the same simulator, so it succeeds only if the first command left the modem ready to
    // dial.
    const CliRun again = run(QStringList{"dial"} + modem(sim));
    QCOMPARE_EXIT(again, 0);
    QVERIFY2(again.out.contains(QStringLiteral("terminal\t")), qPrintable(again.out));
}

// Each failed attempt shows the same busy line, whether the simulator was busy, did not answer or
// had no carrier.
void TstModemCli::dialOutcomes_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("dialOptions");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // in this order among stdout's lines
    const QString busy = QStringLiteral("     Занято");
    const QString up = QStringLiteral("Соединение установлено");
    QTest::newRow("busy, then answered")
        << QStringList{"--busy", "1"} << QStringList{} << 0 << QStringList{busy, up, "+++"};
    QTest::newRow("no answer at every attempt")
        << QStringList{"--no-answer", "2"} << QStringList{"--attempts", "2"} << 1
        << QStringList{busy, busy, "Нету ответа"};
    // Two failures and then a connection without --attempts, so the default must allow at least
    // three attempts.
    QTest::newRow("no carrier, then answered")
        << QStringList{"--no-carrier", "2"} << QStringList{} << 0 << QStringList{busy, busy, up};
    QTest::newRow("a silent modem") << QStringList{"--modem-silent"} << QStringList{} << 1
                                    << QStringList{"Подключение...", "Модем не отвечает..."};
    // The call itself comes up, so it must still be hung up with "+++" although the command fails.
    QTest::newRow("a terminal that never answers through the call")
        << QStringList{"--silent"} << QStringList{} << 1 << QStringList{up, "+++"};
    // The terminal does not end the call when asked, so the modem has to be escaped and told
    // "ath"; that still counts as success.
    QTest::newRow("a terminal that keeps the call")
        << QStringList{"--ignore-end-connect", "--escape-guard-ms", "0"} << QStringList{} << 0
        << QStringList{up, "+++", "ath"};
}

void TstModemCli::dialOutcomes()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, dialOptions);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    SimProcess sim;
    QVERIFY2(sim.start(QStringList{"--modem", "--dial-ms", "50"} + simOptions),
             qPrintable(sim.error()));
    const CliRun r = run(QStringList{"dial"} + modem(sim) + dialOptions);
    QCOMPARE_EXIT(r, exitCode);
    const QStringList out = r.out.split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &line : lines) {
        // Matches whole lines, leading spaces included, and starts after the previous hit. If the
        // first busy line is at index 2, the next search starts at 3; without the step forward one
        // busy line would satisfy both entries.
        at = out.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing in:\n") + r.out));
        ++at;
    }
    // The terminal's line must appear on success and be absent on failure, so a failed call cannot
    // look like an answered one.
    QCOMPARE(r.out.contains(QStringLiteral("terminal\t")), exitCode == 0);
    // The list is searched for a whole entry, so the --modem-silent row does not match here.
    if (simOptions.contains("--silent"))
        QVERIFY2(r.err.contains(QStringLiteral("no terminal answered through the call")),
                 qPrintable(r.err));
}

// The carrier goes a second into the call: the command fails at once with
// the link ended, not after the silence watch.
void TstModemCli::callLostMidTransfer()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--modem", "--dial-ms", "50", "--drop-call-after", "1"}),
             qPrintable(sim.error()));
    // A count of 100 keeps the transfer going when the carrier drops; fewer than ten output lines
    // then show that it was cut short.
    const CliRun r = run(QStringList{"telemetry", "--count", "100"} + modem(sim));
    QCOMPARE_EXIT(r, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Соединение разорвано")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("устройство отключено")), qPrintable(r.err));
    QVERIFY(r.out.count(QLatin1Char('\n')) < 10);
}

// The arguments are wrong in form or combination, so /dev/null is enough as a port. The long
// number has a plus and 15 digits, 16 characters in all, and must be refused.
void TstModemCli::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a modem without a number") << QStringList{"info", "--modem", "/dev/null"};
    QTest::newRow("a number without a modem") << QStringList{"info", "--dial", "+7916"};
    QTest::newRow("both a port and a modem")
        << QStringList{"info", "-p", "/dev/null", "--modem", "/dev/null", "--dial", "+7916"};
    QTest::newRow("a letter in the number")
        << QStringList{"dial", "--modem", "/dev/null", "--dial", "+7916a"};
    QTest::newRow("a number of 16 characters")
        << QStringList{"dial", "--modem", "/dev/null", "--dial", "+791612345678901"};
    QTest::newRow("a speed the modem window lacks")
        << QStringList{"dial", "--modem", "/dev/null", "--dial", "+7916", "--modem-baud", "1200"};
    QTest::newRow("ten attempts") << QStringList{"dial",  "--modem",    "/dev/null", "--dial",
                                                 "+7916", "--attempts", "10"};
    QTest::newRow("firmware through a call")
        << QStringList{"firmware", "--modem", "/dev/null", "--dial", "+7916", "terminal", "f.bin"};
}

void TstModemCli::usage()
{
    QFETCH(QStringList, arguments);
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 2);
    QVERIFY(!r.err.isEmpty());
}

void TstModemCli::modemPorts()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--modem"}), qPrintable(sim.error()));
    const CliRun r = run({"modem-ports"}, {"TK4816_PORTS=" + sim.port()});
    QCOMPARE_EXIT(r, 0);
    // Splitting into lines makes the port match a whole line and not just part of a longer path.
    QVERIFY2(r.out.split(QLatin1Char('\n')).contains(sim.port()), qPrintable(r.out));
}

QTEST_GUILESS_MAIN(TstModemCli)
#include "tst_modemcli.moc"
