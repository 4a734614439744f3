// Geozones and control points: coordinate texts, the editors' rules, zone
// records, and the control-point table under its actions.
#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldcodec.h"
#include "config/geozones.h"
#include "support/configsteps.h"
#include "support/encodedblock.h"
#include "support/recordingprompter.h"

#include <QTest>

using namespace tk;

namespace {

// Takes qint64 so that callers can pass 1 << 31, the mask bit of point 32, which a qint32 cannot
// hold. The cast to quint64 is modulo 2^64, so a negative value keeps its two's-complement low
// four bytes and read32 gives it back.
QByteArray le32(qint64 v)
{
    QByteArray b(4, '\0');
    WriteField(b, 0, 4, quint64(v));
    return b;
}

// CP1251 holds each character in one byte, while the UTF-8 literal needs two for a Cyrillic one.
// That is why the paddings count characters: cp("Склад") is 5 bytes and takes 11 zeros to fill 16.
QByteArray cp(const char *text)
{
    return ToCp1251(QString::fromUtf8(text));
}

// ReadField gives an unsigned number; the sign extension from four bytes turns a southern
// latitude, a western longitude or a radius of -5 back into the negative it stands for.
qint32 read32(const QByteArray &block, int offset)
{
    return qint32(SignExtend(ReadField(block, offset, 4), 4));
}

// Steps as the command line takes them: NAME=VALUE or click:NAME, and
// "reread" (encode, decode into the same form) and "reset".
void run(ConfigModel &m, const QString &steps)
{
    // Empty parts are skipped, so a list may end in ';', as add5 does, and be joined to further
    // steps.
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        if (step == "reread") {
            DecodeConfigBlock(m, encoded(m));
        } else if (step == "reset") {
            ResetConfigDefaults(m);
        } else if (step.startsWith("click:")) {
            // The text click returns is dropped, so a refused click does not fail the run. The row
            // "nothing to delete" relies on it: its delete button is disabled.
            m.click(step.mid(6));
        } else {
            // A failed comparison ends run but not the test that called it.
            QCOMPARE(ApplySteps(m, step), QString());
        }
    }
}

// List, count, presence mask, slots and the delete button agree.
void checkConsistent(const ConfigModel &m)
{
    const RecordTable &t = m.table(ControlPointTableName);
    QStringList entries;
    quint32 mask = 0;
    for (int s = 0; s < t.records.size(); ++s) {
        const QStringList &r = t.records[s];
        // An empty first field marks a free slot, and then the other three must be empty too: a
        // record cleared only in part fails here.
        if (r[0].isEmpty()) {
            QCOMPARE(r, QStringList(4));
            continue;
        }
        // Slot s holds point s + 1 and owns bit s, so point 5 in slot 4 gives 0x10. The shift
        // starts from 1u because slot 31 reaches the top bit of 32.
        mask |= 1u << s;
        // The number is padded to two digits and the slots are walked upwards, so the expected
        // list is in order of number whatever order the points were added in.
        entries << QStringLiteral("КТ №%1 / %2").arg(s + 1, 2, 10, QChar('0')).arg(r[3]);
    }
    QCOMPARE(m.state("CPListBox").items, entries);
    QCOMPARE(m.state("LabelKolPoint").caption, QString::number(entries.size()));
    QCOMPARE(ControlPointMask(m), mask);
    // An index of -1 means no selection; delete must be off then and on otherwise.
    QCOMPARE(m.state("DeleteCPButton").enabled, m.state("CPListBox").index >= 0);
}

} // namespace

// Each test builds its own ConfigModel, so the tests share no state and can run in any order. The
// expected bytes follow one layout: the zones' mask at 983, 35-byte zone records from 985, the
// control points' mask at 1160, 32 records of 16 bytes from 1164, and the RadEdit number at 1676.
// Inside a zone record the name is at 0, the type at 16, the first point at 17 and 21, the second
// point or radius from 25, and the DopuskGeoEdit number at 33.
class TstGeozones : public QObject
{
    Q_OBJECT
private slots:
    void coordinateTexts_data();
    void coordinateTexts();
    void coordinateEditing_data();
    void coordinateEditing();
    void coordinateKeys();
    void coordinateOutsideTheEditorKeptAsRead();
    void rectangleAndCircle();
    void zoneTypeDecodedAndApplied();
    void tickOrderDoesNotMatter();
    void zoneNames();
    void controlPointActions_data();
    void controlPointActions();
    void controlPointBytes();
    void lastPointDecoded();
    void editingASelectedPoint();
    void resetEmptiesEverything();
};

// A value counts ten-thousandths of a minute, negative for S and W: 55°30.1234 is 55 * 60 +
// 30.1234 = 3330.1234 minutes, so 33301234. Degrees are padded with blanks to two places for a
// latitude and three for a longitude, minutes to two.
void TstGeozones::coordinateTexts_data()
{
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    QTest::newRow("55°30.1234N") << true << "55°30.1234N" << qint64(33301234);
    QTest::newRow("55°30.5000S") << true << "55°30.5000S" << qint64(-33305000);
    QTest::newRow(" 37°36.0000W") << false << " 37°36.0000W" << qint64(-22560000);
    QTest::newRow("zero") << true << " 0° 0.0000N" << qint64(0);
    QTest::newRow("single digits") << true << " 5° 7.0001N" << qint64(3070001);
    QTest::newRow("pole") << true << "90° 0.0000N" << qint64(54000000);
    QTest::newRow("antimeridian") << false << "180° 0.0000W" << qint64(-108000000);
    // 3579 * 60 + 8.3648 minutes is 2147483648 units, which fits a qint32 only as a negative
    // number. Code that formed the magnitude in 32 bits before applying the sign would overflow on
    // this row.
    QTest::newRow("largest magnitude")
        << true << "3579° 8.3648S" << qint64(std::numeric_limits<qint32>::min());
    QTest::newRow("largest value")
        << false << "3579° 8.3647E" << qint64(std::numeric_limits<qint32>::max());
}

// Formatting then parsing gives the value back, the most negative included.
void TstGeozones::coordinateTexts()
{
    QFETCH(bool, latitude);
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const Axis axis = latitude ? Axis::Latitude : Axis::Longitude;
    // The same row is checked both ways, so its text must be exactly what the formatter gives,
    // blanks included.
    QCOMPARE(FormatCoordinateText(GeoCoordinate(value), axis), text);
    QCOMPARE(qint64(ParseCoordinateText(text, axis)), value);
}

// Each row gives the typed text, the text the rule leaves and the caret it asks for; -1 goes with
// text that is left alone.
void TstGeozones::coordinateEditing_data()
{
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");

    QTest::newRow("in range") << true << "55°30.1234N"
                              << "55°30.1234N" << -1;
    // A blank counts as the digit 0, so "9 " is 90, just inside the limit, and the text stays as
    // typed.
    QTest::newRow("blank degrees read as 0") << true << "9 °  .    N"
                                             << "9 °  .    N" << -1;
    // The caret lands after the corrected part: 3 is past "90°".
    QTest::newRow("degrees above 90") << true << "95°  .    N"
                                      << "90°  .    N" << 3;
    // Too many minutes become 59 and the typed fraction stays. Caret 6 is past the dot.
    QTest::newRow("minutes of 60") << true << "45°60.0000N"
                                   << "45°59.0000N" << 6;
    // "6 " is read as 60, not 6, so it is over the limit; the blank fraction is left blank.
    QTest::newRow("minutes with a blank") << true << "45°6 .    N"
                                          << "45°59.    N" << 6;
    QTest::newRow("90 with minutes") << true << "90°30.1234N"
                                     << "90°00.0000N" << 10;
    // Both corrections apply: 99 becomes 90, and the minutes are cleared because 90 allows none.
    // The caret is the 10 of the cleared minutes, before the letter.
    QTest::newRow("above 90 with minutes") << true << "99°30.1234S"
                                           << "90°00.0000S" << 10;
    QTest::newRow("longitude in range") << false << "037°36.0000E"
                                        << "037°36.0000E" << -1;
    QTest::newRow("degrees above 180") << false << "181°  .    E"
                                       << "180°  .    E" << 4;
    QTest::newRow("longitude minutes") << false << "012°75.5000W"
                                       << "012°59.5000W" << 7;
    QTest::newRow("180 with minutes") << false << "180°00.0001E"
                                      << "180°00.0000E" << 11;
}

void TstGeozones::coordinateEditing()
{
    QFETCH(bool, latitude);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, caret);
    // Starting from -1 makes a rule that leaves the caret alone show up as -1.
    int at = -1;
    QCOMPARE(latitude ? LatitudeChange(typed, at) : LongitudeChange(typed, at), shown);
    QCOMPARE(at, caret);
    // The same through every coordinate editor of the form.
    ConfigModel m;
    const QString editor = latitude ? "MaskEdit_sh" : "MaskEdit_dl";
    m.edit(editor, typed);
    QCOMPARE(m.state(editor).text, shown);
}

// Digits and the axis's hemisphere letters only, the letter in upper case.
void TstGeozones::coordinateKeys()
{
    ConfigModel m;
    QCOMPARE(m.state("MaskEdit_sh").text, QStringLiteral("  °  .    N"));
    QCOMPARE(m.state("MaskEdit_dl").text, QStringLiteral("   °  .    E"));
    QCOMPARE(m.state("MaskDL3").text, QStringLiteral("   °  .    E"));
    // The letter's place is index 10 in a latitude and 11 in a longitude, one further for the
    // third degree digit. typeKey returns the text a key would give, or nothing when the key is
    // refused.
    const QString blank = QStringLiteral("  °  .     ");
    QVERIFY(!m.typeKey("MaskEdit_sh", blank, 0, 'n'));
    QVERIFY(!m.typeKey("MaskEdit_sh", blank, 10, 'e'));
    QVERIFY(!m.typeKey("MaskEdit_sh", blank, 10, 'x'));
    const auto letter = m.typeKey("MaskEdit_sh", blank, 10, 's');
    QVERIFY(letter);
    QCOMPARE(letter->text, QStringLiteral("  °  .    S"));
    const auto degree = m.typeKey("MaskEdit_sh", blank, 0, '5');
    QVERIFY(degree);
    QCOMPARE(degree->text, QStringLiteral("5 °  .     "));
    QVERIFY(!m.typeKey("MaskEdit_dl", m.state("MaskEdit_dl").text, 11, 'n'));
    QVERIFY(m.typeKey("MaskEdit_dl", m.state("MaskEdit_dl").text, 11, 'w'));
    // The command line types the same way.
    QVERIFY(!SetControlValue(m, "MaskEdit_sh", "55°30.1234E").isEmpty());
    QCOMPARE(SetControlValue(m, "MaskEdit_sh", "55°30.1234n"), QString());
    QCOMPARE(m.state("MaskEdit_sh").text, QStringLiteral("55°30.1234N"));
}

// A value the editor cannot hold shows as formatted and goes back as read
// until a user edits it; then the editor's rules apply.
void TstGeozones::coordinateOutsideTheEditorKeptAsRead()
{
    QByteArray zone = le32(95 * 600000);          // 95°N
    // A degree is 600000 units and a minute 10000, so this is -108900000.
    zone += le32(-qint64(181) * 600000 - 300000); // 181°30'W
    const QByteArray block = BlockWith(1002, zone);
    ConfigModel m;
    DecodeConfigBlock(m, block);
    QCOMPARE(m.state("MaskSH1_t").text, QStringLiteral("95° 0.0000N"));
    QCOMPARE(m.state("MaskDL1_t").text, QStringLiteral("181°30.0000W"));
    QCOMPARE(encoded(m).mid(1002, 8), zone);
    for (const QString &line : DescribeNormalisation(m, block))
        QVERIFY2(!line.contains("MaskSH1_t") && !line.contains("MaskDL1_t"), qPrintable(line));

    m.setChecked("NumberGeoZoneCheckBox1", true);
    const QString shown = m.state("MaskSH1_t").text;
    // 7 replaces the 5, and the edit then brings 97° down to 90°, so what is written is 90 *
    // 600000.
    const auto typed = m.typeKey("MaskSH1_t", shown, 1, '7');
    QVERIFY(typed);
    m.edit("MaskSH1_t", typed->text);
    QCOMPARE(m.state("MaskSH1_t").text, QStringLiteral("90° 0.0000N"));
    QCOMPARE(read32(encoded(m), 1002), 54000000);

    // A value wider than the editor gives way to the first key typed.
    DecodeConfigBlock(m, BlockWith(1006, le32(qint64(1500) * 600000)));
    QCOMPARE(m.state("MaskDL1_t").text, QStringLiteral("1500° 0.0000E"));
    const auto wide = m.typeKey("MaskDL1_t", m.state("MaskDL1_t").text, 0, '0');
    QVERIFY(wide);
    // Four degree digits do not fit the three-digit mask, so the key starts a blank one and the
    // old value, its letter included, is gone.
    QCOMPARE(wide->text, QStringLiteral("0  °  .     "));

    // Inside the range, the pole's minutes are not: 90°30' is kept as read.
    ConfigModel pole;
    DecodeConfigBlock(pole, BlockWith(1037, le32(54300000)));
    QCOMPARE(pole.state("MaskSH2_t").text, QStringLiteral("90°30.0000N"));
    QCOMPARE(read32(encoded(pole), 1037), 54300000);
}

// A circle writes its radius at record offset 25 and zeros at 29..32, whatever
// the covered second-point editors hold.
void TstGeozones::rectangleAndCircle()
{
    ConfigModel m;
    // The tick comes first: a zone's editors are disabled while it is out of use.
    run(m, "NumberGeoZoneCheckBox3=1;NameGeoEdit3=Склад;MaskSH3_t=55°30.1234N;"
           "MaskDL3_t=037°36.0000E;MaskSH3=55°31.0000S;MaskDL3=037°37.0000W;"
           "DopuskGeoEdit3=70000");
    QCOMPARE(m.state("DopuskGeoEdit3").text, QStringLiteral("65000"));
    const int zone = 985 + 35 * 2;
    QByteArray b = encoded(m);
    QCOMPARE(b.mid(983, 2), QByteArray::fromHex("0400"));
    QCOMPARE(b.mid(zone, 16), cp("Склад") + QByteArray(11, '\0'));
    QCOMPARE(b.at(zone + 16), char(0));
    QCOMPARE(read32(b, zone + 17), 33301234);
    QCOMPARE(read32(b, zone + 21), 22560000);
    QCOMPARE(read32(b, zone + 25), -(55 * 600000 + 310000));
    QCOMPARE(read32(b, zone + 29), -(37 * 600000 + 370000));
    QCOMPARE(ReadField(b, zone + 33, 2), 65000u);

    QCOMPARE(m.click("TypeGeoZoneLabel3"), QString());
    QCOMPARE(m.state("TypeGeoZoneLabel3").caption, QStringLiteral("окружность"));
    // The radius edit is uncovered, empty as the reset leaves it or "0" at first.
    run(m, "RadEdit3=1500");
    b = encoded(m);
    QCOMPARE(b.at(zone + 16), char(1));
    // The radius takes the four bytes of the second latitude, and the second longitude's bytes
    // become zero, while MaskSH3 keeps its text under the radius.
    QCOMPARE(read32(b, zone + 25), 1500);
    QCOMPARE(read32(b, zone + 29), 0);
    QCOMPARE(m.state("MaskSH3").text, QStringLiteral("55°31.0000S"));

    // Untouched editors and empty numbers write zeros.
    ConfigModel fresh;
    ResetConfigDefaults(fresh);
    // 695 bytes run from the zones' mask to the last byte of RadEdit: 2 + 5 * 35 + 4 + 32 * 16 +
    // 2.
    QCOMPARE(encoded(fresh).mid(983, 1677 - 983 + 1), QByteArray(695, '\0'));
    QCOMPARE(encoded(ConfigModel()).mid(983, 1677 - 983 + 1), QByteArray(695, '\0'));
}

// Any type byte but 0 is a circle; the decoder applies the type, and the
// radius is shown signed.
void TstGeozones::zoneTypeDecodedAndApplied()
{
    QByteArray record(35, '\0');
    // 2 reads as a circle and is written back as 1; the 77 at offset 29 has no meaning for a
    // circle and goes back as 0.
    record[16] = 2;
    record.replace(25, 4, le32(-5));
    record.replace(29, 4, le32(77));
    QByteArray bytes = QByteArray::fromHex("0200") + QByteArray(35, '\0') + record;
    const QByteArray block = BlockWith(983, bytes);
    ConfigModel m;
    DecodeConfigBlock(m, block);
    QCOMPARE(m.state("TypeGeoZoneLabel2").caption, QStringLiteral("окружность"));
    QCOMPARE(m.state("RadEdit2").text, QStringLiteral("-5"));
    QCOMPARE(m.state("RzLabel203").caption, QStringLiteral("радиус"));
    QVERIFY(!m.state("MaskSH2").visible);
    QVERIFY(m.state("RadEdit2").visible && m.state("RadEdit2").enabled);
    QVERIFY(!m.state("MaskDL2").enabled);
    QVERIFY(!m.state("RzLabel204").enabled);
    QVERIFY(m.state("NameGeoEdit2").enabled);
    QVERIFY(!m.state("NameGeoEdit1").enabled);
    const QByteArray out = encoded(m).mid(983 + 2 + 35, 35);
    QCOMPARE(out.at(16), char(1));
    QCOMPARE(read32(out, 25), -5);
    QCOMPARE(read32(out, 29), 0);

    QCOMPARE(m.click("TypeGeoZoneLabel2"), QString());
    QCOMPARE(m.state("RzLabel203").caption, QStringLiteral("широта 2т."));
    QVERIFY(m.state("MaskSH2").visible && m.state("MaskDL2").enabled);
    QVERIFY(!m.state("RadEdit2").visible);
    // A zone out of use refuses a user's click.
    QVERIFY(!m.click("TypeGeoZoneLabel1").isEmpty());
}

// The type's enabling is a rule: ticking the zone before or after choosing
// a circle ends in the same state.
void TstGeozones::tickOrderDoesNotMatter()
{
    ConfigModel first;
    run(first, "NumberGeoZoneCheckBox4=1;click:TypeGeoZoneLabel4");
    ConfigModel later;
    // Ticking again enables the zone's editors, so the type's rule has to hold after it as well,
    // or MaskDL4 would come back enabled.
    run(later, "NumberGeoZoneCheckBox4=1;click:TypeGeoZoneLabel4;NumberGeoZoneCheckBox4=0;"
               "NumberGeoZoneCheckBox4=1");
    for (const char *name : {"MaskDL4", "RzLabel220", "MaskSH4", "RadEdit4", "RzLabel219"})
        QCOMPARE(later.state(name), first.state(name));
    // Equal states could both be wrong, so the expected values are pinned as well.
    QVERIFY(!later.state("MaskDL4").enabled);
    QVERIFY(later.state("RadEdit4").enabled);
}

// 15 characters from the editor; 16 read from a block are shown whole.
void TstGeozones::zoneNames()
{
    ConfigModel m;
    run(m, "NumberGeoZoneCheckBox5=1");
    QVERIFY(!SetControlValue(m, "NameGeoEdit5", "ABCDEFGHIJKLMNOP").isEmpty());
    run(m, "NameGeoEdit5=ABCDEFGHIJKLMNO");
    QCOMPARE(m.state("NameGeoEdit5").text, QStringLiteral("ABCDEFGHIJKLMNO"));
    const int name = 985 + 35 * 4;
    QCOMPARE(encoded(m).mid(name, 16), QByteArray("ABCDEFGHIJKLMNO") + '\0');

    ConfigModel read;
    // Ж and 15 letters are 16 bytes in CP1251, so the name fills its field and no zero ends it.
    DecodeConfigBlock(read, BlockWith(name, cp("ЖABCDEFGHIJKLMNO")));
    QCOMPARE(read.state("NameGeoEdit5").text, QStringLiteral("ЖABCDEFGHIJKLMNO"));
    QCOMPARE(encoded(read).mid(name, 16), cp("ЖABCDEFGHIJKLMNO"));
}

void TstGeozones::controlPointActions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("warnings");
    QTest::addColumn<QString>("list");

    const QString add5 = "InputNumberCPEdit=5;CPCommentEdit=пять;click:AddCP;";
    QTest::newRow("add") << add5 << ""
                         << "КТ №05 / пять";
    QTest::newRow("no number") << "click:AddCP"
                               << "Задайте номер контрольной точки!"
                               << "";
    QTest::newRow("0") << "InputNumberCPEdit=0;click:AddCP"
                       << "Номер контрольной точки начинается с \"1\" !"
                       << "";
    QTest::newRow("00") << "InputNumberCPEdit=00;click:AddCP"
                        << "Номер контрольной точки начинается с \"1\" !"
                        << "";
    // The number is compared by value, so 01 is the same point as 1.
    QTest::newRow("01 after 1") << "InputNumberCPEdit=1;click:AddCP;InputNumberCPEdit=01;"
                                   "click:AddCP"
                                << "Такая контрольная точка уже существует!"
                                << "КТ №01 / ";
    QTest::newRow("above 32 is 32") << "InputNumberCPEdit=40;click:AddCP"
                                    << ""
                                    << "КТ №32 / ";
    QTest::newRow("sorted") << "InputNumberCPEdit=12;click:AddCP;" + add5 << ""
                            << "КТ №05 / пять|КТ №12 / ";
    QTest::newRow("delete the selected")
        << "InputNumberCPEdit=12;click:AddCP;" + add5 + "CPListBox=1;click:DeleteCPButton"
        << ""
        << "КТ №05 / пять";
    QTest::newRow("nothing to delete") << add5 + "click:DeleteCPButton"
                                       << ""
                                       << "КТ №05 / пять";
    // After an add nothing is selected: the delete cannot take the wrong point.
    QTest::newRow("select, add, delete")
        << "InputNumberCPEdit=12;click:AddCP;CPListBox=0;" + add5 + "click:DeleteCPButton"
        << ""
        << "КТ №05 / пять|КТ №12 / ";
    QTest::newRow("through a block") << add5 + "reread;CPListBox=0;click:DeleteCPButton;reread"
                                     << ""
                                     << "";
    QTest::newRow("reset") << add5 + "CPListBox=0;reset"
                           << ""
                           << "";
    QString full;
    for (int n = 1; n <= 32; ++n)
        full += QStringLiteral("InputNumberCPEdit=%1;click:AddCP;").arg(n);
    // Point 7 already exists, yet the full table is what gets reported, not the duplicate. The
    // list column is unused here; the test counts 32 items instead.
    QTest::newRow("a 33rd point") << full + "InputNumberCPEdit=7;click:AddCP"
                                  << "Максимальное количество точек! Удалите одну из существующих!"
                                  << "";
}

void TstGeozones::controlPointActions()
{
    QFETCH(QString, steps);
    QFETCH(QString, warnings);
    QFETCH(QString, list);
    // Declared before the model so that it is destroyed after it: the model is given a pointer to
    // it.
    RecordingPrompter prompter;
    ConfigModel m;
    m.setPrompter(&prompter);
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        run(m, step);
        // Checked after every step, so a list, mask or button that disagrees only between two
        // actions is caught as well.
        checkConsistent(m);
    }
    QCOMPARE(prompter.warnings.join('|'), warnings);
    if (!QTest::currentDataTag() || QByteArray(QTest::currentDataTag()) != "a 33rd point")
        QCOMPARE(m.state("CPListBox").items.join('|'), list);
    else
        QCOMPARE(m.state("CPListBox").items.size(), 32);
    // What the form shows is what it writes.
    ConfigModel again;
    DecodeConfigBlock(again, encoded(m));
    QCOMPARE(again.state("CPListBox").items, m.state("CPListBox").items);
    QCOMPARE(ControlPointMask(again), ControlPointMask(m));
}

// Deleting point 5 leaves its record zero and clears bit 4.
void TstGeozones::controlPointBytes()
{
    ConfigModel m;
    run(m, "InputNumberCPEdit=5;MaskEdit_sh=55°30.1234N;MaskEdit_dl=037°36.0000W;"
           "CPCommentEdit=ворота;click:AddCP;InputNumberCPEdit=6;click:AddCP;RadEdit=65001");
    QByteArray b = encoded(m);
    QCOMPARE(ReadField(b, 1160, 4), quint64(0x30));
    const int five = 1164 + 16 * 4;
    QCOMPARE(five, 1228);
    QCOMPARE(read32(b, five), 33301234);
    QCOMPARE(read32(b, five + 4), -22560000);
    QCOMPARE(b.mid(five + 8, 8), cp("ворота") + QByteArray(2, '\0'));
    QCOMPARE(b.mid(five + 16, 16), b.mid(five, 16)); // the editors kept their texts
    QCOMPARE(ReadField(b, 1676, 2), 65000u);

    run(m, "CPListBox=0;click:DeleteCPButton");
    b = encoded(m);
    QCOMPARE(ReadField(b, 1160, 4), quint64(0x20));
    QCOMPARE(b.mid(1228, 16), QByteArray(16, '\0'));
}

// Bit 31 lists point 32, read from 1660..1675; clear bits are not read.
void TstGeozones::lastPointDecoded()
{
    QByteArray bytes = le32(qint64(1) << 31);
    // Filler in the 31 records whose bits are clear: a decoder that read them would list them or
    // fail checkConsistent.
    bytes += QByteArray(16 * 31, '\x55');
    bytes += le32(-33305000) + le32(22560000) + cp("конец") + QByteArray(3, '\0');
    QCOMPARE(bytes.size(), 1676 - 1160);
    ConfigModel m;
    DecodeConfigBlock(m, BlockWith(1160, bytes));
    checkConsistent(m);
    QCOMPARE(m.state("CPListBox").items, QStringList{"КТ №32 / конец"});
    QCOMPARE(m.state("CPGroupBox").caption, QStringLiteral(" Контрольная точка № 32 "));
    QCOMPARE(m.state("MaskEdit_sh").text, QStringLiteral("55°30.5000S"));
    QCOMPARE(m.state("MaskEdit_dl").text, QStringLiteral(" 37°36.0000E"));
    QCOMPARE(m.state("CPCommentEdit").text, QStringLiteral("конец"));
    QCOMPARE(m.table(ControlPointTableName).current, 31);
    const QByteArray out = encoded(m);
    QCOMPARE(out.mid(1164, 16 * 31), QByteArray(16 * 31, '\0'));
    // 31 * 16 = 496 filler bytes are written as zeros, while the mask and point 32 go back
    // unchanged.
    QVERIFY(DescribeNormalisation(m, BlockWith(1160, bytes))
                .contains("bytes 1160..1675: 496 of its bytes are written otherwise than the "
                          "block holds them (the first at offset 1164: 55, written as 00)"));
    QCOMPARE(out.mid(1660, 16), bytes.mid(4 + 16 * 31));
}

// Changing the editors of a selected point changes that point; typing a
// new number leaves it.
void TstGeozones::editingASelectedPoint()
{
    ConfigModel m;
    run(m, "InputNumberCPEdit=3;CPCommentEdit=старт;click:AddCP;CPListBox=0");
    QCOMPARE(m.state("CPGroupBox").caption, QStringLiteral(" Контрольная точка № 03 "));
    QVERIFY(m.state("DeleteCPButton").enabled);
    run(m, "MaskEdit_sh=10°00.0000N;CPCommentEdit=финиш");
    checkConsistent(m);
    QCOMPARE(m.state("CPListBox").items, QStringList{"КТ №03 / финиш"});
    QCOMPARE(m.state("CPListBox").index, 0);
    // Point 3 is slot 2, 32 bytes in; 10° is 6000000.
    QCOMPARE(read32(encoded(m), 1164 + 32), 6000000);

    run(m, "InputNumberCPEdit=4");
    // A typed number is shown as typed, a selected point's with two digits. Dropping the selection
    // is what keeps the next edits out of point 3.
    QCOMPARE(m.state("CPGroupBox").caption, QStringLiteral(" Контрольная точка №4 "));
    QCOMPARE(m.state("CPListBox").index, -1);
    run(m, "CPCommentEdit=другая;click:AddCP");
    QCOMPARE(m.state("CPListBox").items, (QStringList{"КТ №03 / финиш", "КТ №04 / другая"}));
}

void TstGeozones::resetEmptiesEverything()
{
    ConfigModel m;
    run(m, "NumberGeoZoneCheckBox1=1;click:TypeGeoZoneLabel1;RadEdit1=100;DopuskGeoEdit1=5;"
           "InputNumberCPEdit=2;MaskEdit_sh=10°00.0000N;click:AddCP;CPListBox=0;RadEdit=7");
    ResetConfigDefaults(m);
    checkConsistent(m);
    QCOMPARE(m.state("TypeGeoZoneLabel1").caption, QStringLiteral("прямоугольник"));
    QVERIFY(m.state("MaskSH1").ownVisible);
    QVERIFY(!m.state("RadEdit1").ownVisible);
    QCOMPARE(m.state("RadEdit1").text, QString());
    QCOMPARE(m.state("DopuskGeoEdit1").text, QString());
    QVERIFY(!m.state("NumberGeoZoneCheckBox1").checked);
    QCOMPARE(m.state("LabelKolPoint").caption, QStringLiteral("0"));
    QCOMPARE(m.state("InputNumberCPEdit").text, QString());
    QCOMPARE(m.state("MaskEdit_sh").text, QStringLiteral("  °  .    N"));
    // The zone's editor resets without a hemisphere letter, the control point's with N.
    QCOMPARE(m.state("MaskSH1_t").text, QStringLiteral("  °  .     "));
    QCOMPARE(m.state("RadEdit").text, QStringLiteral("0"));
    QVERIFY(!m.state("DeleteCPButton").enabled);
}

QTEST_GUILESS_MAIN(TstGeozones)
#include "tst_geozones.moc"
