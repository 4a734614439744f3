// tk4816-cli's services: telemetry, the terminal's commands and the update
// check.
#include "../update/httptestserver.h"
#include "clifixture.h"
#include "faketerminal.h"
#include "link/ptypair.h"
#include "support/simprocess.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <signal.h>

using namespace tk;

// Runs tk4816-cli as a child process and checks its exit code, stdout and stderr. The other end is
// a local HTTP server, a SimProcess that behaves like a terminal, or a FakeTerminal whose replies
// a lambda scripts byte by byte. A slot with a _data partner runs once per row, and the row
// carries both the input and the expected result. Most slots hand the arguments to run() and look
// at the outcome. telemetryEnds and questionOnATerminal must act while the tool is still running,
// so they drive a QProcess of their own after prepare().
class TstServiceCli : public CliFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and again for every data row, so no row
    // starts in the folder of the one before.
    void init() { newFolder(); }

    void updateCheck_data();
    void updateCheck();
    void telemetry_data();
    void telemetry();
    void telemetryEnds_data();
    void telemetryEnds();
    void shortTelemetryRecords();
    void deviceCommands_data();
    void deviceCommands();
    void deviceCommandAnswers_data();
    void deviceCommandAnswers();
    void questionOnATerminal_data();
    void questionOnATerminal();
};

void TstServiceCli::updateCheck_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("a newer program") << true;
    QTest::newRow("no server") << false;
}

// The command reaches the update service's check and prints its answer.
void TstServiceCli::updateCheck()
{
    QFETCH(bool, reachable);
    HttpTestServer server;
    server.serve("/", 200);
    server.serve("/downloads/TK-4816/confver.txt", 200, "2.3.0");
    QString address = server.url().toString();
    if (!reachable) {
        // The system picks a free port, and its number is copied into the address before the block
        // ends. Leaving the block destroys the listener, so the tool then connects to a port where
        // this test no longer listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    }
    const CliRun r = run({"update-check", "--server", address, "--program-version", "2.2.5"});
    if (reachable) {
        QCOMPARE_EXIT(r, 0);
        // The link itself is the update service's to make.
        const QString line = QStringLiteral("program\t2.3.0\t%1/downloads/TK-4816/").arg(address);
        // The prefix check leaves the end of the link open, while the newline count holds the
        // output to exactly one line.
        QVERIFY2(r.out.startsWith(line) && r.out.count(QLatin1Char('\n')) == 1, qPrintable(r.out));
        QCOMPARE(r.err, QString());
    } else {
        QCOMPARE_EXIT(r, 1);
        QCOMPARE(r.out, QString());
        // Only the start is compared, because the reason after the colon is the network error's
        // own text.
        QVERIFY2(r.err.startsWith(QStringLiteral("Ошибка обновления!\nСервер обновлений ") +
                                  QUrl(address).toDisplayString() +
                                  QStringLiteral(" не ответил: ")),
                 qPrintable(r.err));
    }
}

void TstServiceCli::telemetry_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("json") << true;
}

// Two records of the car on its round, one line each, and the modules once.
void TstServiceCli::telemetry()
{
    QFETCH(bool, json);
    SimProcess sim;
    QVERIFY2(sim.start({"--imei", "861234050099999"}), qPrintable(sim.error()));
    // With --count the command ends by itself, which run() relies on here; telemetryEnds covers
    // the endless form.
    QStringList arguments{"telemetry", "-p", sim.port(), "--count", "2"};
    if (json)
        arguments << "--json";
    const CliRun r = run(arguments);
    QCOMPARE_EXIT(r, 0);
    QVERIFY2(r.out.endsWith(QLatin1Char('\n')), qPrintable(r.out));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);

    // The greedy gap skips the fields between supply and latitude, so new ones may appear there
    // without breaking the test. The three captures match the JSON keys time, supply_V and
    // latitude_deg.
    const QRegularExpression text(
        QStringLiteral("^time=(\\S+) supply=([0-9.]+) V .* latitude=([0-9.]+) ° "));
    QStringList times;
    for (const QString &line : lines) {
        QString time;
        double supply = 0;
        double latitude = 0;
        if (json) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && doc.isObject(), qPrintable(line));
            const QJsonObject o = doc.object();
            // A missing key gives an empty string or 0 here. Zero fails the range checks below,
            // and two empty times fail the strict comparison after the loop.
            time = o.value("time").toString();
            supply = o.value("supply_V").toDouble();
            latitude = o.value("latitude_deg").toDouble();
        } else {
            const QRegularExpressionMatch m = text.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            time = m.captured(1);
            supply = m.captured(2).toDouble();
            latitude = m.captured(3).toDouble();
        }
        QVERIFY2(supply > 9 && supply < 32, qPrintable(line));
        // Moscow's inner ring road.
        QVERIFY2(latitude > 55.7 && latitude < 55.8, qPrintable(line));
        times << time;
    }
    // The times are compared as strings, so their format has to sort in time order. The comparison
    // is strict: the same record printed twice fails.
    QVERIFY2(times.at(0) < times.at(1), qPrintable(times.join(' ')));
    QCOMPARE(r.err.count("note: GNSS module CSM5"), 1);
    QVERIFY2(r.err.contains("IMEI 861234050099999"), qPrintable(r.err));
    QVERIFY2(r.err.endsWith("устройство отключено\n"), qPrintable(r.err));
}

// The order of the two closing lines is part of the check. After a signal the interruption is
// reported first and the link dropped next; when the terminal goes away, the disconnection comes
// first and the reason last. Both signals expect 130, which is the shell's 128 + 2 for SIGINT,
// although SIGTERM is number 15.
void TstServiceCli::telemetryEnds_data()
{
    QTest::addColumn<int>("signal"); // 0: the simulator goes away instead
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errTail");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130
                            << "tk4816-cli: interrupted (telemetry)\nустройство отключено\n";
    QTest::newRow("SIGTERM") << int(SIGTERM) << 130
                             << "tk4816-cli: interrupted (telemetry)\nустройство отключено\n";
    QTest::newRow("the terminal goes away")
        << 0 << 1
        << "устройство отключено\ntk4816-cli: the terminal stopped answering (telemetry)\n";
}

// Without --count the records flow until a signal or the link's end; either
// way the link is dropped as usual and stdout holds whole lines only.
void TstServiceCli::telemetryEnds()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QFETCH(QString, errTail);
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    QProcess cli;
    prepare(cli);
    cli.setArguments({"telemetry", "-p", sim.port()});
    cli.start();
    QVERIFY(cli.waitForStarted(5000));
    // Waiting for a whole line on stdout proves that records are flowing before anything is broken
    // off. Acting earlier could end the tool before its first record, and the last check needs
    // output starting with "time=". The line is only detected here, not read, so it is still in
    // the buffer at the end.
    QTRY_VERIFY_WITH_TIMEOUT(cli.canReadLine(), 15000);
    if (signal)
        QCOMPARE(::kill(pid_t(cli.processId()), signal), 0);
    else
        QCOMPARE(sim.stop(), 0);
    QVERIFY(cli.waitForFinished(20000));
    // A process killed by the signal itself would be reported as CrashExit, so the tool has to
    // catch the signal and leave through its own exit.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.endsWith(errTail), qPrintable(err));
    const QByteArray out = cli.readAllStandardOutput();
    QVERIFY(out.startsWith("time=") && out.endsWith('\n'));
}

// A terminal that answers every poll, but only with records too short to
// show: told once, and the command ends as with no records at all.
void TstServiceCli::shortTelemetryRecords()
{
    FakeTerminal terminal([](FakeTerminal &t, const QByteArray &request) {
        // The two conditions are not exclusive: a request starting with 01 84 gets the short
        // record and then a result of 0 as well, while other 01 requests get the result alone. The
        // reply's first byte 0x84 is the 132 of the expected message, and the 20 zero bytes after
        // it are the length given there.
        if (request.startsWith(QByteArray::fromHex("0184")))
            t.reply(QByteArray::fromHex("84") + QByteArray(20, '\0'));
        if (request.startsWith(char(0x01)))
            t.result(0x01, 0);
    });
    QVERIFY(terminal.isValid());
    // No --count is given, yet the command must end: short answers do not count as records, so the
    // 5 s limit runs out even though the terminal keeps replying.
    const CliRun r = run({"telemetry", "-p", terminal.path()});
    QCOMPARE_EXIT(r, 1);
    QCOMPARE(r.out, QString());
    // The whole of stderr is compared, so a second notice about a short answer would fail the
    // test.
    QCOMPARE(r.err, QStringLiteral("устройство подключено\n"
                                   "телеметрия: ответ 132 короче записи (20 байт), не показан\n"
                                   "устройство отключено\n"
                                   "tk4816-cli: no telemetry record for 5 s\n"));
}

// Two kinds of failure are kept apart. A refusal by the terminal is exit 1 with the reason on
// stdout; a command left unconfirmed is exit 2 with nothing on stdout.
void TstServiceCli::deviceCommands_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QStringList>("arguments"); // after -p PORT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errPart");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("infoAfter"); // exit code of 'info' afterwards; -1: not run

    QTest::newRow("restart GNSS") << QStringList{} << QStringList{"restart-gnss"} << 0 << "done\n"
                                  << "перезапуск приемника GNSS: выполнено\n"
                                  << false << -1;
    QTest::newRow("format") << QStringList{"--format-seconds", "1"}
                            << QStringList{"format", "--yes"} << 0 << "done\n"
                            << "команда: форматирование flash\nFlash отформатирована успешно\n"
                            << true << -1;
    QTest::newRow("format refused")
        << QStringList{"--refuse-format"} << QStringList{"format", "--yes"} << 1
        << "refused by the terminal (code 4)\n"
        << "Ошибка форматирования\n"
        << false << -1;
    // Were it sent, the format would be over at once.
    QTest::newRow("format with nobody to ask")
        << QStringList{"--format-seconds", "0"} << QStringList{"format"} << 2 << ""
        << "give --yes" << false << -1;
    // The last column expects 'info' to fail afterwards, which shows that the terminal really went
    // off. The row without --yes expects 'info' to succeed, so there the terminal must still be
    // on.
    QTest::newRow("switch off") << QStringList{} << QStringList{"switch-off", "--yes"} << 0
                                << "done\n"
                                << "выключение устройства: выполнено\n"
                                << false << 1;
    QTest::newRow("switch off with nobody to ask")
        << QStringList{} << QStringList{"switch-off"} << 2 << ""
        << "give --yes" << false << 0;
}

// The simulator carries the command out, or refuses it; a command nobody
// confirmed never reaches it.
void TstServiceCli::deviceCommands()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errPart);
    QFETCH(bool, formatted);
    QFETCH(int, infoAfter);
    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    const QString storage = sim.statePath() + QStringLiteral("/storage.json");
    const QByteArray before = readBytes(storage);
    // Without this check a wrong path that read as empty both times would look like an unchanged
    // storage, and the rows that expect no format would pass for nothing.
    QVERIFY(!before.isEmpty());

    const CliRun r = run(QStringList{"command", "-p", sim.port()} + arguments);
    QCOMPARE_EXIT(r, exitCode);
    QCOMPARE(r.out, out);
    QVERIFY2(r.err.contains(errPart), qPrintable(r.err));
    // The storage must differ exactly when a format was carried out. A refused or unconfirmed
    // format has to leave it the same byte for byte.
    QCOMPARE(readBytes(storage) != before, formatted);
    if (infoAfter >= 0)
        QCOMPARE(run({"info", "-p", sim.port()}).exitCode, infoAfter);
}

void TstServiceCli::deviceCommandAnswers_data()
{
    QTest::addColumn<int>("resultCode"); // -1: no answer
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("never answered")
        << -1 << QStringList{"restart-gnss"} << QByteArray::fromHex("040002")
        << "no answer within 5 s\n"
        << "устройство подключено\nкоманда: перезапуск приемника GNSS\nустройство отключено\n";
    QTest::newRow("refused") << 3 << QStringList{"switch-off", "--yes"}
                             << QByteArray::fromHex("040004")
                             << "refused by the terminal (code 3)\n"
                             << "устройство подключено\nкоманда: выключение устройства\n"
                                "выключение устройства: отказ терминала (код 3)\n"
                                "устройство отключено\n";
}

// Answers the simulator never gives: the tool gives up on its own, or reports
// the terminal's code; either way exit 1, and the command went out once.
void TstServiceCli::deviceCommandAnswers()
{
    QFETCH(int, resultCode);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sent);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // With -1 the lambda replies nothing and the tool runs into its 5 s limit. With 3 it returns
    // that code for request 04, and the same 3 must show up in both stdout and stderr.
    FakeTerminal terminal([resultCode](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(0x04)) && resultCode >= 0)
            t.result(0x04, resultCode);
    });
    QVERIFY(terminal.isValid());
    const CliRun r = run(QStringList{"command", "-p", terminal.path()} + arguments);
    QCOMPARE_EXIT(r, 1);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
    // A count of one means that the tool does not repeat a command after silence or a refusal.
    QCOMPARE(terminal.requests().count(sent), 1);
}

// Upper case is accepted, but "yesterday" shows that merely beginning with yes is not enough. An
// empty line takes the N offered in the prompt.
void TstServiceCli::questionOnATerminal_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::newRow("да") << QByteArray("да\n") << 0 << "done\n";
    QTest::newRow("YES") << QByteArray("YES\n") << 0 << "done\n";
    QTest::newRow("n") << QByteArray("n\n") << 2 << "";
    QTest::newRow("just Enter") << QByteArray("\n") << 2 << "";
    QTest::newRow("yesterday") << QByteArray("yesterday\n") << 2 << "";
}

// With a terminal on stdin the tool asks, and only a yes sends the format.
void TstServiceCli::questionOnATerminal()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    FakeTerminal terminal([](FakeTerminal &t, const QByteArray &request) {
        if (request.startsWith(char(0x04)))
            t.result(0x04, 0);
    });
    QVERIFY(terminal.isValid());
    // This pseudo-terminal becomes the tool's stdin and plays the person typing; the FakeTerminal
    // above is the device on the port. The tool asks its question only when stdin is a terminal.
    PtyPair keyboard;
    QVERIFY(keyboard.isValid());

    QProcess cli;
    prepare(cli);
    cli.setArguments({"command", "-p", terminal.path(), "format"});
    cli.setStandardInputFile(keyboard.path());
    // A spy records only what is emitted after it is made, so it has to exist before the process
    // can end.
    QSignalSpy finished(&cli, &QProcess::finished);
    cli.start();
    QByteArray err;
    // The macro evaluates its expression repeatedly, so each pass appends what has newly arrived
    // and a prompt split over several reads is still found. The prompt ends without a newline, so
    // waiting for a full line would not work.
    QTRY_VERIFY_WITH_TIMEOUT((err += cli.readAllStandardError()).contains("[y/N] "), 10000);
    QVERIFY(err.endsWith("Форматировать flash память? [y/N] "));
    QVERIFY(keyboard.write(answer));
    QVERIFY(finished.wait(10000));
    QCOMPARE(cli.exitCode(), exitCode);
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), out);
    // 040001 is the format request. It must go out once after a yes and not at all otherwise,
    // whatever the exit code claims.
    QCOMPARE(terminal.requests().count(QByteArray::fromHex("040001")), exitCode == 0 ? 1 : 0);
    if (exitCode != 0) {
        // The earlier reads have already emptied the buffer up to the prompt, so the rest is
        // appended to them.
        err += cli.readAllStandardError();
        QVERIFY2(err.contains("tk4816-cli: not confirmed; nothing sent\n"), err.constData());
    }
}

// A QCoreApplication is enough for the processes and sockets used here, so the test runs without a
// display. The .moc include below is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TstServiceCli)
#include "tst_servicecli.moc"
