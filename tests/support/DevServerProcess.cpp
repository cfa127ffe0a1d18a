/*
 * Launches the server as a child process, learns its port and control secret from its output, and
 * sends it HTTP requests for the tests. start() has to succeed before any request, because
 * baseUrl() is built from the port it stored and the /_dev requests carry the secret it read.
 * request() and requestAll() block the caller inside a local event loop, so the test's own timers
 * and queued events keep running during the wait. The destructor goes through stop(), which lets
 * the server end by itself before it is killed.
 */
#include "DevServerProcess.h"

#include "TestConfig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>

DevServerProcess::DevServerProcess() : m_process(std::make_unique<QProcess>()) {}

DevServerProcess::~DevServerProcess() { stop(); }

namespace {

// Waits for the next line the server prints.
QByteArray nextLine(QProcess& process, QElapsedTimer& timer) {
    // The timer belongs to the caller and is not restarted here, so the 15 seconds cover the port
    // line and the secret line together. Lines already buffered are returned even if the server
    // has ended since. An empty result means a time-out, an ended server or a blank line alike.
    while (!process.canReadLine()) {
        if (timer.elapsed() > 15000 || process.state() != QProcess::Running) return {};
        process.waitForReadyRead(200);
    }
    return process.readLine().trimmed();
}

}  // namespace

bool DevServerProcess::start(const QString& dataDir, bool control) {
    // Port 0 lets the system pick a free port, so servers of tests running side by side do not
    // collide; the first printed line tells which one it was.
    QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
    if (control) args << QStringLiteral("--control");
    if (!dataDir.isEmpty()) args << QStringLiteral("--data") << dataDir;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the test even when the test crashes: left running it
    // would hold the test's output open and the run would wait out its time-out.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(QStringLiteral(PLENWICK_DEVSERVER_PATH), args);
    if (!m_process->waitForStarted(10000)) {
        qWarning("devserver did not start: %s", qPrintable(m_process->errorString()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    // An empty line from a time-out or an early exit fails the conversion too, so one check covers
    // every way of getting no port.
    m_port = nextLine(*m_process, timer).toInt(&ok);
    if (!ok || m_port <= 0) {
        qWarning("devserver printed no port");
        return false;
    }
    if (!control) return true;
    // The secret is printed after the address; with a data folder it is read from
    // its file there, as any other tool would.
    static const QByteArray secretLabel = "control secret: ";
    QByteArray printed;
    // Reads on until a line holds the label or no line comes. The label may stand anywhere:
    // "ready, control secret: abc" yields "abc". The loop also runs with a data folder, so the
    // file is opened only after the label was seen or the lines ran out.
    for (QByteArray line; printed.isEmpty() && !(line = nextLine(*m_process, timer)).isEmpty();)
        if (const qsizetype at = line.indexOf(secretLabel); at >= 0) printed = line.mid(at + secretLabel.size());
    if (dataDir.isEmpty()) {
        m_secret = printed;
    } else {
        QFile file(dataDir + QStringLiteral("/control-secret"));
        if (file.open(QIODevice::ReadOnly)) m_secret = file.readAll().trimmed();
    }
    if (m_secret.isEmpty()) qWarning("devserver gave no control secret");
    return !m_secret.isEmpty();
}

int DevServerProcess::stop() {
    // A process that has already ended gets no signal, which lets the destructor follow an
    // explicit stop().
    if (m_process->state() == QProcess::NotRunning) return m_process->exitCode();
    ::kill(pid_t(m_process->processId()), SIGTERM);
    // After a crash the exit code means nothing, so that case reports -1 just as a forced kill
    // does.
    if (m_process->waitForFinished(10000))
        return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process->kill();
    m_process->waitForFinished(5000);
    return -1;
}

QByteArray DevServerProcess::printed() {
    // Reading drains the process's buffer, so the text is gathered in a member; otherwise a second
    // call would lose what the first returned.
    m_printed += m_process->readAllStandardOutput();
    return m_printed;
}

QUrl DevServerProcess::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

QByteArray DevServerProcess::Reply::header(const QByteArray& name) const {
    // HTTP header names ignore case. The first match wins, and a missing header looks the same as
    // an empty one.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

DevServerProcess::Reply DevServerProcess::request(const QByteArray& method, const QString& path, const QByteArray& body,
                                                  const QList<QPair<QByteArray, QByteArray>>& headers) const {
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(baseUrl().toString() + path));
    for (const auto& [k, v] : headers) req.setRawHeader(k, v);
    // Matches "/_dev" and "/_dev/users" but not "/_device". A header given by the caller is kept,
    // so a test can send a wrong secret on purpose.
    if ((path == QLatin1String("/_dev") || path.startsWith(QLatin1String("/_dev/"))) &&
        !req.hasRawHeader("X-Plenwick-Control"))
        req.setRawHeader("X-Plenwick-Control", m_secret);
    if (!body.isEmpty() && !req.hasRawHeader("Content-Type")) req.setRawHeader("Content-Type", "application/json");
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = nam.sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply out;
    // Without an HTTP answer, as when the connection is refused, the attribute is invalid and the
    // status becomes 0.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.headers = reply->rawHeaderPairs();
    out.elapsedMs = clock.elapsed();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(out.body, &err);
    if (err.error == QJsonParseError::NoError)
        out.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    else out.json = QJsonValue(QJsonValue::Undefined);
    reply->deleteLater();
    return out;
}

DevServerProcess::Reply DevServerProcess::postJson(const QString& path, const QJsonObject& body,
                                                   const QList<QPair<QByteArray, QByteArray>>& headers) const {
    return request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
}

QByteArray DevServerProcess::raw(const QByteArray& bytes, int waitMs) const {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
    if (!socket.waitForConnected(5000)) return {};
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray out;
    // waitMs applies to each wait for more bytes, not to the whole answer, so a server that keeps
    // sending slowly can hold this longer. Bytes still buffered when the connection closes are
    // picked up by the last readAll().
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(waitMs))
        out += socket.readAll();
    return out + socket.readAll();
}

QList<DevServerProcess::Reply> DevServerProcess::requestAll(const QList<Request>& requests) const {
    // One manager per request: a manager opens at most six connections to a host.
    std::vector<std::unique_ptr<QNetworkAccessManager>> managers;
    QList<QNetworkReply*> replies;
    QList<QElapsedTimer> clocks(requests.size());
    // Sized up front because the answers finish in any order and each handler writes to its own
    // index.
    QList<qint64> elapsed(requests.size(), 0);
    QEventLoop loop;
    int left = int(requests.size());
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        managers.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest req(QUrl(baseUrl().toString() + r.path));
        for (const auto& [k, v] : r.headers) req.setRawHeader(k, v);
        if (!r.body.isEmpty() && !req.hasRawHeader("Content-Type"))
            req.setRawHeader("Content-Type", "application/json");
        if (r.path.startsWith(QLatin1String("/_dev/"))) req.setRawHeader("X-Plenwick-Control", m_secret);
        clocks[i].start();
        QNetworkReply* reply = managers.back()->sendCustomRequest(req, r.method, r.body);
        // The loop is the connection's context and is destroyed before the managers and the lists.
        // A reply still running after the time-out can therefore not call back into locals that
        // are gone.
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, i] {
            elapsed[i] = clocks[i].elapsed();
            if (--left == 0) loop.quit();
        });
        replies.append(reply);
    }
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // With an empty list no handler would ever quit the loop, and it would sit out the full
    // minute.
    if (left > 0) loop.exec();
    QList<Reply> out;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        QNetworkReply* reply = replies[i];
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.headers = reply->rawHeaderPairs();
        r.elapsedMs = elapsed[i];
        const QJsonDocument doc = QJsonDocument::fromJson(r.body);
        r.json = doc.isObject()  ? QJsonValue(doc.object())
                 : doc.isArray() ? QJsonValue(doc.array())
                                 : QJsonValue(QJsonValue::Undefined);
        out.append(r);
        reply->deleteLater();
    }
    return out;
}

bool DevServerProcess::reset(const QJsonObject& knobs) const {
    for (const auto& [path, body] :
         {std::pair{QStringLiteral("/_dev/reset"), QJsonObject()}, std::pair{QStringLiteral("/_dev/knobs"), knobs}}) {
        const Reply reply = postJson(path, body);
        // Whole-number division accepts 200 to 299, so 204 passes. No answer at all gives 0 and
        // fails. A failed reset returns before the knobs are sent.
        if (reply.status / 100 != 2) {
            qWarning("%s answered %d: %s", qPrintable(path), reply.status, reply.body.constData());
            return false;
        }
    }
    return true;
}
