#pragma once

#include "services/logstream.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace tk {

class Prompter;

// "LOG": the terminal's live log as it streams, with its start/stop button,
// a save to a text file and a clear.
class TLogForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TLogForm(LogStream &stream, QWidget *parent = nullptr);

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The window opens over the middle of this one.
    void setAnchor(QWidget *mainWindow) { m_anchor = mainWindow; }
    // The save dialog; tests answer it in code. An empty name cancels.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    QPlainTextEdit *memo() const { return m_memo; }

    void SaveLOGButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString chooseFile();
    void showRunning(bool running);
    void queueLine(const QString &line);
    void flushLines();
    void showCount();

    LogStream &m_stream;
    Prompter *m_prompter = nullptr;
    QWidget *m_anchor = nullptr;
    std::function<QString()> m_chooseFile;
    QToolButton *m_logButton = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QLabel *m_count = nullptr;
    QStringList m_pending;
    bool m_flushQueued = false;
};

} // namespace tk
