/*
 * Accepts loopback connections, gathers bytes until a whole request has arrived, records it and
 * answers as the handler says. The flags of a Reply choose the path: hang sends nothing, stream
 * sends the head and keeps the socket for writeStreams() and closeStreams(), held stores the
 * finished bytes for releaseHeld(), and otherwise the answer goes out and the connection closes.
 * Sockets delete themselves on disconnect, so the lists of kept sockets hold QPointers that are
 * checked before use.
 */
#include "HttpResponder.h"

#include <QTcpSocket>

#include <memory>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

HttpResponder::HttpResponder(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &HttpResponder::accept);
}

// Port 0 lets the system pick a free one, so baseUrl() and port() are meaningful only after this
// succeeds.
bool HttpResponder::start() { return m_server.listen(QHostAddress::LocalHost, 0); }

QString HttpResponder::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

void HttpResponder::setReplies(QList<Reply> replies) {
    // Shared, because std::function may copy the lambda and all copies must consume the same
    // queue. With replies A and B, the first request gets A and every later one B. The list must
    // hold at least one reply.
    auto queue = std::make_shared<QList<Reply>>(std::move(replies));
    m_handler = [queue](const Request&) { return queue->size() > 1 ? queue->takeFirst() : queue->first(); };
}

HttpResponder::Reply HttpResponder::json(int status, const QByteArray& body,
                                         QList<QPair<QByteArray, QByteArray>> headers) {
    Reply r{status, body, std::move(headers)};
    if (!body.isEmpty()) r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    return r;
}

void HttpResponder::accept() {
    // One signal may stand for several waiting connections, so the loop takes them all.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // One buffer per connection, kept between readyRead signals because a request may arrive
        // in pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0) return;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Splits at the first colon only, so a value such as "localhost:8080" stays whole.
                // A repeated header keeps its last value.
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // The 4 is the blank-line separator "\r\n\r\n": with 100 bytes before it and a length
            // of 20, the request is complete at 124 bytes. A missing length counts as 0.
            if (buffer->size() < headerEnd + 4 + length) return;  // body still coming
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            // Recorded before the handler runs, so requests that are left hanging or held show up
            // in requests() too.
            m_requests.append(request);

            const Reply reply = m_handler ? m_handler(request) : Reply{404, {}, {}, false, false};
            if (reply.hang) return;
            if (reply.stream) {
                QByteArray out =
                    "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
                for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
                // No length: the body ends when the connection closes.
                out += "Connection: close\r\n\r\n" + reply.body;
                socket->write(out);
                m_streams.append(socket);
                return;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
            for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            // HTTP allows no body with 204 and 304, so both the length and any body in the reply
            // are left out.
            if (reply.status != 304 && reply.status != 204)
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (reply.status != 304 && reply.status != 204) out += reply.body;
            if (reply.held) {
                // The bytes are final here; changing the handler later does not alter an answer
                // already held.
                m_held.append({socket, out});
                return;
            }
            socket->write(out);
            // Qt closes the socket only after the pending bytes are written, so the answer is not
            // cut short.
            socket->disconnectFromHost();
        });
    }
}

void HttpResponder::releaseHeld() {
    // The list is emptied before sending, so nothing is sent twice. A client that has gone leaves
    // a null pointer, which is skipped.
    for (const auto& [socket, bytes] : std::exchange(m_held, {}))
        if (socket) {
            socket->write(bytes);
            socket->disconnectFromHost();
        }
}

int HttpResponder::openStreams() const {
    int open = 0;
    // Entries stay in the list after a client leaves, so the state is checked here instead of
    // using the list's size.
    for (const auto& socket : m_streams)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

void HttpResponder::writeStreams(const QByteArray& bytes) {
    for (const auto& socket : m_streams)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) socket->write(bytes);
}

void HttpResponder::closeStreams() {
    for (const auto& socket : std::exchange(m_streams, {}))
        if (socket) socket->disconnectFromHost();
}
