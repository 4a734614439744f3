/*
 * Wires the terminal to the line in front of it. Bytes given to feed() enter m_input, whose
 * received signal hands them to the terminal, or to the modem first, whose callData passes them
 * on; answers leave through the port set here, towards m_output and its sink. The parts share
 * m_clock, so moving it moves their delays together.
 */
#include "simulatedterminal.h"

#include "faultinjector.h"
#include "modemfront.h"
#include "simoptions.h"

SimulatedTerminal::SimulatedTerminal(StateFolder &state, const SimOptions &options, LineSink *sink,
                                     QObject *parent)
    : QObject(parent)
    , m_output(m_clock, sink,
               FaultInjector(options.dropProbability, options.corruptProbability, options.seed))
    , m_input(m_clock)
    , m_terminal(m_clock, state, options)
{
    m_output.setLatencyMs(options.latencyMs);
    m_output.setBaud(options.throttleBaud);
    m_input.setBaud(options.throttleBaud);
    m_input.setFaults(FaultInjector::incoming(options.dropInProbability,
                                              options.corruptInProbability, options.seed));
    if (options.modem) {
        m_modem = std::make_unique<ModemFront>(m_clock, &m_output, options);
        m_terminal.setPort(m_modem.get());
        connect(&m_input, &InputLine::received, m_modem.get(), &ModemFront::feed);
        connect(m_modem.get(), &ModemFront::callData, &m_terminal, &Terminal::feed);
    } else {
        m_terminal.setPort(&m_output);
        connect(&m_input, &InputLine::received, &m_terminal, &Terminal::feed);
    }
}

// Defaulted here because unique_ptr needs the complete ModemFront to delete it. m_modem is the
// last member, so it goes before the output and the clock it was given.
SimulatedTerminal::~SimulatedTerminal() = default;

void SimulatedTerminal::feed(const QByteArray &bytes)
{
    m_input.feed(bytes);
}

void SimulatedTerminal::peerGone()
{
    m_output.clear();
    m_input.clear();
    if (m_modem)
        m_modem->hangUp();
}

void SimulatedTerminal::setSink(LineSink *sink)
{
    m_output.setSink(sink);
    m_input.clear();
}
