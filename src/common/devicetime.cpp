/*
 * Counts the terminal's seconds from date parts with day arithmetic of its own, and splits the
 * computer's UTC clock into the same parts.
 */
#include "common/devicetime.h"

#include <QDateTime>

namespace tk {

std::uint32_t DeviceTime(const TimeParts &t)
{
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int64_t years = t.year - 1970;
    // One leap day for each finished leap year: 1972 gives (2 + 1) / 4 = 0, 1973 gives (3 + 1) / 4
    // = 1.
    std::int64_t days = years * 365 + (years + 1) / 4;
    for (int m = 1; m < t.month && m <= 12; ++m)
        days += (m == 2 && t.year % 4 == 0) ? 29 : MonthDays[m - 1];
    days += t.day - 1;
    const std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<std::uint32_t>(seconds);
}

TimeParts CurrentUtcTimeParts()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate d = now.date();
    const QTime tm = now.time();
    return {d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()};
}

} // namespace tk
