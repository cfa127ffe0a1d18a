#include "DevServerProcess.h"

#include "TestConfig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <signal.h>

DevServerProcess::DevServerProcess() : m_process(std::make_unique<QProcess>()) {}

DevServerProcess::~DevServerProcess() { stop(); }

bool DevServerProcess::start(const QString& dataDir) {
    QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
    if (!dataDir.isEmpty()) args << QStringLiteral("--data") << dataDir;
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(PLENWICK_DEVSERVER_PATH), args);
    if (!m_process->waitForStarted(10000)) {
        qWarning("devserver did not start: %s", qPrintable(m_process->errorString()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_process->canReadLine()) {
        if (timer.elapsed() > 15000 || m_process->state() != QProcess::Running) {
            qWarning("devserver printed no port");
            return false;
        }
        m_process->waitForReadyRead(200);
    }
    bool ok = false;
    m_port = m_process->readLine().trimmed().toInt(&ok);
    return ok && m_port > 0;
}

int DevServerProcess::stop() {
    if (m_process->state() == QProcess::NotRunning) return m_process->exitCode();
    ::kill(pid_t(m_process->processId()), SIGTERM);
    if (m_process->waitForFinished(10000)) return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    m_process->kill();
    m_process->waitForFinished(5000);
    return -1;
}

QUrl DevServerProcess::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

QByteArray DevServerProcess::Reply::header(const QByteArray& name) const {
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

DevServerProcess::Reply DevServerProcess::request(const QByteArray& method, const QString& path, const QByteArray& body,
                                                  const QList<QPair<QByteArray, QByteArray>>& headers) const {
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(baseUrl().toString() + path));
    for (const auto& [k, v] : headers) req.setRawHeader(k, v);
    if (!body.isEmpty() && !req.hasRawHeader("Content-Type")) req.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = nam.sendCustomRequest(req, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.headers = reply->rawHeaderPairs();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(out.body, &err);
    if (err.error == QJsonParseError::NoError)
        out.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    else
        out.json = QJsonValue(QJsonValue::Undefined);
    reply->deleteLater();
    return out;
}

DevServerProcess::Reply DevServerProcess::postJson(const QString& path, const QJsonObject& body,
                                                   const QList<QPair<QByteArray, QByteArray>>& headers) const {
    return request("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
}

bool DevServerProcess::reset(const QJsonObject& knobs) const {
    for (const auto& [path, body] : {std::pair{QStringLiteral("/_dev/reset"), QJsonObject()},
                                     std::pair{QStringLiteral("/_dev/knobs"), knobs}}) {
        const Reply reply = postJson(path, body);
        if (reply.status / 100 != 2) {
            qWarning("%s answered %d: %s", qPrintable(path), reply.status, reply.body.constData());
            return false;
        }
    }
    return true;
}
