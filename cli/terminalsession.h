#pragma once

#include "clicontext.h"
#include "commandline.h"
#include "interruptwatch.h"
#include "session/devicesession.h"

#include <QObject>

#include <functional>
#include <optional>

namespace tk::cli {

// One terminal on one port, driven as the main window drives it: the
// dialogue on its session's real-time ticker, the transfer engine over a
// configuration model, log lines and message texts on stderr.
class TerminalSession : public QObject
{
    Q_OBJECT
public:
    // Longer than the dialogue's own silence watch (about 4 s).
    static constexpr int IdleLimitMs = 5000;
    // No single step of this tool takes that long on a working link.
    static constexpr int StepLimitMs = 120000;
    static constexpr int PollMs = 100;

    enum class Outcome
    {
        Running,
        Done,
        Failed,
        Interrupted, // Ctrl-C or SIGTERM
    };
    // What counts as the terminal still answering while a step waits.
    enum class Progress
    {
        None, // the step is bounded by the dialogue's own timers
        ConfigChunks,
        ErrorLogChunks,
    };

    explicit TerminalSession(CliContext &cli, QObject *parent = nullptr);
    ~TerminalSession() override;

    DeviceSession &device() { return m_device; }
    Terminal &terminal() { return m_device.terminal(); }
    TransferEngine &engine() { return m_device.transfers(); }
    VerifiedWrite &checkedWrite() { return m_device.checkedWrite(); }
    ConfigModel &model() { return m_device.model(); }
    const ModelCodec &codec() { return m_device.codec(); }
    const CliPrompter &prompter() const { return m_prompter; }
    CliContext &cli() { return m_cli; }

    // Opens the port as the connect button does and waits for the terminal's
    // first identity answer: Done, or why not (the reason is on stderr).
    Outcome connectTo(const QString &port);
    // By the port of -p, or by a data call through the modem of --modem.
    Outcome connectTo(const CommandArgs &args);
    // Dials as the modem window does and waits for the call and the
    // terminal's first identity answer. The modem's lines go to `lines`
    // (stderr when not set).
    Outcome dialThrough(const ModemArgs &modem);
    void setModemLines(std::function<void(const QString &)> lines);
    // As the connect button does while connected; a modem call is hung up
    // and its port closed before this returns.
    void disconnect();

    // Runs the event loop until `outcome` is no longer Running; it is asked
    // after every event of the link and at least every PollMs. Without
    // progress for IdleLimitMs, or after `limitMs` (0: no limit), the step
    // fails with a message that names `step`. A signal ends it as
    // Interrupted, also when it came before the wait.
    Outcome waitFor(const std::function<Outcome()> &outcome, const QString &step, Progress progress,
                    int limitMs = StepLimitMs);
    // Starts a run of `engine` and waits for its one result, the `finished`
    // signal; the engine has said why a run failed.
    template<typename Engine>
    Outcome runToResult(Engine &engine, void (Engine::*finished)(const RunResult &),
                        const std::function<void()> &start, const QString &step, Progress progress)
    {
        std::optional<RunResult> result;
        QObject scope; // ends the connection with this wait
        QObject::connect(&engine, finished, &scope, [&result](const RunResult &r) { result = r; });
        start();
        return waitFor([&result] { return outcomeOf(result); }, step, progress);
    }

    // Starts a run that bounds its own time and waits for its end, the
    // `ended` signal; Failed at once when `start` could not begin it.
    template<typename Sender, typename... Args>
    Outcome runToEnd(Sender &sender, void (Sender::*ended)(Args...),
                     const std::function<bool()> &start, const QString &step)
    {
        bool over = false;
        QObject scope; // ends the connection with this wait
        QObject::connect(&sender, ended, &scope, [&over] { over = true; });
        if (!start())
            return Outcome::Failed;
        return waitFor([&over] { return over ? Outcome::Done : Outcome::Running; }, step,
                       Progress::None, 0);
    }

private:
    static Outcome outcomeOf(const std::optional<RunResult> &result);
    QString resolvePort(const QString &port);

    InterruptWatch m_interrupts;
    CliContext &m_cli;
    CliPrompter m_prompter;
    DeviceSession m_device;
    Terminal &m_terminal = m_device.terminal();
    ModemDialogue &m_modem = m_device.modem();
    bool m_identified = false;
    std::function<void(const QString &)> m_modemLines;
};

// The exit code of a command that ended on `outcome`.
int ExitCodeOf(TerminalSession::Outcome outcome);

} // namespace tk::cli
