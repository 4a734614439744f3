#pragma once

#include "linesink.h"
#include "link/sendframe.h"
#include "simoptions.h"
#include "statefolder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class SimulatedTerminal;

// A whole simulated terminal inside the tool's process, for driving the
// tool's engines by hand without a pty. What the tool writes passes the same
// input faults as on the pty to the terminal; what the terminal says passes
// the same output faults and comes back as received().
//
// An answer the terminal gives at once is received before Write() returns,
// so no event loop is needed between a request and its answer. Bytes the tool
// writes from a received() slot are taken once the current answer has been
// delivered, never in the middle of it. What the terminal sends from its own
// timers (held-back acknowledgements, the LOG stream, the end of a restart,
// install or format, latency and baud pacing, the modem's dial) needs the
// event loop, and is received from it; with manual time, from advance().
class SimulatedLink : public QObject, public tk::PortWriter, private LineSink
{
    Q_OBJECT
public:
    // An empty options.stateDir gives a temporary state folder, removed with
    // the link.
    explicit SimulatedLink(const SimOptions &options = {}, QObject *parent = nullptr);
    ~SimulatedLink() override;

    // Why the state folder could not be opened; the link is then dead and
    // swallows what is written. Empty when it works.
    QString error() const { return m_error; }
    QString statePath() const { return m_state.path(); }

    qint64 Write(const char *data, qint64 count) override;

    // The terminal's own delays run on time moved by advance() instead of
    // real time: held-back acknowledgements, the restart after a write,
    // firmware install, flash format, the LOG stream, the time after which a
    // write or upload counts as abandoned, latency and baud pacing both ways,
    // the modem's dial, escape guard and dropped call. Its calendar (the
    // times it reports) runs ahead by the time advanced. Off at first; the
    // time goes on from where it stands when switched either way.
    void setManualTime(bool manual);
    bool manualTime() const;
    // With manual time: moves it on by `by`, running whatever falls due in
    // order of its time; what the terminal says meanwhile is received before
    // it returns, each answer at its own time, so bytes written from a
    // received() slot meet the terminal as it stands then.
    void advance(std::chrono::milliseconds by);

    // The tool closed its end: what was on its way either way is lost and a
    // modem call ends, as when the pty's far end is closed.
    void portClosed();

signals:
    void received(const QByteArray &bytes);

private:
    qint64 writeSome(const char *data, qint64 count) override;
    void pass();

    const SimOptions m_options;
    StateFolder m_state;
    QString m_error;
    std::unique_ptr<SimulatedTerminal> m_terminal;
    QByteArray m_incoming;
    QByteArray m_outgoing;
    bool m_passing = false;
    bool m_passQueued = false;
    bool m_advancing = false;
};
