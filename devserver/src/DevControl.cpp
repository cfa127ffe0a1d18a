#include "DevControl.h"

#include <QJsonArray>

#include <algorithm>

namespace devserver {

namespace {

constexpr size_t kLogCapacity = 5000;
// Bodies beyond this are cut in the log (a document may be 2 MB).
constexpr size_t kLoggedBodyBytes = 64 * 1024;

bool isControlPath(const std::string& target) { return target == "/_dev" || target.rfind("/_dev/", 0) == 0; }

}  // namespace

bool DevControl::isLoopback(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

DevControl::DevControl(DevServer& server) : m_server(server), m_knobs(server.db()) {
    server.onRequest([this](const httplib::Request& req, const httplib::Response& res) { record(req, res); });

    route("POST", "/_dev/reset", [this](const httplib::Request&, httplib::Response& res, const RouteParams&) {
        {
            Transaction tx(m_server.db());
            for (auto it = m_wipes.rbegin(); it != m_wipes.rend(); ++it) (*it)();
            m_knobs.clear();
            tx.commit();
        }
        for (const auto& f : m_afterReset) f();
        sendNoContent(res);
    });

    route("GET", "/_dev/knobs", [this](const httplib::Request&, httplib::Response& res, const RouteParams&) {
        sendJson(res, 200, m_knobs.all());
    });

    route("POST", "/_dev/knobs", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
        const QJsonObject body = jsonBody(req);
        // All or nothing: a bad knob leaves every knob as it was.
        Transaction tx(m_server.db());
        for (auto it = body.begin(); it != body.end(); ++it) m_knobs.set(it.key().toStdString(), it.value());
        tx.commit();
        sendJson(res, 200, m_knobs.all());
    });

    route("GET", "/_dev/requests", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
        std::int64_t since = 0;
        if (req.has_param("since")) {
            const std::string text = req.get_param_value("since");
            try {
                size_t used = 0;
                since = std::stoll(text, &used);
                if (used != text.size()) throw std::invalid_argument(text);
            } catch (const std::exception&) {
                throw HttpError(400, "bad_request", "\"since\" must be a whole number.");
            }
        }
        QJsonArray out;
        std::int64_t last = 0;
        {
            std::lock_guard lock(m_logMutex);
            last = m_lastSeq;
            for (const auto& r : m_log)
                if (r.seq > since) out.append(r.entry);
        }
        sendJson(res, 200, QJsonObject{{QStringLiteral("requests"), out}, {QStringLiteral("last"), qint64(last)}});
    });
}

void DevControl::route(const std::string& method, const std::string& pattern, Handler handler) {
    m_server.router().add(method, pattern,
                          [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                         const RouteParams& params) {
                              if (!isLoopback(req.remote_addr))
                                  throw HttpError(403, "forbidden", "The control API answers this machine only.");
                              handler(req, res, params);
                          });
}

void DevControl::record(const httplib::Request& req, const httplib::Response& res) {
    if (isControlPath(req.path)) return;
    QJsonObject headers;
    for (const auto& [name, value] : req.headers) {
        // The HTTP library files the peer's and our own address among the headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        QString key = QString::fromStdString(name).toLower();
        const QString v = QString::fromStdString(value);
        headers.insert(key, headers.contains(key) ? headers.value(key).toString() + QStringLiteral(", ") + v : v);
    }
    std::optional<std::string> redacted;
    for (const auto& redact : m_redactors)
        if ((redacted = redact(req))) break;
    const std::string& body = redacted ? *redacted : req.body;
    const size_t bodyBytes = std::min(body.size(), kLoggedBodyBytes);
    QJsonObject entry{{QStringLiteral("method"), QString::fromStdString(req.method)},
                      {QStringLiteral("path"), QString::fromStdString(req.target)},
                      {QStringLiteral("headers"), headers},
                      {QStringLiteral("body"), QString::fromUtf8(body.data(), qsizetype(bodyBytes))},
                      {QStringLiteral("status"), res.status}};
    if (bodyBytes < body.size()) entry.insert(QStringLiteral("bodyTruncated"), true);
    if (redacted) entry.insert(QStringLiteral("bodyRedacted"), true);
    std::lock_guard lock(m_logMutex);
    entry.insert(QStringLiteral("seq"), qint64(++m_lastSeq));
    m_log.push_back({m_lastSeq, std::move(entry)});
    while (m_log.size() > kLogCapacity) m_log.pop_front();
}

}  // namespace devserver
