// Analog inputs, digital inputs and outputs, and the layout for the
// terminal type.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldcodec.h"
#include "support/configsteps.h"
#include "support/encodedblock.h"

#include <QTest>

using namespace tk;

namespace {

// Steps as the command line takes them (NAME=VALUE, click:NAME); "program:NAME=VALUE"
// sets a control as the program does, past its enabling.
void run(ConfigModel &m, const QString &steps)
{
    // Empty parts are skipped, so an empty steps string leaves the model as form() made it; the
    // rows with no steps check the starting values that way.
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        if (step.startsWith("program:")) {
            // mid(8) drops the eight characters of "program:". The name ends at the first '=' and
            // the value is whatever follows it, so "program:TimeActiveSignalDigInEdit6=0,55" sets
            // "0,55".
            m.setText(step.mid(8).section('=', 0, 0), step.section('=', 1));
        } else {
            // An empty string from ApplySteps means the step was accepted. A failed QCOMPARE
            // returns from this helper only: the failure is recorded, but the calling test goes on
            // with the remaining steps not applied.
            QCOMPARE(ApplySteps(m, step), QString());
        }
    }
}

// The caller owns the model returned; the tests wrap it in a unique_ptr at once. It is adapted to
// the chosen layout here, because the lists, the enabling and the codes written depend on that.
ConfigModel *form(bool type4816)
{
    auto *m = new ConfigModel;
    m->AdaptToDeviceType(type4816 ? IoVariant::Type4816 : IoVariant::Standard);
    return m;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data. The class is defined in a .cpp file with Q_OBJECT, so the generated .moc has to be
// included at the end.
class TstIoFields : public QObject
{
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void decoding_data();
    void decoding();
    void typingAndSpinning_data();
    void typingAndSpinning();
    void commaPlacement();
    void countersOfAPair();
    void adaptation();
    void offlineKeepsTheConfiguration();
    void resetByLayout();
};

// The rows name an absolute offset in the encoded block and the bytes expected there after the
// steps. Limits, delays and output times are written as whole numbers of tenths, except the delay
// of a counting input 6, which is in hundredths.
void TstIoFields::encoding_data()
{
    QTest::addColumn<bool>("type4816");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // One byte at 1760 comes before the records of the analog inputs. A record takes 8 bytes:
    // lower limit, upper limit and signal change with two bytes each, then averaging and
    // assignment with one each. Input 1 starts at 1761 and input 2 at 1769, which puts the upper
    // limit of input 2 at 1769 + 2 = 1771.
    QTest::newRow("form") << false << "" << 1760
                          << QByteArray::fromHex("03"
                                                 "0000"
                                                 "0000"
                                                 "0000"
                                                 "05"
                                                 "00");
    // 12,3 V is 123 tenths, 0x7b, with the low byte first.
    QTest::newRow("12,3 V") << false << "LowerLimitSignalEdit1=12,3" << 1761
                            << QByteArray::fromHex("7b00");
    QTest::newRow("0,3 V") << false << "UpperLimitSignalEdit2=0,3" << 1771
                           << QByteArray::fromHex("0300");
    // 40 is cut to the limit of 32 V, so 320 tenths are written: 0x0140, low byte first. Input 5
    // starts at 1761 + 4 * 8 = 1793 and its signal change lies 4 bytes further on.
    QTest::newRow("above 32 V") << false << "LimitValueSignalChangesEdit5=40" << 1797
                                << QByteArray::fromHex("4001");
    // Averaging has a lower bound of 0,5. An empty edit is written as that minimum, 5 tenths, and
    // so is the 0 of the next row.
    QTest::newRow("averaging left empty")
        << false << "AveragingIntervalEdit3=" << 1783 << QByteArray::fromHex("05");
    QTest::newRow("averaging below 0,5")
        << false << "AveragingIntervalEdit1=0" << 1767 << QByteArray::fromHex("05");
    QTest::newRow("analog assignment")
        << false << "UseAnalogInputComboBox2=2" << 1776 << QByteArray::fromHex("02");
    QTest::newRow("always 1") << false << "" << 1801 << QByteArray::fromHex("01");
    // In these three bytes digital input n has bit n. 0x83 has bit 7 for the ticked input 7 beside
    // bits 0 and 1 from the start. 0x3d has bit 1 cleared by the click on label 1. 0x0a has bit 3
    // for input 3, while bit 0, the ignition, is cleared.
    QTest::newRow("inputs, levels, restore")
        << false
        << "DigitalInCheckBox7=1;click:ActiveStateDigInLabel1;"
           "ControlRestoreStateDigInIGNCheckBox=0;ControlRestoreStateDigInCheckBox3=1"
        << 1802
        << QByteArray::fromHex("83"
                               "3d"
                               "0a");
    // The ignition has a delay byte at 1805 but no assignment. From 1806 on, a digital input takes
    // two bytes, delay then code, so input n has its delay at 1806 + 2 * (n - 1) and its code one
    // byte later.
    QTest::newRow("ignition delay")
        << false << "TimeActiveSignalDigInIGNEdit=2,5" << 1805 << QByteArray::fromHex("19");
    // List position and code differ here: item 7 of the standard list is written as 11. On type
    // 4816 item 7 of the same control is counter 1 and is written as 7, as the next row shows for
    // input 5.
    QTest::newRow("direction sensor, standard")
        << false << "UseDigInComboBox4=7" << 1813 << QByteArray::fromHex("0b");
    // Counter 1 for input 5 moves input 4 to counter 2.
    QTest::newRow("item 7, type 4816") << true << "UseDigInComboBox5=7" << 1812
                                       << QByteArray::fromHex("0008"
                                                              "0007");
    // Input 4 keeps tenths even while it counts: 0,55 is 5,5 tenths and is rounded up to 6. The
    // program: step is needed because this edit is disabled on type 4816.
    QTest::newRow("tenths for input 4 in counting mode")
        << true << "program:TimeActiveSignalDigInEdit4=0,55" << 1812 << QByteArray::fromHex("06");
    // Input 6 starts on counter 1, code 7, and a counting input 6 has its delay in hundredths:
    // 0,55 becomes 55, 0x37.
    QTest::newRow("DIN6 counting, 0,55")
        << false << "program:TimeActiveSignalDigInEdit6=0,55" << 1816
        << QByteArray::fromHex("37"
                               "07");
    // The assignment has to come first. While input 6 still counts, its delay is limited to 1, so
    // 2,5 would not survive. Item 11 is code 12 and does not count, so the delay goes back to
    // tenths: 25, 0x19.
    QTest::newRow("DIN6 panic button, 2,5")
        << false << "UseDigInComboBox6=11;program:TimeActiveSignalDigInEdit6=2,5" << 1816
        << QByteArray::fromHex("19"
                               "0c");
    // Outputs are numbered from bit 0, unlike the digital inputs: output 4 is bit 3, which gives
    // 0x0b with outputs 1 and 2 already on. The click on label 1 clears bit 0 of the level byte
    // and leaves bit 1.
    QTest::newRow("outputs") << false << "UseDigOutCheckBox4=1;click:ActiveStateDigOutLabel1"
                             << 1820
                             << QByteArray::fromHex("0b"
                                                    "02");
    // An output record has three bytes, a two-byte time and the assignment, starting at 1822 for
    // output 1. Output 2 is therefore at 1825; 25,5 is 255 tenths, and the 02 after it is the
    // assignment it starts with.
    QTest::newRow("output time 25,5") << false << "TimeActiveStateDigOutEdit2=25,5" << 1825
                                      << QByteArray::fromHex("ff00"
                                                             "02");
    // Item 5 is a separator and has no code of its own, so choosing it writes 0.
    QTest::newRow("separator") << false << "UseDigOutComboBox3=5" << 1830
                               << QByteArray::fromHex("00");
}

void TstIoFields::encoding()
{
    QFETCH(bool, type4816);
    QFETCH(QString, steps);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    std::unique_ptr<ConfigModel> m(form(type4816));
    run(*m, steps);
    // Both sides are compared as spaced hex, so that a failure shows the bytes in readable form.
    QCOMPARE(encoded(*m).mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

// These rows go the other way: bytes placed at an offset, then what the named control shows. For a
// combo box that is the index, or "raw N" for a code its list does not have.
void TstIoFields::decoding_data()
{
    QTest::addColumn<bool>("type4816");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");

    QTest::newRow("DIN6 hundredths")
        << false << 1816 << QByteArray::fromHex("3707") << "TimeActiveSignalDigInEdit6"
        << "0,55";
    QTest::newRow("DIN6 tenths") << false << 1816 << QByteArray::fromHex("190c")
                                 << "TimeActiveSignalDigInEdit6"
                                 << "2,5";
    // 0xc8 is 200 hundredths, that is 2, which the limit of a counting input cuts to 1.
    QTest::newRow("DIN6 counting, at most 1")
        << false << 1816 << QByteArray::fromHex("c808") << "TimeActiveSignalDigInEdit6"
        << "1";
    // 0x1e is 30 tenths. With code 0 the input does not count, so 3 stays; with code 7 in the next
    // row the same byte is cut to 1.
    QTest::newRow("DIN4 counting: by the code read")
        << true << 1812 << QByteArray::fromHex("1e00") << "TimeActiveSignalDigInEdit4"
        << "3";
    QTest::newRow("DIN4 to counting: at most 1")
        << true << 1812 << QByteArray::fromHex("1e07") << "TimeActiveSignalDigInEdit4"
        << "1";
    // The standard layout does not count on inputs 4 and 5, whatever the code.
    QTest::newRow("DIN4 code 7 kept, standard")
        << false << 1812 << QByteArray::fromHex("1307") << "TimeActiveSignalDigInEdit4"
        << "1,9";
    QTest::newRow("DIN4 code 11, standard")
        << false << 1813 << QByteArray::fromHex("0b") << "UseDigInComboBox4"
        << "7";
    QTest::newRow("DIN4 code 7, type 4816")
        << true << 1813 << QByteArray::fromHex("07") << "UseDigInComboBox4"
        << "7";
    // The unknown code must not be lost: it is held as a raw value, and decoding() also checks
    // that encoding writes the same byte back.
    QTest::newRow("a code the list lacks")
        << false << 1807 << QByteArray::fromHex("08") << "UseDigInComboBox1"
        << "raw 8";
    QTest::newRow("a long list's code")
        << false << 1819 << QByteArray::fromHex("0e") << "UseDigInComboBox7"
        << "13";
    QTest::newRow("averaging") << false << 1767 << QByteArray::fromHex("c8")
                               << "AveragingIntervalEdit1"
                               << "20";
    // 0xfd has only bit 1 clear, and bit 1 belongs to input 1, so its label shows 0.
    QTest::newRow("level 0") << false << 1803 << QByteArray::fromHex("fd")
                             << "ActiveStateDigInLabel1"
                             << "0";
    // For outputs a set bit reads as OFF; 0x08 is bit 3, output 4.
    QTest::newRow("output OFF") << false << 1821 << QByteArray::fromHex("08")
                                << "ActiveStateDigOutLabel4"
                                << "OFF";
}

void TstIoFields::decoding()
{
    QFETCH(bool, type4816);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    std::unique_ptr<ConfigModel> m(form(type4816));
    // The delay's limit follows the assignment read, not the one shown before.
    m->setIndex("UseDigInComboBox4", type4816 ? 7 : 0);
    const QByteArray block = BlockWith(offset, bytes);
    DecodeConfigBlock(*m, block);
    const ControlState &s = m->state(control);
    const QString actual =
        s.kind == ControlKind::ComboBox
            ? (s.raw ? QStringLiteral("raw %1").arg(*s.raw) : QString::number(s.index))
        : s.kind == ControlKind::Label ? s.caption
                                       : s.text;
    QCOMPARE(actual, shown);
    if (shown.startsWith("raw"))
        QCOMPARE(encoded(*m).mid(offset, bytes.size()), bytes);
}

// Spinning wraps round at both ends of the range, while a value that is too large is cut to the
// maximum. Text with too many decimals is refused.
void TstIoFields::typingAndSpinning_data()
{
    QTest::addColumn<bool>("type4816");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("action"); // "up", "down", or a text typed
    QTest::addColumn<QString>("after");  // empty: refused

    QTest::newRow("analog up from empty") << false << "LowerLimitSignalEdit1"
                                          << ""
                                          << "up"
                                          << "0";
    // The step is 0,1 and the top is 32, so one step up from there wraps to 0.
    QTest::newRow("analog up from 32") << false << "LowerLimitSignalEdit1"
                                       << "32"
                                       << "up"
                                       << "0";
    QTest::newRow("analog up") << false << "LowerLimitSignalEdit1"
                               << "31,9"
                               << "up"
                               << "32";
    QTest::newRow("analog down from 0") << false << "UpperLimitSignalEdit1"
                                        << "0"
                                        << "down"
                                        << "32";
    QTest::newRow("analog down from empty") << false << "UpperLimitSignalEdit1"
                                            << ""
                                            << "down"
                                            << "32";
    QTest::newRow("analog 2 decimals") << false << "LowerLimitSignalEdit1"
                                       << ""
                                       << "1,25"
                                       << "";
    // The averaging range starts at 0,5, so the wrap from 20 lands there and not on 0.
    QTest::newRow("averaging up from 20") << false << "AveragingIntervalEdit1"
                                          << "20"
                                          << "up"
                                          << "0,5";
    QTest::newRow("averaging down from 0,5") << false << "AveragingIntervalEdit1"
                                             << "0,5"
                                             << "down"
                                             << "20";
    QTest::newRow("averaging 12,5") << false << "AveragingIntervalEdit1"
                                    << ""
                                    << "12,5"
                                    << "12,5";
    // Typed key by key "0" would already be "0,5": the value is taken whole.
    QTest::newRow("averaging 0,7") << false << "AveragingIntervalEdit2"
                                   << ""
                                   << "0,7"
                                   << "0,7";
    QTest::newRow("comma before two digits") << false << "TimeActiveStateDigOutEdit1"
                                             << ""
                                             << "0,25"
                                             << "";
    QTest::newRow("plain delay up from 5") << false << "TimeActiveSignalDigInEdit1"
                                           << "5"
                                           << "up"
                                           << "0";
    QTest::newRow("plain delay down from 0") << false << "TimeActiveSignalDigInEdit1"
                                             << "0"
                                             << "down"
                                             << "5";
    QTest::newRow("plain delay above 5") << false << "TimeActiveSignalDigInEdit2"
                                         << ""
                                         << "9"
                                         << "5";
    QTest::newRow("DIN4 counting up") << true << "TimeActiveSignalDigInEdit4"
                                      << "0,5"
                                      << "up"
                                      << "0,6";
    QTest::newRow("DIN4 counting up from 1") << true << "TimeActiveSignalDigInEdit4"
                                             << "1"
                                             << "up"
                                             << "0";
    // The edit is disabled on type 4816, so typing would be refused. "set " takes the program's
    // way in, where only the limit of 1 applies.
    QTest::newRow("DIN4 counting above 1") << true << "TimeActiveSignalDigInEdit4"
                                           << ""
                                           << "set 3"
                                           << "1";
    QTest::newRow("DIN4 disabled on 4816") << true << "TimeActiveSignalDigInEdit4"
                                           << ""
                                           << "0,5"
                                           << "";
    QTest::newRow("DIN4 one decimal") << true << "TimeActiveSignalDigInEdit5"
                                      << ""
                                      << "0,55"
                                      << "";
    QTest::newRow("DIN4 standard up") << false << "TimeActiveSignalDigInEdit4"
                                      << "4,9"
                                      << "up"
                                      << "5";
    // Input 6 steps by 0,01 while it counts; input 4 above steps by 0,1 in the same mode.
    QTest::newRow("DIN6 counting up") << false << "TimeActiveSignalDigInEdit6"
                                      << "0,55"
                                      << "up"
                                      << "0,56";
    QTest::newRow("DIN6 counting down from 0") << false << "TimeActiveSignalDigInEdit6"
                                               << "0"
                                               << "down"
                                               << "1";
    QTest::newRow("output up from 25,5") << false << "TimeActiveStateDigOutEdit1"
                                         << "25,5"
                                         << "up"
                                         << "0";
    QTest::newRow("output down from 0") << false << "TimeActiveStateDigOutEdit1"
                                        << "0"
                                        << "down"
                                        << "25,5";
    // An empty output time steps down to 0, whereas an empty analog limit steps down to its
    // maximum of 32.
    QTest::newRow("output down from empty") << false << "TimeActiveStateDigOutEdit1"
                                            << ""
                                            << "down"
                                            << "0";
    QTest::newRow("output above 25,5") << false << "TimeActiveStateDigOutEdit1"
                                       << ""
                                       << "30"
                                       << "25,5";
}

void TstIoFields::typingAndSpinning()
{
    QFETCH(bool, type4816);
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, after);
    std::unique_ptr<ConfigModel> m(form(type4816));
    // setText works on a disabled control too, so the starting text is in place whatever the
    // layout enables.
    m->setText(control, before);
    if (action == "up" || action == "down") {
        m->spin(control, action == "up");
        QCOMPARE(m->state(control).text, after);
        return;
    }
    if (action.startsWith("set ")) { // the program's change: its change rule only
        m->setText(control, action.mid(4));
        QCOMPARE(m->state(control).text, after);
        return;
    }
    const QString why = SetControlValue(*m, control, action);
    // SetControlValue returns the reason for a refusal, or an empty string when it took the value.
    // The row must agree with that, since an empty "after" stands for a refusal.
    QCOMPARE(why.isEmpty(), !after.isEmpty());
    if (!after.isEmpty())
        QCOMPARE(m->state(control).text, after);
}

// The comma of a one-decimal edit leaves room for one digit after it.
void TstIoFields::commaPlacement()
{
    ConfigModel m;
    // A comma at position 1 would give "0,25", with two digits after it, so the key is refused. At
    // position 2 the result is "02,5", which fits.
    QVERIFY(!m.typeKey("TimeActiveStateDigOutEdit1", "025", 1, ','));
    const auto typed = m.typeKey("TimeActiveStateDigOutEdit1", "025", 2, ',');
    QVERIFY(typed);
    QCOMPARE(typed->text, QStringLiteral("02,5"));
    QVERIFY(!m.typeKey("LowerLimitSignalEdit1", "12", 0, ','));
    // A point typed is turned into the comma the edits use, and a comma at the very end is
    // accepted.
    QCOMPARE(m.typeKey("LowerLimitSignalEdit1", "12", 2, '.')->text, QStringLiteral("12,"));
}

// Two inputs of a pair never count on the same counter; a counting input's
// delay is at most 1.
void TstIoFields::countersOfAPair()
{
    std::unique_ptr<ConfigModel> m(form(false));
    QCOMPARE(m->state("UseDigInComboBox6").index, 7);
    // Inputs 6 and 7 share counters 1 and 2, items 7 and 8. Taking counter 2 for input 6 pushes
    // input 7 to counter 1, and the next step does the reverse. The input changed last keeps its
    // choice.
    run(*m, "UseDigInComboBox6=8");
    QCOMPARE(m->state("UseDigInComboBox7").index, 7);
    run(*m, "UseDigInComboBox7=8");
    QCOMPARE(m->state("UseDigInComboBox6").index, 7);

    std::unique_ptr<ConfigModel> t(form(true));
    // Item 0 lifts the counting limit, so 4,5 can be stored. Going back to a counting item must
    // then cut the stored delay to 1 and move input 5 off counter 2.
    run(*t, "UseDigInComboBox4=0;program:TimeActiveSignalDigInEdit4=4,5;UseDigInComboBox4=8");
    QCOMPARE(t->state("TimeActiveSignalDigInEdit4").text, QStringLiteral("1"));
    QCOMPARE(t->state("UseDigInComboBox5").index, 7);
    // Read from a block, both on counter 1: the second moves to counter 2.
    DecodeConfigBlock(*t, BlockWith(1812, QByteArray::fromHex("00070007")));
    QCOMPARE(t->state("UseDigInComboBox5").index, 8);
}

void TstIoFields::adaptation()
{
    ConfigModel m;
    // These choices are ones type 4816 does not offer: protocol 0, an assignment on input 6 and
    // analog input 3. The adaptation has to replace or disable them.
    run(m, "ProtokolComboBox=0;UseDigInComboBox6=11;AnalogInCheckBox3=1");
    m.AdaptToDeviceType(IoVariant::Type4816);
    QCOMPARE(m.state("ProtokolComboBox").index, 1);
    // The control name is passed as the failure message, since the loop would otherwise not tell
    // which control was still enabled.
    for (const char *off :
         {"ProtokolComboBox", "EnableDetectionNoiseCheckBox", "EnableNoiseReductionCheckBox",
          "AnalogInCheckBox3", "LowerLimitSignalEdit4", "AveragingIntervalEdit5",
          "UseAnalogInputComboBox3", "DigitalInCheckBox6", "UseDigInComboBox7",
          "ActiveStateDigInLabel4", "ControlRestoreStateDigInCheckBox5",
          "TimeActiveSignalDigInEdit4", "TimeActiveSignalDigInEdit7"})
        QVERIFY2(!m.state(off).enabled, off);
    // A disabled control refuses a new value, so the protocol cannot be set back to 0 while the
    // layout is type 4816.
    QVERIFY(!SetControlValue(m, "ProtokolComboBox", "0").isEmpty());
    QVERIFY(m.state("UseDigInComboBox4").enabled);
    QVERIFY(m.state("LowerLimitSignalEdit2").enabled);
    QCOMPARE(m.state("UseDigInComboBox4").items.size(), 12);
    QCOMPARE(m.state("UseDigInComboBox4").items.at(7), QStringLiteral("счетный вход 1"));
    // Input 5 lands on counter 2, so that it does not share a counter with input 4. Inputs 6 and 7
    // fall back to item 0, though input 6 had item 11 before.
    QCOMPARE(m.state("UseDigInComboBox5").index, 8);
    QCOMPARE(m.state("UseDigInComboBox6").index, 0);
    QCOMPARE(m.state("UseDigInComboBox7").index, 0);

    m.AdaptToDeviceType(IoVariant::Standard);
    for (const char *on : {"ProtokolComboBox", "EnableDetectionNoiseCheckBox", "AnalogInCheckBox3",
                           "DigitalInCheckBox6", "UseDigInComboBox7", "ActiveStateDigInLabel4"})
        QVERIFY2(m.state(on).enabled, on);
    // Going back to the standard layout does not enable everything: the level label of input 6
    // stays disabled there.
    QVERIFY(!m.state("ActiveStateDigInLabel6").enabled);
    QCOMPARE(m.state("UseDigInComboBox4").items.size(), 11);
    // Counting codes are not in the basic list.
    QCOMPARE(m.state("UseDigInComboBox4").index, 0);
    // 1813 is the code byte of input 4, so the fallback to item 0 also reaches the encoded block.
    QCOMPARE(encoded(m).at(1813), char(0));
}

// Going offline changes the lists and enabling, never the values written.
void TstIoFields::offlineKeepsTheConfiguration()
{
    ConfigModel m;
    run(m, "ProtokolComboBox=0;UseDigInComboBox4=9;UseDigInComboBox6=12;UseDigInComboBox7=0");
    const QByteArray before = encoded(m);
    m.AdaptToDeviceType(IoVariant::Standard);
    QCOMPARE(encoded(m).toHex(), before.toHex());

    // A configuration read on a type 4816 stays as read when the link goes.
    std::unique_ptr<ConfigModel> t(form(true));
    // Inputs 4 and 5 get a delay of 1 and the codes 12 and 2. Neither is a counting code;
    // adaptation() shows a counting assignment on input 4 becoming 0 on the same change of layout.
    DecodeConfigBlock(*t, BlockWith(1812, QByteArray::fromHex("0a0c0a02")));
    const QByteArray read = encoded(*t);
    QCOMPARE(read.mid(1812, 4), QByteArray::fromHex("0a0c0a02"));
    t->AdaptToDeviceType(IoVariant::Standard);
    QCOMPARE(encoded(*t).toHex(), read.toHex());
}

void TstIoFields::resetByLayout()
{
    std::unique_ptr<ConfigModel> t(form(true));
    ResetConfigDefaults(*t);
    // The eight bytes are delay and code for inputs 4 to 7. On type 4816 both pairs count, on
    // counters 1 and 2. On the standard layout only inputs 6 and 7 do, and inputs 4 and 5 get code
    // 0.
    QCOMPARE(encoded(*t).mid(1812, 8), QByteArray::fromHex("0007000800070008"));
    // A reset sets the averaging to 5, 50 tenths, which differs from the 0,5 a new form starts
    // with.
    QCOMPARE(encoded(*t).at(1767), char(50));
    std::unique_ptr<ConfigModel> s(form(false));
    // Input 4 is moved off its default first, so the zero expected at 1813 can only come from the
    // reset.
    run(*s, "UseDigInComboBox4=3");
    ResetConfigDefaults(*s);
    QCOMPARE(encoded(*s).mid(1812, 8), QByteArray::fromHex("0000000000070008"));
    QVERIFY(s->state("ActiveStateDigInLabel5").enabled);
    QVERIFY(!s->state("ControlRestoreStateDigInCheckBox7").enabled);
}

// The guiless main creates no GUI application, so the model and codec have to work here without
// widgets.
QTEST_GUILESS_MAIN(TstIoFields)
#include "tst_iofields.moc"
