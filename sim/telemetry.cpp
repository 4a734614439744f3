/*
 * Builds two status payloads of fixed size, zero-filled first and then written at fixed offsets,
 * so bytes that no call writes stay 0. The telemetry readings come from the vehicle's state at
 * that second and from quotients and remainders of now, which lets them vary with no state kept
 * here. The conditions passed in switch single readings on and off and say when the receiver last
 * restarted.
 */
#include "telemetry.h"

#include "bytes.h"
#include "identity.h"
#include "onewire.h"
#include "vehiclemodel.h"

#include <QStringList>

#include <cmath>

namespace {

bool within(int phase, int from, int to)
{
    return phase >= from && phase < to;
}

int bit(bool on, int n)
{
    return on ? 1 << n : 0;
}

struct Satellites
{
    int gps = 0;
    int glonass = 0;
    int sbas = 0;
};

// Writes a ten-byte slot, eight of ID and two of temperature, so the slots at 67, 77 and 87 end
// just before byte 97. An ID of another length would shift all that follows. -180 goes out as
// 65356, its two's complement.
void putSlot(QByteArray &r, int at, OneWireDevice device, int tenthsCelsius)
{
    r.replace(at, 8, OneWireId(device));
    PutU16(r, at + 8, static_cast<std::uint16_t>(tenthsCelsius));
}

} // namespace

QByteArray ModuleInfoPayload(const TerminalIdentity &identity, std::uint32_t uptimeSeconds)
{
    QByteArray r(ModuleInfoSize, '\0');
    PutU8(r, 0, 0x83);
    PutU8(r, 1, 1); // GNSS module answers
    PutU8(r, 2, 1); // GSM module answers
    PutU32(r, 3, uptimeSeconds);

    // "CSM5 01.03": the module's name, then its version as 0103 in the record.
    const QStringList gnss = identity.gnss.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = gnss.isEmpty() ? QStringLiteral("GNSS") : gnss.first();
    QString version = gnss.size() > 1 ? gnss.last() : QString();
    version.remove(QLatin1Char('.'));
    // One byte that no call targets lies between neighbouring text fields, and one after the last:
    // 96 + 13 = 109 of 110. Keep these gaps when changing a length.
    PutText(r, 7, 4, version);
    PutText(r, 12, 2, QStringLiteral("12"));
    PutText(r, 15, 11, QStringLiteral("14.05.19"));
    PutText(r, 27, 8, QStringLiteral("HW 3.0"));
    PutText(r, 36, 29, name + QStringLiteral(" GPS/ГЛОНАСС/SBAS"));

    const QStringList gsm = identity.gsm.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    PutText(r, 66, 6, gsm.isEmpty() ? QString() : gsm.first());
    PutText(r, 73, 6, gsm.size() > 1 ? gsm.last() : QString());
    PutText(r, 80, 15, identity.imei);
    PutText(r, 96, 13, QStringLiteral("+79161234567"));
    return r;
}

QByteArray TelemetryPayload(std::uint32_t now, const TelemetryConditions &c)
{
    const VehicleState v = VehicleAt(now);
    const int phase = v.phase;
    QByteArray r(TelemetrySize, '\0');
    PutU8(r, 0, 0x84);

    // Power: the generator charges while the engine runs.
    const bool battery = c.parameters & 0x01;
    const unsigned supply =
        v.ignition ? 13800 + (v.moving ? 300 : 0) + (now % 7) * 20 : 12450 - (now % 5) * 10;
    const unsigned batteryMv = v.ignition ? 4110 + now % 70 : 4080 - now % 40;
    PutU16(r, 1, supply);
    PutU16(r, 3, battery ? batteryMv : 0);
    PutU16(r, 5, v.ignition ? 180 + (v.moving ? 120 : 40) + now % 30 : 60 + now % 10);
    PutU16(r, 7, battery ? 215 + (now / 60) % 30 : 0xFFFF);
    // Bit 1 needs the battery in use, the ignition on and less than 4170, so it is clear while now
    // % 70 is 60 to 69 even with the engine running.
    PutU8(r, 9, bit(battery, 0) | bit(battery && v.ignition && batteryMv < 4170, 1));

    // GNSS: a restart, a short antenna fault and a tunnel interrupt the fix.
    const bool restarting = c.gnssRestartAt != 0 && now - c.gnssRestartAt < GnssRestartSeconds;
    const bool powered = !(c.gnssRestartAt != 0 && now - c.gnssRestartAt < 3);
    const bool antenna = !within(phase, 1800, 1810);
    const bool tunnel = within(phase, 1500, 1530);
    Satellites sats;
    if (!restarting && antenna) {
        sats.gps = tunnel ? 2 : 7 + static_cast<int>((now / 97) % 5);
        sats.glonass = tunnel ? 1 : 5 + static_cast<int>((now / 131) % 4);
        // Reads as (tunnel || odd five minutes) ? 0 : 1 or 2, so SBAS, and the differential bit
        // with it, comes and goes.
        sats.sbas = tunnel || (now / 300) % 2 ? 0 : 1 + static_cast<int>((now / 211) % 2);
    }
    // The tunnel is not part of this: there bit 4 stays set, with 2 + 1 satellites, and byte 38
    // says 6. Position and speed are sent without a fix too, so a reader has to go by these two.
    const bool fix = !restarting && antenna;
    const bool differential = (c.parameters & 0x02) && sats.sbas > 0;
    PutU8(r, 10,
          bit(powered, 0) | bit(antenna, 1) | bit(differential, 2) | bit(c.parameters & 0x04, 3) |
              bit(fix, 4) | bit(sats.gps > 0, 5) | bit(sats.glonass > 0, 6) |
              bit(sats.sbas > 0, 7));
    PutU32(r, 11, now);
    PutU32(r, 15, static_cast<std::uint32_t>(std::lround(v.latitude * 1e7)));
    PutU32(r, 19, static_cast<std::uint32_t>(std::lround(v.longitude * 1e7)));
    PutU32(r, 23, static_cast<std::uint32_t>(std::lround(v.altitudeM * 100)));
    PutU8(r, 27, sats.gps);
    PutU8(r, 28, sats.glonass);
    PutU8(r, 29, sats.sbas);
    PutU32(r, 30, static_cast<std::uint32_t>(std::lround(v.speedKmh * 100)));
    PutU32(r, 34, static_cast<std::uint32_t>(std::lround(v.courseDeg * 100)));
    PutU8(r, 38, !fix ? 0 : tunnel ? 6 : differential ? 2 : 1);

    // now is unsigned, so without the cast 0 - 1 would become 4294967295 instead of -1.
    const double sway = v.moving ? 25 * std::sin(now * 0.7) : static_cast<int>(now % 3) - 1;
    const double bump = v.moving ? 15 * std::sin(now * 1.3) : 0;
    PutU16(r, 39, static_cast<std::uint16_t>(std::lround(v.accelLongitudinal * 100)));
    PutU16(r, 41, static_cast<std::uint16_t>(std::lround(sway)));
    PutU16(r, 43, static_cast<std::uint16_t>(std::lround(981 + bump)));
    PutU8(r, 45, v.moving ? 1 : 0);

    const bool registered = !within(phase, 3000, 3030);
    PutU8(r, 46,
          bit(true, 0) | bit(registered, 1) | bit((now / 1800) % 4 == 3, 2) |
              bit(registered && v.ignition, 3));

    // Inputs: ignition, a door, a panic button, two switches; 5-7 unused.
    PutU8(r, 47, 0x1F);
    PutU8(r, 48,
          bit(v.ignition, 0) | bit(within(phase, 2700, 2760) || within(phase, 3300, 3320), 1) |
              bit(within(phase, 1200, 1205), 2) | bit((now / 300) % 2, 3) |
              bit((now / 60) % 3 == 0, 4));
    PutU16(r, 49, (now % 86400) / 3 % 65535);
    PutU16(r, 51, 0xFFFF);
    PutU8(r, 53, 0x03);
    PutU8(r, 54, bit(v.ignition, 0) | bit((now / 420) % 2, 1));
    PutU8(r, 55, 0x07);
    // Multiplied before dividing, as phase / 3600 alone would lose the fraction: phase 1800 gives
    // 3000 - 500 = 2500.
    PutU16(r, 56, 3000 - static_cast<unsigned>(phase) * 1000 / 3600); // fuel
    PutU16(r, 58, 512 + (now % 17) * 3);
    PutU16(r, 60, v.ignition ? 2450 : 0);

    // 1-Wire: a driver key is held to the reader for two minutes in ten.
    const bool keyMode = (now / 120) % 5 == 0;
    const bool thirdSensor = (now / 600) % 2;
    PutU8(r, 66, bit(keyMode, 0) | bit(true, 1) | bit(true, 2) | bit(thirdSensor, 3));
    putSlot(r, 67,
            keyMode ? ((now / 600) % 2 ? OneWireDevice::Key2 : OneWireDevice::Key1)
                    : OneWireDevice::Sensor1,
            keyMode ? 0 : 215 + static_cast<int>((now / 60) % 20));
    putSlot(r, 77, OneWireDevice::Sensor2, -180 + static_cast<int>((now / 90) % 15));
    putSlot(r, 87, OneWireDevice::Sensor3, thirdSensor ? 850 + static_cast<int>(now % 40) : 0);

    // Serial sensors: the RS232 port alternates between sensor and data output.
    const int rs485 = (c.parameters >> 3) & 0x07;
    PutU8(r, 97,
          bit(c.parameters & 0x40, 0) | bit((now / 600) % 2, 1) | rs485 << 2 |
              bit((now / 900) % 2, 5));
    PutU16(r, 98, 1200 + now % 100);
    constexpr int Addresses[4] = {0x0A, 0x1F, 0x21, 0x30};
    // Three bytes per sensor, from 100, 103, 106 and 109, end at 111, just before the signal
    // level. They are sent whatever the option bits say.
    for (int k = 0; k < 4; ++k) {
        PutU8(r, 100 + 3 * k, Addresses[k]);
        PutU16(r, 101 + 3 * k, 1024 + 512 * k + (now / 30) % 50);
    }
    PutU8(r, 112, 12 + (now / 45) % 18); // GSM signal level
    PutU8(r, 113, !v.ignition ? (phase < 3000 ? 4 : 8) : (phase < 2700 ? 3 : 2));
    return r;
}
