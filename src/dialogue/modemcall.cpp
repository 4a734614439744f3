#include "dialogue/modemcall.h"

#include "dialogue/terminal.h"
#include "link/modemdialogue.h"

namespace tk {

void LinkModemToTerminal(ModemDialogue &modem, Terminal &terminal)
{
    QObject::connect(&modem, &ModemDialogue::callStarted, &terminal,
                     [&modem, &terminal] { terminal.connectThroughModem(modem.callPort()); });
    QObject::connect(&modem, &ModemDialogue::callData, &terminal, &Terminal::ModemDataAvailable);
    QObject::connect(&modem, &ModemDialogue::callEnded, &terminal, &Terminal::endModemCall);
    QObject::connect(&terminal, &Terminal::modemHangUpRequested, &modem,
                     &ModemDialogue::OffButtonClick);
    QObject::connect(&terminal, &Terminal::modemCarrierLost, &modem, &ModemDialogue::carrierLost);
}

} // namespace tk
