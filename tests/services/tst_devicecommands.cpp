#include "link/ptypair.h"
#include "services/devicecommands.h"
#include "services/telemetrymonitor.h"
#include "telemetrybytes.h"
#include "terminalfixture.h"

#include <QTest>

using namespace tk;
using Command = DeviceCommands::Command;
using Stage = DeviceCommands::FormatStage;

Q_DECLARE_METATYPE(DeviceCommands::Command)

namespace {

// A terminal connected to a pty (so the main timer may run) that records
// its frames; the commands tick by hand.
struct CommandsFixture
{
    CommandsFixture()
    {
        f.terminal.connectToPort(pty.path());
        f.port.takePayloads(); // the identity request of the connect
        commands.setPrompter(&f.prompter);
        QObject::connect(&commands, &DeviceCommands::logLine,
                         [this](const QString &l) { log << l; });
        QObject::connect(&commands, &DeviceCommands::answered,
                         [this](Command c, int r) { answers << qMakePair(c, r); });
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            commands.tick();
    }

    PtyPair pty;
    TerminalFixture f;
    DeviceCommands commands{f.terminal};
    QStringList log;
    QList<QPair<Command, int>> answers;
};

} // namespace

class TstDeviceCommands : public QObject
{
    Q_OBJECT
private slots:
    void questions_data();
    void questions();
    void answersAreLogged_data();
    void answersAreLogged();
    void formatAnswered_data();
    void formatAnswered();
    void formatTimesOut();
    void formatIgnoresOtherResults();
    void closingDuringFormat();
    void closingAfterDisconnect();
    void telemetryPolling();
    void shortRecordsReportedOnce();
};

void TstDeviceCommands::questions_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("restart GNSS") << Command::RestartGnss << "Перезапустить приемник GNSS?"
                                  << QByteArray::fromHex("040002");
    QTest::newRow("switch off") << Command::SwitchOff << "Выключить устройство?"
                                << QByteArray::fromHex("040004");
    QTest::newRow("format") << Command::Format << "Форматировать flash память?"
                            << QByteArray::fromHex("040001");
}

void TstDeviceCommands::questions()
{
    QFETCH(Command, command);
    QFETCH(QString, question);
    QFETCH(QByteArray, payload);
    const auto run = [&](DeviceCommands &c) {
        switch (command) {
        case Command::RestartGnss:
            return c.restartGnss();
        case Command::SwitchOff:
            return c.switchOff();
        default:
            return c.formatFlash();
        }
    };
    for (const bool yes : {false, true}) {
        CommandsFixture x;
        x.f.terminal.startMainTimer();
        x.f.prompter.answer = yes;
        QCOMPARE(run(x.commands), yes);
        QCOMPARE(x.f.prompter.shown, QStringList{"Внимание!!!|" + question});
        QCOMPARE(x.f.port.takePayloads(), yes ? QByteArrayList{payload} : QByteArrayList{});
        // Only a format stops the link's timer, and only when it starts.
        QCOMPARE(x.f.terminal.mainTimerActive(), !(yes && command == Command::Format));
        QCOMPARE(x.commands.formatStage(),
                 yes && command == Command::Format ? Stage::Formatting : Stage::Idle);
    }
}

void TstDeviceCommands::answersAreLogged_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("logged");
    QTest::newRow("done") << QByteArray::fromHex("800400")
                          << "перезапуск приемника GNSS: выполнено";
    QTest::newRow("refused") << QByteArray::fromHex("800401")
                             << "перезапуск приемника GNSS: отказ терминала (код 1)";
}

void TstDeviceCommands::answersAreLogged()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, logged);
    CommandsFixture x;
    QVERIFY(x.commands.restartGnss());
    x.f.respond(answer);
    QCOMPARE(x.log, QStringList({"команда: перезапуск приемника GNSS", logged}));
    QCOMPARE(x.answers.size(), 1);
    QCOMPARE(x.answers[0].second, int(quint8(answer[2])));
    // A second answer has no command left to belong to.
    x.f.respond(answer);
    QCOMPARE(x.answers.size(), 1);
}

void TstDeviceCommands::formatAnswered_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("formatted") << QByteArray::fromHex("800400") << "Flash отформатирована успешно";
    QTest::newRow("failed") << QByteArray::fromHex("800404") << "Ошибка форматирования";
}

void TstDeviceCommands::formatAnswered()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    CommandsFixture x;
    x.f.terminal.startMainTimer();
    QVERIFY(x.commands.formatFlash());
    QCOMPARE(x.commands.formatText(), QStringLiteral("Идет форматирование flash..."));
    x.ticks(150); // 30 s
    x.f.respond(answer);
    QCOMPARE(x.commands.formatStage(), Stage::ResultShown);
    QCOMPARE(x.commands.formatText(), text);
    QVERIFY(!x.commands.timerActive());
    QCOMPARE(x.answers, (QList<QPair<Command, int>>{{Command::Format, int(quint8(answer[2]))}}));
    x.ticks(1000); // the time-out no longer fires
    QCOMPARE(x.commands.formatText(), text);
    QVERIFY(!x.f.terminal.mainTimerActive());
    x.commands.acknowledgeFormatResult();
    QCOMPARE(x.commands.formatStage(), Stage::Idle);
    QVERIFY(x.f.terminal.mainTimerActive());
    QVERIFY(x.log.contains(text));
}

void TstDeviceCommands::formatTimesOut()
{
    CommandsFixture x;
    QVERIFY(x.commands.formatFlash());
    x.ticks(999);
    QCOMPARE(x.commands.formatStage(), Stage::Formatting);
    x.ticks(1);
    QCOMPARE(x.commands.formatStage(), Stage::ResultShown);
    QCOMPARE(x.commands.formatText(), QStringLiteral("Ошибка форматирования!"));
    QCOMPARE(x.answers, (QList<QPair<Command, int>>{{Command::Format, DeviceCommands::TimedOut}}));
    // A late answer changes the text but belongs to no command any more.
    x.f.respond(QByteArray::fromHex("800400"));
    QCOMPARE(x.answers.size(), 1);
}

void TstDeviceCommands::formatIgnoresOtherResults()
{
    CommandsFixture x;
    QVERIFY(x.commands.formatFlash());
    x.f.respond(QByteArray::fromHex("800401"));
    x.f.respond(QByteArray::fromHex("800300"));
    QCOMPARE(x.commands.formatStage(), Stage::Formatting);
    QVERIFY(x.commands.timerActive());
    QVERIFY(x.answers.isEmpty());
}

void TstDeviceCommands::closingDuringFormat()
{
    CommandsFixture x;
    x.f.terminal.startMainTimer();
    QVERIFY(x.commands.formatFlash());
    QVERIFY(!x.f.terminal.mainTimerActive());
    x.commands.windowClosed();
    QCOMPARE(x.commands.formatStage(), Stage::Idle);
    QVERIFY(!x.commands.timerActive());
    // The keep-alive and the silence watch resume.
    QVERIFY(x.f.terminal.mainTimerActive());
    x.f.respond(QByteArray::fromHex("800400"));
    QCOMPARE(x.commands.formatStage(), Stage::Idle);
    QVERIFY(x.answers.isEmpty());
}

// A disconnect closes the window on its way, before the link is marked down.
void TstDeviceCommands::closingAfterDisconnect()
{
    for (const bool bySilence : {false, true}) {
        CommandsFixture x;
        x.f.terminal.enterInteractiveMode();
        QVERIFY(x.commands.formatFlash());
        QObject::connect(&x.f.terminal, &Terminal::closeServiceWindows, &x.commands,
                         &DeviceCommands::windowClosed);
        if (bySilence)
            x.f.terminal.disconnectBySilence();
        else
            x.f.terminal.disconnectByUser();
        QVERIFY(!x.f.terminal.mainTimerActive());
        QCOMPARE(x.commands.formatStage(), DeviceCommands::FormatStage::Idle);
    }
}

void TstDeviceCommands::telemetryPolling()
{
    CommandsFixture x;
    TelemetryMonitor monitor(x.f.terminal);
    x.f.terminal.releaseLink();
    monitor.open();
    QCOMPARE(x.f.port.takePayloads(), QByteArrayList({QByteArray::fromHex("0183010000"),
                                                      QByteArray::fromHex("0184010000")}));
    QList<int> at131, at132;
    for (int tick = 1; tick <= 60; ++tick) {
        x.f.terminal.tick();
        x.f.respond(QByteArray::fromHex("800100")); // the terminal's result keeps the link up
        for (const QByteArray &p : x.f.port.takePayloads()) {
            QVERIFY(p != Terminal::identityRequest());
            (p == QByteArray::fromHex("0183010000") ? at131 : at132) << tick;
        }
    }
    QCOMPARE(at132.mid(0, 3), QList<int>({6, 11, 16}));
    QCOMPARE(at131, QList<int>{51});
    monitor.close();
    for (int tick = 0; tick < 7; ++tick)
        x.f.terminal.tick();
    QCOMPARE(x.f.port.takePayloads(), QByteArrayList{Terminal::identityRequest()});
}

void TstDeviceCommands::shortRecordsReportedOnce()
{
    CommandsFixture x;
    TelemetryMonitor monitor(x.f.terminal);
    QStringList reports;
    QList<TelemetryRecord> records;
    connect(&monitor, &TelemetryMonitor::shortRecord, [&](const QString &m) { reports << m; });
    connect(&monitor, &TelemetryMonitor::telemetryReceived,
            [&](const TelemetryRecord &r) { records << r; });
    monitor.open();
    RecordBytes good = RecordBytes::telemetry();
    good.u16(1, 12000);
    x.f.respond(good.payload());
    RecordBytes other = RecordBytes::telemetry();
    other.u16(1, 9000).u8(113, 3);
    x.f.respond(other.payload().chopped(5));
    x.f.respond(other.payload().chopped(5));
    QCOMPARE(records.size(), 1);
    QCOMPARE(monitor.history().size(), 1);
    QCOMPARE(monitor.view().label("Label84_01").text, QStringLiteral("12.0 В"));
    QCOMPARE(monitor.view().label("Label2").text, QStringLiteral("--"));
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0].contains("108"));
    // Closed, nothing is decoded.
    monitor.close();
    x.f.respond(other.payload());
    QCOMPARE(records.size(), 1);
}

QTEST_GUILESS_MAIN(TstDeviceCommands)
#include "tst_devicecommands.moc"
