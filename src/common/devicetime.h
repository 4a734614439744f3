#pragma once

#include <cstdint>

namespace tk {

struct TimeParts
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The terminal's clock: seconds since 1970-01-01 00:00 UTC, with every year
// divisible by four taken as a leap year, kept modulo 2^32.
std::uint32_t DeviceTime(const TimeParts &t);

TimeParts CurrentUtcTimeParts();

} // namespace tk
