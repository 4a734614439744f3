// The CAN settings and the eight CAN filters edited one at a time.
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlinput.h"
#include "support/configsteps.h"
#include "support/encodedblock.h"

#include <QTest>

using namespace tk;

// Bytes 1678 and 1679 of the block hold the bus switch and the speed. Eight entries of 10 bytes
// follow from 1680: a length flag (1 for 29 bits, 0 for 11), four bytes of ID, one of mask bits
// and four of mask, with the ID and the mask stored lowest byte first. Entry n starts at 1680 +
// 10n, so entry 3 is at 1710 and entry 7, the last, at 1750.
class TstCanFields : public QObject
{
    Q_OBJECT
private slots:
    void filterEntries_data();
    void filterEntries();
    void selectingShowsTheEntry();
    void decodedAndReset();
    void hexKeys();
};

void TstCanFields::filterEntries_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");

    // An untouched form does not encode to zeros alone: its first entry has the 29-bit flag set
    // and the mask 00:FF:FF:00.
    QTest::newRow("form") << "" << 1678
                          << QByteArray::fromHex("0000"
                                                 "01"
                                                 "00000000"
                                                 "00"
                                                 "00ffff00");
    QTest::newRow("bus and speed")
        << "CANCheckBox=1;CANSpeedComboBox=4" << 1678 << QByteArray::fromHex("0104");
    QTest::newRow("CAN ID 00:00:07:DF") << "ukazID=00:00:07:DF" << 1680
                                        << QByteArray::fromHex("01"
                                                               "df070000"
                                                               "00"
                                                               "00ffff00");
    // The click on the label turns 29 bits into 11, hence the leading 0. B0 and B7 give 1 + 128 =
    // 0x81, and the mask is stored reversed, as ffffff1f.
    QTest::newRow("entry 3, 11 bits, mask bits 0 and 7")
        << "CANList=3;click:canIDLabel;click:B0;click:B7;MaskID=1F:FF:FF:FF" << 1710
        << QByteArray::fromHex("00"
                               "00000000"
                               "81"
                               "ffffff1f");
    // The entry is chosen by its caption here instead of its number, and the ID is typed in
    // lower-case digits.
    QTest::newRow("last entry") << "CANList=CAN7;ukazID=18:fe:f1:00" << 1750
                                << QByteArray::fromHex("01"
                                                       "00f1fe18"
                                                       "00"
                                                       "00ffff00");
}

void TstCanFields::filterEntries()
{
    QFETCH(QString, steps);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    ConfigModel m;
    // An empty string means that the steps were applied; otherwise the comparison prints the text
    // returned.
    QCOMPARE(ApplySteps(m, steps), QString());
    const QByteArray block = encoded(m);
    QCOMPARE(block.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
    // Read back, the same bytes (a never-filled ID reads as 00:00:00:00).
    ConfigModel again;
    DecodeConfigBlock(again, block);
    // The 82 bytes are two for bus and speed and 8 × 10 for the entries; the rest of the block is
    // left out of this comparison.
    QCOMPARE(encoded(again).mid(1678, 82), block.mid(1678, 82));
}

// The group shows the entry chosen in the list; its edits store into it.
void TstCanFields::selectingShowsTheEntry()
{
    ConfigModel m;
    // Ending on entry 5 puts an untouched entry in the group, so the checks below would catch
    // edits to entry 2 that leaked into another entry.
    QCOMPARE(ApplySteps(m, "CANList=2;ukazID=00:00:07:DF;click:B3;click:canIDLabel;CANList=5"),
             QString());
    QCOMPARE(m.state("ukazID").text, QStringLiteral("  :  :  :  "));
    QCOMPARE(m.state("B3").caption, QStringLiteral("0"));
    QCOMPARE(m.state("canIDLabel").caption, QStringLiteral("29 бит"));
    QCOMPARE(m.state("RzLabel28").caption, QStringLiteral("5"));
    QCOMPARE(ApplySteps(m, "CANList=2"), QString());
    QCOMPARE(m.state("ukazID").text, QStringLiteral("00:00:07:DF"));
    QCOMPARE(m.state("B3").caption, QStringLiteral("1"));
    QCOMPARE(m.state("canIDLabel").caption, QStringLiteral("11 бит"));
    // A record keeps its values as text: 0 for 11 bits, and the mask bits as a decimal number,
    // here 2^3 = 8 for B3.
    QCOMPARE(m.table("CanFilters").records.at(2),
             (QStringList{"0", "00:00:07:DF", "8", "00:FF:FF:00"}));
}

// Any non-zero length is 29 bits; the IDs show as four hexadecimal bytes.
void TstCanFields::decodedAndReset()
{
    // The mask bits 0xa5 are 10100101 in binary and 165 in decimal, so B0 reads as set and B1 as
    // clear.
    const QByteArray entry = QByteArray::fromHex("05"
                                                 "df070000"
                                                 "a5"
                                                 "00ffff00");
    const QByteArray block = BlockWith(1680, entry);
    ConfigModel m;
    DecodeConfigBlock(m, block);
    QCOMPARE(m.table("CanFilters").records.at(0),
             (QStringList{"1", "00:00:07:DF", "165", "00:FF:FF:00"}));
    // An entry of zero bytes decodes to a zero mask, not to the 00:FF:FF:00 of a fresh form.
    QCOMPARE(m.table("CanFilters").records.at(1),
             (QStringList{"0", "00:00:00:00", "0", "00:00:00:00"}));
    QCOMPARE(m.state("ukazID").text, QStringLiteral("00:00:07:DF"));
    QCOMPARE(m.state("B0").caption, QStringLiteral("1"));
    QCOMPARE(m.state("B1").caption, QStringLiteral("0"));
    // The length 5 became 1 in decoding and does not come back, so encoding alters the block. The
    // report names the range of all eight entries, 1680 + 80 − 1 = 1759, not the single byte.
    QCOMPARE(encoded(m).at(1680), char(1));
    QVERIFY(DescribeNormalisation(m, block).join('\n').contains("bytes 1680..1759"));

    // Leaves an edited entry and a selection behind, so that the reset has both the table and the
    // shown group to put back.
    QCOMPARE(ApplySteps(m, "CANList=1;click:B2"), QString());
    ResetConfigDefaults(m);
    QCOMPARE(m.table("CanFilters"), ConfigModel().table("CanFilters"));
    // With -1 no entry is selected, and the group must show the defaults instead of entry 1 with
    // its B2 set.
    QCOMPARE(m.state("CANList").index, -1);
    QCOMPARE(m.state("MaskID").text, QStringLiteral("00:FF:FF:00"));
    QCOMPARE(m.state("B2").caption, QStringLiteral("0"));
}

void TstCanFields::hexKeys()
{
    ConfigModel m;
    const QString blank = m.state("ukazID").text;
    // A refused key gives an empty result, so the answer for f is tested before it is read. The F
    // replaces the blank at position 0 in upper case, and the colons stay where they were.
    QVERIFY(!m.typeKey("ukazID", blank, 0, 'g'));
    const auto typed = m.typeKey("ukazID", blank, 0, 'f');
    QVERIFY(typed);
    QCOMPARE(typed->text, QStringLiteral("F :  :  :  "));
    // A whole value is held to the same digits: the non-empty text returned is the refusal.
    QVERIFY(!SetControlValue(m, "MaskID", "GG:00:00:00").isEmpty());
}

QTEST_GUILESS_MAIN(TstCanFields)
#include "tst_canfields.moc"
