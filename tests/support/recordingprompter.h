#pragma once

#include "common/prompter.h"

#include <QList>
#include <QStringList>

// Stands in for the message boxes: keeps what they would have shown and
// answers the questions. Each question takes the first of `answers` while
// any are left, then `answer`; by default every question gets No.
class RecordingPrompter : public tk::Prompter
{
public:
    void warn(const QString &title, const QString &text) override
    {
        shown << title + QLatin1Char('|') + text;
        warnings << text;
    }
    void inform(const QString &title, const QString &text) override
    {
        shown << title + QLatin1Char('|') + text;
    }
    bool ask(const QString &title, const QString &text) override
    {
        shown << title + QLatin1Char('|') + text;
        questions << text;
        return answers.isEmpty() ? answer : answers.takeFirst();
    }

    QStringList shown; // every box in order, as "title|text"
    QStringList warnings;
    QStringList questions;
    bool answer = false;
    QList<bool> answers;
};
