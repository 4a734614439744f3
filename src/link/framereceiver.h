#pragma once

#include "link/crc16.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tk {

inline constexpr std::uint32_t FrameMagic = 0x5AA55BB5; // B5 5B A5 5A on the wire
inline constexpr int MaxReceivedPayload = 1024;
inline constexpr int FrameOverhead = 8; // magic, length, check

// Where a frame that passed its check goes. The payload pointer is valid only
// during the call.
class ResponseSink
{
public:
    virtual ~ResponseSink() = default;
    virtual void StoreResponse(const std::uint8_t *payload, int length) = 0;
};

// Byte-wise receiver with two recognisers: the primary reads a frame while the
// look-ahead watches the same bytes for the next magic, so a frame that starts
// inside a damaged one is still found. Constant work per byte, no allocation.
class FrameReceiver
{
public:
    explicit FrameReceiver(ResponseSink *sink = nullptr)
        : m_sink(sink)
    {
        ResetReceiver();
    }

    void setSink(ResponseSink *sink) { m_sink = sink; }
    void ResetReceiver();

    // Returns the response code (first payload byte) when x completes a good
    // frame, after the payload has been handed to the sink; otherwise 0.
    std::uint8_t FeedByte(std::uint8_t x);
    // The same over many bytes, up to and with the first that completes a
    // good frame: returns how many it took, and that frame's code in *code
    // (0 when none completed). A payload's bytes go in one tight run.
    std::size_t FeedBytes(const std::uint8_t *data, std::size_t count, std::uint8_t *code);

    // No frame has begun: the bytes seen now belong to none.
    bool betweenFrames() const { return m_primary.step == Step::Hunt; }

    // For the fuzzer: every position the receiver keeps lies inside its buffer.
    bool invariantsHold() const;

private:
    enum class Step : std::uint8_t
    {
        Off,
        Hunt,
        LengthLow,
        LengthHigh,
        Payload,
        CheckHigh
    };

    struct Recogniser
    {
        Step step = Step::Hunt;
        std::uint32_t window = 0;
        std::uint16_t declared = 0;
        std::uint16_t check = 0;
        std::uint16_t crc = 0;
        std::uint16_t count = 0; // payload bytes taken so far
        std::uint16_t start = 0; // look-ahead: buffer position of its first payload byte

        // Bytes it has taken since its length field: payload plus a check low byte.
        std::uint16_t taken() const { return count + (step == Step::CheckHigh ? 1 : 0); }
    };

    static bool acceptableLength(std::uint16_t n) { return n >= 1 && n <= MaxReceivedPayload; }

    bool inPayloadRun() const
    {
        return m_primary.step == Step::Payload && m_primary.count < m_primary.declared &&
               m_ahead.step == Step::Hunt;
    }
    std::size_t takePayloadRun(const std::uint8_t *data, std::size_t count);
    void adoptLookAhead();
    void armLookAhead();
    std::uint8_t stepPrimary(std::uint8_t x);
    std::uint8_t stepLookAhead(std::uint8_t x);
    std::uint8_t deliver();

    ResponseSink *m_sink = nullptr;
    // Every byte the primary has taken since its length field (payload and
    // check bytes), so a look-ahead frame always lies inside it.
    std::array<std::uint8_t, MaxReceivedPayload + 2> m_buffer{};
    std::uint16_t m_fill = 0;
    Recogniser m_primary;
    Recogniser m_ahead;
};

inline std::uint8_t FrameReceiver::FeedByte(std::uint8_t x)
{
    if (m_primary.step == Step::Hunt && m_ahead.step != Step::Off)
        adoptLookAhead();

    if (m_primary.step == Step::Hunt) {
        m_primary.window = (m_primary.window >> 8) | (std::uint32_t(x) << 24);
        if (m_primary.window == FrameMagic) {
            m_fill = 0;
            m_primary.count = 0;
            m_primary.crc = CrcInitial;
            m_primary.check = 0;
            m_primary.step = Step::LengthLow;
            armLookAhead();
        }
    } else if (std::uint8_t code = stepPrimary(x)) {
        return code;
    }
    return m_ahead.step == Step::Off ? 0 : stepLookAhead(x);
}

inline std::size_t FrameReceiver::FeedBytes(const std::uint8_t *data, std::size_t count,
                                            std::uint8_t *code)
{
    std::size_t taken = 0;
    while (taken < count) {
        if (inPayloadRun()) {
            taken += takePayloadRun(data + taken, count - taken);
            if (taken == count)
                break;
        }
        if ((*code = FeedByte(data[taken++])) != 0)
            return taken;
    }
    *code = 0;
    return taken;
}

// FeedByte's work on payload bytes while the look-ahead only hunts for a
// magic: the state stays in registers, and the run ends at the payload's
// end or with a magic the look-ahead found.
inline std::size_t FrameReceiver::takePayloadRun(const std::uint8_t *data, std::size_t count)
{
    const std::size_t room = std::size_t(m_primary.declared - m_primary.count);
    const std::size_t limit = count < room ? count : room;
    std::uint8_t *out = m_buffer.data() + m_fill;
    std::uint16_t crc = m_primary.crc;
    std::uint32_t window = m_ahead.window;
    std::size_t i = 0;
    bool magic = false;
    while (i < limit) {
        const std::uint8_t x = data[i++];
        out[i - 1] = x;
        crc = CrcUpdate(crc, x);
        window = (window >> 8) | (std::uint32_t(x) << 24);
        if (window == FrameMagic) {
            magic = true;
            break;
        }
    }
    m_primary.crc = crc;
    m_primary.count = static_cast<std::uint16_t>(m_primary.count + i);
    m_fill = static_cast<std::uint16_t>(m_fill + i);
    m_ahead.window = window;
    if (magic) {
        m_ahead.count = 0;
        m_ahead.check = 0;
        m_ahead.step = Step::LengthLow;
    }
    return i;
}

inline std::uint8_t FrameReceiver::stepPrimary(std::uint8_t x)
{
    Recogniser &p = m_primary;
    switch (p.step) {
    case Step::LengthLow:
        p.declared = x;
        p.step = Step::LengthHigh;
        break;
    case Step::LengthHigh:
        p.declared = static_cast<std::uint16_t>(p.declared | (x << 8));
        p.step = acceptableLength(p.declared) ? Step::Payload : Step::Hunt;
        // Also here, not only at the magic: a recogniser adopted in its length
        // field has not started its check value yet.
        p.crc = CrcInitial;
        break;
    case Step::Payload:
        m_buffer[m_fill++] = x;
        if (p.count == p.declared) {
            p.check = x;
            p.step = Step::CheckHigh;
        } else {
            ++p.count;
            p.crc = CrcUpdate(p.crc, x);
        }
        break;
    case Step::CheckHigh:
        m_buffer[m_fill++] = x;
        p.check = static_cast<std::uint16_t>(p.check | (x << 8));
        p.step = Step::Hunt;
        if (p.check == p.crc) {
            m_ahead.step = Step::Off;
            return deliver();
        }
        break;
    case Step::Off:
    case Step::Hunt:
        break;
    }
    return 0;
}

inline std::uint8_t FrameReceiver::stepLookAhead(std::uint8_t x)
{
    Recogniser &a = m_ahead;
    switch (a.step) {
    case Step::Hunt:
        a.window = (a.window >> 8) | (std::uint32_t(x) << 24);
        if (a.window == FrameMagic) {
            a.count = 0;
            a.check = 0;
            a.step = Step::LengthLow;
        }
        break;
    case Step::LengthLow:
        a.declared = x;
        a.step = Step::LengthHigh;
        break;
    case Step::LengthHigh:
        a.declared = static_cast<std::uint16_t>(a.declared | (x << 8));
        if (acceptableLength(a.declared)) {
            a.crc = CrcInitial;
            a.start = m_fill;
            a.step = Step::Payload;
        } else {
            a.count = 0;
            a.step = Step::Hunt;
        }
        break;
    case Step::Payload:
        if (a.count == a.declared) {
            a.check = x;
            a.step = Step::CheckHigh;
        } else {
            ++a.count;
            a.crc = CrcUpdate(a.crc, x);
        }
        break;
    case Step::CheckHigh:
        a.check = static_cast<std::uint16_t>(a.check | (x << 8));
        if (a.check != a.crc) {
            a.count = 0;
            a.step = Step::Hunt;
            break;
        }
        std::memmove(m_buffer.data(), m_buffer.data() + a.start, a.count);
        m_primary.declared = a.count;
        m_primary.step = Step::Hunt;
        a.step = Step::Off;
        return deliver();
    case Step::Off:
        break;
    }
    return 0;
}

} // namespace tk
