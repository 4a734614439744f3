/*
 * Computes the car's state from the time alone, with no stored progress, so a moment gives the
 * same answer whatever was asked before. The second of the hour selects driving or standing, and
 * closed formulas give speed, acceleration and distance. VehicleAt wraps the total distance around
 * the ring and interpolates between two of its points.
 */
#include "vehiclemodel.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

struct Point
{
    double lat;
    double lon;
};

constexpr std::array<Point, 14> Ring = {{
    {55.7700, 37.5960},
    {55.7760, 37.6130},
    {55.7740, 37.6330},
    {55.7660, 37.6470},
    {55.7570, 37.6550},
    {55.7440, 37.6540},
    {55.7320, 37.6430},
    {55.7300, 37.6240},
    {55.7340, 37.6070},
    {55.7370, 37.5940},
    {55.7460, 37.5830},
    {55.7540, 37.5830},
    {55.7610, 37.5850},
    {55.7680, 37.5900},
}};

constexpr int Hour = 3600;
constexpr int DriveSeconds = 2700;
constexpr int IdleFrom = 3300;
constexpr double CycleSeconds = 90; // one traffic light to the next
constexpr double MeanSpeedKmh = 30;

constexpr double MetresPerDegreeLat = 110574.0;

double metresPerDegreeLon(double lat)
{
    return 111320.0 * std::cos(lat * std::numbers::pi / 180.0);
}

double segmentLength(const Point &a, const Point &b)
{
    const double dx = (b.lon - a.lon) * metresPerDegreeLon((a.lat + b.lat) / 2);
    const double dy = (b.lat - a.lat) * MetresPerDegreeLat;
    return std::hypot(dx, dy);
}

double ringLength()
{
    static const double length = [] {
        double sum = 0;
        for (std::size_t i = 0; i < Ring.size(); ++i)
            sum += segmentLength(Ring[i], Ring[(i + 1) % Ring.size()]);
        return sum;
    }();
    return length;
}

// Speed A(1 - cos wt) starts and ends each light cycle at rest; its integral
// gives the distance in closed form.
double distanceInDrive(double p)
{
    const double w = 2 * std::numbers::pi / CycleSeconds;
    // Dividing by 3.6 turns km/h into m/s. The sine vanishes at the end of a cycle, so 90 s give
    // 750 m and the whole 2700 s drive 22500 m.
    return MeanSpeedKmh / 3.6 * (p - std::sin(w * p) / w);
}

double speedInDrive(double p)
{
    return MeanSpeedKmh * (1 - std::cos(2 * std::numbers::pi * p / CycleSeconds));
}

double accelInDrive(double p)
{
    const double w = 2 * std::numbers::pi / CycleSeconds;
    return MeanSpeedKmh / 3.6 * w * std::sin(w * p);
}

} // namespace

double OdometerAt(std::uint32_t time)
{
    const int phase = static_cast<int>(time % Hour);
    // Past the drive the phase is held at 2700, so the odometer stands still: 10200 s is two hours
    // and 3000 s, which gives 67500 m.
    return static_cast<double>(time / Hour) * distanceInDrive(DriveSeconds) +
           distanceInDrive(phase < DriveSeconds ? phase : DriveSeconds);
}

VehicleState VehicleAt(std::uint32_t time)
{
    VehicleState s;
    s.time = time;
    s.phase = static_cast<int>(time % Hour);
    const bool driving = s.phase < DriveSeconds;
    s.ignition = driving || s.phase >= IdleFrom;
    s.speedKmh = driving ? speedInDrive(s.phase) : 0;
    s.accelLongitudinal = driving ? accelInDrive(s.phase) : 0;
    s.moving = s.speedKmh > 3;
    s.odometerM = OdometerAt(time);

    double along = std::fmod(s.odometerM, ringLength());
    std::size_t i = 0;
    for (;; i = (i + 1) % Ring.size()) {
        const double len = segmentLength(Ring[i], Ring[(i + 1) % Ring.size()]);
        // The last segment is accepted even if rounding leaves slightly more than its length, so
        // the loop ends, and the factor is capped at 1.
        if (along <= len || i + 1 == Ring.size()) {
            const Point &a = Ring[i];
            const Point &b = Ring[(i + 1) % Ring.size()];
            const double f = len > 0 ? std::min(1.0, along / len) : 0;
            s.latitude = a.lat + (b.lat - a.lat) * f;
            s.longitude = a.lon + (b.lon - a.lon) * f;
            const double dx = (b.lon - a.lon) * metresPerDegreeLon(a.lat);
            const double dy = (b.lat - a.lat) * MetresPerDegreeLat;
            // East goes first into atan2, so the angle runs clockwise from north; due west comes
            // out as -90 and becomes 270.
            s.courseDeg = std::fmod(std::atan2(dx, dy) * 180 / std::numbers::pi + 360, 360);
            break;
        }
        along -= len;
    }
    s.altitudeM = 150 + 12 * std::sin(2 * std::numbers::pi * along / ringLength());
    return s;
}
