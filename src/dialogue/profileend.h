#pragma once

#include <QtGlobal>

#include <cstdint>

namespace tk {

// When a profile download has ended, which its chunks do not say by a count:
// a chunk whose kind has bit 7 set closes its profile, and the download ends
// after a silence of several chunk times (never less than a second, and
// four times the longest gap seen, so a slow line is measured as it goes).
// A silence after a chunk that closed no profile leaves the last profile
// possibly incomplete.
class ProfileEnd
{
public:
    enum class State
    {
        Receiving,
        Complete,
        PossiblyIncomplete,
    };

    static constexpr qint64 MinQuietMs = 1000;
    static constexpr int QuietChunks = 4;
    // A chunk's frame on the line: up to 1000 bytes of data, its header and
    // the frame's own bytes, ten bits each.
    static constexpr int ChunkBits = 1012 * 10;

    explicit ProfileEnd(qint32 baudRate)
        : m_chunkMs(baudRate > 0 ? (qint64(ChunkBits) * 1000 + baudRate - 1) / baudRate : 0)
    {}

    void chunk(std::uint8_t kind, qint64 nowMs);
    bool anyChunk() const { return m_last >= 0; }
    qint64 quietMs() const;
    State at(qint64 nowMs) const;

private:
    qint64 m_chunkMs;
    qint64 m_last = -1;
    qint64 m_longestGap = 0;
    bool m_closed = false;
};

} // namespace tk
