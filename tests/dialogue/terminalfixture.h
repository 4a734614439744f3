#pragma once

#include "dialogue/terminal.h"
#include "link/sendframe.h"
#include "link/terminallink.h"
#include "support/recordingprompter.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <memory>
#include <vector>

// A link that keeps the frames the terminal dialogue sends instead of sending
// them; it opens any port unless told not to or told the port is gone.
struct RecordingPort : tk::TerminalLink
{
    QByteArrayList frames;
    bool opens = true;
    QStringList gone;
    QString name;

    bool open(const QString &port) override
    {
        name = port;
        return opens && !gone.contains(port);
    }
    void close() override {}
    QString port() const override { return name; }
    QString errorText() const override { return opens ? QString() : QStringLiteral("refused"); }
    qint64 Write(const char *data, qint64 count) override
    {
        frames << QByteArray(data, count);
        return count;
    }
    // Payloads sent since the last call.
    QByteArrayList takePayloads()
    {
        QByteArrayList payloads;
        for (const QByteArray &f : std::as_const(frames))
            payloads << f.mid(6, f.size() - 8);
        frames.clear();
        return payloads;
    }
};

// Records what the terminal dialogue says and sends, without a port or windows.
class TerminalFixture
{
public:
    TerminalFixture()
    {
        terminal.setLink(&port);
        // The user answers Yes unless a test says otherwise.
        prompter.answer = true;
        terminal.setPrompter(&prompter);
        const QMetaObject *meta = terminal.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                spies.emplace_back(m.name(), std::make_unique<QSignalSpy>(&terminal, m));
        }
        QObject::connect(&terminal, &tk::Terminal::logLine, [this](const QString &l) { log << l; });
    }

    void respond(const QByteArray &payload)
    {
        tk::FrameBuffer frame;
        const int n = tk::EncodeFrame(payload, frame);
        for (int i = 0; i < n; ++i)
            terminal.ReceiveByte(frame[i]);
    }

    // Names of the signals emitted since the last call, logLine left out.
    QStringList takeSignals()
    {
        QStringList names;
        for (auto &[name, spy] : spies) {
            if (name != "logLine" && !spy->isEmpty())
                names << QString::fromLatin1(name);
            spy->clear();
        }
        names.sort();
        return names;
    }

    QSignalSpy &spy(const char *name)
    {
        for (auto &[n, s] : spies) {
            if (n == name)
                return *s;
        }
        qFatal("no signal %s", name);
    }

    tk::Terminal terminal;
    RecordingPort port;
    RecordingPrompter prompter;
    QStringList log;
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> spies;
};
