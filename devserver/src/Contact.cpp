#include "Contact.h"

#include "Http.h"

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
    dev.onReset([&db] { db.run("DELETE FROM contact_messages"); });
    dev.knobs().declare("contact429", Knobs::Kind::flag, false);

    server.router().add("POST", "/v1/contact", [this](const httplib::Request& req, httplib::Response& res,
                                                      const RouteParams&) { post(req, res); });
    dev.route("GET", "/_dev/contact",
              [this](const httplib::Request&, httplib::Response& res, const RouteParams&) { list(res); });
}

void Contact::post(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string name = requireString(body, "name");
    const std::string email = requireString(body, "email");
    const std::string topic = requireString(body, "topic");
    const std::string message = requireString(body, "message");
    if (m_dev.knobs().flag("contact429"))
        throw HttpError(429, "rate_limited", "Too many messages from here; try again later.");
    m_server.db().run("INSERT INTO contact_messages (name, email, topic, message, created_at) VALUES (?, ?, ?, ?, ?)",
                      {name, email, topic, message, nowSeconds()});
    res.status = 204;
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
