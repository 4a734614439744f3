// modem-ports and dial: a terminal reached by a GSM modem's data call.
#include "commands.h"
#include "link/portenumeration.h"
#include "link/serialcomm.h"
#include "terminalsession.h"

namespace tk::cli {

using Outcome = TerminalSession::Outcome;

int RunModemPorts(const CommandArgs &, CliContext &cli)
{
    TSerialComm probe;
    // No ports print nothing and still end with ExitOk.
    for (const QString &port : ProbePorts(probe, ListModemPorts()))
        cli.out << port << Qt::endl;
    return ExitOk;
}

int RunDial(const CommandArgs &args, CliContext &cli)
{
    TerminalSession session(cli);
    // Set before dialThrough, so the printer is in place when dialling begins.
    session.setModemLines([&cli](const QString &line) { cli.out << line << Qt::endl; });
    const Outcome outcome = session.dialThrough(args.modem);
    // The identity is read before the disconnect, and only after a dial that succeeded.
    if (outcome == Outcome::Done)
        cli.out << "terminal\t" << session.terminal().identity().searchCaption() << Qt::endl;
    // Runs whatever the outcome, so a failed dial is disconnected too.
    session.disconnect();
    return ExitCodeOf(outcome);
}

} // namespace tk::cli
