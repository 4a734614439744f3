// The user's journeys with the configurator against simulated terminals.
#include "app/mainform.h"
#include "config/configcodec.h"
#include "dialogue/devicesearch.h"
#include "dialogue/ui/startform.h"
#include "link/crc16.h"
#include "services/ui/blackboxform.h"
#include "services/ui/firmwareform.h"
#include "services/ui/historyplot.h"
#include "services/ui/loadfileform.h"
#include "services/ui/telemetriaform.h"
#include "services/ui/timerangeedit.h"
#include "support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

struct AnsweringPrompter : Prompter
{
    QStringList shown;
    void warn(const QString &t, const QString &x) override { shown << t + '|' + x; }
    void inform(const QString &t, const QString &x) override { shown << t + '|' + x; }
    bool ask(const QString &t, const QString &x) override
    {
        shown << t + '|' + x;
        return true;
    }
};

// A configurator whose timers are driven by the test.
struct Tool
{
    AnsweringPrompter prompter;
    TMainForm form;
    QTemporaryDir downloads;

    Tool()
    {
        form.setPrompter(&prompter);
        form.terminal().setAutoTick(false);
        form.transfers().setWorkingFolder(downloads.path());
        form.show();
    }

    QString log() const { return form.findChild<QPlainTextEdit *>("MainMemo")->toPlainText(); }
    QString label(const char *name) const { return form.findChild<QLabel *>(name)->text(); }

    // Searches until the list shows, probing one port per tick.
    bool searchAndConnect(int pick = 0)
    {
        form.openConnectionWindow();
        TStartForm &start = form.startForm();
        start.searchTimer().stop();
        DeviceSearch &search = start.search();
        for (int i = 0; i < 20 && search.isActive(); ++i) {
            const qsizetype before = search.found().size();
            search.tick();
            // The probed terminal answers within the tick's 200 ms.
            (void)QTest::qWaitFor([&] { return search.found().size() > before; }, 200);
        }
        auto *radio = start.findChild<QRadioButton *>(QStringLiteral("RadioBtn%1").arg(pick));
        if (!radio)
            return false;
        radio->setChecked(true);
        start.findChild<QPushButton *>("OkButton")->click();
        return QTest::qWaitFor([&] { return label("labelTip") != "---"; }, 5000);
    }

    // Main-timer ticks at their pace, so the terminal's answers come between.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            form.terminal().tick();
            QTest::qWait(10);
        }
    }

    bool waitForLog(const QString &line, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return log().split('\n').contains(line); }, ms);
    }
};

// Saves what the user would see when TK_SHOTS names a folder.
void shoot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("TK_SHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(100); // the window system's resize of a growing window
    w->grab().save(dir + '/' + name + ".png");
}

// One simulated terminal with a state of its own, the only port the tool searches.
struct OneTerminal
{
    QTemporaryDir state;
    SimProcess sim;

    bool start(const QStringList &extra = {})
    {
        if (!sim.start(QStringList{"--state", state.path()} + extra))
            return false;
        qputenv("TK4816_PORTS", sim.port().toLocal8Bit());
        return true;
    }
};

} // namespace

class TstSimJourneys : public QObject
{
    Q_OBJECT
private slots:
    // Settings the windows save go to a test folder, not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { qputenv("TK4816_PORTS", ""); }
    void searchListsTwoTerminalsInProbeOrder();
    void connectsAndNoticesSilence();
    void writesThenReadsTheConfiguration();
    void damagedBlockLeavesTheForm();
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
};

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
    start.searchTimer().stop();
    QCOMPARE(start.search().candidates(), QStringList({a.port(), b.port()}));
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

    start.findChild<QPushButton *>("ChancelButton")->click();
    QVERIFY(tool.form.isEnabled());
    QVERIFY(tool.form.windowTitle().endsWith(" - Автономный режим работы"));
    QVERIFY(tool.form.mainMenu().item("NSave")->isEnabled());
    QVERIFY(!tool.form.mainMenu().item("FromDevice")->isEnabled());
}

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
    for (int i = 0; i < 40; ++i) {
        terminal.tick();
        QTest::qWait(5); // the answers to a keep-alive come in meanwhile
    }
    QVERIFY(terminal.mainTimerActive());

    device.sim.stop();
    for (int i = 0; i < 30 && terminal.mainTimerActive(); ++i)
        terminal.tick();
    QVERIFY(!terminal.mainTimerActive());
    QVERIFY(tool.form.windowTitle().endsWith(" - Автономный режим работы"));
    QCOMPARE(tool.label("labelIMEI"), QStringLiteral("---"));
    QCOMPARE(tool.log().split('\n').last(), QStringLiteral("устройство отключено"));
}

void TstSimJourneys::writesThenReadsTheConfiguration()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    ConfigModel &config = tool.form.config();
    QVERIFY(tool.searchAndConnect());
    config.setText("OdometrEdit", "1200");
    config.setText("numberTC", "XTA21099043576812");
    config.setChecked("SendMessageCourseGroupBox", false);
    QByteArray written;
    QVERIFY(EncodeConfigBlock(config, written));

    tool.form.mainMenu().item("ToDevice")->trigger();
    QVERIFY(tool.waitForLog("файл конфигурации записан"));
    QVERIFY(tool.log().endsWith("устройство отключено")); // the terminal restarts
    QVERIFY(!tool.form.terminal().connected());

    ResetConfigDefaults(config);
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("3600"));
    QVERIFY(tool.searchAndConnect());
    tool.form.mainMenu().item("FromDevice")->trigger();
    QVERIFY(tool.waitForLog("файл конфигурации считан"));
    QCOMPARE(config.state("OdometrEdit").text, QStringLiteral("1200"));
    QCOMPARE(config.state("numberTC").text, QStringLiteral("XTA21099043576812"));
    QVERIFY(!config.state("SendMessageCourseGroupBox").checked);
    QByteArray read;
    QVERIFY(EncodeConfigBlock(config, read));
    QCOMPARE(read.toHex(), written.toHex());
}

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
    for (int round = 0; round < 2; ++round) {
        tool.form.mainMenu().item("AccelerationButton")->trigger();
        QVERIFY(!tool.form.mainMenu().item("LoadFileTerminal")->isEnabled());
        QVERIFY(tool.waitForLog("считан проф.ускор. №1"));
        QTest::qWait(300); // the rest of the profile's chunks
        for (int i = 0; i < 16; ++i)
            terminal.tick();
        QVERIFY(tool.form.mainMenu().item("LoadFileTerminal")->isEnabled());
    }
    // Each profile is logged once however many chunks it takes; the second
    // request starts again with profile 1, which differs from the last logged.
    QStringList logged = tool.log().split('\n').filter("считан проф.ускор.");
    QCOMPARE(logged.count("считан проф.ускор. №1"), 2);
    const QStringList firstRound = logged.mid(0, logged.size() / 2);
    QCOMPARE(logged.mid(logged.size() / 2), firstRound);
    QCOMPARE(QSet<QString>(firstRound.cbegin(), firstRound.cend()).size(), firstRound.size());
    QVERIFY(terminal.link().LinkIdle);
}

void TstSimJourneys::telemetryShowsTheMovingVehicle()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TTelemetriaForm &window = tool.form.telemetriaForm();
    const auto text = [&](const char *name) { return window.label(name)->text(); };

    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(tool.form.terminal().telemetryViewVisible());
    // The two records asked for on opening fill every group.
    QTRY_VERIFY_WITH_TIMEOUT(text("Label84_01").endsWith(" В"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!text("Label_TipGNSS").isEmpty() && text("Label_TipGNSS") != "—",
                             5000);
    QVERIFY(window.windowTitle().startsWith("Телеметрия  "));
    QVERIFY(text("Label84_12").contains("° N"));
    QCOMPARE(text("Label_IMEI"), QStringLiteral("861234050012346"));
    QVERIFY(text("Label_VerGNSS").contains(" от "));
    QVERIFY(text("Label2") != "--");
    QVERIFY(!text("Label_rs485_z1").isEmpty());

    tool.ticks(17); // three more seconds of polling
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
    QVERIFY(csvFile.readAll().count("\r\n") >= 4);
    QVERIFY(gpxFile.readAll().count("<trkpt ") >= 1);
    QVERIFY(tool.log().contains("история телеметрии сохранена"));

    // The same menu item closes the window; the keep-alive takes over.
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!tool.form.terminal().telemetryViewVisible());
    tool.ticks(30);
    QVERIFY(tool.form.terminal().mainTimerActive());
}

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
    QVERIFY(panel->isVisible() && !ok->isVisible());
    for (const char *command : {"RebootButton", "FormatButton", "ShutdownButton"})
        QVERIFY(!window.findChild<QPushButton *>(command)->isEnabled());
    QVERIFY(!window.findChild<QWidget *>("RzPanel1")->isEnabled());
    QVERIFY(!terminal.mainTimerActive());
    QCOMPARE(window.findChild<QLabel *>("PBLabel")->text(),
             QStringLiteral("Идет форматирование flash..."));
    shoot(&window, "telemetry-formatting");
    QVERIFY(tool.waitForLog("Flash отформатирована успешно"));
    QVERIFY(ok->isVisible());
    auto *label = window.findChild<QLabel *>("PBLabel");
    QVERIFY(panel->width() >= 200 && label->width() < panel->width());
    QCOMPARE(label->x(), panel->width() / 2 - label->width() / 2);
    QCOMPARE(label->text(), QStringLiteral("Flash отформатирована успешно"));
    shoot(&window, "telemetry-formatted");
    ok->click();
    QVERIFY(!panel->isVisible());
    QVERIFY(terminal.mainTimerActive());

    // Closed while formatting: the wait ends and the link is watched again.
    window.findChild<QPushButton *>("FormatButton")->click();
    QVERIFY(!terminal.mainTimerActive());
    window.close();
    QVERIFY(terminal.mainTimerActive());
    QVERIFY(window.findChild<QWidget *>("RzPanel1")->isEnabled());

    // Switched off, the terminal goes silent and the tool notices.
    tool.form.mainMenu().item("TelemetriaButton")->trigger();
    window.findChild<QPushButton *>("ShutdownButton")->click();
    QVERIFY(tool.waitForLog("выключение устройства: выполнено"));
    for (int i = 0; i < 40 && terminal.mainTimerActive(); ++i)
        tool.ticks(1);
    QVERIFY(!terminal.connected());
    QVERIFY(!window.isVisible());
}

void TstSimJourneys::formatRefusedOrUnanswered_data()
{
    QTest::addColumn<QString>("option");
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
    tool.form.deviceCommands().setAutoTick(false);
    window.findChild<QPushButton *>("FormatButton")->click();
    QTest::qWait(300); // a refusal comes at once
    for (int i = 0; i < DeviceCommands::FormatTimeoutTicks; ++i)
        tool.form.deviceCommands().tick();
    QCOMPARE(window.findChild<QLabel *>("PBLabel")->text(), result);
    QVERIFY(tool.log().split('\n').contains(result));
}

// The simulated terminal keeps 32-byte records, each closed by its check value.
bool wholeRecords(const QByteArray &data)
{
    if (data.isEmpty() || data.size() % 32 != 0)
        return false;
    for (qsizetype at = 0; at < data.size(); at += 32) {
        const auto *r = reinterpret_cast<const quint8 *>(data.constData() + at);
        if (Crc16(reinterpret_cast<const char *>(r), 30) != (r[30] | r[31] << 8))
            return false;
    }
    return true;
}

void TstSimJourneys::blackBoxIntoAChosenFile()
{
    OneTerminal device;
    QVERIFY(device.start());
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    TBlackBoxForm &window = tool.form.blackBoxForm();
    const QString target = tool.downloads.filePath("BB.bx");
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
    QCOMPARE(window.findChild<QLabel *>("ReciveByteLabel")->text(), QString::number(data.size()));
    QVERIFY(!QFile::exists(target + ".part"));
    QVERIFY(tool.waitForLog("считан \"черный ящик\""));
    QVERIFY(tool.form.terminal().link().LinkIdle);
    shoot(&window, "blackbox-done");

    // The last two hours, appended after what the file held.
    DownloadRange lastHours{CurrentUtcTimeParts(), CurrentUtcTimeParts()};
    lastHours.from.hour -= 2;
    window.rangeEdit()->setRange(lastHours);
    window.findChild<QPushButton *>("ZaprosButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Done,
                              20000);
    QFile joined(target); // a new file took the name
    QVERIFY(joined.open(QIODevice::ReadOnly));
    const QByteArray both = joined.readAll();
    QVERIFY(both.size() > data.size());
    QVERIFY(both.startsWith(data) && wholeRecords(both.mid(data.size())));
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
    QCOMPARE(folder.absolutePath().section('/', 0, -2), QDir(tool.downloads.path()).absolutePath());
    const QStringList images = folder.entryList(QDir::Files);
    QVERIFY(!images.isEmpty());
    QCOMPARE(images.size(), tool.form.imageDownload().imageCount());
    for (const QString &name : images) {
        QVERIFY(name.endsWith(".jpeg"));
        QFile image(folder.filePath(name));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QVERIFY(image.read(2) == QByteArray("\xFF\xD8"));
    }
    window.close();
    QVERIFY(tool.form.isEnabled());
    QVERIFY(tool.form.terminal().link().LinkIdle && !tool.form.terminal().link().FileKindImages);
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
    QCOMPARE(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Waiting);
    QTRY_COMPARE_WITH_TIMEOUT(tool.form.blackBoxDownload().stage(), BlackBoxDownload::Stage::Done,
                              20000);
    QVERIFY(QFileInfo(target).size() > 400000);

    TLoadFileForm &files = tool.form.loadFileForm();
    tool.form.mainMenu().item("RequestFileImageButton")->trigger();
    files.findChild<QPushButton *>("ZaprosAllButton")->click();
    QVERIFY(!tool.form.terminal().link().LinkIdle);
    files.close();
    QCOMPARE(tool.form.imageDownload().stage(), ImageDownload::Stage::Failed);
    QVERIFY(tool.form.terminal().link().LinkIdle);
    QTest::qWait(1000); // the images arrive after the window closed
    QVERIFY(QDir(tool.downloads.path()).entryList({"image_*"}, QDir::Dirs).isEmpty());
}

// A terminal firmware file for type 4816 with version `version` in its tag.
QString firmwareFile(const QTemporaryDir &dir, const QByteArray &version)
{
    QByteArray bytes(3000, '\x11');
    const QByteArray tag = "d:4816 swv:" + version;
    bytes.replace(60, 24, QByteArray(24, '\0'));
    bytes.replace(60, tag.size(), tag);
    QFile file(dir.filePath("tk4816.bin"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

void TstSimJourneys::firmwareOfTheTerminal()
{
    OneTerminal device;
    QVERIFY(device.start({"--install-seconds", "1"}));
    Tool tool;
    QVERIFY(tool.searchAndConnect());
    FirmwareUpdate &update = tool.form.firmwareUpdate();
    update.setAutoTick(false);
    TFirmwareForm &window = tool.form.firmwareForm();
    const QString file = firmwareFile(tool.downloads, "02.40");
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
    for (int i = 0; i < FirmwareUpdate::ReopenFromSeconds; ++i)
        update.tick();
    QTRY_COMPARE_WITH_TIMEOUT(update.stage(), FirmwareUpdate::Stage::Result, 5000);
    QVERIFY(update.succeeded());
    QCOMPARE(window.findChild<QLabel *>("RzLabel4")->text(),
             QStringLiteral("Обновление ПО успешно завершено!"));
    QVERIFY(tool.waitForLog("ПО терминала обновлено: версия 01.30 -> 02.40"));
    QCOMPARE(tool.label("labelTerm"), QStringLiteral("02.40"));
    shoot(&window, "firmware-5-result");
    window.findChild<QPushButton *>("RzBitBtn1")->click();
    QVERIFY(!window.isVisible() && tool.form.isEnabled());
    QVERIFY(tool.form.terminal().mainTimerActive());
}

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

QTEST_MAIN(TstSimJourneys)
#include "tst_simjourneys.moc"
