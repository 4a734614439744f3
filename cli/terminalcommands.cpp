// command: restart the GNSS receiver, switch the terminal off, format its flash.
#include "commands.h"
#include "console.h"
#include "interruptwatch.h"
#include "services/devicecommands.h"
#include "terminalsession.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tk::cli {

namespace {

using Outcome = TerminalSession::Outcome;

// One command word with the call that sends it and the command its answer carries. The two must
// agree, because the answer is matched by `command` alone.
struct Action
{
    const char *word;
    DeviceCommands::Command command;
    bool (DeviceCommands::*send)();
    // Running restart-gnss is confirmation enough; the others cannot be undone.
    bool confirm;
};

constexpr Action Actions[] = {
    {"restart-gnss", DeviceCommands::Command::RestartGnss, &DeviceCommands::restartGnss, false},
    {"switch-off", DeviceCommands::Command::SwitchOff, &DeviceCommands::switchOff, true},
    {"format", DeviceCommands::Command::Format, &DeviceCommands::formatFlash, true},
};

constexpr int FormatLimitMs = int(std::chrono::milliseconds(DeviceCommands::FormatTimeout).count());

// Matches the whole word, case included; the pointer leads into the static table and is null for
// an unknown word.
const Action *findAction(const QString &word)
{
    for (const Action &a : Actions) {
        if (word == QLatin1String(a.word))
            return &a;
    }
    return nullptr;
}

// The terminal's answer in plain words; none came when `result` is empty.
QString outcomeText(std::optional<int> result, bool connected, int limitMs)
{
    // A code that arrived counts even if the link dropped after it; only without one does the
    // link's state matter. With a limit of 5000 the second text reads "no answer within 5 s".
    if (!result && !connected)
        return QStringLiteral("the link was lost before an answer");
    if (!result || *result == DeviceCommands::TimedOut)
        return QStringLiteral("no answer within %1 s").arg(limitMs / 1000);
    if (*result == 0)
        return QStringLiteral("done");
    return QStringLiteral("refused by the terminal (code %1)").arg(*result);
}

} // namespace

bool IsDeviceCommandWord(const QString &word)
{
    return findAction(word) != nullptr;
}

int RunDeviceCommand(const CommandArgs &args, CliContext &cli)
{
    // The first word must be one that IsDeviceCommandWord accepts, since the result of the lookup
    // is used without a test.
    const Action &action = *findAction(args.positional.at(0));
    const bool ask = action.confirm && !args.yes;
    if (ask && !StdinIsTerminal()) {
        cli.error(QStringLiteral("%1 asks for confirmation and stdin is not a terminal; give "
                                 "--yes to run it without a question")
                      .arg(QLatin1String(action.word)));
        return ExitUsage;
    }

    // Outlives the session, which may still ask while it disconnects.
    ConsolePrompter prompter(cli,
                             ask ? ConsolePrompter::Answer::Ask : ConsolePrompter::Answer::Yes);
    TerminalSession session(cli);
    if (const Outcome connected = session.connectTo(args); connected != Outcome::Done)
        return ExitCodeOf(connected);
    const bool showProgress = StderrIsTerminal();
    session.device().setPrompter(&prompter);
    DeviceCommands &commands = session.device().commands();
    std::optional<int> result;
    // Connected before the command is sent, so that even an answer given during the send is kept.
    QObject::connect(&commands, &DeviceCommands::answered, &session,
                     [&](DeviceCommands::Command command, int code) {
                         if (command == action.command)
                             result = code;
                     });

    // False means there is no answer to wait for. An interrupt during the question has its own
    // exit code; any other refusal ends as a usage error.
    if (!(commands.*action.send)()) {
        const bool interrupted = InterruptWatch::raised();
        if (interrupted)
            cli.error(QStringLiteral("interrupted (question)"));
        session.disconnect();
        return interrupted ? ExitInterrupted : ExitUsage;
    }
    const bool format = action.command == DeviceCommands::Command::Format;
    QTimer shownEverySecond;
    if (format && showProgress) {
        const auto show = [&] {
            cli.progress(
                QStringLiteral("formatting: %1 s of %2 s")
                    .arg(commands.formatTicks() * DeviceCommands::Period / std::chrono::seconds(1))
                    .arg(FormatLimitMs / 1000));
        };
        // connect keeps a copy of `show`, so the timer can call it after this block ends; what it
        // refers to lives until the function returns.
        QObject::connect(&shownEverySecond, &QTimer::timeout, &session, show);
        shownEverySecond.start(1000);
        show();
    }
    // A format ends on its own time-out; the other commands have none in
    // the terminal's dialogue, so the tool gives up on them itself.
    const int answerLimitMs = format ? FormatLimitMs : TerminalSession::IdleLimitMs;
    QElapsedTimer sent;
    sent.start();
    const Outcome outcome = session.waitFor(
        [&] {
            if (result)
                return Outcome::Done;
            if (!session.terminal().connected())
                return Outcome::Failed;
            // A format is left to report its own time-out through `answered`. Another command
            // fails here after 5 s, before the 10 s limit given to waitFor, whose own message is
            // thus only a fallback.
            return !format && sent.hasExpired(answerLimitMs) ? Outcome::Failed : Outcome::Running;
        },
        QLatin1String(action.word), TerminalSession::Progress::None,
        answerLimitMs + TerminalSession::IdleLimitMs);
    // Disconnecting may run the event loop again, and a timer still running would then redraw the
    // line that is ended here.
    shownEverySecond.stop();
    cli.endProgress();
    // As the progress panel's OK button does; otherwise the link goes anyway.
    if (format && outcome == Outcome::Done)
        commands.acknowledgeFormatResult();
    // Read before disconnecting, which would make a missing answer look like a lost link.
    const bool connected = session.terminal().connected();
    session.disconnect();

    if (outcome == Outcome::Interrupted)
        return ExitInterrupted;
    cli.out << outcomeText(result, connected, answerLimitMs) << Qt::endl;
    // An empty result never equals 0, so no answer exits as a failure, as does a code other than
    // 0.
    return result == 0 ? ExitOk : ExitFailed;
}

} // namespace tk::cli
