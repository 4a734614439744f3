#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP, and the end of standard input, into one
// signal handled in the event loop, so the program ends through its
// destructors (the link and the temporary state folder are removed).
class ExitWatch : public QObject
{
    Q_OBJECT
public:
    explicit ExitWatch(bool watchStdin, QObject *parent = nullptr);
    ~ExitWatch() override;

    // Before anything opens a file: a closed standard input would otherwise
    // hand descriptor 0 to the pty.
    static void keepStdinOccupied();

signals:
    void exitRequested();

private:
    QSocketNotifier *m_signals = nullptr;
    QSocketNotifier *m_stdin = nullptr;
};
