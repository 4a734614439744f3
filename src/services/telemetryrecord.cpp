/*
 * Decodes two binary response bodies into records and gives names to some of their codes. Both
 * parsers check the body's size first and then read fixed offsets through PayloadReader, which
 * does no checks of its own. Numbers are little-endian and mostly stay in raw units, leaving
 * scaling to later code. The name functions return source texts for translation, or null for codes
 * they don't know.
 */
#include "services/telemetryrecord.h"

#include "common/cp1251.h"

#include <QtGlobal>

namespace tk {

namespace {

// Reads a record by the offsets of its payload, where offset 0 is the
// response code that the body no longer holds.
class PayloadReader
{
public:
    explicit PayloadReader(QByteArrayView body)
        : m_body(body)
    {}

    // The first body byte has offset 1, hence the subtraction; offset 0 would read before the
    // body.
    std::uint8_t u8(int offset) const { return std::uint8_t(m_body[offset - 1]); }
    // Low byte first: 0x10 followed by 0x27 gives 0x2710, or 10000.
    std::uint16_t u16(int offset) const { return std::uint16_t(u8(offset) | u8(offset + 1) << 8); }
    std::int16_t i16(int offset) const { return std::int16_t(u16(offset)); }
    std::uint32_t u32(int offset) const
    {
        // The upper half is widened before the shift so that its top bit doesn't end up in the
        // sign of an int.
        return u16(offset) | std::uint32_t(u16(offset + 2)) << 16;
    }
    std::int32_t i32(int offset) const { return std::int32_t(u32(offset)); }
    QString text(int offset, int size) const
    {
        return FromCp1251Field(m_body.sliced(offset - 1, size));
    }

private:
    QByteArrayView m_body;
};

// A slot takes 10 bytes: 8 of identifier, kept in the order received, then a signed temperature in
// tenths of a degree.
OneWireSlot oneWireSlot(const PayloadReader &r, int offset)
{
    OneWireSlot slot;
    for (int i = 0; i < 8; ++i)
        slot.id[std::size_t(i)] = r.u8(offset + i);
    slot.tenthsCelsius = r.i16(offset + 8);
    return slot;
}

} // namespace

std::optional<double> TelemetryRecord::batteryCelsius() const
{
    // The marker is compared with the unsigned raw value, before the sign is applied.
    if (batteryTemperatureRaw == NoTemperature)
        return std::nullopt;
    // The cast restores negative readings: 65526 becomes -10, which is -1.0 °C.
    return std::int16_t(batteryTemperatureRaw) * 0.1;
}

std::optional<ModuleInfoRecord> ParseModuleInfo(QByteArrayView body)
{
    // The last field read covers offsets 96 to 109, so BodySize must not be less than 109. Extra
    // bytes are ignored.
    if (body.size() < ModuleInfoRecord::BodySize)
        return std::nullopt;
    const PayloadReader r(body);
    ModuleInfoRecord m;
    // Arguments are offset and length. Offsets 1 to 6 and 27 to 35 are skipped.
    m.gnssVersion = r.text(7, 5);
    m.gnssVersionPart = r.text(12, 3);
    m.gnssDate = r.text(15, 12);
    m.gnssType = r.text(36, 30);
    m.gsmType = r.text(66, 7);
    m.gsmVersion = r.text(73, 7);
    m.imei = r.text(80, 16);
    m.simNumber = r.text(96, 14);
    return m;
}

std::optional<TelemetryRecord> ParseTelemetryRecord(QByteArrayView body)
{
    // The highest offset read is 113, so BodySize must be at least that for the unchecked reads
    // below.
    if (body.size() < TelemetryRecord::BodySize)
        return std::nullopt;
    const PayloadReader r(body);
    TelemetryRecord t;
    t.supplyMv = r.u16(1);
    t.batteryMv = r.u16(3);
    t.currentMa = r.u16(5);
    t.batteryTemperatureRaw = r.u16(7);
    t.powerFlags = r.u8(9);
    t.gnssFlags = r.u8(10);
    t.time = r.u32(11);
    t.latitude = r.i32(15);
    t.longitude = r.i32(19);
    t.altitudeCm = r.i32(23);
    t.gpsSatellites = r.u8(27);
    t.glonassSatellites = r.u8(28);
    t.sbasSatellites = r.u8(29);
    t.speed = r.i32(30);
    t.course = r.i32(34);
    t.fixStatus = r.u8(38);
    for (int i = 0; i < 3; ++i)
        t.acceleration[std::size_t(i)] = r.i16(39 + 2 * i);
    t.vehicleState = r.u8(45);
    t.gsmFlags = r.u8(46);
    t.inputsInUse = r.u8(47);
    t.inputStates = r.u8(48);
    t.counters = {r.u16(49), r.u16(51)};
    t.outputsInUse = r.u8(53);
    t.outputStates = r.u8(54);
    t.analogInUse = r.u8(55);
    for (int i = 0; i < 5; ++i)
        t.analog[std::size_t(i)] = r.u16(56 + 2 * i);
    t.oneWireFlags = r.u8(66);
    // Slots start at 67, 77 and 87; the last ends at 96, just before serialFlags.
    for (int i = 0; i < 3; ++i)
        t.oneWire[std::size_t(i)] = oneWireSlot(r, 67 + 10 * i);
    t.serialFlags = r.u8(97);
    t.rs232Value = r.u16(98);
    // Each entry takes 3 bytes, one byte and then a 16-bit value, starting at 100, 103, 106 and
    // 109. The last one ends at 111, next to gsmLevel.
    for (int i = 0; i < 4; ++i)
        t.rs485[std::size_t(i)] = {r.u8(100 + 3 * i), r.u16(101 + 3 * i)};
    t.gsmLevel = r.u8(112);
    t.mode = r.u8(113);
    return t;
}

QString FixStatusText(std::uint8_t status)
{
    switch (status) {
    case 0:
        return QStringLiteral("OLD");
    case 1:
        return QStringLiteral("3D");
    case 2:
        return QStringLiteral("diff");
    case 6:
        return QStringLiteral("DR");
    default:
        // An unknown status gives an empty string, so callers can tell it from the known codes.
        return {};
    }
}

// The mode is the index into the table, and the flag picks the column. Mode 5 is "Сервис" with the
// flag set and "Автосервис" without it; only modes 1, 2 and 5 differ.
const char *OperatingModeName(std::uint8_t mode, bool distanceInHundreds)
{
    struct ModeName
    {
        const char *hundreds; // while the emergency-call protocol is applied
        const char *other;
    };
    static constexpr ModeName Names[] = {
        {"--", "--"},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "ЭРА"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Активный")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Транспортный"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Пассивный")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Слежение"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Слежение")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Охрана"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Охрана")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Сервис"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Автосервис")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Экстренный вызов"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Экстренный вызов")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Тестирование"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Тестирование")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Спящий"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Спящий")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Загрузка ПО"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Загрузка ПО")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Энергосберегающий №1"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Энергосберегающий №1")},
        {QT_TRANSLATE_NOOP("TelemetryRecord", "Энергосберегающий №2"),
         QT_TRANSLATE_NOOP("TelemetryRecord", "Энергосберегающий №2")},
    };
    // The table has 12 rows, so modes from 12 up have no name.
    if (mode >= std::size(Names))
        return nullptr;
    return distanceInHundreds ? Names[mode].hundreds : Names[mode].other;
}

const char *VehicleStateName(std::uint8_t state)
{
    if (state == 0)
        return QT_TRANSLATE_NOOP("TelemetryRecord", "стоп");
    if (state == 1)
        return QT_TRANSLATE_NOOP("TelemetryRecord", "движение");
    return nullptr;
}

// Gives the untranslated source text. A null name becomes an empty string, so an unknown mode
// needs no separate check here.
QString OperatingModeText(std::uint8_t mode, bool distanceInHundreds)
{
    return QString::fromUtf8(OperatingModeName(mode, distanceInHundreds));
}

QString VehicleStateText(std::uint8_t state)
{
    return QString::fromUtf8(VehicleStateName(state));
}

} // namespace tk
