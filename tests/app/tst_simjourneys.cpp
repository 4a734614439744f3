// The user's journeys with the configurator against simulated terminals.
#include "app/mainform.h"
#include "config/configcodec.h"
#include "dialogue/devicesearch.h"
#include "dialogue/ui/startform.h"
#include "link/crc16.h"
#include "link/sendframe.h"
#include "link/ui/csdform.h"
#include "registry/registry.h"
#include "services/bundlearchive.h"
#include "services/ui/blackboxform.h"
#include "services/ui/bundleform.h"
#include "services/ui/firmwareform.h"
#include "services/ui/historyplot.h"
#include "services/ui/loadfileform.h"
#include "services/ui/logerrform.h"
#include "services/ui/logform.h"
#include "services/ui/telemetriaform.h"
#include "services/ui/timerangeedit.h"
#include "support/recordingprompter.h"
#include "support/simprocess.h"

#include "common/cp1251.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tk;

namespace {

// The terminal dialogue's frames on their way to its port, counted.
struct CountedPort : PortWriter
{
    // Not owned. It must be set before this writer is installed in the terminal, because Write()
    // passes every frame on through it.
    TSerialComm *port = nullptr;
    // Counts calls of Write(). Tool::ticks() compares the value before and after a tick to learn
    // whether that tick sent a request and an answer is due.
    int frames = 0;
    qint64 Write(const char *data, qint64 count) override
    {
        ++frames;
        return port->Write(data, count);
    }
};

// Builds the bytes of a payload as they travel on the line, so that a test can look for a whole
// frame in the raw received data. Only the first n bytes of the buffer belong to the frame.
QByteArray frameOf(const QByteArray &payload)
{
    FrameBuffer buffer;
    const int n = EncodeFrame(payload, buffer);
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), n);
}

// A configurator whose timers are driven by the test.
struct Tool
{
    // Declared before the form, which keeps a pointer to it: members are destroyed in reverse
    // order, so the prompter outlives the form.
    RecordingPrompter prompter;
    TMainForm form;
    // Takes the downloads, the backups and the files that tests save, so that runs do not meet
    // each other's leftovers. The folder goes with the Tool.
    QTemporaryDir downloads;
    CountedPort sent;

    Tool()
    {
        // The user answers Yes to every question.
        prompter.answer = true;
        form.setPrompter(&prompter);
        // With automatic ticks off, the session's time passes only when a test calls tick(). Waits
        // of many seconds then take as long as their ticks, and a test can hold time still while
        // an answer is on its way.
        form.session().setAutoTick(false);
        form.transfers().setWorkingFolder(downloads.path());
        form.verifiedWrite().setBackupRoot(downloads.filePath("backups"));
        // The real port is filled in first; once the counting writer is installed, the next frame
        // already goes through it.
        sent.port = &form.terminal().SerialComm1();
        form.terminal().setOutputPort(&sent);
        form.show();
    }
    // The counting writer is declared after the form and so is destroyed before it. Without this
    // reset the terminal would hold a pointer to a dead object while the form is being destroyed.
    ~Tool() { form.terminal().setOutputPort(nullptr); }

    // The whole log since the form was made, earlier journeys' steps included. Tests that want
    // just the new lines remember a position or a line count first.
    QString log() const { return form.findChild<QPlainTextEdit *>("MainMemo")->toPlainText(); }
    // The name must be that of an existing label, since the found pointer is used at once. The
    // labels of the connected terminal show "---" while nothing is known, which the waits below
    // rely on.
    QString label(const char *name) const { return form.findChild<QLabel *>(name)->text(); }

    // Searches until the list shows, probing one port per tick. Every port
    // is a simulated terminal: its answer is awaited before the next tick
    // closes the port.
    bool searchAndConnect(int pick = 0)
    {
        // Opening the window starts the search; the loop below then moves it on by hand.
        form.openConnectionWindow();
        TStartForm &start = form.startForm();
        DeviceSearch &search = start.search();
        for (int i = 0; i < 20 && search.isActive(); ++i) {
            // Taken before the tick, because the tick itself uses up a port. A tick with no port
            // left can find nothing more, and waiting for it would cost 5 s and wrongly report a
            // failure.
            const bool probes = search.portsLeft() > 0;
            const qsizetype before = search.found().size();
            search.tick();
            if (probes && !QTest::qWaitFor([&] { return search.found().size() > before; }, 5000))
                return false;
        }
        // The buttons are numbered in the order of finding, and the last port of the list is
        // probed first. With ports A:B, pick 0 is B and pick 1 is A. A pick beyond the list finds
        // no button and the call fails.
        auto *radio = start.findChild<QRadioButton *>(QStringLiteral("RadioBtn%1").arg(pick));
        if (!radio)
            return false;
        radio->setChecked(true);
        start.findChild<QPushButton *>("OkButton")->click();
        // The click opens the link, but the identity comes later as an answer. Waiting for the
        // type label means that callers start with a terminal that is known, not just with an open
        // port.
        return QTest::qWaitFor([&] { return label("labelTip") != "---"; }, 5000);
    }

    // Main-timer ticks, each request a tick sends answered before the next
    // tick, as at the timer's pace. The terminal closes every answer with a
    // result, which clears the silence count. False when an answer is missing.
    bool ticks(int n)
    {
        Terminal &terminal = form.terminal();
        for (int i = 0; i < n; ++i) {
            // The count tells whether this tick sent something. Ticks that stay quiet are passed
            // without a wait, so a long run of them costs no time.
            const int before = sent.frames;
            // A new spy for each tick, made before it: an answer cannot slip by unseen, and a
            // result of an earlier tick cannot pass for this one's.
            QSignalSpy results(&terminal, &Terminal::resultReceived);
            terminal.tick();
            if (sent.frames > before && !QTest::qWaitFor([&] { return !results.isEmpty(); }, 5000))
                return false;
        }
        return true;
    }

    // Ticks the checked write until it ends, each tick after what its stage
    // waits for has come: a read, the write, a call back, or the identity
    // of a terminal that came back (a restarting one stays silent).
    bool runVerifiedWrite()
    {
        // Gives true when the write has ended, well or badly; callers read the outcome from the
        // finished signal, the log or the prompter. The write must have been started before,
        // otherwise the loop does not run and the answer is true at once.
        VerifiedWrite &write = form.verifiedWrite();
        const Terminal &terminal = form.terminal();
        // Limits the wait for the identity to once per connection. It is cleared when the
        // connection drops, so a terminal that comes back again is waited for anew.
        bool identityAwaited = false;
        bool silent = false; // a terminal that kept silent once is not awaited at every tick
        // The bound keeps a write that never ends from hanging the test; running out of it makes
        // the function return false.
        for (int i = 0; i < 2000 && write.running(); ++i) {
            write.tick();
            // Read after the tick, which may itself have opened or closed the connection, and used
            // to choose the wait for this round.
            const bool connected = form.terminal().connected();
            switch (write.stage()) {
            case VerifiedWrite::Stage::BackingUp:
            case VerifiedWrite::Stage::ReadingBack:
                // A link that is down is not waited for. After one timeout the wait falls from
                // 5000 to 20 ms, and a successful wait restores it: a terminal silent for 40 ticks
                // costs 5 s and 39 × 20 ms, about 5.8 s, instead of 200 s.
                silent = !QTest::qWaitFor([&] { return terminal.linkIdle() || !connected; },
                                          silent ? 20 : 5000);
                break;
            case VerifiedWrite::Stage::Writing:
                // The writer's resend and wait run on the main timer's ticks;
                // each tick's answer, if any, comes before the next.
                form.terminal().tick();
                (void)QTest::qWaitFor([&] { return !form.transfers().writer().active(); }, 50);
                break;
            case VerifiedWrite::Stage::Returning:
                // A modem at work is given up to 10 s to bring the call up or to give up. With an
                // idle modem and no connection there is no wait here, so the ticks of a terminal
                // that stays away go by quickly.
                if (!connected && !form.modem().idle())
                    (void)QTest::qWaitFor(
                        [&] { return form.terminal().connected() || form.modem().idle(); }, 10000);
                else if (connected && !identityAwaited) {
                    (void)QTest::qWaitFor([&] { return label("labelTip") != "---"; }, 500);
                    // Set whether or not the identity came within the 500 ms; later ticks then run
                    // without a wait and leave the decision to the checked write.
                    identityAwaited = true;
                }
                // Asks the terminal again instead of using the value from above, since the
                // connection may have dropped during the wait.
                if (!form.terminal().connected())
                    identityAwaited = false;
                break;
            case VerifiedWrite::Stage::Idle:
                break;
            }
        }
        // False means that 2000 ticks were not enough, not that the write failed.
        return !write.running();
    }

    // Compares whole lines and looks through the entire log, so a line left by an earlier step
    // satisfies it at once. A second request for the same thing needs another sign of its end,
    // such as the number of occurrences or the received bytes.
    bool waitForLog(const QString &line, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return log().split('\n').contains(line); }, ms);
    }
};

// Saves what the user would see when TK_SHOTS names a folder.
void shoot(QWidget *w, const char *name)
{
    // Without the variable the function returns before the pause, so ordinary runs lose no time on
    // pictures.
    const QString dir = qEnvironmentVariable("TK_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(100); // the window system's resize of a growing window
    w->grab().save(dir + '/' + name + ".png");
}

// One simulated terminal with a state of its own, the only port the tool searches.
struct OneTerminal
{
    // Declared before the process, so the folder is removed after the simulator that keeps its
    // files there has been destroyed. Files put here before start() become the terminal's initial
    // state.
    QTemporaryDir state;
    SimProcess sim;

    // Extra options follow the state folder on the command line. Call it before the tool searches,
    // because the port is known only once the simulator runs and reaches the search through the
    // environment.
    bool start(const QStringList &extra = {})
    {
        if (!sim.start(QStringList{"--state", state.path()} + extra))
            return false;
        qputenv("TK4816_PORTS", sim.port().toLocal8Bit());
        return true;
    }
};

// A file that cannot be opened gives the same empty result as an empty one. Comparing it with a
// non-empty block therefore fails the test, with no separate check for the opening.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every journey makes its terminals before its Tool, so the form is destroyed while the simulator
// it talks to still exists. Nothing is passed from one journey to the next except the environment
// variable, which init() clears.
class TstSimJourneys : public QObject
{
    Q_OBJECT
private slots:
    // Settings the windows save go to a test folder, not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and each data row. A port left over from the previous simulator would
    // otherwise still be offered to the search.
    void init() { qputenv("TK4816_PORTS", ""); }
    void searchListsTwoTerminalsInProbeOrder();
    void connectsAndNoticesSilence();
    void writesThenReadsTheConfiguration();
    void writeRecoversALostChunk();
    void checkedWriteFailures_data();
    void checkedWriteFailures();
    void anotherTerminalIsNotReadBack();
    void damagedBlockLeavesTheForm();
    void readLogAgreesWithTheForm_data();
    void readLogAgreesWithTheForm();
    void errorLogAndProfilesDownload();
    void telemetryShowsTheMovingVehicle();
    void deviceCommandsAndFormat();
    void formatRefusedOrUnanswered_data();
    void formatRefusedOrUnanswered();
    void blackBoxIntoAChosenFile();
    void imagesIntoTheirFolder();
    void closingTheDownloadWindows();
    void firmwareOfTheTerminal();
    void firmwareBlockRefused();
    void logWindowStreams();
    void linkLossStopsTheLog();
    void errorJournalWindow();
    void modemCallReadsAndHangsUp();
    void serviceBundleOfTheTerminal();
    void serviceBundleWhenDownloadsStop();
};

// Steps the search by hand instead of using searchAndConnect(), because here the list itself is
// checked and the user cancels it. The two terminals differ in what they can be named by: the one
// without an IMEI is listed by its type.
void TstSimJourneys::searchListsTwoTerminalsInProbeOrder()
{
    QTemporaryDir stateA, stateB;
    SimProcess a, b;
    QVERIFY(a.start({"--state", stateA.path(), "--imei", "861234050011111"}));
    QVERIFY(b.start({"--state", stateB.path(), "--imei", "", "--type", "4816"}));
    qputenv("TK4816_PORTS", (a.port() + ':' + b.port()).toLocal8Bit());
    Tool tool;
    tool.form.openConnectionWindow();
    TStartForm &start = tool.form.startForm();
    QCOMPARE(start.search().candidates(), QStringList({a.port(), b.port()}));
    // A wait that runs out is no failure here: the tick that ends the search finds nothing, and
    // its 2 s simply pass. The texts below show whether both terminals were found.
    while (start.search().isActive()) {
        const qsizetype before = start.search().found().size();
        start.search().tick();
        (void)QTest::qWaitFor([&] { return start.search().found().size() > before; }, 2000);
    }
    auto *first = start.findChild<QRadioButton *>("RadioBtn0");
    auto *second = start.findChild<QRadioButton *>("RadioBtn1");
    QVERIFY(first && second);
    QCOMPARE(first->text(), QStringLiteral("4816")); // the last port is probed first
    QCOMPARE(second->text(), QStringLiteral("861234050011111"));
    QVERIFY(first->isChecked() && !second->isChecked());

    // Cancelling leaves the tool offline: the main form can be used again and a configuration can
    // be saved to a file, but the item that reads from a terminal stays disabled.
    start.findChild<QPushButton *>("ChancelButton")->click();
    QVERIFY(tool.form.isEnabled());
    QVERIFY(tool.form.windowTitle().endsWith(" - Автономный режим работы"));
    QVERIFY(tool.form.mainMenu().item("NSave")->isEnabled());
    QVERIFY(!tool.form.mainMenu().item("FromDevice")->isEnabled());
}

// Shows both sides of the silence count: 40 answered ticks leave the link up, while at most 30
// unanswered ones bring it down. The first number is the larger, so a count that answers did not
// clear would be noticed.
void TstSimJourneys::connectsAndNoticesSilence()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    QVERIFY(tool.form.windowTitle().endsWith(" - Интерактивный режим работы"));
    QCOMPARE(tool.label("labelTip"), QStringLiteral("4816"));
    QCOMPARE(tool.label("labelIMEI"), QStringLiteral("861234050012346"));
    QCOMPARE(tool.label("labelTerm"), QStringLiteral("01.30"));

    // Keep-alives are answered: the link stays up.
    Terminal &terminal = tool.form.terminal();
    QVERIFY(tool.ticks(40));
    QVERIFY(terminal.mainTimerActive());

    device.sim.stop();
    // Calls tick() directly, not ticks(), which would wait 5 s for an answer of the stopped
    // terminal and give up. The loop ends when the main timer stops, the sign that the link was
    // given up.
    for (int i = 0; i < 30 && terminal.mainTimerActive(); ++i)
        terminal.tick();
    QVERIFY(!terminal.mainTimerActive());
    QVERIFY(tool.form.windowTitle().endsWith(" - Автономный режим работы"));
    QCOMPARE(tool.label("labelIMEI"), QStringLiteral("---"));
    QCOMPARE(tool.log().split('\n').last(), QStringLiteral("устройство отключено"));
}

// Follows one configuration the whole way round: changed in the form, written, checked, kept in
// the backup and the registry, then reset in the form and read back. The block encoded before the
// write is the measure for the terminal's file and for the final read.
void TstSimJourneys::writesThenReadsTheConfiguration()
{
    OneTerminal device;
    QVERIFY(device.start({"--restart-after-write", "3"}));
    Tool tool;
    ConfigModel &config = tool.form.config();
    QVERIFY(tool.searchAndConnect());
    // Read before the write replaces it; the backup is compared with these bytes later.
    const QByteArray held = readFile(QDir(device.sim.statePath()).filePath("config.bin"));
    config.setText("OdometrEdit", "1200");
    config.setText("numberTC", "XTA21099043576812");
    config.setChecked("SendMessageCourseGroupBox", false);
    QCOMPARE(config.click("ERAButton"), QString()); // the emergency-call service on
    QByteArray written;
    QVERIFY(EncodeConfigBlock(config, written));

    // Set up before the menu item is triggered, so that the end of the write is recorded however
    // early it comes. The signal's first argument tells whether the check succeeded.
    QSignalSpy finished(&tool.form.verifiedWrite(), &VerifiedWrite::finished);
    tool.form.mainMenu().item("ToDevice")->trigger();
    QVERIFY(tool.runVerifiedWrite());
    QCOMPARE(finished.size(), 1);
    QVERIFY2(finished.first().first().toBool(), qPrintable(tool.log().right(400)));
    // The terminal restarts to take it, is reached again and read back.
    const QStringList log = tool.log().split('\n');
    // Positions in the log prove the order of the steps: the backup is saved before the
    // configuration is taken, the link drops in the very next line, and a connection follows
    // later. The mere presence of the lines would not show that.
    const qsizetype saved =
        log.indexOf(QRegularExpression("^резервная копия сохранена: .*\\.cfg$"));
    const qsizetype taken = log.indexOf("файл конфигурации записан");
    QVERIFY2(saved >= 0 && taken > saved, qPrintable(tool.log()));
    QCOMPARE(log.at(taken + 1), QStringLiteral("устройство отключено"));
    QVERIFY(log.indexOf("устройство подключено", taken) > taken);
    QCOMPARE(log.last(), QStringLiteral("конфигурация проверена"));
    QVERIFY(tool.prompter.shown.isEmpty());
    // The backup holds what the terminal held before, under its IMEI.
    const QString backup = tool.form.verifiedWrite().lastBackup();
    QVERIFY(backup.contains("/861234050012346/861234050012346-"));
    QCOMPARE(readFile(backup), held);
    QCOMPARE(readFile(QDir(device.sim.statePath()).filePath("config.bin")), written);
    // The registry keeps the write: the newest record of this terminal.
    Registry *registry = tool.form.registryWindows().registry();
    QVERIFY(registry);
    // Asks for the newest record of this IMEI. It must carry the verified result, the path of the
    // same backup and the changed field with its new value.
    const std::optional<RegistryRecord> record = registry->last("861234050012346");
    QVERIFY(record);
    QCOMPARE(record->result, RegistryRecord::Result::Verified);
    QCOMPARE(record->backupPath, backup);
    QVERIFY(std::any_of(record->changes.begin(), record->changes.end(), [](const FieldChange &c) {
        return c.name == "OdometrEdit" && c.after == "1200";
    }));

    // The form kept what was written, and so does the terminal.
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("1200"));
    // Sets the form back to 3600 first. Without it the form would still show 1200 from the
    // editing, and the checks after the read would pass even if the read changed nothing.
    ResetConfigDefaults(config);
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("3600"));
    QVERIFY(tool.form.terminal().connected());
    tool.form.mainMenu().item("FromDevice")->trigger();
    QVERIFY(QTest::qWaitFor([&] { return tool.log().endsWith("файл конфигурации считан"); }));
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("1200"));
    QCOMPARE(config.state("numberTC").text, QStringLiteral("XTA21099043576812"));
    QVERIFY(!config.state("SendMessageCourseGroupBox").checked);
    // The service read as on: its switch offers to switch it off, and its
    // controls can be edited at once.
    QCOMPARE(config.state("ERAButton").caption, QStringLiteral("Запретить услугу ЭРА"));
    QVERIFY(tool.form.findChild<QWidget *>("numberTC")->isEnabled());
    QVERIFY(!tool.form.findChild<QWidget *>("TimeGoSleepModeEdit")->isEnabled());
    QByteArray read;
    QVERIFY(EncodeConfigBlock(config, read));
    // Compares the whole block, so that fields not named above count too. As hex text a difference
    // can be read in the failure message.
    QCOMPARE(read.toHex(), written.toHex());
}

// The second chunk never reaches the terminal: it is sent again, and the
// copy's acknowledgement is taken for it, not for the third chunk.
void TstSimJourneys::writeRecoversALostChunk()
{
    OneTerminal device;
    QVERIFY(device.start({"--lose-write-chunk", "2"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    // Changes the configuration so that the block in the terminal's file afterwards can be told
    // from the one it started with.
    tool.form.config().setText("OdometrEdit", "2400");
    QByteArray written;
    QVERIFY(EncodeConfigBlock(tool.form.config(), written));
    QSignalSpy finished(&tool.form.verifiedWrite(), &VerifiedWrite::finished);
    tool.form.mainMenu().item("ToDevice")->trigger();
    QVERIFY(tool.runVerifiedWrite());
    QCOMPARE(finished.size(), 1);
    QVERIFY2(finished.first().first().toBool(), qPrintable(tool.log().right(400)));
    QVERIFY2(!tool.log().contains("некорректные входящие данные"), qPrintable(tool.log()));
    // One attempt means that the lost chunk was made good inside the running write. A write that
    // failed and was started over could leave the same file, but with a higher count.
    QCOMPARE(tool.form.verifiedWrite().attempts(), 1);
    QCOMPARE(readFile(QDir(device.sim.statePath()).filePath("config.bin")), written);
    QVERIFY(tool.prompter.shown.isEmpty());
}

void TstSimJourneys::checkedWriteFailures_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("warning");
    // Whether the new configuration reached the terminal before the failure. It also chooses the
    // path of the test: in the row with false, the backup read has to be brought to its timeout
    // first.
    QTest::addColumn<bool>("written");
    QTest::newRow("the terminal stores a byte otherwise")
        << QStringList{"--alter-written-byte", "57"}
        << "Терминал хранит не ту конфигурацию, что записана. Отличаются: OdometrEdit" << true;
    // The restart of 600 is far beyond the 40 s that the tool waits, so the wait ends before the
    // terminal is back.
    QTest::newRow("the terminal never comes back")
        << QStringList{"--restart-after-write", "600"}
        << "Терминал не ответил после записи за 40 с: конфигурация не проверена." << true;
    QTest::newRow("no backup: nothing written")
        << QStringList{"--stop-after-chunks", "1"}
        << "Не удалось считать конфигурацию терминала для резервной копии. Конфигурация не "
           "записана."
        << false;
}

// Starts the same write for every row and lets the simulator's option decide where it breaks. Each
// failure must reach the user twice, as a warning and as the last line of the log, and must not be
// followed by the line that reports a verified configuration.
void TstSimJourneys::checkedWriteFailures()
{
    QFETCH(QStringList, simOptions);
    QFETCH(QString, warning);
    QFETCH(bool, written);
    OneTerminal device;
    QVERIFY(device.start(simOptions));
    Tool tool;
    ConfigModel &config = tool.form.config();
    QVERIFY(tool.searchAndConnect());
    config.setText("OdometrEdit", "1200");
    tool.form.mainMenu().item("ToDevice")->trigger();
    if (!written) { // the backup read stops after a chunk: its answer timer runs out
        // The spy is made after the trigger, yet it misses no chunk: they arrive through the event
        // loop, which first runs in the wait below.
        QSignalSpy chunks(&tool.form.transfers(), &TransferEngine::configReadProgress);
        QVERIFY(QTest::qWaitFor([&] { return !chunks.isEmpty(); }));
        // Calls the timer's handler directly instead of waiting for the real timeout. At least one
        // chunk has come by then, so the read is stopped midway and not before its start.
        tool.form.transfers().TimerAnswTimer();
    }
    QVERIFY(tool.runVerifiedWrite());
    // The prompter keeps each message as title and text joined by a bar. The last one counts,
    // since others may have been shown before it.
    QCOMPARE(tool.prompter.shown.last(), "Внимание!|" + warning);
    QCOMPARE(tool.log().split('\n').last(), warning);
    QCOMPARE(tool.log().contains("файл конфигурации записан"), written);
    QVERIFY(!tool.log().contains("конфигурация проверена"));
    // The form keeps what the user wanted written, for another try.
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("1200"));
}

// The written terminal's port is gone; the terminal on another port is not
// taken for it.
void TstSimJourneys::anotherTerminalIsNotReadBack()
{
    QTemporaryDir stateA, stateB;
    SimProcess a, b;
    QVERIFY(a.start({"--state", stateA.path(), "--imei", "861234050011111"}));
    QVERIFY(b.start({"--state", stateB.path(), "--imei", "861234050022222"}));
    qputenv("TK4816_PORTS", (a.port() + ':' + b.port()).toLocal8Bit());
    Tool tool;
    QVERIFY(tool.searchAndConnect(1)); // the last port is probed first
    QCOMPARE(tool.label("labelIMEI"), QStringLiteral("861234050011111"));
    // Offers both ports when the tool looks for the terminal again. Once the first simulator is
    // stopped, the second is the only one that can answer, so taking it by mistake would be
    // possible if the identity were not compared.
    tool.form.verifiedWrite().setCandidates([&] { return QStringList{a.port(), b.port()}; });
    tool.form.mainMenu().item("ToDevice")->trigger();
    VerifiedWrite &write = tool.form.verifiedWrite();
    // Moves the write on and stops as soon as it begins to wait for the terminal's return. The
    // simulator has to be stopped at this moment: earlier the write would fail, later the right
    // terminal could already have been read back.
    for (int i = 0; i < 100 && write.stage() != VerifiedWrite::Stage::Returning; ++i) {
        (void)QTest::qWaitFor([&] { return tool.form.terminal().linkIdle(); }, 5000);
        write.tick();
    }
    QCOMPARE(write.stage(), VerifiedWrite::Stage::Returning);
    QCOMPARE(a.stop(), 0);

    QVERIFY(tool.runVerifiedWrite());
    const QString log = tool.log();
    // Keeps the log from the start of the wait for the terminal. The lines before it belong to the
    // first connection and the write, and would blur what happened afterwards.
    const QString after = log.mid(log.indexOf("ожидание терминала для проверки записи"));
    QVERIFY2(after.contains("устройство подключено"), qPrintable(after.left(400)));
    // The tool did connect to the other terminal, as the check above shows, but did not read a
    // configuration from it.
    QVERIFY(!after.contains("файл конфигурации считан"));
    QVERIFY(log.endsWith("Терминал не ответил после записи за 40 с: конфигурация не проверена."));
    QVERIFY(!tool.form.terminal().connected());
}

// The text 777 is put in before the read. It must survive a block whose check value does not
// match: a partly applied block, or a form reset to defaults, would change it.
void TstSimJourneys::damagedBlockLeavesTheForm()
{
    OneTerminal device;
    QVERIFY(device.start({"--bad-config-crc"}));
    Tool tool;
    ConfigModel &config = tool.form.config();
    config.setText("OdometrEdit", "777");
    QVERIFY(tool.searchAndConnect());
    tool.form.mainMenu().item("FromDevice")->trigger();
    QVERIFY(tool.waitForLog("ошибка CRC"));
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("777"));
    QVERIFY(!tool.log().contains("файл конфигурации считан"));
}

void TstSimJourneys::readLogAgreesWithTheForm_data()
{
    QTest::addColumn<bool>("blockOfTheType");
    // The lines expected between the request and the end of the read. The list is empty when the
    // block already has the selections that the type requires.
    QTest::addColumn<QStringList>("toldAfterRead");
    // The factory block counts on DIN6 and DIN7, which the type "4816" does not.
    QTest::newRow("factory block")
        << false
        << QStringList{"Тип устройства 4816: Назначение входа DIN4 — в конфигурации «- не "
                       "определено -» вместо «счетный вход 1»",
                       "Тип устройства 4816: Назначение входа DIN5 — в конфигурации «- не "
                       "определено -» вместо «счетный вход 2»",
                       "Тип устройства 4816: Назначение входа DIN6 — в конфигурации «счетный "
                       "вход 1» вместо «- не определено -»",
                       "Тип устройства 4816: Назначение входа DIN7 — в конфигурации «счетный "
                       "вход 2» вместо «- не определено -»"};
    QTest::newRow("block of the type") << true << QStringList{};
}

// The log's last word on each selection the type requires is what the form
// shows after the read.
void TstSimJourneys::readLogAgreesWithTheForm()
{
    QFETCH(bool, blockOfTheType);
    QFETCH(QStringList, toldAfterRead);
    OneTerminal device;
    // Builds a block that suits the type: defaults first, then the adaptation to 4816, so that the
    // read finds nothing to report. In the other row the terminal keeps its own factory block.
    if (blockOfTheType) {
        ConfigModel model;
        ResetConfigDefaults(model);
        model.AdaptToDeviceType(IoVariant::Type4816);
        QByteArray block;
        QVERIFY(EncodeConfigBlock(model, block));
        // Written into the state folder before the simulator starts, so that it starts with this
        // block as its configuration.
        QFile file(QDir(device.state.path()).filePath("config.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(block) == block.size());
    }
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    // The number of lines is the index of the next one. If the log has 5 lines now, mid(5) later
    // begins with the sixth, the first that the read added.
    const qsizetype connected = tool.log().split('\n').size();
    tool.form.mainMenu().item("FromDevice")->trigger();
    QVERIFY(tool.waitForLog("файл конфигурации считан"));
    const QStringList afterRead = tool.log().split('\n').mid(connected);
    // An exact comparison of the lists: a line too many, a missing one or another order fails as
    // well.
    QCOMPARE(afterRead, toldAfterRead + QStringList{"файл конфигурации считан"});

    const QStringList log = tool.log().split('\n');
    const ConfigModel &config = tool.form.config();
    for (int input = 4; input <= 7; ++input) {
        const QString name = QStringLiteral("UseDigInComboBox%1").arg(input);
        const QString caption = QStringLiteral("Назначение входа DIN%1 — ").arg(input);
        // Searches from the end, because an input can be mentioned more than once: at the
        // connection and again after the read. The latest line is the one that must agree with the
        // form.
        const auto last = std::find_if(log.rbegin(), log.rend(),
                                       [&](const QString &line) { return line.contains(caption); });
        QVERIFY2(last != log.rend(), qPrintable(caption));
        const ControlState &shown = config.state(name);
        // value() gives an empty string for an index outside the list, so an input with nothing
        // selected does not read past the end. Spaces around the item are dropped, as the log has
        // none inside its quotes.
        const QString selected = shown.items.value(shown.index).trimmed();
        // The log has two wordings. With the factory block DIN6 is reported as "в конфигурации
        // «счетный вход 1»", which the second test matches; a line that names the selection
        // straight after the dash is matched by the first.
        QVERIFY2(last->contains(caption + "«" + selected + "»") ||
                     last->contains(caption + "в конфигурации «" + selected + "»"),
                 qPrintable(*last + " / " + selected));
    }
}

// Downloads the error log to a file, then asks for the acceleration profiles twice. The second
// request shows that the first one left the link and the menu ready for another.
void TstSimJourneys::errorLogAndProfilesDownload()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());

    tool.form.mainMenu().item("LogErrButton")->trigger();
    QVERIFY(tool.waitForLog("считан \"лог ошибок\""));
    QFile log(QDir(tool.downloads.path()).filePath("LogError.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray journal = log.readAll();
    QVERIFY2(journal.size() > 1000, "the journal spans several chunks");
    QVERIFY(journal.endsWith('\n'));

    Terminal &terminal = tool.form.terminal();
    // The terminal closes its answer to a file request with a result.
    const QByteArray answerEnd = frameOf(QByteArray::fromHex("800200"));
    // The second round repeats the same request; a state left over from the first would show as a
    // missing or a repeated log line.
    for (int round = 0; round < 2; ++round) {
        // Made anew in each round, so that the closing frame of the first answer cannot be found
        // in the second.
        QSignalSpy batches(&terminal.SerialComm1(), &TSerialComm::OnDataAvailable);
        // Joins all batches received so far before anything is searched in them, because a frame
        // may be cut in two by the way the port delivers its data.
        const auto received = [&] {
            QByteArray all;
            for (const QList<QVariant> &batch : std::as_const(batches))
                all += batch.at(0).toByteArray();
            return all;
        };
        tool.form.mainMenu().item("AccelerationButton")->trigger();
        QVERIFY(!tool.form.mainMenu().item("LoadFileTerminal")->isEnabled());
        QVERIFY(tool.waitForLog("считан проф.ускор. №1"));
        // In the second round the log line waited for above is already there from the first, so
        // that wait ends at once. The closing frame in this round's bytes is the sign that the
        // answer is really complete.
        QVERIFY(QTest::qWaitFor([&] { return received().contains(answerEnd); }, 10000));
        // The item is disabled when the request starts and enabled again after a number of quiet
        // ticks, not by the closing frame alone. These ticks supply that pause.
        for (int i = 0; i < 16; ++i)
            terminal.tick();
        QVERIFY(tool.form.mainMenu().item("LoadFileTerminal")->isEnabled());
    }
    // Each profile is logged once however many chunks it takes; the second
    // request starts again with profile 1, which differs from the last logged.
    QStringList logged = tool.log().split('\n').filter("считан проф.ускор.");
    QCOMPARE(logged.count("считан проф.ускор. №1"), 2);
    // Both rounds should log the same lines, so the first half belongs to the first. With 3
    // profiles there are 6 lines: 0 to 2 and 3 to 5. An uneven split is caught by the comparison
    // that follows.
    const QStringList firstRound = logged.mid(0, logged.size() / 2);
    QCOMPARE(logged.mid(logged.size() / 2), firstRound);
    // A set drops repeated lines. Equal sizes therefore mean that no profile was logged twice
    // within the round.
    QCOMPARE(QSet<QString>(firstRound.cbegin(), firstRound.cend()).size(), firstRound.size());
    QVERIFY(terminal.linkIdle());
}

void TstSimJourneys::telemetryShowsTheMovingVehicle()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TTelemetriaForm &window = tool.form.telemetriaForm();
    // Looks a label up at every call, so that the waiting macros see the current text each time
    // they try again.
    const auto text = [&](const char *name) { return window.label(name)->text(); };

    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(tool.form.terminal().telemetryViewVisible());
    // The two records asked for on opening fill every group.
    QTRY_VERIFY_WITH_TIMEOUT(text("Label84_01").endsWith(" В"), 5000);
    // This label is filled by another answer than the one above and needs a wait of its own. A
    // dash stands for a value not yet known and does not count as filled.
    QTRY_VERIFY_WITH_TIMEOUT(!text("Label_TipGNSS").isEmpty() && text("Label_TipGNSS") != "—",
                             5000);
    QVERIFY(window.windowTitle().startsWith("Телеметрия  "));
    QVERIFY(text("Label84_12").contains("° N"));
    QCOMPARE(text("Label_IMEI"), QStringLiteral("861234050012346"));
    QVERIFY(text("Label_VerGNSS").contains(" от "));
    QVERIFY(text("Label2") != "--");
    QVERIFY(!text("Label_rs485_z1").isEmpty());

    QVERIFY(tool.ticks(17)); // three more seconds of polling
    // The answers to the last ticks may still be on their way, hence a wait for the three samples.
    // The plot and the exported file below rely on them.
    QTRY_VERIFY_WITH_TIMEOUT(tool.form.telemetryHistory().size() >= 3, 5000);
    shoot(&window, "telemetry");

    window.pages()->setCurrentIndex(1);
    QVERIFY(window.plot()->leftSeries()->count() >= 3);
    shoot(&window, "telemetry-history");

    QTemporaryDir exports;
    const QString csv = exports.filePath("history.csv");
    const QString gpx = exports.filePath("track.gpx");
    QVERIFY(window.exportCsv(csv) && window.exportGpx(gpx));
    QFile csvFile(csv), gpxFile(gpx);
    QVERIFY(csvFile.open(QIODevice::ReadOnly) && gpxFile.open(QIODevice::ReadOnly));
    // Three samples or more and at least one further line make four line ends.
    QVERIFY(csvFile.readAll().count("\r\n") >= 4);
    QVERIFY(gpxFile.readAll().count("<trkpt ") >= 1);
    QVERIFY(tool.log().contains("история телеметрии сохранена"));

    // The same menu item closes the window; the keep-alive takes over.
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!tool.form.terminal().telemetryViewVisible());
    // More unanswered ticks than the link tolerates would stop the main timer. That it still runs
    // afterwards shows that the keep-alive requests took over from the telemetry's.
    QVERIFY(tool.ticks(30));
    QVERIFY(tool.form.terminal().mainTimerActive());
}

// Goes through the commands from the mildest to the last: the receiver's restart, a format that is
// waited for, a format left by closing the window, and the switching off, after which the terminal
// no longer answers.
void TstSimJourneys::deviceCommandsAndFormat()
{
    OneTerminal device;
    QVERIFY(device.start({"--format-seconds", "1"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TTelemetriaForm &window = tool.form.telemetriaForm();
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    Terminal &terminal = tool.form.terminal();

    window.findChild<QPushButton *>("RebootButton")->click();
    QVERIFY(tool.prompter.shown.contains("Внимание!!!|Перезапустить приемник GNSS?"));
    QVERIFY(tool.waitForLog("перезапуск приемника GNSS: выполнено"));

    auto *panel = window.findChild<QWidget *>("PBPanel");
    auto *ok = window.findChild<QPushButton *>("PBButton");
    window.findChild<QPushButton *>("FormatButton")->click();
    // The panel appears at once, but its button stays hidden until there is a result, so the user
    // cannot dismiss the wait. The other commands are disabled for the same time.
    QVERIFY(panel->isVisible() && !ok->isVisible());
    for (const char *command : {"RebootButton", "FormatButton", "ShutdownButton"})
        QVERIFY(!window.findChild<QPushButton *>(command)->isEnabled());
    QVERIFY(!window.findChild<QWidget *>("RzPanel1")->isEnabled());
    // The terminal is busy and may not answer. With the main timer stopped its silence is not
    // counted, and a long format does not end as a lost link.
    QVERIFY(!terminal.mainTimerActive());
    QCOMPARE(window.findChild<QLabel *>("PBLabel")->text(),
             QStringLiteral("Идет форматирование flash..."));
    shoot(&window, "telemetry-formatting");
    QVERIFY(tool.waitForLog("Flash отформатирована успешно"));
    QVERIFY(ok->isVisible());
    auto *label = window.findChild<QLabel *>("PBLabel");
    QVERIFY(panel->width() >= 200 && label->width() < panel->width());
    // The label is centred with whole-number halves. In a panel 301 wide a label of 200 starts at
    // 150 - 100 = 50. A text of another length needs a new position, which is why this is checked
    // after the text has changed.
    QCOMPARE(label->x(), panel->width() / 2 - label->width() / 2);
    QCOMPARE(label->text(), QStringLiteral("Flash отформатирована успешно"));
    shoot(&window, "telemetry-formatted");
    ok->click();
    QVERIFY(!panel->isVisible());
    // The link is watched again after the user has closed the panel.
    QVERIFY(terminal.mainTimerActive());

    // Closed while formatting: the wait ends and the link is watched again.
    window.findChild<QPushButton *>("FormatButton")->click();
    QVERIFY(!terminal.mainTimerActive());
    // Closing must do what the button did before: start the main timer and enable the controls.
    // Otherwise the window would open disabled next time and a lost link would go unnoticed.
    window.close();
    QVERIFY(terminal.mainTimerActive());
    QVERIFY(window.findChild<QWidget *>("RzPanel1")->isEnabled());

    // Switched off, the terminal goes silent and the tool notices.
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    window.findChild<QPushButton *>("ShutdownButton")->click();
    QVERIFY(tool.waitForLog("выключение устройства: выполнено"));
    for (int i = 0; i < 40 && terminal.mainTimerActive(); ++i)
        terminal.tick(); // nothing answers: no wait
    QVERIFY(!terminal.connected());
    QVERIFY(!window.isVisible());
}

void TstSimJourneys::formatRefusedOrUnanswered_data()
{
    QTest::addColumn<QString>("option");
    // The two expected texts differ in the final exclamation mark alone, which tells a refusal
    // from a timeout. They have to be compared as a whole.
    QTest::addColumn<QString>("result");
    QTest::newRow("refused") << "--refuse-format"
                             << "Ошибка форматирования";
    QTest::newRow("never answered") << "--silent-format"
                                    << "Ошибка форматирования!";
}

void TstSimJourneys::formatRefusedOrUnanswered()
{
    QFETCH(QString, option);
    QFETCH(QString, result);
    OneTerminal device;
    QVERIFY(device.start({option}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TTelemetriaForm &window = tool.form.telemetriaForm();
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    window.findChild<QPushButton *>("FormatButton")->click();
    // Gives the refusal time to arrive before the ticks. If they ran first, they would reach the
    // timeout, and the row would end with the other text.
    QTest::qWait(300); // a refusal comes at once
    // Exactly as many ticks as the timeout allows. For the refused command they have a second use:
    // the result already shown must not be replaced by the timeout's.
    for (int i = 0; i < DeviceCommands::FormatTimeoutTicks; ++i)
        tool.form.deviceCommands().tick();
    QCOMPARE(window.findChild<QLabel *>("PBLabel")->text(), result);
    QVERIFY(tool.log().split('\n').contains(result));
}

// The simulated terminal keeps 32-byte records, each closed by its check value.
bool wholeRecords(const QByteArray &data)
{
    // Empty data is refused as well; the loop below would otherwise find nothing wrong with it and
    // report success.
    if (data.isEmpty() || data.size() % 32 != 0)
        return false;
    for (qsizetype at = 0; at < data.size(); at += 32) {
        const auto *r = reinterpret_cast<const quint8 *>(data.constData() + at);
        // The check value covers the first 30 bytes and follows them with its low byte first: 0x34
        // and 0x12 stand for 0x1234. The shift binds tighter than the bar, so no further brackets
        // are needed.
        if (Crc16(reinterpret_cast<const char *>(r), 30) != (r[30] | r[31] << 8))
            return false;
    }
    return true;
}

// Reads the whole black box into a new file, then a short range into the same file. The first
// result is kept in memory to show that the second adds to the file and does not replace it.
void TstSimJourneys::blackBoxIntoAChosenFile()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TBlackBoxForm &window = tool.form.blackBoxForm();
    const QString target = tool.downloads.filePath("BB.bx");
    // Returns the same path both times; that makes the second download an addition to the first.
    window.setFileChooser([&] { return target; });

    tool.form.mainMenu().item("BlackBoxButton")->trigger();
    QVERIFY(window.isVisible() && !tool.form.isEnabled());
    shoot(&window, "blackbox-idle");
    window.findChild<QPushButton *>("ZaprosAllButton")->click();
    QVERIFY(!window.findChild<QPushButton *>("ZaprosButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Done,
                              20000);
    QCOMPARE(window.findChild<QLabel *>("Label1")->text(),
             QStringLiteral("Данные успешно считаны"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QVERIFY2(data.size() > 400000, qPrintable(QString::number(data.size())));
    QVERIFY(wholeRecords(data));
    // The number shown to the user must be that of the bytes in the file, not of the bytes on the
    // line.
    QCOMPARE(window.findChild<QLabel *>("ReciveByteLabel")->text(), QString::number(data.size()));
    // Once the download is done, no file with the temporary ending is left beside the target.
    QVERIFY(!QFile::exists(target + ".part"));
    QVERIFY(tool.waitForLog("считан \"черный ящик\""));
    QVERIFY(tool.form.terminal().linkIdle());
    shoot(&window, "blackbox-done");

    // The last two hours, appended after what the file held.
    // Counted back on the calendar: just after midnight they began yesterday.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Splits a moment into the date and time fields of the range. Both ends are taken from the
    // same `now`, so the range is exactly two hours long.
    const auto partsOf = [](const QDateTime &t) {
        return TimeParts{t.date().year(), t.date().month(),  t.date().day(),
                         t.time().hour(), t.time().minute(), t.time().second()};
    };
    DownloadRange lastHours{partsOf(now.addSecs(-2 * 3600)), partsOf(now)};
    window.rangeEdit()->setRange(lastHours);
    window.findChild<QPushButton *>("ZaprosButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Done,
                              20000);
    QFile joined(target); // a new file took the name
    QVERIFY(joined.open(QIODevice::ReadOnly));
    const QByteArray both = joined.readAll();
    QVERIFY(both.size() > data.size());
    // The old content must be an unchanged beginning. The added part is checked by itself, so that
    // a record cut at the join would be noticed.
    QVERIFY(both.startsWith(data) && wholeRecords(both.mid(data.size())));
    // One record in 30 s makes 7200 / 30 = 240 for two hours. Two more are allowed at the ends of
    // the range, so at most 242 × 32 = 7744 bytes may be added; a second full download would be
    // far larger.
    QVERIFY(both.size() - data.size() <= (2 * 3600 / 30 + 2) * 32);

    window.close();
    QVERIFY(tool.form.isEnabled());
}

void TstSimJourneys::imagesIntoTheirFolder()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TLoadFileForm &window = tool.form.loadFileForm();
    tool.form.mainMenu().item("RequestFileImageButton")->trigger();
    QVERIFY(window.isVisible() && !tool.form.isEnabled());
    QCOMPARE(window.windowTitle(), QStringLiteral("Загрузка изображений"));
    QCOMPARE(window.findChild<QGroupBox *>("RequestGroupBox")->title(),
             QStringLiteral(" Запрос изображений "));
    window.findChild<QPushButton *>("ZaprosAllButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.imageDownload().stage(), ImageDownload::Stage::Done, 20000);
    shoot(&window, "images-done");
    const QDir folder(tool.form.imageDownload().folder());
    QVERIFY(folder.dirName().startsWith("image_"));
    // Cuts off the last part of the path: /tmp/x/image_1 becomes /tmp/x. The images thus get a
    // folder of their own directly in the working folder.
    QCOMPARE(folder.absolutePath().section('/', 0, -2), QDir(tool.downloads.path()).absolutePath());
    const QStringList images = folder.entryList(QDir::Files);
    QVERIFY(!images.isEmpty());
    // The files on disk are counted against the download's own number, so an image that was
    // received but not saved, or saved over another, is noticed.
    QCOMPARE(images.size(), tool.form.imageDownload().imageCount());
    for (const QString &name : images) {
        QVERIFY(name.endsWith(".jpeg"));
        QFile image(folder.filePath(name));
        QVERIFY(image.open(QIODevice::ReadOnly));
        // A JPEG file begins with the bytes FF D8. This tells that the content starts at the right
        // place, without decoding the picture.
        QVERIFY(image.read(2) == QByteArray("\xFF\xD8"));
    }
    window.close();
    QVERIFY(tool.form.isEnabled());
    // Closing frees the link and leaves the window without a kind, so the next menu item starts
    // from nothing.
    QVERIFY(tool.form.terminal().linkIdle() && !tool.form.loadFileForm().kind());
}

// The black box goes on without its window; the images end with theirs.
void TstSimJourneys::closingTheDownloadWindows()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    // Each window closes before any event runs, so before any answer.
    TBlackBoxForm &blackBox = tool.form.blackBoxForm();
    const QString target = tool.downloads.filePath("BB.bx");
    blackBox.setFileChooser([&] { return target; });
    tool.form.mainMenu().item("BlackBoxButton")->trigger();
    blackBox.findChild<QPushButton *>("ZaprosAllButton")->click();
    blackBox.close();
    QVERIFY(tool.form.isEnabled());
    // The request is still open although its window is gone, and the main form can already be
    // used. The wait below lets the download finish on its own.
    QCOMPARE(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Waiting);
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Done,
                              20000);
    QVERIFY(QFileInfo(target).size() > 400000);

    TLoadFileForm &files = tool.form.loadFileForm();
    tool.form.mainMenu().item("RequestFileImageButton")->trigger();
    files.findChild<QPushButton *>("ZaprosAllButton")->click();
    QVERIFY(!tool.form.terminal().linkIdle());
    files.close();
    // Closing ends this download at once, before the terminal has answered. The link is free in
    // the same moment, even though the answer is still to come.
    QCOMPARE(tool.form.imageDownload().stage(), ImageDownload::Stage::Failed);
    QVERIFY(tool.form.terminal().linkIdle());
    // Lets the late answer arrive. A download that was merely hidden would now create its folder,
    // which the next check would find.
    QTest::qWait(1000); // the images arrive after the window closed
    QVERIFY(QDir(tool.downloads.path()).entryList({"image_*"}, QDir::Dirs).isEmpty());
}

// A terminal firmware file for type 4816 with version `version` in its tag.
QString firmwareFile(const QTemporaryDir &dir, const QByteArray &version)
{
    // A filler that cannot be mistaken for the tag; the size of 3000 stays the same through both
    // replacements, since each puts in as many bytes as it takes out.
    QByteArray bytes(3000, '\x11');
    const QByteArray tag = "d:4816 swv:" + version;
    // Clears the 24 bytes first, so that zeros follow the tag. With "02.40" the tag has 16
    // characters and 8 zeros remain; a version of up to 13 characters fits without touching the
    // filler.
    bytes.replace(60, 24, QByteArray(24, '\0'));
    bytes.replace(60, tag.size(), tag);
    QFile file(dir.filePath("tk4816.bin"));
    file.open(QIODevice::WriteOnly);
    // The file object is destroyed on return, which closes the file and writes out what is
    // buffered. The caller gets a path to complete content.
    file.write(bytes);
    return file.fileName();
}

// Walks through the stages of a successful update, from choosing the file to the result. The new
// version must show in the result, in the log line with both versions, and in the main form's
// label after the terminal has come back.
void TstSimJourneys::firmwareOfTheTerminal()
{
    OneTerminal device;
    QVERIFY(device.start({"--install-seconds", "1"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    FirmwareUpdate &update = tool.form.firmwareUpdate();
    TFirmwareForm &window = tool.form.firmwareForm();
    const QString file = firmwareFile(tool.downloads, "02.40");
    // The menu item is triggered after the chooser is set, because the button in the window asks
    // for the file through it.
    window.setFileChooser([&] { return file; });

    tool.form.mainMenu().item("updateTermin")->trigger();
    QVERIFY(window.isVisible() && !tool.form.isEnabled());
    QCOMPARE(window.stageBox(FirmwareUpdate::Stage::Choose)->title(),
             QStringLiteral(" Обновление ПО терминала "));
    window.findChild<QPushButton *>("ChoiceFileButton")->click();
    shoot(&window, "firmware-1-choose");
    window.findChild<QPushButton *>("UpdateButton")->click();
    QVERIFY(tool.prompter.shown.last().startsWith(
        "Внимание!!!|Обновить прошивку терминала версии 01.30 на версию 02.40?"));
    QTRY_COMPARE_WITH_TIMEOUT(update.stage(), FirmwareUpdate::Stage::Installing, 10000);
    QVERIFY(window.findChild<QLabel *>("RzLabel3")->isVisible());
    shoot(&window, "firmware-4-installing");
    QTest::qWait(1500); // the simulator installs for a second
    // Stands for the time until the port is opened again: ReopenFrom divided by Period is that
    // time in ticks. The real pause before it is still needed, as the simulator works by its own
    // clock and must be ready when it is asked.
    for (int i = 0; i < FirmwareUpdate::ReopenFrom / FirmwareUpdate::Period; ++i)
        update.tick();
    QTRY_COMPARE_WITH_TIMEOUT(update.stage(), FirmwareUpdate::Stage::Result, 5000);
    QVERIFY(update.succeeded());
    QCOMPARE(window.findChild<QLabel *>("RzLabel4")->text(),
             QStringLiteral("Обновление ПО успешно завершено!"));
    QVERIFY(tool.waitForLog("ПО терминала обновлено: версия 01.30 -> 02.40"));
    // The label is filled from the terminal's identity, so this shows that the terminal was asked
    // again after the installation.
    QCOMPARE(tool.label("labelTerm"), QStringLiteral("02.40"));
    shoot(&window, "firmware-5-result");
    window.findChild<QPushButton *>("RzBitBtn1")->click();
    QVERIFY(!window.isVisible() && tool.form.isEnabled());
    QVERIFY(tool.form.terminal().mainTimerActive());
}

// The refused block ends the update in its error stage and not in a lost connection. The terminal
// is watched again while the message is still shown, and stays connected after the window is
// closed.
void TstSimJourneys::firmwareBlockRefused()
{
    OneTerminal device;
    QVERIFY(device.start({"--refuse-firmware"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TFirmwareForm &window = tool.form.firmwareForm();
    const QString file = firmwareFile(tool.downloads, "02.40");
    window.setFileChooser([&] { return file; });
    tool.form.mainMenu().item("updateTermin")->trigger();
    window.findChild<QPushButton *>("ChoiceFileButton")->click();
    window.findChild<QPushButton *>("UpdateButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.firmwareUpdate().stage(), FirmwareUpdate::Stage::Error,
                              10000);
    shoot(&window, "firmware-3-error");
    QVERIFY(tool.form.terminal().mainTimerActive());
    window.findChild<QPushButton *>("CancelButton")->click();
    QVERIFY(!window.isVisible() && tool.form.isEnabled());
    QVERIFY(tool.form.terminal().connected());
}

// Checks the stream's window in its three states: before the start, while lines come, and stopped.
// The shown lines are compared with the saved file, and a second run is ended by closing the
// window.
void TstSimJourneys::logWindowStreams()
{
    OneTerminal device;
    QVERIFY(device.start({"--log-interval-ms", "50"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TLogForm &window = tool.form.logForm();
    auto *button = window.findChild<QToolButton *>("LOGButton");
    QPlainTextEdit *memo = window.memo();

    tool.form.mainMenu().item("veiwLOG1")->trigger();
    QVERIFY(window.isVisible());
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
    QVERIFY(!window.findChild<QToolButton *>("RzMenuButton1")->isVisible());
    QVERIFY(window.findChild<QToolButton *>("SaveLOGButton")->isVisible());
    QVERIFY(window.findChild<QToolButton *>("RzBitBtn1")->isVisible());
    QTRY_VERIFY(window.frameGeometry().center().x() - tool.form.frameGeometry().center().x() < 4);

    button->click();
    QCOMPARE(button->text(), QStringLiteral("Остановить LOG"));
    QTRY_VERIFY_WITH_TIMEOUT(memo->blockCount() >= 8, 10000);
    // The terminal's keep-alive goes on beside the stream.
    QVERIFY(tool.ticks(12));
    QVERIFY(tool.form.terminal().connected());
    shoot(&window, "log");
    // The stream is stopped before the lines are taken. Otherwise more could arrive between the
    // copy and the saving, and the two would differ.
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
    const QStringList lines = memo->toPlainText().split('\n');
    // Each line must begin with the time and one of six sources. Made once, as it is used for
    // every line of the memo.
    static const QRegularExpression shape(
        R"(^\d\d:\d\d:\d\d (GNSS|GSM|Питание|Входы|Акселерометр|Сервер): )");
    for (const QString &line : lines)
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    QCOMPARE(window.statusBar()->findChild<QLabel *>("StatusCount")->text(),
             QStringLiteral("Строк: %1").arg(lines.size()));

    QTemporaryDir saved;
    const QString file = saved.filePath("Log_data.txt");
    window.setFileChooser([&] { return file; });
    window.SaveLOGButtonClick();
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The file is in Windows-1251 with CR and LF at the line ends, while the memo separates its
    // lines with LF alone. Decoding and splitting bring both to the same list.
    const QStringList savedLines = FromCp1251(written.readAll()).split("\r\n");
    QVERIFY(savedLines.size() > lines.size()); // and an empty one after the last line end
    QCOMPARE(savedLines.first(lines.size()), lines);

    window.findChild<QToolButton *>("RzBitBtn1")->click();
    QCOMPARE(memo->toPlainText(), QString());

    // Closed while running: the stream stops and the lines go; shown again, stopped.
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(!memo->toPlainText().isEmpty(), 10000);
    // The menu item works as a switch, so on an open window it closes it. The stream must stop and
    // its store be emptied, not just its text hidden.
    tool.form.mainMenu().item("veiwLOG1")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!tool.form.logStream().running());
    QVERIFY(tool.form.logStream().store().isEmpty());
    tool.form.mainMenu().item("veiwLOG1")->trigger();
    QVERIFY(window.isVisible());
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
}

// Opens both windows before the terminal goes silent, because they behave differently: the
// stream's window keeps what it has shown, with its button disabled, while the error journal's
// window is closed.
void TstSimJourneys::linkLossStopsTheLog()
{
    OneTerminal device;
    QVERIFY(device.start({"--log-interval-ms", "50"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    tool.form.mainMenu().item("LogErrButton")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tool.form.logErrForm().isVisible(), 10000);
    TLogForm &window = tool.form.logForm();
    auto *button = window.findChild<QToolButton *>("LOGButton");
    tool.form.mainMenu().item("veiwLOG1")->trigger();
    button->click();
    // An empty memo already counts as one block, so three blocks need at least two line ends,
    // which is enough to see later that the lines were kept.
    QTRY_VERIFY_WITH_TIMEOUT(window.memo()->blockCount() >= 3, 10000);

    device.sim.stop();
    Terminal &terminal = tool.form.terminal();
    // No answers are waited for, as the simulator is stopped; the unanswered ticks alone must
    // bring the link down.
    for (int i = 0; i < 30 && terminal.connected(); ++i)
        terminal.tick();
    QVERIFY(!terminal.connected());
    // The LOG window stays with its lines; the error journal's window goes.
    QVERIFY(window.isVisible());
    QCOMPARE(button->text(), QStringLiteral("Запустить LOG"));
    QVERIFY(!button->isEnabled());
    QVERIFY(window.memo()->blockCount() >= 3);
    QVERIFY(!tool.form.logErrForm().isVisible());
}

// Compares three forms of one journal: the downloaded file, the text in the window and the copy
// that the user saves.
void TstSimJourneys::errorJournalWindow()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TLogErrForm &window = tool.form.logErrForm();
    QVERIFY(!window.isVisible());

    tool.form.mainMenu().item("LogErrButton")->trigger();
    QVERIFY(tool.waitForLog("считан \"лог ошибок\""));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("LogErrForm"));
    QFile downloaded(QDir(tool.downloads.path()).filePath("LogError.txt"));
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    const QByteArray journal = downloaded.readAll();
    // The file is Windows-1251 with CR and LF; the window holds text with LF alone and without the
    // last line end. The expected text is brought to that form before it is compared.
    QString expected = FromCp1251(journal);
    expected.replace("\r\n", "\n");
    expected.chop(1); // the last line end
    QCOMPARE(window.memo()->toPlainText(), expected);
    static const QRegularExpression firstLine(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d  Журнал)");
    QVERIFY(firstLine.match(expected).hasMatch());
    QVERIFY(window.memo()->isReadOnly());
    shoot(&window, "logerr");

    QTemporaryDir saved;
    const QString copy = saved.filePath("LogError.txt");
    window.setFileChooser([&] { return copy; });
    window.findChild<QAction *>("SaveToFile")->trigger();
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // Byte for byte the downloaded file. A copy made from the window's text would have lost the
    // line end that was cut off above.
    QCOMPARE(copied.readAll(), journal);

    // A save that cannot be made says so with the system's reason.
    window.setFileChooser([&] { return saved.filePath("missing/LogError.txt"); });
    window.findChild<QAction *>("SaveToFile")->trigger();
    // One message in all: the successful save before it told the user nothing.
    QCOMPARE(tool.prompter.shown.size(), 1);
    QVERIFY2(tool.prompter.shown.first().startsWith("Внимание!|Невозможно сохранить файл!\n"),
             qPrintable(tool.prompter.shown.first()));

    window.findChild<QAction *>("ClearWindow")->trigger();
    QCOMPARE(window.memo()->toPlainText(), QString());
    // Asking again closes the window until the new journal is in.
    tool.form.mainMenu().item("LogErrButton")->trigger();
    // Checked straight after the trigger, before any event runs, so the new journal cannot have
    // come yet. The old text must not stand there as if it were the new one.
    QVERIFY(!window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 10000);
    QCOMPARE(window.memo()->toPlainText(), expected);
}

// Through the modem window: the call comes up, the terminal answers as on a
// direct link, its configuration is read over the call, and hanging up
// leaves the tool disconnected and the modem free.
void TstSimJourneys::modemCallReadsAndHangsUp()
{
    OneTerminal device;
    // The first call is answered as busy, so the connection is reached only if the tool dials
    // again by itself. The memo is checked for exactly this order.
    QVERIFY(device.start({"--modem", "--dial-ms", "100", "--busy", "1"}));
    Tool tool;
    tool.form.mainMenu().item("CSDButton")->trigger();
    TCSDForm &csd = tool.form.csdForm();
    QVERIFY(csd.isVisible());
    auto *ports = csd.findChild<QComboBox *>("ComboBoxPortCSD");
    QVERIFY(ports->findText(device.sim.port()) >= 0);
    ports->setCurrentText(device.sim.port());
    auto *number = csd.findChild<QLineEdit *>("NomerEdit");
    // Typed key by key, so that the field's own handling of input takes part: it puts the plus in
    // front of the digits.
    QTest::keyClicks(number, "79161234567");
    QCOMPARE(number->text(), QStringLiteral("+79161234567"));
    auto *connectButton = csd.findChild<QPushButton *>("ConnectButton");
    auto *offButton = csd.findChild<QPushButton *>("OffButton");
    connectButton->click();
    QVERIFY(QTest::qWaitFor([&] { return tool.label("labelTip") != "---"; }, 10000));
    const auto memo = [&] { return csd.findChild<QPlainTextEdit *>("CSDMemo")->toPlainText(); };
    QVERIFY2(memo().contains("     Занято\n-> Звонок...\nСоединение установлено"),
             qPrintable(memo()));
    QVERIFY(!connectButton->isEnabled() && offButton->isEnabled());
    QVERIFY(tool.form.mainMenu().item("FromDevice")->isEnabled());
    shoot(&csd, "csd_call_up");

    tool.form.mainMenu().item("FromDevice")->trigger();
    QVERIFY(tool.waitForLog("файл конфигурации считан"));
    // A write ends the call: the terminal is called back and read back.
    tool.form.config().setText("OdometrEdit", "1200");
    tool.form.mainMenu().item("ToDevice")->trigger();
    // The write cuts the call, and the modem has to dial again before the check can be made. The
    // wait for a busy modem in this helper covers that time.
    QVERIFY(tool.runVerifiedWrite());
    QVERIFY2(tool.log().endsWith("конфигурация проверена"), qPrintable(tool.log().right(400)));
    QVERIFY(tool.form.terminal().modemCallUp());
    // One line for the first call and one for the call back. Further lines would mean that the
    // call was lost more than once.
    QVERIFY2(memo().count("Соединение установлено") == 2, qPrintable(memo()));

    offButton->click();
    QVERIFY(tool.log().endsWith("устройство отключено"));
    QVERIFY(!tool.form.terminal().connected());
    // The terminal counts as disconnected at once, but the modem still has to leave the call. The
    // button for a new one is enabled when it is idle again.
    QVERIFY(QTest::qWaitFor([&] { return tool.form.modem().idle(); }, 10000));
    QVERIFY(connectButton->isEnabled() && !offButton->isEnabled());
    QVERIFY2(memo().endsWith("Отключение...\n+++"), qPrintable(memo()));
    shoot(&csd, "csd_hung_up");
    // The modem takes commands again: a second call comes up.
    connectButton->click();
    QVERIFY(QTest::qWaitFor([&] { return tool.form.terminal().connected(); }, 10000));
    csd.close();
    QVERIFY(!tool.form.terminal().connected());
}

// "Сервисный пакет": every part of the simulated terminal, the progress
// window while they come, and where the archive went.
void TstSimJourneys::serviceBundleOfTheTerminal()
{
    OneTerminal device;
    QVERIFY(device.start({"--log-interval-ms", "50"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    QVERIFY(tool.form.mainMenu().item("BundleButton")->isEnabled());
    // A fixed moment makes the name predictable: 16 December 2026, 9:05 becomes 20261216-0905,
    // with the hour filled up to two digits so that names sort by time.
    QCOMPARE(ServiceBundle::defaultFileName("861234050012346",
                                            QDateTime(QDate(2026, 12, 16), QTime(9, 5))),
             QStringLiteral("TK4816-861234050012346-20261216-0905.zip"));
    ServiceBundle &bundle = tool.form.serviceBundle();
    bundle.setLogSeconds(1);
    const QString path = tool.downloads.filePath("bundle.zip");
    tool.form.startServiceBundle(path);
    TBundleForm &window = tool.form.bundleForm();
    QVERIFY(window.isVisible());
    auto *step = window.findChild<QLabel *>("StepLabel");
    // The first step begins with the start itself, before any tick.
    QCOMPARE(step->text(), QStringLiteral("Считывание конфигурации"));
    // A checked write waits for the bundle: both read over the one link.
    tool.form.mainMenu().item("ToDevice")->trigger();
    QVERIFY(!tool.form.verifiedWrite().running());
    // takeLast() also removes the message. The list is compared as a whole at the end and must
    // then hold the final message alone.
    QCOMPARE(tool.prompter.shown.takeLast(),
             QStringLiteral("Внимание!|Дождитесь окончания сбора сервисного пакета."));

    // Each tick once what its step waits for has come.
    const Terminal &terminal = tool.form.terminal();
    // A step is left on the first tick after its part has come. Ticking sooner would count as idle
    // time, so the wait comes before the tick in each of the steps below.
    QVERIFY(QTest::qWaitFor([&] { return terminal.linkIdle(); }, 5000));
    bundle.tick();
    QCOMPARE(step->text(), QStringLiteral("Журнал ошибок"));
    const TransferEngine &transfers = tool.form.transfers();
    QVERIFY(QTest::qWaitFor([&] { return !transfers.errorLogRunning(); }, 5000));
    bundle.tick();
    QCOMPARE(step->text(), QStringLiteral("Телеметрия"));
    QVERIFY(QTest::qWaitFor([&] { return !tool.form.telemetryHistory().isEmpty(); }, 5000));
    bundle.tick();
    QCOMPARE(step->text(), QStringLiteral("Журнал терминала (LOG)"));
    QCOMPARE(window.findChild<QLabel *>("LogSecondsLabel")->text(),
             QStringLiteral("Осталось: 1 с"));
    // The terminal's lines are collected by the real clock, while the second left to go runs on
    // ticks. Waiting first makes sure that the log part is not empty.
    QVERIFY(QTest::qWaitFor([&] { return tool.form.logStream().store().size() >= 3; }, 5000));
    // Ticked before the end, the secrets go in (the sim's block holds them).
    auto *secrets = window.findChild<QCheckBox *>("IncludeSecretsCheckBox");
    QVERIFY(!secrets->isChecked());
    secrets->click();
    QVERIFY(bundle.includeSecrets());
    shoot(&window, "bundle");
    QCOMPARE(window.findChild<QProgressBar *>("StepBar")->value(), 4);
    // A few ticks are enough for the one second of the log and the saving; the bound keeps a
    // bundle that does not end from hanging the test.
    for (int i = 0; i < 5 && bundle.running(); ++i)
        bundle.tick();
    QVERIFY(!bundle.running());
    QVERIFY(!window.isVisible());

    QCOMPARE(tool.prompter.shown, QStringList{"Сервисный пакет|Сервисный пакет сохранен:\n" +
                                              QDir::toNativeSeparators(path)});
    QVERIFY(tool.waitForLog("сервисный пакет сохранен: " + QDir::toNativeSeparators(path) +
                                " (с паролями и PIN-кодом)",
                            100));
    QList<BundleEntry> entries;
    QString error;
    QVERIFY2(BundleArchive::read(path, entries, &error), qPrintable(error));
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.at(1).name, QStringLiteral("configuration.cfg"));
    QCOMPARE(entries.at(1).bytes, readFile(QDir(device.sim.statePath()).filePath("config.bin")));
    QCOMPARE(entries.last().name, QStringLiteral("manifest.txt"));
    QStringList manifest = QString::fromUtf8(entries.last().bytes).split('\n', Qt::SkipEmptyParts);
    // Takes the line about the secrets off the end, because it has no result. The lines that
    // remain must all end with OK, so no part may be missing.
    QCOMPARE(manifest.takeLast(), QStringLiteral("secrets: included"));
    for (const QString &line : std::as_const(manifest))
        QVERIFY2(line.endsWith("\tOK"), qPrintable(line));
    QVERIFY(tool.form.terminal().connected());
    QVERIFY(!tool.form.logErrForm().isVisible());

    // Cancelled: nothing is written, and the user is not asked about it.
    const QString second = tool.downloads.filePath("second.zip");
    tool.form.startServiceBundle(second);
    // The choice to include the secrets was made for the first bundle. It must not carry over to
    // the next one, where the user has not been asked for it.
    QVERIFY(!secrets->isChecked() && !bundle.includeSecrets());
    window.findChild<QPushButton *>("CancelButton")->click();
    QVERIFY(!bundle.running());
    QVERIFY(!window.isVisible());
    QVERIFY(!QFile::exists(second));
    // Still the message of the first bundle alone: cancelling adds neither a question nor a
    // report.
    QCOMPARE(tool.prompter.shown.size(), 1);
}

// Downloads that stop are given up after their 5 s of ticks; the archive is
// still saved, and the user told which parts it lacks.
void TstSimJourneys::serviceBundleWhenDownloadsStop()
{
    OneTerminal device;
    QVERIFY(device.start({"--stop-after-chunks", "1", "--log-interval-ms", "50"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    ServiceBundle &bundle = tool.form.serviceBundle();
    bundle.setLogSeconds(1);
    const QString path = tool.downloads.filePath("bundle.zip");
    // Both spies are made before the start. The first chunk of each download marks the moment from
    // which the terminal is silent.
    QSignalSpy readChunks(&tool.form.transfers(), &TransferEngine::configReadProgress);
    QSignalSpy logChunks(&tool.form.transfers(), &TransferEngine::errorLogProgress);
    tool.form.startServiceBundle(path);
    QVERIFY(QTest::qWaitFor([&] { return !readChunks.isEmpty(); }, 5000));
    // The ticks begin after the single chunk has come, so that it cannot interrupt the count of
    // idle ones. The limit is then reached without a new chunk, and the bundle goes on to the next
    // step.
    for (int i = 0; i < ServiceBundle::IdleLimitTicks; ++i)
        bundle.tick();
    QCOMPARE(bundle.step(), ServiceBundle::Step::ErrorJournal);
    QVERIFY(QTest::qWaitFor([&] { return !logChunks.isEmpty(); }, 5000));
    // The second download has the full limit to itself; ticks spent on the configuration do not
    // shorten it.
    for (int i = 0; i < ServiceBundle::IdleLimitTicks; ++i)
        bundle.tick();
    QCOMPARE(bundle.step(), ServiceBundle::Step::Telemetry);
    QVERIFY(QTest::qWaitFor([&] { return !tool.form.telemetryHistory().isEmpty(); }, 5000));
    for (int i = 0; i < 6 && bundle.running(); ++i)
        bundle.tick();
    QVERIFY(!bundle.running());

    const QString shown = QDir::toNativeSeparators(path);
    // The configuration accounts for three of the missing files, as two of them are made from it;
    // the error journal is the fourth. The reasons are left to the manifest.
    QCOMPARE(tool.prompter.shown,
             QStringList{"Внимание!|Сервисный пакет сохранен не полностью:\n" + shown +
                         "\n\nНе получено: configuration.cfg, configuration.txt, "
                         "difference-from-defaults.txt, error-journal.txt.\nПричины указаны в "
                         "manifest.txt внутри пакета."});
    QList<BundleEntry> entries;
    QString error;
    QVERIFY2(BundleArchive::read(path, entries, &error), qPrintable(error));
    QStringList names;
    for (const BundleEntry &e : std::as_const(entries))
        names << e.name;
    // The order of the names is checked too. Of the ten entries of a complete bundle, four are
    // missing here and six remain, with the manifest still the last.
    QCOMPARE(names, (QStringList{"identity.json", "live-log.txt", "telemetry.txt", "doctor.txt",
                                 "tool.txt", "manifest.txt"}));
    QVERIFY(tool.form.terminal().connected());
}

QTEST_MAIN(TstSimJourneys)
#include "tst_simjourneys.moc"
