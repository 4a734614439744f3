/*
 * Folds a buffer into the checksum byte by byte through the table; an empty buffer gives 0xFFFF.
 */
#include "link/crc16.h"

namespace tk {

std::uint16_t Crc16(const std::uint8_t *data, std::size_t count)
{
    std::uint16_t crc = CrcInitial;
    for (std::size_t i = 0; i < count; ++i)
        crc = CrcUpdate(crc, data[i]);
    return crc;
}

std::uint16_t Crc16(const char *data, std::size_t count)
{
    return Crc16(reinterpret_cast<const std::uint8_t *>(data), count);
}

// Entry 1 is the polynomial itself; a wrong table stops the build.
static_assert(CrcTable[1] == 0x1021 && CrcTable[255] == 0x1EF0, "CCITT table");

} // namespace tk
