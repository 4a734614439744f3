#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstdint>

namespace tk {

inline constexpr int SendBufferSize = 1024;
inline constexpr int MaxSentPayload = SendBufferSize - 8;

// Anything a frame can be written to: the serial component, a modem call, or
// an in-memory port in tests.
class PortWriter
{
public:
    virtual ~PortWriter() = default;
    virtual qint64 Write(const char *data, qint64 count) = 0;
};

using FrameBuffer = std::array<std::uint8_t, SendBufferSize>;

// Builds magic, length, payload and check into `out`; returns the frame's
// length, or 0 for a payload that does not fit the sender's buffer.
int EncodeFrame(QByteArrayView payload, FrameBuffer &out);

// Frames the payload and writes it to `port`. A missing port, a closed one or
// an oversized payload loses the frame silently, as a dead line would.
void SendFrame(PortWriter *port, QByteArrayView payload);

} // namespace tk
