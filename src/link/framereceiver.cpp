/*
 * Handles the receiver's rarer moments around the inline byte work: reset, hand-over to a frame
 * found inside a damaged one, and delivery. Both recognisers share one buffer, where the primary's
 * payload begins at 0 and the look-ahead's at its start.
 */
#include "link/framereceiver.h"

namespace tk {

void FrameReceiver::ResetReceiver()
{
    m_primary = Recogniser{};
    m_ahead = Recogniser{};
    m_ahead.step = Step::Off;
    m_fill = 0;
}

void FrameReceiver::adoptLookAhead()
{
    // The move closes the gap before the inner frame; source and target may overlap, hence
    // memmove.
    const std::uint16_t taken = m_ahead.taken();
    std::memmove(m_buffer.data(), m_buffer.data() + m_ahead.start, taken);
    m_ahead.start = 0;
    m_fill = taken;
    m_primary = m_ahead;
}

// A fresh window, so bytes seen before this frame cannot complete a magic and
// put the look-ahead in step with the primary.
void FrameReceiver::armLookAhead()
{
    m_ahead.step = Step::Hunt;
    m_ahead.window = 0;
    m_ahead.count = 0;
    m_ahead.start = 0;
}

std::uint8_t FrameReceiver::deliver()
{
    if (m_sink)
        m_sink->StoreResponse(m_buffer.data(), m_primary.declared);
    // An accepted length is at least 1, so this byte belongs to the payload.
    return m_buffer[0];
}

bool FrameReceiver::invariantsHold() const
{
    const int capacity = static_cast<int>(m_buffer.size());
    if (m_fill > capacity)
        return false;
    // In other steps the counts may be left over from an earlier frame, so they are not checked.
    if (m_primary.step == Step::Payload || m_primary.step == Step::CheckHigh) {
        if (m_primary.declared > MaxReceivedPayload || m_primary.count > m_primary.declared ||
            m_fill != m_primary.taken())
            return false;
    }
    if (m_ahead.step == Step::Payload || m_ahead.step == Step::CheckHigh)
        return m_ahead.count <= m_ahead.declared && m_ahead.start + m_ahead.taken() <= m_fill;
    return true;
}

} // namespace tk
