#pragma once

#include "config/editrules.h"

#include <QString>

namespace tk {

// An angle in 1/10000 of an arc-minute; north and east positive.
using GeoCoordinate = qint32;

enum class Axis
{
    Latitude,  // "99°99.9999N", 11 characters
    Longitude, // "999°99.9999E", 12 characters
};

inline constexpr const char *LatitudeMask = "99\\°99\\.9999>l;1;0";
inline constexpr const char *LongitudeMask = "999\\°99\\.9999>l;1;0";

// The editor's text as a value: blanks read as "0", the degrees up to "°",
// the minutes (with ".", whatever the locale) up to the hemisphere letter,
// which ends the text. Texts wider than the editor's (a value read that the
// editor cannot hold) read the same way.
GeoCoordinate ParseCoordinateText(const QString &text, Axis axis);
// The value as the editor's text; a value beyond the editor's degrees
// widens the text rather than lose digits, so every value reads back.
QString FormatCoordinateText(GeoCoordinate value, Axis axis);
// Whether the editor shows the value unchanged by its editing rules.
bool CoordinateFitsEditor(GeoCoordinate value, Axis axis);

// The editing rules: degrees above 90 (180) become 90 (180), minutes of 60
// or more become 59, and at 90 (180) degrees the minutes are 00.0000.
QString LatitudeChange(const QString &text, int &caret);
QString LongitudeChange(const QString &text, int &caret);

inline constexpr EditRule LatitudeRule{.filter = KeyFilter::Latitude, .change = LatitudeChange};
inline constexpr EditRule LongitudeRule{.filter = KeyFilter::Longitude, .change = LongitudeChange};

} // namespace tk
