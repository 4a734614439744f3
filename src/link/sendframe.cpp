/*
 * Wraps a payload in a frame, with the magic and length before it and a CRC-16 of the payload
 * after it, numbers low byte first, and hands the frame to a port.
 */
#include "link/sendframe.h"

#include "link/crc16.h"
#include "link/framereceiver.h"

#include <cstring>

namespace tk {

int EncodeFrame(QByteArrayView payload, FrameBuffer &out)
{
    const qsizetype length = payload.size();
    // The limit is 1024 - 8 = 1016 bytes, leaving room for six bytes in front and two behind.
    if (length > MaxSentPayload)
        return 0;
    out.fill(0);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(FrameMagic >> (8 * i));
    // A length of 300 (0x012C) is sent as 2C 01.
    out[4] = static_cast<std::uint8_t>(length & 0xFF);
    out[5] = static_cast<std::uint8_t>(length >> 8);
    // An empty view may have a null pointer, which memcpy must not be given.
    if (length > 0)
        std::memcpy(out.data() + 6, payload.data(), static_cast<std::size_t>(length));
    const std::uint16_t crc = Crc16(out.data() + 6, static_cast<std::size_t>(length));
    out[6 + length] = static_cast<std::uint8_t>(crc & 0xFF);
    out[7 + length] = static_cast<std::uint8_t>(crc >> 8);
    return static_cast<int>(length) + FrameOverhead;
}

void SendFrame(PortWriter *port, QByteArrayView payload)
{
    FrameBuffer frame; // one per call: the firmware sender may call from its own object
    const int size = EncodeFrame(payload, frame);
    if (port && size > 0)
        port->Write(reinterpret_cast<const char *>(frame.data()), size);
}

} // namespace tk
