/*
 * Runs the search as a small state machine with two inputs: step() opens attempts, times them and
 * leaves them, while the identityChanged signal lets identityArrived() judge who answered. start()
 * resets the state both work on, and step() does nothing before it. m_index keeps the place in the
 * port list from one attempt to the next.
 */
#include "dialogue/terminalreturn.h"

#include "dialogue/terminal.h"
#include "link/portenumeration.h"

namespace tk {

TerminalReturn::TerminalReturn(Terminal &terminal, Open how, Duration perPort, Duration pause,
                               QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_how(how)
    , m_perPort(perPort)
    , m_pause(pause)
    , m_candidates([] { return ListTerminalPorts(); })
{
    connect(&terminal, &Terminal::identityChanged, this, &TerminalReturn::identityArrived);
}

void TerminalReturn::start(const QString &port, const DeviceIdentity &before, Ready ready)
{
    m_port = port;
    m_before = before;
    m_ready = std::move(ready);
    m_ports.clear();
    m_index = 0;
    m_active = true;
    m_attempting = false;
    m_upSince.reset();
    m_lastTry.reset();
    m_otherAnswered = false;
}

bool TerminalReturn::attemptUp() const
{
    return m_how == Open::PortOnly ? m_terminal.portOpen() : m_terminal.connected();
}

void TerminalReturn::identityArrived()
{
    if (!m_active || !m_attempting || !attemptUp())
        return;
    const DeviceIdentity now = m_terminal.identity();
    if (now.type != m_before.type || now.imei != m_before.imei) {
        // Only noted here; the next step() leaves the port without waiting out m_perPort.
        m_otherAnswered = true;
        return;
    }
    if (m_ready && !m_ready(now))
        return; // the same terminal, still starting
    // Cleared before the signal, so a slot that calls start() again is not undone.
    m_active = false;
    emit found();
}

void TerminalReturn::step(Duration now)
{
    if (!m_active)
        return;
    if (m_attempting && attemptUp()) {
        if (!m_upSince)
            m_upSince = now;
        if (!m_otherAnswered && now - *m_upSince < m_perPort) {
            if (m_how == Open::PortOnly)
                m_terminal.SendFrame(Terminal::identityRequest());
            return;
        }
        // This sets m_lastTry to now, so the pause below comes before the next port: with
        // m_perPort 3000 and m_pause 1000, a port up at 5000 is left at 8000 and the next is tried
        // from 9000.
        giveUpAttempt(now);
    } else if (m_attempting) {
        if (dialling())
            return;
        m_attempting = false; // the port was lost, or the call did not come up
    }
    // start() clears m_lastTry, so the first step tries at once.
    if (m_lastTry && now - *m_lastTry < m_pause)
        return;
    m_lastTry = now;
    if (!attemptOpen())
        return;
    m_attempting = true;
    m_otherAnswered = false;
    m_upSince.reset();
    if (attemptUp()) {
        m_upSince = now;
        if (m_how == Open::PortOnly)
            m_terminal.SendFrame(Terminal::identityRequest());
    }
}

// The port (or the call) is left; the next port in the list is tried next.
void TerminalReturn::giveUpAttempt(Duration now)
{
    if (m_how == Open::PortOnly)
        m_terminal.releaseMainPort();
    else
        m_terminal.disconnectBySilence();
    m_attempting = false;
    m_lastTry = now;
    // With an empty list the modulo would divide by zero.
    if (!m_ports.isEmpty())
        m_index = (m_index + 1) % int(m_ports.size());
}

// Each port from where the list stands, until one opens; the list is made
// anew each time it starts over.
bool TerminalReturn::attemptOpen()
{
    if (m_dial)
        return m_dial();
    if (m_index == 0)
        m_ports = ReturnPorts(m_port, m_candidates());
    // One round at most; wrapping to 0 inside it keeps the current list, and a later call that
    // starts at 0 makes a new one.
    for (int tried = 0; tried < m_ports.size(); ++tried) {
        const QString &port = m_ports.at(m_index);
        const bool opened = m_how == Open::PortOnly ? m_terminal.reopenMainPort(port)
                                                    : m_terminal.connectToPort(port);
        if (opened)
            return true;
        m_index = (m_index + 1) % int(m_ports.size());
    }
    return false;
}

} // namespace tk
