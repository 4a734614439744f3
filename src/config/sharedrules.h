#pragma once

#include "config/editrules.h"

namespace tk {

// Change rules and edit rules that the controls of several stretches share.

// Each three-digit group above 255 becomes "255" and the caret moves to the
// start of the next group (the end after the fourth).
QString IpGroupsChange(const QString &text, int &caret);
// A port above 65535 becomes "65535".
QString PortChange(const QString &text, int &caret);
// A value below 0,5 becomes "0,5".
QString AtLeastHalfChange(const QString &text, int &caret);
// A value below -300 becomes "-300".
QString AtLeastMinus300Change(const QString &text, int &caret);
// A number that does not begin with "+" gets one in front, the caret at the end.
QString PhoneChange(const QString &text, int &caret);

// The common digit edit: a length, a maximum on change, and its exit texts.
constexpr EditRule DigitsRule(int length, std::optional<double> max, ExitRule exit = {})
{
    return {.filter = KeyFilter::Digits, .maxLength = length, .maxOnChange = max, .exit = exit};
}

inline constexpr const char *IpMask = "!999\\.999\\.999\\.999;1;0";
inline constexpr const char *PortMask = "!99999;1;0";
inline constexpr const char *FourDigitsMask = "!9999;1;0";

inline constexpr EditRule IpRule{.filter = KeyFilter::Digits, .change = IpGroupsChange};
inline constexpr EditRule PortRule{.filter = KeyFilter::Digits, .change = PortChange};
inline constexpr EditRule MaskedDigitsRule{.filter = KeyFilter::Digits};
inline constexpr EditRule AccessPointRule{.filter = KeyFilter::AccessPoint, .maxLength = 31};
inline constexpr EditRule MountpointRule{.filter = KeyFilter::AccessPoint, .maxLength = 15};
inline constexpr EditRule LoginRule{.filter = KeyFilter::Login, .maxLength = 15};
inline constexpr EditRule PasswordRule{.maxLength = 15};
inline constexpr EditRule OperatorCodeRule{.filter = KeyFilter::Digits, .maxLength = 3};
inline constexpr EditRule Phone15Rule{
    .filter = KeyFilter::Phone, .maxLength = 15, .change = PhoneChange};
inline constexpr EditRule Phone16Rule{
    .filter = KeyFilter::Phone, .maxLength = 16, .change = PhoneChange};
inline constexpr EditRule PhoneUnlimitedRule{.filter = KeyFilter::Phone, .change = PhoneChange};

} // namespace tk
