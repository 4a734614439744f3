/*
 * Gives the update tests a server with scripted answers and a log of what was asked. accept()
 * hooks up each socket, read() collects bytes until the header block is complete and logs the
 * request, answer() picks a route, and respond() writes it and closes. The route table is read
 * when a request arrives, so a test may replace a route between two checks. It runs on the event
 * loop of its thread: a test must wait through a signal spy or a QTRY macro before anything is
 * answered. A proxy keeps a plain pointer to its origin, which must outlive the requests.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for the update check: answers HEAD and
// GET from a table of paths, one request per connection. As a proxy it
// answers absolute-URI requests for one origin from that origin's table,
// after checking basic authorisation.
class HttpTestServer : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray location;    // for a redirect
        bool hang = false;      // read the request, never answer
        bool sendLength = true; // false: the body ends when the connection does

        static Route withStatus(int code)
        {
            Route route;
            route.status = code;
            return route;
        }
    };
    struct Request
    {
        QByteArray method;
        QByteArray target;
        QByteArray proxyAuthorization;
    };

    HttpTestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::accept);
        // No port is given, so the system picks a free one; port(), url() and authority() depend
        // on this call.
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    // There is no slash at the end, so a path that begins with one can be appended.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }
    QString authority() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    void serve(const QByteArray &path, int status, const QByteArray &body = {})
    {
        Route route = Route::withStatus(status);
        route.body = body;
        // Replaces an earlier route for the same path.
        m_routes.insert(path, route);
    }
    void serve(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    void redirect(const QByteArray &path, int status, const QByteArray &location)
    {
        Route route = Route::withStatus(status);
        route.location = location;
        m_routes.insert(path, route);
    }

    // Proxy for origin, requiring these credentials (none when user is empty).
    void actAsProxyFor(HttpTestServer *origin, const QByteArray &user, const QByteArray &password)
    {
        // The complete header value is kept, scheme included, so answer() can compare it without
        // decoding anything.
        m_origin = origin;
        m_credentials =
            user.isEmpty() ? QByteArray() : "Basic " + (user + ':' + password).toBase64();
    }

    const QList<Request> &requests() const { return m_requests; }
    QList<QByteArray> targets() const
    {
        QList<QByteArray> all;
        for (const Request &r : m_requests)
            all.append(r.method + ' ' + r.target);
        return all;
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // A socket still open, such as one on a hanging route, is deleted with this object at
            // the latest.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket *socket)
    {
        // A header block may arrive in several pieces, so the bytes are kept per socket until the
        // blank line is seen.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // buffer refers into m_buffers and must not be used after answer(): closing the socket
        // leads to the disconnected handler, which removes the entry.
        buffer.clear();
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request{first.value(0), first.value(1), {}};
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (line.left(colon).trimmed().toLower() == "proxy-authorization")
                request.proxyAuthorization = line.mid(colon + 1).trimmed();
        }
        // Logged before the answer, so a request to a hanging route is counted too.
        m_requests.append(request);
        answer(socket, request);
    }

    void answer(QTcpSocket *socket, const Request &request)
    {
        const HttpTestServer *table = this;
        QByteArray path = request.target;
        if (m_origin) {
            const QByteArray prefix = "http://" + m_origin->authority().toLatin1();
            if (!path.startsWith(prefix)) {
                respond(socket, request, Route::withStatus(400));
                return;
            }
            if (!m_credentials.isEmpty() && request.proxyAuthorization != m_credentials) {
                const Route challenge = Route::withStatus(407);
                respond(socket, request, challenge,
                        "Proxy-Authenticate: Basic realm=\"updates\"\r\n");
                return;
            }
            path = path.mid(prefix.size());
            table = m_origin;
        }
        const auto it = table->m_routes.constFind(path);
        respond(socket, request, it == table->m_routes.cend() ? Route::withStatus(404) : *it);
    }

    void respond(QTcpSocket *socket, const Request &request, const Route &route,
                 const QByteArray &extraHeaders = {})
    {
        if (route.hang)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\n";
        head += "Connection: close\r\n" + extraHeaders;
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        // A HEAD answer states the length a GET would have, but carries no body.
        if (route.sendLength)
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (request.method != "HEAD")
            socket->write(route.body);
        // Bytes still waiting are sent before the socket closes.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    HttpTestServer *m_origin = nullptr;
    QByteArray m_credentials;
};
