#pragma once

#include "link/framereceiver.h"
#include "link/sendframe.h"
#include "link/serialcomm.h"

#include "support/simprocess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include <functional>

// A simulator process and the tool's side of the link to it: the project's
// serial component, frame receiver and sender.
class SimLink : public QObject, public tk::ResponseSink
{
public:
    SimLink() { m_receiver.setSink(this); }
    ~SimLink() override { stop(); }

    // Starts the simulator and opens its pty; false with the reason in error().
    bool start(const QStringList &arguments)
    {
        if (!m_sim.start(arguments))
            return failed(m_sim.error());
        return attach(m_sim.port());
    }

    // Opens a pty of a simulator started elsewhere (another terminal of a
    // --count run); false with the reason in error().
    bool attach(const QString &path)
    {
        m_port.SetPort(path);
        m_port.SetBaudRate(tk::TerminalBaudRate);
        if (!m_port.Open())
            return failed(m_port.errorText());
        QObject::connect(&m_port, &tk::TSerialComm::OnDataAvailable, this,
                         [this](const QByteArray &batch) {
                             raw.append(batch);
                             for (char c : batch)
                                 m_receiver.FeedByte(static_cast<std::uint8_t>(c));
                         });
        return true;
    }

    // Closes standard input, which ends the simulator; its exit code, or -1.
    int stop()
    {
        m_port.Close();
        return m_sim.stop();
    }

    QProcess &process() { return m_sim.process(); }
    QString portPath() const { return m_sim.port(); }
    QString statePath() const { return m_sim.statePath(); }
    QStringList portPaths() const { return m_sim.ports(); }
    QStringList statePaths() const { return m_sim.statePaths(); }
    QString error() const { return m_error; }

    void send(const QByteArray &payload) { tk::SendFrame(&m_port, payload); }
    void sendRaw(const QByteArray &bytes) { m_port.Write(bytes.constData(), bytes.size()); }

    // The first frame from index `from` on that matches, or -1 after `ms`.
    int waitFor(const std::function<bool(const QByteArray &)> &match, int from, int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (int i = from; i < frames.size(); ++i)
                if (match(frames[i]))
                    return i;
            from = static_cast<int>(frames.size());
            const qint64 left = ms - clock.elapsed();
            if (left <= 0)
                return -1;
            QSignalSpy spy(&m_port, &tk::TSerialComm::OnDataAvailable);
            spy.wait(static_cast<int>(left));
        }
    }

    // Waits until raw output contains `text`.
    bool waitForRaw(const QByteArray &text, int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!raw.contains(text)) {
            const qint64 left = ms - clock.elapsed();
            if (left <= 0)
                return false;
            QSignalSpy spy(&m_port, &tk::TSerialComm::OnDataAvailable);
            spy.wait(static_cast<int>(left));
        }
        return true;
    }

    // Until the line has been quiet for `quietMs` after its first answer, or
    // silent for `firstMs`: a simulator slowed by a loaded machine may take
    // longer to begin than to pause.
    void drain(int quietMs = 500, int firstMs = 5000)
    {
        for (int wait = firstMs;; wait = quietMs) {
            QSignalSpy spy(&m_port, &tk::TSerialComm::OnDataAvailable);
            if (!spy.wait(wait))
                return;
        }
    }

    // Sends a request and returns the frames that came before its result
    // (response 128 of `requestClass`), with that result last; empty on silence.
    QList<QByteArray> exchange(const QByteArray &payload, int requestClass, int ms = 10000)
    {
        const int from = static_cast<int>(frames.size());
        send(payload);
        const int end = waitFor(
            [requestClass](const QByteArray &f) {
                return f.size() == 3 && f[0] == char(0x80) && f[1] == char(requestClass);
            },
            from, ms);
        return end < 0 ? QList<QByteArray>() : frames.mid(from, end - from + 1);
    }

    void StoreResponse(const std::uint8_t *payload, int length) override
    {
        frames.append(QByteArray(reinterpret_cast<const char *>(payload), length));
    }

    QList<QByteArray> frames;
    QByteArray raw;

private:
    bool failed(const QString &why)
    {
        m_error = why;
        return false;
    }

    SimProcess m_sim;
    tk::TSerialComm m_port;
    tk::FrameReceiver m_receiver;
    QString m_error;
};
