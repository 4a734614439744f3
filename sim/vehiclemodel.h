#pragma once

#include <cstdint>

// A car doing rounds of the inner ring road: each hour it drives 45 minutes
// in stop-and-go traffic, then stands 10 minutes with the ignition off and 5
// with the engine idling. Everything is a function of the time, so the
// telemetry, the black box and the pictures of one moment agree.
struct VehicleState
{
    std::uint32_t time = 0;
    bool ignition = false;
    bool moving = false;
    double speedKmh = 0;
    double courseDeg = 0;
    double accelLongitudinal = 0; // m/s², forward positive
    double latitude = 0;          // degrees
    double longitude = 0;
    double altitudeM = 0;
    double odometerM = 0; // since 1970, so differences give distances
    int phase = 0;        // seconds into the hour
};

VehicleState VehicleAt(std::uint32_t time);
double OdometerAt(std::uint32_t time);
