// tk4816-cli log against the simulator and a scripted terminal.
#include "faketerminal.h"
#include "support/clirun.h"
#include "support/simprocess.h"

#include "common/cp1251.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>

using tk::FromCp1251;
using tk::ToCp1251;

namespace {

// Runs tk4816-cli's log command as a child process and checks its exit code, its messages and the
// lines it saves. The simulator serves the ordinary stream and the terminal that vanishes, while
// an in-process fake terminal lets a test compare the exact requests received. Data functions
// supply the rows, and init gives each row an empty folder in which log.txt is looked for. The
// streaming fake's timer lives in this process, so a test using it must wait through Qt's event
// loop or no lines flow.
const QByteArray Start = QByteArray::fromHex("0191021000");
const QByteArray Stop = QByteArray::fromHex("0191000000");

// A line of the simulator's log stream.
const QRegularExpression
    SimLine(R"(^\d\d:\d\d:\d\d (GNSS|GSM|Питание|Входы|Акселерометр|Сервер): )");

// A terminal that streams a few odd lines, each every 50 ms, between the
// start and stop requests.
struct StreamingTerminal
{
    // The timer's lambda and the terminal's handler both hold this object's address, so it must
    // stay where it was built.
    StreamingTerminal()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The length 8 is given because a plain literal would end at its NUL and lose "here".
            // The third text carries a tab and an escape sequence, which stdout and the file must
            // treat differently.
            static const QByteArray texts[] = {
                ToCp1251(u"Питание: борт 14 В"),
                QByteArray("cut\0here", 8),
                QByteArray("tab\there\x1b[2J"),
            };
            // The counter runs 0, 1, 2, 3 and picks texts 0, 1, 2, 0, so saved line i must match
            // text i % 3. endings() relies on this order to notice a lost or doubled line.
            terminal.reply(char(0x91) + texts[sent++ % 3]);
        });
    }

    FakeTerminal terminal{[this](FakeTerminal &t, const QByteArray &request) {
        if (request == Start) {
            // The request is answered before the timer starts, so no log line can come ahead of
            // the answer.
            t.result(0x01, 0);
            timer.start();
        } else if (request == Stop) {
            timer.stop();
        }
    }};
    QTimer timer;
    int sent = 0;
};

// A file that cannot be opened yields a marker, not an empty array, so it cannot pass for an empty
// log. The marker has no line ending, so a poll that counts lines gets 0 until the file appears.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TstLogCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void forADuration_data();
    void forADuration();
    void endings_data();
    void endings();
    void terminalGoesAway();
    void refused_data();
    void refused();

private:
    void prepare(QProcess &process) { PrepareCli(process, m_dir->path(), {}); }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each data row, so a log.txt left by one row is never seen by the next.
void TstLogCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstLogCli::forADuration_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("stdout") << QStringList{};
    QTest::newRow("json") << QStringList{"--json"};
    QTest::newRow("appended to a file") << QStringList{"-o", "log.txt"};
}

// log.txt exists beforehand in every row: with -o its old text must stay in front of the new
// lines, and without -o the file must remain untouched.
void TstLogCli::forADuration()
{
    QFETCH(QStringList, options);
    const bool toFile = options.contains("-o");
    QFile earlier(path("log.txt"));
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier\r\n") == 9);
    earlier.close();
    SimProcess sim;
    QVERIFY2(sim.start({"--log-interval-ms", "100"}), qPrintable(sim.error()));

    QProcess cli;
    prepare(cli);
    const CliRun r =
        FinishCli(cli, QStringList{"log", "-p", sim.port(), "--duration", "2"} + options, 30000);
    QCOMPARE_EXIT(r, 0);
    QCOMPARE(r.err, QStringLiteral("устройство подключено\nустройство отключено\n"));

    QStringList lines;
    if (toFile) {
        QCOMPARE(r.out, QString());
        const QByteArray file = readFile(path("log.txt"));
        QVERIFY(file.startsWith("earlier\r\n") && file.endsWith("\r\n"));
        // Drops the 9 bytes of "earlier\r\n" and the final line ending: "earlier\r\nA\r\nB\r\n"
        // becomes "A\r\nB" and splits into A and B. With the last ending kept, the split would add
        // an empty line that fails the pattern below.
        lines = FromCp1251(file.sliced(9).chopped(2)).split("\r\n");
    } else {
        QCOMPARE(readFile(path("log.txt")), QByteArray("earlier\r\n"));
        QVERIFY(r.out.endsWith('\n'));
        lines = r.out.chopped(1).split('\n');
    }
    // About twenty lines in two seconds; a loaded machine may lose a few.
    QVERIFY2(lines.size() >= 8, qPrintable(lines.join('\n')));
    // Each line is taken by value because the JSON row replaces it with the text unwrapped from
    // its object.
    for (QString line : std::as_const(lines)) {
        if (options.contains("--json")) {
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
            QCOMPARE(object.keys(), QStringList{"line"});
            line = object.value("line").toString();
        }
        QVERIFY2(SimLine.match(line).hasMatch(), qPrintable(line));
    }
}

// Both signals must give 130, the shell's 128 + 2 for SIGINT, even when SIGTERM was sent. The
// order within errTail matters too: an interrupt is reported before the disconnect, a failed write
// after it.
void TstLogCli::endings_data()
{
    QTest::addColumn<int>("signal"); // 0: the reader of stdout goes away instead
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errTail");
    const QString interrupted = "tk4816-cli: interrupted (log)\nустройство отключено\n";
    QTest::newRow("Ctrl-C") << int(SIGINT) << false << 130 << interrupted;
    QTest::newRow("SIGTERM") << int(SIGTERM) << false << 130 << interrupted;
    QTest::newRow("Ctrl-C, into a file") << int(SIGINT) << true << 130 << interrupted;
    QTest::newRow("the reader goes away")
        << 0 << false << 1
        << "устройство отключено\ntk4816-cli: cannot write the standard output\n";
}

// However the command ends, the stream is stopped before the link closes,
// and every line that came is kept.
void TstLogCli::endings()
{
    QFETCH(int, signal);
    QFETCH(bool, toFile);
    QFETCH(int, exitCode);
    QFETCH(QString, errTail);
    StreamingTerminal fake;
    QVERIFY(fake.terminal.isValid());
    QProcess cli;
    prepare(cli);
    QStringList arguments{"log", "-p", fake.terminal.path()};
    if (toFile)
        arguments << "-o"
                  << "log.txt";
    cli.setArguments(arguments);
    QProcess head; // a reader that leaves after three lines
    if (!signal) {
        // The pipe has to be set up before cli starts. Once head has its three lines and exits, a
        // further write by the command fails, which is the ending this row wants.
        cli.setStandardOutputProcess(&head);
        head.start("head", {"-n", "3"});
        QVERIFY(head.waitForStarted(5000));
    }
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    QByteArray out;
    // Reading stdout drains it, so each poll adds to out and counts over everything gathered so
    // far. In the file case the file is read afresh each time.
    const auto arrived = [&] {
        out += cli.readAllStandardOutput();
        return toFile ? readFile(path("log.txt")).count("\r\n") : out.count('\n');
    };
    if (signal) {
        // Three lines mean that each of the fake's texts has come through once before the signal
        // is sent.
        QTRY_VERIFY_WITH_TIMEOUT(arrived() >= 3, 15000);
        QCOMPARE(::kill(pid_t(cli.processId()), signal), 0);
    }
    // This wait runs the event loop, so the fake goes on streaming and can still receive the stop
    // request while the command shuts down.
    QVERIFY(finished.wait(15000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.endsWith(errTail), qPrintable(err));
    // Exactly one start and one stop, in that order. It is retried because the command may exit
    // before the fake has read the last request.
    QTRY_COMPARE(fake.terminal.requests(), (QList<QByteArray>{Start, Stop}));
    if (!signal) {
        QTRY_COMPARE(head.state(), QProcess::NotRunning);
        QCOMPARE(head.readAllStandardOutput().count('\n'), 3);
        return;
    }

    QStringList lines;
    if (toFile) {
        QCOMPARE(cli.readAllStandardOutput(), QByteArray());
        const QByteArray file = readFile(path("log.txt"));
        QVERIFY(file.endsWith("\r\n"));
        lines = FromCp1251(file.chopped(2)).split("\r\n");
    } else {
        // Picks up what arrived after the last poll; without it the lines written during shutdown
        // would be missing from the check.
        out += cli.readAllStandardOutput();
        QVERIFY(out.endsWith('\n'));
        lines = QString::fromUtf8(out.chopped(1)).split('\n');
    }
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
    // Up to the NUL; on stdout escaped, in the file as the terminal sent it.
    const QStringList expected =
        toFile ? QStringList{"Питание: борт 14 В", "cut", QStringLiteral("tab\there\x1b[2J")}
               : QStringList{"Питание: борт 14 В", "cut", "tab\\there\\x1b[2J"};
    // The fourth line, i = 3, is compared with expected 0 again, so a gap anywhere in the stream
    // shifts the texts and fails.
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines.at(i), expected.at(i % 3));
}

// No signal and no duration here: the command has to notice by itself that the simulator is gone,
// and end with 1, not 130.
void TstLogCli::terminalGoesAway()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--log-interval-ms", "50"}), qPrintable(sim.error()));
    QProcess cli;
    prepare(cli);
    cli.setArguments({"log", "-p", sim.port()});
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // Waits for one whole line without reading it, so the output checked at the end still holds
    // everything from the first line on.
    QTRY_VERIFY_WITH_TIMEOUT(cli.canReadLine(), 15000);
    QCOMPARE(sim.stop(), 0);
    QVERIFY(finished.wait(20000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(
        err.endsWith("устройство отключено\ntk4816-cli: the terminal stopped answering (log)\n"),
        qPrintable(err));
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    QVERIFY(out.endsWith('\n'));
    for (const QString &line : out.chopped(1).split('\n'))
        QVERIFY2(SimLine.match(line).hasMatch(), qPrintable(line));
}

// Exit code 2 marks arguments that are wrong in themselves, 1 a file or port that could not be
// opened.
void TstLogCli::refused_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "log"; %1 the terminal's port
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errPart");
    QTest::newRow("no port") << QStringList{"--duration", "1"} << 2 << "-p PORT";
    QTest::newRow("no duration") << QStringList{"-p", "%1", "--duration", "0"} << 2
                                 << "--duration wants a whole number of seconds from 1";
    QTest::newRow("duration not a number") << QStringList{"-p", "%1", "--duration", "2s"} << 2
                                           << "--duration wants a whole number of seconds from 1";
    QTest::newRow("unknown option")
        << QStringList{"-p", "%1", "--count", "3"} << 2 << "Unknown option 'count'";
    QTest::newRow("an argument too many")
        << QStringList{"-p", "%1", "extra"} << 2 << "unexpected argument: extra";
    QTest::newRow("file cannot be written") << QStringList{"-p", "%1", "-o", "missing/log.txt"} << 1
                                            << "tk4816-cli: cannot write missing/log.txt: ";
    // The name differs from the fake's real port, so opening fails. log.txt must not be left
    // behind either, though -o asked for it.
    QTest::newRow("no terminal on the port")
        << QStringList{"-p", "%1-gone", "-o", "log.txt"} << 1 << "tk4816-cli: cannot open ";
}

// Nothing is asked of the terminal when the command cannot run.
void TstLogCli::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errPart);
    // The handler answers nothing; the fake is here for its list of requests, which must stay
    // empty.
    FakeTerminal terminal([](FakeTerminal &, const QByteArray &) {});
    QVERIFY(terminal.isValid());
    // Works on the fetched copy of the row. Arguments without %1 pass through unchanged.
    for (QString &a : arguments)
        a.replace("%1", terminal.path());
    QProcess cli;
    prepare(cli);
    const CliRun r = FinishCli(cli, QStringList{"log"} + arguments, 20000);
    QCOMPARE_EXIT(r, exitCode);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(terminal.requests(), QList<QByteArray>());
    QVERIFY(!QFile::exists(path("missing")));
    QVERIFY(!QFile::exists(path("log.txt")));
}

QTEST_MAIN(TstLogCli)
#include "tst_logcli.moc"
