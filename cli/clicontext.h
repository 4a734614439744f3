#pragma once

#include "common/prompter.h"

#include <QString>
#include <QTextStream>

namespace tk::cli {

enum ExitCode
{
    ExitOk = 0,
    ExitFailed = 1, // a check or a transfer failed; the message says which
    ExitUsage = 2,
    ExitInterrupted = 130, // Ctrl-C or SIGTERM, as a shell reports a SIGINT
};

// Where a command writes: results on `out`; the system's own messages and the
// tool's errors on `err`.
class CliContext
{
public:
    CliContext(QTextStream &out, QTextStream &err)
        : out(out)
        , err(err)
    {}

    // A message of the system (log line or message box text), worded as the
    // configurator shows it.
    void system(const QString &text);
    // The tool's own error, prefixed with the tool's name.
    void error(const QString &text);
    // Rewrites the last line of stderr in place (a progress on a terminal);
    // the next message starts on a line of its own.
    void progress(const QString &text);
    // Ends a progress line, if one is open.
    void endProgress();

    QTextStream &out;
    QTextStream &err;

private:
    bool m_progressOpen = false;
};

// Answers the dialogue's and the form's questions in code: messages go to
// stderr, and every question gets the one answer given (No unless --yes), so
// nothing happens that the command did not ask for.
class CliPrompter : public Prompter
{
public:
    explicit CliPrompter(CliContext &cli, bool answer = false)
        : m_cli(cli)
        , m_answer(answer)
    {}

    void warn(const QString &title, const QString &text) override;
    void inform(const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;

    // How many warnings were shown so far.
    int warnings() const { return m_warnings; }

private:
    CliContext &m_cli;
    bool m_answer;
    int m_warnings = 0;
};

} // namespace tk::cli
