// ports and scan: finding terminals as the connection window does.
#include "commands.h"
#include "config/controltext.h"
#include "dialogue/devicesearch.h"
#include "dialogue/terminal.h"
#include "interruptwatch.h"
#include "link/portenumeration.h"
#include "session/devicesession.h"
#include "terminalsession.h"

#include <QEventLoop>
#include <QTimer>

namespace tk::cli {

namespace {
// The window searches until a terminal answers or the user cancels; this
// tool cancels after this many passes without an answer.
constexpr int ScanPasses = 3;
} // namespace

int RunPorts(const CommandArgs &, CliContext &cli)
{
    Terminal terminal;
    for (const QString &port : ProbePorts(terminal.SerialComm1(), ListTerminalPorts()))
        cli.out << port << Qt::endl;
    return ExitOk;
}

int RunScan(const CommandArgs &, CliContext &cli)
{
    const InterruptWatch interrupts;
    DeviceSession session;
    DeviceSearch &search = session.search();
    search.start();
    if (search.candidates().isEmpty()) {
        search.stop();
        cli.error(QStringLiteral("no candidate ports (a simulator or a socat link is found "
                                 "through TK4816_PORTS)"));
        return ExitFailed;
    }

    QEventLoop loop;
    bool found = false;
    int passes = 0;
    QObject::connect(&search, &DeviceSearch::listReady, &loop, [&] {
        found = true;
        loop.quit();
    });
    QObject::connect(&search, &DeviceSearch::passEnded, &loop, [&] {
        if (++passes < ScanPasses)
            return;
        search.stop();
        loop.quit();
    });
    // A signal handler may only raise a flag; it is looked at here.
    QTimer interrupted;
    QObject::connect(&interrupted, &QTimer::timeout, &loop, [&] {
        if (InterruptWatch::raised())
            loop.quit();
    });
    interrupted.start(TerminalSession::PollMs);
    loop.exec();
    search.stop();
    session.terminal().releaseMainPort();
    if (InterruptWatch::raised()) {
        cli.error(QStringLiteral("interrupted (scan)"));
        return ExitInterrupted;
    }
    if (!found) {
        cli.error(QStringLiteral("no terminal answered on the candidate ports"));
        return ExitFailed;
    }
    for (const FoundTerminal &t : search.found())
        cli.out << t.port << '\t' << EscapedText(t.caption) << Qt::endl;
    return ExitOk;
}

} // namespace tk::cli
