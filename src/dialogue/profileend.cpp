/*
 * Judges from the timing of chunks, and the closing bit of the latest one, whether a download has
 * ended.
 */
#include "dialogue/profileend.h"

#include <algorithm>

namespace tk {

void ProfileEnd::chunk(std::uint8_t kind, qint64 nowMs)
{
    if (m_last >= 0)
        m_longestGap = std::max(m_longestGap, nowMs - m_last);
    m_last = nowMs;
    m_closed = (kind & 0x80) != 0;
}

// At 115200 baud a chunk takes 88 ms, so with a longest gap of 300 ms the wait is max(1000, 352,
// 1200) = 1200 ms.
qint64 ProfileEnd::quietMs() const
{
    return std::max({MinQuietMs, QuietChunks * m_chunkMs, QuietChunks * m_longestGap});
}

ProfileEnd::State ProfileEnd::at(qint64 nowMs) const
{
    if (m_last < 0 || nowMs - m_last < quietMs())
        return State::Receiving;
    return m_closed ? State::Complete : State::PossiblyIncomplete;
}

} // namespace tk
