#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace tk {

enum class KeyFilter
{
    Any,
    Digits,       // 0-9 and backspace
    Decimal,      // digits, one decimal comma after the first character, one digit after it
    Vin,          // digits and Latin letters without I, O and Q, shown in upper case
    Phone,        // digits, and "+" only as the first character
    AccessPoint,  // digits, Latin letters, "_" and "."
    Login,        // digits, Latin letters and "_"
    CommaOnce,    // digits, and one decimal comma anywhere but first
    Tenths,       // as CommaOnce, with one digit after the comma
    SignedTenths, // as Tenths, and one "-" at the start
    Hex,          // digits and the letters a..f, A..F
    ByteDigits,   // digits while the number stays within 0..255
    Latitude,     // digits and the hemisphere letters N and S
    Longitude,    // digits and the hemisphere letters E and W
};

// Texts an edit gets when it is left: empty → emptyText; a value below
// `below` → belowText ("0" kept as it is when zeroStays); a value rounded to a
// multiple of roundTo (ties to the even multiple).
struct ExitRule
{
    const char *emptyText = nullptr;
    std::optional<double> below;
    const char *belowText = nullptr;
    bool zeroStays = false;
    int roundTo = 0;
};

// Up/down buttons: a value at or beyond an end wraps to the given text.
struct SpinRule
{
    double step = 1;
    double min = 0;
    double max = 0;
    const char *upFromMax = nullptr;
    const char *downFromMin = nullptr;
    const char *emptyUp = nullptr;
    const char *emptyDown = nullptr;
};

// A change rule of a field's own (IP groups, the phone "+"): the corrected
// text; it may move the caret.
using CustomChange = QString (*)(const QString &text, int &caret);

struct EditRule
{
    KeyFilter filter = KeyFilter::Any;
    int maxLength = 0; // 0: no limit; limits typing only
    std::optional<double> maxOnChange;
    const char *zeroOnChange = nullptr; // a value of 0 becomes this text at once
    ExitRule exit{};
    std::optional<SpinRule> spin{};
    bool upperCase = false;
    CustomChange change = nullptr; // runs after the rules above
};

// Numbers as the form writes them: a decimal comma, no trailing zeros.
std::optional<double> ParseFormNumber(const QString &text);
QString FormatFormNumber(double value, int decimals);
// A whole number in decimal, as QString::number writes it, without its cost.
QString DecimalText(quint64 value);
QString DecimalText(qint64 value);
// Nearest multiple of `step`, ties to the even multiple.
long long RoundToMultiple(long long value, int step);

// Whether a typed character is accepted at the caret, and what goes in.
std::optional<QChar> FilterKey(KeyFilter filter, const QString &text, int caret, QChar key);

// The change rule: the corrected text, or the text itself; `caret` moves
// only where a rule moves it.
void ApplyChangeRuleInPlace(const EditRule &rule, QString &text, int &caret);
// The exit rule: the text the edit gets when it loses the focus.
QString ApplyExitRule(const EditRule &rule, const QString &text);
// The spin buttons: the next text up or down.
QString ApplySpin(const SpinRule &spin, const QString &text, bool up);

} // namespace tk
