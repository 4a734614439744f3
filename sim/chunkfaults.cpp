/*
 * Picks each chunk's fate by its number; stopping outranks damage.
 */
#include "chunkfaults.h"

void ChunkFaults::beginAnswer()
{
    m_chunks = 0;
    m_stopped = false;
}

ChunkFaults::Fate ChunkFaults::next()
{
    ++m_chunks;
    // With 2, chunk 3 is the first withheld.
    if (m_stopAfter > 0 && m_chunks > m_stopAfter) {
        m_stopped = true;
        return Fate::Withhold;
    }
    if (m_chunks == m_badCheck)
        return Fate::BadCheck;
    if (m_chunks == m_zeroCounts)
        return Fate::ZeroCounts;
    return Fate::Send;
}
