#pragma once

#include "common/prompter.h"

#include <QStringList>

namespace tk {

// Keeps the warnings raised while it stands in for another prompter (or none)
// and passes every box on; with nothing behind it a question gets No, as the
// model answers without a prompter.
class WarningRecorder : public Prompter
{
public:
    explicit WarningRecorder(Prompter *next = nullptr)
        : m_next(next)
    {}

    void warn(const QString &title, const QString &text) override
    {
        m_warnings << text;
        if (m_next)
            m_next->warn(title, text);
    }
    void inform(const QString &title, const QString &text) override
    {
        if (m_next)
            m_next->inform(title, text);
    }
    bool ask(const QString &title, const QString &text) override
    {
        return m_next && m_next->ask(title, text);
    }
    bool confirm(const QString &title, const QString &text) override
    {
        return m_next && m_next->confirm(title, text);
    }

    const QStringList &warnings() const { return m_warnings; }

private:
    Prompter *m_next;
    QStringList m_warnings;
};

} // namespace tk
