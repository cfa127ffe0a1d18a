/*
 * Simulates the calendar services of Google and Microsoft Graph on top of SQL tables and mirrors
 * what they hold into the users' feed. A request's bearer token is turned into a connection, whose
 * lower-case external id names the account in sim_calendars and sim_events. Both services share
 * one internal event form, so recurrence, free/busy and the mirror work on that form, and each
 * route converts to or from its service's JSON. The simulator tables and the feed are separate
 * stores: a change made through a route here shows in the feed once the mirror runs for that
 * connection. Control routes under /_dev fill the same tables without a provider token.
 */
#include "Calendars.h"

#include "Crypto.h"
#include "SimEvents.h"
#include "Text.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <set>

namespace devserver {

namespace {

using sim::Span;

// The live items one calendar connection mirrored into a collection. A Google and an
// Outlook connection of the same address share the key prefix, so the provider in
// each item tells them apart (items from before that field are Google's).
std::vector<std::string> mirroredItems(Database& db, const std::string& userId, const std::string& externalId,
                                       const std::string& provider, const char* collection) {
    const std::string prefix = externalId + "|";
    std::vector<std::string> ids;
    // substr with "=" compares the prefix literally; with LIKE, a "_" or "%" in an address would
    // act as a wildcard and could pick up another account's items.
    for (const Row& row : db.query("SELECT item_id, data FROM feed_items WHERE user_id = ? AND collection = ? "
                                   "AND deleted = 0 AND substr(item_id, 1, ?) = ?",
                                   {userId, std::string(collection), std::int64_t(prefix.size()), prefix})) {
        const QJsonObject data = parsed(row.optText(1).value_or(std::string()));
        if (str(data.value(l("calendarProvider")).toString(l("google"))) == provider) ids.push_back(row.text(0));
    }
    // The ids are handed back as a finished list, so the callers can tombstone feed rows after
    // this query is done with the table.
    return ids;
}

// A refusal in the service's own words and shape.
struct FakeError {
    // Route code throws this and guarded turns it into an answer. It is meant for handlers wrapped
    // by guarded; the control routes throw HttpError instead.
    int status;
    // For Graph this becomes error.code. For Google it becomes both errors[0].reason and
    // error.status, while error.code is the HTTP number.
    std::string reason;
    std::string message;
};

// Selects whose error JSON a route answers with; it has no effect on successful answers.
enum class Face { google, graph };

// The same refusal looks different to each client: status 404 with reason "notFound" gives a
// Google client error.code 404 and errors[0].reason "notFound", while a Graph client gets the
// reason text itself in error.code and the number only as the HTTP status.
void sendFakeError(httplib::Response& res, Face face, int status, const std::string& reason,
                   const std::string& message) {
    if (face == Face::graph) {
        sendJson(res, status,
                 QJsonObject{{l("error"), QJsonObject{{l("code"), q(reason)}, {l("message"), q(message)}}}});
        return;
    }
    sendJson(res, status,
             QJsonObject{{l("error"), QJsonObject{{l("code"), status},
                                                  {l("message"), q(message)},
                                                  {l("errors"), QJsonArray{QJsonObject{{l("domain"), l("global")},
                                                                                       {l("reason"), q(reason)},
                                                                                       {l("message"), q(message)}}}},
                                                  {l("status"), q(reason)}}}});
}

// Wraps a route handler so that a refusal thrown at any depth inside it leaves as the provider's
// own error JSON. Exceptions of other types pass through to the caller.
Handler guarded(Face face, Handler handler) {
    // The handler is moved into the returned function, because that function is stored in the
    // router and runs long after this call has ended.
    return [face, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                const RouteParams& params) {
        try {
            handler(req, res, params);
        } catch (const FakeError& e) {
            sendFakeError(res, face, e.status, e.reason, e.message);
        } catch (const HttpError& e) {
            // Shared helpers such as storable throw HttpError with a code of the broker's own API.
            // A provider client would not know that code, so it is replaced by a general one of
            // the service; status and message are kept.
            sendFakeError(res, face, e.status, face == Face::graph ? "ErrorInvalidRequest" : "badRequest", e.message);
        }
    };
}

// A fake's request body, within the limits of what it may store.
QJsonObject body(const httplib::Request& req) {
    // The size is checked on the raw text, so that an oversized body is refused before any work
    // goes into parsing it.
    if (req.body.size() > kMaxDocumentBytes)
        throw FakeError{413, "requestTooLarge", "The request may hold at most 2 MB."};
    QJsonObject in;
    try {
        in = jsonBody(req);
    } catch (const HttpError& e) {
        // Caught here rather than left to guarded, so that unreadable JSON is reported as
        // "parseError" and not as the general bad request.
        throw FakeError{e.status, "parseError", e.message};
    }
    // Nesting can only be measured on the parsed object, so this check has to follow the parse.
    if (jsonDepth(in) > kMaxDocumentDepth)
        throw FakeError{400, "invalid",
                        "The request may nest at most " + std::to_string(kMaxDocumentDepth) + " levels deep."};
    return in;
}

// The stored text of what a simulator keeps: it goes on into the fakes' answers and
// the feed, so it must stay within the documents' limits.
std::string storable(const QJsonObject& o, const std::string& what) {
    // The request limits in body are not enough on their own, because what is stored is the
    // request merged with what was there. Several small updates can each add private properties
    // and together push an event over the limit. It throws HttpError since the control routes
    // store through here too; inside a provider route guarded translates it.
    if (jsonDepth(o) > kMaxDocumentDepth)
        throw HttpError(400, "too_deep",
                        what + " may nest at most " + std::to_string(kMaxDocumentDepth) + " levels deep.");
    std::string text = compact(o);
    if (text.size() > kMaxDocumentBytes) throw HttpError(413, "payload_too_large", what + " may hold at most 2 MB.");
    return text;
}

// Makes an id by mapping each random byte to one character. The alphabet size must not count the
// terminating zero of a string literal. Sizes that divide 256 give every character the same
// chance; others would favour the first ones.
std::string randomId(const char* alphabet, size_t alphabetSize, size_t length) {
    const std::string bytes = crypto::randomHex(length);  // 2 hex digits a byte
    std::string out;
    // Two hex digits make one index: "2a" is 42, and 42 % 32 is 10, which in an alphabet starting
    // with a to v picks "k".
    for (size_t i = 0; i < length; ++i) out += alphabet[std::stoi(bytes.substr(2 * i, 2), nullptr, 16) % alphabetSize];
    return out;
}

// Only a missing parameter takes the fallback. One that is present but unreadable is refused, so a
// client's mistyped time window does not silently become an unlimited one.
QDateTime queryTime(const httplib::Request& req, const char* key, const QDateTime& fallback) {
    if (!req.has_param(key)) return fallback;
    const QDateTime t = sim::parseRfc3339(q(req.get_param_value(key)));
    if (!t.isValid()) throw FakeError{400, "badRequest", std::string("\"") + key + "\" is not a date-time."};
    return t;
}

// A start or end as Google sends it: "date", or "dateTime" with an offset, Z, or a "timeZone" for local time.
QJsonObject googleTime(const QJsonValue& v, const char* key) {
    // A missing or non-object value reads as an empty object. It then has neither "date" nor a
    // usable "dateTime" and ends in the refusal at the bottom.
    const QJsonObject o = v.toObject();
    // "date" is looked at first, so a value that carries both forms makes an all-day event and its
    // "dateTime" is ignored.
    if (o.contains(l("date"))) {
        const QDate d = QDate::fromString(o.value(l("date")).toString(), l("yyyy-MM-dd"));
        if (!d.isValid()) throw FakeError{400, "invalid", std::string("Invalid \"") + key + "\" date."};
        return sim::day(d);
    }
    const QString text = o.value(l("dateTime")).toString();
    // A time that states its own offset is complete, and "timeZone" then plays no part in finding
    // the instant. The zone is consulted only when this parse fails.
    QDateTime t = sim::parseRfc3339(text);
    if (!t.isValid()) {
        // Local wall-clock time in the named zone.
        const QTimeZone zone(o.value(l("timeZone")).toString().toUtf8());
        t = QDateTime::fromString(text, Qt::ISODate);
        // Date and time are put together anew with the named zone, which keeps the clock reading.
        // Converting t instead would shift it by the offset of the machine's own zone. For example
        // 09:00 with "Europe/Berlin" in summer stays 09:00 there, which is 07:00 UTC. Without a
        // valid zone the instant is unknown and the value is refused.
        if (t.isValid() && zone.isValid()) t = QDateTime(t.date(), t.time(), zone);
        else t = QDateTime();
    }
    if (!t.isValid()) throw FakeError{400, "invalid", std::string("Invalid \"") + key + "\" time."};
    return sim::timed(t);
}

// A start or end as Graph sends it: {"dateTime": wall-clock time, "timeZone": "UTC" or an IANA zone}.
QDateTime graphInstant(const QJsonValue& v, const char* key) {
    const QJsonObject o = v.toObject();
    const QString text = o.value(l("dateTime")).toString();
    const QString zoneName = o.value(l("timeZone")).toString(l("UTC"));
    // Nineteen characters are exactly "2024-05-01T09:00:00". Cutting there drops the fraction that
    // Graph clients usually send, such as ".0000000", which this format would not accept. The zone
    // comes from "timeZone" alone.
    const QDateTime wall = QDateTime::fromString(text.left(19), l("yyyy-MM-dd'T'HH:mm:ss"));
    // A missing "timeZone" has already become UTC above. A name that Qt does not know gives an
    // invalid zone, and the check below refuses it instead of falling back.
    const QTimeZone zone = zoneName == l("UTC") ? QTimeZone::utc() : QTimeZone(zoneName.toUtf8());
    if (!wall.isValid() || !zone.isValid())
        throw FakeError{400, "ErrorInvalidRequest", std::string("Invalid \"") + key + "\" time."};
    // The result is always in UTC, so callers may compare two such values or store them without
    // looking at the zone the client used.
    return QDateTime(wall.date(), wall.time(), zone).toUTC();
}

// Runs on the finished internal event, not on the request. An update that moves only the start is
// therefore checked against the stored end.
void requireOrder(const QJsonObject& event) {
    // A missing or unreadable time gives no span and is refused in the same way as an end that is
    // equal to or before the start.
    const std::optional<Span> sp = sim::span(event);
    if (!sp || sp->end <= sp->start) throw FakeError{400, "timeRangeEmpty", "The specified time range is empty."};
}

// The providers whose mirror is registered in the constructor. The connect and remove callbacks
// and the control routes compare with these two names directly, so adding one here also means
// extending those checks.
const char* const kProviders[] = {"google", "microsoft"};

}  // namespace

// ---- set-up --------------------------------------------------------------------------------------

Calendars::Calendars(DevServer& server, DevControl& dev, Accounts& accounts, Feed& feed, Broker& broker)
    : m_server(server), m_dev(dev), m_accounts(accounts), m_feed(feed), m_broker(broker) {
    // The tables are created only when absent, so a database that already has them keeps its
    // simulated calendars across restarts.
    Database& db = server.db();
    // "account" is stored in lower case by the code here, and the helpers lower it again when they
    // look rows up. "position" keeps calendars in the order they were added.
    db.exec(R"(CREATE TABLE IF NOT EXISTS sim_calendars (
        provider TEXT NOT NULL, account TEXT NOT NULL, id TEXT NOT NULL, position INTEGER NOT NULL, data TEXT NOT NULL,
        PRIMARY KEY (provider, account, id)))");
    // Deleted events stay as rows with the flag set. Those rows let Google's routes answer 410
    // instead of 404, and keep a deleted occurrence from being computed again from its series.
    db.exec(R"(CREATE TABLE IF NOT EXISTS sim_events (
        provider TEXT NOT NULL, account TEXT NOT NULL, calendar_id TEXT NOT NULL, id TEXT NOT NULL,
        deleted INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL,
        PRIMARY KEY (provider, account, calendar_id, id)))");
    // There is no key on this table: posting the same person twice gives two entries, in the order
    // they came.
    db.exec(R"(CREATE TABLE IF NOT EXISTS sim_people (
        account TEXT NOT NULL, position INTEGER NOT NULL, data TEXT NOT NULL))");
    // Start and end are seconds since the epoch. A row whose start and end are both 0 only records
    // that the address exists.
    db.exec(
        R"(CREATE TABLE IF NOT EXISTS sim_busy (email TEXT NOT NULL, start INTEGER NOT NULL, end INTEGER NOT NULL))");
    // Empties the simulator's own tables on a reset. The callback holds a reference to the
    // server's database, which therefore has to outlive the registered callback.
    dev.onReset([&db] {
        for (const char* table : {"sim_calendars", "sim_events", "sim_people", "sim_busy"})
            db.run(std::string("DELETE FROM ") + table);
    });
    // On by default. When off, a newly connected Google account gets just the bare primary
    // calendar that ensurePrimary makes.
    dev.knobs().declare("calendarFixture", Knobs::Kind::flag, true);

    // One method serves both providers, since the connection it is given says which one it belongs
    // to. These callbacks keep a plain pointer to this object, so it must stay alive and at the
    // same address for as long as the broker may call them.
    for (const char* provider : kProviders)
        broker.setMirror(provider, [this](const Broker::ConnectionRef& c) { return mirror(c); });
    // Gives a newly connected account something to show. The broker calls this before the mirror
    // runs, so the calendars made here are already part of the first mirror.
    broker.onConnected([this](const Broker::ConnectionRef& c, bool created) {
        if (c.provider != "google" && c.provider != "microsoft") return;
        // Read before anything is seeded, because the fixture and the primary calendar would both
        // make the account look used.
        const bool fresh = calendars(c.provider, lower(c.externalId)).empty();
        // Both conditions matter. "created" leaves out a renewed connection, and "fresh" leaves
        // out an account whose simulated data survived an earlier removal, which the fixture would
        // otherwise be seeded on top of.
        if (c.provider == "google" && created && fresh && m_dev.knobs().flag("calendarFixture"))
            seedFixture(lower(c.externalId));
        // Comes after the fixture on purpose: it does nothing once the account has a calendar. Run
        // first, it would add a primary calendar of its own before the fixture's data.
        ensurePrimary(c);
    });
    broker.onRemoved([this](const Broker::ConnectionRef& c) {
        if (c.provider != "google" && c.provider != "microsoft") return;
        // The account's mirrored items go; the provider's own data stays, as at a real provider.
        Database& db = m_server.db();
        // The collections that really changed, each named once, so that a single announcement
        // covers the whole removal.
        std::vector<std::string> moved;
        {
            // One transaction makes the account's events and its calendar entries leave the feed
            // together, so no reader finds events whose calendar is already gone.
            Transaction tx(db);
            for (const char* collection : {"events", "calendarSources"}) {
                for (const std::string& id : mirroredItems(db, c.userId, c.externalId, c.provider, collection))
                    if (m_feed.tombstone(c.userId, collection, id) &&
                        std::find(moved.begin(), moved.end(), collection) == moved.end())
                        moved.push_back(collection);
            }
            tx.commit();
        }
        // Announced only after the commit, since a client may fetch the feed as soon as it hears
        // of the change and must then find the new state. When nothing was removed, nobody is
        // told.
        if (!moved.empty()) m_feed.announce(c.userId, moved);
    });

    googleRoutes();
    graphRoutes();
    peopleRoutes();
    assetRoutes();
    controlRoutes();
}

// The alphabet has no underscore, and that must stay so: writable takes the last "_" in an id as
// the border between a series and one of its occurrences.
std::string Calendars::googleEventId() {
    static const char alphabet[] = "abcdefghijklmnopqrstuv0123456789";
    return randomId(alphabet, 32, 26);
}

// Standard base64 has no underscore either, so writable's splitting works for these ids too.
// Because of "/", "+" and "=", a client has to percent-encode the id when it puts it into a path.
std::string Calendars::graphId(const std::string& prefix) {
    // Graph's immutable ids are base64 text: "/", "+" and "=" do occur.
    const std::string hex = crypto::randomHex(19);
    // 19 bytes are six groups of three and one left over, so the encoded part is 28 characters
    // long and always ends in "==". Tests thus meet the awkward characters regularly.
    QByteArray bytes;
    for (size_t i = 0; i < hex.size(); i += 2) bytes.append(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return prefix + bytes.toBase64().toStdString();
}

// ---- store --------------------------------------------------------------------------------------------

std::vector<Calendars::CalendarRow> Calendars::calendars(const std::string& provider, const std::string& account) {
    // Returns the account's calendars in the order they were added, with the id as tie-breaker.
    // Callers may pass the external id in any case, because the account is lowered here.
    std::vector<CalendarRow> out;
    for (const Row& row : m_server.db().query(
             "SELECT id, data FROM sim_calendars WHERE provider = ? AND account = ? ORDER BY position, id",
             {provider, lower(account)}))
        out.push_back({row.text(0), parsed(row.text(1))});
    return out;
}

std::optional<Calendars::CalendarRow> Calendars::calendar(const std::string& provider, const std::string& account,
                                                          const std::string& id) {
    // Accepts the alias "primary" for whichever calendar is flagged as such, for both providers.
    // Callers should go on with the id of the returned row, since events are stored under the real
    // id and not under the alias.
    for (CalendarRow& c : calendars(provider, account))
        if (c.id == id || (id == "primary" && c.data.value(l("isPrimary")).toBool())) return c;
    return std::nullopt;
}

void Calendars::putCalendar(const std::string& provider, const std::string& account, const std::string& id,
                            const QJsonObject& data) {
    Database& db = m_server.db();
    // The next free place: 1 for an account without calendars, 4 when the highest so far is 3.
    // COALESCE makes the query return a value for an empty account too, which is why the result is
    // used below without a check.
    const auto position =
        db.one("SELECT COALESCE(MAX(position), 0) + 1 FROM sim_calendars WHERE provider = ? AND account = ?",
               {provider, lower(account)});
    // For an id that already exists only the data is replaced. The calendar keeps its old
    // position, and the new position computed above goes unused. The data is replaced whole, so
    // callers have to pass all fields.
    db.run(
        "INSERT INTO sim_calendars (provider, account, id, position, data) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(provider, account, id) DO UPDATE SET data = excluded.data",
        {provider, lower(account), id, position->integer(0), storable(data, "A calendar")});
}

// Reads stored rows as they are, without expanding any series. Callers that expand must ask for
// deleted rows too, because exceptionsOf learns from them which occurrences to leave out.
std::vector<Calendars::EventRow> Calendars::events(const std::string& provider, const std::string& account,
                                                   const std::optional<std::string>& calendarId, bool withDeleted) {
    // Conditions and parameters are added in step: each "?" appended to the text needs its value
    // pushed at the same moment, or later values would bind to the wrong place.
    std::string sql = "SELECT calendar_id, deleted, data FROM sim_events WHERE provider = ? AND account = ?";
    std::vector<DbValue> params{provider, lower(account)};
    if (calendarId) {
        sql += " AND calendar_id = ?";
        params.emplace_back(*calendarId);
    }
    if (!withDeleted) sql += " AND deleted = 0";
    sql += " ORDER BY calendar_id, id";
    std::vector<EventRow> out;
    for (const Row& row : m_server.db().query(sql, params))
        out.push_back({row.text(0), row.integer(1) != 0, parsed(row.text(2))});
    return out;
}

// Also returns deleted events, with the flag set, so that each caller can choose its service's
// answer: Google's routes send 410 and Graph's send 404.
std::optional<Calendars::EventRow> Calendars::event(const std::string& provider, const std::string& account,
                                                    const std::string& calendarId, const std::string& id) {
    std::string sql = "SELECT calendar_id, deleted, data FROM sim_events WHERE provider = ? AND account = ? AND id = ?";
    std::vector<DbValue> params{provider, lower(account), id};
    // Graph addresses events by id alone, so its routes pass an empty calendar id and the whole
    // account is searched. The returned row names the calendar that a later write has to go to.
    if (!calendarId.empty()) {
        sql += " AND calendar_id = ?";
        params.emplace_back(calendarId);
    }
    const auto row = m_server.db().one(sql, params);
    if (!row) return std::nullopt;
    return EventRow{row->text(0), row->integer(1) != 0, parsed(row->text(2))};
}

std::optional<Calendars::EventRow> Calendars::writable(const std::string& provider, const std::string& account,
                                                       const std::string& calendarId, const std::string& id) {
    // A stored row wins, even a deleted one. If deleted rows were passed over here, a removed
    // occurrence would be computed afresh from its series and seem to be alive again.
    if (std::optional<EventRow> stored = event(provider, account, calendarId, id)) return stored;
    // An occurrence that was never changed has no row; its id is the series' id, "_" and a suffix.
    // "abc_x" leads to the series "abc", which is then asked for its occurrence "abc_x". The last
    // underscore counts, as the suffix comes at the end.
    const size_t cut = id.rfind('_');
    if (cut == std::string::npos) return std::nullopt;
    const std::optional<EventRow> series = event(provider, account, calendarId, id.substr(0, cut));
    // A deleted series no longer has occurrences, so the id counts as unknown.
    if (!series || series->deleted) return std::nullopt;
    const std::optional<QJsonObject> made = sim::occurrence(series->data, q(id));
    if (!made) return std::nullopt;
    // Nothing is stored yet. When the caller passes this data to putEvent, it becomes a row of its
    // own under the occurrence's id, and from then on replaces the computed one.
    return EventRow{series->calendarId, false, *made};
}

// Writes the whole event under the id inside its data. It does not merge, so an update has to
// start from the stored data and change fields in it.
void Calendars::putEvent(const std::string& provider, const std::string& account, const std::string& calendarId,
                         QJsonObject data, bool deleted) {
    const std::int64_t now = nowSeconds();
    // Stored data already carries "created" and keeps it through every update, while "updated"
    // moves with each write. Both go into this method's own copy, so the caller's object does not
    // show them.
    if (!data.contains(l("created"))) data.insert(l("created"), qint64(now));
    data.insert(l("updated"), qint64(now));
    // On an existing row the deleted flag is overwritten as well. Writing a deleted event with
    // deleted = false brings it back, so code that rewrites rows has to pass the old flag on.
    m_server.db().run(
        "INSERT INTO sim_events (provider, account, calendar_id, id, deleted, data) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(provider, account, calendar_id, id) DO UPDATE SET deleted = excluded.deleted, "
        "data = excluded.data",
        {provider, lower(account), calendarId, str(data.value(l("id")).toString()), std::int64_t(deleted ? 1 : 0),
         storable(data, "An event")});
}

// Collects the changed and deleted occurrences of one series, keyed by occurrence id, for
// sim::occurrences to use in place of the computed ones. The rows must include deleted ones, or
// removed occurrences would show up again.
QHash<QString, QJsonObject> Calendars::exceptionsOf(const std::vector<EventRow>& rows, const QString& seriesId) {
    QHash<QString, QJsonObject> out;
    for (const EventRow& r : rows)
        if (r.data.value(l("recurringEventId")).toString() == seriesId) {
            // Deletion lives in a column that the expansion never sees, so it is translated into
            // the status "cancelled" on a copy of the data.
            QJsonObject e = r.data;
            // A deleted occurrence stays away.
            if (r.deleted) e.insert(l("status"), l("cancelled"));
            out.insert(e.value(l("id")).toString(), e);
        }
    return out;
}

// Makes sure a connected account has at least one calendar. It returns early when there is one,
// whether or not that one is flagged as primary.
void Calendars::ensurePrimary(const Broker::ConnectionRef& c) {
    const std::string account = lower(c.externalId);
    if (!calendars(c.provider, account).empty()) return;
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // A Google primary calendar has the account's address as its id, whereas Graph's default
    // calendar has an opaque one and is found through the "primary" alias. The Graph entry lists
    // Teams as a meeting provider because the create route refuses online meetings on a calendar
    // that does not allow them.
    if (c.provider == "google")
        putCalendar(c.provider, account, account,
                    {{l("summary"), q(account)},
                     {l("colorHex"), l("#4F8EF7")},
                     {l("isPrimary"), true},
                     {l("accessRole"), l("owner")},
                     {l("timeZone"), zone}});
    else
        putCalendar(c.provider, account, graphId("AAMkADcal"),
                    {{l("summary"), l("Calendar")},
                     {l("colorHex"), l("#0078D4")},
                     {l("isPrimary"), true},
                     {l("accessRole"), l("owner")},
                     {l("timeZone"), zone},
                     {l("onlineMeetingProviders"), QJsonArray{l("teamsForBusiness")}}});
}

// ---- the mirror -------------------------------------------------------------------------------------------

Broker::MirrorCounts Calendars::mirror(const Broker::ConnectionRef& c) {
    // Works in two steps: first the wanted feed items are gathered in memory, then one transaction
    // writes them and removes what is no longer wanted. The simulator tables are only read.
    Broker::MirrorCounts counts;
    const std::string account = lower(c.externalId);
    const QString owner = q(c.externalId);
    const QString provider = q(c.provider);
    const QString base = q(m_server.baseUrl());
    // Occurrences of repeating events from two months back to four ahead.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
    // The window moves with the clock. An occurrence that has dropped out of it since the last run
    // is not gathered again and is therefore tombstoned below. A weekly series gives 25 or 26
    // items in these 180 days.
    const QDateTime from = now.addDays(-60);
    const QDateTime to = now.addDays(120);
    // Events that do not repeat are mirrored whatever their date, so these far bounds stand in for
    // no window at all.
    const QDateTime always = QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime never = QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc());

    std::vector<std::pair<std::string, QJsonObject>> items;  // collection|item id → data
    // Each collection and item key written in this run. A mirrored item of this connection that is
    // not in here belongs to something deleted, moved out of the window or otherwise gone.
    std::set<std::pair<std::string, std::string>> present;
    for (const CalendarRow& cal : calendars(c.provider, account)) {
        // Missing fields get defaults, since control routes may seed a calendar with as little as
        // an id: the summary falls back to the id and the role to owner.
        QJsonObject source{{l("id"), q(cal.id)},
                           {l("accountEmail"), owner},
                           {l("summary"), cal.data.value(l("summary")).toString(q(cal.id))},
                           {l("colorHex"), cal.data.value(l("colorHex")).toString(l("#4F8EF7"))},
                           {l("isPrimary"), cal.data.value(l("isPrimary")).toBool()},
                           {l("accessRole"), cal.data.value(l("accessRole")).toString(l("owner"))},
                           {l("calendarProvider"), provider}};
        if (cal.data.contains(l("onlineMeetingProviders")))
            source.insert(l("onlineMeetingProviders"), cal.data.value(l("onlineMeetingProviders")));
        items.emplace_back("calendarSources", source);
        // The counts tell what the connection holds now, not what this run changed, so a second
        // run without changes reports the same numbers.
        ++counts.calendars;

        const sim::CalendarInfo info{q(cal.id), source.value(l("colorHex")).toString()};
        // Deleted rows are needed here, although none becomes an item itself: those of single
        // occurrences tell the expansion what to leave out.
        const std::vector<EventRow> rows = events(c.provider, account, cal.id, true);
        for (const EventRow& row : rows) {
            // A changed occurrence reaches the feed through its series, where it takes the place
            // of the computed one. Mirroring its row directly as well would produce it twice.
            if (row.deleted || row.data.contains(l("recurringEventId"))) continue;
            const bool series = row.data.contains(l("recurrence"));
            // Looked up only for a series; a single event has no occurrences that could have been
            // changed.
            const QHash<QString, QJsonObject> exceptions =
                series ? exceptionsOf(rows, row.data.value(l("id")).toString()) : QHash<QString, QJsonObject>{};
            for (const QJsonObject& e :
                 sim::occurrences(row.data, exceptions, series ? from : always, series ? to : never, !series)) {
                items.emplace_back("events", sim::feedEvent(e, info, owner, provider, base));
                // Counts occurrences rather than rows, so one daily series may add far more than
                // one.
                ++counts.events;
            }
        }
    }

    std::vector<std::string> moved;
    const auto note = [&moved](const std::string& collection) {
        if (std::find(moved.begin(), moved.end(), collection) == moved.end()) moved.push_back(collection);
    };
    {
        Database& db = m_server.db();
        // Updates and removals are committed as one step, so a reader never sees the new items
        // next to the stale ones.
        Transaction tx(db);
        for (const auto& [collection, data] : items) {
            const std::string id = str(data.value(l("id")).toString());
            // Event ids come complete from sim::feedEvent, while a calendar's bare id gets the
            // account prefix here. mirroredItems finds items by that prefix, so a key without it
            // would never be swept.
            const std::string key = collection == "calendarSources" ? c.externalId + "|" + id : id;
            present.insert({collection, key});
            // A collection is noted only when upsertItem returns true. If nothing is noted in the
            // whole run, there is no announcement.
            if (m_feed.upsertItem(c.userId, collection, key, data)) note(collection);
        }
        // The sweep comes after all writes, when "present" is complete; earlier it would remove
        // items that are still wanted. It is limited to this connection's account and provider, so
        // other connections of the same user are left alone.
        for (const char* collection : {"events", "calendarSources"})
            for (const std::string& id : mirroredItems(db, c.userId, c.externalId, c.provider, collection))
                if (!present.count({collection, id}) && m_feed.tombstone(c.userId, collection, id)) note(collection);
        tx.commit();
    }
    // After the commit, so that a client which fetches at once reads the finished mirror.
    if (!moved.empty()) m_feed.announce(c.userId, moved);
    return counts;
}

// ---- free/busy ------------------------------------------------------------------------------------------------

QJsonArray Calendars::busyOf(const QString& email, const QDateTime& from, const QDateTime& to, bool* known) {
    // Merges two sources, the ranges set by the control route and the simulated events of all
    // accounts, into a sorted list without overlaps. "known" separates someone free, with an empty
    // list and true, from an address nobody has heard of.
    const std::string address = lower(str(email));
    std::vector<std::pair<QDateTime, QDateTime>> spans;
    bool seen = false;
    Database& db = m_server.db();
    for (const Row& row : db.query("SELECT start, end FROM sim_busy WHERE email = ?", {address})) {
        seen = true;
        spans.emplace_back(QDateTime::fromSecsSinceEpoch(row.integer(0), QTimeZone::utc()),
                           QDateTime::fromSecsSinceEpoch(row.integer(1), QTimeZone::utc()));
    }
    if (db.one("SELECT 1 FROM sim_people WHERE instr(lower(data), ?) > 0", {"\"" + address + "\""})) seen = true;
    // Every simulated calendar this person owns or is invited to.
    const std::vector<Row> rows = db.query(
        "SELECT provider, account, calendar_id, deleted, data FROM sim_events "
        "WHERE account = ? OR instr(lower(data), ?) > 0",
        {address, "\"" + address + "\""});
    // Owning a calendar is enough to be known, even when there is no event in it.
    if (db.one("SELECT 1 FROM sim_calendars WHERE account = ?", {address})) seen = true;
    // The SQL above is a rough filter: the quoted address may stand in any field of the event. The
    // exact test on attendees and organizer follows for each row. All rows are parsed first
    // because exceptionsOf has to look through the complete set.
    std::vector<EventRow> all;
    for (const Row& r : rows) all.push_back({r.text(2), r.integer(3) != 0, parsed(r.text(4))});
    for (const EventRow& row : all) {
        // Exceptions are passed over as rows of their own, because the expansion of their series
        // accounts for them.
        if (row.deleted || row.data.contains(l("recurringEventId"))) continue;
        const bool mine = sim::attendeeIndex(row.data, email) >= 0 || row.data.value(l("organizer"))
                                                                              .toObject()
                                                                              .value(l("email"))
                                                                              .toString()
                                                                              .compare(email, Qt::CaseInsensitive) == 0;
        if (!mine) continue;
        seen = true;
        for (const QJsonObject& e :
             sim::occurrences(row.data, exceptionsOf(all, row.data.value(l("id")).toString()), from, to)) {
            // An event shown as free, or one this person has declined, does not block time. This
            // is tested on each occurrence, so a series may be busy except on the one day that was
            // declined.
            if (e.value(l("transparency")).toString() == l("transparent") || sim::declined(e, email)) continue;
            const std::optional<Span> sp = sim::span(e);
            if (sp) spans.emplace_back(sp->start, sp->end);
        }
    }
    *known = seen;
    // In order of start, one pass is enough to merge: a span can only touch the one being built,
    // never an earlier one. Copies of one meeting in several accounts also fall together this way.
    std::sort(spans.begin(), spans.end());
    QJsonArray out;
    QDateTime curStart, curEnd;
    // Writes out the span being built. An invalid curStart means there is none yet, which is the
    // case before the first span and when no span survives.
    const auto flush = [&] {
        if (curStart.isValid())
            out.append(QJsonObject{{l("start"), sim::isoZ(curStart)}, {l("end"), sim::isoZ(curEnd)}});
    };
    for (auto [a, b] : spans) {
        // Spans are cut to the window asked about: with a window from 9 to 17, a meeting from 8 to
        // 10 is reported as 9 to 10. The loop variables are copies, so the list itself is not
        // changed.
        a = std::max(a, from);
        b = std::min(b, to);
        // Drops what lies outside the window, and also the 0 to 0 row that only marks an address
        // as known.
        if (b <= a) continue;
        // Touching spans join as well as overlapping ones: 9:00 to 10:00, 9:30 to 11:00 and 11:00
        // to 12:00 come out as 9:00 to 12:00. The max keeps a short span inside a long one from
        // shortening it.
        if (curStart.isValid() && a <= curEnd) {
            curEnd = std::max(curEnd, b);
            continue;
        }
        flush();
        curStart = a;
        curEnd = b;
    }
    // The loop writes a span only when the next one begins, so the last has to be written here.
    flush();
    return out;
}

void Calendars::spreadAnswer(const std::string& provider, const std::string& account, const std::string& calendarId,
                             const QString& seriesId, const QString& email, const QString& response) {
    // Only changed occurrences have rows of their own that still hold the old answer; the computed
    // ones take it from the series. Callers run this inside their transaction, so series and
    // exceptions change together.
    for (const EventRow& row : events(provider, account, calendarId, true)) {
        if (row.data.value(l("recurringEventId")).toString() != seriesId) continue;
        QJsonObject e = row.data;
        QJsonArray list = e.value(l("attendees")).toArray();
        const qsizetype i = sim::attendeeIndex(e, email);
        // The person may have been taken off the guest list of this one occurrence. Then there is
        // no answer to change, and the row is left as it is.
        if (i < 0) continue;
        QJsonObject a = list.at(i).toObject();
        a.insert(l("responseStatus"), response);
        list.replace(i, a);
        e.insert(l("attendees"), list);
        // The row's own flag is passed on; with a plain false, a deleted occurrence would come
        // back.
        putEvent(provider, account, row.calendarId, e, row.deleted);
    }
}

// ---- Google Calendar ------------------------------------------------------------------------------------------

Broker::ConnectionRef Calendars::authenticate(const httplib::Request& req, const std::string& provider) {
    // Handlers call this first, so a bad token gets 401 before anything about the account is
    // revealed. Tokens are tied to a provider: a Google token does not work on the Graph routes,
    // and the reverse.
    const std::optional<Broker::ConnectionRef> owner = m_broker.tokenOwner(bearerToken(req), provider);
    if (!owner) {
        if (provider == "microsoft")
            throw FakeError{401, "InvalidAuthenticationToken", "Access token is empty, expired or not valid."};
        throw FakeError{401, "authError", "Request had invalid authentication credentials."};
    }
    return *owner;
}

// Registers the Google side. Each handler first finds the connection, then the calendar within
// that account, so an id belonging to another account answers 404 like one that does not exist.
void Calendars::googleRoutes() {
    Router& r = m_server.router();
    const std::string root = "/_sim/google/calendar/v3";
    const QString base = q(m_server.baseUrl());

    r.add("GET", root + "/users/me/calendarList",
          guarded(Face::google, [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              const Broker::ConnectionRef c = authenticate(req, "google");
              QJsonArray items;
              for (const CalendarRow& cal : calendars("google", c.externalId))
                  items.append(QJsonObject{{l("kind"), l("calendar#calendarListEntry")},
                                           {l("id"), q(cal.id)},
                                           {l("summary"), cal.data.value(l("summary"))},
                                           {l("backgroundColor"), cal.data.value(l("colorHex"))},
                                           {l("primary"), cal.data.value(l("isPrimary")).toBool()},
                                           {l("accessRole"), cal.data.value(l("accessRole")).toString(l("owner"))},
                                           {l("timeZone"), cal.data.value(l("timeZone"))}});
              sendJson(res, 200, QJsonObject{{l("kind"), l("calendar#calendarList")}, {l("items"), items}});
          }));

    r.add(
        "GET", root + "/calendars/:cal/events",
        guarded(Face::google, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "google");
            // The path may say "primary". From here on cal->id is used, because that is what
            // events are stored under.
            const std::optional<CalendarRow> cal = calendar("google", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "notFound", "Not Found"};
            // Without timeMin or timeMax the window runs from 1970 to 9999, which for practical
            // purposes leaves that side open.
            const QDateTime from =
                queryTime(req, "timeMin", QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));
            const QDateTime to = queryTime(req, "timeMax", QDateTime(QDate(9999, 1, 1), QTime(0, 0), QTimeZone::utc()));
            // Decides the form of the list: when true, each series is replaced by its occurrences
            // in the window; otherwise the series and its changed occurrences are listed as
            // stored.
            const bool single = req.get_param_value("singleEvents") == "true";
            // "name=value": only events carrying that private extended property.
            std::optional<std::pair<QString, QString>> tagged;
            if (req.has_param("privateExtendedProperty")) {
                const QString pair = q(req.get_param_value("privateExtendedProperty"));
                // Split at the first "=", so "tag=a=b" means the name "tag" and the value "a=b".
                // No "=" at all gives -1 and an empty name gives 0; both are refused.
                const qsizetype eq = pair.indexOf(u'=');
                if (eq <= 0) throw FakeError{400, "invalid", "Invalid privateExtendedProperty"};
                tagged = std::pair(pair.left(eq), pair.mid(eq + 1));
            }
            // Includes deleted rows for exceptionsOf; the loop itself skips them as items.
            const std::vector<EventRow> rows = events("google", c.externalId, cal->id, true);
            QJsonArray items;
            for (const EventRow& row : rows) {
                if (row.deleted) continue;
                // The property is compared on the stored row. With singleEvents a series is thus
                // judged as a whole, before its occurrences are computed.
                if (tagged && row.data.value(l("private")).toObject().value(tagged->first).toString() != tagged->second)
                    continue;
                // In expanded form the series already brings its changed occurrences, so their
                // rows would be duplicates.
                if (single && row.data.contains(l("recurringEventId"))) continue;
                if (single && row.data.contains(l("recurrence"))) {
                    for (const QJsonObject& e :
                         sim::occurrences(row.data, exceptionsOf(rows, row.data.value(l("id")).toString()), from, to))
                        items.append(sim::googleItem(e, q(c.externalId), base));
                    continue;
                }
                // An event counts when it overlaps the window, not only when it starts in it. One
                // that ends exactly at timeMin or starts exactly at timeMax is left out. A series
                // in unexpanded form is listed whatever the window, because its own start says
                // little about its later occurrences.
                const std::optional<Span> sp = sim::span(row.data);
                if (row.data.contains(l("recurrence")) || (sp && sp->start < to && sp->end > from))
                    items.append(sim::googleItem(row.data, q(c.externalId), base));
            }
            sendJson(res, 200,
                     QJsonObject{{l("kind"), l("calendar#events")},
                                 {l("summary"), cal->data.value(l("summary"))},
                                 {l("timeZone"), cal->data.value(l("timeZone"))},
                                 {l("items"), items}});
        }));

    r.add(
        "GET", root + "/calendars/:cal/events/:event",
        guarded(Face::google, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "google");
            const std::optional<CalendarRow> cal = calendar("google", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "notFound", "Not Found"};
            // Through writable, an occurrence can be fetched by the id a list gave it, even though
            // it has no row.
            const std::optional<EventRow> e = writable("google", c.externalId, cal->id, p["event"]);
            if (!e) throw FakeError{404, "notFound", "Not Found"};
            if (e->deleted) throw FakeError{410, "deleted", "Resource has been deleted"};
            sendJson(res, 200, sim::googleItem(e->data, q(c.externalId), base));
        }));

    r.add(
        "POST", root + "/calendars/:cal/events",
        guarded(Face::google, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "google");
            const std::optional<CalendarRow> cal = calendar("google", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "notFound", "Not Found"};
            // A calendar without a stored role counts as the user's own. Roles other than owner
            // and writer may look but not add events.
            const QString role = cal->data.value(l("accessRole")).toString(l("owner"));
            if (role != l("owner") && role != l("writer"))
                throw FakeError{403, "requiredAccessLevel", "You need to have writer access to this calendar."};
            const QJsonObject in = body(req);
            const QString account = q(lower(c.externalId));
            // The event starts from fields set here, and only named fields are copied from the
            // request below, so a client cannot choose the id, the status or the organizer. The
            // event's zone comes from the start, then from the calendar, then UTC.
            QJsonObject e{{l("id"), q(googleEventId())},
                          {l("status"), l("confirmed")},
                          {l("summary"), in.value(l("summary")).toString()},
                          {l("start"), googleTime(in.value(l("start")), "start")},
                          {l("end"), googleTime(in.value(l("end")), "end")},
                          {l("timeZone"), in.value(l("start"))
                                              .toObject()
                                              .value(l("timeZone"))
                                              .toString(cal->data.value(l("timeZone")).toString(l("UTC")))},
                          {l("organizer"), QJsonObject{{l("email"), account}}},
                          {l("creator"), QJsonObject{{l("email"), account}}}};
            for (const char* key : {"description", "location", "transparency", "visibility", "reminders", "colorId"})
                if (in.contains(QLatin1String(key))) e.insert(QLatin1String(key), in.value(QLatin1String(key)));
            requireOrder(e);
            if (in.contains(l("attendees"))) {
                QJsonArray list;
                bool organizerListed = false;
                for (const QJsonValue& v : in.value(l("attendees")).toArray()) {
                    QJsonObject a = v.toObject();
                    // The normalized form serves only for the check; the address is stored as the
                    // client wrote it.
                    if (!isValidEmail(normalizedEmail(str(a.value(l("email")).toString()))))
                        throw FakeError{400, "invalid", "Invalid attendee email."};
                    // "self" depends on who is asking, so it would be wrong for other readers if
                    // it were stored.
                    a.remove(l("self"));
                    // The organizer's own entry is forced to accepted, whatever the client sent.
                    // Other guests keep a status given in the request and otherwise start as
                    // needsAction.
                    if (a.value(l("email")).toString().compare(account, Qt::CaseInsensitive) == 0) {
                        organizerListed = true;
                        a.insert(l("organizer"), true);
                        a.insert(l("responseStatus"), l("accepted"));
                    } else if (!a.contains(l("responseStatus"))) {
                        a.insert(l("responseStatus"), l("needsAction"));
                    }
                    list.append(a);
                }
                if (!list.isEmpty() && !organizerListed)
                    list.prepend(QJsonObject{{l("email"), account},
                                             {l("organizer"), true},
                                             {l("responseStatus"), l("accepted")}});
                if (!list.isEmpty()) e.insert(l("attendees"), list);
            }
            if (const QJsonObject props = in.value(l("extendedProperties")).toObject(); props.contains(l("private")))
                e.insert(l("private"), props.value(l("private")));
            // A meeting link is made only when the client asks for it in both places, the query
            // parameter and the createRequest in the body.
            if (req.get_param_value("conferenceDataVersion") == "1" &&
                in.value(l("conferenceData")).toObject().contains(l("createRequest"))) {
                // The code is cut from the event id, so it is stable and needs no storage of its
                // own: an id starting "abcdefghij" gives "abc-defg-hij". The ids made here have 26
                // letters and digits, enough for all three parts.
                const std::string code = alnum(str(e.value(l("id")).toString()));
                e.insert(l("meetingLink"), q("https://meet.google.com/" + code.substr(0, 3) + "-" + code.substr(3, 4) +
                                             "-" + code.substr(7, 3)));
            }
            putEvent("google", c.externalId, cal->id, e);
            // Read back from the store because putEvent adds "created" and "updated" to its own
            // copy, which e does not have.
            sendJson(res, 200,
                     sim::googleItem(event("google", c.externalId, cal->id, str(e.value(l("id")).toString()))->data,
                                     q(c.externalId), base));
        }));

    r.add(
        "PATCH", root + "/calendars/:cal/events/:event",
        guarded(Face::google, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "google");
            const std::optional<CalendarRow> cal = calendar("google", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "notFound", "Not Found"};
            const QJsonObject in = body(req);
            // Covers the read, the event's own write and the spreading of an answer, so a refusal
            // along the way leaves none of it committed.
            Transaction tx(m_server.db());
            // Patching a computed occurrence works too: writable makes its data and putEvent below
            // stores it as an exception, leaving the series untouched.
            std::optional<EventRow> row = writable("google", c.externalId, cal->id, p["event"]);
            if (!row) throw FakeError{404, "notFound", "Not Found"};
            if (row->deleted) throw FakeError{410, "deleted", "Resource has been deleted"};
            QJsonObject e = row->data;
            // Fields missing from the body keep their stored value. "status" may be changed here,
            // so an occurrence can become cancelled without its deleted flag being set.
            for (const char* key :
                 {"summary", "description", "location", "transparency", "visibility", "reminders", "colorId", "status"})
                if (in.contains(QLatin1String(key))) e.insert(QLatin1String(key), in.value(QLatin1String(key)));
            if (in.contains(l("start"))) e.insert(l("start"), googleTime(in.value(l("start")), "start"));
            if (in.contains(l("end"))) e.insert(l("end"), googleTime(in.value(l("end")), "end"));
            requireOrder(e);
            std::optional<QString> myAnswer;
            // The guest list is replaced as a whole: a guest missing from the request is dropped.
            // To answer an invitation, a client sends the full list with its own entry changed.
            if (in.contains(l("attendees"))) {
                QJsonArray list;
                for (const QJsonValue& v : in.value(l("attendees")).toArray()) {
                    QJsonObject a = v.toObject();
                    a.remove(l("self"));
                    if (!a.contains(l("responseStatus"))) a.insert(l("responseStatus"), l("needsAction"));
                    // Remembers the answer of the connected account itself, the only one that is
                    // spread over a series further down.
                    if (a.value(l("email")).toString().compare(q(c.externalId), Qt::CaseInsensitive) == 0)
                        myAnswer = a.value(l("responseStatus")).toString();
                    list.append(a);
                }
                e.insert(l("attendees"), list);
            }
            if (const QJsonObject props = in.value(l("extendedProperties")).toObject(); props.contains(l("private"))) {
                // Private properties are merged by name, unlike the guest list: {"b": "2"} sent to
                // an event with {"a": "1"} leaves both. A name given again takes the new value.
                QJsonObject merged = e.value(l("private")).toObject();
                const QJsonObject given = props.value(l("private")).toObject();
                for (auto it = given.begin(); it != given.end(); ++it) merged.insert(it.key(), it.value());
                e.insert(l("private"), merged);
            }
            putEvent("google", c.externalId, row->calendarId, e);
            // An answer to a series holds for each of its occurrences.
            if (myAnswer && e.contains(l("recurrence")))
                spreadAnswer("google", c.externalId, row->calendarId, e.value(l("id")).toString(), q(c.externalId),
                             *myAnswer);
            tx.commit();
            sendJson(res, 200, sim::googleItem(e, q(c.externalId), base));
        }));

    r.add("DELETE", root + "/calendars/:cal/events/:event",
          guarded(Face::google, [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              const Broker::ConnectionRef c = authenticate(req, "google");
              const std::optional<CalendarRow> cal = calendar("google", c.externalId, p["cal"]);
              if (!cal) throw FakeError{404, "notFound", "Not Found"};
              Transaction tx(m_server.db());
              // For an occurrence that has no row, the write below creates one with the flag set,
              // and this is what keeps it out of the series from then on.
              const std::optional<EventRow> row = writable("google", c.externalId, cal->id, p["event"]);
              if (!row) throw FakeError{404, "notFound", "Not Found"};
              // An occurrence can be gone in two ways: deleted here, or set to "cancelled" through
              // an update. Both answer 410, so a repeated delete does not succeed twice.
              if (row->deleted || (row->data.value(l("status")).toString() == l("cancelled") &&
                                   row->data.contains(l("recurringEventId"))))
                  throw FakeError{410, "deleted", "Resource has been deleted"};
              QJsonObject e = row->data;
              putEvent("google", c.externalId, row->calendarId, e, true);
              // The changed occurrences of a series have rows of their own, and the unexpanded
              // list would go on showing them if they were not deleted along with it.
              if (e.contains(l("recurrence")))
                  for (const EventRow& other : events("google", c.externalId, row->calendarId))
                      if (other.data.value(l("recurringEventId")) == e.value(l("id")))
                          putEvent("google", c.externalId, row->calendarId, other.data, true);
              tx.commit();
              sendNoContent(res);
          }));

    r.add("POST", root + "/freeBusy",
          guarded(Face::google, [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              // Only proves that the caller holds a valid token; the connection is not used, since
              // free/busy may be asked about any address.
              authenticate(req, "google");
              const QJsonObject in = body(req);
              const QDateTime from = sim::parseRfc3339(in.value(l("timeMin")).toString());
              const QDateTime to = sim::parseRfc3339(in.value(l("timeMax")).toString());
              if (!from.isValid() || !to.isValid() || to <= from)
                  throw FakeError{400, "timeRangeEmpty", "The specified time range is empty."};
              // Keyed by the id the client sent, so an address asked for twice gives a single
              // entry. An unknown address gets an error entry of its own and does not fail the
              // others.
              QJsonObject calendarsOut;
              for (const QJsonValue& v : in.value(l("items")).toArray()) {
                  const QString id = v.toObject().value(l("id")).toString();
                  bool known = false;
                  const QJsonArray busy = busyOf(id, from, to, &known);
                  if (known) calendarsOut.insert(id, QJsonObject{{l("busy"), busy}});
                  else
                      calendarsOut.insert(
                          id, QJsonObject{{l("errors"), QJsonArray{QJsonObject{{l("domain"), l("global")},
                                                                               {l("reason"), l("notFound")}}}},
                                          {l("busy"), QJsonArray()}});
              }
              sendJson(res, 200,
                       QJsonObject{{l("kind"), l("calendar#freeBusy")},
                                   {l("timeMin"), sim::isoZ(from)},
                                   {l("timeMax"), sim::isoZ(to)},
                                   {l("calendars"), calendarsOut}});
          }));
}

// ---- Microsoft Graph -------------------------------------------------------------------------------------------

void Calendars::graphRoutes() {
    // Graph's events are addressed below /me by id alone, without a calendar, except where they
    // are listed or created. Most handlers therefore pass writable an empty calendar id.
    Router& r = m_server.router();
    const std::string root = "/_sim/graph/v1.0/me";
    const QString base = q(m_server.baseUrl());

    r.add("GET", root + "/calendars",
          guarded(Face::graph, [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              const Broker::ConnectionRef c = authenticate(req, "microsoft");
              QJsonArray list;
              for (const CalendarRow& cal : calendars("microsoft", c.externalId))
                  list.append(
                      QJsonObject{{l("id"), q(cal.id)},
                                  {l("name"), cal.data.value(l("summary"))},
                                  {l("hexColor"), cal.data.value(l("colorHex"))},
                                  {l("isDefaultCalendar"), cal.data.value(l("isPrimary")).toBool()},
                                  {l("canEdit"), cal.data.value(l("accessRole")).toString(l("owner")) != l("reader")},
                                  {l("allowedOnlineMeetingProviders"), cal.data.value(l("onlineMeetingProviders"))}});
              sendJson(res, 200, QJsonObject{{l("value"), list}});
          }));

    // Shared by the default calendar's route and the one with a calendar id; an empty calId stands
    // for the default. The routes keep copies of this function, because the local one ends with
    // this method.
    const auto calendarView = [this, base](const httplib::Request& req, httplib::Response& res,
                                           const std::string& calId) {
        const Broker::ConnectionRef c = authenticate(req, "microsoft");
        const std::optional<CalendarRow> cal =
            calId.empty() ? calendar("microsoft", c.externalId, "primary") : calendar("microsoft", c.externalId, calId);
        if (!cal) throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
        if (!req.has_param("startDateTime") || !req.has_param("endDateTime"))
            throw FakeError{400, "ErrorInvalidParameter",
                            "This request requires a time window specified by the query "
                            "string parameters StartDateTime and EndDateTime."};
        // Only the first 19 characters are read, so a fraction or a closing "Z" does no harm.
        const QDateTime from =
            QDateTime::fromString(q(req.get_param_value("startDateTime")).left(19), l("yyyy-MM-dd'T'HH:mm:ss"));
        const QDateTime to =
            QDateTime::fromString(q(req.get_param_value("endDateTime")).left(19), l("yyyy-MM-dd'T'HH:mm:ss"));
        if (!from.isValid() || !to.isValid())
            throw FakeError{400, "ErrorInvalidParameter", "StartDateTime and EndDateTime must be date-times."};
        // The clock readings are taken as UTC. Without the explicit zone Qt would read them in the
        // machine's own, and the window would shift with the place the server runs in.
        const QDateTime f(from.date(), from.time(), QTimeZone::utc()), t(to.date(), to.time(), QTimeZone::utc());
        const std::vector<EventRow> rows = events("microsoft", c.externalId, cal->id, true);
        QJsonArray list;
        for (const EventRow& row : rows) {
            if (row.deleted || row.data.contains(l("recurringEventId"))) continue;
            // Single events go through the expansion too, so this one call also applies the window
            // to them.
            for (const QJsonObject& e :
                 sim::occurrences(row.data, exceptionsOf(rows, row.data.value(l("id")).toString()), f, t))
                list.append(sim::graphEvent(e, q(c.externalId), base));
        }
        sendJson(res, 200, QJsonObject{{l("value"), list}});
    };
    r.add("GET", root + "/calendarView",
          guarded(Face::graph, [calendarView](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              calendarView(req, res, {});
          }));
    r.add("GET", root + "/calendars/:cal/calendarView",
          guarded(Face::graph, [calendarView](const httplib::Request& req, httplib::Response& res,
                                              const RouteParams& p) { calendarView(req, res, p["cal"]); }));

    // Only the one filter the client sends: events tagged with a named property's value.
    r.add(
        "GET", root + "/calendars/:cal/events",
        guarded(Face::graph, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "microsoft");
            const std::optional<CalendarRow> cal = calendar("microsoft", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
            // Captures the property's name, the last word of the id, and the value looked for: an
            // id ending in "Name tag" with the value "x" gives "tag" and "x". The anchors refuse
            // any filter with more conditions, which would otherwise be half obeyed. Static, so it
            // is compiled once.
            static const QRegularExpression kFilter(QString::fromLatin1(
                R"(^singleValueExtendedProperties/Any\(ep: ep/id eq '[^']* Name ([^' ]+)' and ep/value eq '([^']*)'\)$)"));
            const QRegularExpressionMatch m = kFilter.match(q(req.get_param_value("$filter")));
            if (!m.hasMatch()) throw FakeError{400, "ErrorInvalidUrlQueryFilter", "The filter is not supported."};
            QJsonArray list;
            // Works on stored rows: a tagged series is returned once, as the series, and not as
            // its occurrences.
            for (const EventRow& row : events("microsoft", c.externalId, cal->id, true)) {
                if (row.deleted) continue;
                if (row.data.value(l("private")).toObject().value(m.captured(1)).toString() != m.captured(2)) continue;
                list.append(sim::graphEvent(row.data, q(c.externalId), base));
            }
            sendJson(res, 200, QJsonObject{{l("value"), list}});
        }));

    r.add("GET", root + "/events/:id",
          guarded(Face::graph, [this, base](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              const Broker::ConnectionRef c = authenticate(req, "microsoft");
              const std::optional<EventRow> row = writable("microsoft", c.externalId, {}, p["id"]);
              // A deleted event answers like an unknown one, whereas Google's route tells the two
              // apart with 410.
              if (!row || row->deleted)
                  throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
              sendJson(res, 200, sim::graphEvent(row->data, q(c.externalId), base));
          }));

    // One Graph event from a create or update body, on top of `e`.
    const auto applyGraph = [](QJsonObject e, const QJsonObject& in, bool allDay) {
        // Changes only what the request names, so the same function serves create, on a nearly
        // empty event, and update, on the stored one. It works on a copy and stores nothing;
        // callers have to use the returned event.
        if (in.contains(l("subject"))) e.insert(l("summary"), in.value(l("subject")));
        if (in.contains(l("body"))) e.insert(l("description"), in.value(l("body")).toObject().value(l("content")));
        if (in.contains(l("location")))
            e.insert(l("location"), in.value(l("location")).toObject().value(l("displayName")));
        for (const char* key : {"start", "end"}) {
            if (!in.contains(QLatin1String(key))) continue;
            const QDateTime t = graphInstant(in.value(QLatin1String(key)), key);
            // All-day events keep whole days: the date of the time given.
            e.insert(QLatin1String(key), allDay ? sim::day(t.date()) : sim::timed(t));
        }
        // Graph knows several kinds of busy, the internal form only one: "free" becomes
        // transparent, and "busy", "tentative" or "oof" all become opaque.
        if (in.contains(l("showAs")))
            e.insert(l("transparency"), in.value(l("showAs")).toString() == l("free") ? l("transparent") : l("opaque"));
        // Only "private" is kept as such; every other sensitivity is stored as "default".
        if (in.contains(l("sensitivity")))
            e.insert(l("visibility"),
                     in.value(l("sensitivity")).toString() == l("private") ? l("private") : l("default"));
        if (in.contains(l("isReminderOn")))
            e.insert(l("reminders"), QJsonObject{{l("useDefault"), in.value(l("isReminderOn")).toBool()}});
        if (in.contains(l("singleValueExtendedProperties"))) {
            QJsonObject props = e.value(l("private")).toObject();
            for (const QJsonValue& v : in.value(l("singleValueExtendedProperties")).toArray()) {
                const QString id = v.toObject().value(l("id")).toString();
                // The property id ends in its name, and the last word is used as the key: "...
                // Name tag" is stored under "tag". The $filter route looks for the same word, so
                // the two have to stay in step. Existing properties with other names remain.
                props.insert(id.section(u' ', -1), v.toObject().value(l("value")));
            }
            e.insert(l("private"), props);
        }
        return e;
    };

    r.add(
        "POST", root + "/calendars/:cal/events",
        guarded(Face::graph, [this, base, applyGraph](const httplib::Request& req, httplib::Response& res,
                                                      const RouteParams& p) {
            const Broker::ConnectionRef c = authenticate(req, "microsoft");
            const std::optional<CalendarRow> cal = calendar("microsoft", c.externalId, p["cal"]);
            if (!cal) throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
            const QJsonObject in = body(req);
            // applyGraph passes over missing times without complaint, which is right for an
            // update, so a create has to insist on them here.
            if (!in.contains(l("start")) || !in.contains(l("end")))
                throw FakeError{400, "ErrorInvalidRequest", "An event needs a start and an end."};
            const QString account = q(lower(c.externalId));
            QJsonObject e{{l("id"), q(graphId("AAMkAD"))},
                          {l("status"), l("confirmed")},
                          {l("timeZone"), cal->data.value(l("timeZone")).toString(l("UTC"))},
                          {l("organizer"), QJsonObject{{l("email"), account}}},
                          {l("creator"), QJsonObject{{l("email"), account}}}};
            // On create the request says whether the event lasts whole days; an update goes by the
            // stored event instead.
            e = applyGraph(e, in, in.value(l("isAllDay")).toBool());
            requireOrder(e);
            QJsonArray attendees;
            for (const QJsonValue& v : in.value(l("attendees")).toArray()) {
                const QJsonObject a = v.toObject();
                const QJsonObject address = a.value(l("emailAddress")).toObject();
                const QString type = a.value(l("type")).toString(l("required"));
                // Every guest starts without an answer, and the organizer is not added to the
                // list, unlike in the Google route. Roles other than "optional" and "resource"
                // leave no mark, as required is the default.
                QJsonObject out{{l("email"), address.value(l("address"))}, {l("responseStatus"), l("needsAction")}};
                if (address.contains(l("name"))) out.insert(l("displayName"), address.value(l("name")));
                if (type == l("optional")) out.insert(l("optional"), true);
                if (type == l("resource")) out.insert(l("resource"), true);
                attendees.append(out);
            }
            if (!attendees.isEmpty()) e.insert(l("attendees"), attendees);
            if (in.value(l("isOnlineMeeting")).toBool()) {
                const QJsonArray allowed = cal->data.value(l("onlineMeetingProviders")).toArray();
                // The provider has to be one that the calendar lists. A calendar without a list,
                // or a request that does not name a provider, is refused as well.
                if (!allowed.contains(in.value(l("onlineMeetingProvider"))))
                    throw FakeError{400, "ErrorInvalidRequest",
                                    "The online meeting provider is not allowed on this calendar."};
                e.insert(l("meetingLink"), q("https://teams.microsoft.com/l/meetup-join/19%3ameeting_" +
                                             alnum(str(e.value(l("id")).toString())).substr(0, 16) + "%40thread.v2/0"));
            }
            putEvent("microsoft", c.externalId, cal->id, e);
            // Read back so that the answer includes the times that putEvent set on its own copy.
            sendJson(res, 201,
                     sim::graphEvent(event("microsoft", c.externalId, cal->id, str(e.value(l("id")).toString()))->data,
                                     q(c.externalId), base));
        }));

    r.add("PATCH", root + "/events/:id",
          guarded(Face::graph,
                  [this, base, applyGraph](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
                      const Broker::ConnectionRef c = authenticate(req, "microsoft");
                      const QJsonObject in = body(req);
                      Transaction tx(m_server.db());
                      const std::optional<EventRow> row = writable("microsoft", c.externalId, {}, p["id"]);
                      if (!row || row->deleted)
                          throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
                      // Whether the event lasts whole days is taken from the stored times, so new
                      // times are brought into the form the event already has.
                      const std::optional<Span> sp = sim::span(row->data);
                      QJsonObject e = applyGraph(row->data, in, sp && sp->allDay);
                      requireOrder(e);
                      // The row's calendar is used because the path does not name one. For a
                      // computed occurrence this is the calendar of its series, and the write
                      // creates the exception.
                      putEvent("microsoft", c.externalId, row->calendarId, e);
                      tx.commit();
                      sendJson(res, 200, sim::graphEvent(e, q(c.externalId), base));
                  }));

    r.add("DELETE", root + "/events/:id",
          guarded(Face::graph, [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              const Broker::ConnectionRef c = authenticate(req, "microsoft");
              Transaction tx(m_server.db());
              const std::optional<EventRow> row = writable("microsoft", c.externalId, {}, p["id"]);
              if (!row || row->deleted)
                  throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
              // The data is written back unchanged with the flag set. For a computed occurrence
              // this creates the row that holds it back from the series.
              putEvent("microsoft", c.externalId, row->calendarId, row->data, true);
              tx.commit();
              sendNoContent(res);
          }));

    r.add("POST", root + "/events/:id/:action",
          guarded(Face::graph, [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              const Broker::ConnectionRef c = authenticate(req, "microsoft");
              const std::string action = p["action"];
              // Turns the path's last segment into the internal status: "tentativelyAccept"
              // becomes "tentative". Any other segment leaves the answer empty and is refused,
              // since this route matches every POST of that shape.
              const QString answer = action == "accept"              ? l("accepted")
                                     : action == "tentativelyAccept" ? l("tentative")
                                     : action == "decline"           ? l("declined")
                                                                     : QString();
              if (answer.isEmpty()) throw FakeError{400, "BadRequest", "Unsupported segment type."};
              // Called for its checks alone: the body must be readable and within the limits, but
              // its content is not used.
              body(req);
              Transaction tx(m_server.db());
              const std::optional<EventRow> row = writable("microsoft", c.externalId, {}, p["id"]);
              if (!row || row->deleted)
                  throw FakeError{404, "ErrorItemNotFound", "The specified object was not found in the store."};
              QJsonObject e = row->data;
              const QString me = q(c.externalId);
              // Checked before the guest list, so an organizer who is also listed as a guest still
              // gets the organizer's refusal.
              if (e.value(l("organizer")).toObject().value(l("email")).toString().compare(me, Qt::CaseInsensitive) == 0)
                  throw FakeError{400, "ErrorInvalidRequest",
                                  "Your request can't be completed. You can't respond to this "
                                  "meeting because you're the meeting organizer."};
              QJsonArray list = e.value(l("attendees")).toArray();
              const qsizetype i = sim::attendeeIndex(e, me);
              if (i < 0) throw FakeError{400, "ErrorInvalidRequest", "You aren't invited to this meeting."};
              QJsonObject a = list.at(i).toObject();
              a.insert(l("responseStatus"), answer);
              list.replace(i, a);
              e.insert(l("attendees"), list);
              putEvent("microsoft", c.externalId, row->calendarId, e);
              // Changed occurrences carry a guest list of their own, so an answer to the whole
              // series has to be written into each of them too. An answer to one occurrence stays
              // with that one.
              if (e.contains(l("recurrence")))
                  spreadAnswer("microsoft", c.externalId, row->calendarId, e.value(l("id")).toString(), me, answer);
              tx.commit();
              // Accepted, with no body: clients have to fetch the event again to see the new
              // status.
              res.status = 202;
          }));

    r.add("POST", root + "/calendar/getSchedule",
          guarded(Face::graph, [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              authenticate(req, "microsoft");
              const QJsonObject in = body(req);
              const QDateTime from = graphInstant(in.value(l("startTime")), "startTime");
              const QDateTime to = graphInstant(in.value(l("endTime")), "endTime");
              if (to <= from) throw FakeError{400, "ErrorInvalidTimeInterval", "The time interval is empty."};
              QJsonArray value;
              for (const QJsonValue& v : in.value(l("schedules")).toArray()) {
                  const QString id = v.toString();
                  bool known = false;
                  const QJsonArray busy = busyOf(id, from, to, &known);
                  // An unknown address gets an error entry in its place and the loop goes on, so
                  // the answer keeps one entry for each address asked for, in the same order.
                  if (!known) {
                      value.append(QJsonObject{
                          {l("scheduleId"), id},
                          {l("error"), QJsonObject{{l("message"), l("The user or resource could not be found.")},
                                                   {l("responseCode"), l("ErrorMailRecipientNotFound")}}}});
                      continue;
                  }
                  QJsonArray items;
                  // busyOf gives times as text ending in Z, whereas Graph wants a clock time and
                  // the zone in separate fields. Each time is therefore parsed and written again.
                  for (const QJsonValue& b : busy) {
                      const QJsonObject o = b.toObject();
                      items.append(QJsonObject{
                          {l("status"), l("busy")},
                          {l("start"), QJsonObject{{l("dateTime"),
                                                    sim::graphTime(sim::parseRfc3339(o.value(l("start")).toString()))},
                                                   {l("timeZone"), l("UTC")}}},
                          {l("end"),
                           QJsonObject{{l("dateTime"), sim::graphTime(sim::parseRfc3339(o.value(l("end")).toString()))},
                                       {l("timeZone"), l("UTC")}}}});
                  }
                  // availabilityView stays empty, so a client has to work from scheduleItems.
                  value.append(QJsonObject{{l("scheduleId"), id},
                                           {l("availabilityView"), QString()},
                                           {l("scheduleItems"), items}});
              }
              sendJson(res, 200, QJsonObject{{l("value"), value}});
          }));
}

// ---- control -------------------------------------------------------------------------------------------------------

void Calendars::controlRoutes() {
    // These routes are not wrapped by guarded, so refusals keep the code given here, in the
    // server's own error format.
    const auto providerOf = [](const QJsonObject& in) {
        const std::string provider = requireString(in, "provider");
        if (provider != "google" && provider != "microsoft")
            throw HttpError(400, "bad_request", "\"provider\" is \"google\" or \"microsoft\".");
        return provider;
    };
    m_dev.route("POST", "/_dev/sim/calendars",
                [this, providerOf](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string provider = providerOf(in);
                    const std::string account = lower(requireString(in, "account"));
                    QJsonArray ids;
                    // The whole list is one transaction: if one calendar is refused for its size
                    // or depth, none of the batch is committed.
                    Transaction tx(m_server.db());
                    for (const QJsonValue& v : in.value(l("calendars")).toArray()) {
                        QJsonObject cal = v.toObject();
                        std::string id = str(cal.value(l("id")).toString());
                        // Ids are optional; a missing one is made in the provider's style. Giving
                        // the id of an existing calendar replaces its data, which lets a test
                        // change a calendar in place.
                        if (id.empty())
                            id = provider == "google" ? "c_" + crypto::randomHex(8) + "@group.calendar.google.com"
                                                      : graphId("AAMkADcal");
                        // The id has its own column. Keeping it in the data too would create a
                        // second copy that could disagree.
                        cal.remove(l("id"));
                        if (!cal.contains(l("timeZone")))
                            cal.insert(l("timeZone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
                        putCalendar(provider, account, id, cal);
                        ids.append(q(id));
                    }
                    tx.commit();
                    sendJson(res, 200, QJsonObject{{l("ids"), ids}});
                });
    m_dev.route("POST", "/_dev/sim/events",
                [this, providerOf](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string provider = providerOf(in);
                    const std::string account = lower(requireString(in, "account"));
                    const std::string calendarId = requireString(in, "calendarId");
                    if (!calendar(provider, account, calendarId))
                        throw HttpError(404, "not_found", "No such calendar.");
                    QJsonArray ids;
                    Transaction tx(m_server.db());
                    // Events are given in the internal form, not in Google's or Graph's, so a test
                    // can set fields that the provider routes do not accept, such as another
                    // organizer.
                    for (const QJsonValue& v : in.value(l("events")).toArray()) {
                        QJsonObject e = v.toObject();
                        if (!e.contains(l("id")))
                            e.insert(l("id"), q(provider == "google" ? googleEventId() : graphId("AAMkAD")));
                        if (!e.contains(l("status"))) e.insert(l("status"), l("confirmed"));
                        if (!e.contains(l("organizer")))
                            e.insert(l("organizer"), QJsonObject{{l("email"), q(account)}});
                        // The provider routes check times before storing; this is the matching
                        // check for seeded events, so that the mirror and the lists can work out
                        // when they take place.
                        if (!sim::span(e))
                            throw HttpError(400, "bad_request", "Each event needs a readable \"start\" and \"end\".");
                        // "deleted" in the body sets the flag directly, so a test can start out
                        // with an occurrence that is already removed.
                        putEvent(provider, account, calendarId, e, e.value(l("deleted")).toBool());
                        ids.append(e.value(l("id")));
                    }
                    tx.commit();
                    sendJson(res, 200, QJsonObject{{l("ids"), ids}});
                });
    m_dev.route(
        "GET", "/_dev/sim/events", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
            // Without a calendar id the events of all the account's calendars are listed. Deleted
            // ones are included, so a test can also check what was removed.
            const std::string calendarId = req.get_param_value("calendarId");
            QJsonArray list;
            for (const EventRow& row : events(req.get_param_value("provider"), req.get_param_value("account"),
                                              calendarId.empty() ? std::nullopt : std::optional(calendarId), true)) {
                QJsonObject e = row.data;
                // Calendar and flag are columns rather than part of the data, so they are added to
                // each event for the answer.
                e.insert(l("calendarId"), q(row.calendarId));
                e.insert(l("deleted"), row.deleted);
                list.append(e);
            }
            sendJson(res, 200, QJsonObject{{l("events"), list}});
        });
    m_dev.route(
        "POST", "/_dev/sim/people", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
            const QJsonObject in = jsonBody(req);
            const std::string account = lower(requireString(in, "account"));
            Database& db = m_server.db();
            Transaction tx(db);
            for (const QJsonValue& v : in.value(l("people")).toArray()) {
                QJsonObject person = v.toObject();
                // "photo": true asks for a made-up picture: the URL is built from the person's
                // first address and points at this server's assets. Any other value is stored as
                // given.
                if (person.value(l("photo")) == QJsonValue(true))
                    person.insert(l("photo"),
                                  q(m_server.baseUrl() + "/_sim/assets/people/" +
                                    alnum(str(person.value(l("emails")).toArray().at(0).toString())) + ".png=s100"));
                // Each person goes to the end of the account's list; earlier ones are not
                // replaced, so a fresh list needs a reset first.
                const auto position =
                    db.one("SELECT COALESCE(MAX(position), 0) + 1 FROM sim_people WHERE account = ?", {account});
                db.run("INSERT INTO sim_people (account, position, data) VALUES (?, ?, ?)",
                       {account, position->integer(0), storable(person, "A person")});
            }
            tx.commit();
            sendNoContent(res);
        });
    m_dev.route("POST", "/_dev/sim/busy",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string email = lower(requireString(in, "email"));
                    Database& db = m_server.db();
                    Transaction tx(db);
                    // New ranges replace the old ones instead of adding to them. Delete and
                    // inserts share a transaction, so an unreadable range further down does not
                    // cost the address its former ranges.
                    db.run("DELETE FROM sim_busy WHERE email = ?", {email});
                    for (const QJsonValue& v : in.value(l("ranges")).toArray()) {
                        const QDateTime a = sim::parseRfc3339(v.toObject().value(l("start")).toString());
                        const QDateTime b = sim::parseRfc3339(v.toObject().value(l("end")).toString());
                        if (!a.isValid() || !b.isValid())
                            throw HttpError(400, "bad_request", "Each range needs \"start\" and \"end\".");
                        db.run("INSERT INTO sim_busy (email, start, end) VALUES (?, ?, ?)",
                               {email, a.toSecsSinceEpoch(), b.toSecsSinceEpoch()});
                    }
                    // An address known with no busy time at all is free.
                    if (in.value(l("ranges")).toArray().isEmpty())
                        db.run("INSERT INTO sim_busy (email, start, end) VALUES (?, 0, 0)", {email});
                    tx.commit();
                    sendNoContent(res);
                });
    m_dev.route("POST", "/_dev/sim/fixture",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const std::string account = lower(requireString(jsonBody(req), "account"));
                    // Makes the fixture appear as a whole or not at all, whatever number of
                    // calendars and events it writes.
                    Transaction tx(m_server.db());
                    seedFixture(account);
                    tx.commit();
                    sendNoContent(res);
                });
    m_dev.route("POST", "/_dev/mirror", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
        const QJsonObject in = jsonBody(req);
        // Runs the mirrors on demand, so a test can change simulator data and bring it into the
        // feed without polling through the API.
        const std::optional<std::string> user = m_accounts.findUser(requireString(in, "user"));
        if (!user) throw HttpError(404, "not_found", "No such user.");
        // May be a connection's id or its external id; left out, all of the user's connections are
        // mirrored. One address can name a Google and a Microsoft connection at once, and then
        // both run.
        const std::string only = optionalString(in, "connection");
        Broker::MirrorCounts total;
        for (
            const Row& row : m_server.db().query(
                "SELECT id, provider, external_id, scope FROM connections WHERE user_id = ? AND status != 'needs_reauth' "
                "ORDER BY seq",
                {*user})) {
            if (!only.empty() && row.text(0) != only && row.text(2) != only) continue;
            // Goes through the broker rather than calling this class's own mirror, so that
            // connections of other providers run the mirror registered for them. The issue count
            // is there for those; the calendar mirror leaves it at 0.
            const Broker::MirrorCounts counts =
                m_broker.mirror({row.text(0), *user, row.text(1), row.text(2), row.text(3)});
            total.calendars += counts.calendars;
            total.events += counts.events;
            total.issues += counts.issues;
        }
        sendJson(
            res, 200,
            QJsonObject{{l("calendars"), total.calendars}, {l("events"), total.events}, {l("issues"), total.issues}});
    });
}

}  // namespace devserver
