#pragma once

namespace tk {

class ModemDialogue;
class Terminal;

// Hands a modem's data call to the terminal dialogue and back: the call's
// bytes go to the receiver, frames to the modem, and whichever side ends the
// link ends it for both.
void LinkModemToTerminal(ModemDialogue &modem, Terminal &terminal);

} // namespace tk
