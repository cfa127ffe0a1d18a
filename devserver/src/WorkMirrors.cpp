/*
 * Copies simulated Linear, GitHub and Fireflies records from the sim_work table into a user's
 * feed, one collection per provider. The constructor registers a mirror per provider with the
 * broker; each mirror reads the rows of its connection, shapes them into feed items and hands the
 * complete list to publish. Publish then brings the feed in line with that list and announces the
 * collection if something moved. The control routes write sim_work rows or leave them alone, then
 * ask the broker to mirror the connection.
 */
#include "WorkMirrors.h"

#include "Database.h"
#include "Http.h"
#include "Text.h"
#include "Validation.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <set>

namespace devserver {

namespace {

QString mq(const std::string& s) { return QString::fromStdString(s); }
std::string ms(const QString& s) { return s.toStdString(); }
QString ml(const char* s) { return QString::fromUtf8(s); }

// "<org>_usr_<viewer>" → org and viewer, as the Linear fake reads it.
std::pair<std::string, std::string> linearOrgViewer(const std::string& externalId) {
    // "acme_usr_ann" gives org "acme" and viewer "usr_ann": cut is 4, and cut + 1 skips only the
    // first underscore, so "usr_" stays part of the viewer id. An id without the marker serves as
    // both org and viewer.
    const size_t cut = externalId.find("_usr_");
    if (cut == std::string::npos) return {externalId, externalId};
    return {externalId.substr(0, cut), externalId.substr(cut + 1)};
}

// A value that is not an array reads as an empty list, so an absent setting contains nothing.
bool inList(const QJsonValue& list, const QString& value) { return list.toArray().contains(QJsonValue(value)); }

}  // namespace

WorkMirrors::WorkMirrors(DevServer& server, DevControl& dev, Broker& broker, Feed& feed)
    : m_server(server), m_dev(dev), m_broker(broker), m_feed(feed) {
    broker.setMirror("linear", [this](const Broker::ConnectionRef& c) { return mirrorLinear(c); });
    broker.setMirror("github", [this](const Broker::ConnectionRef& c) { return mirrorGitHub(c); });
    broker.setMirror("fireflies", [this](const Broker::ConnectionRef& c) { return mirrorFireflies(c); });
    // The flag is ignored, so either value can lead to seeding; seedFireflies itself stops when
    // the connection already has records.
    broker.onConnected([this](const Broker::ConnectionRef& c, bool) {
        if (c.provider == "fireflies" && m_dev.knobs().flag("workToolFixture")) seedFireflies(c);
    });
    controlRoutes();
}

QJsonObject WorkMirrors::settingsOf(const Broker::ConnectionRef& c) {
    const auto row = m_server.db().one("SELECT settings FROM connections WHERE id = ?", {c.id});
    // A missing row and settings that hold no JSON object both give an empty object, so each
    // caller falls back to its own defaults.
    return row ? parsed(row->text(0)) : QJsonObject();
}

// `items` must be the complete set for this connection and collection: a live feed item under the
// same prefix that is absent from it gets a tombstone, and an empty list clears them all. The
// result is the number of items passed in, not the number changed.
int WorkMirrors::publish(const Broker::ConnectionRef& c, const std::string& collection,
                         const std::vector<std::pair<std::string, QJsonObject>>& items) {
    // The prefix keeps several connections of one user apart within a collection. The closing "|"
    // matters: "org1|" does not match an item of "org10|".
    const std::string prefix = c.externalId + "|";
    bool moved = false;
    {
        Database& db = m_server.db();
        Transaction tx(db);
        std::set<std::string> present;
        for (const auto& [id, data] : items) {
            present.insert(prefix + id);
            // The call stands before `|| moved` on purpose. The other way round, the first change
            // would short-circuit the expression and the remaining items would not be written. The
            // tombstone line below keeps the same order.
            moved = m_feed.upsertItem(c.userId, collection, prefix + id, data) || moved;
        }
        // The prefix is compared with substr rather than LIKE because external ids may contain
        // "_", which LIKE would treat as a wildcard. That is why it is bound twice.
        for (const Row& row : db.query("SELECT item_id FROM feed_items WHERE user_id = ? AND collection = ? AND "
                                       "deleted = 0 AND substr(item_id, 1, length(?)) = ?",
                                       {c.userId, collection, prefix, prefix}))
            if (!present.count(row.text(0))) moved = m_feed.tombstone(c.userId, collection, row.text(0)) || moved;
        tx.commit();
    }
    // Announced after the commit, so that a client reacting to it finds the new rows. A run in
    // which no upsert or tombstone reports a change announces nothing.
    if (moved) m_feed.announce(c.userId, {collection});
    return int(items.size());
}

Broker::MirrorCounts WorkMirrors::mirrorLinear(const Broker::ConnectionRef& c) {
    const auto [org, viewer] = linearOrgViewer(c.externalId);
    const QJsonObject settings = settingsOf(c);
    // Without a stored choice, only issues assigned to the viewer are mirrored.
    const bool onlyMine = settings.value(ml("onlyAssignedToMe")).toBool(true);
    const QJsonValue teams = settings.value(ml("teamIds"));
    const QJsonValue states = settings.value(ml("stateNames"));
    Database& db = m_server.db();
    // States are loaded once, keyed by id, so that the issue loop can resolve names and types
    // without a query per issue.
    std::map<std::string, QJsonObject> stateOf;
    for (const Row& row :
         db.query("SELECT id, data FROM sim_work WHERE provider = 'linear' AND scope = ? AND type = 'state'", {org}))
        stateOf[row.text(0)] = parsed(row.text(1));
    std::vector<std::pair<std::string, QJsonObject>> items;
    for (const Row& row : db.query("SELECT id, data FROM sim_work WHERE provider = 'linear' AND scope = ? AND "
                                   "type = 'issue' ORDER BY position, id",
                                   {org})) {
        const QJsonObject issue = parsed(row.text(1));
        // An unknown state id yields an empty object, hence an empty name and type; such an issue
        // does not count as done.
        const QJsonObject state = stateOf[ms(issue.value(ml("stateId")).toString())];
        const QString stateName = state.value(ml("name")).toString();
        const QString stateType = state.value(ml("type")).toString();
        const QString teamId = issue.value(ml("teamId")).toString();
        const bool done = stateType == ml("completed") || stateType == ml("canceled");
        if (onlyMine && issue.value(ml("assigneeId")).toString() != mq(viewer)) continue;
        // No array means no filter, while an empty array matches no team and drops every issue.
        if (teams.isArray() && !inList(teams, teamId)) continue;
        if (states.isArray() && !inList(states, stateName) && !done) continue;
        QJsonObject out{{ml("id"), mq(row.text(0))},
                        {ml("identifier"), issue.value(ml("identifier"))},
                        {ml("title"), issue.value(ml("title"))},
                        {ml("url"), issue.value(ml("url"))},
                        {ml("priority"), issue.value(ml("priority"))},
                        {ml("stateName"), stateName},
                        {ml("stateType"), stateType},
                        {ml("teamId"), teamId}};
        for (const char* key : {"description", "dueDate", "labels"})
            if (issue.contains(ml(key))) out.insert(ml(key), issue.value(ml(key)));
        items.emplace_back(row.text(0), out);
    }
    Broker::MirrorCounts counts;
    counts.issues = publish(c, "linearIssues", items);
    return counts;
}

Broker::MirrorCounts WorkMirrors::mirrorGitHub(const Broker::ConnectionRef& c) {
    const QJsonObject settings = settingsOf(c);
    const auto wants = [&](const char* key, bool fallback) { return settings.value(ml(key)).toBool(fallback); };
    // The connection's label is taken as the user's login, which decides below whether an item
    // counts as authored.
    const auto loginRow = m_server.db().one("SELECT label FROM connections WHERE id = ?", {c.id});
    const QString login = loginRow ? mq(loginRow->text(0)) : QString();
    const QJsonValue repos = settings.value(ml("repos"));
    std::vector<std::pair<std::string, QJsonObject>> items;
    for (const Row& row : m_server.db().query("SELECT id, type, data FROM sim_work WHERE provider = 'github' AND "
                                              "scope = ? AND type IN ('pull', 'item') ORDER BY position, id",
                                              {c.externalId})) {
        const QJsonObject data = parsed(row.text(2));
        const QString repo = data.value(ml("repo")).toString();
        QJsonArray reasons = data.value(ml("reasons")).toArray();
        // Reasons stored with the item win; they are derived from the review flag and the author
        // only when none are stored.
        if (reasons.isEmpty()) {
            if (data.value(ml("reviewRequested")).toBool()) reasons.append(ml("review_requested"));
            if (data.value(ml("author")).toString() == login) reasons.append(ml("authored"));
        }
        // Added even to stored reasons, so that an item from a repository chosen in the settings
        // carries it into the feed. The contains check avoids a duplicate.
        if (inList(repos, repo) && !reasons.contains(ml("subscribed"))) reasons.append(ml("subscribed"));
        bool wanted = false;
        for (const QJsonValue r : std::as_const(reasons)) {
            const QString reason = r.toString();
            // One accepted reason is enough. With default settings "assigned" and
            // "review_requested" count, "authored" and mentions do not: an item whose only reason
            // is "authored" is left out. A stored "subscribed" counts only while its repository is
            // in the settings.
            wanted = wanted || (reason == ml("assigned") && wants("assigned", true)) ||
                     (reason == ml("review_requested") && wants("reviewRequested", true)) ||
                     (reason == ml("authored") && wants("authored", false)) ||
                     ((reason == ml("mention") || reason == ml("mentioned")) && wants("mentioned", false)) ||
                     (reason == ml("subscribed") && inList(repos, repo));
        }
        const std::string id = "gh_" + row.text(0);
        // A closed item the user saw stays mirrored, closed.
        const bool closed = data.value(ml("state")).toString() == ml("closed");
        // The key must match the one publish builds, such as "<externalId>|gh_12". This runs
        // before publish, so it sees the feed as it stood before this run. An open item that is no
        // longer wanted gets no such exception and is tombstoned.
        if (!wanted && !(closed && m_server.db().one("SELECT 1 FROM feed_items WHERE user_id = ? AND collection = "
                                                     "'githubItems' AND item_id = ? AND deleted = 0",
                                                     {c.userId, c.externalId + "|" + id})))
            continue;
        const int number = data.value(ml("number")).toInt();
        // Rows of type "pull" get the kind "pull"; others use their stored kind, or "issue"
        // without one. A state other than "closed" is reported as open.
        QJsonObject out{{ml("id"), mq(id)},
                        {ml("number"), number},
                        {ml("title"), data.value(ml("title"))},
                        {ml("url"), mq(m_server.baseUrl()) + ml("/_sim/github-web/") + repo + ml("/pull/") +
                                        QString::number(number)},
                        {ml("repo"), repo},
                        {ml("kind"), row.text(1) == "pull" ? ml("pull") : data.value(ml("kind")).toString(ml("issue"))},
                        {ml("state"), closed ? ml("closed") : ml("open")},
                        {ml("isDraft"), data.value(ml("draft")).toBool()},
                        {ml("authorLogin"), data.value(ml("author"))},
                        {ml("reasons"), reasons}};
        if (data.contains(ml("body"))) out.insert(ml("body"), data.value(ml("body")));
        items.emplace_back(id, out);
    }
    Broker::MirrorCounts counts;
    // Pull requests and other items are counted together as issues.
    counts.issues = publish(c, "githubItems", items);
    return counts;
}

Broker::MirrorCounts WorkMirrors::mirrorFireflies(const Broker::ConnectionRef& c) {
    std::vector<std::pair<std::string, QJsonObject>> items;
    for (const Row& row : m_server.db().query("SELECT id, data FROM sim_work WHERE provider = 'fireflies' AND "
                                              "scope = ? AND type = 'item' ORDER BY position, id",
                                              {c.externalId})) {
        QJsonObject data = parsed(row.text(1));
        // The stored JSON lacks the id, since addItems strips it and seedFireflies leaves it out,
        // so it is put back from the column. The other fields pass through unfiltered.
        data.insert(ml("itemId"), mq(row.text(0)));
        items.emplace_back(row.text(0), data);
    }
    Broker::MirrorCounts counts;
    counts.issues = publish(c, "firefliesItems", items);
    return counts;
}

void WorkMirrors::seedFireflies(const Broker::ConnectionRef& c) {
    Database& db = m_server.db();
    // One record of any type under this connection is enough to skip seeding, so a reconnect does
    // not overwrite items posted or changed since.
    if (db.one("SELECT 1 FROM sim_work WHERE provider = 'fireflies' AND scope = ?", {c.externalId})) return;
    const auto row = db.one("SELECT label, profile FROM connections WHERE id = ?", {c.id});
    const QJsonObject profile = row ? parsed(row->text(1)) : QJsonObject();
    // The profile's name is preferred, then the connection's label; with neither, the name is
    // empty and the first item gets no owner.
    const QString name = profile.value(ml("name")).toString(row ? mq(row->text(0)) : QString());
    const QString meeting = mq(isoTime(nowSeconds() - 3 * 3600));
    const QString transcript = ml("tr_") + mq(c.externalId);
    const QString url = mq(m_server.baseUrl()) + ml("/_sim/fireflies-web/view/") + transcript;
    // The three seeds cover the three owner cases: the connected user, somebody else, and nobody.
    // In the last case the "owner" key is omitted below.
    const struct {
        const char* id;
        const char* text;
        QString owner;
    } seeds[] = {{"ai_1", "Send the revised estimate to the client", name},
                 {"ai_2", "Book the design review room", ml("Jordan Lee")},
                 {"ai_3", "Share the meeting notes with the team", QString()}};
    int index = 0;
    for (const auto& s : seeds) {
        QJsonObject item{{ml("transcriptId"), transcript}, {ml("transcriptTitle"), ml("Weekly planning")},
                         {ml("meetingAt"), meeting},       {ml("transcriptUrl"), url},
                         {ml("text"), ml(s.text)},         {ml("index"), index}};
        if (!s.owner.isEmpty()) item.insert(ml("owner"), s.owner);
        // The index doubles as the position, so the mirror's ORDER BY lists the seeds as 0, 1, 2.
        db.run(
            "INSERT OR REPLACE INTO sim_work (provider, scope, type, id, position, data) VALUES "
            "('fireflies', ?, 'item', ?, ?, ?)",
            {c.externalId, std::string(s.id), std::int64_t(index), compact(item)});
        ++index;
    }
}

void WorkMirrors::controlRoutes() {
    // The row supplies the user id that connectionOf needs; failure at either step answers 404.
    const auto connectionFor = [this](const std::string& provider, const std::string& externalId) {
        const auto row = m_server.db().one("SELECT user_id FROM connections WHERE provider = ? AND external_id = ?",
                                           {provider, externalId});
        if (!row) throw HttpError(404, "not_found", "No such connection.");
        std::optional<Broker::ConnectionRef> c = m_broker.connectionOf(row->text(0), provider, externalId);
        if (!c) throw HttpError(404, "not_found", "No such connection.");
        return *c;
    };
    // Captured by value, as addItems is in the routes below: the handlers run after controlRoutes
    // has returned, when references to its locals would dangle.
    const auto addItems = [this, connectionFor](const std::string& provider, const char* type, const char* idKey,
                                                const httplib::Request& req, httplib::Response& res) {
        const QJsonObject body = jsonBody(req);
        const std::string externalId = requireString(body, "externalId");
        // Resolved before the first write, so an unknown connection leaves sim_work untouched.
        const Broker::ConnectionRef c = connectionFor(provider, externalId);
        Database& db = m_server.db();
        // A missing or non-array "items" gives no iterations; the request still mirrors the
        // connection and succeeds.
        for (const QJsonValue v : body.value(ml("items")).toArray()) {
            QJsonObject item = v.toObject();
            const std::string id = ms(item.value(ml(idKey)).toString());
            if (id.empty()) throw HttpError(400, "bad_request", std::string("Every item needs \"") + idKey + "\".");
            // The id lives in its own column, and the mirrors read it from there.
            item.remove(ml(idKey));
            // An existing record has its data replaced whole, not merged, and keeps its position.
            // Only when no row matched is one inserted, behind the connection's records of every
            // type: after the Fireflies seeds at 0 to 2 the next gets 3, and the first record of
            // an empty connection gets 1.
            if (db.run("UPDATE sim_work SET data = ? WHERE provider = ? AND scope = ? AND type = ? AND id = ?",
                       {compact(item), provider, externalId, std::string(type), id}) == 0)
                db.run(
                    "INSERT INTO sim_work (provider, scope, type, id, position, data) VALUES (?, ?, ?, ?, "
                    "(SELECT COALESCE(MAX(position), 0) + 1 FROM sim_work WHERE provider = ? AND scope = ?), ?)",
                    {provider, externalId, std::string(type), id, provider, externalId, compact(item)});
        }
        // Mirrored once after the loop, so a single pass publishes the whole batch.
        m_broker.mirror(c);
        sendNoContent(res);
    };
    m_dev.route("POST", "/_dev/sim/github/items",
                [addItems](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    addItems("github", "item", "id", req, res);
                });
    m_dev.route("POST", "/_dev/sim/fireflies/items",
                [addItems](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    addItems("fireflies", "item", "itemId", req, res);
                });
    m_dev.route("POST", "/_dev/sim/mirror",
                [this, connectionFor](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject body = jsonBody(req);
                    // Writes no records itself; it lets changes already made to sim_work or to the
                    // connection's settings reach the feed.
                    m_broker.mirror(connectionFor(requireString(body, "provider"), requireString(body, "externalId")));
                    sendNoContent(res);
                });
}

}  // namespace devserver
