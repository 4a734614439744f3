// The fleet window as an engineer uses it: a template and a spreadsheet's
// table, three terminals compared, then written and checked, the report
// saved, and the history showing what was written.
#include "common/cp1251.h"
#include "config/configcodec.h"
#include "config/controlvalues.h"
#include "config/startupmodel.h"
#include "provision/provisionrun.h"
#include "provision/ui/provisionform.h"
#include "registry/registry.h"
#include "registry/ui/historyform.h"
#include "support/encodedblock.h"
#include "support/filebytes.h"
#include "support/recordingprompter.h"
#include "support/shots.h"
#include "support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tk;

namespace {

// Drives the fleet window through its widgets against three simulated terminals and compares what
// it shows with what the simulators hold on disk. The order is fixed: a dry run without a table
// supplies the IMEIs, these become the rows of a Windows-1251 table, and the write, the report and
// the history build on that table. The form gets its ports, registry and paths through callbacks,
// so a local variable changed between two clicks changes what the next click uses. The helpers
// decode a configuration block and read a table cell for the comparisons.
QString valueIn(const QByteArray &block, const QString &name)
{
    // A fresh model for each call keeps values of an earlier block out of the answer. It is
    // prepared for type 4816 before the block is decoded into it.
    ConfigModel model;
    PrepareStartupModel(model, QStringLiteral("4816"));
    DecodeConfigBlock(model, block);
    return ValueOf(model.state(name)).text;
}

// The IMEIs the simulator derives for its terminals, read from them.
QString cellText(QTableWidget *table, int row, int column)
{
    // item() is null for a cell that was never filled; the empty string turns that into a failed
    // comparison instead of a crash.
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class TstProvisionForm : public QObject
{
    Q_OBJECT
private slots:
    void journey();
};

void TstProvisionForm::journey()
{
    // Declared first and so destroyed last: the simulators, the registry and the form that use
    // files in it are gone by then.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    SimProcess sim;
    QVERIFY2(sim.start({"--count", "3"}), qPrintable(sim.error()));
    const QStringList ports = sim.ports();
    QCOMPARE(ports.size(), 3);

    // The IMEIs of the three terminals, as a first dry run finds them.
    const QString templatePath = dir.filePath("fleet.cfg");
    QVERIFY(writeBytes(templatePath, encoded(ConfigModel())));
    QString error;
    // Owned here and declared before the two windows, whose callbacks hand out the bare pointer,
    // so it outlives both.
    std::unique_ptr<Registry> registry =
        Registry::open(dir.filePath("registry.sqlite"), dir.filePath("spool.sqlite"), &error);
    QVERIFY2(registry, qPrintable(error));

    RecordingPrompter prompter;
    TProvisionForm form;
    form.setPrompter(&prompter);
    form.setRegistry([&] { return registry.get(); });
    form.setPorts([&] { return ports; });
    // Captured by reference by the chooser. It stays empty through the dry run and gets its path
    // once the IMEIs are known, just before chooseTable() asks for it.
    QString table;
    form.setChooser([&](TProvisionForm::Choice choice) {
        switch (choice) {
        case TProvisionForm::Choice::Template:
            return templatePath;
        case TProvisionForm::Choice::Table:
            return table;
        case TProvisionForm::Choice::Report:
            return dir.filePath("report.csv");
        }
        return QString();
    });
    form.refreshPorts();
    form.chooseTemplate();
    form.show();
    auto *list = form.findChild<QListWidget *>("PortList");
    QCOMPARE(list->count(), 3);
    auto *terminals = form.findChild<QTableWidget *>("TerminalTable");

    // A dry run without a table tells each terminal's IMEI and writes nothing.
    const QByteArray before = readBytes(QDir(sim.statePaths()[0]).filePath("config.bin"));
    form.findChild<QPushButton *>("DryRunButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.running(), 30000);
    QStringList imeis;
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(cellText(terminals, row, 3), "пробный прогон");
        imeis << cellText(terminals, row, 1);
        QVERIFY(list->item(row)->text().endsWith(imeis.last()));
    }
    // removeDuplicates() returns how many entries it dropped, so 0 means three different IMEIs.
    // The table below tells its rows apart by them.
    QCOMPARE(imeis.removeDuplicates(), 0);
    QCOMPARE(readBytes(QDir(sim.statePaths()[0]).filePath("config.bin")), before);
    QVERIFY(registry->history({}).isEmpty());

    // A Windows-1251 table: each terminal its own geozone name.
    table = dir.filePath("fleet.csv");
    // The header is plain ASCII, the same bytes in either encoding; the rows need the conversion.
    // For i = 1 a row reads "<imei>;1;Автобус 1;9051", since the second arg() fills both places
    // marked %2.
    QByteArray rows = "imei;NumberGeoZoneCheckBox1;NameGeoEdit1;PINCodeMaskEdit\r\n";
    for (int i = 0; i < 3; ++i)
        rows += ToCp1251(QStringLiteral("%1;1;Автобус %2;905%2\r\n").arg(imeis[i]).arg(i));
    QVERIFY(writeBytes(table, rows));
    form.chooseTable();
    const QString note = form.findChild<QLabel *>("TableNote")->text();
    QVERIFY2(note.contains("Строк: 3") && note.contains("Windows-1251"), qPrintable(note));

    form.findChild<QPushButton *>("WriteButton")->click();
    QVERIFY(form.findChild<QPushButton *>("StopButton")->isEnabled());
    shoot(&form, "provision-running");
    QTRY_VERIFY_WITH_TIMEOUT(!form.running(), 60000);
    QVERIFY2(prompter.warnings.isEmpty(), qPrintable(prompter.warnings.join('\n')));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(cellText(terminals, row, 3), "записано и проверено");
        const QByteArray held = readBytes(QDir(sim.statePaths()[row]).filePath("config.bin"));
        QCOMPARE(valueIn(held, "NameGeoEdit1"), QStringLiteral("Автобус %1").arg(row));
    }
    QVERIFY(form.findChild<QLabel *>("SummaryLabel")->text().contains("успешно 3 из 3"));
    shoot(&form, "provision-done");

    form.findChild<QPushButton *>("ReportButton")->click();
    const QList<QByteArray> lines = readBytes(dir.filePath("report.csv")).split('\n');
    QCOMPARE(lines.size(), 5); // the header, three terminals, the last line's end
    QVERIFY(!readBytes(dir.filePath("report.csv")).contains("9050"));

    // The history: three verified records, the PIN named but never its digits.
    THistoryForm history;
    history.setRegistry([&] { return registry.get(); });
    history.show();
    QCOMPARE(history.records().size(), 3);
    auto *changes = history.findChild<QTableWidget *>("ChangeTable");
    history.showRecord(0);
    const QList<QTableWidgetItem *> pin = changes->findItems("PINCodeMaskEdit", Qt::MatchExactly);
    QCOMPARE(pin.size(), 1);
    QCOMPARE(changes->item(pin.first()->row(), 2)->text(), "изменено");
    shoot(&history, "history");

    // Both fit a 1366×768 screen with its panel.
    for (QWidget *window : {static_cast<QWidget *>(&form), static_cast<QWidget *>(&history)}) {
        QVERIFY(window->minimumSizeHint().width() <= 1366);
        // 768 less 40 for the panel leaves 728. The minimum size is checked too, because a window
        // cannot be made smaller than that.
        QVERIFY(window->minimumSizeHint().height() <= 728);
        QVERIFY(window->width() <= 1366 && window->height() <= 728);
    }
}

QTEST_MAIN(TstProvisionForm)
#include "tst_provisionform.moc"
