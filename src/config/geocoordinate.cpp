/*
 * Converts coordinates between the editor's text and a signed count of 1/10000 arc-minutes, and
 * corrects the text while it is being edited. Parsing and formatting are inverses for each 32-bit
 * value, including those with more degrees than the editor holds. The editing rules instead work
 * on fixed character positions, so they act just on texts of the exact editor length. Both sides
 * take their degree width and limit from the same two axis helpers, and no state is kept between
 * calls.
 */
#include "config/geocoordinate.h"

#include <limits>

namespace tk {

namespace {

// For example, 55°30.5000 is 55 * 600000 + 305000 = 33305000.
constexpr qint64 PerDegree = 600000; // 60 minutes of 10000 units

int degreeWidth(Axis axis)
{
    return axis == Axis::Latitude ? 2 : 3;
}

int maxDegrees(Axis axis)
{
    return axis == Axis::Latitude ? 90 : 180;
}

// The digits of text[from, from + count) with blanks as "0".
int digitsAt(const QString &text, int from, int count)
{
    // A blank counts as a zero in its own place, so " 5" reads as 5 but "5 " reads as 50.
    int v = 0;
    for (int i = from; i < from + count && i < text.size(); ++i) {
        const QChar c = text.at(i);
        v = v * 10 + (c.isDigit() ? c.digitValue() : 0);
    }
    return v;
}

// Overwrites characters in place and never lengthens the text, so the caller must have checked its
// length first.
void putDigits(QString &text, int from, const char *digits)
{
    for (int i = 0; digits[i]; ++i)
        text[from + i] = QLatin1Char(digits[i]);
}

QString coordinateChange(const QString &text, int &caret, Axis axis)
{
    const int w = degreeWidth(axis);
    // The length is the degree digits plus nine: "°", two minute digits, ".", four decimals and
    // the letter. The fixed positions below hold for no other length.
    if (text.size() != w + 9)
        return text;
    QString t = text;
    const int minutes = w + 1; // the first minute digit
    const bool latitude = axis == Axis::Latitude;
    // Degrees are limited first because the last check compares them with the limit: "95°30.0000N"
    // becomes "90°30.0000N" here and "90°00.0000N" below.
    if (digitsAt(t, 0, w) > maxDegrees(axis)) {
        putDigits(t, 0, latitude ? "90" : "180");
        caret = minutes;
    }
    if (digitsAt(t, minutes, 2) >= 60) {
        putDigits(t, minutes, "59");
        caret = minutes + 3;
    }
    // 90°30' does not exist; the pole and the antimeridian take no minutes.
    if (digitsAt(t, 0, w) == maxDegrees(axis) &&
        (digitsAt(t, minutes, 2) != 0 || digitsAt(t, minutes + 3, 4) != 0)) {
        putDigits(t, minutes, "00");
        putDigits(t, minutes + 3, "0000");
        // This puts the caret just before the hemisphere letter, at 10 for a latitude and 11 for a
        // longitude.
        caret = w + 8;
    }
    return t;
}

} // namespace

GeoCoordinate ParseCoordinateText(const QString &text, Axis axis)
{
    QString t = text;
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    qsizetype i = 0;
    qint64 degrees = 0;
    // The cap keeps a long run of digits from overflowing the 64-bit arithmetic below.
    for (; i < t.size() && t.at(i).isDigit(); ++i)
        degrees = qMin<qint64>(degrees * 10 + t.at(i).digitValue(), 1'000'000'000);
    if (i < t.size() && t.at(i) == u'°')
        ++i;
    qint64 minutes = 0;
    for (; i < t.size() && t.at(i).isDigit(); ++i)
        minutes = qMin<qint64>(minutes * 10 + t.at(i).digitValue(), 1'000'000'000);
    // Four decimals are the unit; a fifth rounds half up.
    qint64 fraction = 0;
    int decimals = 0;
    bool roundUp = false;
    if (i < t.size() && t.at(i) == u'.') {
        for (++i; i < t.size() && t.at(i).isDigit(); ++i, ++decimals) {
            if (decimals < 4)
                fraction = fraction * 10 + t.at(i).digitValue();
            else if (decimals == 4)
                roundUp = t.at(i).digitValue() >= 5;
        }
    }
    // Missing decimals count as zeros, so ".5" becomes 5000 units.
    for (; decimals < 4; ++decimals)
        fraction *= 10;
    // Rounding carries by plain addition: 59.99995 minutes gives 599999 + 1 = 600000, one whole
    // degree.
    qint64 value = (degrees * 60 + minutes) * 10000 + fraction + (roundUp ? 1 : 0);
    const QChar letter = t.isEmpty() ? QChar() : t.back();
    if (letter == (axis == Axis::Latitude ? u'S' : u'W'))
        value = -value;
    // The limit is applied in 64 bits, before the narrowing cast, so an excessive value stops at
    // the nearest end of the range instead of wrapping.
    constexpr qint64 Lowest = std::numeric_limits<GeoCoordinate>::min();
    constexpr qint64 Highest = std::numeric_limits<GeoCoordinate>::max();
    return GeoCoordinate(qBound(Lowest, value, Highest));
}

QString FormatCoordinateText(GeoCoordinate value, Axis axis)
{
    const bool latitude = axis == Axis::Latitude;
    const char16_t letter = value < 0 ? (latitude ? u'S' : u'W') : (latitude ? u'N' : u'E');
    // The magnitude of the most negative value needs 64 bits.
    const qint64 m = value < 0 ? -qint64(value) : qint64(value);
    qint64 degrees = m / PerDegree;
    const qint64 rest = m % PerDegree;
    // Degrees right-aligned in their width (wider when they must be), "°",
    // minutes right-aligned in two, ".", four decimals, the letter.
    char16_t text[24];
    // The buffer is filled from its end backwards, which lets the degrees take as many digits as
    // they need. A 32-bit value has at most four of them (3579), so at most 13 characters are
    // used.
    int end = 24;
    const auto put = [&](char16_t c) { text[--end] = c; };
    put(letter);
    qint64 fraction = rest % 10000;
    for (int i = 0; i < 4; ++i, fraction /= 10)
        put(char16_t(u'0' + fraction % 10));
    put(u'.');
    const qint64 minutes = rest / 10000;
    put(char16_t(u'0' + minutes % 10));
    put(minutes >= 10 ? char16_t(u'0' + minutes / 10) : u' ');
    put(u'°');
    const int width = degreeWidth(axis);
    int digits = 0;
    do {
        put(char16_t(u'0' + degrees % 10));
        degrees /= 10;
        ++digits;
    } while (degrees);
    for (; digits < width; ++digits)
        put(u' ');
    return QString(reinterpret_cast<const QChar *>(text + end), 24 - end);
}

bool CoordinateFitsEditor(GeoCoordinate value, Axis axis)
{
    const qint64 m = value < 0 ? -qint64(value) : qint64(value);
    // The limit itself fits: 90 * 600000 = 54000000 is accepted for a latitude, 54000001 is not.
    return m <= maxDegrees(axis) * PerDegree;
}

QString LatitudeChange(const QString &text, int &caret)
{
    return coordinateChange(text, caret, Axis::Latitude);
}

QString LongitudeChange(const QString &text, int &caret)
{
    return coordinateChange(text, caret, Axis::Longitude);
}

} // namespace tk
