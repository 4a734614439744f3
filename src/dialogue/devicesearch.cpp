/*
 * Probes serial ports, one per timer step, with an identity request and gathers the terminals that
 * answer. start() lists the candidates, tick() works down them from the end, and Terminal hands
 * answers back through recordAnswer() while the search is active. A pass without an answer starts
 * again with a fresh list.
 */
#include "dialogue/devicesearch.h"

#include "dialogue/terminal.h"
#include "link/portenumeration.h"

namespace tk {

DeviceSearch::DeviceSearch(Terminal &terminal, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_lister(&ListTerminalPorts)
{
    m_terminal.setSearch(this);
}

DeviceSearch::~DeviceSearch()
{
    m_terminal.setSearch(nullptr);
}

void DeviceSearch::start()
{
    m_portsLeft = 0;
    m_found.clear();
    m_answered = false;
    m_active = true;
    enumerate();
    m_pace.start();
}

void DeviceSearch::stop()
{
    m_active = false;
    m_pace.stop();
}

void DeviceSearch::enumerate()
{
    m_terminal.releaseMainPort();
    m_candidates = ProbePorts(m_terminal.SerialComm1(), m_lister());
    m_portsLeft = int(m_candidates.size());
}

void DeviceSearch::tick()
{
    if (!m_active)
        return;
    // Zero is acted on one tick after the last probe, which leaves that port a period to answer.
    if (m_portsLeft == 0) {
        if (m_answered) {
            m_active = false;
            m_pace.stop();
            m_terminal.releaseMainPort();
            emit listReady();
        } else {
            // A slot may call stop() here, so the flag is read again before the next pass.
            emit passEnded();
            if (m_active)
                enumerate();
        }
        return;
    }
    --m_portsLeft;
    if (m_terminal.reopenMainPort(m_candidates.at(m_portsLeft)))
        m_terminal.SendFrame(Terminal::identityRequest());
}

// Answers beyond the list's room are dropped; they must not disturb the rest.
void DeviceSearch::recordAnswer(const QString &caption, const QString &port)
{
    if (!m_active)
        return;
    m_answered = true;
    if (m_found.size() < MaxFound)
        m_found.append({caption, port});
}

} // namespace tk
