#pragma once

#include "clicontext.h"
#include "common/prompter.h"

namespace tk::cli {

// Whether a person may be at the other end of stdin or stderr.
bool StdinIsTerminal();
bool StderrIsTerminal();

// Asks a person at the tool's terminal: the question on stderr with
// " [y/N] ", the answer as a line from stdin (y, yes, д or да for Yes). The
// command makes sure first that stdin is a terminal. Messages go to stderr
// as CliPrompter's do.
class ConsolePrompter : public Prompter
{
public:
    // Yes: the command line already answered every question.
    enum class Answer
    {
        Ask,
        Yes,
    };

    ConsolePrompter(CliContext &cli, Answer answer)
        : m_cli(cli)
        , m_answer(answer)
    {}

    void warn(const QString &title, const QString &text) override;
    void inform(const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;

private:
    CliContext &m_cli;
    Answer m_answer;
};

} // namespace tk::cli
