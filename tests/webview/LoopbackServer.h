/*
 * Serves registered bodies over HTTP/1.0 on the loopback interface. Each accepted connection
 * buffers its bytes until the header block ends, is answered once from the route table or with a
 * 404, and is then closed. Every request path is appended to a list the test reads afterwards,
 * including paths with no route. The system picks the listening port, so url() gives the real
 * address only once construction has finished.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for browser tests: serves fixed bodies by
// path and records which paths were asked for.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LoopbackServer : public QObject {
public:
    LoopbackServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // Connections are drained in a loop because one newConnection signal may stand for
            // several; each socket deletes itself once disconnected.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system chooses a free one and serverPort() reports it.
        server_.listen(QHostAddress::LocalHost);
    }

    void add(const QByteArray& path, const QByteArray& contentType, const QByteArray& body) {
        // A second add for the same path replaces the earlier route.
        routes_[path] = {contentType, body};
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    const QStringList& requested() const { return requested_; }

    // A port on which nothing listens.
    static quint16 closedPort() {
        // The probe takes a free port and releases it when it is destroyed on return, so the
        // number names a port that is closed again.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

private:
    struct Route {
        QByteArray contentType;
        QByteArray body;
    };

    void serve(QTcpSocket* socket) {
        // Bytes gather per socket across readyRead signals until the blank line arrives; only the
        // request line is used, and any request body is ignored.
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        pending_.remove(socket);
        // For "GET /a.html HTTP/1.0" the second word is "/a.html"; a line without spaces gives an
        // empty path, which is still recorded and answered with 404.
        const QByteArray path = requestLine.value(1);
        requested_ << QString::fromLatin1(path);
        QByteArray response;
        const auto it = routes_.constFind(path);
        if (it == routes_.constEnd()) {
            response = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            response = "HTTP/1.0 200 OK\r\nContent-Type: " + it->contentType +
                       "\r\nContent-Length: " + QByteArray::number(it->body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + it->body;
        }
        socket->write(response);
        // Closing after the write matches the Connection: close header, and Content-Length lets
        // the client tell whether the body arrived whole.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Route> routes_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QStringList requested_;
};
