#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tk {

// Response 131: the terminal's GNSS module and GSM modem.
struct ModuleInfoRecord
{
    static constexpr int BodySize = 109; // after the response code

    QString gnssVersion;     // first part, e.g. "0307"
    QString gnssVersionPart; // second part
    QString gnssDate;
    QString gnssType;
    QString gsmType;
    QString gsmVersion;
    QString imei;
    QString simNumber;
};

struct OneWireSlot
{
    std::array<std::uint8_t, 8> id{};
    std::int16_t tenthsCelsius = 0;
};

struct Rs485Sensor
{
    std::uint8_t address = 0;
    std::uint16_t value = 0;
};

// Response 132: the terminal's live state, as the terminal sends it.
struct TelemetryRecord
{
    static constexpr int BodySize = 113; // after the response code
    static constexpr std::uint16_t NoTemperature = 0xFFFF;
    static constexpr std::uint16_t CounterNotInUse = 0xFFFF;

    std::uint16_t supplyMv = 0;
    std::uint16_t batteryMv = 0;
    std::uint16_t currentMa = 0;
    std::uint16_t batteryTemperatureRaw = 0; // tenths of °C, signed; NoTemperature
    std::uint8_t powerFlags = 0;
    std::uint8_t gnssFlags = 0;
    std::uint32_t time = 0;     // seconds since 1970, UTC
    std::int32_t latitude = 0;  // 1e-7 degree
    std::int32_t longitude = 0; // 1e-7 degree
    std::int32_t altitudeCm = 0;
    std::uint8_t gpsSatellites = 0;
    std::uint8_t glonassSatellites = 0;
    std::uint8_t sbasSatellites = 0;
    std::int32_t speed = 0;  // 0.01 km/h
    std::int32_t course = 0; // 0.01 degree
    std::uint8_t fixStatus = 0;
    std::array<std::int16_t, 3> acceleration{}; // X, Y, Z in 0.01 m/s²
    std::uint8_t vehicleState = 0;
    std::uint8_t gsmFlags = 0;
    std::uint8_t inputsInUse = 0; // bit 0 ignition, bits 1..7 inputs 1..7
    std::uint8_t inputStates = 0;
    std::array<std::uint16_t, 2> counters{};
    std::uint8_t outputsInUse = 0;
    std::uint8_t outputStates = 0;
    std::uint8_t analogInUse = 0;
    std::array<std::uint16_t, 5> analog{};
    std::uint8_t oneWireFlags = 0;
    std::array<OneWireSlot, 3> oneWire{};
    std::uint8_t serialFlags = 0;
    std::uint16_t rs232Value = 0;
    std::array<Rs485Sensor, 4> rs485{};
    std::uint8_t gsmLevel = 0; // the byte before the mode; the window does not show it
    std::uint8_t mode = 0;

    std::optional<double> batteryCelsius() const;
    double latitudeDegrees() const { return latitude * 1e-7; }
    double longitudeDegrees() const { return longitude * 1e-7; }
};

// A body shorter than its record is refused: its tail would be another
// record's bytes.
std::optional<ModuleInfoRecord> ParseModuleInfo(QByteArrayView body);
std::optional<TelemetryRecord> ParseTelemetryRecord(QByteArrayView body);

// The fix status, operating mode and vehicle state as the exports and the
// command line write them; empty for values that have no name.
QString FixStatusText(std::uint8_t status);
QString OperatingModeText(std::uint8_t mode, bool distanceInHundreds);
QString VehicleStateText(std::uint8_t state);
// The same names untranslated, for the window to translate in the
// "TelemetryRecord" context; null for values that have no name.
const char *OperatingModeName(std::uint8_t mode, bool distanceInHundreds);
const char *VehicleStateName(std::uint8_t state);

} // namespace tk
