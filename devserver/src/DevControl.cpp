/*
 * Adds a control API under /_dev for resetting state, setting knobs, moving the clock and reading
 * a log of requests. Its routes go through route(), which wraps the handler in a loopback and a
 * secret check. The server's request callback feeds record(), which replaces credentials and
 * appends to a size-limited log guarded by m_logMutex. When the API is not enabled, neither the
 * callback nor a route is registered.
 */
#include "DevControl.h"

#include "Crypto.h"
#include "Validation.h"

#include <QJsonArray>

#include <sodium.h>

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

constexpr size_t kLogCapacity = 5000;
// However large the bodies, the log stays within this.
constexpr size_t kLogByteCapacity = 16 * 1024 * 1024;
// Bodies beyond this are cut in the log (a document may be 2 MB).
constexpr size_t kLoggedBodyBytes = 64 * 1024;

// The slash matters: "/_dev/knobs" is a control path, "/_device" is not.
bool isControlPath(const std::string& target) { return target == "/_dev" || target.rfind("/_dev/", 0) == 0; }

// Credentials that must never reach the log (whose readers see every user's requests).
bool isCredentialHeader(const QString& lowerName) {
    return lowerName == QLatin1String("authorization") || lowerName == QLatin1String("proxy-authorization") ||
           lowerName == QLatin1String("cookie") || lowerName == QLatin1String("x-plenwick-control");
}

// That a credential was sent and of which kind, never the credential. A bearer
// token (random, 256 bits) is shown as the start of its SHA-256, so tests can
// tell two clients' requests apart: "Bearer sha256:<16 hex digits>".
QString redactedCredential(const QString& name, const QString& value) {
    if (name == QLatin1String("authorization")) {
        // The scheme is kept only when a space follows it: "Basic abc" becomes "Basic [redacted]",
        // while a value without a space is replaced whole. Other credential headers never keep a
        // part.
        const qsizetype space = value.indexOf(u' ');
        if (space > 0 && value.left(space).compare(QLatin1String("bearer"), Qt::CaseInsensitive) == 0) {
            const std::string token = value.mid(space).trimmed().toStdString();
            return value.left(space) + QStringLiteral(" sha256:") +
                   QString::fromStdString(crypto::sha256Hex(token).substr(0, 16));
        }
        if (space > 0) return value.left(space) + QStringLiteral(" [redacted]");
    }
    return QStringLiteral("[redacted]");
}

// sodium_memcmp reads the same number of bytes from both sides, so the sizes must match first. Its
// time does not depend on where the texts differ.
bool sameSecret(const std::string& sent, const std::string& secret) {
    return sent.size() == secret.size() && sodium_memcmp(sent.data(), secret.data(), secret.size()) == 0;
}

}  // namespace

// m_knobs is built even when the API is not enabled, before the early return.
DevControl::DevControl(DevServer& server) : m_server(server), m_secret(server.controlSecret()), m_knobs(server.db()) {
    if (!enabled()) return;
    server.onRequest([this](const httplib::Request& req, const httplib::Response& res) { record(req, res); });

    route("POST", "/_dev/reset", [this](const httplib::Request&, httplib::Response& res, const RouteParams&) {
        {
            // One transaction around all wipes: if one throws, the database is as before, and the
            // clock and the later hooks are not touched.
            Transaction tx(m_server.db());
            // Last registered runs first, so rows that refer to an earlier part's rows can be
            // deleted before them.
            for (auto it = m_wipes.rbegin(); it != m_wipes.rend(); ++it) (*it)();
            m_knobs.clear();
            tx.commit();
        }
        // The clock cannot be rolled back with the database, so it is reset only after the commit.
        setClockOffset(0);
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

    route("POST", "/_dev/clock", [](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
        const QJsonValue v = jsonBody(req).value(QStringLiteral("advanceSeconds"));
        // Anything but a number becomes -1 and is refused; 2.5 fails the floor comparison. The
        // upper bound also keeps the cast to an integer in range.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > 1e9 || std::floor(d) != d)
            throw HttpError(400, "bad_request", "\"advanceSeconds\" must be a whole number of 0 or more.");
        // Advances add up: 60 and then 30 leave the clock 90 seconds further on.
        setClockOffset(clockOffset() + std::int64_t(d));
        sendJson(res, 200, QJsonObject{{QStringLiteral("now"), QString::fromStdString(isoTime(nowSeconds()))}});
    });

    route("GET", "/_dev/requests", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
        std::int64_t since = 0;
        if (req.has_param("since")) {
            const std::string text = req.get_param_value("since");
            try {
                size_t used = 0;
                since = std::stoll(text, &used);
                // stoll stops at the first character that is no digit: for "12x" it uses 2 of 3,
                // which is refused here. The throw lands in the catch below, like stoll's own.
                if (used != text.size()) throw std::invalid_argument(text);
            } catch (const std::exception&) {
                throw HttpError(400, "bad_request", "\"since\" must be a whole number.");
            }
        }
        QJsonArray out;
        std::int64_t last = 0;
        {
            // "last" is read under the same lock as the entries, so a caller can send it as the
            // next "since" without missing a request. The bound is exclusive: since=7 starts at 8.
            // The reply is sent after unlocking.
            std::lock_guard lock(m_logMutex);
            last = m_lastSeq;
            for (const auto& r : m_log)
                if (r.seq > since) out.append(r.entry);
        }
        sendJson(res, 200, QJsonObject{{QStringLiteral("requests"), out}, {QStringLiteral("last"), qint64(last)}});
    });
}

// The checks run on each request, before the handler sees it: first the peer's address, then the
// secret header.
void DevControl::route(const std::string& method, const std::string& pattern, Handler handler) {
    if (!enabled()) return;
    m_server.router().add(method, pattern,
                          [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                               const RouteParams& params) {
                              if (!isLoopbackAddress(req.remote_addr))
                                  throw HttpError(403, "forbidden", "The control API answers this machine only.");
                              if (!sameSecret(req.get_header_value(kSecretHeader), m_secret))
                                  throw HttpError(403, "forbidden",
                                                  "The control API needs this run's secret in X-Plenwick-Control.");
                              handler(req, res, params);
                          });
}

void DevControl::record(const httplib::Request& req, const httplib::Response& res) {
    // Control calls stay out of the log, so reading it does not add to it.
    if (isControlPath(req.path)) return;
    QJsonObject headers;
    for (const auto& [name, value] : req.headers) {
        // The HTTP library files the peer's and our own address among the headers.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        // Lower case makes the credential check and the lookup of repeated names independent of
        // how the client wrote them.
        QString key = QString::fromStdString(name).toLower();
        QString v = QString::fromStdString(value);
        if (isCredentialHeader(key)) v = redactedCredential(key, v);
        // A header sent more than once becomes one entry, its values joined by ", ", each already
        // redacted.
        headers.insert(key, headers.contains(key) ? headers.value(key).toString() + QStringLiteral(", ") + v : v);
    }
    // The first redactor that returns a text wins, and that text is logged in place of the body.
    // If none does, the body is logged as received.
    std::optional<std::string> redacted;
    for (const auto& redact : m_redactors)
        if ((redacted = redact(req))) break;
    const std::string& body = redacted ? *redacted : req.body;
    // The cut is made in bytes before decoding, so it may fall inside a multi-byte character.
    const size_t bodyBytes = std::min(body.size(), kLoggedBodyBytes);
    QJsonObject entry{{QStringLiteral("method"), QString::fromStdString(req.method)},
                      {QStringLiteral("path"), QString::fromStdString(req.target)},
                      {QStringLiteral("headers"), headers},
                      {QStringLiteral("body"), QString::fromUtf8(body.data(), qsizetype(bodyBytes))},
                      {QStringLiteral("status"), res.status}};
    if (bodyBytes < body.size()) entry.insert(QStringLiteral("bodyTruncated"), true);
    if (redacted) entry.insert(QStringLiteral("bodyRedacted"), true);
    // What the entry costs in memory, roughly: its texts twice over (UTF-16 and JSON).
    size_t bytes = 2 * (bodyBytes + req.target.size()) + 256;
    for (const auto& [name, value] : req.headers) bytes += 2 * (name.size() + value.size());
    // Taken only once the entry is built, to keep the lock short. Number and append share it, so
    // the log stays in the order of its numbers.
    std::lock_guard lock(m_logMutex);
    entry.insert(QStringLiteral("seq"), qint64(++m_lastSeq));
    m_log.push_back({m_lastSeq, std::move(entry), bytes});
    m_logBytes += bytes;
    // The oldest entries go until both limits hold, though the newest stays even if it alone is
    // over the byte limit. A full 64 KiB body is counted as at least 2 * 65536 + 256 = 131328
    // bytes, so at most 127 such entries fit in 16 MiB.
    while (m_log.size() > kLogCapacity || (m_logBytes > kLogByteCapacity && m_log.size() > 1)) {
        m_logBytes -= m_log.front().bytes;
        m_log.pop_front();
    }
}

}  // namespace devserver
