/*
 * Queues outgoing bytes with a due time and lets pump move them to the sink in order. Pacing works
 * by credit: elapsed time earns bytes at the line speed and each write spends them. When pump has
 * to wait it either sets the timer or, if the sink took nothing, stays idle until resume is
 * called.
 */
#include "outputline.h"

#include "linesink.h"

#include <algorithm>

OutputLine::OutputLine(SimClock &clock, LineSink *sink, const FaultInjector &faults,
                       QObject *parent)
    : QObject(parent)
    , m_sink(sink)
    , m_faults(faults)
    , m_clock(clock)
    , m_timer(clock, [this] { pump(); })
{
    m_timer.setSingleShot(true);
}

void OutputLine::setSink(LineSink *sink)
{
    clear();
    m_sink = sink;
}

void OutputLine::resume()
{
    m_waitingForSink = false;
    pump();
}

qint64 OutputLine::Write(const char *data, qint64 count)
{
    if (count <= 0)
        return 0;
    QByteArray bytes = m_faults.apply(QByteArrayView(data, count));
    if (!bytes.isEmpty())
        m_queue.push_back({std::move(bytes), m_clock.nowNs() + m_latencyMs * 1000000LL});
    pump();
    // Bytes removed by the faults count as sent, since a loss on the wire is unknown to the
    // sender.
    return count;
}

void OutputLine::setBaud(int baud)
{
    m_baud = baud;
    // Credit and elapsed time from the old speed must not count at the new one.
    m_credit = 0;
    m_lastPumpNs = m_clock.nowNs();
}

void OutputLine::clear()
{
    m_queue.clear();
    m_offset = 0;
    m_waitingForSink = false;
    m_timer.stop();
}

void OutputLine::scheduleIn(qint64 ns)
{
    // Rounded up to whole milliseconds, so 1200000 ns waits 2 ms, and at least 1, so the timer
    // does not spin.
    const int ms = static_cast<int>(std::clamp<qint64>((ns + 999999) / 1000000, 1, 1 << 30));
    if (!m_timer.isActive() || m_timer.remainingNs() > ms * 1000000LL)
        m_timer.start(ms);
}

void OutputLine::pump()
{
    const qint64 now = m_clock.nowNs();
    if (m_baud > 0) {
        // 8N1: ten bit times per byte. A short burst is allowed so pacing
        // does not depend on how promptly the timer fires.
        const double perNs = m_baud / 10.0 / 1e9;
        // Ten milliseconds' worth but at least 64 bytes: 9600 baud gives 64, 115200 gives 115.2.
        const double burst = std::max(64.0, m_baud / 10.0 / 100.0);
        m_credit = std::min(burst, m_credit + (now - m_lastPumpNs) * perNs);
    }
    m_lastPumpNs = now;

    while (!m_queue.empty() && !m_waitingForSink) {
        Piece &front = m_queue.front();
        if (front.dueNs > now) {
            scheduleIn(front.dueNs - now);
            return;
        }
        qint64 allowed = front.bytes.size() - m_offset;
        if (m_baud > 0) {
            allowed = std::min<qint64>(allowed, static_cast<qint64>(m_credit));
            if (allowed <= 0) {
                // Waits for the missing part of one byte: at 9600 baud with 0.25 credit that is
                // 781250 ns, rounded to 1 ms.
                scheduleIn(static_cast<qint64>((1.0 - m_credit) * 10.0 * 1e9 / m_baud));
                return;
            }
        }
        const qint64 written = m_sink->writeSome(front.bytes.constData() + m_offset, allowed);
        if (written <= 0) {
            m_waitingForSink = true; // resume() goes on
            return;
        }
        if (m_baud > 0)
            m_credit -= written;
        m_offset += written;
        if (m_offset >= front.bytes.size()) {
            m_queue.pop_front();
            m_offset = 0;
        }
    }
}
