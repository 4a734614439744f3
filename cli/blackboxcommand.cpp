// blackbox: the terminal's track records into a .bx file or onto stdout.
#include "commands.h"
#include "console.h"
#include "dialogue/responsecodes.h"
#include "rangeargs.h"
#include "requestresult.h"
#include "services/blackboxdownload.h"
#include "stdoutsink.h"
#include "terminalsession.h"
#include "transferprogress.h"

#include <QElapsedTimer>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;
using Stage = BlackBoxDownload::Stage;

// Only the exact text "-" means standard output; a file of that name can still be given as "./-".
std::unique_ptr<DownloadSink> sinkFor(const QString &output)
{
    if (output == QLatin1String("-"))
        return std::make_unique<StdoutSink>();
    return std::make_unique<PartFileSink>(output);
}

} // namespace

// Checks the arguments and the target first, then connects, downloads and waits. The cause of a
// failure is worked out after the link is closed, from what was noted before.
int RunBlackBox(const CommandArgs &args, CliContext &cli)
{
    std::optional<DownloadRange> range;
    if (!ReadRangeArgs("blackbox", args, RangeRule::EndAfterStart, range, cli))
        return ExitUsage;
    // A target that cannot be written is found before anything is sent.
    std::unique_ptr<DownloadSink> sink = sinkFor(args.output);
    QString error;
    if (!sink->open(&error)) {
        cli.system(QStringLiteral("Невозможно сохранить файл!"));
        cli.error(QStringLiteral("cannot write %1: %2").arg(args.output, error));
        return ExitFailed;
    }
    // The open was only a trial. The same sink is handed to the download later, which then owns
    // it.
    sink->discard();

    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    BlackBoxDownload &download = session.device().blackBox();
    // A warning from here on is the download's: its file could not be written.
    const int warningsBefore = session.prompter().warnings();
    TransferProgress progress(cli, StderrIsTerminal());
    QObject::connect(
        &download, &BlackBoxDownload::progressChanged, &session,
        [&progress](int percent, std::uint32_t bytes) { progress.show(percent, bytes); });
    // Set up before the request goes out, so that a code answered at once is not missed.
    const RequestResult result(session.terminal(), ReqBlackBox);
    QElapsedTimer clock;
    clock.start();
    if (!download.start(range, std::move(sink))) {
        session.disconnect();
        return ExitFailed; // the reason is out already
    }
    // The download's own silence watch bounds the wait.
    const Outcome outcome = session.waitFor(
        [&] {
            // Tested first, so a download that is complete counts as done even if a code has
            // arrived or the link has dropped by then.
            if (download.stage() == Stage::Done)
                return Outcome::Done;
            // Before the last chunk any code ends the wait, 0 included, since it means that the
            // terminal has finished with the request.
            if (download.stage() == Stage::Failed || !session.terminal().connected() ||
                result.code())
                return Outcome::Failed;
            return Outcome::Running;
        },
        QStringLiteral("black-box download"), TerminalSession::Progress::None, 0);
    // Read before disconnecting, so that closing the session does not lower the reported speed.
    const qint64 ns = clock.nsecsElapsed();
    // Noted before the session closes the link itself, after which a lost link could not be told
    // from a closed one.
    const bool linkLost = !session.terminal().connected();
    // A download still running drops its .part here.
    session.disconnect();
    if (outcome == Outcome::Done) {
        cli.error(TransferSummary(download.receivedBytes(), ns));
        return ExitOk;
    }
    if (outcome == Outcome::Interrupted)
        return ExitInterrupted;
    // The causes go from the most specific to the least: a file that could not be written, a
    // refusal with a nonzero code, an early end with code 0, a lost link, and silence when nothing
    // else is known.
    if (session.prompter().warnings() > warningsBefore)
        cli.error(args.output == QLatin1String("-")
                      ? QStringLiteral("cannot write to standard output")
                      : QStringLiteral("cannot write %1").arg(args.output));
    else if (result.code() && *result.code() != 0)
        cli.error(QStringLiteral("the terminal refused the request (code %1)").arg(*result.code()));
    else if (result.code())
        cli.error(QStringLiteral("the terminal ended its answer before the last chunk"));
    else if (linkLost)
        cli.error(QStringLiteral("the link was lost (black-box download)"));
    else
        cli.error(QStringLiteral("the terminal stopped answering (black-box download)"));
    // Bytes already sent down a pipe cannot be taken back, so whoever reads them has to be told.
    if (args.output == QLatin1String("-"))
        cli.error(QStringLiteral("what went to standard output is incomplete"));
    return ExitFailed;
}

} // namespace tk::cli
