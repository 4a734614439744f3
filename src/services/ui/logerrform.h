#pragma once

#include "services/errorjournal.h"

#include <QMainWindow>

#include <functional>

class QPlainTextEdit;

namespace tk {

class Prompter;

// "LogErrForm": the terminal's error journal once downloaded, to read, save
// elsewhere or clear from view.
class TLogErrForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TLogErrForm(ErrorJournal &journal, QWidget *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The save dialog; tests answer it in code. An empty name cancels.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    QPlainTextEdit *memo() const { return m_memo; }

    void SaveToFileClick();

private:
    QString chooseFile();
    void showJournal();

    ErrorJournal &m_journal;
    Prompter *m_prompter = nullptr;
    std::function<QString()> m_chooseFile;
    QPlainTextEdit *m_memo = nullptr;
};

} // namespace tk
