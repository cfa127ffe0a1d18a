/*
 * Keeps messages posted to /v1/contact in an SQLite table and limits each client with a token
 * bucket held in memory. A post is validated first, then charged to its client's bucket, then
 * inserted; a control route reads the rows back in the order they came. The buckets are shared
 * between requests and guarded by m_mutex, while the rows rely on the database's own lock.
 */
#include "Contact.h"

#include "Http.h"
#include "Validation.h"

#include <QJsonArray>

namespace devserver {

Contact::Contact(DevServer& server, DevControl& dev) : m_server(server), m_dev(dev) {
    Database& db = server.db();
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS contact_messages (
            seq INTEGER PRIMARY KEY AUTOINCREMENT,
            name TEXT NOT NULL,
            email TEXT NOT NULL,
            topic TEXT NOT NULL,
            message TEXT NOT NULL,
            created_at INTEGER NOT NULL);
    )");
    // Rows and buckets go together, so a client that had used up its burst starts again with a
    // full one.
    dev.onReset([this, &db] {
        db.run("DELETE FROM contact_messages");
        std::lock_guard lock(m_mutex);
        m_clients.clear();
    });
    dev.knobs().declare("contact429", Knobs::Kind::flag, false);

    server.router().add(
        "POST", "/v1/contact",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { post(req, res); });
    dev.route("GET", "/_dev/contact",
              [this](const httplib::Request&, httplib::Response& res, const RouteParams&) { list(res); });
}

void Contact::post(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string name = requireString(body, "name");
    const std::string email = requireString(body, "email");
    const std::string topic = requireString(body, "topic");
    const std::string message = requireString(body, "message");
    // These limits count bytes, not characters: 200 ASCII letters fit in a name, 101 two-byte
    // letters (202 bytes) do not.
    if (name.size() > kMaxNameBytes || email.size() > kMaxEmailBytes || topic.size() > kMaxTopicBytes)
        throw HttpError(413, "too_long", "The name, address or topic is too long.");
    if (characterCount(message) > kMaxMessageCharacters)
        throw HttpError(413, "too_long", "Keep the message to 20,000 characters.");
    if (m_dev.knobs().flag("contact429"))
        throw HttpError(429, "rate_limited", "Too many messages from here; try again later.");
    // Charged after the other checks, so a malformed, overlong or knob-refused message costs no
    // token. The wait is rounded up to whole seconds: 15001 ms becomes 16.
    if (const std::int64_t waitMs = take(clientOf(req.remote_addr)); waitMs > 0)
        throw HttpError(429, "rate_limited", "Too many messages from here; try again later.", (waitMs + 999) / 1000);
    m_server.db().run("INSERT INTO contact_messages (name, email, topic, message, created_at) VALUES (?, ?, ?, ?, ?)",
                      {name, email, topic, message, nowSeconds()});
    res.status = 204;
}

// Refills are worked out from the time passed since the client's last call, so no timer is needed.
std::int64_t Contact::take(const std::string& client) {
    const std::int64_t now = nowMilliseconds();
    std::lock_guard lock(m_mutex);
    // Quiet clients are forgotten: a full bucket is what a new one gets anyway.
    for (auto it = m_clients.begin(); it != m_clients.end();)
        it = now - it->second.last >= std::int64_t(kBurst) * kEveryMs ? m_clients.erase(it) : std::next(it);
    // A new bucket starts full with last at 0, which is no real time; that is why only existing
    // buckets are refilled below.
    const auto [it, added] = m_clients.try_emplace(client);
    Bucket& b = it->second;
    // One token returns per kEveryMs, in fractions: 0.25 tokens and 30 seconds later make 0.75.
    // The cap stops a long pause from saving up more than a burst.
    if (!added) b.tokens = std::min(kBurst, b.tokens + double(now - b.last) / double(kEveryMs));
    b.last = now;
    // At 0.75 tokens the wait is 0.25 * 60000 + 1 = 15001 ms. The added 1 makes up for truncation
    // and keeps the result from being 0, which means "go ahead". A refused call takes nothing from
    // the bucket.
    if (b.tokens < 1) return std::int64_t((1 - b.tokens) * double(kEveryMs)) + 1;
    b.tokens -= 1;
    return 0;
}

void Contact::list(httplib::Response& res) {
    QJsonArray messages;
    for (const Row& row : m_server.db().query("SELECT name, email, topic, message FROM contact_messages ORDER BY seq"))
        messages.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(row.text(0))},
                                    {QStringLiteral("email"), QString::fromStdString(row.text(1))},
                                    {QStringLiteral("topic"), QString::fromStdString(row.text(2))},
                                    {QStringLiteral("message"), QString::fromStdString(row.text(3))}});
    sendJson(res, 200, QJsonObject{{QStringLiteral("messages"), messages}});
}

}  // namespace devserver
