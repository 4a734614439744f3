#include "config/editrules.h"

#include <cmath>

namespace tk {

std::optional<double> ParseFormNumber(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString FormatFormNumber(double value, int decimals)
{
    QString t = QString::number(value, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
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
    return ((low / step) % 2 == 0) ? low : low + step;
}

static bool isVinLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u.unicode() < 128 && u.isLetter() && u != u'I' && u != u'O' && u != u'Q';
}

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
        if (comma >= 0 && caret >= comma + 1 && text.size() > comma + 1)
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
    }
    return std::nullopt;
}

static int decimalsOf(const EditRule &rule)
{
    if (rule.filter != KeyFilter::Decimal)
        return 0;
    return rule.spin && rule.spin->step < 0.1 ? 2 : 1;
}

QString ApplyChangeRule(const EditRule &rule, const QString &text, int &caret)
{
    QString t = rule.upperCase ? text.toUpper() : text;
    if (!t.isEmpty()) {
        const std::optional<double> v = ParseFormNumber(t);
        if (rule.maxOnChange && v && *v > *rule.maxOnChange)
            t = FormatFormNumber(*rule.maxOnChange, decimalsOf(rule));
        if (rule.zeroOnChange && ParseFormNumber(t) == 0.0)
            t = QString::fromUtf8(rule.zeroOnChange);
    }
    return rule.change ? rule.change(t, caret) : t;
}

QString ApplyChangeRule(const EditRule &rule, const QString &text)
{
    int caret = -1;
    return ApplyChangeRule(rule, text, caret);
}

QString ApplyExitRule(const EditRule &rule, const QString &text)
{
    const ExitRule &exit = rule.exit;
    if (text.isEmpty())
        return exit.emptyText ? QString::fromUtf8(exit.emptyText) : text;
    const std::optional<double> v = ParseFormNumber(text);
    if (!v)
        return text;
    if (exit.zeroStays && *v == 0)
        return text;
    if (exit.below && *v < *exit.below)
        return QString::fromUtf8(exit.belowText);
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
    const double epsilon = spin.step / 1000;
    if (up)
        return *v >= spin.max - epsilon ? QString::fromUtf8(spin.upFromMax)
                                        : FormatFormNumber(*v + spin.step, decimals);
    return *v <= spin.min + epsilon ? QString::fromUtf8(spin.downFromMin)
                                    : FormatFormNumber(*v - spin.step, decimals);
}

} // namespace tk
