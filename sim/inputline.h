#pragma once

#include "faultinjector.h"
#include "simclock.h"

#include <QByteArray>
#include <QObject>

#include <deque>

// What the tool sends reaches the terminal no faster than a serial line of
// the chosen speed carries it, so that an upload paced by acknowledgements
// takes as long as on the real line. It arrives damaged as the input faults
// say: a byte lost on the wire is lost whatever the pacing.
class InputLine : public QObject
{
    Q_OBJECT
public:
    explicit InputLine(SimClock &clock, QObject *parent = nullptr);

    void setBaud(int baud) { m_baud = baud; } // 0: unpaced
    void setFaults(const FaultInjector &faults) { m_faults = faults; }
    void feed(const QByteArray &bytes);
    // Drops what is still on its way (the pty went away).
    void clear();

signals:
    void received(const QByteArray &bytes);

private:
    struct Piece
    {
        QByteArray bytes;
        qint64 dueNs;
    };

    void release();
    void deliver(const QByteArray &bytes);

    int m_baud = 0;
    FaultInjector m_faults{0, 0, 0};
    std::deque<Piece> m_queue;
    qint64 m_lineFreeNs = 0; // when the line has carried everything fed so far
    SimClock &m_clock;
    SimTimer m_timer;
};
