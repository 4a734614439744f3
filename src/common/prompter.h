#pragma once

#include <QString>

namespace tk {

// Questions and notices for the user. The windows answer with message boxes;
// tests and the command-line tool answer in code.
class Prompter
{
public:
    virtual ~Prompter() = default;
    // "Внимание!"-style warning with an OK button.
    virtual void warn(const QString &title, const QString &text) = 0;
    // A notice with an OK button.
    virtual void inform(const QString &title, const QString &text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString &title, const QString &text) = 0;
    // A Yes/No question that warns of lost work (a warning icon); true for Yes.
    virtual bool confirm(const QString &title, const QString &text) { return ask(title, text); }
};

} // namespace tk
