#pragma once

#include "faultinjector.h"
#include "link/sendframe.h"
#include "simclock.h"

#include <QObject>

#include <deque>

class LineSink;

// Everything the terminal or the modem says goes through here: damaged by
// the fault injector, held back by the latency and paced like a serial line
// of the chosen speed before it reaches the sink (the pty).
class OutputLine : public QObject, public tk::PortWriter
{
    Q_OBJECT
public:
    OutputLine(SimClock &clock, LineSink *sink, const FaultInjector &faults,
               QObject *parent = nullptr);

    qint64 Write(const char *data, qint64 count) override;
    void write(QByteArrayView bytes) { Write(bytes.data(), bytes.size()); }

    void setLatencyMs(int ms) { m_latencyMs = ms; }
    void setBaud(int baud); // 0: unpaced
    int baud() const { return m_baud; }
    // Drops what is still queued (the peer went away).
    void clear();
    // Writes to another sink from now on (a new pty); what was queued is dropped.
    void setSink(LineSink *sink);
    // The sink takes bytes again after it took none.
    void resume();

private:
    struct Piece
    {
        QByteArray bytes;
        qint64 dueNs;
    };

    void pump();
    void scheduleIn(qint64 ns);

    LineSink *m_sink = nullptr;
    FaultInjector m_faults;
    int m_latencyMs = 0;
    int m_baud = 0;
    std::deque<Piece> m_queue;
    qsizetype m_offset = 0; // bytes of the front piece already written
    double m_credit = 0;    // bytes the line could have carried since the last pump
    qint64 m_lastPumpNs = 0;
    bool m_waitingForSink = false;
    SimClock &m_clock;
    SimTimer m_timer;
};
