#include "common/ticker.h"

#include "common/pace.h"

#include <algorithm>

namespace tk {

using std::chrono::milliseconds;

Ticker::Ticker(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(Step);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::timeout);
}

Ticker::~Ticker()
{
    for (Pace *pace : m_paces)
        pace->m_ticker = nullptr;
}

void Ticker::attach(Pace &pace)
{
    if (pace.m_ticker == this)
        return;
    if (pace.m_ticker)
        pace.m_ticker->detach(pace);
    pace.m_ticker = this;
    m_paces.push_back(&pace);
    if (pace.isActive())
        wake();
}

void Ticker::detach(Pace &pace)
{
    std::erase(m_paces, &pace);
    std::erase(m_startedInStep, &pace);
    if (pace.m_ticker == this)
        pace.m_ticker = nullptr;
}

void Ticker::setAutoTick(bool on)
{
    m_auto = on;
    if (!on)
        m_timer.stop();
    else if (anyActive())
        wake();
}

void Ticker::tick(milliseconds step)
{
    const bool outer = !m_stepping;
    m_stepping = true;
    // By index: a duty may attach or destroy paces.
    for (std::size_t i = 0; i < m_paces.size(); ++i) {
        Pace *pace = m_paces[i];
        if (std::find(m_startedInStep.begin(), m_startedInStep.end(), pace) ==
            m_startedInStep.end())
            pace->advance(step);
    }
    if (outer) {
        m_stepping = false;
        m_startedInStep.clear();
    }
}

void Ticker::advance(milliseconds by)
{
    while (by > milliseconds::zero()) {
        const milliseconds step = std::min(by, Step);
        tick(step);
        by -= step;
    }
}

void Ticker::started(Pace &pace)
{
    if (m_stepping) {
        m_startedInStep.push_back(&pace);
    } else if (m_auto && m_timer.isActive()) {
        // Started between two steps: the next step's time before now is not its own.
        pace.m_phase = -std::min(milliseconds(m_sinceStep.elapsed()), MaxCatchUp);
    }
    wake();
}

void Ticker::wake()
{
    if (!m_auto || m_timer.isActive())
        return;
    m_sinceStep.start();
    m_timer.start();
}

void Ticker::timeout()
{
    // Armed again before the duties run: one that opens a nested event loop
    // (a message box) stops only its own engine's time, as it would with a
    // timer of its own, not every engine's.
    m_timer.start();
    advance(std::min(milliseconds(m_sinceStep.restart()), MaxCatchUp));
    if (!anyActive())
        m_timer.stop();
}

bool Ticker::anyActive() const
{
    return std::any_of(m_paces.begin(), m_paces.end(),
                       [](const Pace *pace) { return pace->isActive(); });
}

} // namespace tk
