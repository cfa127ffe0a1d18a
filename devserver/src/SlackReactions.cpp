// The stand-in's control of Slack reactions: one reaction added or taken back,
// as a user does in Slack, and the watchers of that user told at once.

#include "Feed.h"
#include "Http.h"
#include "Validation.h"
#include "WorkTools.h"

#include <QJsonArray>

#include <set>

namespace devserver {

namespace {

QString rq(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Registers the handler that adds one user's reaction or, with "remove": true, takes it back.
// Without "remove" the request adds.
void WorkTools::slackReactRoutes() {
    m_dev.route("POST", "/_dev/slack/react",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string team = requireString(in, "team");
                    const std::string channel = requireString(in, "channel");
                    const std::string ts = requireString(in, "ts");
                    const std::string user = requireString(in, "user");
                    const std::string name = requireString(in, "name");
                    const bool remove = in.value(QStringLiteral("remove")).toBool();

                    // Kept outside the transaction's block because the list is filled inside it
                    // and used after the commit.
                    std::vector<std::string> watchers;
                    {
                        Transaction tx(m_server.db());
                        // Messages are stored under "channel/ts". An unknown one leaves by
                        // exception before anything is written.
                        std::optional<Object> message = object("slack", team, "message", channel + "/" + ts);
                        if (!message) throw HttpError(404, "not_found", "No such message.");
                        QJsonArray reactions = message->data.value(QStringLiteral("reactions")).toArray();
                        qsizetype at = -1;
                        for (qsizetype i = 0; i < reactions.size(); ++i)
                            if (reactions[i].toObject().value(QStringLiteral("name")).toString() == rq(name)) at = i;
                        QJsonObject reaction =
                            at >= 0 ? reactions[at].toObject() : QJsonObject{{QStringLiteral("name"), rq(name)}};
                        QJsonArray users = reaction.value(QStringLiteral("users")).toArray();
                        // The user is taken out first in both cases, so adding the same reaction
                        // twice still lists them once. Going backwards keeps the remaining indexes
                        // valid while entries are removed.
                        for (qsizetype i = users.size() - 1; i >= 0; --i)
                            if (users[i].toString() == rq(user)) users.removeAt(i);
                        if (!remove) users.append(rq(user));
                        reaction.insert(QStringLiteral("users"), users);
                        // The count is derived from the list each time, so the two cannot drift
                        // apart.
                        reaction.insert(QStringLiteral("count"), int(users.size()));
                        // A changed reaction returns to its old position, so the order on the
                        // message stays; a new one goes last. One without users is dropped: if its
                        // last user takes back the second of three, the third moves up.
                        if (at >= 0) reactions.removeAt(at);
                        if (!users.isEmpty()) reactions.insert(at >= 0 ? at : reactions.size(), reaction);
                        // The key is removed rather than left as an empty array.
                        if (reactions.isEmpty()) message->data.remove(QStringLiteral("reactions"));
                        else message->data.insert(QStringLiteral("reactions"), reactions);
                        put("slack", team, "message", message->id, message->data);
                        // DISTINCT gives a user with several matching watches a single entry, so
                        // they are told once.
                        for (const Row& row : m_server.db().query(
                                 "SELECT DISTINCT user_id FROM slack_watches WHERE team_id = ? AND slack_user_id = ?",
                                 {team, user}))
                            watchers.push_back(row.text(0));
                        tx.commit();
                    }
                    // Announced after the commit, so that a watcher who reads the message at once
                    // finds the new state. This also happens when the request changed nothing,
                    // such as taking back a reaction that was not there.
                    for (const std::string& watcher : watchers) m_feed.announce(watcher, {"slack"}, "");
                    sendJson(res, 200, QJsonObject{{QStringLiteral("watchers"), int(watchers.size())}});
                });
}

}  // namespace devserver
