#include "configblock.h"

#include "bytes.h"
#include "common/programversion.h"
#include "link/crc16.h"

namespace {

struct FactoryBytes
{
    int offset;
    const char *hex;
};

// A terminal as a fleet configures it: the defaults of every field, and an
// access point, a server, the emergency-call service with its vehicle, two
// geozones, two control points, a CAN filter, an analog and a digital
// input, an RS-232 fuel sensor, an RS-485 sensor, a 1-Wire temperature
// sensor and an alarm input. Every value is as the configurator writes it,
// so a read and a write back leave the block unchanged.
constexpr FactoryBytes Factory[] = {
    // general: reporting, vehicle, limits, accelerometer, accident profile
    {14, "30303030013c002c010a000f18"},
    {31, "5854413231303939303433353736383132"},
    {57, "100ef401f401fa05d00764061e036e"},
    {81, "0a000a00011e0a"},
    // GSM: access point, server, calls, SMS, white list
    {97, "696e7465726e65742e6d74732e72752c6d74732c6d7473"},
    {161, "3138352e3031322e3033342e3035363a3035353030"},
    {194, "5a000100010101"},
    {266, "1e0005050501"},
    {413, "0a0a"},
    {495, "03"},
    {512, "01"},
    {545, "30303030055f"},
    // GNSS
    {569, "05013030302e3030302e3030302e3030303a3030303030"},
    {651, "3030302e3030302e3030302e3030303a3030303030"},
    // emergency call: service on, vehicle, test mode, black list
    {733, "0500052c01"},
    {754, "0a2c010000000a0a0532000a32000a02026e1e500102010001d0072003e803f4"
          "0101002003e803f40101003c02020214002c010c0003030101"},
    // geozones: a rectangle and a circle
    {983, "0300c4e5efee"},
    {1002, "e06ffe01c86f5801208ffe0130b258013200d1f2eeffedeae0"},
    {1036, "0178c02402107f1501b004"},
    {1053, "1e"},
    // control points 1 and 2, their tolerance
    {1160, "030000001068fe01003d5801f1eaebe0e4000000e83eff01645c5701e2fae5e7"
           "e4"},
    {1676, "64"},
    // CAN: bus on at 250 kbaud, filter 0 for 0x7DF
    {1678, "010401df0700000300ffff0001"},
    {1697, "ffff0001"},
    {1707, "ffff0001"},
    {1717, "ffff0001"},
    {1727, "ffff0001"},
    {1737, "ffff0001"},
    {1747, "ffff0001"},
    {1757, "ffff"},
    // inputs and outputs
    {1760, "0350002c0105003201"},
    {1775, "32"},
    {1783, "32"},
    {1791, "32"},
    {1799, "320001033f03000503"},
    {1817, "0700080303000001000002000003000004"},
    // RS-232 fuel sensor, RS-485 sensor 1, a 1-Wire temperature sensor, alarm inputs
    {1834, "0203020000003c003c0001"},
    {1849, "1a000000070207"},
    {1925, "011c0000000b6aff2838ff5203000014"},
    {1959, "9001000014"},
    {1982, "900100001430"},
    {1995, "0307"},
};

} // namespace

QByteArray DefaultConfigBlock()
{
    QByteArray block(ConfigBlockSize, '\0');
    block.replace(0, 4, "GFC$");
    PutU8(block, 4, tk::ProgramVersion::Minor);
    PutU8(block, 5, tk::ProgramVersion::Major);
    for (const FactoryBytes &f : Factory) {
        const QByteArray bytes = QByteArray::fromHex(f.hex);
        block.replace(f.offset, bytes.size(), bytes);
    }
    SealConfigBlock(block);
    return block;
}

void SealConfigBlock(QByteArray &block)
{
    PutU16(block, ConfigCheckOffset, tk::Crc16(block.constData(), ConfigCheckOffset));
}

std::uint8_t ConfigBlockVerdict(const QByteArray &block)
{
    if (block.size() != ConfigBlockSize || !block.startsWith("GFC$"))
        return 1;
    if (static_cast<std::uint8_t>(block[4]) != tk::ProgramVersion::Minor ||
        static_cast<std::uint8_t>(block[5]) != tk::ProgramVersion::Major)
        return 5;
    const unsigned stored = static_cast<std::uint8_t>(block[ConfigCheckOffset]) |
                            static_cast<std::uint8_t>(block[ConfigCheckOffset + 1]) << 8;
    return stored == tk::Crc16(block.constData(), ConfigCheckOffset) ? 0 : 1;
}
