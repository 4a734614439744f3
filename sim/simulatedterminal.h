#pragma once

#include "inputline.h"
#include "outputline.h"
#include "simclock.h"
#include "terminal.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class LineSink;
class ModemFront;
class StateFolder;
struct SimOptions;

// Everything behind the terminal's connector. What the tool sends is paced
// and damaged on its way in, then read by the terminal (or by the modem in
// front of it); what they say is damaged, held back and paced on its way out
// to the sink. The pty and the in-process link both go through here, so the
// line's faults act alike on both.
class SimulatedTerminal : public QObject
{
    Q_OBJECT
public:
    // The state folder and the options must outlive it.
    SimulatedTerminal(StateFolder &state, const SimOptions &options, LineSink *sink,
                      QObject *parent = nullptr);
    ~SimulatedTerminal() override;

    // Bytes from the tool.
    void feed(const QByteArray &bytes);
    // The sink takes bytes again after it took none.
    void resume() { m_output.resume(); }
    // Nobody listens any more: what was on its way, either way, is lost and
    // a modem call ends.
    void peerGone();
    // Another sink from now on (a new pty); what was on its way is lost.
    void setSink(LineSink *sink);

    Terminal &terminal() { return m_terminal; }
    // What its delays run on: real time unless a test moves it by hand.
    SimClock &clock() { return m_clock; }

private:
    SimClock m_clock;
    OutputLine m_output;
    InputLine m_input;
    Terminal m_terminal;
    std::unique_ptr<ModemFront> m_modem;
};
