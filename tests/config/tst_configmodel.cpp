/*
 * Drives ConfigModel without a form and checks three things: how control texts and ticks become
 * bytes in a fixed-size block, how those bytes become controls again, and how typing, spinning and
 * leaving a control correct its text. Most tests are table-driven, with a _data slot supplying
 * rows to the slot of the same name, and the test slots that use a model build a fresh one, so no
 * row depends on another. The block tests compare slices at literal offsets, so moving a field in
 * the schema means changing the offsets here too. The last tests cover schema tiling, a small
 * private schema, secrets and changes, and control ids and names.
 */
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlid.h"
#include "config/controlinput.h"
#include "config/fieldchanges.h"

#include "support/encodedblock.h"

#include <QTest>

using namespace tk;

namespace {

// "Name=text;Name=1" edits as the decoder or a paste would set them; a check
// box or group box takes 1 or 0. "~Name" leaves the control (its exit rule).
void apply(ConfigModel &m, const QString &edits)
{
    // Edits run from left to right, so an exit must come after the text it is to correct. Skipping
    // empty parts lets a trailing semicolon or an empty string mean no edit.
    for (const QString &item : edits.split(';', Qt::SkipEmptyParts)) {
        // Leaving is its own step because edit does not apply the exit rules: 250 in hundreds
        // becomes 200 only once the control is left.
        if (item.startsWith('~')) {
            m.leave(item.mid(1));
            continue;
        }
        const QString name = item.section('=', 0, 0);
        // Takes everything after the first equals sign, so "CourseEdit=" gives an empty text and a
        // value may itself contain an equals sign.
        const QString value = item.section('=', 1);
        // The kind comes from the model, so the same "=1" is a tick, a combo box index or plain
        // text depending on the control named.
        const ControlKind kind = m.state(name).kind;
        if (kind == ControlKind::CheckBox || kind == ControlKind::GroupBox)
            m.setChecked(name, value == "1");
        else if (kind == ControlKind::ComboBox)
            m.setIndex(name, value.toInt());
        else
            m.edit(name, value);
    }
}

} // namespace

// Qt Test finds these slots through the meta-object and pairs each _data slot with its test by
// name, so a renamed test needs its _data slot renamed with it. The class has no fields; whatever
// a test needs it builds locally.
class TstConfigModel : public QObject
{
    Q_OBJECT
private slots:
    void formValuesEncode();
    void encoding_data();
    void encoding();
    void decoding_data();
    void decoding();
    void editing_data();
    void editing();
    void keyFilters_data();
    void keyFilters();
    void roundTrip();
    void resetToDefaults();
    void notANumberStopsEncoding();
    void stretchesTileTheBlock();
    void addressAndOperatorFields();
    void secretsAndChanges();
    void controlIdsAreTheModelsIds();
    void unknownNamesAreTold();
};

// Encodes a model nobody has touched, which pins the starting values of the form as well as the
// layout of the block.
void TstConfigModel::formValuesEncode()
{
    ConfigModel m;
    const QByteArray block = encoded(m);
    QCOMPARE(block.size(), ConfigBlock::Size);
    QCOMPARE(block.first(6).toHex(' '), QByteArray("47 46 43 24 02 02"));
    QCOMPARE(block.at(18), char(1));
    // Words are stored low byte first: 3c 00 is 60 and 2c 01 is 0x012c, or 300, the two ignition
    // periods. The distance word 0a 00 is 10 units, not 10 in the distance's own measure. The
    // single bytes 0a and 18 are course 10 and report 24.
    QCOMPARE(block.mid(19, 8).toHex(' '), QByteArray("3c 00 2c 01 0a 00 0a 18"));
    QCOMPARE(block.mid(14, 4), QByteArray("0000")); // a blank PIN
    QVERIFY(ConfigBlock::checksumMatches(block));
    QVERIFY(ConfigBlock::versionMismatch(block).isEmpty());
}

// The length of the bytes column decides how much of the block is compared, so a row checks only
// its own field and, where zeros are appended, the padding after it.
void TstConfigModel::encoding_data()
{
    QTest::addColumn<bool>("hundreds");
    QTest::addColumn<QString>("edits");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // The edits in these groups still hold their texts; it is the missing ticks that make all
    // eight bytes from 19 to 26 zero.
    QTest::newRow("groups unticked leave zeros")
        << false
        << "SendMessageTimeGroupBox=0;SendMessageDistanceGroupBox=0;SendMessageCourseGroupBox=0;"
           "ReportMessageGroupBox=0"
        << 19 << QByteArray(8, '\0');
    QTest::newRow("empty edit in a ticked group")
        << false << "CourseEdit=" << 25 << QByteArray(1, '\0');
    // The word holds the distance divided by the unit: 150 / 10 = 15, stored as 0f 00.
    QTest::newRow("distance in tens")
        << false << "SendMessageDistanceTravelEdit=150" << 23 << QByteArray::fromHex("0f00");
    // Leaving rounds 250 to 200 first, and 200 / 100 = 2 is what gets stored.
    QTest::newRow("distance in hundreds, rounded on exit")
        << true << "SendMessageDistanceTravelEdit=250;~SendMessageDistanceTravelEdit" << 23
        << QByteArray::fromHex("0200");
    QTest::newRow("distance 1000 in hundreds")
        << true << "SendMessageDistanceTravelEdit=1000" << 23 << QByteArray::fromHex("0a00");
    // The decimal separator is a comma and the value is stored in tenths: 2,5 becomes 25, or 0x19,
    // in a two-byte field.
    QTest::newRow("harsh acceleration 2,5")
        << false << "ValueSharpAccelerationEdit=2,5" << 81 << QByteArray::fromHex("1900");
    // This field counts hundredths in a single byte: 0,3 is 30, or 0x1e. The next row, 2,55, is
    // 255 and fills the byte, which is why the edit allows no more.
    QTest::newRow("move time 0,3")
        << false << "TimeFactMoveEdit=0,3" << 86 << QByteArray::fromHex("1e");
    QTest::newRow("move time 2,55")
        << false << "TimeFactMoveEdit=2,55" << 86 << QByteArray::fromHex("ff");
    // The fuel ticks share one byte, a bit each; 0x22 has bits 1 and 5 set.
    QTest::newRow("diesel and hydrogen")
        << false << "DieselCheckBox=1;HydrogenCheckBox=1" << 56 << QByteArray::fromHex("22");
    // The text field is 24 bytes, 31 to 54, so 17 characters are followed by seven zeros, up to
    // the vehicle type at 55.
    QTest::newRow("17-character VIN") << false << "numberTC=XTA21099043576812" << 31
                                      << QByteArray("XTA21099043576812") + QByteArray(7, '\0');
    // A blank in the middle of the mask keeps its place and is written as the character 0, so the
    // digits after it do not shift.
    QTest::newRow("PIN blanks stored as 0")
        << false << "PINCodeMaskEdit=12 4" << 14 << QByteArray("1204");
    QTest::newRow("vehicle type") << false << "TypeTCComboBox=5" << 55 << QByteArray::fromHex("05");
    QTest::newRow("accelerometer check off")
        << false << "FuncControlAcceleromCheckBox=0" << 85 << QByteArray::fromHex("00");
    // 4800 is 0x12c0, too large for one byte, and again the low byte comes first.
    QTest::newRow("radio mute 16 bits")
        << false << "InstalRadioMuteEdit=4800" << 59 << QByteArray::fromHex("c012");
}

// The unit is set before the edits because the exit rule and the stored count both depend on it.
// Comparing hex strings makes a failed row print readable bytes.
void TstConfigModel::encoding()
{
    QFETCH(bool, hundreds);
    QFETCH(QString, edits);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    ConfigModel m;
    m.setDistanceInHundreds(hundreds);
    apply(m, edits);
    QCOMPARE(encoded(m).mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

// Bytes a patch does not mention stay zero, and a row checks only the controls it names.
void TstConfigModel::decoding_data()
{
    QTest::addColumn<QByteArray>("patch"); // "offset:hex" pairs over a zero block
    QTest::addColumn<QString>("expected"); // "Name=text" or "Name=1/0" for ticks

    // Zero bytes untick the groups, and the edits get usable texts (5, 5, 10, 20, 24) instead of
    // 0. These are not the starting values of the form, where the ignition periods are 60 and 300.
    QTest::newRow("all reporting fields zero")
        << QByteArray("")
        << "SendMessageTimeGroupBox=0;SendMessageIGNOnEdit=5;SendMessageIGNOffEdit=5;"
           "SendMessageDistanceGroupBox=0;SendMessageDistanceTravelEdit=10;"
           "SendMessageCourseGroupBox=0;CourseEdit=20;ReportMessageGroupBox=0;ReportMessageEdit=24";
    // The tick follows the ignition-on period at 19. With that at zero the group is off, and the
    // stored 300 at 21 is dropped in favour of 5.
    QTest::newRow("ignition off period alone")
        << QByteArray("21:2c01")
        << "SendMessageTimeGroupBox=0;SendMessageIGNOnEdit=5;SendMessageIGNOffEdit=5";
    QTest::newRow("reporting fields set")
        << QByteArray("19:3c00 21:2c01 23:0f00 25:0a 26:18 198:01")
        << "SendMessageTimeGroupBox=1;SendMessageIGNOnEdit=60;SendMessageIGNOffEdit=300;"
           "SendMessageDistanceGroupBox=1;SendMessageDistanceTravelEdit=150;"
           "SendMessageCourseGroupBox=1;CourseEdit=10;ReportMessageEdit=24";
    // The reverse scaling drops needless decimals: 0x64 is 100 tenths and shows as 10, not 10,0,
    // while 0x1e is 30 hundredths and shows as 0,3.
    QTest::newRow("scaled decimals") << QByteArray("81:6400 83:1900 86:1e")
                                     << "ValueSharpAccelerationEdit=10;ValueHeavyBrakingEdit=2,5;"
                                        "TimeFactMoveEdit=0,3";
    // A nonzero byte is not enough for a tick: 2 reads as off.
    QTest::newRow("flag decoded only from 1")
        << QByteArray("85:02") << "FuncControlAcceleromCheckBox=0";
    // All 24 bytes are used and no zero ends the text, so the decoder has to stop at the field
    // size. The result is also longer than the 17 characters a user edit is cut to, so decoding
    // must not apply that limit.
    QTest::newRow("VIN without terminator")
        << QByteArray("31:" + QByteArray("ABCDEFGHJKLMNPRSTUVWXYZ1").toHex())
        << "numberTC=ABCDEFGHJKLMNPRSTUVWXYZ1";
    // Stored values pass through the maximum of each control: 0xc8 is 200 and becomes 130, 9
    // becomes 5, and 0xffff is 65535 and becomes 65000.
    QTest::newRow("values above the maximum corrected")
        << QByteArray("71:c8 64:09 57:ffff")
        << "ValueSpeedUpEdit1=130;LenCountRecordDTPEdit=5;"
           "OdometrEdit=65000";
    QTest::newRow("bits and PIN") << QByteArray("56:22 14:31323334")
                                  << "DieselCheckBox=1;HydrogenCheckBox=1;BenzinCheckBox=0;"
                                     "PINCodeMaskEdit=1234";
}

void TstConfigModel::decoding()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, expected);
    // This block lacks the lead bytes that formValuesEncode expects, so the rows rely on
    // DecodeConfigBlock filling the controls without insisting on them.
    QByteArray block(ConfigBlock::Size, '\0');
    for (const QString &p : QString::fromLatin1(patch).split(' ', Qt::SkipEmptyParts)) {
        const QByteArray bytes = QByteArray::fromHex(p.section(':', 1).toLatin1());
        // Replaces exactly as many bytes as the patch supplies, so the block keeps its size and
        // later offsets still point at the right fields.
        block.replace(p.section(':', 0, 0).toInt(), bytes.size(), bytes);
    }
    ConfigModel m;
    DecodeConfigBlock(m, block);
    for (const QString &item : expected.split(';')) {
        const QString name = item.section('=', 0, 0);
        const QString value = item.section('=', 1);
        const ControlState &s = m.state(name);
        // Anything that is not a tick is compared by its text, so a combo box listed here would be
        // checked by text and not by index.
        if (s.kind == ControlKind::CheckBox || s.kind == ControlKind::GroupBox)
            QVERIFY2(s.checked == (value == "1"), qPrintable(name));
        else
            QCOMPARE(s.text, value);
    }
}

// Each row: control, the starting text, the action, the text after it.
void TstConfigModel::editing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("hundreds");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action"); // "exit", "up", "down", or "set:TEXT"
    QTest::addColumn<QString>("result");

    const QString ign = "SendMessageIGNOnEdit";
    const QString dist = "SendMessageDistanceTravelEdit";
    // The maximum acts as soon as the text changes. Minimums, rounding and the value for an empty
    // edit mostly wait for the exit, so a small first digit can stand while a longer number is
    // being typed.
    QTest::newRow("max on change") << ign << false << ""
                                   << "set:70000"
                                   << "64800";
    // Empty and too small are separate cases: an empty edit returns to 60, while 4 is only raised
    // to 5.
    QTest::newRow("empty exit") << ign << false << ""
                                << "exit"
                                << "60";
    QTest::newRow("4 or less on exit") << ign << false << "4"
                                       << "exit"
                                       << "5";
    QTest::newRow("tens: 9 or less") << dist << false << "9"
                                     << "exit"
                                     << "10";
    // Ties go to the even multiple: 145 is 14.5 tens and becomes 14, giving 140, while 155 is 15.5
    // tens and becomes 16, giving 160. Ordinary half-up rounding would turn 145 into 150 and fail
    // here.
    QTest::newRow("tens: tie to even down") << dist << false << "145"
                                            << "exit"
                                            << "140";
    QTest::newRow("tens: tie to even up") << dist << false << "155"
                                          << "exit"
                                          << "160";
    // The same tie rule in the larger unit: 2.5 hundreds becomes 2.
    QTest::newRow("hundreds: tie to even") << dist << true << "250"
                                           << "exit"
                                           << "200";
    QTest::newRow("hundreds: below 100") << dist << true << "99"
                                         << "exit"
                                         << "100";
    QTest::newRow("hundreds: empty") << dist << true << ""
                                     << "exit"
                                     << "1000";
    QTest::newRow("tens spin up") << dist << false << "100"
                                  << "up"
                                  << "110";
    // Spinning is circular, and the low end depends on the unit: up from 2000 gives 10 in tens,
    // and down from 100 gives 2000 in hundreds.
    QTest::newRow("tens spin wraps up") << dist << false << "2000"
                                        << "up"
                                        << "10";
    QTest::newRow("hundreds spin wraps down") << dist << true << "100"
                                              << "down"
                                              << "2000";
    QTest::newRow("course wraps up") << "CourseEdit" << false << "180"
                                     << "up"
                                     << "5";
    QTest::newRow("course wraps down") << "CourseEdit" << false << "5"
                                       << "down"
                                       << "180";
    // An empty edit spins up to the low end of its range, here 5. This is not general: the
    // hundredths edit below goes from empty to 1, not to 0,01.
    QTest::newRow("course empty up") << "CourseEdit" << false << ""
                                     << "up"
                                     << "5";
    // Zero is a value of its own and survives the exit, though 15 is raised to the minimum of 20
    // and an empty edit becomes 60. A plain lower bound would break this row.
    QTest::newRow("speed: 0 stays") << "ValueSpeedUpEdit1" << false << "0"
                                    << "exit"
                                    << "0";
    QTest::newRow("speed: below 20") << "ValueSpeedUpEdit1" << false << "15"
                                     << "exit"
                                     << "20";
    QTest::newRow("speed: empty") << "ValueSpeedUpEdit1" << false << ""
                                  << "exit"
                                  << "60";
    QTest::newRow("low speed: 4 or less") << "ValueSpeedDownEdit3" << false << "4"
                                          << "exit"
                                          << "5";
    // Unlike the minimums above, this one acts on the change itself, without waiting for the exit.
    QTest::newRow("sample length 0 becomes 1") << "LenCountRecordDTPEdit" << false << ""
                                               << "set:0"
                                               << "1";
    // Rounds to hundreds although the distance unit is tens in this row, so the rule belongs to
    // the control and not to that setting.
    QTest::newRow("radio mute rounded") << "InstalRadioMuteEdit" << false << "250"
                                        << "exit"
                                        << "200";
    QTest::newRow("decimal max") << "ValueSharpAccelerationEdit" << false << ""
                                 << "set:150"
                                 << "100";
    QTest::newRow("decimal below 1") << "ValueSharpAccelerationEdit" << false << "0,5"
                                     << "exit"
                                     << "1";
    QTest::newRow("decimal spin step") << "ValueSharpAccelerationEdit" << false << "2,5"
                                       << "up"
                                       << "2,6";
    QTest::newRow("decimal spin wraps") << "ValueSharpAccelerationEdit" << false << "100"
                                        << "up"
                                        << "1";
    // The range is 1 to 255 hundredths, so the step past 2,55 wraps to 0,01 and not to zero.
    QTest::newRow("hundredths spin wraps") << "TimeFactMoveEdit" << false << "2,55"
                                           << "up"
                                           << "0,01";
    QTest::newRow("hundredths spin down") << "TimeFactMoveEdit" << false << "0,3"
                                          << "down"
                                          << "0,29";
    QTest::newRow("hundredths empty up") << "TimeFactMoveEdit" << false << ""
                                         << "up"
                                         << "1";
    QTest::newRow("hundredths max") << "TimeFactMoveEdit" << false << ""
                                    << "set:3"
                                    << "2,55";
    QTest::newRow("stop time 0") << "TimeFactStoppedEdit" << false << "0"
                                 << "exit"
                                 << "1";
    QTest::newRow("stop time empty") << "TimeFactStoppedEdit" << false << ""
                                     << "exit"
                                     << "15";
    QTest::newRow("VIN upper case") << "numberTC" << false << ""
                                    << "set:xta210"
                                    << "XTA210";
    // The 20 letters are cut to 17. Decoding does not cut like this and can leave 24 characters in
    // the same control.
    QTest::newRow("user edit cut to length") << "numberTC" << false << ""
                                             << "set:ABCDEFGHJKLMNPRSTUVW"
                                             << "ABCDEFGHJKLMNPRST";
    QTest::newRow("history maximum keeps 20000") << "TimeRecordInfoBeforeDTPEdit" << false << ""
                                                 << "set:20000"
                                                 << "20000";
}

void TstConfigModel::editing()
{
    QFETCH(QString, control);
    QFETCH(bool, hundreds);
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, result);
    ConfigModel m;
    m.setDistanceInHundreds(hundreds);
    // Places the starting text before the action under test, which is then expected to do the
    // correcting. The unit is already set, since the distance rules read it.
    m.setText(control, start);
    // Whatever is not exit, up or down is taken as "set:TEXT", and mid(4) drops the "set:". A
    // misspelt action would therefore be typed in as text, not reported.
    if (action == "exit")
        m.leave(control);
    else if (action == "up" || action == "down")
        m.spin(control, action == "up");
    else
        m.edit(control, action.mid(4));
    QCOMPARE(m.state(control).text, result);
}

// Text and caret describe the edit before the key, and the result is the whole text after it.
void TstConfigModel::keyFilters_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result"); // empty: refused

    const QString accel = "ValueSharpAccelerationEdit";
    QTest::newRow("comma first refused") << accel << "" << 0 << ","
                                         << "";
    // A point is accepted as the decimal separator but entered as a comma, the form the scaled
    // fields are read in.
    QTest::newRow("point after one digit is a comma") << accel << "2" << 1 << "."
                                                      << "2,";
    // A fraction is allowed only after a single digit, so 2,5 can be typed but 25,5 cannot.
    QTest::newRow("comma after two digits refused") << accel << "25" << 2 << ","
                                                    << "";
    QTest::newRow("one digit after the comma") << accel << "2," << 2 << "5"
                                               << "2,5";
    QTest::newRow("second digit after the comma refused") << accel << "2,5" << 3 << "1"
                                                          << "";
    QTest::newRow("letter refused") << accel << "2" << 1 << "a"
                                    << "";
    QTest::newRow("digits only") << "OdometrEdit"
                                 << "36" << 2 << "x"
                                 << "";
    QTest::newRow("digit accepted") << "OdometrEdit"
                                    << "36" << 2 << "0"
                                    << "360";
    QTest::newRow("length reached") << "OdometrEdit"
                                    << "36000" << 5 << "1"
                                    << "";
    // The length limit must not block keys that shorten the text, or a full edit could never be
    // corrected.
    QTest::newRow("backspace at length") << "OdometrEdit"
                                         << "36000" << 5 << "\b"
                                         << "3600";
    QTest::newRow("VIN letter upper-cased") << "numberTC"
                                            << "X" << 1 << "t"
                                            << "XT";
    // I, O and Q are refused in either case, so the filter has to treat a lower-case key like its
    // capital.
    QTest::newRow("VIN refuses I") << "numberTC"
                                   << "X" << 1 << "i"
                                   << "";
    QTest::newRow("VIN refuses O") << "numberTC"
                                   << "X" << 1 << "O"
                                   << "";
    QTest::newRow("VIN refuses Q") << "numberTC"
                                   << "X" << 1 << "q"
                                   << "";
    // Being a letter is not enough; the key has to be a Latin one.
    QTest::newRow("VIN refuses Cyrillic") << "numberTC"
                                          << "X" << 1 << "Ж"
                                          << "";
    // A mask's blanks are places to fill, not length used up.
    QTest::newRow("PIN first digit") << "PINCodeMaskEdit"
                                     << "    " << 0 << "1"
                                     << "   1";
    // New digits enter at the right and push the others left into the blanks: " 123" and 4 give
    // "1234". Once no blank is left, the next digit is refused.
    QTest::newRow("PIN fills from the right") << "PINCodeMaskEdit"
                                              << " 123" << 4 << "4"
                                              << "1234";
    QTest::newRow("PIN full") << "PINCodeMaskEdit"
                              << "1234" << 4 << "5"
                              << "";
    QTest::newRow("PIN letter") << "PINCodeMaskEdit"
                                << "    " << 0 << "a"
                                << "";
    // Delete leaves a hole where the digit stood, and the others stay put. Backspace at the end,
    // in the next row, closes up instead and moves the blank to the left.
    QTest::newRow("PIN delete blanks the place") << "PINCodeMaskEdit"
                                                 << "1234" << 1 << QString(QChar(0x7F)) << "1 34";
    QTest::newRow("PIN backspace") << "PINCodeMaskEdit"
                                   << "1234" << 4 << "\b"
                                   << " 123";
}

// typeKey gets the text and caret as arguments, so the control's own text is not set first. A
// refusal returns nothing and is compared as an empty string, so an accepted key that emptied the
// edit would look the same; no row should rely on that case.
void TstConfigModel::keyFilters()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, key);
    QFETCH(QString, result);
    ConfigModel m;
    const auto typed = m.typeKey(control, text, caret, key.at(0));
    QCOMPARE(typed ? typed->text : QString(), result);
}

// Compares bytes, not texts, because texts may differ legitimately: the unticked course group is
// stored as zero and decodes to another course text, yet encodes to zero again.
void TstConfigModel::roundTrip()
{
    ConfigModel a;
    apply(a, "PINCodeMaskEdit=4321;SendMessageIGNOnEdit=45;SendMessageCourseGroupBox=0;"
             "numberTC=XTA21099043576812;TypeTCComboBox=13;GazCheckBox=1;OdometrEdit=1200;"
             "ValueSpeedUpEdit1=90;ValueSpeedDownEdit1=30;ValueSharpAccelerationEdit=3,7;"
             "TimeFactMoveEdit=1,25;FuncControlAcceleromCheckBox=0;TimeFactStoppedEdit=200");
    const QByteArray first = encoded(a);
    ConfigModel b;
    DecodeConfigBlock(b, first);
    QCOMPARE(encoded(b).toHex(), first.toHex());
    QCOMPARE(b.state("TypeTCComboBox").index, 13);
    QVERIFY(!b.state("SendMessageCourseGroupBox").checked);
    // Decoding must also carry the tick over to the edit inside the group, which is disabled while
    // the group is off.
    QVERIFY(!b.state("CourseEdit").enabled);
    QCOMPARE(b.state("ValueSharpAccelerationEdit").text, QStringLiteral("3,7"));
}

void TstConfigModel::resetToDefaults()
{
    ConfigModel m;
    // Moves the controls away from their defaults first, so that the checks below show the reset
    // doing the work.
    apply(m, "PINCodeMaskEdit=1234;OdometrEdit=100;SendMessageTimeGroupBox=0;numberTC=ABC;"
             "TypeTCComboBox=3;DieselCheckBox=1;FuncControlAcceleromCheckBox=0");
    // The PIN is supplied by the caller and replaces the one in the form, while the other values
    // come from the reset itself.
    ResetConfigDefaults(m, {.simPin = "7777"});
    QCOMPARE(m.state("PINCodeMaskEdit").text, QStringLiteral("7777"));
    QCOMPARE(m.state("OdometrEdit").text, QStringLiteral("3600"));
    QCOMPARE(m.state("TimeRecordInfoBeforeDTPEdit").text, QStringLiteral("2000"));
    QCOMPARE(m.state("numberTC").text, QString());
    QCOMPARE(m.state("TypeTCComboBox").index, 0);
    QVERIFY(!m.state("DieselCheckBox").checked);
    QVERIFY(m.state("FuncControlAcceleromCheckBox").checked);
    QVERIFY(!m.state("SendMessageTimeGroupBox").checked); // groups keep their ticks
    QCOMPARE(m.state("SendMessageDistanceTravelEdit").text, QStringLiteral("100"));
    // The reset selects protocol item 1, whose unit is tens, and the distance
    // gets that unit's reset value.
    m.setDistanceInHundreds(true);
    ResetConfigDefaults(m);
    QVERIFY(!m.DistanceInHundreds());
    QCOMPARE(m.state("SendMessageDistanceTravelEdit").text, QStringLiteral("100"));
}

// A failed encoding returns false, leaves the caller's block as it was, and gives a message
// containing the Russian wording checked below. The sentinel bytes would reveal a partly written
// block.
void TstConfigModel::notANumberStopsEncoding()
{
    ConfigModel m;
    m.setText("OdometrEdit", "12a"); // pasted past the key filter
    QByteArray block("untouched");
    QString error;
    QVERIFY(!EncodeConfigBlock(m, block, &error));
    QCOMPARE(block, QByteArray("untouched"));
    QVERIFY2(error.contains("Сохранять данные каждые"), qPrintable(error));
}

// Walks the product schema and requires stretches and rows to follow one another without gap or
// overlap, from byte 0 up to the checksum. A field added or resized without moving its neighbours
// fails here.
void TstConfigModel::stretchesTileTheBlock()
{
    int next = 0;
    for (const Stretch &stretch : ProductSchema().stretches) {
        QCOMPARE(stretch.begin, next);
        // The end of a stretch is its last byte, not one past it, hence the + 1 here and in the
        // check after the rows.
        next = stretch.end + 1;
        // A stretch may have no rows; its range still counts towards the tiling, but there is
        // nothing inside to check.
        if (stretch.rows.empty())
            continue;
        int offset = stretch.begin;
        for (const FieldRow &row : stretch.rows) {
            QVERIFY2(row.offset == offset,
                     qPrintable(QString("%1 at %2").arg(stretch.name).arg(row.offset)));
            QVERIFY(row.size > 0);
            offset += row.size;
        }
        QCOMPARE(offset, stretch.end + 1);
    }
    QCOMPARE(next, ConfigBlock::ChecksumOffset);
}

// The server address and operator entries of later stretches, on a table of
// their own: address text at 200, two operator entries at 232 and 239.
namespace {
constexpr ControlDeclaration AddressControls[] = {
    {.name = "IPTelematServerMaskEdit",
     .kind = ControlKind::MaskEdit,
     .mask = "!999\\.999\\.999\\.999;1;0"},
    {.name = "PortTelematServerMaskEdit", .kind = ControlKind::MaskEdit, .mask = "!99999;1;0"},
    {.name = "MCCEdit1"},
    {.name = "MNCEdit1"},
    {.name = "MCCEdit2"},
    {.name = "MNCEdit2"},
};
// Each row gives offset, size and field. The sizes fill the stretch exactly: 200 + 32 = 232, + 7 =
// 239, + 7 = 246, one past its last byte, 245.
constexpr FieldRow AddressRows[] = {
    {200, 32, AddressField{"IPTelematServerMaskEdit", "PortTelematServerMaskEdit"}},
    {232, 7, OperatorField{"MCCEdit1", "MNCEdit1"}},
    {239, 7, OperatorField{"MCCEdit2", "MNCEdit2"}},
};
constexpr Stretch AddressStretches[] = {{"test", 200, 245, AddressRows, AddressControls}};
constexpr ConfigSchema AddressSchema{AddressStretches};
} // namespace

void TstConfigModel::addressAndOperatorFields()
{
    ConfigModel m(AddressSchema);
    QCOMPARE(m.state("IPTelematServerMaskEdit").text, QStringLiteral("   .   .   .   "));

    QByteArray block = encoded(m); // an untouched pair is all zeros in its digits
    // Fifteen address characters, a colon and five port digits make 21, and 11 zero bytes fill the
    // field to 32. Blanks in the masks are written as the character 0, but the dots stay.
    QCOMPARE(block.mid(200, 32), QByteArray("000.000.000.000:00000") + QByteArray(11, '\0'));
    // Empty operator edits are stored as zero bytes, not as spaces or 0 characters.
    QCOMPARE(block.mid(232, 14), QByteArray(14, '\0'));

    // Each group of a "!" mask takes its value right-aligned.
    QCOMPARE(SetControlValue(m, "IPTelematServerMaskEdit", "192.168.1.10"), QString());
    QCOMPARE(m.state("IPTelematServerMaskEdit").text, QStringLiteral("192.168.  1. 10"));
    // SetControlValue returns the reason for a refusal, so an empty string means the value was
    // taken.
    QCOMPARE(SetControlValue(m, "PortTelematServerMaskEdit", "5000"), QString());
    QCOMPARE(m.state("PortTelematServerMaskEdit").text, QStringLiteral(" 5000"));
    m.edit("MCCEdit1", "250");
    m.edit("MNCEdit1", "1");
    m.edit("MNCEdit2", "99");
    block = encoded(m);
    QCOMPARE(block.mid(200, 22), QByteArray("192.168.001.010:05000") + '\0');
    // An entry is three characters for each of the two codes and a closing zero. A short code is
    // padded on the left with spaces, so 1 is stored as 20 20 31.
    QCOMPARE(block.mid(232, 7).toHex(' '), QByteArray("32 35 30 20 20 31 00"));
    // The two codes are stored independently: the empty one is three zeros beside " 99". The
    // explicit length is needed because the literal would otherwise end at its first zero.
    QCOMPARE(block.mid(239, 7), QByteArray("\0\0\0 99\0", 7));

    ConfigModel back(AddressSchema);
    DecodeConfigBlock(back, block);
    // The padding is not undone: zeros that filled blanks come back as digits, and the spaces of
    // the short code remain. The texts differ from those first entered, but they encode to the
    // same bytes.
    QCOMPARE(back.state("IPTelematServerMaskEdit").text, QStringLiteral("192.168.001.010"));
    QCOMPARE(back.state("PortTelematServerMaskEdit").text, QStringLiteral("05000"));
    QCOMPARE(back.state("MCCEdit1").text, QStringLiteral("250"));
    QCOMPARE(back.state("MNCEdit1").text, QStringLiteral("  1"));
    QCOMPARE(back.state("MCCEdit2").text, QString());
    QCOMPARE(encoded(back).toHex(), block.toHex());
    // What show prints, set takes back without a change.
    QCOMPARE(SetControlValue(back, "IPTelematServerMaskEdit", "192.168.001.010"), QString());
    QCOMPARE(SetControlValue(back, "PortTelematServerMaskEdit", "05000"), QString());
    QCOMPARE(encoded(back).toHex(), block.toHex());
}

// The secrets are named by their rules, so a new password edit is one too;
// a change lists old and new values and marks a secret's.
void TstConfigModel::secretsAndChanges()
{
    ConfigModel m;
    // The comparison covers the whole list and its order, so adding or moving a secret control
    // means updating it here.
    QCOMPARE(SecretControls(m), QStringList({"PINCodeMaskEdit", "ParrolAPNEdit", "ParolSMSMaskEdit",
                                             "AssistedParolEdit", "DiffParolEdit"}));
    const QByteArray before = encoded(m);
    QVERIFY(SetControlValue(m, "PINCodeMaskEdit", "1234").isEmpty());
    QVERIFY(SetControlValue(m, "SendMessageIGNOnEdit", "90").isEmpty());
    const QList<FieldChange> changes = BlockChanges(before, encoded(m), {});
    // Exactly two entries: only the edited controls are listed, with no entry for the checksum.
    // The indexed checks below also rely on the PIN coming before the ignition period.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0].name, "PINCodeMaskEdit");
    // The change carries the actual value even for a secret, so code that displays changes has to
    // look at the secret flag.
    QCOMPARE(changes[0].after, "1234");
    QVERIFY(changes[0].secret);
    QCOMPARE(changes[1].name, "SendMessageIGNOnEdit");
    QCOMPARE(changes[1].before, "60");
    QCOMPARE(changes[1].after, "90");
    QVERIFY(!changes[1].secret);
}

// The compile-time ids number the controls as the product's model does.
void TstConfigModel::controlIdsAreTheModelsIds()
{
    ConfigModel m;
    const QStringList &names = m.controlNames();
    int count = 0;
    // Ids run on through the tables in order. Comparing the totals first makes sure the loop below
    // covers every declared control and not just a matching beginning.
    for (std::span<const ControlDeclaration> table : ProductControlTables)
        count += int(table.size());
    QCOMPARE(count, names.size());
    for (int id = 0; id < names.size(); ++id)
        QCOMPARE(QString(ControlId{id}), names[id]);
    // The index worked out from the name at compile time must equal the one the model looks up at
    // run time.
    QCOMPARE(m.idOf(Control("UseDigInComboBox4")), Control("UseDigInComboBox4").index);
    // The template names a numbered family, here MaskSH with numbers 1 to 5, and the argument
    // picks a member by its number, not by a zero-based position.
    QCOMPARE(QString(NumberedControl<"MaskSH", 1, 5>(3)), QStringLiteral("MaskSH3"));
}

// A name known only at run time that the tables lack is refused, naming why,
// and said when the program uses it.
void TstConfigModel::unknownNamesAreTold()
{
    ConfigModel m;
    QCOMPARE(m.click("NoSuchButton"), QStringLiteral("no such control"));
    // Has to come before the call that warns. Qt Test also fails the test if the announced message
    // never appears, so this line checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, "no control named \"NoSuchEdit\"");
    m.setText("NoSuchEdit", "1");
}

// Runs under QCoreApplication alone, so the model has to work without widgets or a display. The
// .moc include below is needed because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TstConfigModel)
#include "tst_configmodel.moc"
