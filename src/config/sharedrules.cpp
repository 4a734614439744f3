/*
 * Limits a text as it is typed, returning it unchanged or with the bound put in its place. Blanks
 * left by an edit mask count as zeros in the digit rules, and a text that does not parse as a
 * number passes the minimum rules untouched.
 */
#include "config/sharedrules.h"

namespace tk {

QString IpGroupsChange(const QString &text, int &caret)
{
    QString digits = text;
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    QString out = text;
    for (int group = 0; group < 4; ++group) {
        const int at = group * 4;
        if (digits.size() < at + 3 || digits.mid(at, 3).toInt() <= 255)
            continue;
        out.replace(at, 3, QStringLiteral("255"));
        caret = group < 3 ? at + 4 : int(out.size());
    }
    return out;
}

QString PortChange(const QString &text, int &)
{
    QString digits = text;
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    return digits.toLongLong() > 65535 ? QStringLiteral("65535") : text;
}

QString PhoneChange(const QString &text, int &caret)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')))
        return text;
    caret = int(text.size()) + 1;
    return QLatin1Char('+') + text;
}

QString AtLeastHalfChange(const QString &text, int &)
{
    const std::optional<double> v = ParseFormNumber(text);
    return v && *v < 0.5 ? QStringLiteral("0,5") : text;
}

QString AtLeastMinus300Change(const QString &text, int &)
{
    const std::optional<double> v = ParseFormNumber(text);
    return v && *v < -300 ? QStringLiteral("-300") : text;
}

} // namespace tk
