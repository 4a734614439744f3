#pragma once

#include <chrono>
#include <functional>

namespace tk {

class Ticker;

// An engine's timer on time handed to it: a Ticker's, or a test's by hand.
// It behaves as a QTimer would: start() begins a period from now, a
// single-shot pace stops before its duty runs, and the duty may stop or
// start it again.
class Pace
{
public:
    Pace(std::chrono::milliseconds period, std::function<void()> duty);
    ~Pace();
    Pace(const Pace &) = delete;
    Pace &operator=(const Pace &) = delete;

    std::chrono::milliseconds period() const { return m_period; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }

    void start();
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }

    // Runs the duty once for every whole period that ends within `elapsed`.
    void advance(std::chrono::milliseconds elapsed);

private:
    friend class Ticker;

    std::chrono::milliseconds m_period;
    std::function<void()> m_duty;
    // Time since the period began; below zero for a pace started between
    // two of its ticker's steps, which owes that part of the next one.
    std::chrono::milliseconds m_phase{0};
    bool m_active = false;
    bool m_singleShot = false;
    bool m_inDuty = false;
    Ticker *m_ticker = nullptr;
};

} // namespace tk
