// Decoding then encoding gives back the block, byte for byte, wherever the
// form's rules are lossless; where a rule normalises a value the change is
// listed below with its reason, happens only when the rule applies, and is
// told by DescribeNormalisation.
#include "common/cp1251.h"
#include "config/configblock.h"
#include "config/configcodec.h"
#include "config/configmodel.h"
#include "config/controlvalues.h"
#include "config/fieldcodec.h"

#include "support/configsteps.h"
#include "support/encodedblock.h"
#include "support/recordingprompter.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTranslator>

#include <QTest>

using namespace tk;

namespace {

// Permits one stretch of the block to change. randomBlocks compares the stretch before and after a
// decode and encode, and consults applies only once the bytes differ. A predicate may therefore
// say true for bytes that happen to stay the same, but a false for bytes that did change fails the
// test. From byte 14 up to the checksum, a byte that no row covers has to come back exactly.
struct Exception
{
    // Counted from the start of the whole block, as are the fixed offsets the predicates read from
    // their second argument.
    int offset;
    int size;
    // Only printed when a check fails; the verdict rests on applies alone.
    const char *reason;
    // Whether the rule changes this field's bytes (the field, the whole block).
    bool (*applies)(const QByteArray &field, const QByteArray &block);
};

// Reads the whole field as one unsigned number, whatever its width. Fields that can be negative
// have to go through SignExtend afterwards, or -1 would look like a huge value.
quint64 value(const QByteArray &field)
{
    return ReadField(field, 0, int(field.size()));
}

// The limit is a template argument because a table row holds a plain function pointer, which has
// no room for one. It serves bit masks too: a byte exceeds 0x3F exactly when bit 6 or 7 is set.
// above<1> fits both kinds of tick box, "only 1" and "any non-zero", since either way 0 and 1 are
// kept and just 2..255 can change.
template<quint64 Max>
bool above(const QByteArray &field, const QByteArray &)
{
    return value(field) > Max;
}

// Also a marker: randomBlocks compares row pointers with this function to find the two 140-byte
// operator lists, so those rows must keep naming it.
bool always(const QByteArray &, const QByteArray &)
{
    return true;
}

// Bytes after the terminator, or a character the code page cannot give back.
bool textCut(const QByteArray &field)
{
    // From the first zero byte on, everything must be zero. "AB", 0, "C" has its terminator at 2
    // and a tail of two bytes with one zero in it, so the "C" would be lost and the result is
    // true. A field without a zero byte is text over its full width.
    const qsizetype zero = field.indexOf('\0');
    if (zero >= 0 && field.mid(zero).count('\0') != field.size() - zero)
        return true;
    const QByteArray shown = field.left(zero < 0 ? field.size() : zero);
    return ToCp1251(FromCp1251(shown)) != shown;
}

// The field is four bytes wide, so a zero byte anywhere leaves fewer than four characters: "12"
// and two zeros gives a size of 2 and counts as changed. Letters are not listed as a reason, so a
// PIN holding them has to survive.
bool pinNotDigits(const QByteArray &field, const QByteArray &)
{
    const qsizetype zero = field.indexOf('\0');
    const QByteArray shown = zero < 0 ? field : field.left(zero);
    return shown.size() < 4 || shown.contains(' ') || textCut(field);
}

bool vinNormalised(const QByteArray &field, const QByteArray &)
{
    const QString text = FromCp1251Field(field);
    return textCut(field) || text.toUpper() != text;
}

bool plainText(const QByteArray &field, const QByteArray &)
{
    return textCut(field);
}

// A number that does not begin with "+" gets one.
bool phone(const QByteArray &field, const QByteArray &)
{
    // An empty number begins with a zero byte and must stay empty rather than become a lone "+".
    return textCut(field) || (field.at(0) != 0 && field.at(0) != '+');
}

// Two 2-byte periods share the row because one affects the other: a zero in either half can alter
// both, so each half cannot be judged alone. Two zeros also give true, which does no harm as they
// are not asked about unless the bytes change.
bool ignitionPair(const QByteArray &field, const QByteArray &)
{
    const quint64 on = ReadField(field, 0, 2);
    const quint64 off = ReadField(field, 2, 2);
    return on == 0 || off == 0 || on > 64800 || off > 64800;
}

// At most 2000 m in the unit of the protocol the block holds.
bool distance(const QByteArray &field, const QByteArray &block)
{
    // The same 2000 m is 20 steps of 100 m or 200 steps of 10 m, depending on byte 198. A stored
    // 50 is thus too far when that byte is 0 and kept when it is not, which is why this predicate
    // needs the whole block.
    return value(field) > (block.at(198) == 0 ? 20u : 200u);
}

bool sampleLength(const QByteArray &field, const QByteArray &)
{
    return value(field) == 0 || value(field) > 5;
}

// "point,login,password": fewer than two commas gain the missing ones.
bool accessPoint(const QByteArray &field, const QByteArray &)
{
    // An empty field has no commas either, so it too is expected to change.
    return textCut(field) || FromCp1251Field(field).count(QLatin1Char(',')) < 2;
}

// "ddd.ddd.ddd.ddd:ddddd", groups at most 255 and the port at most 65535.
bool address(const QByteArray &field, const QByteArray &)
{
    const QString text = FromCp1251Field(field);
    // Fixed widths matter: a group written as "10" instead of "010" is a valid number but is
    // rewritten with leading zeros, so it fails the match and counts as changed. The pattern is
    // static so that it is compiled once, not for each block.
    static const QRegularExpression canonical(
        QStringLiteral("^([0-9]{3})\\.([0-9]{3})\\.([0-9]{3})\\.([0-9]{3}):([0-9]{5})$"));
    const QRegularExpressionMatch match = canonical.match(text);
    if (!match.hasMatch() || textCut(field))
        return true;
    // The pattern admits any three digits, so "300" gets this far and is caught here, as a port of
    // "70000" is below.
    for (int group = 1; group <= 4; ++group) {
        if (match.captured(group).toInt() > 255)
            return true;
    }
    return match.captured(5).toInt() > 65535;
}

// MCC and MNC right-aligned in three characters, then a zero byte.
bool operatorEntry(const QByteArray &field, const QByteArray &)
{
    if (field.at(6) != 0)
        return true;
    // The two codes start at 0 and 3. "25" followed by a zero byte is stored as " 25", so it
    // changes, while "250" stays. A code that starts with a zero byte is empty and stays three
    // zeros instead of being padded with blanks; anything behind that zero is therefore lost.
    for (int part : {0, 3}) {
        const QByteArray bytes = field.mid(part, 3);
        const qsizetype zero = bytes.indexOf('\0');
        const QByteArray shown = zero < 0 ? bytes : bytes.left(zero);
        const QByteArray stored =
            shown.isEmpty() ? QByteArray(3, '\0') : shown.rightJustified(3, ' ');
        if (stored != bytes || ToCp1251(FromCp1251(shown)) != shown)
            return true;
    }
    return false;
}

bool gnssSwitchOff(const QByteArray &field, const QByteArray &)
{
    // The sign is kept on purpose. All bits set reads as -1, which is under the limit, so the test
    // requires such a value to come back; an unsigned comparison would excuse its loss.
    return SignExtend(value(field), 4) > 3600;
}

bool otherSystemBits(const QByteArray &field, const QByteArray &)
{
    // 0x98 is bit 7, bit 4 and bit 3, the three without a control.
    return (value(field) & 0x98) != 0;
}

// One radio button of the pair: both set leaves the second.
bool radioPair(const QByteArray &field, const QByteArray &)
{
    // The combinations 0/0, 1/0 and 0/1 are kept. 1/1 turns into 0/1, and any byte above 1 cannot
    // be kept as it is.
    const quint8 a = quint8(field.at(0));
    const quint8 b = quint8(field.at(1));
    return a > 1 || b > 1 || (a && b);
}

// A circle (type byte not 0): the radius at most 65000 and four zero bytes.
template<int Zone>
bool secondPoint(const QByteArray &field, const QByteArray &block)
{
    // The zone's type byte lies outside the field, nine bytes before it: for zone 2 it is 1036 and
    // the field starts at 1045. With type 0 the eight bytes are a real second point and have to
    // come back exactly.
    if (block.at(1001 + 35 * (Zone - 1)) == 0)
        return false;
    // For a circle the first four bytes hold the radius, read as signed, so a negative one is not
    // excused here; the last four are unused and are written as zeros.
    return SignExtend(ReadField(field, 0, 4), 4) > 65000 || ReadField(field, 4, 4) != 0;
}

// A record whose presence bit is clear is not read; a comment is text.
bool controlPoints(const QByteArray &field, const QByteArray &)
{
    // Four mask bytes and 32 records of 16 bytes make up the 516 bytes of the row. Bit n of the
    // mask belongs to record n.
    const quint64 mask = ReadField(field, 0, 4);
    for (int slot = 0; slot < 32; ++slot) {
        const QByteArray record = field.mid(4 + 16 * slot, 16);
        const bool used = (mask >> slot) & 1;
        // In a used record only the last eight bytes, the comment, may be normalised. An unused
        // record is written as zeros, so it changes if it held anything else.
        if (used ? textCut(record.mid(8)) : record.count('\0') != 16)
            return true;
    }
    return false;
}

// The layout the form is in while the blocks are read.
IoVariant layout = IoVariant::Standard;

bool averaging(const QByteArray &field, const QByteArray &)
{
    // The byte counts tenths: 5 is 0,5 and 200 is 20,0. Unlike most limits here there is a lower
    // bound too, so 0 changes.
    return value(field) < 5 || value(field) > 200;
}

// The two counter codes. The inputs of a pair may each count, but not both on the same code.
bool counting(quint8 code)
{
    return code == 7 || code == 8;
}

// Delay and assignment of input 4..7: a counting input's delay is at most
// 1 s, another's 5 s; of a pair the second moves off the first's counter
// where the form's rule runs on reading (inputs 4 and 5 of the type "4816",
// 6 and 7 of the standard layout).
template<int Input>
bool delayAndAssignment(const QByteArray &field, const QByteArray &block)
{
    // The delay and the code are judged together because the code decides which limit the delay
    // has.
    const quint8 delay = quint8(field.at(0));
    const quint8 code = quint8(field.at(1));
    // Inputs 6 and 7 count in hundredths of a second when they are counters, so 1 s is 100; inputs
    // 4 and 5 stay in tenths, so 1 s is 10. Without a counter the limit is 50 tenths, or 5 s. A
    // delay of 60 is thus kept on a counting input 6, but too long on a counting input 4.
    const bool hundredths = Input >= 6 && counting(code);
    // In the standard layout codes 7 and 8 do not make inputs 4 and 5 counters, so these get the
    // ordinary 5 s limit and no pair rule.
    const bool countingList = Input <= 5 && layout == IoVariant::Type4816;
    const bool countingMode = counting(code) && (Input >= 6 || countingList);
    if (countingMode ? delay > (hundredths ? 100 : 10) : delay > 50)
        return true;
    const bool ruleRuns = Input >= 6 ? layout == IoVariant::Standard : countingList;
    const bool second = Input % 2 == 1;
    // The assignment byte of the pair's first input: 1813 for input 4, 1817 for input 6. For the
    // even inputs the value read means nothing, and second keeps it out of the result.
    const quint8 first = quint8(block.at(Input == 5 ? 1813 : 1817));
    // With the standard layout and code 8 on both input 6 and input 7, input 7 is moved and input
    // 6 stays. That is why only the odd input's row excuses the change.
    return ruleRuns && second && counting(code) && first == code;
}

// Five zones of 35 bytes start at 985 and end where the control points begin, at 1160. k must be a
// literal, since it is also the template argument of secondPoint. For k = 2 the rows start at
// 1020, 1036, 1045 and 1053. The last row has no comma because each use supplies its own.
#define TK_GEOZONE_EXCEPTIONS(k)                                                                   \
    {985 + 35 * (k - 1), 16, "zone name: text up to the first zero byte", plainText},              \
        {1001 + 35 * (k - 1), 1, "zone type: any non-zero is a circle", above<1>},                 \
        {1010 + 35 * (k - 1), 8, "circle: radius at most 65000, then zeros", secondPoint<k>},      \
    {                                                                                              \
        1018 + 35 * (k - 1), 2, "zone tolerance: at most 65000", above<65000>                      \
    }

// Rows up to byte 1677. Gaps are deliberate in effect: a byte left out, such as 55, is required to
// survive. Tenths are common, so 1000 stands for 100,0 and 2400 for 240,0. The order of the rows
// does not matter, as they are searched one by one, but a size that is too wide would excuse bytes
// that have no rule.
const Exception Exceptions[] = {
    {14, 4, "PIN: a blank or what follows a zero byte is stored as \"0\"", pinNotDigits},
    {18, 1, "always 1", always},
    {19, 4, "ignition periods: both or neither, each at most 64800", ignitionPair},
    {23, 2, "distance: at most 2000 m", distance},
    {25, 1, "course: at most 180", above<180>},
    {26, 1, "report period: at most 240", above<240>},
    {27, 4, "reserved", always},
    {31, 24, "VIN: text up to the first zero byte, in upper case", vinNormalised},
    {56, 1, "energy sources: bits 6 and 7 have no box", above<0x3F>},
    {57, 2, "odometer period: at most 65000", above<65000>},
    {59, 2, "radio mute: at most 5000", above<5000>},
    {61, 2, "radio mute: at most 5000", above<5000>},
    {63, 1, "accident record time: at most 250", above<250>},
    {64, 1, "sample length: 1..5", sampleLength},
    {68, 1, "at most 12", above<12>},
    {69, 1, "at most 60", above<60>},
    {70, 1, "at most 12", above<12>},
    {71, 1, "upper speed: at most 130", above<130>},
    {72, 1, "upper speed: at most 130", above<130>},
    {73, 1, "upper speed: at most 130", above<130>},
    {74, 1, "upper speed: at most 130", above<130>},
    {75, 1, "upper speed: at most 130", above<130>},
    {76, 1, "lower speed: at most 40", above<40>},
    {77, 1, "lower speed: at most 40", above<40>},
    {78, 1, "lower speed: at most 40", above<40>},
    {79, 1, "lower speed: at most 40", above<40>},
    {80, 1, "lower speed: at most 40", above<40>},
    {81, 2, "harsh acceleration: at most 100,0", above<1000>},
    {83, 2, "harsh braking: at most 100,0", above<1000>},
    {85, 1, "accelerometer check: only 1 ticks it", above<1>},
    {88, 9, "reserved", always},
    {97, 64, "access point: two commas always", accessPoint},
    {161, 32, "server address: the mask's digits, groups and port within range", address},
    {193, 1, "keep the connection: only 1 ticks it", above<1>},
    {196, 1, "state message: any non-zero ticks it", above<1>},
    {197, 1, "roaming: only 1 unticks it", above<1>},
    {201, 65, "reserved", always},
    {266, 2, "at most 255", above<255>},
    {268, 1, "at most 10", above<10>},
    {269, 1, "at most 20", above<20>},
    {270, 1, "at most 5", above<5>},
    {271, 1, "white list: any non-zero is on", above<1>},
    {272, 140, "white list entries, checked entry by entry", always},
    {412, 1, "listening mode: only 1 ticks it", above<1>},
    {415, 16, "phone: begins with \"+\"", phone},
    {431, 16, "phone: begins with \"+\"", phone},
    {447, 16, "phone: begins with \"+\"", phone},
    {463, 16, "phone: begins with \"+\"", phone},
    {479, 16, "phone: begins with \"+\"", phone},
    {495, 1, "rings: at most 10", above<10>},
    {496, 16, "phone: begins with \"+\"", phone},
    {512, 1, "SMS: only 1 ticks it", above<1>},
    {513, 16, "phone: begins with \"+\"", phone},
    {529, 16, "phone: begins with \"+\"", phone},
    {545, 4, "SMS password: as the PIN", pinNotDigits},
    {554, 10, "balance code: text up to the first zero byte", plainText},
    {564, 4, "GNSS switch-off: at most 3600", gnssSwitchOff},
    {570, 1, "satellite systems: bits 3, 4 and 7 have no control", otherSystemBits},
    {571, 32, "caster address: the mask's digits, groups and port within range", address},
    {603, 16, "mount point: text up to the first zero byte", plainText},
    {619, 16, "login: text up to the first zero byte", plainText},
    {635, 16, "password: text up to the first zero byte", plainText},
    {651, 32, "caster address: the mask's digits, groups and port within range", address},
    {683, 16, "mount point: text up to the first zero byte", plainText},
    {699, 16, "login: text up to the first zero byte", plainText},
    {715, 16, "password: text up to the first zero byte", plainText},
    {731, 1, "any non-zero ticks it", above<1>},
    {732, 1, "any non-zero ticks it", above<1>},
    {733, 1, "at most 10", above<10>},
    {734, 1, "at most 30", above<30>},
    {735, 1, "at most 10", above<10>},
    {736, 2, "at most 500", above<500>},
    {738, 16, "phone: begins with \"+\"", phone},
    {755, 2, "at most 1000", above<1000>},
    {757, 1, "at most 48", above<48>},
    {758, 2, "at most 3600", above<3600>},
    {760, 1, "at most 120", above<120>},
    {761, 1, "at most 20", above<20>},
    {762, 1, "at most 10", above<10>},
    {763, 2, "at most 1440", above<1440>},
    {765, 1, "at most 15", above<15>},
    {766, 2, "at most 1440", above<1440>},
    {768, 1, "at most 15", above<15>},
    {769, 1, "GNSS modes: bits 3..7 have no box", above<7>},
    {770, 1, "GSM modes: bits 3..7 have no box", above<7>},
    {772, 1, "at most 60", above<60>},
    {773, 1, "battery voltage: at most 10,0", above<100>},
    {774, 1, "at most 20", above<20>},
    {776, 1, "service switch: only 1 means on", above<1>},
    {777, 2, "accident sensor: one radio button of the pair", radioPair},
    {779, 2, "at most 5000", above<5000>},
    {781, 2, "threshold: at most 240,0", above<2400>},
    {783, 2, "threshold: at most 240,0", above<2400>},
    {785, 2, "threshold: at most 240,0", above<2400>},
    {787, 2, "at most 100", above<100>},
    {789, 2, "threshold: at most 240,0", above<2400>},
    {791, 2, "threshold: at most 240,0", above<2400>},
    {793, 2, "threshold: at most 240,0", above<2400>},
    {795, 2, "at most 100", above<100>},
    {802, 1, "at most 12", above<12>},
    {803, 2, "at most 720", above<720>},
    {805, 1, "at most 12", above<12>},
    {806, 1, "at most 60", above<60>},
    {807, 1, "at most 10", above<10>},
    {808, 1, "at most 10", above<10>},
    {809, 1, "any non-zero ticks it", above<1>},
    {810, 1, "any non-zero ticks it", above<1>},
    {811, 16, "phone: begins with \"+\"", phone},
    {827, 16, "phone: begins with \"+\"", phone},
    {843, 140, "black list entries, checked entry by entry", always},
    {983, 2, "zones: bits 5..15 have no box", above<0x1F>},
    TK_GEOZONE_EXCEPTIONS(1),
    TK_GEOZONE_EXCEPTIONS(2),
    TK_GEOZONE_EXCEPTIONS(3),
    TK_GEOZONE_EXCEPTIONS(4),
    TK_GEOZONE_EXCEPTIONS(5),
    {1160, 516, "control points: records in use only", controlPoints},
    {1676, 2, "control-point tolerance: at most 65000", above<65000>},
};
#undef TK_GEOZONE_EXCEPTIONS

// Eight bytes for each of five inputs, from 1761 to 1800. The rows cover the first seven; the
// eighth must come back exactly. The limits are in tenths, 320 being 32,0.
#define TK_ANALOG_EXCEPTIONS(k)                                                                    \
    {1761 + 8 * (k - 1), 2, "analog limit: at most 32,0", above<320>},                             \
        {1763 + 8 * (k - 1), 2, "analog limit: at most 32,0", above<320>},                         \
        {1765 + 8 * (k - 1), 2, "analog step: at most 32,0", above<320>},                          \
    {                                                                                              \
        1767 + 8 * (k - 1), 1, "averaging: 0,5..20", averaging                                     \
    }

// Any non-zero length byte is "29 бит", written as 1.
bool filterLengths(const QByteArray &field, const QByteArray &)
{
    // The eight filters take ten bytes each, and the length is the first of them. 0 and 1 are
    // kept, 2..255 become 1.
    for (int n = 0; n < 8; ++n) {
        if (quint8(field.at(10 * n)) > 1)
            return true;
    }
    return false;
}

// The bus byte as its groups write it back.
bool busBits(const QByteArray &field, const QByteArray &)
{
    const quint8 in = quint8(field.at(0));
    // Bit 0 switches the rest on. 0x06 has it clear and becomes 0; 0x0D has bit 0 but not bit 1
    // and becomes 1; 0xE3 has both and keeps its low five bits, 0x03.
    const quint8 out = !(in & 1) ? 0 : !(in & 2) ? 1 : quint8(in & 0x1F);
    return in != out;
}

bool signedAbove(const QByteArray &field, int max, int min)
{
    // The sign is taken from the field's own width. In two bytes 0xFFF6 is -10, or -1,0 degrees,
    // which is in range; as an unsigned 65526 it would look far too high.
    const qint64 v = SignExtend(value(field), int(field.size()));
    return v > max || v < min;
}

bool temperature(const QByteArray &field, const QByteArray &)
{
    // Tenths of a degree, so these are 500 and -300.
    return signedAbove(field, 5000, -3000);
}

bool sensorDelay(const QByteArray &field, const QByteArray &)
{
    return value(field) < 5 || value(field) > 200;
}

// The output chosen for key control holds "ID ключа" (5).
template<int Output>
bool keyControlled(const QByteArray &, const QByteArray &block)
{
    // The field's own value plays no part: the selected output is overwritten whatever it held.
    // With 2 in byte 1924 only the row at 1827 may change, and the other three outputs have to
    // survive.
    return quint8(block.at(1924)) == Output;
}

// The keys lie 17 bytes apart. The flags and the comment take nine of those, and the other eight
// have no rule, so they must be unchanged. For the fourth key the rows start at 1915 and 1916,
// ending just before byte 1924.
#define TK_SERIAL_KEY_EXCEPTIONS(k)                                                                \
    {1864 + 17 * (k - 1), 1, "key flags: bits 2..7 have no box", above<3>},                        \
    {                                                                                              \
        1865 + 17 * (k - 1), 8, "key comment: text up to the first zero byte", plainText           \
    }
// The sensors lie 23 bytes apart. The limits may be negative and use the signed check, while the
// change step is unsigned, 3000 being 300,0.
#define TK_TEMPERATURE_EXCEPTIONS(k)                                                               \
    {1934 + 23 * (k - 1), 2, "lower limit: -300..500", temperature},                               \
        {1936 + 23 * (k - 1), 2, "upper limit: -300..500", temperature},                           \
        {1938 + 23 * (k - 1), 2, "change step: at most 300", above<3000>},                         \
        {1940 + 23 * (k - 1), 1, "sensor delay: 0,5..20", sensorDelay},                            \
    {                                                                                              \
        1941 + 23 * (k - 1), 8, "sensor comment: text up to the first zero byte", plainText        \
    }

// Continues at 1678, where the first table ends. Both layouts share these rows; only the
// delayAndAssignment rows look at which one is active. The row for 1834 uses a lambda without
// captures, since nothing else converts to the plain pointer in the row.
const Exception IoExceptions[] = {
    {1678, 1, "CAN: any non-zero ticks it", above<1>},
    {1680, 80, "CAN filters: any non-zero length is 29 bits", filterLengths},
    {1760, 1, "analog inputs: bits 5..7 have no box", above<0x1F>},
    TK_ANALOG_EXCEPTIONS(1),
    TK_ANALOG_EXCEPTIONS(2),
    TK_ANALOG_EXCEPTIONS(3),
    TK_ANALOG_EXCEPTIONS(4),
    TK_ANALOG_EXCEPTIONS(5),
    {1801, 1, "always 1", always},
    {1805, 1, "delay: at most 5,0", above<50>},
    {1806, 1, "delay: at most 5,0", above<50>},
    {1808, 1, "delay: at most 5,0", above<50>},
    {1810, 1, "delay: at most 5,0", above<50>},
    {1812, 2, "input 4: delay by its mode, the pair's counters", delayAndAssignment<4>},
    {1814, 2, "input 5: delay by its mode, the pair's counters", delayAndAssignment<5>},
    {1816, 2, "input 6: delay by its mode, the pair's counters", delayAndAssignment<6>},
    {1818, 2, "input 7: delay by its mode, the pair's counters", delayAndAssignment<7>},
    {1820, 1, "outputs: bits 4..7 have no box", above<0x0F>},
    {1821, 1, "output states: bits 4..7 have no label", above<0x0F>},
    {1822, 2, "output time: at most 25,5", above<255>},
    {1824, 1, "output 1 under key control: ID ключа", keyControlled<1>},
    {1827, 1, "output 2 under key control: ID ключа", keyControlled<2>},
    {1830, 1, "output 3 under key control: ID ключа", keyControlled<3>},
    {1833, 1, "output 4 under key control: ID ключа", keyControlled<4>},
    {1825, 2, "output time: at most 25,5", above<255>},
    {1828, 2, "output time: at most 25,5", above<255>},
    {1831, 2, "output time: at most 25,5", above<255>},
    {1834, 1, "RS-232 separator stands for GARMIN FMI",
     [](const QByteArray &f, const QByteArray &) { return f.at(0) == 8; }},
    {1837, 2, "CAN parameters: bits 9..15 have no box", above<0x1FF>},
    {1839, 1, "GARMIN FMI: bits 2..7 have no box", above<3>},
    {1840, 2, "video period: at most 65000", above<65000>},
    {1842, 2, "send period: at most 65000", above<65000>},
    {1844, 1, "RS-485 sensors: bits 4..7 have no box", above<0x0F>},
    {1855, 1, "1-Wire: the groups' bits only", busBits},
    TK_SERIAL_KEY_EXCEPTIONS(1),
    TK_SERIAL_KEY_EXCEPTIONS(2),
    TK_SERIAL_KEY_EXCEPTIONS(3),
    TK_SERIAL_KEY_EXCEPTIONS(4),
    {1925, 1, "send the key: only 1 ticks it", above<1>},
    TK_TEMPERATURE_EXCEPTIONS(1),
    TK_TEMPERATURE_EXCEPTIONS(2),
    TK_TEMPERATURE_EXCEPTIONS(3),
    {1996, 1, "alarm actions: bits 3..7 have no box", above<7>},
    {1997, 17, "reserved", always},
};
#undef TK_ANALOG_EXCEPTIONS
#undef TK_SERIAL_KEY_EXCEPTIONS
#undef TK_TEMPERATURE_EXCEPTIONS

// The operator lists: twenty seven-byte entries from these offsets.
constexpr int OperatorLists[] = {272, 843};

// Says whether a byte is covered by a row, without asking whether the rule applies; check has
// already done that for each row. The 140-byte operator rows are needed here even though check
// skips them, or every change in those lists would be reported as unexplained.
const Exception *exceptionAt(int offset)
{
    // The two arrays differ in length and so in type; spans give them a common one to loop over.
    for (const auto &table :
         {std::span<const Exception>(Exceptions), std::span<const Exception>(IoExceptions)}) {
        for (const Exception &e : table) {
            if (offset >= e.offset && offset < e.offset + e.size)
                return &e;
        }
    }
    return nullptr;
}

QByteArray randomBlock(QRandomGenerator &random)
{
    QByteArray block(ConfigBlock::Size, '\0');
    for (char &b : block) {
        // Small values and zeros are common in real blocks; keep them likely.
        const quint32 pick = random.bounded(4);
        // A quarter of the bytes are zero, a quarter lie in 0..15 and half are arbitrary, so about
        // 27 in 100 end up zero. That reaches empty texts, clear flags and in-range values as well
        // as the values that get clamped.
        b = char(pick == 0 ? 0 : pick == 1 ? random.bounded(16) : random.bounded(256));
    }
    // Has to follow the loop, which overwrites every byte of the block.
    ConfigBlock::seal(block);
    return block;
}

// Stands in for a translation: every text of every context changes.
class MarkingTranslator : public QTranslator
{
public:
    // The context is put in front, so a test can see both that a text was translated and where it
    // was looked up. Texts inserted into another keep their own marks, which shows the order of
    // the lookups.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QStringLiteral("[%1] %2").arg(QLatin1String(context), QString::fromUtf8(source));
    }
    // A translator with no file loaded reports itself empty, and installTranslator returns false
    // for an empty one, which would fail the tests that verify the installation.
    bool isEmpty() const override { return false; }
};

// Actions that compare captions or items: the service switch, a zone's
// type, the CAN filter's length and a bit, the input and output levels,
// an assignment, and a control point added and then picked by its entry.
const QStringList LanguageSteps = {
    QStringLiteral("click:ERAButton"),
    QStringLiteral("click:TypeGeoZoneLabel2"),
    QStringLiteral("click:canIDLabel"),
    QStringLiteral("click:B5"),
    QStringLiteral("click:ActiveStateDigInLabel3"),
    QStringLiteral("click:ActiveStateDigOutLabel1"),
    QStringLiteral("UseDigInComboBox4=7"),
    QStringLiteral("UseDigInComboBox5=8"),
    QStringLiteral("InputNumberCPEdit=5"),
    QStringLiteral("CPCommentEdit=gate"),
    QStringLiteral("click:AddCP"),
    QStringLiteral("CPListBox=КТ №05 / gate"),
    QStringLiteral("CPCommentEdit=door"),
};

} // namespace

// Qt Test runs the private slots as tests and treats a name ending in _data as the source of rows
// for the test of the same name. The two tests on random blocks therefore run once for each
// layout, the other two once.
class TstConfigRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void randomBlocks_data();
    void randomBlocks();
    void savedAndFactoryBlocksExactly();
    void sameInAnyLanguage_data();
    void sameInAnyLanguage();
    void shownTextsAreTranslated();
};

void TstConfigRoundTrip::randomBlocks_data()
{
    QTest::addColumn<IoVariant>("variant");
    QTest::newRow("standard layout") << IoVariant::Standard;
    QTest::newRow("type 4816") << IoVariant::Type4816;
}

void TstConfigRoundTrip::randomBlocks()
{
    QFETCH(IoVariant, variant);
    // The predicates take no layout argument, so this has to be set before any of them is called.
    layout = variant;
    // A fixed seed makes a failure repeatable and gives both layouts the same 400 blocks.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 400; ++round) {
        const QByteArray in = randomBlock(random);
        ConfigModel m;
        // The layout comes before the decoding, because the pair rule and the delay limits depend
        // on the layout in force while the block is read.
        m.AdaptToDeviceType(variant);
        DecodeConfigBlock(m, in);
        const QByteArray out = encoded(m);
        int changedFields = 0;
        // Returns early for equal bytes, so changedFields counts real changes only. A failed
        // QVERIFY2 leaves just the lambda, so one round can report several fields.
        const auto check = [&](int offset, int size, const char *reason,
                               bool (*applies)(const QByteArray &, const QByteArray &)) {
            const QByteArray before = in.mid(offset, size);
            if (before == out.mid(offset, size))
                return;
            ++changedFields;
            QVERIFY2(applies(before, in), qPrintable(QStringLiteral("%1 changed: %2 (%3 → %4)")
                                                         .arg(offset)
                                                         .arg(reason, before.toHex(' '),
                                                              out.mid(offset, size).toHex(' '))));
        };
        for (const Exception &e : Exceptions) {
            // Leaves out the two operator lists, whose rows would excuse any change at all; the
            // loop over OperatorLists checks them instead, in twenty steps of seven bytes.
            if (e.applies != always || e.size != 140)
                check(e.offset, e.size, e.reason, e.applies);
        }
        for (const Exception &e : IoExceptions)
            check(e.offset, e.size, e.reason, e.applies);
        for (const int list : OperatorLists) {
            for (int entry = 0; entry < 20; ++entry)
                check(list + 7 * entry, 7, "operator entry: right-aligned codes", operatorEntry);
        }
        // Catches changes that no row expects. The first 14 bytes are left out, and so is the
        // checksum, which follows the other bytes and differs as soon as one of them does.
        for (int i = 14; i < ConfigBlock::ChecksumOffset; ++i) {
            if (in.at(i) != out.at(i))
                QVERIFY2(exceptionAt(i), qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
        // Every changed field is told, once.
        int changedRows = 0;
        for (const Stretch &stretch : ProductSchema().stretches) {
            for (const FieldRow &row : stretch.rows) {
                // The same lower bound as above, so both counts look at the same part of the
                // block.
                if (row.offset >= 14 &&
                    in.mid(row.offset, row.size) != out.mid(row.offset, row.size))
                    ++changedRows;
            }
        }
        const QStringList told = DescribeNormalisation(m, in);
        QCOMPARE(told.size(), changedRows);
        // Only emptiness is compared with the table's count, because the table and the schema may
        // divide the same bytes into different fields. The exact number is held against the
        // schema's rows in the line before.
        QCOMPARE(told.isEmpty(), changedFields == 0);
        // What comes out is settled: a second pass changes nothing.
        ConfigModel again;
        again.AdaptToDeviceType(variant);
        DecodeConfigBlock(again, out);
        const QByteArray second = encoded(again);
        // Covers the entire block, unlike the loop over the input, because here both sides were
        // written by the encoder.
        for (int i = 0; i < ConfigBlock::Size; ++i)
            QVERIFY2(second.at(i) == out.at(i), qPrintable(QStringLiteral("byte %1: %2 then %3")
                                                               .arg(i)
                                                               .arg(quint8(out.at(i)), 2, 16)
                                                               .arg(quint8(second.at(i)), 2, 16)));
        QVERIFY(DescribeNormalisation(again, out).isEmpty());
    }
}

void TstConfigRoundTrip::savedAndFactoryBlocksExactly()
{
    // Three blocks the encoder wrote itself: from a new form, from the defaults and from an edited
    // form. No exceptions are allowed for them, so the comparison takes in the whole block.
    ConfigModel form;
    ConfigModel reset;
    ResetConfigDefaults(reset);
    ConfigModel edited;
    edited.click("ERAButton");
    // The values edited in are within the rules, 17 upper-case characters here and a speed below
    // 130, as one that gets normalised would not test an exact round trip.
    edited.edit("numberTC", "XTA21099043576812");
    edited.edit("ValueSpeedUpEdit3", "90");
    edited.setChecked("SendMessageCourseGroupBox", false);
    // Pointers, because a QObject cannot be copied into a list.
    for (const ConfigModel *source : {&form, &reset, &edited}) {
        const QByteArray block = encoded(*source);
        ConfigModel m;
        DecodeConfigBlock(m, block);
        // Compared as hex so that a failure prints readable text instead of raw bytes.
        QCOMPARE(encoded(m).toHex(), block.toHex());
        QVERIFY(DescribeNormalisation(m, block).isEmpty());
    }
}

void TstConfigRoundTrip::sameInAnyLanguage_data()
{
    randomBlocks_data();
}

// The values the command-line tool prints and the blocks written do not
// depend on the language the window shows.
void TstConfigRoundTrip::sameInAnyLanguage()
{
    QFETCH(IoVariant, variant);
    layout = variant;
    QRandomGenerator random(20261216);
    MarkingTranslator marking;
    for (int round = 0; round < 40; ++round) {
        const QByteArray in = randomBlock(random);
        QList<std::pair<QString, ControlValue>> values[2];
        QByteArray out[2];
        QStringList refusals[2];
        // Pass 0 runs untranslated and pass 1 with the marks, both on the same block, and the
        // number is the index into the three result arrays.
        for (const int translated : {0, 1}) {
            if (translated)
                QVERIFY(QCoreApplication::installTranslator(&marking));
            // Built after the translator is installed, so texts set up in the constructor are
            // marked as well.
            ConfigModel m;
            m.AdaptToDeviceType(variant);
            DecodeConfigBlock(m, in);
            // The steps share one model and their order counts: the control point is added with
            // the comment "gate", then picked by an entry that contains it, then renamed. Matching
            // on displayed text would fail in the marked pass only.
            for (const QString &step : LanguageSteps)
                refusals[translated] << ApplySteps(m, step);
            values[translated] = ModelValues(m);
            out[translated] = encoded(m);
            // Also called when nothing was installed, which is harmless. Without it the next
            // round's pass 0 would run with the marks.
            QCoreApplication::removeTranslator(&marking);
        }
        // Refusals are not required to be empty, as a random block may rule a step out; they only
        // have to be the same in both languages.
        QCOMPARE(refusals[1], refusals[0]);
        QCOMPARE(out[1].toHex(), out[0].toHex());
        // Must hold before the loop, which indexes both lists by the length of the first.
        QCOMPARE(values[1].size(), values[0].size());
        for (qsizetype i = 0; i < values[0].size(); ++i) {
            QCOMPARE(values[1][i].first, values[0][i].first);
            QVERIFY2(values[1][i].second == values[0][i].second, qPrintable(values[0][i].first));
        }
    }
}

// What the model raises or builds for the window reaches the translation
// in the contexts the translation file holds.
void TstConfigRoundTrip::shownTextsAreTranslated()
{
    MarkingTranslator marking;
    QVERIFY(QCoreApplication::installTranslator(&marking));
    ConfigModel m;
    RecordingPrompter prompter;
    // Set before the first click, since that click is what raises the message.
    m.setPrompter(&prompter);
    QStringList notes;
    connect(&m, &ConfigModel::noted, this, [&](const QString &text) { notes << text; });
    // Clicked while the number is still empty, to provoke the message; the number entered next is
    // what the caption shows.
    m.click(QStringLiteral("AddCP"));
    m.edit(QStringLiteral("InputNumberCPEdit"), QStringLiteral("7"));
    const QString caption = m.state(QStringLiteral("CPGroupBox")).caption;
    m.setUpForDeviceType(QStringLiteral("4816"));
    // Not a number, so that the encoding below fails and fills in the error text.
    m.setText(QStringLiteral("ValueSharpAccelerationEdit"), QStringLiteral("x"));
    QByteArray block;
    QString error;
    const bool encodes = EncodeConfigBlock(m, block, &error);
    // Removed before the comparisons, any of which may end the test early. The texts gathered so
    // far are finished strings and keep their marks.
    QCoreApplication::removeTranslator(&marking);

    QCOMPARE(prompter.shown, QStringList{"[tk::ConfigModel] Внимание!|[ControlPoints] Задайте "
                                         "номер контрольной точки!"});
    // One of the two blanks comes from the mark, the other is the first character of the caption
    // itself.
    QCOMPARE(caption, QStringLiteral("[Form]  Контрольная точка №7 "));
    QVERIFY(!notes.isEmpty());
    // The sentence and the field's name carry the IoFields mark, the two list items the Form mark,
    // so each part was looked up on its own before being put together.
    QCOMPARE(notes.first(), QStringLiteral("[IoFields] Тип устройства 4816: [IoFields] Назначение "
                                           "входа DIN4 — «[Form] счетный вход 1» вместо «[Form] - "
                                           "не определено -»"));
    QVERIFY(!encodes);
    QCOMPARE(error,
             QStringLiteral("[FieldCodec] Значение поля \"[Form] резкий разгон\" не является "
                            "числом!"));
}

// Needs no display, but still creates the application object that installTranslator relies on.
QTEST_GUILESS_MAIN(TstConfigRoundTrip)
#include "tst_configroundtrip.moc"
