/*
 * Holds the number handling and the rules by which an edit field reacts to a key, a change,
 * leaving the field and a spin step. FilterKey() decides on a single key, ApplyChangeRuleInPlace()
 * corrects the text after a change, and ApplyExitRule() and ApplySpin() work out a new text from
 * the whole one. The last three share ParseFormNumber(), which reads a comma or a point, and
 * numbers with decimals are written with a comma by FormatFormNumber(). Nothing is kept between
 * calls: text, caret and rule come in with each one.
 */
#include "config/editrules.h"

#include <cmath>

namespace tk {

std::optional<double> ParseFormNumber(const QString &text)
{
    const bool padded = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const QStringView t = padded ? QStringView(text).trimmed() : QStringView(text);
    if (t.isEmpty())
        return std::nullopt;
    // The form's own numbers ("12", "-2,55") without the general parser: the
    // digits as one integer over a power of ten, a single rounding as the
    // general parser makes.
    const bool negative = t.front() == u'-';
    // Fifteen characters keep the digits below 10^15, which a double holds exactly, as it does the
    // scale, so the division is the only rounding. "-2,55" becomes 255 over 100, then negated.
    if (t.size() > (negative ? 1 : 0) && t.size() <= 15) {
        qint64 digits = 0;
        qint64 scale = 1;
        bool comma = false;
        qsizetype i = negative ? 1 : 0;
        for (; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c >= u'0' && c <= u'9') {
                digits = digits * 10 + (c - u'0');
                scale *= comma ? 10 : 1;
            } else if ((c == u',' || c == u'.') && !comma && i > (negative ? 1 : 0) &&
                       i + 1 < t.size()) {
                comma = true;
            } else {
                break;
            }
        }
        if (i == t.size())
            return (negative ? -double(digits) : double(digits)) / double(scale);
    }
    QString decimal = t.toString();
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = decimal.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString FormatFormNumber(double value, int decimals)
{
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The scaled value must fit a long long. Taking the sign from the rounded number avoids "-0":
    // -0.04 at one decimal rounds to 0 and prints "0".
    const long long n = std::llround(value * double(scale));
    const long long magnitude = n < 0 ? -n : n;
    QString t = DecimalText(quint64(magnitude / scale));
    if (n < 0)
        t.prepend(QLatin1Char('-'));
    long long fraction = magnitude % scale;
    // Needed before the loop below, which would not end on 0.
    if (fraction == 0)
        return t;
    int digits = decimals;
    while (fraction % 10 == 0) { // no trailing zeros
        fraction /= 10;
        --digits;
    }
    // Leading zeros of the fraction are lost in the number and put back here: 1.05 at two decimals
    // leaves 5 with two digits, giving "1,05".
    return t + QLatin1Char(',') +
           DecimalText(quint64(fraction)).rightJustified(digits, QLatin1Char('0'));
}

QString DecimalText(quint64 value)
{
    char16_t digits[20];
    int first = 20;
    do {
        digits[--first] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value);
    return QString(reinterpret_cast<const QChar *>(digits + first), 20 - first);
}

QString DecimalText(qint64 value)
{
    if (value >= 0)
        return DecimalText(quint64(value));
    // Negating in unsigned arithmetic covers the lowest qint64, whose positive counterpart does
    // not fit the signed type.
    return QLatin1Char('-') + DecimalText(quint64(0) - quint64(value));
}

long long RoundToMultiple(long long value, int step)
{
    if (step <= 0)
        return value;
    const long long low = (value / step) * step;
    const long long rest = value - low;
    if (rest * 2 < step)
        return low;
    if (rest * 2 > step)
        return low + step;
    // A tie goes to the even multiple: with step 10, 25 gives 20 and 35 gives 40.
    return ((low / step) % 2 == 0) ? low : low + step;
}

static bool isVinLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u.unicode() < 128 && u.isLetter() && u != u'I' && u != u'O' && u != u'Q';
}

// Gives the key to insert, which may differ from the one typed (a point becomes a comma), or
// nothing to refuse it. Backspace passes under every filter.
std::optional<QChar> FilterKey(KeyFilter filter, const QString &text, int caret, QChar key)
{
    const bool backspace = key == QChar(8);
    const bool digit = key >= u'0' && key <= u'9';
    switch (filter) {
    case KeyFilter::Any:
        return key;
    case KeyFilter::Digits:
        return (digit || backspace) ? std::optional<QChar>(key) : std::nullopt;
    case KeyFilter::Decimal: {
        if (backspace)
            return key;
        const int comma = int(text.indexOf(QLatin1Char(',')));
        if (key == u'.' || key == u',')
            return (caret == 1 && comma < 0) ? std::optional<QChar>(u',') : std::nullopt;
        if (!digit)
            return std::nullopt;
        // One digit after the comma: "2,5" takes no more behind the comma but still takes digits
        // before it.
        if (comma >= 0 && caret >= comma + 1 && text.size() > comma + 1)
            return std::nullopt;
        return key;
    }
    case KeyFilter::CommaOnce:
    case KeyFilter::Tenths:
    case KeyFilter::SignedTenths: {
        if (backspace)
            return key;
        const bool sign = filter == KeyFilter::SignedTenths && text.startsWith(u'-');
        if (key == u'-')
            return filter == KeyFilter::SignedTenths && caret == 0 && !sign
                       ? std::optional<QChar>(key)
                       : std::nullopt;
        // A character accepted here would land before the minus.
        if (sign && caret == 0)
            return std::nullopt;
        if (filter == KeyFilter::SignedTenths)
            filter = KeyFilter::Tenths;
        const int comma = int(text.indexOf(QLatin1Char(',')));
        // Under Tenths the comma leaves at most one digit after it, and
        // follows a digit.
        const bool room = filter != KeyFilter::Tenths || text.size() - caret <= 1;
        const bool afterDigit = caret > 0 && text.at(caret - 1).isDigit();
        // In "125" a comma at caret 2 leaves "5" behind it and passes; at caret 1 it would leave
        // "25" and is refused under Tenths.
        if (key == u'.' || key == u',')
            return (afterDigit && comma < 0 && room) ? std::optional<QChar>(u',') : std::nullopt;
        if (!digit)
            return std::nullopt;
        if (filter == KeyFilter::Tenths && comma >= 0 && caret > comma && text.size() > comma + 1)
            return std::nullopt;
        return key;
    }
    case KeyFilter::Vin:
        if (digit || backspace)
            return key;
        return isVinLetter(key) ? std::optional<QChar>(key.toUpper()) : std::nullopt;
    case KeyFilter::Phone:
        if (digit || backspace)
            return key;
        return (key == u'+' && text.isEmpty()) ? std::optional<QChar>(key) : std::nullopt;
    case KeyFilter::AccessPoint:
    case KeyFilter::Login: {
        const bool latin = key.unicode() < 128 && key.isLetter();
        const bool extra = key == u'_' || (filter == KeyFilter::AccessPoint && key == u'.');
        return (digit || backspace || latin || extra) ? std::optional<QChar>(key) : std::nullopt;
    }
    case KeyFilter::ByteDigits:
        if (backspace)
            return key;
        // Judged on the text as it would become: "25" takes a 5 at its end (255) but no 6 (256).
        return digit && QString(text).insert(qBound(0, caret, int(text.size())), key).toInt() <= 255
                   ? std::optional<QChar>(key)
                   : std::nullopt;
    case KeyFilter::Hex: {
        const char16_t u = key.toUpper().unicode();
        return (digit || backspace || (u >= u'A' && u <= u'F')) ? std::optional<QChar>(key)
                                                                : std::nullopt;
    }
    case KeyFilter::Latitude:
    case KeyFilter::Longitude: {
        const QChar u = key.toUpper();
        const bool letter =
            filter == KeyFilter::Latitude ? (u == u'N' || u == u'S') : (u == u'E' || u == u'W');
        return (digit || backspace || letter) ? std::optional<QChar>(key) : std::nullopt;
    }
    }
    return std::nullopt;
}

static int decimalsOf(const EditRule &rule)
{
    if (rule.filter != KeyFilter::Decimal && rule.filter != KeyFilter::Tenths &&
        rule.filter != KeyFilter::CommaOnce && rule.filter != KeyFilter::SignedTenths)
        return 0;
    // A step of 0.05 gives two places; a step of 0.1, or no spin rule, gives one.
    return rule.spin && rule.spin->step < 0.1 ? 2 : 1;
}

// The order matters: upper case, the cap, the replacement for zero and, last, the rule's own
// function, which thus sees the corrected text. Empty text skips the cap and the zero rule, so
// neither fills a field that was just cleared.
void ApplyChangeRuleInPlace(const EditRule &rule, QString &t, int &caret)
{
    if (rule.upperCase)
        t = t.toUpper();
    if (!t.isEmpty() && rule.maxOnChange) {
        const std::optional<double> v = ParseFormNumber(t);
        if (v && *v > *rule.maxOnChange)
            t = FormatFormNumber(*rule.maxOnChange, decimalsOf(rule));
    }
    if (!t.isEmpty() && rule.zeroOnChange && ParseFormNumber(t) == 0.0)
        t = QString::fromUtf8(rule.zeroOnChange);
    if (rule.change)
        t = rule.change(t, caret);
}

QString ApplyExitRule(const EditRule &rule, const QString &text)
{
    const ExitRule &exit = rule.exit;
    if (text.isEmpty())
        return exit.emptyText ? QString::fromUtf8(exit.emptyText) : text;
    const std::optional<double> v = ParseFormNumber(text);
    if (!v)
        return text;
    // Comes before the lower limit, so that a 0 survives a limit above it.
    if (exit.zeroStays && *v == 0)
        return text;
    if (exit.below && *v < *exit.below)
        return QString::fromUtf8(exit.belowText);
    // Rounds twice: 124.6 becomes 125, then 120 with a step of 10, as the tie goes to the even
    // multiple.
    if (exit.roundTo > 0)
        return QString::number(RoundToMultiple(std::llround(*v), exit.roundTo));
    return text;
}

QString ApplySpin(const SpinRule &spin, const QString &text, bool up)
{
    const std::optional<double> v = ParseFormNumber(text);
    if (!v)
        return QString::fromUtf8(up ? spin.emptyUp : spin.emptyDown);
    const int decimals = spin.step < 0.1 ? 2 : (spin.step < 1 ? 1 : 0);
    // A margin of a thousandth of a step absorbs binary rounding, so a value that reads as the
    // limit counts as the limit.
    const double epsilon = spin.step / 1000;
    if (up)
        return *v >= spin.max - epsilon ? QString::fromUtf8(spin.upFromMax)
                                        : FormatFormNumber(*v + spin.step, decimals);
    return *v <= spin.min + epsilon ? QString::fromUtf8(spin.downFromMin)
                                    : FormatFormNumber(*v - spin.step, decimals);
}

} // namespace tk
