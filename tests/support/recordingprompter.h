#pragma once

#include "common/prompter.h"

#include <QStringList>

// Keeps what a model or a window would have shown; questions get `answer`.
class RecordingPrompter : public tk::Prompter
{
public:
    void warn(const QString &, const QString &text) override { warnings << text; }
    void inform(const QString &, const QString &) override {}
    bool ask(const QString &, const QString &text) override
    {
        questions << text;
        return answer;
    }
    QStringList warnings;
    QStringList questions;
    bool answer = false;
};
