// The GNSS fields: satellite systems, correction casters, interference.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "support/encodedblock.h"

#include <QTest>

using namespace tk;

namespace {

// Builds a zero block with the given bytes laid over it. The replacement is as long as what it
// replaces, so the block keeps its size, and sealing comes last so that it works on the final
// bytes.
QByteArray blockWith(int offset, const QByteArray &bytes)
{
    QByteArray block(ConfigBlock::Size, '\0');
    block[198] = 1;
    block.replace(offset, bytes.size(), bytes);
    ConfigBlock::seal(block);
    return block;
}

} // namespace

// Each test has its own ConfigModel. The two casters are stored alike, 80 bytes apart: the
// Assisted address is at 571 and its mountpoint at 603, the Diff ones at 651 and 683.
class TstGnssFields : public QObject
{
    Q_OBJECT
private slots:
    void systemsByte_data();
    void systemsByte();
    void systemsDecoded();
    void switchOffDelay_data();
    void switchOffDelay();
    void castersWrittenWhateverTheirTicks();
    void textsAndHiddenControls();
    void resetKeepsTheRate();
};

// UseSatteliteComboBox gives bit 0, AssistedGroupBox bit 1, DiffGroupBox bit 2 and SBASCheckBox
// bit 5. With the list at item 1, as the form starts, Assisted and SBAS make 0x01 + 0x02 + 0x20 =
// 0x23.
void TstGnssFields::systemsByte_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("byte");

    QTest::newRow("form") << "" << 0x01;
    QTest::newRow("GLONASS only, no corrections") << "UseSatteliteComboBox=0" << 0x00;
    QTest::newRow("Assisted and SBAS with GPS") << "AssistedGroupBox=1;SBASCheckBox=1" << 0x23;
    QTest::newRow("Diff") << "DiffGroupBox=1;UseSatteliteComboBox=0" << 0x04;
}

void TstGnssFields::systemsByte()
{
    QFETCH(QString, steps);
    QFETCH(int, byte);
    ConfigModel m;
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts))
        QCOMPARE(SetControlValue(m, step.section('=', 0, 0), step.section('=', 1)), QString());
    QCOMPARE(quint8(encoded(m).at(570)), quint8(byte));
}

// Bits 3 and 4 have no control; a group's tick enables its edits.
void TstGnssFields::systemsDecoded()
{
    ConfigModel m;
    // 0x1c sets bits 2, 3 and 4. Bit 2 ticks the Diff group; the other two are dropped, so 0x04 is
    // written back.
    DecodeConfigBlock(m, blockWith(570, QByteArray::fromHex("1c")));
    QCOMPARE(m.state("UseSatteliteComboBox").index, 0);
    QVERIFY(m.state("DiffGroupBox").checked);
    QVERIFY(!m.state("AssistedGroupBox").checked);
    QVERIFY(m.state("DiffMountpointEdit").enabled);
    QVERIFY(!m.state("AssistedMountpointEdit").enabled);
    QCOMPARE(quint8(encoded(m).at(570)), quint8(0x04));
    DecodeConfigBlock(m, blockWith(570, QByteArray::fromHex("60")));
    QVERIFY(m.state("SBASCheckBox").checked);
    QVERIFY(m.state("DeadReckoningCheckBox").checked);
    QVERIFY(!m.state("DeadReckoningCheckBox").enabled); // disabled on the form for good
}

// 0 is let through as it is; 3 and an emptied editor are raised to 5, and 4000 is lowered to 3600.
void TstGnssFields::switchOffDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("3 becomes 5") << "3"
                                 << "5";
    QTest::newRow("0 stays") << "0"
                             << "0";
    QTest::newRow("4000 becomes 3600 while typing") << "4000"
                                                    << "3600";
    QTest::newRow("emptied") << ""
                             << "5";
}

void TstGnssFields::switchOffDelay()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ConfigModel m;
    QCOMPARE(SetControlValue(m, "TimeOffGNSSEdit", typed), QString());
    QCOMPARE(m.state("TimeOffGNSSEdit").text, shown);
    // A minus cannot be typed, but -5 can come from a block; the editor's limits must not touch it
    // on the way back.
    QVERIFY(!m.typeKey("TimeOffGNSSEdit", "1", 1, '-')); // digits only
    // A negative value read from a block stays as it was.
    DecodeConfigBlock(m, blockWith(564, QByteArray::fromHex("fbffffff")));
    QCOMPARE(m.state("TimeOffGNSSEdit").text, QStringLiteral("-5"));
    QCOMPARE(encoded(m).mid(564, 4).toHex(), QByteArray("fbffffff"));
}

void TstGnssFields::castersWrittenWhateverTheirTicks()
{
    ConfigModel m;
    QCOMPARE(SetControlValue(m, "AssistedGroupBox", "1"), QString());
    QCOMPARE(SetControlValue(m, "AssistedIPMaskEdit", "10.0.0.7"), QString());
    QCOMPARE(SetControlValue(m, "AssistedPortMaskEdit", "2101"), QString());
    QCOMPARE(SetControlValue(m, "AssistedMountpointEdit", "RTCM3_GLO"), QString());
    QCOMPARE(SetControlValue(m, "AssistedGroupBox", "0"), QString());
    // The edits are locked once the group is unticked, yet what was entered before is still
    // written below.
    QVERIFY(SetControlValue(m, "AssistedLoginEdit", "user").contains("is not ticked"));
    const QByteArray block = encoded(m);
    // Each address group is padded to three digits and the port to five. The explicit length keeps
    // the final zero in the comparison.
    QCOMPARE(block.mid(571, 22), QByteArray("010.000.000.007:02101\0", 22));
    QCOMPARE(block.mid(603, 10), QByteArray("RTCM3_GLO\0", 10));
    QCOMPARE(block.mid(651, 22), QByteArray("000.000.000.000:00000\0", 22));
}

void TstGnssFields::textsAndHiddenControls()
{
    ConfigModel m;
    QCOMPARE(SetControlValue(m, "DiffGroupBox", "1"), QString());
    QCOMPARE(SetControlValue(m, "DiffMountpointEdit", "ABCDEFGHIJKLMNO"), QString());
    QCOMPARE(encoded(m).mid(683, 16), QByteArray("ABCDEFGHIJKLMNO\0", 16));
    // 16 letters fill the field with no zero at the end; the 15 entered above leave room for one.
    DecodeConfigBlock(m, blockWith(683, QByteArray("ABCDEFGHIJKLMNOP")));
    QCOMPARE(m.state("DiffMountpointEdit").text, QStringLiteral("ABCDEFGHIJKLMNOP"));

    // A rate the list lacks selects nothing and is written back as read.
    DecodeConfigBlock(m, blockWith(568, QByteArray::fromHex("07")));
    QCOMPARE(m.state("TempoOutputComboBox").index, -1);
    QCOMPARE(encoded(m).at(568), char(7));
    DecodeConfigBlock(m, blockWith(569, QByteArray::fromHex("28")));
    QCOMPARE(m.state("CutoffAngleSpinEdit").value, 40);
    QCOMPARE(encoded(m).at(569), char(40));
    QVERIFY(!m.state("TempoOutputComboBox").visible);
    QVERIFY(!m.state("CutoffAngleSpinEdit").visible);
    // Hidden controls are still decoded and encoded; it is entry by a user that is refused.
    QCOMPARE(SetControlValue(m, "CutoffAngleSpinEdit", "10"),
             QStringLiteral("the control is hidden"));
}

void TstGnssFields::resetKeepsTheRate()
{
    ConfigModel m;
    DecodeConfigBlock(m, blockWith(568, QByteArray::fromHex("03")));
    m.setText("TimeOffGNSSEdit", "600");
    m.setChecked("AssistedGroupBox", true);
    m.setText("AssistedLoginEdit", "u");
    ResetConfigDefaults(m);
    // The rate read from the block survives the reset, while the delay goes to 0, a value typing
    // would also leave alone.
    QCOMPARE(m.state("TempoOutputComboBox").index, 3);
    QCOMPARE(m.state("TimeOffGNSSEdit").text, QStringLiteral("0"));
    QCOMPARE(m.state("CutoffAngleSpinEdit").value, 5);
    QCOMPARE(m.state("UseSatteliteComboBox").index, 1);
    QVERIFY(!m.state("AssistedGroupBox").checked);
    QVERIFY(!m.state("AssistedLoginEdit").enabled);
    QCOMPARE(m.state("AssistedLoginEdit").text, QString());
}

QTEST_GUILESS_MAIN(TstGnssFields)
#include "tst_gnssfields.moc"
