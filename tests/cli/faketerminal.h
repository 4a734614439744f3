#pragma once

#include "link/framereceiver.h"
#include "link/sendframe.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

// A terminal that the test scripts, on a pty pair: it answers every identity
// request as a TK-4816 does and hands every other request to `answer`, which
// may reply or stay silent. Shows what the tool does when a transfer fails
// in ways the simulator does not offer.
class FakeTerminal : public QObject, public tk::ResponseSink, public tk::PortWriter
{
public:
    using Answer = std::function<void(FakeTerminal &, const QByteArray &request)>;

    explicit FakeTerminal(Answer answer)
        : m_answer(std::move(answer))
    {
        m_receiver.setSink(this);
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
        // The slave stays open here too, so the tool closing it is no hang-up.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_path = QString::fromLocal8Bit(name);
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readRequests(); });
    }
    ~FakeTerminal() override
    {
        delete m_notifier;
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }

    bool isValid() const { return m_notifier != nullptr; }
    QString path() const { return m_path; }
    // Every request but the identity requests, in order.
    const QList<QByteArray> &requests() const { return m_requests; }

    void reply(const QByteArray &payload) { tk::SendFrame(this, payload); }
    void result(int requestClass, int code)
    {
        reply(QByteArray(1, char(0x80)) + char(requestClass) + char(code));
    }

    qint64 Write(const char *data, qint64 count) override
    {
        const ssize_t n = ::write(m_master, data, size_t(count));
        return n < 0 ? 0 : n;
    }

    void StoreResponse(const std::uint8_t *payload, int length) override
    {
        const QByteArray request(reinterpret_cast<const char *>(payload), length);
        if (request == QByteArray::fromHex("0181010000")) {
            QByteArray body(88, '\0');
            body.replace(0, 4, "4816");
            body.replace(68, 15, "861234050012346");
            reply(char(0x81) + body);
            result(0x01, 0);
            return;
        }
        m_requests.append(request);
        m_answer(*this, request);
    }

private:
    void readRequests()
    {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < n; ++i)
                m_receiver.FeedByte(std::uint8_t(buffer[i]));
        }
    }

    Answer m_answer;
    tk::FrameReceiver m_receiver;
    QSocketNotifier *m_notifier = nullptr;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QList<QByteArray> m_requests;
};
