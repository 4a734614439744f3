/*
 * Presents a modem's data call as a terminal link. The constructor wires both sides: a started
 * call makes the terminal connect over this link, call data comes out as received bytes, and a
 * call that ends or loses its carrier is reported across. open() places no call and only tells
 * whether one is up.
 */
#include "dialogue/modemcall.h"

#include "dialogue/terminal.h"
#include "link/modemdialogue.h"

namespace tk {

ModemCallLink::ModemCallLink(ModemDialogue &modem, Terminal &terminal, QObject *parent)
    : TerminalLink(parent)
    , m_modem(modem)
{
    connect(&modem, &ModemDialogue::callStarted, &terminal,
            [this, &terminal] { terminal.connectThroughModem(this); });
    connect(&modem, &ModemDialogue::callData, this, &TerminalLink::received);
    connect(&modem, &ModemDialogue::callEnded, &terminal, &Terminal::endModemCall);
    connect(&terminal, &Terminal::modemCarrierLost, &modem, &ModemDialogue::carrierLost);
}

bool ModemCallLink::open(const QString &)
{
    return m_modem.callUp();
}

void ModemCallLink::close()
{
    m_modem.OffButtonClick();
}

QString ModemCallLink::port() const
{
    return m_modem.CSDPort().Port();
}

QString ModemCallLink::errorText() const
{
    return m_modem.callUp() ? QString() : QStringLiteral("no call is up");
}

qint64 ModemCallLink::Write(const char *data, qint64 count)
{
    return m_modem.callPort()->Write(data, count);
}

} // namespace tk
