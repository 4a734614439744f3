#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// CRC-16/CCITT-FALSE: poly 0x1021, init 0xFFFF, no reflection, no final XOR.
// It guards frames, configuration blocks and configuration files alike.

namespace tk {

inline constexpr std::uint16_t CrcInitial = 0xFFFF;

namespace detail {
constexpr std::array<std::uint16_t, 256> makeCrcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}
} // namespace detail

inline constexpr std::array<std::uint16_t, 256> CrcTable = detail::makeCrcTable();

constexpr std::uint16_t CrcUpdate(std::uint16_t crc, std::uint8_t byte)
{
    return static_cast<std::uint16_t>((crc << 8) ^ CrcTable[((crc >> 8) ^ byte) & 0xFF]);
}

std::uint16_t Crc16(const std::uint8_t *data, std::size_t count);
std::uint16_t Crc16(const char *data, std::size_t count);

} // namespace tk
