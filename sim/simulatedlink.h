#pragma once

#include "linesink.h"
#include "link/sendframe.h"
#include "simoptions.h"
#include "statefolder.h"

#include <QByteArray>
#include <QObject>
#include <QString>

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
// event loop, and is received from it.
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
};
