#include "services/logstream.h"

#include "common/cp1251.h"
#include "dialogue/terminal.h"
#include "services/textlines.h"

#include <algorithm>

namespace tk {

LogStream::LogStream(Terminal &terminal, int keptLines, QObject *parent)
    : QObject(parent)
    , m_terminal(terminal)
    , m_store(keptLines)
    , m_linkUp(terminal.connected())
{
    connect(&m_terminal, &Terminal::deviceLogLine, this, &LogStream::received);
    connect(&m_terminal, &Terminal::linkEnding, this, [this] {
        if (m_running)
            stop();
    });
    // A stream cannot outlive its link: the next connection starts stopped.
    connect(&m_terminal, &Terminal::connectButtonChanged, this, [this](bool connected) {
        if (!connected)
            setRunning(false);
        if (m_linkUp != connected) {
            m_linkUp = connected;
            emit linkUpChanged(connected);
        }
    });
}

QByteArray LogStream::startRequest()
{
    return QByteArray::fromHex("0191021000");
}

QByteArray LogStream::stopRequest()
{
    return QByteArray::fromHex("0191000000");
}

QStringList LogStream::linesOf(QByteArrayView payload)
{
    const qsizetype nul = payload.indexOf('\0');
    const QByteArrayView text = nul < 0 ? payload : payload.first(nul);
    if (text.isEmpty())
        return {QString()};
    // Longer than the terminal's buffer holds: the rest goes on the next
    // line rather than being lost.
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += MaxLineBytes)
        lines << FromCp1251(text.sliced(at, std::min<qsizetype>(MaxLineBytes, text.size() - at)));
    return lines;
}

QString LogStream::LOGButtonCaption() const
{
    return m_running ? tr("Остановить LOG") : tr("Запустить LOG");
}

void LogStream::LOGButtonClick()
{
    if (m_running)
        stop();
    else
        start();
}

void LogStream::start()
{
    setRunning(true);
    m_terminal.SendFrame(startRequest());
}

void LogStream::stop()
{
    setRunning(false);
    m_terminal.SendFrame(stopRequest());
}

void LogStream::windowClosed()
{
    if (m_running)
        stop();
    clear();
}

void LogStream::clear()
{
    m_store.clear();
    emit cleared();
}

bool LogStream::save(const QString &path, QString *error) const
{
    return SaveTextLines(path, m_store.lines(), error);
}

void LogStream::received(const QByteArray &payload)
{
    for (const QString &line : linesOf(payload)) {
        m_store.append(line);
        emit lineAdded(line);
    }
}

void LogStream::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged(running);
}

} // namespace tk
