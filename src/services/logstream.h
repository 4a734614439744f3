#pragma once

#include "services/loglinestore.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

namespace tk {

class Terminal;

// The terminal's live diagnostic log: the start and stop requests, the
// running state that the LOG window's button shows, and the lines of every
// response 145, kept whether a window shows them or not.
class LogStream : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 100000;
    // The terminal's line buffer, its terminating NUL included.
    static constexpr int LineBufferSize = 1000;
    static constexpr int MaxLineBytes = LineBufferSize - 1;

    // `keptLines` bounds the store; 0 keeps none (a reader that takes each
    // line as it comes).
    explicit LogStream(Terminal &terminal, int keptLines = MaxLines, QObject *parent = nullptr);

    static QByteArray startRequest();
    static QByteArray stopRequest();
    // The text of one response 145 (the bytes after its code): up to the
    // first NUL or the end, in lines of at most MaxLineBytes.
    static QStringList linesOf(QByteArrayView payload);

    bool running() const { return m_running; }
    // A terminal is connected: only then can the stream be started.
    bool linkUp() const { return m_linkUp; }
    // "Остановить LOG" while the stream runs, "Запустить LOG" while stopped.
    QString LOGButtonCaption() const;

    void LOGButtonClick();
    void start();
    void stop();
    // The window closes: a running stream is stopped, and the lines go.
    void windowClosed();
    void clear();

    const LogLineStore &store() const { return m_store; }
    // Written whole or not at all; false with the system's reason.
    bool save(const QString &path, QString *error) const;

signals:
    void runningChanged(bool running);
    void linkUpChanged(bool up);
    void lineAdded(const QString &line);
    void cleared();

private:
    void received(const QByteArray &payload);
    void setRunning(bool running);

    Terminal &m_terminal;
    LogLineStore m_store;
    bool m_running = false;
    bool m_linkUp = false;
};

} // namespace tk
