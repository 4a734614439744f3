#pragma once

#include "link/terminallink.h"

namespace tk {

class ModemDialogue;
class Terminal;

// A modem's data call as the terminal's link: once the call is up the
// dialogue talks over it, frames go to the modem's port, the call's bytes
// come back, and closing the link hangs up. Whichever side ends the call
// ends it for both.
class ModemCallLink : public TerminalLink
{
    Q_OBJECT
public:
    ModemCallLink(ModemDialogue &modem, Terminal &terminal, QObject *parent = nullptr);

    // The call is placed by the modem's dialogue; the link is open while it is up.
    bool open(const QString &port) override;
    void close() override;
    QString port() const override;
    QString errorText() const override;
    qint64 Write(const char *data, qint64 count) override;

private:
    ModemDialogue &m_modem;
};

} // namespace tk
