#include "simulatedlink.h"

#include "common/devicetime.h"
#include "simulatedterminal.h"

#include <utility>

SimulatedLink::SimulatedLink(const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{
    if (m_state.open(m_options.stateDir, m_options, tk::DeviceTime(tk::CurrentUtcTimeParts()),
                     &m_error))
        m_terminal =
            std::make_unique<SimulatedTerminal>(m_state, m_options, static_cast<LineSink *>(this));
}

SimulatedLink::~SimulatedLink() = default;

qint64 SimulatedLink::Write(const char *data, qint64 count)
{
    if (count <= 0)
        return 0;
    if (!m_terminal)
        return count; // a dead line takes everything and says nothing
    m_incoming.append(data, count);
    pass();
    return count;
}

qint64 SimulatedLink::writeSome(const char *data, qint64 count)
{
    m_outgoing.append(data, count);
    // Sent from one of the terminal's timers: handed over once that timer's
    // work is done, not from inside the output line. advance() hands it
    // over itself.
    if (!m_passing && !m_passQueued && !m_advancing) {
        m_passQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_passQueued = false;
                pass();
            },
            Qt::QueuedConnection);
    }
    return count;
}

// One pass at a time, so neither the terminal nor its line is entered again
// while it works: the tool's engines write their next frame from the slot
// that receives the answer to the last one.
void SimulatedLink::pass()
{
    if (m_passing)
        return;
    m_passing = true;
    do {
        if (!m_incoming.isEmpty())
            m_terminal->feed(std::exchange(m_incoming, {}));
        while (!m_outgoing.isEmpty())
            emit received(std::exchange(m_outgoing, {}));
    } while (!m_incoming.isEmpty());
    m_passing = false;
}

void SimulatedLink::setManualTime(bool manual)
{
    if (m_terminal)
        m_terminal->clock().setManual(manual);
}

bool SimulatedLink::manualTime() const
{
    return m_terminal && m_terminal->clock().manual();
}

void SimulatedLink::advance(std::chrono::milliseconds by)
{
    if (!m_terminal)
        return;
    const bool outer = !m_advancing;
    m_advancing = true;
    m_terminal->clock().advance(by, [this] { pass(); });
    if (outer)
        m_advancing = false;
}

void SimulatedLink::portClosed()
{
    m_incoming.clear();
    m_outgoing.clear();
    if (m_terminal)
        m_terminal->peerGone();
}
