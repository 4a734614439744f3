#pragma once

#include <QByteArray>

#include <cstdint>

struct TelemetryConditions;

// The n-th line of the terminal's diagnostic LOG at `now`, in Windows-1251:
// the subsystems report in turn what the telemetry shows.
QByteArray LogLine(std::uint32_t now, int n, const TelemetryConditions &conditions);
