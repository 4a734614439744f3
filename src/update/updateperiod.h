#pragma once

#include <QDateTime>
#include <QString>

namespace tk {

// Items of TimeUpdateComboBox.
enum UpdatePeriod
{
    EveryStart = 0,
    Daily = 1,
    Weekly = 2,
    Monthly = 3
};

// DateTimeLastUpdate as written: local time, the same in every locale, so a
// change of the system's language cannot make it unreadable.
QString FormatLastCheckTime(const QDateTime &localTime);

// Reads what FormatLastCheckTime wrote and, failing that, the system locale's
// own date-time texts. Invalid when none fits.
QDateTime ParseLastCheckTime(const QString &text);

// Whether the program's own version is to be compared now. Only automatic
// checking with a known last check can hold it back: for the period's number
// of calendar days (a day boundary counts as a day whatever the hour). A text
// that is not a date makes the check due.
bool ProgramCheckDue(bool autoUpdate, int period, const QString &lastCheck, const QDateTime &now);

} // namespace tk
