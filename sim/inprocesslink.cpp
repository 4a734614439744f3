/*
 * Joins a simulated terminal to the tool's link interface, passing bytes either way only while
 * m_open is set.
 */
#include "inprocesslink.h"

InProcessLink::InProcessLink(const SimOptions &options, QObject *parent)
    : tk::TerminalLink(parent)
    , m_terminal(options)
{
    connect(&m_terminal, &SimulatedLink::received, this, [this](const QByteArray &bytes) {
        if (m_open)
            emit received(bytes);
    });
}

bool InProcessLink::open(const QString &port)
{
    // A reopen ends the old session first, so the terminal hears portClosed between the two.
    close();
    m_port = port;
    if (!m_plugged)
        m_error = QStringLiteral("no terminal is plugged in at %1").arg(port);
    else
        m_error = m_terminal.error();
    m_open = m_error.isEmpty();
    return m_open;
}

void InProcessLink::close()
{
    if (!m_open)
        return;
    // Cleared before portClosed, so nothing the terminal emits during that call gets through.
    m_open = false;
    m_terminal.portClosed();
}

qint64 InProcessLink::Write(const char *data, qint64 count)
{
    if (!m_open || count <= 0)
        return 0;
    return m_terminal.Write(data, count);
}
