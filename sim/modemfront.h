#pragma once

#include "link/sendframe.h"
#include "simclock.h"

#include <QByteArray>
#include <QObject>

class OutputLine;
struct SimOptions;

// A GSM modem in front of the terminal: it answers AT commands on the line,
// dials on ATD, and while the data call is up carries bytes both ways until
// "end_connect" comes through, the escape "+++" and ATH end it, or the line
// is dropped.
class ModemFront : public QObject, public tk::PortWriter
{
    Q_OBJECT
public:
    ModemFront(SimClock &clock, OutputLine *line, const SimOptions &options,
               QObject *parent = nullptr);

    void feed(const QByteArray &bytes);
    // The terminal's output: reaches the line only during a call.
    qint64 Write(const char *data, qint64 count) override;
    // The line was dropped: any call ends.
    void hangUp();

signals:
    void callData(const QByteArray &bytes);

private:
    enum class State
    {
        Command,
        Dialling,
        Call,
        CallCommand // escaped from a call that is still up
    };

    void command(const QByteArray &line);
    void reply(const char *text);
    void dialAnswered();
    void endCall(bool tellLine);
    void callBytes(const QByteArray &bytes);
    const char *refusal() const;

    OutputLine *m_line;
    const SimOptions &m_options;
    State m_state = State::Command;
    QByteArray m_command;
    QByteArray m_recent; // the call's last bytes, to spot "end_connect"
    int m_dials = 0;
    int m_baudOutsideCall = 0;
    SimClock &m_clock;
    SimTimer m_dialTimer;
    SimTimer m_escapeTimer; // the quiet second after "+++"
    SimTimer m_dropTimer;
    qint64 m_lastCallBytesNs = -1; // -1: none yet in this call
};
