/*
 * Ties one simulated terminal to a pseudo-terminal: bytes received on the line are fed to the
 * terminal, which has that same line as its sink. Starting opens the state, then the line, and
 * builds the terminal last because it needs both. With newPortAfterInstall set, an installed
 * firmware moves the wiring to a new pty while terminal and state live on.
 */
#include "ptyterminal.h"

#include "common/devicetime.h"
#include "ptyline.h"
#include "simulatedterminal.h"
#include "trace.h"

#include <cstdio>

PtyTerminal::PtyTerminal(const SimOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
{}

PtyTerminal::~PtyTerminal() = default;

bool PtyTerminal::start(QString *error)
{
    if (!m_state.open(m_options.stateDir, m_options, tk::DeviceTime(tk::CurrentUtcTimeParts()),
                      error))
        return false;
    m_pty = std::make_unique<PtyLine>();
    if (!m_pty->open(m_options.linkPath, error))
        return false;
    m_terminal = std::make_unique<SimulatedTerminal>(m_state, m_options, m_pty.get());
    attach(m_pty.get());
    if (m_options.newPortAfterInstall)
        connect(&m_terminal->terminal(), &Terminal::installed, this, &PtyTerminal::moveToNewPort);
    return true;
}

QString PtyTerminal::port() const
{
    return m_pty ? m_pty->path() : QString();
}

void PtyTerminal::attach(PtyLine *pty)
{
    SimulatedTerminal *terminal = m_terminal.get();
    connect(pty, &PtyLine::received, terminal, &SimulatedTerminal::feed);
    connect(pty, &PtyLine::writable, terminal, &SimulatedTerminal::resume);
    connect(pty, &PtyLine::peerChanged, terminal, [terminal](bool present) {
        TraceText(present ? QStringLiteral("port opened") : QStringLiteral("port closed"));
        if (!present)
            terminal->peerGone(); // nobody listens: what was still to go is lost
    });
}

// The new pty is made before the old one goes, so it gets another name.
void PtyTerminal::moveToNewPort()
{
    auto next = std::make_unique<PtyLine>();
    m_pty->keepLink();
    QString why;
    // On failure the old line stays wired and in use.
    if (!next->open(m_options.linkPath, &why)) {
        Warn(why);
        return;
    }
    // Sink and signals go over to the new line before the assignment below destroys the old one,
    // so the terminal is not left pointing at a deleted line.
    m_terminal->setSink(next.get());
    attach(next.get());
    m_pty = std::move(next);
    TraceText(QStringLiteral("new port ") + m_pty->path());
    std::printf("PORT %s\n", qPrintable(m_pty->path()));
    // A piped stdout is block buffered; without the flush its reader would wait for the new port.
    std::fflush(stdout);
}
