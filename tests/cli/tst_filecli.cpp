// tk4816-cli's file commands: show, new, set, click and diff on configuration
// files, and files read from and written to the simulator.
#include "clifixture.h"
#include "support/simprocess.h"

#include "config/configblock.h"
#include "config/configmodel.h"
#include "link/crc16.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QSettings>
#include <QTest>

using namespace tk;

namespace {

// The keys of a JSON object in the order the text gives them (QJsonObject sorts).
QStringList keysInOrder(const QString &json)
{
    // Works on the printed text and relies on its indentation: a line counts when it begins with
    // exactly two spaces and a quote, so keys of nested records, indented deeper, are passed over.
    // The name starts at index 3. For a line holding "CourseEdit" the closing quote and colon are
    // found at 13, and 13 - 3 = 10 characters are taken.
    QStringList keys;
    for (const QString &line : json.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("  \"")))
            keys << line.mid(3, line.indexOf(QLatin1String("\":")) - 3);
    }
    return keys;
}

// The form's controls that hold a value (not panels, not plain captions):
// show prints each of them once.
constexpr int ShownControlCount = 468;

void setCheckValue(QByteArray &block)
{
    // The check value covers the bytes before ChecksumOffset and is stored low byte first, so it
    // must be computed after the last change to those bytes. A change made later leaves the block
    // with a stale value, and the file is then refused for its CRC.
    const std::uint16_t crc = Crc16(block.constData(), ConfigBlock::ChecksumOffset);
    block[ConfigBlock::ChecksumOffset] = char(crc & 0xFF);
    block[ConfigBlock::ChecksumOffset + 1] = char(crc >> 8);
}

} // namespace

// The slots run the tool through run() and judge it by its exit code, its output streams and the
// bytes of the files it leaves. In these cases exit 0 is success, 1 a refused file, a difference
// found by diff or a target that cannot be written, and 2 a refused edit or a warning from an
// action of the form. A slot ending in _data builds the rows for the slot of the same name, which
// Qt Test runs once per row.
class TstFileCli : public CliFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row. The checks that
    // a file such as out.cfg does not exist depend on this, as the rows reuse the same file names.
    void init() { newFolder(); }

    void readThenShowMatchesTheTerminal();
    void setWriteReadDiff();
    void textsStayOnTheirLine();
    void refusedFiles_data();
    void refusedFiles();
    void edits_data();
    void edits();
    void refusedEdits_data();
    void refusedEdits();
    void resetUsesTheConfiguratorsFactoryPin();
    void clicksAndNotes();
    void controlPointsAndGeozones();
    void layoutByDeviceType();
    void outputTargets_data();
    void outputTargets();
};

// The terminal holds a block unlike the factory one; what the tool reads is
// that block byte for byte, and show lists every control of the form in
// block order with the block's values.
void TstFileCli::readThenShowMatchesTheTerminal()
{
    // The block is made in the test's own process with ConfigModel and not by the tool, so the
    // comparisons below check the tool against an independent source.
    ConfigModel terminalForm;
    terminalForm.setText(QStringLiteral("numberTC"), QStringLiteral("XTA21099012345678"));
    terminalForm.setIndex(QStringLiteral("TypeTCComboBox"), 5);
    terminalForm.setChecked(QStringLiteral("DieselCheckBox"), true);
    terminalForm.setChecked(QStringLiteral("HydrogenCheckBox"), true);
    terminalForm.setText(QStringLiteral("CourseEdit"), QStringLiteral("45"));
    terminalForm.setChecked(QStringLiteral("ReportMessageGroupBox"), false);
    terminalForm.setText(QStringLiteral("ValueSharpAccelerationEdit"), QStringLiteral("2,5"));
    const QByteArray block = encoded(terminalForm);
    // The state folder is filled before the simulator starts, so that it comes up holding this
    // block instead of the factory one.
    QVERIFY(QDir().mkpath(path("state")));
    QVERIFY(writeBytes(path("state/config.bin"), block));

    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    const CliRun read = run({"read", "-p", sim.port(), "-o", "terminal.cfg"});
    QCOMPARE_EXIT(read, 0);
    // Progress goes to the error stream, and the whole text is compared, so an extra or missing
    // message fails the test.
    QCOMPARE(read.err, QStringLiteral("устройство подключено\nфайл конфигурации считан\n"
                                      "устройство отключено\n"));
    QCOMPARE(readBytes(path("terminal.cfg")), block);

    const CliRun shown = run({"show", "--json", "terminal.cfg"});
    QCOMPARE_EXIT(shown, 0);
    QStringList keys = keysInOrder(shown.out);
    // Block order, seen in controls from all over the block (their offsets).
    const QStringList inBlockOrder{
        "PINCodeMaskEdit",                   // 14
        "CourseEdit",                        // 25
        "numberTC",                          // 31
        "DieselCheckBox",                    // 56
        "OdometrEdit",                       // 57
        "ValueSharpAccelerationEdit",        // 81
        "IPTelematServerMaskEdit",           // 161
        "EnablePhoneNumberEdit1",            // 415
        "TimeOffGNSSEdit",                   // 564
        "DiffLoginEdit",                     // 699
        "StoppedRegistrationEdit",           // 733
        "ERAButton",                         // 776
        "TelephoneNumberEmeregencyCalEdit",  // 811
        "NameGeoEdit1",                      // 985
        "NameGeoEdit2",                      // 1020
        "CANCheckBox",                       // 1678
        "AnalogInCheckBox1",                 // 1760
        "TimeActiveSignalDigInIGNEdit",      // 1805
        "BaudRateRS232ComboBox",             // 1835
        "VideoShootingPeriodEdit",           // 1840
        "iButtonIDCodeEdit1",                // 1856
        "IDSensorEdit1",                     // 1926
        "ControlSecurityDigInIGNCheckBox",   // 1995
        "ActivateAdditionalChannelCheckBox", // 1996
    };
    // Filtering keeps the order of show's output. Equality with the list then proves three things
    // at once: each sampled control is there, it is there once, and the samples stand in block
    // order.
    QStringList sampled;
    for (const QString &key : std::as_const(keys)) {
        if (inBlockOrder.contains(key))
            sampled << key;
    }
    QCOMPARE(sampled, inBlockOrder);
    // The record tables close the object; every control with a value is in it once.
    QCOMPARE(keys.mid(keys.size() - 3), QStringList({"ControlPoints", "CanFilters", "Geozones"}));
    // The three table keys are not controls of the form. They are cut off before the count and
    // before the lookup in ConfigModel, which is asked for a declaration of each remaining key.
    keys.resize(keys.size() - 3);
    QCOMPARE(keys.size(), ShownControlCount);
    // A set drops duplicates, so the same size as the list means that no control is printed twice.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), ShownControlCount);
    const ConfigModel form;
    for (const QString &key : std::as_const(keys))
        QVERIFY2(form.declarationOf(key), qPrintable(key));
    const QJsonObject state = jsonObject(shown.out);
    QCOMPARE(state.value("numberTC").toString(), QStringLiteral("XTA21099012345678"));
    // The fallback given to toInt and toBool here and below is a value other than the expected
    // one. A key that is missing or of another JSON type therefore fails the comparison instead of
    // passing by chance.
    QCOMPARE(state.value("TypeTCComboBox").toInt(-1), 5);
    QCOMPARE(state.value("DieselCheckBox").toBool(false), true);
    QCOMPARE(state.value("HydrogenCheckBox").toBool(false), true);
    QCOMPARE(state.value("BenzinCheckBox").toBool(true), false);
    QCOMPARE(state.value("CourseEdit").toString(), QStringLiteral("45"));
    QCOMPARE(state.value("ReportMessageGroupBox").toBool(true), false);
    QCOMPARE(state.value("ValueSharpAccelerationEdit").toString(), QStringLiteral("2,5"));
    // This control was not set above: 300 is the value ConfigModel starts with, carried through
    // the block.
    QCOMPARE(state.value("SendMessageIGNOffEdit").toString(), QStringLiteral("300"));

    const CliRun lines = run({"show", "terminal.cfg"});
    QCOMPARE_EXIT(lines, 0);
    // The leading line break ties the match to the start of a line, and the three names in one
    // string also check that they follow each other directly.
    QVERIFY(lines.out.contains(QLatin1String("\nTypeTCComboBox = 5\nBenzinCheckBox = false\n"
                                             "DieselCheckBox = true\n")));
    // Then the tables: each one's current record, and 32 control points and 8
    // CAN filters of 4 texts each.
    QCOMPARE(lines.out.count(QLatin1Char('\n')), ShownControlCount + 2 + 32 * 4 + 8 * 4);
}

// The provisioning journey: read, change a few fields, write, read back.
void TstFileCli::setWriteReadDiff()
{
    // Nothing is put into the state folder first, so the read that follows gives the simulator's
    // factory block, the base for both the edits and the diff.
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    QCOMPARE(run({"read", "-p", sim.port(), "-o", "factory.cfg"}).exitCode, 0);

    // The simulator's block is as the configurator writes it: taken back unchanged.
    const CliRun same = run({"set", "factory.cfg", "-o", "unchanged.cfg"});
    // With no edits, set still takes the block through the form and encodes it again. An empty
    // error stream shows that no value had to be corrected on the way, and equal bytes show that
    // nothing was lost.
    QCOMPARE_EXIT(same, 0);
    QCOMPARE(same.err, QString());
    QCOMPARE(readBytes(path("unchanged.cfg")), readBytes(path("factory.cfg")));

    const CliRun set = run(
        // Read with the service on, its controls wait for the switch: off, then on.
        {"set", "factory.cfg", "-o", "fleet.cfg", "CourseEdit=45", "click:ERAButton",
         "click:ERAButton", "numberTC=xta21099012345678", "TypeTCComboBox=- автобус (Class M2)",
         "DieselCheckBox=true", "IPTelematServerMaskEdit=10.1.2.3",
         "PortTelematServerMaskEdit=8080", "TelephoneNumberEmeregencyCalEdit=112", "MCCBLEdit1=250",
         "MNCBLEdit1=1"});
    QCOMPARE_EXIT(set, 0);
    const CliRun write = run({"write", "-p", sim.port(), "fleet.cfg"});
    QCOMPARE_EXIT(write, 0);
    QVERIFY2(write.err.contains(QStringLiteral("файл конфигурации записан\n")),
             qPrintable(write.err));
    // The simulator's own state file is compared as well as the block read back later, so a fault
    // that write and read share could not hide.
    QCOMPARE(readBytes(path("state/config.bin")), readBytes(path("fleet.cfg")));

    QCOMPARE(run({"read", "-p", sim.port(), "-o", "again.cfg"}).exitCode, 0);
    QCOMPARE(readBytes(path("again.cfg")), readBytes(path("fleet.cfg")));

    // diff ends with 1 when the files differ and with 0 when they are the same, which the second
    // diff below checks.
    const CliRun diff = run({"diff", "factory.cfg", "again.cfg"});
    QCOMPARE_EXIT(diff, 1);
    // Each line holds the control, the old value, the new value and its place on the form, parted
    // by tabs. An empty old value leaves two tabs side by side. The lines do not follow the order
    // of the edits: the telephone number was given before the block's later fields and the VIN
    // after the service clicks, while ERAButton is absent because two clicks bring it back to
    // where it was.
    QCOMPARE(
        diff.out,
        QStringLiteral(
            "CourseEdit\t15\t45\tОбщие / Выдача данных / По курсу / Изменение курса на\n"
            "numberTC\tXTA21099043576812\tXTA21099012345678\tЭРА ГЛОНАСС / Параметры ТС / VIN\n"
            "TypeTCComboBox\t0\t2\tЭРА ГЛОНАСС / Параметры ТС / Тип ТС\n"
            "DieselCheckBox\tfalse\ttrue\tЭРА ГЛОНАСС / Параметры ТС / Тип энергоносителя / "
            "дизель\n"
            "IPTelematServerMaskEdit\t185.012.034.056\t010.001.002.003\tGSM / Параметры GPRS / "
            "Телематический сервер / IP\n"
            "PortTelematServerMaskEdit\t05500\t08080\tGSM / Параметры GPRS / Телематический сервер "
            "/ порт\n"
            "TelephoneNumberEmeregencyCalEdit\t\t+112\tЭРА ГЛОНАСС / Настройки вызова / Телефонный "
            "номер центра обслуживания звонков\n"
            "MCCBLEdit1\t\t250\tЭРА ГЛОНАСС / Черный список / Сети, в которых услуга Экстренного "
            "Вызова не предоставляется / Сеть №1\n"
            "MNCBLEdit1\t\t  1\tЭРА ГЛОНАСС / Черный список / Сети, в которых услуга Экстренного "
            "Вызова не предоставляется / Сеть №1\n"));
    const CliRun none = run({"diff", "fleet.cfg", "again.cfg"});
    QCOMPARE_EXIT(none, 0);
    QCOMPARE(none.out, QString());
}

// A text from a file may hold anything its field can: each value still keeps
// to its own line, and the JSON gives it back unchanged.
void TstFileCli::textsStayOnTheirLine()
{
    // The text holds a tab, a line break, a backslash, a quote, a control character and a Cyrillic
    // letter. It is put in through ConfigModel because the tool's own edits refuse a line break,
    // as a row of refusedEdits shows; a file is the way such a text gets in.
    const QString odd = QStringLiteral("A\tB\nC\\D\"\x01Ж");
    ConfigModel form;
    form.setText(QStringLiteral("numberTC"), odd);
    QVERIFY(writeBytes(path("odd.cfg"), encoded(form)));

    const CliRun lines = run({"show", "odd.cfg"});
    QCOMPARE_EXIT(lines, 0);
    // The plain form escapes the tab, the line break, the backslash and the control character, but
    // leaves the quote and the Cyrillic letter as they are. Escaping the backslash keeps a real
    // line break apart from a backslash followed by the letter n.
    QVERIFY2(lines.out.contains(QStringLiteral("\nnumberTC = A\\tB\\nC\\\\D\"\\x01Ж\n")),
             qPrintable(lines.out));
    // Then the tables: each one's current record, and 32 control points and 8
    // CAN filters of 4 texts each.
    QCOMPARE(lines.out.count(QLatin1Char('\n')), ShownControlCount + 2 + 32 * 4 + 8 * 4);

    const CliRun json = run({"show", "--json", "odd.cfg"});
    QCOMPARE(jsonObject(json.out).value("numberTC").toString(), odd);

    // diff needs the same escaping for a further reason: a raw tab in a value would shift its
    // columns. The VIN is empty in the startup file, hence the two tabs in a row.
    const CliRun diff = run({"diff", startupFile(), "odd.cfg"});
    QCOMPARE_EXIT(diff, 1);
    QCOMPARE(
        diff.out,
        QStringLiteral("numberTC\t\tA\\tB\\nC\\\\D\"\\x01Ж\tЭРА ГЛОНАСС / Параметры ТС / VIN\n"));
}

void TstFileCli::refusedFiles_data()
{
    // An empty array can serve as the mark for a missing file because none of the rows needs a
    // file of zero length.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");

    QByteArray good = encoded(ConfigModel());
    QByteArray damaged = good;
    // One bit is flipped and the check value is left as it was, so the two no longer agree.
    damaged[100] = char(damaged[100] ^ 0x01);
    QTest::newRow("wrong check value") << damaged << "Ошибка CRC файла конфигурации!\n";
    QByteArray foreign = good;
    // The check value is not renewed here, yet the signature message is expected. The signature
    // therefore has to be tested before the CRC.
    foreign[0] = 'X';
    QTest::newRow("wrong signature") << foreign << "Неправильный файл конфигурации!\n";
    QByteArray newer = good;
    newer[ConfigBlock::VersionMinorOffset] = 3;
    // The check value is renewed so that the version is the one thing wrong with the block;
    // otherwise the CRC message could come instead. Minor version 3 gives the 2.3 in the text,
    // against the 2.2 required.
    setCheckValue(newer);
    QTest::newRow("another version") << newer
                                     << "Ошибка версии файла кофнигурации.\n\n"
                                        "Загружаемая версия файла:\t2.3\n"
                                        "Tребуемая версия файла:\t2.2\n";
    // The first 1000 bytes of a 2016-byte block keep the signature but not the end of the data.
    // Such a file is reported with the CRC message and has no message of its own.
    QTest::newRow("short file") << good.left(1000) << "Ошибка CRC файла конфигурации!\n";
    QTest::newRow("no file") << QByteArray() << "Не могу открыть файл!\n";
}

// Every command that opens a file checks it as "Открыть" does, and a refused
// file leaves nothing written and the terminal untouched.
void TstFileCli::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (!content.isEmpty())
        QVERIFY(writeBytes(path("bad.cfg"), content));
    SimProcess sim;
    QVERIFY2(sim.start({"--state", path("state")}), qPrintable(sim.error()));
    // Taken once the simulator is running and before the first command, as the reference for the
    // check that a refused write did not reach the terminal.
    const QByteArray terminalBlock = readBytes(path("state/config.bin"));

    // The edit given to set is a valid one, so the refusal can come only from the file. In the
    // diff the bad file stands second, after a good one, which shows that both files are checked.
    const QList<QStringList> commands{
        {"show", "bad.cfg"},
        {"show", "--json", "bad.cfg"},
        {"set", "bad.cfg", "-o", "out.cfg", "CourseEdit=30"},
        {"diff", startupFile(), "bad.cfg"},
        {"write", "-p", sim.port(), "bad.cfg"},
    };
    for (const QStringList &command : commands) {
        const CliRun r = run(command);
        QCOMPARE_EXIT(r, 1);
        // The message must match exactly and the output must be empty, so show and diff may not
        // print a part of their result before they refuse the file.
        QCOMPARE(r.err, message);
        QCOMPARE(r.out, QString());
    }
    QVERIFY(!QFile::exists(path("out.cfg")));
    QCOMPARE(readBytes(path("state/config.bin")), terminalBlock);
}

void TstFileCli::edits_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("shown");

    // Typed key by key, then left: the change and exit rules correct the text.
    QTest::newRow("above the maximum")
        << QStringList{"CourseEdit=200"} << "CourseEdit" << QVariant("180");
    QTest::newRow("below the minimum")
        << QStringList{"CourseEdit=2"} << "CourseEdit" << QVariant("5");
    // An emptied field takes 10, which is not the minimum of 5 that the row above gives: empty
    // text has a rule of its own.
    QTest::newRow("emptied") << QStringList{"CourseEdit="} << "CourseEdit" << QVariant("10");
    // ERAButton is clicked first here and in the rows below that edit emergency-call controls. A
    // new configuration has the service off, and those controls refuse a value until it is on.
    QTest::newRow("rounded on leaving")
        << QStringList{"click:ERAButton", "InstalRadioMuteEdit=1250"} << "InstalRadioMuteEdit"
        << QVariant("1200");
    QTest::newRow("a decimal point typed as the comma")
        << QStringList{"ValueSharpAccelerationEdit=2.5"} << "ValueSharpAccelerationEdit"
        << QVariant("2,5");
    QTest::newRow("upper case") << QStringList{"click:ERAButton", "numberTC=xta21099012345678"}
                                << "numberTC" << QVariant("XTA21099012345678");
    QTest::newRow("the last of several edits")
        << QStringList{"CourseEdit=30", "CourseEdit=40"} << "CourseEdit" << QVariant("40");
    // 13 is the last index of this list; refusedEdits_data tries 14 and is refused.
    QTest::newRow("item by index")
        << QStringList{"click:ERAButton", "TypeTCComboBox=13"} << "TypeTCComboBox" << QVariant(13);
    // The value has a space before and after the item's text and still selects item 7, so blanks
    // around the text do not matter in the match.
    QTest::newRow("item by its text")
        << QStringList{"click:ERAButton", "TypeTCComboBox= - мотоцикл (Class L1e) "}
        << "TypeTCComboBox" << QVariant(7);
    QTest::newRow("tick cleared") << QStringList{"FuncControlAcceleromCheckBox=false"}
                                  << "FuncControlAcceleromCheckBox" << QVariant(false);
    QTest::newRow("tick set") << QStringList{"click:ERAButton", "ElectroCheckBox=1"}
                              << "ElectroCheckBox" << QVariant(true);
    QTest::newRow("group box cleared") << QStringList{"SendMessageCourseGroupBox=0"}
                                       << "SendMessageCourseGroupBox" << QVariant(false);
    QTest::newRow("PIN typed into its mask")
        << QStringList{"PINCodeMaskEdit=1234"} << "PINCodeMaskEdit" << QVariant("1234");
    // The value of the button is its caption, and the caption names what the next click will do.
    // With the service on it offers to forbid the service, with the service off to allow it.
    QTest::newRow("service switched on")
        << QStringList{"click:ERAButton"} << "ERAButton" << QVariant("Запретить услугу ЭРА");
    QTest::newRow("service switched on and off")
        << QStringList{"click:ERAButton", "click:ERAButton"} << "ERAButton"
        << QVariant("Разрешить услугу ЭРА");
}

// What the edited form shows after new, as the file keeps it.
void TstFileCli::edits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, control);
    QFETCH(QVariant, shown);
    // The edits follow the options as separate arguments and are applied in the order given, which
    // the rows that click first or set a control twice depend on.
    const CliRun made = run(QStringList{"new", "-o", "edited.cfg"} + edits);
    QCOMPARE_EXIT(made, 0);
    const CliRun show = run({"show", "--json", "edited.cfg"});
    QCOMPARE_EXIT(show, 0);
    // The values are compared as QVariant, so the kind counts as well: texts come back as strings,
    // list items as numbers and ticks as booleans.
    QCOMPARE(jsonObject(show.out).value(control).toVariant(), shown);
}

void TstFileCli::refusedEdits_data()
{
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("message");

    // The first edit is valid and the second is not. This row shows that the refusal also drops
    // the good edit before it.
    QTest::newRow("unknown control")
        << QStringList{"CourseEdit=30", "SpeedEdit=5"} << "SpeedEdit: no such control";
    // Positions in these messages count from 1: in "4a" the letter is at position 2. The row below
    // is refused at the fourth digit, as the field takes three.
    QTest::newRow("a letter in a number")
        << QStringList{"CourseEdit=4a"}
        << "CourseEdit: \"4a\" refused: the control does not take \"a\" at position 2";
    QTest::newRow("longer than the edit")
        << QStringList{"CourseEdit=1234"}
        << "CourseEdit: \"1234\" refused: the control does not take \"4\" at position 4";
    QTest::newRow("a letter no VIN has")
        << QStringList{"click:ERAButton", "numberTC=XTI"}
        << "numberTC: \"XTI\" refused: the control does not take \"I\" at position 3";
    QTest::newRow("a line break") << QStringList{"click:ERAButton", "numberTC=XT\nA"}
                                  << "numberTC: \"XT\nA\" refused: it holds a character";
    // No click on ERAButton comes first, and still the answer is about the value. A value that is
    // no tick is thus reported ahead of the service being off.
    QTest::newRow("not a tick") << QStringList{"ElectroCheckBox=yes"}
                                << "ElectroCheckBox: \"yes\" refused: 1, 0, true or false";
    QTest::newRow("no such item")
        << QStringList{"click:ERAButton", "TypeTCComboBox=14"}
        << "TypeTCComboBox: \"14\" refused: the list has no such item (indexes 0..13)";
    QTest::newRow("no such item text")
        << QStringList{"TypeTCComboBox=bus"} << "TypeTCComboBox: \"bus\" refused";
    // The state of the group is the one left by the edits before: the first edit clears it, so the
    // second finds its control disabled. The reverse order would not test this.
    QTest::newRow("inside a cleared group box")
        << QStringList{"SendMessageCourseGroupBox=0", "CourseEdit=30"}
        << "CourseEdit: \"30\" refused: group \"По курсу\" (SendMessageCourseGroupBox) is not "
           "ticked";
    // Several of the expected messages, like this one with its open bracket, are only the
    // beginning of what the tool prints, since refusedEdits looks for them with contains.
    QTest::newRow("while the emergency-call service is off")
        << QStringList{"numberTC=XTA"}
        << "numberTC: \"XTA\" refused: the emergency-call service is off (click ERAButton";
    QTest::newRow("a caption") << QStringList{"ERAButton=on"}
                               << "ERAButton: \"on\" refused: its caption changes only by a click";
    QTest::newRow("a click on an edit")
        << QStringList{"click:CourseEdit"}
        << "CourseEdit: click refused: clicking the control does nothing";
    // The mask has room for four digits. The whole value is refused and is not cut down to 1234.
    QTest::newRow("a PIN longer than its mask")
        << QStringList{"PINCodeMaskEdit=12345"}
        << "PINCodeMaskEdit: \"12345\" refused: it does not fit";
    QTest::newRow("not an edit") << QStringList{"CourseEdit"}
                                 << "\"CourseEdit\" is neither NAME=VALUE nor click:NAME";
}

// A refused edit names the control, ends with exit 2 and writes nothing: not
// even the edits before it.
void TstFileCli::refusedEdits()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, message);
    const QString file = startupFile();
    const QByteArray before = readBytes(file);

    // Input and output are the same file on purpose: if set wrote anything before it had accepted
    // all the edits, the bytes of the input would change.
    const CliRun set = run(QStringList{"set", file, "-o", file} + edits);
    QCOMPARE_EXIT(set, 2);
    QVERIFY2(set.err.contains(message), qPrintable(set.err));
    QCOMPARE(readBytes(file), before);

    // The same edits go through new as well, where the sign of a refusal is that the file was not
    // made at all.
    const CliRun made = run(QStringList{"new", "-o", "new.cfg"} + edits);
    QCOMPARE_EXIT(made, 2);
    QVERIFY2(made.err.contains(message), qPrintable(made.err));
    QVERIFY(!QFile::exists(path("new.cfg")));
}

// --reset gives what "Значения по умолчанию" gives in the configurator, whose
// own settings hold the factory SIM PIN.
void TstFileCli::resetUsesTheConfiguratorsFactoryPin()
{
    // The file stands under the test's own folder, in the place where the tool is expected to look
    // for the configurator's settings. The path and the key names have to stay in step with that.
    QSettings settings(path("config/TK-4816/tk4816-configurator.conf"), QSettings::IniFormat);
    settings.setValue("Config/FactorySimPin", "4321");
    settings.setValue("Config/FactorySmsPassword", "8765");
    // The tool is another process and reads the file from disk, so the values must be written out
    // before it starts.
    settings.sync();

    // Made while the settings are already there, yet the diff shows 0000 for both the PIN and the
    // SMS password in this file. Without --reset the stored factory values are not used.
    QCOMPARE(run({"new", "-o", "startup.cfg"}).exitCode, 0);
    QCOMPARE(run({"new", "--reset", "-o", "reset.cfg"}).exitCode, 0);
    const CliRun diff = run({"diff", "startup.cfg", "reset.cfg"});
    QCOMPARE_EXIT(diff, 1);
    // The complete list is compared, so a default that changes on either side, at startup or on
    // reset, shows up here and has to be entered in this text. Where a text is empty after the
    // reset, as in the key comments, the line again has two tabs in a row.
    QCOMPARE(diff.out,
             QStringLiteral(
                 "PINCodeMaskEdit\t0000\t4321\tОбщие / Разное / SIM / PIN\n"
                 "TimeRecordInfoBeforeDTPEdit\t20000\t2000\tЭРА ГЛОНАСС / Профиль ускор. / Профиль "
                 "ускорения / Время записи информации о профиле ускорения для предыстории ДТП\n"
                 "NumberAttemptsResendPacketsEdit\t3\t5\tGSM / Параметры GPRS / Количество попыток "
                 "повторной отправки неподтверждённого пакета\n"
                 "ParolSMSMaskEdit\t0000\t8765\tGSM / Параметры связи / SMS / Пароль\n"
                 "TimeRegistrationAfteEndCallEdit\t1\t0\tЭРА ГЛОНАСС / Настройки вызова / "
                 "Длительность регистрации в сети после завершения звонка со стороны PSAP\n"
                 "AveragingIntervalEdit1\t0,5\t5\tПериферия / Аналоговые входы / AIN1 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit2\t0,5\t5\tПериферия / Аналоговые входы / AIN2 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit3\t0,5\t5\tПериферия / Аналоговые входы / AIN3 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit4\t0,5\t5\tПериферия / Аналоговые входы / AIN4 / Интервал "
                 "усреднения, с\n"
                 "AveragingIntervalEdit5\t0,5\t5\tПериферия / Аналоговые входы / AIN5 / Интервал "
                 "усреднения, с\n"
                 "iButtonCommentEdit1\t-\t\tПериферия / 1-Wire / iButton / Ключ 1 / Комментарий\n"
                 "iButtonCommentEdit2\t-\t\tПериферия / 1-Wire / iButton / Ключ 2 / Комментарий\n"
                 "iButtonCommentEdit3\t-\t\tПериферия / 1-Wire / iButton / Ключ 3 / Комментарий\n"
                 "iButtonCommentEdit4\t-\t\tПериферия / 1-Wire / iButton / Ключ 4 / Комментарий\n"
                 "SendWarningSMSCheckBox\tfalse\ttrue\tОбщие / Режимы / Режим охраны / Отправить "
                 "SMS сообщение\n"));
}

// A value the form's rules change on its way in is told, and so is a value
// given that the control stores otherwise; a click switches the service.
void TstFileCli::clicksAndNotes()
{
    QByteArray block = encoded(ConfigModel());
    // Byte 25 belongs to CourseEdit, whose maximum is 180. The form would not let 200 be typed, so
    // it is put straight into the block, which is sealed afterwards; with the old check value the
    // file would be refused before the form saw it.
    block[25] = char(200);
    ConfigBlock::seal(block);
    QVERIFY(writeBytes(path("wide.cfg"), block));

    const CliRun set = run({"set", "wide.cfg", "-o", "out.cfg", "OdometrEdit=70000"});
    QCOMPARE_EXIT(set, 0);
    QVERIFY2(set.err.contains("note: CourseEdit: the block holds 200, written as 180\n"),
             qPrintable(set.err));
    // The two notes have different causes: the first is about a value found in the file that no
    // edit touched, the second about a value given on the command line. Neither is an error, and
    // the run ends with 0.
    QVERIFY2(set.err.contains("note: OdometrEdit: given \"70000\", stored \"65000\"\n"),
             qPrintable(set.err));
    // Both sides are char. Where char is signed, 180 turns negative, and a comparison with the
    // plain number would fail.
    QCOMPARE(readBytes(path("out.cfg")).at(25), char(180));

    // The click command takes bare control names; the click: prefix belongs to the edits of new
    // and set.
    const CliRun click = run({"click", "out.cfg", "-o", "on.cfg", "ERAButton"});
    QCOMPARE_EXIT(click, 0);
    QCOMPARE(readBytes(path("on.cfg")).at(776), char(1));
    const CliRun shown = run({"show", "--json", "on.cfg"});
    QCOMPARE(jsonObject(shown.out).value("ERAButton").toString(),
             QStringLiteral("Запретить услугу ЭРА"));
    // Read back, the service is on and its controls take values; a click
    // switches it off again.
    const CliRun vin = run({"set", "on.cfg", "-o", "vin.cfg", "numberTC=XTA"});
    QCOMPARE_EXIT(vin, 0);
    // The click comes before the VIN, so the service is already off when the VIN is tried. That
    // gives exit 2, while the same VIN without the click was accepted just above.
    const CliRun off = run({"set", "on.cfg", "-o", "off.cfg", "click:ERAButton", "numberTC=XTA"});
    QCOMPARE_EXIT(off, 2);
    // The length is given so that the zero byte stays in the expected value. It checks that the
    // three letters at offset 31 are followed by a zero.
    QCOMPARE(readBytes(path("vin.cfg")).mid(31, 4), QByteArray("XTA\0", 4));
}

// The page's actions from the command line: a warning ends the run with
// exit 2 and no file.
void TstFileCli::controlPointsAndGeozones()
{
    // The order of the edits matters: the number, latitude and comment are entered first, and the
    // click on AddCP turns them into a record. For zone 2 the tick comes first, then the click on
    // the label that makes it a circle, then the radius.
    const CliRun made =
        run({"new", "-o", "cp.cfg", "InputNumberCPEdit=5", "MaskEdit_sh=55°30.1234N",
             "CPCommentEdit=ворота", "click:AddCP", "NumberGeoZoneCheckBox2=1",
             "click:TypeGeoZoneLabel2", "RadEdit2=900"});
    QCOMPARE_EXIT(made, 0);
    const QJsonObject shown = jsonObject(run({"show", "--json", "cp.cfg"}).out);
    const QJsonArray points = shown.value("ControlPoints").toObject().value("records").toArray();
    // All 32 places are listed, used or not, and a point stands at the place of its number: point
    // 5 is at index 4. LabelKolPoint counts the points in use, here 1.
    QCOMPARE(points.size(), 32);
    QCOMPARE(points.at(4).toObject().value("number").toString(), QStringLiteral("5"));
    QCOMPARE(points.at(4).toObject().value("latitude").toString(), QStringLiteral("55°30.1234N"));
    QCOMPARE(points.at(4).toObject().value("comment").toString(), QStringLiteral("ворота"));
    QCOMPARE(shown.value("LabelKolPoint").toString(), QStringLiteral("1"));
    const QJsonArray zones = shown.value("Geozones").toArray();
    QCOMPARE(zones.size(), 5);
    const QJsonObject zone2 = zones.at(1).toObject();
    QCOMPARE(zone2.value("number").toInt(), 2);
    QCOMPARE(zone2.value("used").toBool(), true);
    QCOMPARE(zone2.value("type").toString(), QStringLiteral("окружность"));
    QCOMPARE(zone2.value("radius").toString(), QStringLiteral("900"));

    // "05" is taken as the number 5, which cp.cfg already holds, so AddCP warns and the run ends
    // without a file.
    const CliRun again = run(
        {"set", "cp.cfg", "-o", "twice.cfg", "InputNumberCPEdit=05", "click:AddCP", "RadEdit=10"});
    QCOMPARE_EXIT(again, 2);
    QVERIFY2(again.err.contains("Такая контрольная точка уже существует!\n"),
             qPrintable(again.err));
    QVERIFY(!QFile::exists(path("twice.cfg")));
    // The entry fields are not filled from the stored points when a file is opened, so AddCP
    // without a number gets the warning about the number, not the one about a duplicate.
    const CliRun unnumbered = run({"click", "cp.cfg", "-o", "twice.cfg", "AddCP"});
    QCOMPARE_EXIT(unnumbered, 2);
    QVERIFY2(unnumbered.err.contains("Задайте номер контрольной точки!\n"),
             qPrintable(unnumbered.err));
    // No item of the list has been selected, so there is nothing to delete. The case below selects
    // the point first, by its item text, where the number is padded to two digits.
    QCOMPARE(run({"click", "cp.cfg", "-o", "none.cfg", "DeleteCPButton"}).exitCode, 2);

    const CliRun deleted = run(
        {"set", "cp.cfg", "-o", "empty.cfg", "CPListBox=КТ №05 / ворота", "click:DeleteCPButton"});
    QCOMPARE_EXIT(deleted, 0);
    const QByteArray empty = readBytes(path("empty.cfg"));
    // Both areas must be zero again once the only point is deleted, so no trace of its record
    // stays in the block.
    QCOMPARE(empty.mid(1160, 4), QByteArray(4, '\0'));
    QCOMPARE(empty.mid(1228, 16), QByteArray(16, '\0'));
    // 1020 is where the data of zone 2 begins, the offset given for NameGeoEdit2 in the first
    // test. The byte 16 further on holds 1 for a circle.
    QCOMPARE(empty.at(1020 + 16), char(1)); // the circle stays
}

// The same item stands for another code in the layout of the type 4816.
void TstFileCli::layoutByDeviceType()
{
    QCOMPARE(run({"new", "--device-type", "4816", "-o", "t.cfg", "UseDigInComboBox4=8"}).exitCode,
             0);
    // The low bytes of the inputs lie two apart: 1813 is input 4 with code 8, as asked, and 1815
    // is input 5 with code 7, which was not asked for and comes from the defaults for this type.
    QCOMPARE(readBytes(path("t.cfg")).mid(1812, 8), QByteArray::fromHex("0008000700000000"));
    const QJsonObject shown =
        jsonObject(run({"show", "--json", "--device-type", "4816", "t.cfg"}).out);
    // For this type the codes are read back through the matching list, so they show as plain item
    // indexes. The option has to be given to show as well as to new.
    QCOMPARE(shown.value("UseDigInComboBox4").toInt(), 8);
    QCOMPARE(shown.value("UseDigInComboBox5").toInt(), 7);
    // The standard lists lack the counting codes: they are kept as read.
    const CliRun standard = run({"set", "t.cfg", "-o", "s.cfg", "UseDigInComboBox1=7"});
    QCOMPARE_EXIT(standard, 0);
    QCOMPARE(readBytes(path("s.cfg")).mid(1806, 10), QByteArray::fromHex("000b0000000000080007"));
    // A kept code is not an index of the list: it prints, and is taken back, as a code.
    const CliRun plain = run({"show", "s.cfg"});
    QVERIFY2(plain.out.contains("\nUseDigInComboBox4 = code 8\n"), qPrintable(plain.out));
    // What show prints can be given back to set unchanged. The word "code" keeps such a value
    // apart from a plain number, which would be taken as an item index.
    QCOMPARE(run({"set", "s.cfg", "-o", "s2.cfg", "UseDigInComboBox4=code 8"}).exitCode, 0);
    QCOMPARE(readBytes(path("s2.cfg")).at(1813), char(8));
    const CliRun refused =
        run({"set", "--device-type", "4816", "t.cfg", "-o", "x.cfg", "AnalogInCheckBox3=1"});
    // The check box is refused for this terminal type even though the value itself is a valid
    // tick.
    QCOMPARE_EXIT(refused, 2);
    QVERIFY2(refused.err.contains("the terminal type 4816"), qPrintable(refused.err));
}

void TstFileCli::outputTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("standard output") << "-";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a symbolic link to a file") << "link";
    QTest::newRow("a folder") << "folder";
}

// -o that is not a plain file is written through, never replaced by one.
void TstFileCli::outputTargets()
{
    QFETCH(QString, target);
    QProcess reader;
    if (target == QLatin1String("fifo")) {
        // A writer that opens a FIFO waits until someone opens it for reading. The reader is
        // therefore started before the tool; the other way round the run would hang.
        QCOMPARE(QProcess::execute("mkfifo", {path("fifo")}), 0);
        reader.setWorkingDirectory(m_dir->path());
        reader.start("sh", {"-c", "cat fifo > copy.cfg"});
        QVERIFY(reader.waitForStarted());
    } else if (target == QLatin1String("link")) {
        // The target already has other content, so the test also shows that it is replaced through
        // the link and that nothing of it is left over.
        QVERIFY(writeBytes(path("real.cfg"), "earlier"));
        QVERIFY(QFile::link(path("real.cfg"), path("link")));
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    }
    const CliRun r = run({"new", "-o", target});
    if (target == QLatin1String("folder")) {
        QCOMPARE_EXIT(r, 1);
        QVERIFY2(r.err.contains(QStringLiteral("cannot write folder")), qPrintable(r.err));
        // The run has failed as expected and there are no written bytes to compare, so the checks
        // below do not apply.
        return;
    }
    QCOMPARE_EXIT(r, 0);
    // For "-" the block itself is on standard output. The raw bytes are used, since decoding a
    // binary block as text could change it.
    QByteArray written = r.rawOut;
    if (target == QLatin1String("fifo")) {
        // waitForFinished returns false for a process that has already ended, so the state is
        // asked first. copy.cfg is complete only after the reader has ended, which is why it is
        // read after this line.
        QVERIFY(reader.state() == QProcess::NotRunning || reader.waitForFinished(10000));
        written = readBytes(path("copy.cfg"));
        // Had the tool put a regular file in place of the FIFO, this would be a plain file now;
        // the link below is checked for the same reason.
        QVERIFY(!QFileInfo(path("fifo")).isFile());
    } else if (target == QLatin1String("link")) {
        QVERIFY(QFileInfo(path("link")).isSymLink());
        written = readBytes(path("real.cfg"));
    }
    QCOMPARE(written.size(), 2016);
    // Whatever the target, the bytes must be the same as in the startup file, the full block of
    // 2016 bytes.
    QCOMPARE(written, readBytes(startupFile()));
}

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstFileCli)
#include "tst_filecli.moc"
