/*
 * Puts each prompt into a modal message box through one helper, which blocks until the user
 * answers and returns the button pressed. The two questions turn that button into a bool by
 * comparing it with Yes.
 */
#include "dialogue/ui/messageboxprompter.h"

#include <QMessageBox>

namespace tk {

static int show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText); // texts may carry what the terminal sent
    // exec() runs its own event loop, so timers and signals still fire while the caller waits
    // here.
    return box.exec();
}

void MessageBoxPrompter::warn(const QString &title, const QString &text)
{
    show(m_parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}

void MessageBoxPrompter::inform(const QString &title, const QString &text)
{
    show(m_parent, QMessageBox::Information, title, text, QMessageBox::Ok);
}

// Escape counts as No, so dismissing the box returns false.
bool MessageBoxPrompter::ask(const QString &title, const QString &text)
{
    return show(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace tk

namespace tk {

bool MessageBoxPrompter::confirm(const QString &title, const QString &text)
{
    return show(m_parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

} // namespace tk
