#pragma once

#include <QByteArray>

#include <cstdint>

struct TerminalIdentity;

// Option bits of the parameter command (04 p 00): battery use, differential
// corrections, assisted data, RS485 sensors 1-3, RS232 sensor, minimum data set.
inline constexpr std::uint8_t DefaultParameters = 0x5B;

struct TelemetryConditions
{
    std::uint8_t parameters = DefaultParameters;
    std::uint32_t gnssRestartAt = 0; // the receiver restarted then (0: never)
};

inline constexpr int ModuleInfoSize = 110;
inline constexpr int TelemetrySize = 114;

// Whole payloads of responses 131 and 132 (code byte included).
QByteArray ModuleInfoPayload(const TerminalIdentity &identity, std::uint32_t uptimeSeconds);
QByteArray TelemetryPayload(std::uint32_t now, const TelemetryConditions &conditions);

// How long a restarted receiver needs for a fix again.
inline constexpr std::uint32_t GnssRestartSeconds = 20;
