/*
 * Runs delayed calls from one queue sorted by due time, on real time or on time moved by hand. On
 * real time a single QTimer is armed for the front entry, and schedule(), cancel() and setManual()
 * arm it again; by hand the timer rests and advance() runs what is due. SimTimer adds stopping and
 * repetition, with at most one entry queued.
 */
#include "simclock.h"

#include <QPointer>

#include <algorithm>

SimClock::SimClock(QObject *parent)
    : QObject(parent)
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        runDue(nowNs(), {});
        arm();
    });
}

qint64 SimClock::nowNs() const
{
    return m_manual ? m_manualNs : m_elapsed.nsecsElapsed() + m_offsetNs;
}

void SimClock::setManual(bool manual)
{
    if (manual == m_manual)
        return;
    if (manual) {
        m_manualNs = nowNs();
        m_timer.stop();
    } else {
        // Real time goes on from the hand-set one: with 10 s elapsed and the clock at 25 s, the
        // offset becomes 15 s.
        m_offsetNs = m_manualNs - m_elapsed.nsecsElapsed();
    }
    m_manual = manual;
    arm();
}

void SimClock::advance(std::chrono::nanoseconds by, const std::function<void()> &afterEach)
{
    if (!m_manual || by.count() < 0)
        return;
    const qint64 until = m_manualNs + by.count();
    runDue(until, afterEach);
    moveTo(until);
}

void SimClock::moveTo(qint64 ns)
{
    // An entry already overdue must not turn the clock back.
    if (ns <= m_manualNs)
        return;
    m_handNs += ns - m_manualNs;
    m_manualNs = ns;
}

void SimClock::runDue(qint64 untilNs, const std::function<void()> &afterEach)
{
    // One at a time from the front: what runs may schedule or cancel others.
    while (!m_entries.empty() && m_entries.front().dueNs <= untilNs) {
        // Taken out before it runs, because fn may insert or erase entries and so shift the
        // vector's contents.
        Entry entry = std::move(m_entries.front());
        m_entries.erase(m_entries.begin());
        if (m_manual)
            moveTo(entry.dueNs);
        entry.fn();
        if (afterEach)
            afterEach();
    }
}

SimClock::Id SimClock::schedule(qint64 delayNs, std::function<void()> fn)
{
    Entry entry{nowNs() + std::max<qint64>(delayNs, 0), ++m_lastId, std::move(fn)};
    const auto at =
        std::upper_bound(m_entries.begin(), m_entries.end(), entry.dueNs,
                         [](qint64 due, const Entry &other) { return due < other.dueNs; });
    m_entries.insert(at, std::move(entry));
    arm();
    return m_lastId;
}

void SimClock::cancel(Id id)
{
    std::erase_if(m_entries, [id](const Entry &entry) { return entry.id == id; });
    arm();
}

void SimClock::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    schedule(ms * 1000000LL, [context = QPointer<QObject>(context), fn = std::move(fn)] {
        if (context)
            fn();
    });
}

void SimClock::arm()
{
    if (m_manual || m_entries.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = m_entries.front().dueNs - nowNs();
    // Rounded up so the timer does not wake before the entry is due: 1,500,000 ns gives 2 ms. A
    // wait beyond the cap wakes early, finds nothing due and arms again.
    m_timer.start(static_cast<int>(std::clamp<qint64>((wait + 999999) / 1000000, 0, 1 << 30)));
}

SimTimer::SimTimer(SimClock &clock, std::function<void()> onTimeout)
    : m_clock(clock)
    , m_onTimeout(std::move(onTimeout))
{}

SimTimer::~SimTimer()
{
    stop();
}

void SimTimer::start()
{
    stop();
    m_dueNs = m_clock.nowNs() + m_intervalMs * 1000000LL;
    m_id = m_clock.schedule(m_intervalMs * 1000000LL, [this] { fire(); });
}

void SimTimer::start(int ms)
{
    m_intervalMs = ms;
    start();
}

void SimTimer::stop()
{
    if (m_id)
        m_clock.cancel(std::exchange(m_id, 0));
}

qint64 SimTimer::remainingNs() const
{
    return isActive() ? std::max<qint64>(m_dueNs - m_clock.nowNs(), 0) : -1;
}

void SimTimer::fire()
{
    m_id = 0;
    // Restarted before the callback, so that the callback can stop or restart the timer itself.
    if (!m_singleShot)
        start();
    m_onTimeout();
}
