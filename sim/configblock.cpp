#include "configblock.h"

#include "bytes.h"
#include "common/programversion.h"
#include "link/crc16.h"

namespace {

struct FactoryValue
{
    int offset;
    int width;
    unsigned value;
};

// Reporting periods, distance and course triggers, report period, odometer
// saving, radio mute delays, accident profile timing, connection quality
// thresholds and the first speed limit.
constexpr FactoryValue FactoryValues[] = {
    {18, 1, 1},    {19, 2, 60},  {21, 2, 300}, {23, 2, 10},  {25, 1, 10},  {26, 1, 24},
    {57, 2, 3600}, {59, 2, 500}, {61, 2, 500}, {63, 1, 250}, {64, 1, 5},   {65, 2, 20000},
    {67, 1, 100},  {68, 1, 6},   {69, 1, 30},  {70, 1, 3},   {71, 1, 110},
};

} // namespace

QByteArray DefaultConfigBlock()
{
    QByteArray block(ConfigBlockSize, '\0');
    block.replace(0, 4, "GFC$");
    PutU8(block, 4, tk::ProgramVersion::Minor);
    PutU8(block, 5, tk::ProgramVersion::Major);
    block.replace(14, 4, "0000"); // factory PIN
    for (const FactoryValue &f : FactoryValues) {
        if (f.width == 1)
            PutU8(block, f.offset, f.value);
        else
            PutU16(block, f.offset, f.value);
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
