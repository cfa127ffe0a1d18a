/*
 * Serves the assistant's HTTP API and the control routes that seed it, both working on the same
 * SQLite tables. Actions and items are stored as whole JSON documents, with a few columns beside
 * them (day, state, claim, order) for the queries to filter and sort on. A public route
 * authenticates the caller, refuses when the assistant is switched off, reads or changes rows, and
 * after most changes announces them through the feed so that clients read again. Routes that read
 * a document, change it and write it back do so in one transaction and notify after the commit.
 * The constructor creates the tables before it registers any route.
 */
#include "Assistant.h"

#include "Support/WireKeys.h"
#include "Text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace devserver {

namespace {

// A sample day's times: "@-8m" or "@-2h" from now, "@0d 14:00" (or "@1d …") on the
// day and the next in `zone`; anything else as it stands.
QJsonValue sampleTimes(const QJsonValue& v, const QDateTime& now, const QDate& date, const QTimeZone& zone) {
    // Arrays and objects are walked recursively and rebuilt as copies, so a time is found at any
    // depth and the input stays as it was.
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& e : v.toArray()) out.append(sampleTimes(e, now, date, zone));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out = v.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) it.value() = sampleTimes(it.value(), now, date, zone);
        return out;
    }
    // toString gives an empty text for numbers, booleans and null; the isString test on the next
    // line sends those back unchanged.
    const QString text = v.toString();
    if (!v.isString() || !text.startsWith(u'@')) return v;
    // Built once and shared by later calls. Both patterns are anchored at each end, so a sentence
    // that merely starts with "@-8m" is left alone.
    static const QRegularExpression ago(QStringLiteral("^@-(\\d+)([mh])$")),
        onDay(QStringLiteral("^@(\\d+)d (\\d\\d):(\\d\\d)$"));
    QDateTime at;
    // "@-2h" becomes now minus 2 * 3600 = 7200 seconds, "@-8m" now minus 480. "@1d 09:30" is the
    // day after `date` at 09:30 on the wall clock of `zone`, so in a zone two hours ahead of UTC
    // it ends up as 07:30 UTC.
    if (const QRegularExpressionMatch m = ago.match(text); m.hasMatch())
        at = now.addSecs(-m.captured(1).toLongLong() * (m.captured(2) == QStringLiteral("h") ? 3600 : 60));
    else if (const QRegularExpressionMatch d = onDay.match(text); d.hasMatch())
        at = QDateTime(date.addDays(d.captured(1).toInt()), QTime(d.captured(2).toInt(), d.captured(3).toInt()), zone);
    else return v;
    // Both forms leave as UTC text in whole seconds, whatever zone they were worked out in.
    return at.toUTC().toString(Qt::ISODate);
}

// QJsonObject keeps its keys sorted, so equal objects give equal text.
std::string serialized(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

// The statuses a client may set with PATCH; that route turns down any other word with a 400.
const std::vector<std::string>& actionStatuses() {
    static const std::vector<std::string> all{"pending",  "proposed", "applied", "accepted",
                                              "declined", "undone",   "failed"};
    return all;
}

// Does an If-None-Match header name this tag? (a list and weak tags allowed)
bool tagMatches(const std::string& header, const std::string& etag) {
    size_t i = 0;
    // The last piece sets i to size + 1, which ends the loop. An empty header is looked at once,
    // as one empty piece, and matches no quoted tag.
    while (i <= header.size()) {
        size_t j = header.find(',', i);
        if (j == std::string::npos) j = header.size();
        std::string tag = header.substr(i, j - i);
        // For a blank piece find_first_not_of gives npos and everything is erased; the next line
        // then computes npos + 1 = 0 and erases from the start of an empty string, which is
        // allowed.
        tag.erase(0, tag.find_first_not_of(" \t"));
        tag.erase(tag.find_last_not_of(" \t") + 1);
        // Weak and strong tags compare alike here: W/"abc" is cut to "abc" with its quotes, the
        // form dayTag returns.
        if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
        if (tag == etag) return true;
        i = j + 1;
    }
    return false;
}

// The day's tag: a brief made on request says when it was made, and that second
// alone does not make the day new (a second request a moment later gets 304).
std::string dayTag(QByteArray body) {
    // The search runs over raw bytes, so it finds the key only in compact JSON, with no space
    // after the colon.
    static const QByteArray key = QByteArrayLiteral("\"generatedAt\":\"");
    // Cuts out the time but leaves the key and both quotes, for every occurrence. Bytes before
    // `at` do not move, so going on from at + 1 misses nothing. The body came in by value, so the
    // caller still sends the real time.
    for (qsizetype at = body.indexOf(key); at >= 0; at = body.indexOf(key, at + 1)) {
        const qsizetype from = at + key.size();
        const qsizetype to = body.indexOf('"', from);
        if (to < 0) break;
        body.remove(from, to - from);
    }
    // The first 32 hex digits stand for 16 bytes of the hash. The quotes belong to the tag, and
    // tagMatches compares with them included.
    return "\"" + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32).toStdString() + "\"";
}

}  // namespace

// The handlers registered here capture `this`, so the object must stay alive and in place for as
// long as the server can call them.
Assistant::Assistant(DevServer& server, DevControl& dev, Accounts& accounts, Feed& feed, Calendars& calendars)
    : m_server(server), m_dev(dev), m_accounts(accounts), m_feed(feed), m_calendars(calendars) {
    Database& db = server.db();
    // IF NOT EXISTS lets the server start again on a database it already filled. Keys begin with
    // user_id, so two users can hold the same item or action id, and the ON CONFLICT clauses
    // further down depend on these keys. In assistant_days a brief of SQL NULL means none was ever
    // set, while the text "null" means it was set to no brief.
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS assistant_actions (
            user_id TEXT NOT NULL, id TEXT NOT NULL, day TEXT NOT NULL, origin TEXT NOT NULL,
            seq INTEGER NOT NULL, claimed_by TEXT, data TEXT NOT NULL, PRIMARY KEY (user_id, id));
        CREATE TABLE IF NOT EXISTS assistant_items (
            user_id TEXT NOT NULL, id TEXT NOT NULL, day TEXT NOT NULL, origin TEXT NOT NULL,
            state TEXT NOT NULL, seq INTEGER NOT NULL, data TEXT NOT NULL, thread TEXT, summary TEXT,
            PRIMARY KEY (user_id, id));
        CREATE TABLE IF NOT EXISTS assistant_days (
            user_id TEXT NOT NULL, day TEXT NOT NULL, brief TEXT, derived INTEGER NOT NULL DEFAULT 1,
            handled_count INTEGER, scanned_count INTEGER, PRIMARY KEY (user_id, day));
        CREATE TABLE IF NOT EXISTS assistant_users (user_id TEXT PRIMARY KEY, enabled INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS assistant_ignored (user_id TEXT NOT NULL, ref TEXT NOT NULL, PRIMARY KEY (user_id, ref));
        CREATE TABLE IF NOT EXISTS assistant_threads (
            user_id TEXT NOT NULL, day TEXT NOT NULL, id TEXT NOT NULL, PRIMARY KEY (user_id, day));
        CREATE TABLE IF NOT EXISTS assistant_messages (
            user_id TEXT NOT NULL, thread_id TEXT NOT NULL, seq INTEGER NOT NULL, data TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS assistant_scripts (seq INTEGER PRIMARY KEY AUTOINCREMENT, rule TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS assistant_counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS assistant_read_failures (
            item_id TEXT NOT NULL, read TEXT NOT NULL, status INTEGER NOT NULL, code TEXT NOT NULL,
            PRIMARY KEY (item_id, read));
    )");
    // Empties the tables but keeps them. A table added above belongs in this list too, or its rows
    // outlive a reset. With the counters gone, ids start again at 1. `db` refers to the server's
    // database, not to a local object, so the callback can use it after the constructor returns.
    dev.onReset([&db] {
        for (const char* table : {"assistant_actions", "assistant_items", "assistant_days", "assistant_users",
                                  "assistant_ignored", "assistant_threads", "assistant_messages", "assistant_scripts",
                                  "assistant_counters", "assistant_read_failures"})
            db.run(std::string("DELETE FROM ") + table);
    });
    // refuseWhenOff looks up "assistant" by this name and compares with "off", so the name and the
    // choices must stay in step with it.
    Knobs& knobs = dev.knobs();
    knobs.declare("assistant", Knobs::Kind::choice, l("on"), {"on", "off"});
    knobs.declare("dailyLimit", Knobs::Kind::flag, false);
    knobs.declare("assistantEventDelayMs", Knobs::Kind::seconds, 0);
    // Turns have a pool apart from the sync streams; one turn a user at a time.
    server.longLived("POST", "/v1/assistant/turn", kTurnPool);
    // Registered last, once the tables and knobs the handlers use are there.
    publicRoutes();
    controlRoutes();
}

// ---- storage -------------------------------------------------------------------------------------

std::string Assistant::nextId(const std::string& prefix) {
    Database& db = m_server.db();
    // Held over both statements, so no other thread can raise the counter between the update and
    // the read and leave two callers with one id.
    auto guard = db.lock();
    db.run(
        "INSERT INTO assistant_counters (name, value) VALUES (?, 1) "
        "ON CONFLICT(name) DO UPDATE SET value = value + 1",
        {prefix});
    // Each prefix counts for itself: the first "act" gives act-1, the next act-2, while the first
    // "thread" is still thread-1. The row was written just above, so the result can be used
    // without a check.
    return prefix + "-" +
           std::to_string(db.one("SELECT value FROM assistant_counters WHERE name = ?", {prefix})->integer(0));
}

// Callers commit first: a client that reads again on this signal must find the new rows.
void Assistant::notify(const std::string& userId) { m_feed.announce(userId, {"assistant"}, {}); }

void Assistant::refuseWhenOff() const {
    // Read on every call, so turning the knob works from the next request on. Routes call this
    // after authenticate, so a bad token still gets its 401 while the assistant is off.
    if (m_dev.knobs().choice("assistant") == "off")
        throw HttpError(503, "assistant_unavailable", "Plenwick is off on the server.");
}

std::optional<QJsonObject> Assistant::action(const std::string& userId, const std::string& id, std::string* claimedBy) {
    const auto row =
        m_server.db().one("SELECT data, claimed_by FROM assistant_actions WHERE user_id = ? AND id = ?", {userId, id});
    if (!row) return std::nullopt;
    // An action nobody claimed gives an empty string. When there is no such action the caller's
    // variable is not touched.
    if (claimedBy) *claimedBy = row->optText(1).value_or("");
    return parsed(row->text(0));
}

void Assistant::storeAction(const std::string& userId, const std::string& day, const std::string& origin,
                            const QJsonObject& action, bool replace) {
    Database& db = m_server.db();
    // Keeps the MAX(seq) query and the insert together, so two threads cannot take the same seq.
    auto guard = db.lock();
    const std::string id = action.value(wirekeys::id).toString().toStdString();
    // One more than the user's highest so far, or 1 for the first action. Lists sort by it, so
    // they show actions in the order they were first stored.
    const std::int64_t seq =
        db.one("SELECT COALESCE(MAX(seq), 0) + 1 FROM assistant_actions WHERE user_id = ?", {userId})->integer(0);
    // Replacing leaves seq and claimed_by out of the update, so the action keeps its place in the
    // list and its claim. Without replace, an id already stored stays exactly as it is, including
    // the status the user gave it.
    if (replace)
        db.run(
            "INSERT INTO assistant_actions (user_id, id, day, origin, seq, data) VALUES (?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(user_id, id) DO UPDATE SET day = excluded.day, origin = excluded.origin, data = excluded.data",
            {userId, id, day, origin, seq, serialized(action)});
    else
        db.run(
            "INSERT OR IGNORE INTO assistant_actions (user_id, id, day, origin, seq, data) VALUES (?, ?, ?, ?, ?, ?)",
            {userId, id, day, origin, seq, serialized(action)});
}

void Assistant::storeItem(const std::string& userId, const std::string& day, const std::string& origin,
                          const std::string& state, const QJsonObject& item) {
    Database& db = m_server.db();
    // Held for the same reason as in storeAction: seq is read first and used in the insert.
    auto guard = db.lock();
    const std::string id = item.value(wirekeys::id).toString().toStdString();
    // Used for new rows only. When the id exists, neither statement below changes seq, thread or
    // summary, so the item keeps its place and any text set for it. A derived item also keeps its
    // first day and origin.
    const std::int64_t seq =
        db.one("SELECT COALESCE(MAX(seq), 0) + 1 FROM assistant_items WHERE user_id = ?", {userId})->integer(0);
    // A derived item keeps the state the user gave it (dismissed, say); a seeded one takes the given state.
    db.run(
        origin == "derived"
            ? "INSERT INTO assistant_items (user_id, id, day, origin, state, seq, data) VALUES (?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT(user_id, id) DO UPDATE SET data = excluded.data"
            : "INSERT INTO assistant_items (user_id, id, day, origin, state, seq, data) VALUES (?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT(user_id, id) DO UPDATE SET day = excluded.day, origin = excluded.origin, "
              "state = excluded.state, data = excluded.data",
        {userId, id, day, origin, state, seq, serialized(item)});
}

std::string Assistant::threadOf(const std::string& userId, const std::string& day, bool create) {
    Database& db = m_server.db();
    // Covers the lookup and the insert, so two requests for the same day cannot both find no
    // thread and both create one. nextId takes the lock again on the same thread, so it must
    // remain re-entrant.
    auto guard = db.lock();
    if (const auto row = db.one("SELECT id FROM assistant_threads WHERE user_id = ? AND day = ?", {userId, day}))
        return row->text(0);
    // An empty id means the day has no thread; callers that pass false must check for it.
    if (!create) return {};
    const std::string id = nextId("thread");
    db.run("INSERT INTO assistant_threads (user_id, day, id) VALUES (?, ?, ?)", {userId, day, id});
    return id;
}

void Assistant::addMessage(const std::string& userId, const std::string& threadId, const QJsonObject& message) {
    Database& db = m_server.db();
    auto guard = db.lock();
    // Counts over all the user's threads, not for each one. If one thread holds 1 and 2 and
    // another gets 3, the next message of the first is 4: gaps appear, but the order within a
    // thread holds.
    const std::int64_t seq =
        db.one("SELECT COALESCE(MAX(seq), 0) + 1 FROM assistant_messages WHERE user_id = ?", {userId})->integer(0);
    db.run("INSERT INTO assistant_messages (user_id, thread_id, seq, data) VALUES (?, ?, ?, ?)",
           {userId, threadId, seq, serialized(message)});
}

// ---- routes -------------------------------------------------------------------------------------

void Assistant::publicRoutes() {
    Router& r = m_server.router();
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    using Params = const RouteParams&;

    r.add("GET", "/v1/assistant/today", [this](Req req, Res res, Params) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        // The whole day is built even when the answer will be 304, because the tag is computed
        // from the body. An unchanged day saves the transfer, not the work.
        const QByteArray body = todayBody(caller.userId, dayOf(req));
        const std::string etag = dayTag(body);
        // Set before the comparison, so the 304 carries the tag as well as the 200.
        res.set_header("ETag", etag);
        if (req.has_header("If-None-Match") && tagMatches(req.get_header_value("If-None-Match"), etag)) {
            res.status = 304;
            return;
        }
        res.status = 200;
        res.set_content(body.toStdString(), "application/json");
    });

    r.add("GET", "/v1/assistant/handled", [this](Req req, Res res, Params) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        QJsonArray items;
        // A day without handled items gives an empty list with 200, not a 404.
        for (const Row& row : m_server.db().query(
                 "SELECT data FROM assistant_items WHERE user_id = ? AND day = ? AND state = 'handled' ORDER BY seq",
                 {caller.userId, dayOf(req).key()}))
            items.append(parsed(row.text(0)));
        sendJson(res, 200, QJsonObject{{wirekeys::items, items}});
    });

    r.add("PATCH", "/v1/assistant/actions/:id", [this](Req req, Res res, Params p) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        const QJsonObject body = jsonBody(req);
        const std::string status = requireString(body, wirekeys::status);
        // Checked before the transaction opens, so an unknown status never touches the database.
        if (std::find(actionStatuses().begin(), actionStatuses().end(), status) == actionStatuses().end())
            throw HttpError(400, "bad_request", "Unknown status.");
        Database& db = m_server.db();
        // The stored document is read, changed and written back whole. Without one transaction
        // around this, two updates at once could each write their own copy and one change would be
        // lost. A throw further down skips the commit.
        Transaction tx(db);
        std::optional<QJsonObject> a = action(caller.userId, p["id"]);
        if (!a) throw HttpError(404, "unknown_action", "No such action.");
        a->insert(wirekeys::status, q(status));
        // An error that is not a string is ignored, while a "result" of the wrong shape is
        // refused. Fields the body leaves out keep their stored values.
        if (body.value(wirekeys::error).isString()) a->insert(wirekeys::error, body.value(wirekeys::error));
        if (body.contains(wirekeys::result)) {
            const QJsonValue result = body.value(wirekeys::result);
            if (!result.isObject()) throw HttpError(400, "bad_request", "\"result\" must be an object of strings.");
            // An empty object passes, since there is no value to object to.
            for (const QJsonValue& v : result.toObject())
                if (!v.isString()) throw HttpError(400, "bad_request", "\"result\" must be an object of strings.");
            a->insert(wirekeys::result, result);
        }
        // The flag set by the pending-undo control route ends once the undo is done.
        if (status == "undone") a->remove(wirekeys::pendingUndo);
        db.run("UPDATE assistant_actions SET data = ? WHERE user_id = ? AND id = ?",
               {serialized(*a), caller.userId, p["id"]});
        // A card whose proposal the user took is answered: later reads of the day no longer list it.
        if (status == "accepted") {
            const QString actionId = QString::fromStdString(p["id"]);
            // Empty when the action names no item; the test for that below keeps an item without
            // an id from matching by accident.
            const QString itemId = a->value(wirekeys::triageItemId).toString();
            // Looks at the user's open cards of every day, since the action may belong to a card
            // from another day than today.
            for (const Row& row :
                 db.query("SELECT id, data FROM assistant_items WHERE user_id = ? AND state = 'needs_you'",
                          {caller.userId})) {
                const QJsonObject item = parsed(row.text(1));
                bool offers = !itemId.isEmpty() && item.value(wirekeys::id).toString() == itemId;
                // A card counts as answered when the action points to it or when one of its
                // choices points to the action. Accepting act-3 with triageItemId "mail-7" closes
                // mail-7 and also any open card with a choice whose actionId is act-3.
                for (const QJsonValue& choice : item.value(wirekeys::choices).toArray())
                    offers = offers || choice.toObject().value(wirekeys::actionId).toString() == actionId;
                if (offers)
                    db.run("UPDATE assistant_items SET state = 'answered' WHERE user_id = ? AND id = ?",
                           {caller.userId, row.text(0)});
            }
        }
        tx.commit();
        notify(caller.userId);
        sendJson(res, 200, *a);
    });

    r.add("POST", "/v1/assistant/actions/:id/claim", [this](Req req, Res res, Params p) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        const QJsonObject body = jsonBody(req);
        const std::string device = requireString(body, wirekeys::deviceId);
        Database& db = m_server.db();
        // The check of the current claim and the new claim must be one step, or two computers
        // could both see the action free and both carry it out.
        Transaction tx(db);
        std::string claimedBy;
        const std::optional<QJsonObject> a = action(caller.userId, p["id"], &claimedBy);
        // A 404 would make the Mac perform an action the server does not know.
        if (!a) throw HttpError(409, "unknown_action", "No such action.");
        const QString status = a->value(wirekeys::status).toString();
        // These two statuses are final for a claim, even for the device that already holds it.
        if (status == l("declined") || status == l("undone"))
            throw HttpError(409, "not_claimable", "That action can no longer be carried out.");
        // The same device may claim again, so a repeated request does no harm. Another device gets
        // 409 until the status is "failed" and can then take over.
        if (!claimedBy.empty() && claimedBy != device && status != l("failed"))
            throw HttpError(409, "claimed_elsewhere", "Another computer is carrying that out.");
        // The claim lives in its own column, so the document sent back does not show who holds it.
        db.run("UPDATE assistant_actions SET claimed_by = ? WHERE user_id = ? AND id = ?",
               {device, caller.userId, p["id"]});
        tx.commit();
        sendJson(res, 200, *a);
    });

    r.add("POST", "/v1/assistant/actions/:id/another-time", [this](Req req, Res res, Params p) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        // Without a "tz" parameter the new time is worked out in UTC.
        const std::string tz = req.has_param("tz") ? req.get_param_value("tz") : "UTC";
        const QJsonObject answer = anotherTime(caller.userId, p["id"], zoneOf(tz));
        notify(caller.userId);
        sendJson(res, 200, answer);
    });

    r.add("POST", "/v1/assistant/ignore", [this](Req req, Res res, Params) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        const std::string ref = requireString(jsonBody(req), wirekeys::ref);
        // Ignoring the same ref twice leaves one row and answers 204 both times.
        m_server.db().run("INSERT OR IGNORE INTO assistant_ignored (user_id, ref) VALUES (?, ?)", {caller.userId, ref});
        notify(caller.userId);
        sendNoContent(res);
    });

    r.add("POST", "/v1/assistant/triage/:id/dismiss", [this](Req req, Res res, Params p) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        // The item is marked, not deleted: storeItem keeps the state of an existing row when a
        // derived item is stored again, so a dismissed card does not come back that way. An id
        // that matches nothing still gets 204.
        m_server.db().run("UPDATE assistant_items SET state = 'dismissed' WHERE user_id = ? AND id = ?",
                          {caller.userId, p["id"]});
        notify(caller.userId);
        sendNoContent(res);
    });

    // A read of an item's source: the seeded answer, else one made from the item.
    const auto read = [this](const httplib::Request& req, const std::string& itemId, const std::string& kind) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        Database& db = m_server.db();
        // A failure set for this item wins over one set for every item; one for this read over one for both.
        if (const auto f = db.one("SELECT status, code FROM assistant_read_failures WHERE item_id IN (?, '') "
                                  "AND read IN (?, '') ORDER BY length(item_id) DESC, length(read) DESC LIMIT 1",
                                  {itemId, kind}))
            throw HttpError(int(f->integer(0)), f->text(1), "That read failed on purpose.");
        // Finds the item in whatever state or day it is, so handled and dismissed ones can still
        // be read.
        const auto row = db.one("SELECT data, thread, summary FROM assistant_items WHERE user_id = ? AND id = ?",
                                {caller.userId, itemId});
        if (!row) throw HttpError(404, "not_found", "No such item.");
        return std::make_tuple(parsed(row->text(0)), row->optText(1), row->optText(2));
    };

    // The handler copies `read`, because the local lambda is gone once publicRoutes returns.
    r.add("GET", "/v1/assistant/triage/:id/full", [read](Req req, Res res, Params p) {
        const auto [item, thread, summary] = read(req, p["id"], "full");
        // A seeded thread is sent as it was stored, with nothing added from the item.
        if (thread) return sendJson(res, 200, parsed(*thread));
        // Otherwise the item becomes a thread of one message, with its "meta" as the author and
        // its title as the text.
        QJsonObject made{
            {wirekeys::id, item.value(wirekeys::id)},
            {wirekeys::source, item.value(wirekeys::source).toString(l("other"))},
            {wirekeys::title, item.value(wirekeys::title).toString()},
            {wirekeys::truncated, false},
            {wirekeys::messages, QJsonArray{QJsonObject{{wirekeys::author, item.value(wirekeys::meta).toString()},
                                                        {wirekeys::text, item.value(wirekeys::title).toString()},
                                                        {wirekeys::you, false}}}}};
        // Added only when the item has one, so the answer leaves the key out instead of sending
        // null.
        if (item.contains(wirekeys::url)) made.insert(wirekeys::url, item.value(wirekeys::url));
        // Replaces the message list with the same single message plus its time; it does not add a
        // second message.
        if (item.contains(wirekeys::at))
            made[wirekeys::messages] = QJsonArray{QJsonObject{{wirekeys::author, item.value(wirekeys::meta).toString()},
                                                              {wirekeys::at, item.value(wirekeys::at)},
                                                              {wirekeys::text, item.value(wirekeys::title).toString()},
                                                              {wirekeys::you, false}}};
        sendJson(res, 200, made);
    });

    r.add("POST", "/v1/assistant/triage/:id/summarize", [read](Req req, Res res, Params p) {
        const auto [item, thread, summary] = read(req, p["id"], "summarize");
        // A seeded summary wins. Otherwise the title "Budget review" with the meta "Mail" gives
        // "Budget review (Mail)."; with no meta the brackets go too and it reads "Budget review."
        const QString text = summary ? q(*summary)
                                     : item.value(wirekeys::title).toString() +
                                           (item.value(wirekeys::meta).toString().isEmpty()
                                                ? QString()
                                                : l(" (") + item.value(wirekeys::meta).toString() + l(")")) +
                                           l(".");
        sendJson(res, 200, QJsonObject{{wirekeys::summary, text}});
    });

    r.add("DELETE", "/v1/assistant/thread", [this](Req req, Res res, Params) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        Database& db = m_server.db();
        Transaction tx(db);
        // Passing false matters: clearing a day that has no thread must not create one. That case
        // still commits, notifies and answers 204.
        const std::string threadId = threadOf(caller.userId, dayOf(req).key(), false);
        if (!threadId.empty()) {
            // Messages and thread go in one transaction, so no messages stay behind under a
            // deleted thread. The counter is not turned back, so a later thread gets a new id.
            db.run("DELETE FROM assistant_messages WHERE user_id = ? AND thread_id = ?", {caller.userId, threadId});
            db.run("DELETE FROM assistant_threads WHERE user_id = ? AND id = ?", {caller.userId, threadId});
        }
        tx.commit();
        notify(caller.userId);
        sendNoContent(res);
    });

    r.add("POST", "/v1/assistant/find-time", [this](Req req, Res res, Params) {
        const Accounts::Caller caller = m_accounts.authenticate(req);
        refuseWhenOff();
        sendJson(res, 200, findTimePlan(caller.userId, jsonBody(req)));
    });

    // The path must stay the same as the one given to longLived in the constructor, which assigns
    // turns their own pool.
    r.add("POST", "/v1/assistant/turn", [this](Req req, Res res, Params) { turn(req, res); });
}

QJsonObject Assistant::sampleDay(const QDateTime& now, const QDate& date, const QTimeZone& zone) {
    // A Qt resource compiled into the program, so the sample day does not depend on the working
    // directory.
    QFile file(QStringLiteral(":/devserver/assistant-sample-day.json"));
    if (!file.open(QIODevice::ReadOnly)) throw HttpError(500, "internal", "The sample day is missing.");
    // Times are replaced throughout the document, in threads and actions as much as in items.
    return sampleTimes(QJsonDocument::fromJson(file.readAll()).object(), now, date, zone).toObject();
}

void Assistant::controlRoutes() {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    using Params = const RouteParams&;
    // Accepts an id or an e-mail address in "user" and gives back the id that the tables are keyed
    // by.
    const auto userOf = [this](const QJsonObject& body) {
        const auto userId = m_accounts.findUser(requireString(body, "user"));
        if (!userId) throw HttpError(404, "not_found", "No such user.");
        return *userId;
    };
    // Parsing the date and printing it again checks it and gives each day a single spelling, which
    // matters because days are compared as text.
    const auto dayKey = [](const QJsonObject& body) {
        const QDate date = QDate::fromString(q(requireString(body, "date")), Qt::ISODate);
        if (!date.isValid()) throw HttpError(400, "bad_request", "\"date\" must be yyyy-MM-dd.");
        return date.toString(Qt::ISODate).toStdString();
    };

    // The helpers are copied into each handler, as they are locals of controlRoutes and the
    // handlers outlive it.
    m_dev.route("POST", "/_dev/assistant/day", [this, userOf, dayKey](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const std::string userId = userOf(body);
        const std::string day = dayKey(body);
        Database& db = m_server.db();
        Transaction tx(db);
        // Makes sure the row exists, since the updates below would otherwise change nothing. An
        // existing row keeps its values.
        db.run("INSERT OR IGNORE INTO assistant_days (user_id, day) VALUES (?, ?)", {userId, day});
        // A missing "brief" leaves the stored one alone. Sending null, or anything else that is
        // not an object, stores the text "null".
        if (body.contains(l("brief"))) {
            const QJsonValue brief = body.value(l("brief"));
            // null: no brief at all; an object: that brief.
            db.run("UPDATE assistant_days SET brief = ? WHERE user_id = ? AND day = ?",
                   {brief.isObject() ? serialized(brief.toObject()) : std::string("null"), userId, day});
        }
        // Only a real boolean changes the setting, so a request can set one field and leave the
        // others.
        if (body.value(l("derived")).isBool())
            db.run("UPDATE assistant_days SET derived = ? WHERE user_id = ? AND day = ?",
                   {std::int64_t(body.value(l("derived")).toBool()), userId, day});
        // This switch belongs to the user and holds for all days, although the request names one.
        if (body.value(l("enabled")).isBool())
            db.run(
                "INSERT INTO assistant_users (user_id, enabled) VALUES (?, ?) "
                "ON CONFLICT(user_id) DO UPDATE SET enabled = excluded.enabled",
                {userId, std::int64_t(body.value(l("enabled")).toBool())});
        tx.commit();
        notify(userId);
        sendNoContent(res);
    });

    m_dev.route("POST", "/_dev/assistant/triage", [this, userOf, dayKey](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const std::string userId = userOf(body);
        const std::string day = dayKey(body);
        // One state for all items of the request; seeding cards in two states takes two requests.
        const std::string state = body.value(l("state")).toString(l("needs_you")).toStdString();
        Database& db = m_server.db();
        Transaction tx(db);
        db.run("INSERT OR IGNORE INTO assistant_days (user_id, day) VALUES (?, ?)", {userId, day});
        for (const QJsonValue& v : body.value(l("items")).toArray()) {
            const QJsonObject item = v.toObject();
            // A bad item in the middle of the list ends the request before the commit, so the
            // items ahead of it are not kept either.
            if (!item.value(wirekeys::id).isString()) throw HttpError(400, "bad_request", "Each item needs an \"id\".");
            storeItem(userId, day, "seeded", state, item);
        }
        // Comes after the items, because an update reaches only rows that exist. The keys are item
        // ids and may also name items stored by an earlier request.
        const QJsonObject threads = body.value(l("threads")).toObject();
        for (auto it = threads.begin(); it != threads.end(); ++it)
            db.run("UPDATE assistant_items SET thread = ? WHERE user_id = ? AND id = ?",
                   {serialized(it.value().toObject()), userId, it.key().toStdString()});
        const QJsonObject summaries = body.value(l("summaries")).toObject();
        for (auto it = summaries.begin(); it != summaries.end(); ++it)
            db.run("UPDATE assistant_items SET summary = ? WHERE user_id = ? AND id = ?",
                   {it.value().toString().toStdString(), userId, it.key().toStdString()});
        // The column name is picked from two fixed words and never taken from the request, since a
        // column cannot be bound as a parameter. A count that is missing or not a number leaves
        // the stored one; 4.7 is stored as 4.
        for (const char* key : {"handledCount", "scannedCount"})
            if (body.value(l(key)).isDouble())
                db.run(std::string("UPDATE assistant_days SET ") +
                           (key == std::string("handledCount") ? "handled_count" : "scanned_count") +
                           " = ? WHERE user_id = ? AND day = ?",
                       {std::int64_t(body.value(l(key)).toDouble()), userId, day});
        tx.commit();
        notify(userId);
        sendNoContent(res);
    });

    m_dev.route("POST", "/_dev/assistant/actions", [this, userOf, dayKey](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const std::string userId = userOf(body);
        const std::string day = dayKey(body);
        Transaction tx(m_server.db());
        QJsonArray ids;
        for (const QJsonValue& v : body.value(l("actions")).toArray()) {
            QJsonObject a = v.toObject();
            // Actions without an id get act-1, act-2 and so on; the answer lists all ids in
            // request order, so the caller learns the new ones.
            if (!a.value(wirekeys::id).isString()) a.insert(wirekeys::id, q(nextId("act")));
            if (!a.contains(wirekeys::createdAt)) a.insert(wirekeys::createdAt, q(isoTime(nowSeconds())));
            // Storing an existing id again replaces its document but keeps its claim and its place
            // in the list.
            storeAction(userId, day, "seeded", a, true);
            ids.append(a.value(wirekeys::id));
        }
        tx.commit();
        notify(userId);
        sendJson(res, 200, QJsonObject{{l("ids"), ids}});
    });

    // The sample day of data/assistant-sample-day.json for a user's day, its times filled in.
    m_dev.route("POST", "/_dev/assistant/sample-day", [this, userOf, dayKey](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const std::string userId = userOf(body);
        const std::string day = dayKey(body);
        const QTimeZone zone = zoneOf(body.value(l("tz")).toString(l("UTC")).toStdString());
        // The text comes from dayKey, so it is already known to be a valid date.
        const QDate date = QDate::fromString(q(day), Qt::ISODate);
        const QJsonObject sample = sampleDay(QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc()), date, zone);
        Database& db = m_server.db();
        Transaction tx(db);
        db.run("INSERT OR IGNORE INTO assistant_days (user_id, day) VALUES (?, ?)", {userId, day});
        // Items are stored as "seeded", so loading the sample again also resets their state: a
        // card the user dismissed needs an answer once more.
        for (const char* list : {"triage", "handled"})
            for (const QJsonValue& v : sample.value(l(list)).toArray())
                storeItem(userId, day, "seeded", list == std::string("triage") ? "needs_you" : "handled", v.toObject());
        // Threads and summaries are attached to rows, so they have to follow the items here too.
        const QJsonObject threads = sample.value(l("threads")).toObject();
        for (auto it = threads.begin(); it != threads.end(); ++it)
            db.run("UPDATE assistant_items SET thread = ? WHERE user_id = ? AND id = ?",
                   {serialized(it.value().toObject()), userId, it.key().toStdString()});
        const QJsonObject summaries = sample.value(l("summaries")).toObject();
        for (auto it = summaries.begin(); it != summaries.end(); ++it)
            db.run("UPDATE assistant_items SET summary = ? WHERE user_id = ? AND id = ?",
                   {it.value().toString().toStdString(), userId, it.key().toStdString()});
        // Both counts are written every time, and one missing from the sample becomes 0. The
        // triage route, by contrast, leaves missing counts alone.
        db.run("UPDATE assistant_days SET handled_count = ?, scanned_count = ? WHERE user_id = ? AND day = ?",
               {std::int64_t(sample.value(l("handledCount")).toInt()),
                std::int64_t(sample.value(l("scannedCount")).toInt()), userId, day});
        for (const QJsonValue& v : sample.value(l("actions")).toArray())
            storeAction(userId, day, "seeded", v.toObject(), true);
        tx.commit();
        notify(userId);
        sendNoContent(res);
    });

    m_dev.route("GET", "/_dev/assistant/actions", [this](Req req, Res res, Params) {
        // A GET has no body to read, so the user comes from the query and userOf cannot be used.
        const auto userId = m_accounts.findUser(req.get_param_value("user"));
        if (!userId) throw HttpError(404, "not_found", "No such user.");
        QJsonArray out;
        // Lists the actions of all days in stored order, each with its day. The claim is added
        // from its column, as null when no device holds the action.
        for (const Row& row : m_server.db().query(
                 "SELECT data, claimed_by, day FROM assistant_actions WHERE user_id = ? ORDER BY seq", {*userId}))
            out.append(QJsonObject{{l("action"), parsed(row.text(0))},
                                   {l("claimedBy"), row.isNull(1) ? QJsonValue() : QJsonValue(q(row.text(1)))},
                                   {l("day"), q(row.text(2))}});
        sendJson(res, 200, QJsonObject{{l("actions"), out}});
    });

    m_dev.route("POST", "/_dev/assistant/scripts", [this](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const QJsonArray rules = body.value(l("rules")).toArray();
        // All rules or none: one without a "match" list throws before the commit, and those
        // inserted ahead of it are not kept.
        Transaction tx(m_server.db());
        for (const QJsonValue& v : rules) {
            if (!v.isObject() || !v.toObject().value(l("match")).isArray())
                throw HttpError(400, "bad_request", "Each rule needs a \"match\" list.");
            // Rules are added behind the ones already there and numbered in request order. They
            // carry no user id, and a reset removes them.
            m_server.db().run("INSERT INTO assistant_scripts (rule) VALUES (?)", {serialized(v.toObject())});
        }
        tx.commit();
        sendNoContent(res);
    });

    m_dev.route("POST", "/_dev/assistant/pending-undo", [this, userOf](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        const std::string userId = userOf(body);
        const std::string id = requireString(body, "actionId");
        // Reads the document and writes it back, so it needs the same protection as PATCH against
        // a change in between.
        Transaction tx(m_server.db());
        std::optional<QJsonObject> a = action(userId, id);
        if (!a) throw HttpError(404, "not_found", "No such action.");
        // Left out, the value counts as true. Sending false stores false and keeps the key,
        // whereas a PATCH to "undone" removes it.
        a->insert(wirekeys::pendingUndo, body.value(l("pendingUndo")).toBool(true));
        m_server.db().run("UPDATE assistant_actions SET data = ? WHERE user_id = ? AND id = ?",
                          {serialized(*a), userId, id});
        tx.commit();
        notify(userId);
        sendNoContent(res);
    });

    m_dev.route("POST", "/_dev/assistant/read-failure", [this](Req req, Res res, Params) {
        const QJsonObject body = jsonBody(req);
        // A missing status, or one that is not a number, becomes 0 and fails the range check
        // below.
        const int status = body.value(l("status")).toInt(0);
        if (status < 400 || status > 599) throw HttpError(400, "bad_request", "\"status\" must be 400 to 599.");
        const std::string read = body.value(l("read")).toString().toStdString();
        if (!read.empty() && read != "full" && read != "summarize")
            throw HttpError(400, "bad_request", "\"read\" must be \"full\" or \"summarize\".");
        // There is one failure for each pair of item and read, so setting it again replaces the
        // status and code. No user is stored with it: it applies to every user who reads an item
        // with that id.
        m_server.db().run(
            "INSERT OR REPLACE INTO assistant_read_failures (item_id, read, status, code) VALUES (?, ?, ?, ?)",
            {body.value(l("itemId")).toString().toStdString(), read, std::int64_t(status),
             body.value(l("error")).toString(l("failed")).toStdString()});
        sendNoContent(res);
    });
}

}  // namespace devserver
