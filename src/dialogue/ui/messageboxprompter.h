/*
 * Declares a prompter that shows its messages and questions in message boxes over a given parent
 * widget.
 */
#pragma once

#include "common/prompter.h"

class QWidget;

namespace tk {

class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr)
        : m_parent(parent)
    {}
    void warn(const QString &title, const QString &text) override;
    void inform(const QString &title, const QString &text) override;
    bool ask(const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text) override;

private:
    // Not owned; null gives boxes without a parent.
    QWidget *m_parent;
};

} // namespace tk
