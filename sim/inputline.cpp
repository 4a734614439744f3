#include "inputline.h"

#include <algorithm>
#include <cmath>

InputLine::InputLine(SimClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_timer(clock, [this] { release(); })
{
    m_timer.setSingleShot(true);
}

void InputLine::feed(const QByteArray &bytes)
{
    if (m_baud <= 0)
        return deliver(bytes);
    // 8N1: ten bit times per byte, after whatever the line still carries.
    const qint64 now = m_clock.nowNs();
    m_lineFreeNs = std::max(m_lineFreeNs, now) +
                   static_cast<qint64>(std::llround(bytes.size() * 10.0 * 1e9 / m_baud));
    m_queue.push_back({bytes, m_lineFreeNs});
    release();
}

void InputLine::clear()
{
    m_queue.clear();
    m_timer.stop();
}

void InputLine::release()
{
    // Within half a millisecond counts as due: the timer's whole
    // milliseconds would otherwise add up to a slower line.
    constexpr qint64 SlackNs = 500000;
    while (!m_queue.empty()) {
        const qint64 wait = m_queue.front().dueNs - m_clock.nowNs();
        if (wait > SlackNs) {
            m_timer.start(static_cast<int>((wait + SlackNs) / 1000000));
            return;
        }
        const QByteArray bytes = std::move(m_queue.front().bytes);
        m_queue.pop_front();
        deliver(bytes);
    }
}

void InputLine::deliver(const QByteArray &bytes)
{
    const QByteArray arrived = m_faults.apply(bytes);
    if (!arrived.isEmpty())
        emit received(arrived);
}
