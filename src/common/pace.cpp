#include "common/pace.h"

#include "common/ticker.h"

#include <QtGlobal>

namespace tk {

Pace::Pace(std::chrono::milliseconds period, std::function<void()> duty)
    : m_period(period)
    , m_duty(std::move(duty))
{
    Q_ASSERT(period.count() > 0);
}

Pace::~Pace()
{
    if (m_ticker)
        m_ticker->detach(*this);
}

void Pace::start()
{
    m_phase = std::chrono::milliseconds::zero();
    m_active = true;
    if (m_ticker)
        m_ticker->started(*this);
}

void Pace::advance(std::chrono::milliseconds elapsed)
{
    // A duty that opens a nested event loop does not run again meanwhile,
    // as a QTimer's slot does not.
    if (!m_active || m_inDuty)
        return;
    // Handed out one period at a time: a duty that stops or restarts the
    // pace does so at its own moment, and only the time after it counts.
    std::chrono::milliseconds left = elapsed;
    while (m_active && m_phase + left >= m_period) {
        left -= m_period - m_phase;
        m_phase = std::chrono::milliseconds::zero();
        if (m_singleShot)
            m_active = false;
        m_inDuty = true;
        m_duty();
        m_inDuty = false;
    }
    if (m_active)
        m_phase += left;
}

} // namespace tk
