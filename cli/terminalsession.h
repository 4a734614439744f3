#pragma once

#include "clicontext.h"
#include "config/configmodel.h"
#include "dialogue/modelcodec.h"
#include "dialogue/terminal.h"
#include "dialogue/transferengine.h"

#include <QObject>

#include <functional>

namespace tk::cli {

// One terminal on one port, driven as the main window drives it: the
// dialogue with its own timers, the transfer engine over a configuration
// model, log lines and message texts on stderr.
class TerminalSession : public QObject
{
    Q_OBJECT
public:
    // Longer than the dialogue's own silence watch (about 4 s).
    static constexpr int IdleLimitMs = 5000;
    // No single step of this tool takes that long on a working link.
    static constexpr int StepLimitMs = 120000;

    enum class Outcome
    {
        Running,
        Done,
        Failed,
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

    Terminal &terminal() { return m_terminal; }
    TransferEngine &engine() { return m_engine; }
    ConfigModel &model() { return m_model; }
    const ModelCodec &codec() const { return m_codec; }
    const CliPrompter &prompter() const { return m_prompter; }

    // Opens the port as the connect button does and waits for the terminal's
    // first identity answer; false, with the reason on stderr, otherwise.
    bool connectTo(const QString &port);
    // As the connect button does while connected.
    void disconnect();

    // Runs the event loop until `outcome` is no longer Running. Without
    // progress for IdleLimitMs, or after StepLimitMs, the step fails with a
    // message that names `step`.
    Outcome waitFor(const std::function<Outcome()> &outcome, const QString &step,
                    Progress progress);

private:
    CliContext &m_cli;
    CliPrompter m_prompter;
    Terminal m_terminal;
    ConfigModel m_model;
    ModelCodec m_codec{m_model};
    TransferEngine m_engine{m_terminal, m_codec};
    bool m_identified = false;
};

} // namespace tk::cli
