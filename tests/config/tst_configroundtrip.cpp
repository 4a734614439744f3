// Decoding then encoding gives back the block, byte for byte, wherever the
// form's rules are lossless; where a rule normalises a value the change is
// listed below with its reason, happens only when the rule applies, and is
// told by DescribeNormalisation.
#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/fieldcodec.h"

#include "support/encodedblock.h"
#include <QRandomGenerator>

#include <QTest>

using namespace tk;

namespace {

struct Exception
{
    int offset;
    int size;
    const char *reason;
    bool (*applies)(const QByteArray &field);
};

quint64 value(const QByteArray &field)
{
    return ReadField(field, 0, int(field.size()));
}

template<quint64 Max>
bool above(const QByteArray &field)
{
    return value(field) > Max;
}

bool always(const QByteArray &)
{
    return true;
}

bool pinNotDigits(const QByteArray &field)
{
    const qsizetype zero = field.indexOf('\0');
    const QByteArray shown = zero < 0 ? field : field.left(zero);
    return shown.size() < 4 || shown.contains(' ');
}

bool textNormalised(const QByteArray &field)
{
    const qsizetype zero = field.indexOf('\0');
    if (zero >= 0 && field.mid(zero).count('\0') != field.size() - zero)
        return true; // bytes after the terminator
    const QString text = FromCp1251Field(field);
    return text.toUpper() != text || ToCp1251(text) != field.left(zero < 0 ? field.size() : zero);
}

bool ignitionPair(const QByteArray &field)
{
    const quint64 on = ReadField(field, 0, 2);
    const quint64 off = ReadField(field, 2, 2);
    return on == 0 || off == 0 || on > 64800 || off > 64800;
}

bool sampleLength(const QByteArray &field)
{
    return value(field) == 0 || value(field) > 5;
}

const Exception Exceptions[] = {
    {14, 4, "PIN: a blank or what follows a zero byte is stored as \"0\"", pinNotDigits},
    {18, 1, "always 1", always},
    {19, 4, "ignition periods: both or neither, each at most 64800", ignitionPair},
    {23, 2, "distance: at most 2000 m", above<200>},
    {25, 1, "course: at most 180", above<180>},
    {26, 1, "report period: at most 240", above<240>},
    {27, 4, "reserved", always},
    {31, 24, "VIN: text up to the first zero byte, in upper case", textNormalised},
    {56, 1, "energy sources: bits 6 and 7 have no box", above<0x3F>},
    {57, 2, "odometer period: at most 65000", above<65000>},
    {59, 2, "radio mute: at most 5000", above<5000>},
    {61, 2, "radio mute: at most 5000", above<5000>},
    {63, 1, "accident record time: at most 250", above<250>},
    {64, 1, "sample length: 1..5", sampleLength},
    {68, 1, "at most 12", above<12>},
    {69, 1, "at most 60", above<60>},
    {70, 1, "at most 12", above<12>},
    {71, 5, "upper speeds: at most 130", always /* per byte below */},
    {76, 5, "lower speeds: at most 40", always},
    {81, 2, "harsh acceleration: at most 100,0", above<1000>},
    {83, 2, "harsh braking: at most 100,0", above<1000>},
    {85, 1, "accelerometer check: only 1 ticks it", above<1>},
    {88, 9, "reserved", always},
    {776, 1, "service switch: only 1 means on", above<1>},
};

// The speed rows are one byte each; the table above covers them as runs.
bool speedChangeAllowed(int offset, const QByteArray &in)
{
    const quint8 v = quint8(in.at(offset));
    return offset < 76 ? v > 130 : v > 40;
}

const Exception *exceptionAt(int offset)
{
    for (const Exception &e : Exceptions) {
        if (offset >= e.offset && offset < e.offset + e.size)
            return &e;
    }
    return nullptr;
}

QByteArray randomBlock(QRandomGenerator &random)
{
    QByteArray block(ConfigBlock::Size, '\0');
    for (char &b : block) {
        // Small values and zeros are common in real blocks; keep them likely.
        const quint32 pick = random.bounded(4);
        b = char(pick == 0 ? 0 : pick == 1 ? random.bounded(16) : random.bounded(256));
    }
    ConfigBlock::seal(block);
    return block;
}

} // namespace

class TstConfigRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void randomBlocks();
    void savedAndFactoryBlocksExactly();
};

void TstConfigRoundTrip::randomBlocks()
{
    QRandomGenerator random(20261215);
    for (int round = 0; round < 400; ++round) {
        const QByteArray in = randomBlock(random);
        ConfigModel m;
        DecodeConfigBlock(m, in);
        const QByteArray out = encoded(m);
        int changedFields = 0;
        for (const Exception &e : Exceptions) {
            const QByteArray before = in.mid(e.offset, e.size);
            if (before == out.mid(e.offset, e.size))
                continue;
            ++changedFields;
            if (e.offset == 71 || e.offset == 76) {
                for (int i = e.offset; i < e.offset + e.size; ++i) {
                    if (in.at(i) != out.at(i))
                        QVERIFY2(speedChangeAllowed(i, in), qPrintable(QString::number(i)));
                }
                changedFields += int(before.size()) - 1; // one line per speed... at most
                continue;
            }
            QVERIFY2(e.applies(before), qPrintable(QStringLiteral("%1 changed: %2 (%3 → %4)")
                                                       .arg(e.offset)
                                                       .arg(e.reason, before.toHex(' '),
                                                            out.mid(e.offset, e.size).toHex(' '))));
        }
        for (int i = 14; i < ConfigBlock::ChecksumOffset; ++i) {
            if (in.at(i) != out.at(i))
                QVERIFY2(exceptionAt(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
        // Every change is told, one line per field at most.
        const QStringList told = DescribeNormalisation(m, in);
        QVERIFY(told.size() <= changedFields);
        QCOMPARE(told.isEmpty(), changedFields == 0);
        // What comes out is settled: a second pass changes nothing.
        ConfigModel again;
        DecodeConfigBlock(again, out);
        QCOMPARE(encoded(again).toHex(), out.toHex());
        QVERIFY(DescribeNormalisation(again, out).isEmpty());
    }
}

void TstConfigRoundTrip::savedAndFactoryBlocksExactly()
{
    ConfigModel form;
    ConfigModel reset;
    ResetConfigDefaults(reset);
    ConfigModel edited;
    edited.click("ERAButton");
    edited.edit("numberTC", "XTA21099043576812");
    edited.edit("ValueSpeedUpEdit3", "90");
    edited.setChecked("SendMessageCourseGroupBox", false);
    for (const ConfigModel *source : {&form, &reset, &edited}) {
        const QByteArray block = encoded(*source);
        ConfigModel m;
        DecodeConfigBlock(m, block);
        QCOMPARE(encoded(m).toHex(), block.toHex());
        QVERIFY(DescribeNormalisation(m, block).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstConfigRoundTrip)
#include "tst_configroundtrip.moc"
