/*
 * Builds the eight-byte ids of the simulated 1-Wire devices and picks, from the time alone, which
 * one touches the reader.
 */
#include "onewire.h"

namespace {

// Dallas/Maxim CRC-8: polynomial x^8 + x^5 + x^4 + 1, reflected.
std::uint8_t crc8(const QByteArray &bytes)
{
    std::uint8_t crc = 0;
    for (char c : bytes) {
        std::uint8_t b = static_cast<std::uint8_t>(c);
        for (int i = 0; i < 8; ++i) {
            const bool mix = (crc ^ b) & 1;
            crc >>= 1;
            // 0x8C is 0x31 with its bits reversed, as the bits are taken lowest first.
            if (mix)
                crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

} // namespace

QByteArray OneWireId(OneWireDevice device)
{
    const int index = static_cast<int>(device);
    const bool key = device == OneWireDevice::Key1 || device == OneWireDevice::Key2;
    const std::uint8_t family = key ? 0x01 : 0x28; // DS1990A key, DS18B20 sensor
    // The index keeps serials distinct: Key2 gets 0x1D5A4D3F, sent as 3F 4D 5A 1D 00 00.
    const std::uint64_t serial = (key ? 0x00001D5A3C2EULL : 0x0000080B4F71ULL) + 0x1111 * index;
    QByteArray id(1, static_cast<char>(family));
    for (int i = 0; i < 6; ++i)
        id.append(static_cast<char>((serial >> (8 * i)) & 0xFF));
    id.append(static_cast<char>(crc8(id)));
    return id;
}

OneWireDevice DeviceAtReader(std::uint32_t time)
{
    // The cycle lasts fifty seconds; time 25 gives index 2, Sensor1.
    return static_cast<OneWireDevice>((time / 10) % 5);
}
