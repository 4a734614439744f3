// The RS-232 device, the RS-485 sensors, the 1-Wire bus with its keys and
// temperature sensors, key control of an output, and the security mode.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "config/fieldcodec.h"
#include "support/configsteps.h"
#include "support/encodedblock.h"
#include "support/recordingprompter.h"

#include <QTest>

using namespace tk;

// Drives a ConfigModel through text steps of the form name=value, then compares the encoded bytes
// or the state of the controls with fixed expectations. Steps run in the order written, which
// matters where ticking a group or choosing a device brings other controls within reach. The
// encoding rows also decode the block into a second model, and other tests decode hand-made blocks
// directly. Each test builds its own models, so nothing passes from one row to the next. Offsets
// are absolute: a field that moves in the block moves the rows and tests that name it.
class TstSerialFields : public QObject
{
    Q_OBJECT
private slots:
    void encoding_data();
    void encoding();
    void rs232Devices_data();
    void rs232Devices();
    void rs485Addresses_data();
    void rs485Addresses();
    void addressesReadAsTheyAre();
    void wireGroups();
    void keyControl();
    void keyControlAfterDecodeAndReset();
    void readButtons();
    void temperatureTyping_data();
    void temperatureTyping();
};

// An empty steps column encodes an untouched model, so those rows pin the form's initial values.
// Each row compares only as many bytes as it lists.
void TstSerialFields::encoding_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // Ten bytes, 1834 to 1843, so the RS-485 row starts right after them. The last two values are
    // 60, stored low byte first as 3c 00.
    QTest::newRow("form: RS-232") << "" << 1834
                                  << QByteArray::fromHex("000702"
                                                         "0000"
                                                         "00"
                                                         "3c00"
                                                         "3c00");
    // The second group of zeros is the four sensor addresses at 1849 to 1852. The last byte, 1855,
    // is the flag byte shared by the keys and the temperature sensors.
    QTest::newRow("form: RS-485") << "" << 1844
                                  << QByteArray::fromHex("00"
                                                         "00000000"
                                                         "00000000"
                                                         "0702"
                                                         "00");
    // Device 6 comes first because it shows the CAN group. Boxes 1 and 9 are eight apart, so they
    // set the lowest bit in each of two bytes.
    QTest::newRow("CAN parameters") << "InterfaceRS232ComboBox=6;CANMessCheckBox1=1;"
                                       "CANMessCheckBox9=1"
                                    << 1837 << QByteArray::fromHex("0101");
    // One byte per sensor: sensor 3 is at 1849 + 2 = 1851.
    QTest::newRow("decimal address 26")
        << "AdressSensorDecEdit3=26" << 1851 << QByteArray::fromHex("1a");
    // After the flag byte comes a key record of 17 bytes: eight for the identifier, lowest byte
    // first, one for options and eight for the comment. The typed ID ends in 1, so 01 leads. The
    // comment is Windows-1251, one byte per letter, filled up with zeros.
    QTest::newRow("key ID 1") << "iButtonGroupBox=1;iButtonIDCodeEdit1=0000000000000001;"
                                 "UseiButtonControlDigOutCheckBox1=1;iButtonCommentEdit1=дверь"
                              << 1855
                              << QByteArray::fromHex("01"
                                                     "0100000000000000"
                                                     "02"
                                                     "e4e2e5f0fc000000");
    // With no comment typed the field holds 2d, a hyphen, so an untouched record is not all zeros.
    QTest::newRow("default key ID") << "" << 1856
                                    << QByteArray::fromHex("0000000000000000"
                                                           "00"
                                                           "2d00000000000000");
    // Hexadecimal 17 is 03 for the sensor group, 04 for sensor 1 and 10 for sensor 3; sensor 2
    // would add 08.
    QTest::newRow("sensors 1 and 3") << "WireGroupBox=1;UseWireSensorGroupBox1=1;"
                                        "UseWireSensorGroupBox3=1"
                                     << 1855 << QByteArray::fromHex("17");
    // Temperatures are signed 16-bit tenths, low byte first: -12,5 becomes -125, or ff83, written
    // 83 ff. The untouched upper limit of 40 gives 400, written 90 01, and the delay of 2 gives
    // 20, or 14.
    QTest::newRow("lower limit -12,5") << "WireGroupBox=1;UseWireSensorGroupBox1=1;"
                                          "DownLimitValueTemperatEdit1=-12,5"
                                       << 1934
                                       << QByteArray::fromHex("83ff"
                                                              "9001"
                                                              "0000"
                                                              "14");
    // Byte 1924 is the number of the output under key control and stays 0 here, since no step
    // chooses one.
    QTest::newRow("send the key") << "iButtonGroupBox=1;SendKeyiButtonOnServerCheckBox=0" << 1924
                                  << QByteArray::fromHex("0000");
    QTest::newRow("security") << "ControlSecurityDigIn7CheckBox=1;SendWarningSMSCheckBox=1" << 1995
                              << QByteArray::fromHex("81"
                                                     "07");
    // These 17 bytes end at 2013, the last byte that the round trip in encoding() compares.
    QTest::newRow("reserved tail") << "" << 1997 << QByteArray(17, '\0');
}

void TstSerialFields::encoding()
{
    QFETCH(QString, steps);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    ConfigModel m;
    // An empty result means that the steps were accepted. Checking it first tells a refused step
    // apart from wrong bytes.
    QCOMPARE(ApplySteps(m, steps), QString());
    const QByteArray block = encoded(m);
    QCOMPARE(block.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
    ConfigModel again;
    DecodeConfigBlock(again, block);
    // A field that is encoded but not decoded would keep its initial value in the second model,
    // and so differ here in any row that changed it.
    QCOMPARE(encoded(again).mid(1834, 180).toHex(' '), block.mid(1834, 180).toHex(' '));
}

// A baud of 4 means that the rate set beforehand was kept; 7, 3 or 1 means that the device brought
// its own. Item 8 is a separator, and choosing it leaves 7 shown.
void TstSerialFields::rs232Devices_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("baudEnabled");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("group");

    QTest::newRow("off keeps the rate") << 0 << 0 << false << 4 << "";
    QTest::newRow("terminal log") << 1 << 1 << false << 7 << "";
    QTest::newRow("fuel sensor") << 2 << 2 << false << 3 << "";
    QTest::newRow("unchanged") << 3 << 3 << true << 4 << "";
    QTest::newRow("CAN adapter") << 6 << 6 << false << 1 << "CANGroupBox";
    QTest::newRow("separator") << 8 << 7 << false << 1 << "GarminGroupBox";
    QTest::newRow("camera") << 9 << 9 << true << 7 << "VideoGroupBox";
}

void TstSerialFields::rs232Devices()
{
    QFETCH(int, device);
    QFETCH(int, shown);
    QFETCH(bool, baudEnabled);
    QFETCH(int, baud);
    QFETCH(QString, group);
    ConfigModel m;
    // Device 12 lets the rate be set, and no row's device imposes index 4, so a kept rate can be
    // told from an imposed one.
    QCOMPARE(ApplySteps(m, "InterfaceRS232ComboBox=12;BaudRateRS232ComboBox=4"), QString());
    QCOMPARE(ApplySteps(m, QStringLiteral("InterfaceRS232ComboBox=%1").arg(device)), QString());
    QCOMPARE(m.state("InterfaceRS232ComboBox").index, shown);
    QCOMPARE(m.state("BaudRateRS232ComboBox").enabled, baudEnabled);
    QCOMPARE(m.state("BaudRateRS232ComboBox").index, baud);
    // An empty group equals none of the three names, so all of them must then be hidden.
    for (const char *name : {"CANGroupBox", "GarminGroupBox", "VideoGroupBox"})
        QCOMPARE(m.state(name).visible, group == name);
    // A companion's controls are out of reach while it is hidden.
    QCOMPARE(SetControlValue(m, "GarminFMICheckBox1", "1").isEmpty(), group == "GarminGroupBox");
}

void TstSerialFields::rs485Addresses_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("hex2");
    QTest::addColumn<QString>("dec2");

    QTest::newRow("free") << "AdressSensorHexEdit1=1A;AdressSensorHexEdit2=1"
                          << ""
                          << "1"
                          << "1";
    // Sensor 2 is typed last, so it is the one that gives way: the warning names the holder of the
    // address, and both editors of sensor 2 go to 0.
    QTest::newRow("taken") << "AdressSensorHexEdit1=1;AdressSensorHexEdit2=1"
                           << "Датчик 1 имеет такой же адрес!"
                           << "0"
                           << "0";
    QTest::newRow("decimal, taken by sensor 4")
        << "AdressSensorDecEdit4=200;AdressSensorDecEdit2=200"
        << "Датчик 4 имеет такой же адрес!"
        << "0"
        << "0";
    // The other sensors start at 0 as well, so this address is shared too; 0 is exempt from the
    // check.
    QTest::newRow("zero for all") << "AdressSensorHexEdit2=0"
                                  << ""
                                  << "0"
                                  << "0";
    // 25 is accepted first and is 19 in hexadecimal. The refused 300 leaves both editors at that
    // value.
    QTest::newRow("decimal above 255 refused") << "AdressSensorDecEdit2=25;AdressSensorDecEdit2=300"
                                               << ""
                                               << "19"
                                               << "25";
    QTest::newRow("lower case") << "AdressSensorHexEdit2=ff"
                                << ""
                                << "FF"
                                << "255";
}

void TstSerialFields::rs485Addresses()
{
    QFETCH(QString, steps);
    QFETCH(QString, warning);
    QFETCH(QString, hex2);
    QFETCH(QString, dec2);
    RecordingPrompter prompter;
    ConfigModel m;
    m.setPrompter(&prompter);
    // The result is dropped on purpose, because a row may hold a step that is refused; what counts
    // is the state left behind.
    for (const QString &step : steps.split(';'))
        SetControlValue(m, step.section('=', 0, 0), step.section('=', 1));
    // Joining checks number and text at once: no warning gives an empty string, and a second one
    // would add a bar.
    QCOMPARE(prompter.warnings.join('|'), warning);
    QCOMPARE(m.state("AdressSensorHexEdit2").text, hex2);
    QCOMPARE(m.state("AdressSensorDecEdit2").text, dec2);
}

// Decoding never warns, even for two sensors on one address.
void TstSerialFields::addressesReadAsTheyAre()
{
    RecordingPrompter prompter;
    ConfigModel m;
    m.setPrompter(&prompter);
    const QByteArray block = BlockWith(1849, QByteArray::fromHex("1a1a00ff"));
    DecodeConfigBlock(m, block);
    QVERIFY(prompter.warnings.isEmpty());
    QCOMPARE(m.state("AdressSensorHexEdit1").text, QStringLiteral("1A"));
    QCOMPARE(m.state("AdressSensorDecEdit2").text, QStringLiteral("26"));
    QCOMPARE(m.state("AdressSensorHexEdit3").text, QStringLiteral("0"));
    QCOMPARE(m.state("AdressSensorDecEdit4").text, QStringLiteral("255"));
    QCOMPARE(encoded(m).mid(1849, 4), block.mid(1849, 4));
}

// One of the two groups at a time; a sensor's editors follow its box.
void TstSerialFields::wireGroups()
{
    ConfigModel m;
    QVERIFY(!m.state("iButtonIDCodeEdit1").enabled);
    QCOMPARE(ApplySteps(m, "iButtonGroupBox=1"), QString());
    QVERIFY(m.state("iButtonIDCodeEdit1").enabled);
    QVERIFY(!m.state("UseWireSensorGroupBox1").enabled);
    QCOMPARE(ApplySteps(m, "WireGroupBox=1"), QString());
    QVERIFY(!m.state("iButtonGroupBox").checked);
    QVERIFY(!m.state("iButtonIDCodeEdit1").enabled);
    QVERIFY(m.state("UseWireSensorGroupBox2").enabled);
    // Ticking the group opens the sensor's own box but not its editors, which need that box ticked
    // as well.
    QVERIFY(!m.state("IDSensorEdit2").enabled);
    // Button 6 belongs to sensor 2: the buttons are numbered through keys and sensors together,
    // the editors separately for each.
    QCOMPARE(ApplySteps(m, "UseWireSensorGroupBox2=1;click:ClearIDSensor6"), QString());
    QVERIFY(m.state("IDSensorEdit2").enabled);
    QCOMPARE(m.state("IDSensorEdit2").text, QStringLiteral("0"));

    // The low two bits select the group: 01 the keys, 03 the sensors, 00 and 02 neither. 0B is 03
    // plus 08, the bit of sensor 2. Naming std::tuple in the first element fixes the type of the
    // braced ones after it.
    for (const auto &[bits, keys, sensors, second] : {std::tuple{0x00, false, false, false},
                                                      {0x01, true, false, false},
                                                      {0x17, false, true, false},
                                                      {0x0B, false, true, true},
                                                      {0x02, false, false, false}}) {
        // A fresh model for each value keeps a tick left by the previous block from passing as one
        // that was read.
        ConfigModel read;
        DecodeConfigBlock(read, BlockWith(1855, QByteArray(1, char(bits))));
        QCOMPARE(read.state("iButtonGroupBox").checked, keys);
        QCOMPARE(read.state("WireGroupBox").checked, sensors);
        QCOMPARE(read.state("UseWireSensorGroupBox2").checked, second);
    }
}

// The output chosen for key control shows "ID ключа" read-only; the one
// released gets its own list back at item 0.
void TstSerialFields::keyControl()
{
    ConfigModel m;
    QCOMPARE(ApplySteps(m, "iButtonGroupBox=1;UseDigOutComboBox3=2;SelectDIgOutControlComboBox=2"),
             QString());
    QCOMPARE(m.state("UseDigOutComboBox2").items.at(5), QStringLiteral("ID ключа"));
    QCOMPARE(m.state("UseDigOutComboBox2").index, 5);
    QVERIFY(!m.state("UseDigOutComboBox2").enabled);
    QCOMPARE(ApplySteps(m, "SelectDIgOutControlComboBox=3"), QString());
    QCOMPARE(m.state("UseDigOutComboBox2").items.size(), 10);
    QCOMPARE(m.state("UseDigOutComboBox2").index, 0);
    QVERIFY(m.state("UseDigOutComboBox2").enabled);
    QVERIFY(!m.state("UseDigOutComboBox3").enabled);
    const QByteArray b = encoded(m);
    // Each output takes three bytes with its item in the last: output 1 at 1824, output 2 at 1827,
    // output 3 at 1830. The released output writes 0, the one under key control writes 5.
    QCOMPARE(b.at(1827), char(0));
    QCOMPARE(b.at(1830), char(5));
    QCOMPARE(b.at(1924), char(3));
    // Choosing it again changes nothing.
    QCOMPARE(ApplySteps(m, "UseDigOutComboBox2=4;SelectDIgOutControlComboBox=3"), QString());
    // Output 2 was moved to 4 before the repeated choice, so a second release, which puts an
    // output at item 0, would show here.
    QCOMPARE(m.state("UseDigOutComboBox2").index, 4);
}

void TstSerialFields::keyControlAfterDecodeAndReset()
{
    // Two leading bytes, then three per output with the item last: 1, 2, 5 and 4. The 5 belongs to
    // output 3, the one that byte 1924 names below.
    QByteArray outputs = QByteArray::fromHex("0f00"
                                             "0000"
                                             "01"
                                             "0000"
                                             "02"
                                             "0000"
                                             "05"
                                             "0000"
                                             "04");
    QByteArray block = BlockWith(1820, outputs);
    // This byte changes after the block was built, so the block is sealed again before decoding.
    // Any further edit belongs above the seal call.
    block[1924] = 3;
    ConfigBlock::seal(block);
    ConfigModel m;
    // Output 1 starts under key control, so decoding has to release it as well as take over output
    // 3.
    QCOMPARE(ApplySteps(m, "iButtonGroupBox=1;SelectDIgOutControlComboBox=1"), QString());
    DecodeConfigBlock(m, block);
    QVERIFY(m.state("UseDigOutComboBox3").items.contains("ID ключа"));
    QVERIFY(!m.state("UseDigOutComboBox3").enabled);
    QCOMPARE(m.state("UseDigOutComboBox1").items.size(), 10);
    QCOMPARE(m.state("UseDigOutComboBox1").index, 1);
    QVERIFY(m.state("UseDigOutComboBox1").enabled);
    QCOMPARE(encoded(m).mid(1820, 14), block.mid(1820, 14));
    // Released by the block read, an output keeps the item read, even one the
    // short list lacked.
    ConfigModel released;
    QCOMPARE(ApplySteps(released, "iButtonGroupBox=1;SelectDIgOutControlComboBox=1"), QString());
    // The full list has to be back before the item read is applied: with the short list still in
    // place, 8 would have nothing to point at.
    QByteArray free = BlockWith(1824, QByteArray::fromHex("08"));
    DecodeConfigBlock(released, free);
    QCOMPARE(released.state("UseDigOutComboBox1").index, 8);
    QCOMPARE(encoded(released).at(1824), char(8));
    // Output 3 of this model is still under key control, so the reset has to undo that too.
    ResetConfigDefaults(m);
    for (int k = 1; k <= 4; ++k) {
        const QString combo = QStringLiteral("UseDigOutComboBox%1").arg(k);
        QCOMPARE(m.state(combo).items.size(), 10);
        QCOMPARE(m.state(combo).index, k);
        QVERIFY(m.state(combo).ownEnabled);
    }
}

// A read button asks for its target's identifier while a terminal is
// connected and its group is ticked.
void TstSerialFields::readButtons()
{
    ConfigModel m;
    QList<int> asked;
    connect(&m, &ConfigModel::identifierWanted, this, [&](int target) { asked << target; });
    QCOMPARE(ApplySteps(m, "iButtonGroupBox=1"), QString());
    QVERIFY(!m.click("IDSensorButton2").isEmpty());
    // The model is given this object's address, so it has to stay alive through the clicks that
    // follow.
    const FormInputs connected{.terminalInteractive = true};
    m.setInputs(&connected);
    QCOMPARE(m.click("IDSensorButton2"), QString());
    // Button 6 belongs to a temperature sensor, and only the key group is ticked so far.
    QVERIFY(!m.click("IDSensorButton6").isEmpty());
    QCOMPARE(ApplySteps(m, "WireGroupBox=1;UseWireSensorGroupBox2=1"), QString());
    QVERIFY(!m.state("IDSensorButton2").enabled);
    QCOMPARE(m.click("IDSensorButton6"), QString());
    // The refused clicks left no entry. The parentheses keep the comma in the braces from
    // splitting the macro's arguments.
    QCOMPARE(asked, (QList<int>{2, 6}));
}

// Numbers out of range are pulled to the nearest limit and count as accepted, malformed text is
// refused, and an editor left empty takes its default, 40 or 2 here.
void TstSerialFields::temperatureTyping_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: refused

    QTest::newRow("negative") << "DownLimitValueTemperatEdit1"
                              << "-12,5"
                              << "-12,5";
    QTest::newRow("below -300") << "DownLimitValueTemperatEdit1"
                                << "-350"
                                << "-300";
    QTest::newRow("above 500") << "UPLimitValueTemperatEdit1"
                               << "600"
                               << "500";
    QTest::newRow("two minus signs") << "DownLimitValueTemperatEdit1"
                                     << "--1"
                                     << "";
    QTest::newRow("minus inside") << "DownLimitValueTemperatEdit1"
                                  << "1-2"
                                  << "";
    QTest::newRow("upper left empty") << "UPLimitValueTemperatEdit1"
                                      << ""
                                      << "40";
    QTest::newRow("step above 300") << "LimitValueTempChangesSensorEdit1"
                                    << "301"
                                    << "300";
    QTest::newRow("delay below 0,5") << "TimeDelaySensorEdit1"
                                     << "0,2"
                                     << "0,5";
    QTest::newRow("delay left empty") << "TimeDelaySensorEdit1"
                                      << ""
                                      << "2";
    // An identifier is eight bytes, so 16 hexadecimal digits are the most that fit; a leading zero
    // too many is still refused.
    QTest::newRow("ID, 17 digits") << "IDSensorEdit1"
                                   << "00000000000000001"
                                   << "";
    QTest::newRow("ID, lower case") << "IDSensorEdit1"
                                    << "28ff6a"
                                    << "28FF6A";
}

void TstSerialFields::temperatureTyping()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ConfigModel m;
    // Both boxes are ticked first, because the sensor's editors stay disabled without them.
    QCOMPARE(ApplySteps(m, "WireGroupBox=1;UseWireSensorGroupBox1=1"), QString());
    const QString why = SetControlValue(m, control, typed);
    QCOMPARE(why.isEmpty(), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(m.state(control).text, shown);
}

QTEST_GUILESS_MAIN(TstSerialFields)
#include "tst_serialfields.moc"
