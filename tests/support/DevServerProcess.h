#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <memory>

// Starts plenwick-devserver on a free loopback port with an in-memory database
// and its control API on, and stops it with SIGTERM. Every integration test
// talks to one of these; requests to /_dev carry the run's control secret.
class DevServerProcess {
public:
    DevServerProcess();
    ~DevServerProcess();

    // Starts the server; false (with a QWARN) when it did not come up. Without
    // `control` it serves no control API, as for a person running it.
    bool start(const QString& dataDir = {}, bool control = true);
    // SIGTERM, then waits; returns the exit code (-1 when it had to be killed).
    int stop();

    int port() const { return m_port; }
    // The control API's secret of this run.
    QByteArray controlSecret() const { return m_secret; }
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    QProcess& process() { return *m_process; }
    // What the server printed on its standard output since it started.
    QByteArray printed();

    struct Reply {
        int status = 0;
        QByteArray body;
        QJsonValue json;  // Undefined when the body is not JSON
        QList<QPair<QByteArray, QByteArray>> headers;
        // From sending to the whole answer.
        qint64 elapsedMs = 0;
        QByteArray header(const QByteArray& name) const;
    };

    struct Request {
        QByteArray method;
        QString path;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    // A blocking request (for setting up fixtures and checking the server directly).
    Reply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                  const QList<QPair<QByteArray, QByteArray>>& headers = {}) const;
    Reply postJson(const QString& path, const QJsonObject& body,
                   const QList<QPair<QByteArray, QByteArray>>& headers = {}) const;
    // Writes raw bytes on a new connection and returns what comes back until the
    // server closes it or `waitMs` pass without a byte.
    QByteArray raw(const QByteArray& bytes, int waitMs = 5000) const;
    // Sends every request at once, each on a connection of its own; the answers in order.
    QList<Reply> requestAll(const QList<Request>& requests) const;

    // Empties the server and sets `knobs` (by default the fast password hashing
    // that keeps sign-ins quick); false, with a warning, when either failed.
    bool reset(const QJsonObject& knobs = {{QStringLiteral("passwordHashing"), QStringLiteral("fast")}}) const;

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = -1;
    QByteArray m_secret;
    QByteArray m_printed;
};
