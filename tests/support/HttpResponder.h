#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 for tests that need answers the
// stand-in never gives (odd statuses, broken bodies). Every request is
// recorded; the handler chooses each answer. One request per connection.
class HttpResponder : public QObject {
public:
    struct Request {
        QByteArray method;
        // The request target as sent: path and query, still encoded.
        QByteArray target;
        // Header names lower-cased.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers{};
        // Never answer (the client waits or times out).
        bool hang = false;
        // Send the head and `body` without a length, then keep the connection
        // open: more of the body goes out with writeStreams() until closeStreams().
        bool stream = false;
        // Kept, whole, until releaseHeld(): the answer of a request the server
        // already served reaches the client later.
        bool held = false;
    };

    using Handler = std::function<Reply(const Request&)>;

    explicit HttpResponder(QObject* parent = nullptr);

    // Listens on a free loopback port; false when it cannot.
    bool start();
    QString baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Answers with these, one per request, in order; the last one repeats.
    void setReplies(QList<Reply> replies);

    const QList<Request>& requests() const { return m_requests; }
    // Streaming answers whose connection is still open.
    int openStreams() const;
    // Sends more body bytes on every open stream.
    void writeStreams(const QByteArray& bytes);
    // Ends every open stream cleanly (the client sees the body end).
    void closeStreams();
    void clearRequests() { m_requests.clear(); }
    // Answers not sent yet.
    int heldReplies() const { return int(m_held.size()); }
    // Sends every held answer, oldest first.
    void releaseHeld();

    static Reply json(int status, const QByteArray& body, QList<QPair<QByteArray, QByteArray>> headers = {});

private:
    void accept();

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_streams;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
    Handler m_handler;
    QList<Request> m_requests;
};
