#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// The time the simulated terminal's own delays run on: real time, or time
// that a test moves on by hand, so that an in-process terminal's held-back
// answers come exactly when the test says and no test waits for them.
class SimClock : public QObject
{
    Q_OBJECT
public:
    using Id = quint64;

    explicit SimClock(QObject *parent = nullptr);

    // Nanoseconds since the clock was made, on whichever time it runs.
    qint64 nowNs() const;
    // The time moved on by hand so far, in whole seconds: the terminal's
    // calendar runs ahead of the real one by it.
    qint64 handSeconds() const { return m_handNs / 1000000000; }

    // By hand, what falls due runs only in advance(); back on real time it
    // runs from the event loop, the clock going on from where it stood.
    void setManual(bool manual);
    bool manual() const { return m_manual; }
    // By hand only: moves the time on, running whatever falls due on the way
    // in order of its time, each with the clock standing at that time;
    // afterEach follows every one.
    void advance(std::chrono::nanoseconds by, const std::function<void()> &afterEach = {});

    // Runs fn once, delayNs from now, unless cancelled first.
    Id schedule(qint64 delayNs, std::function<void()> fn);
    void cancel(Id id);
    // As QTimer::singleShot: nothing runs once the context is gone.
    void singleShot(int ms, QObject *context, std::function<void()> fn);

private:
    struct Entry
    {
        qint64 dueNs;
        Id id;
        std::function<void()> fn;
    };

    void runDue(qint64 untilNs, const std::function<void()> &afterEach);
    void moveTo(qint64 ns);
    void arm();

    bool m_manual = false;
    QElapsedTimer m_elapsed;
    qint64 m_offsetNs = 0; // real time: elapsed plus this, after time by hand
    qint64 m_manualNs = 0;
    qint64 m_handNs = 0;
    Id m_lastId = 0;
    std::vector<Entry> m_entries; // earliest first; equal times in the order scheduled
    QTimer m_timer;
};

// A timer on a SimClock, as a QTimer is on real time. It must go before its
// clock.
class SimTimer
{
public:
    SimTimer(SimClock &clock, std::function<void()> onTimeout);
    ~SimTimer();
    SimTimer(const SimTimer &) = delete;
    SimTimer &operator=(const SimTimer &) = delete;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    void setInterval(int ms) { m_intervalMs = ms; }
    void start();
    void start(int ms);
    void stop();
    bool isActive() const { return m_id != 0; }
    qint64 remainingNs() const;

private:
    void fire();

    SimClock &m_clock;
    std::function<void()> m_onTimeout;
    bool m_singleShot = false;
    int m_intervalMs = 0;
    SimClock::Id m_id = 0;
    qint64 m_dueNs = 0;
};
