#pragma once

#include "link/terminallink.h"
#include "simoptions.h"
#include "simulatedlink.h"

#include <QString>

// A terminal played in the tool's process, as the link the tool's dialogue
// connects over instead of a serial port. Its answers come as from a port:
// only while it is open.
class InProcessLink : public tk::TerminalLink
{
    Q_OBJECT
public:
    explicit InProcessLink(const SimOptions &options = {}, QObject *parent = nullptr);

    // Takes any port name, unless the terminal is unplugged or its state
    // folder could not be opened.
    bool open(const QString &port) override;
    // What the terminal still had on its way is lost, as on a closed pty;
    // what the tool writes until the next open is dropped.
    void close() override;
    QString port() const override { return m_port; }
    QString errorText() const override { return m_error; }
    qint64 Write(const char *data, qint64 count) override;

    bool isOpen() const { return m_open; }
    // Unplugged, an open fails; a link already open is left as it is.
    void setPlugged(bool plugged) { m_plugged = plugged; }
    bool plugged() const { return m_plugged; }

    // The terminal itself: its time (setManualTime, advance) and its state
    // folder.
    SimulatedLink &terminal() { return m_terminal; }
    const SimulatedLink &terminal() const { return m_terminal; }

private:
    SimulatedLink m_terminal;
    QString m_port;
    QString m_error;
    bool m_open = false;
    bool m_plugged = true;
};
