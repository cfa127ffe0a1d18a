/*
 * Keeps one row per user, collection and item in feed_items, stamped with a number from that
 * user's counter in users.feed_seq. Writes go through upsertItem() or tombstone(), which draw a
 * number from nextSeq() when something really changes; announce() then tells open streams the new
 * cursor. Readers page through changes(), which checks their position against the counter and the
 * floor before it selects the rows above it. devFeed() drives the same write path from a control
 * request: parse everything, write in one transaction, commit, then announce.
 */
#include "Feed.h"

#include "Support/WireKeys.h"
#include "Text.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace devserver {

namespace {

// The byte limits are compared with std::string::size() after conversion to UTF-8, so they count
// bytes and not characters: 100 bytes hold 50 two-byte letters.
constexpr size_t kMaxCollectionBytes = 100;
constexpr size_t kMaxItemIdBytes = 1024;
constexpr size_t kMaxFilterNames = 64;
constexpr qsizetype kMaxSeededItems = 10000;

// Digits only, no sign or space; saturates instead of overflowing.
std::optional<std::uint64_t> decimal(const std::string& s) {
    // Empty is not zero: "since=" yields no number and is refused like any other malformed one.
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = std::uint64_t(c - '0');
        // Tests before multiplying. With 1844674407370955161 read so far, a next digit 5 still
        // fits and gives exactly the maximum, while a 6 saturates. Once at the maximum, the test
        // holds for any further digit, so the value stays there; a later non-digit still makes the
        // whole string invalid.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            value = std::numeric_limits<std::uint64_t>::max();
        else value = value * 10 + digit;
    }
    return value;
}

HttpError cursorExpired() {
    return HttpError(410, "cursor_expired", "This change-feed position is no longer valid. Start again from \"0\".");
}

struct SeedItem {
    std::string collection;
    std::string itemId;
    std::optional<QJsonObject> data;  // none: delete
    std::string deviceId;
};

// Turns one control-API object into a checked item and writes nothing, so devFeed() can reject a
// whole list before it touches the database. The result's data member alone decides between store
// and delete later on.
SeedItem seedItem(const QJsonObject& o) {
    SeedItem item{requireString(o, wirekeys::collection), requireString(o, wirekeys::itemId), std::nullopt,
                  optionalString(o, wirekeys::deviceId)};
    if (item.collection.empty() || item.collection.size() > kMaxCollectionBytes)
        throw HttpError(400, "bad_request", "\"collection\" must be a short, non-empty name.");
    if (item.itemId.empty() || item.itemId.size() > kMaxItemIdBytes)
        throw HttpError(400, "bad_request", "\"itemId\" must be a non-empty string of at most 1024 bytes.");
    if (item.deviceId.size() > kMaxDeviceIdBytes) throw HttpError(400, "bad_request", "\"deviceId\" is too long.");
    const QJsonValue deleted = o.value(wirekeys::deleted);
    // An absent "deleted" means false, but an explicit null is refused, since it is neither
    // undefined nor a boolean.
    if (!deleted.isUndefined() && !deleted.isBool())
        throw HttpError(400, "bad_request", "\"deleted\" must be true or false.");
    const QJsonValue data = o.value(wirekeys::data);
    if (deleted.toBool()) {
        // A null "data" is let through beside "deleted": true, so an item copied from a changes()
        // answer, where deletions carry null, can be sent back.
        if (!data.isUndefined() && !data.isNull())
            throw HttpError(400, "bad_request", "A deleted item carries no \"data\".");
        return item;
    }
    if (!data.isObject())
        throw HttpError(400, "bad_request", "\"data\" must be an object (or send \"deleted\": true).");
    item.data = data.toObject();
    return item;
}

}  // namespace

Feed::Feed(DevServer& server, DevControl& dev, Accounts& accounts, StreamHub& hub)
    : m_server(server), m_dev(dev), m_accounts(accounts), m_hub(hub) {
    Database& db = server.db();
    bool haveSeq = false;
    // In a table_info row, column 1 is the column's name. SQLite has no "ADD COLUMN IF NOT
    // EXISTS", so the column is looked for first; adding it twice would fail on the second start
    // with the same database.
    for (const Row& column : db.query("PRAGMA table_info(users)"))
        if (column.text(1) == "feed_seq") haveSeq = true;
    if (!haveSeq) db.exec("ALTER TABLE users ADD COLUMN feed_seq INTEGER NOT NULL DEFAULT 0");
    // The primary key allows a single row per item, so a new change overwrites the previous one
    // instead of adding to a log. The index on (user_id, seq) matches the range scan and the
    // ordering in changes().
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS feed_items (
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            collection TEXT NOT NULL,
            item_id TEXT NOT NULL,
            seq INTEGER NOT NULL,
            deleted INTEGER NOT NULL DEFAULT 0,
            data TEXT,
            updated_at INTEGER NOT NULL,
            device_id TEXT,
            PRIMARY KEY (user_id, collection, item_id));
        CREATE INDEX IF NOT EXISTS feed_items_seq ON feed_items(user_id, seq);
    )");
    // Removes the rows and leaves users.feed_seq as it is; the counter belongs to the users table.
    dev.onReset([&db] { db.run("DELETE FROM feed_items"); });

    Knobs& knobs = dev.knobs();
    knobs.declare("feedFloor", Knobs::Kind::object, QJsonObject{});
    // Runs on a proposed knob value and throws to refuse it. The upper bound is 2^53 - 1, up to
    // which a double holds whole numbers exactly, so floorFor() can cast to an integer without
    // loss. 12 passes; 1.5, -1 and "12" are refused.
    knobs.validate("feedFloor", [](const QJsonValue& v) {
        const QJsonObject floors = v.toObject();
        for (auto it = floors.begin(); it != floors.end(); ++it) {
            const double d = it.value().toDouble(-1);
            if (!it.value().isDouble() || d < 0 || d > 9007199254740991.0 || std::floor(d) != d)
                throw HttpError(400, "bad_request", "Each \"feedFloor\" value must be a whole number of 0 or more.");
        }
    });

    // This callback and the two route handlers below keep a pointer to this object, so it must
    // stay alive and in place for as long as the hub and the routers may call them.
    hub.setHelloCursor([this](const std::string& userId) { return cursor(userId); });

    server.router().add(
        "GET", "/v1/sync/changes",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { changes(req, res); });
    dev.route("POST", "/_dev/feed",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { devFeed(req, res); });
}

// Increments and reads in a single statement, so two writers can't be given the same number. Call
// it inside the savepoint that stores the row: the counter and the row then move together or not
// at all.
std::int64_t Feed::nextSeq(const std::string& userId) {
    const auto row =
        m_server.db().one("UPDATE users SET feed_seq = feed_seq + 1 WHERE id = ? RETURNING feed_seq", {userId});
    // No row comes back when the id matches no user. Throwing here stops the write that asked for
    // the number.
    if (!row) throw std::runtime_error("no such user: " + userId);
    return row->integer(0);
}

bool Feed::upsertItem(const std::string& userId, const std::string& collection, const std::string& itemId,
                      const QJsonObject& data, const std::string& deviceId) {
    Database& db = m_server.db();
    // The stored form is also the form compared below. QJsonObject keeps its keys sorted, so
    // {"b":1,"a":2} and {"a":2,"b":1} give the same text and count as no change.
    const std::string json = compact(data);
    Savepoint unit(db);
    const auto stored =
        db.one("SELECT deleted, data FROM feed_items WHERE user_id = ? AND collection = ? AND item_id = ?",
               {userId, collection, itemId});
    // Leaves before nextSeq(), so repeating a write uses up no number and sends readers nothing. A
    // different deviceId alone doesn't count as a change either.
    if (stored && stored->integer(0) == 0 && stored->optText(1) == json) return false;
    // The conflict branch also revives a deleted item, as it sets deleted back to 0. The row moves
    // to its new number: an item stored at 4 and changed at 9 reaches a reader at 5 once, with its
    // latest data.
    db.run(
        "INSERT INTO feed_items (user_id, collection, item_id, seq, deleted, data, updated_at, device_id) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, ?) ON CONFLICT(user_id, collection, item_id) DO UPDATE SET "
        "seq = excluded.seq, deleted = 0, data = excluded.data, updated_at = excluded.updated_at, "
        "device_id = excluded.device_id",
        {userId, collection, itemId, nextSeq(userId), json, nowSeconds(),
         deviceId.empty() ? DbValue(nullptr) : DbValue(deviceId)});
    unit.release();
    return true;
}

// Keeps the row and clears its data, because a reader that already holds the item learns of the
// deletion from the row's new sequence number. Removing the row would leave that reader with a
// stale copy.
bool Feed::tombstone(const std::string& userId, const std::string& collection, const std::string& itemId,
                     const std::string& deviceId) {
    Database& db = m_server.db();
    Savepoint unit(db);
    const auto stored = db.one("SELECT deleted FROM feed_items WHERE user_id = ? AND collection = ? AND item_id = ?",
                               {userId, collection, itemId});
    // Deleting an unknown item or one already deleted draws no number, so the call can be repeated
    // without waking readers.
    if (!stored || stored->integer(0) != 0) return false;
    db.run(
        "UPDATE feed_items SET seq = ?, deleted = 1, data = NULL, updated_at = ?, device_id = ? "
        "WHERE user_id = ? AND collection = ? AND item_id = ?",
        {nextSeq(userId), nowSeconds(), deviceId.empty() ? DbValue(nullptr) : DbValue(deviceId), userId, collection,
         itemId});
    unit.release();
    return true;
}

std::vector<std::pair<std::string, QJsonObject>> Feed::items(const std::string& userId, const std::string& collection) {
    std::vector<std::pair<std::string, QJsonObject>> out;
    // The filter skips tombstones, whose rows stay in the table with NULL data. Text that doesn't
    // parse to an object comes out as an empty object.
    for (const Row& row :
         m_server.db().query("SELECT item_id, data FROM feed_items WHERE user_id = ? AND collection = ? "
                             "AND deleted = 0 ORDER BY item_id",
                             {userId, collection}))
        out.emplace_back(row.text(0),
                         QJsonDocument::fromJson(QByteArray::fromStdString(row.optText(1).value_or("{}"))).object());
    return out;
}

std::string Feed::cursor(const std::string& userId) {
    const auto row = m_server.db().one("SELECT feed_seq FROM users WHERE id = ?", {userId});
    // An unknown user gets "0", the same answer as a user whose feed has never moved.
    return std::to_string(row ? row->integer(0) : 0);
}

// Reads the cursor at the time of the call, so call it after the commit: streams should not be
// told of a position that could still be rolled back. Without an origin the member is left out and
// not sent empty.
void Feed::announce(const std::string& userId, const std::vector<std::string>& collections, const std::string& origin) {
    QJsonArray names;
    for (const auto& c : collections) names.append(QString::fromStdString(c));
    QJsonObject data{{wirekeys::cursor, QString::fromStdString(cursor(userId))}, {wirekeys::collections, names}};
    if (!origin.empty()) data.insert(wirekeys::origin, QString::fromStdString(origin));
    m_hub.emit(userId, str(wirekeys::event::changes), data);
}

std::int64_t Feed::floorFor(const std::string& userId, const std::string& email) {
    const QJsonObject floors = m_dev.knobs().object("feedFloor");
    std::int64_t floor = 0;
    // The knob may name the user by id, by e-mail or by both; the higher number wins. With {id: 5,
    // e-mail: 8} the floor is 8, and with neither it is 0, which expires nothing.
    for (const std::string& key : {userId, email}) {
        const QJsonValue v = floors.value(QString::fromStdString(key));
        if (v.isDouble()) floor = std::max(floor, std::int64_t(v.toDouble()));
    }
    return floor;
}

void Feed::changes(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    if (!req.has_param("since")) throw HttpError(400, "bad_request", "\"since\" is required (\"0\" for everything).");
    const std::optional<std::uint64_t> since = decimal(req.get_param_value("since"));

    std::int64_t limit = kPageLimit;
    if (req.has_param("limit")) {
        const auto asked = decimal(req.get_param_value("limit"));
        if (!asked || *asked == 0)
            throw HttpError(400, "bad_request", "\"limit\" must be a whole number of 1 or more.");
        // Takes the minimum while still unsigned, so a saturated huge number becomes the cap
        // before the cast to a signed type.
        limit = std::int64_t(std::min<std::uint64_t>(*asked, kPageLimit));
    }

    std::vector<std::string> names;
    if (req.has_param("collections")) {
        const std::string list = req.get_param_value("collections");
        size_t i = 0;
        // Runs while i is at most the size, so the name after the last comma is taken too. Empty
        // parts are dropped: "a,,b" gives a and b, and a list of nothing but commas leaves no
        // names, which means no filter.
        while (i <= list.size()) {
            size_t j = list.find(',', i);
            if (j == std::string::npos) j = list.size();
            if (j > i) names.push_back(list.substr(i, j - i));
            i = j + 1;
        }
        if (names.size() > kMaxFilterNames) throw HttpError(400, "bad_request", "Too many names in \"collections\".");
    }

    Database& db = m_server.db();
    QJsonArray items;
    std::string nextCursor;
    bool hasMore = false;
    {
        // The page and the cursor are read as one.
        auto guard = db.lock();
        const auto user = db.one("SELECT feed_seq, email FROM users WHERE id = ?", {caller.userId});
        // The account can vanish between authenticate() and this read, so it is looked up again
        // under the lock.
        if (!user) throw HttpError(401, "invalid_token", "The account no longer exists. Sign in again.");
        const std::int64_t feedSeq = user->integer(0);
        // Checked in this order because the later casts rely on it: once since is known to be no
        // more than feedSeq, it fits a signed 64-bit integer. A saturated number is above any
        // counter and ends here.
        if (!since || *since > std::uint64_t(feedSeq)) throw cursorExpired();
        // "0" is exempt from the floor; otherwise a reader told to start again would be turned
        // away once more.
        if (*since != 0 && std::int64_t(*since) < floorFor(caller.userId, user->text(1))) throw cursorExpired();

        std::string sql =
            "SELECT collection, item_id, seq, deleted, data, updated_at, device_id FROM feed_items "
            "WHERE user_id = ? AND seq > ?";
        std::vector<DbValue> params{caller.userId, std::int64_t(*since)};
        // A reader starting from nothing has nothing to delete.
        if (*since == 0) sql += " AND deleted = 0";
        if (!names.empty()) {
            // Adds one placeholder per name and binds the names as values, in the order of the
            // SQL. Three names give "IN (?, ?, ?)". The LIMIT value has to be appended after them.
            sql += " AND collection IN (?";
            for (size_t k = 1; k < names.size(); ++k) sql += ", ?";
            sql += ")";
            for (const auto& n : names) params.emplace_back(n);
        }
        sql += " ORDER BY seq LIMIT ?";
        // Asks for one row more than the page holds, just to learn whether more follow. With limit
        // 2 and rows 3, 5 and 8, the 8 is dropped, hasMore is true and the cursor becomes "5", so
        // the next request begins with 8.
        params.emplace_back(limit + 1);
        std::vector<Row> rows = db.query(sql, params);

        hasMore = std::int64_t(rows.size()) > limit;
        if (hasMore) rows.resize(size_t(limit));
        std::size_t pageBytes = 0;
        for (size_t k = 0; k < rows.size(); ++k) {
            pageBytes += rows[k].isNull(4) ? 0 : rows[k].text(4).size();
            // The test on k lets a first item through whatever its size; without it, one oversized
            // item would give an empty page and the reader could never get past it. It also means
            // rows isn't empty when hasMore is set, which rows.back() below needs.
            if (k > 0 && pageBytes > kPageBytes) {
                rows.resize(k);
                hasMore = true;
                break;
            }
        }
        for (const Row& row : rows) {
            const bool deleted = row.integer(3) != 0;
            QJsonValue data(QJsonValue::Null);
            if (!deleted && !row.isNull(4)) {
                const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(4)));
                if (doc.isObject()) data = doc.object();
            }
            items.append(
                QJsonObject{{wirekeys::collection, QString::fromStdString(row.text(0))},
                            {wirekeys::itemId, QString::fromStdString(row.text(1))},
                            {wirekeys::seq, QString::number(row.integer(2))},
                            {wirekeys::updatedAt, QString::fromStdString(isoTime(row.integer(5)))},
                            {wirekeys::deviceId, row.isNull(6) ? QJsonValue(QJsonValue::Null)
                                                               : QJsonValue(QString::fromStdString(row.text(6)))},
                            {wirekeys::deleted, deleted},
                            {wirekeys::data, data}});
        }
        // A full page stops at its last item; the last page moves the reader past
        // everything, the changes the filter left out included.
        nextCursor = std::to_string(hasMore ? rows.back().integer(2) : feedSeq);
    }
    res.set_header("Cache-Control", "no-store");
    sendJson(res, 200,
             QJsonObject{{wirekeys::items, items},
                         {wirekeys::cursor, QString::fromStdString(nextCursor)},
                         {wirekeys::hasMore, hasMore},
                         {wirekeys::serverTime, QString::fromStdString(isoTime(nowSeconds()))}});
}

// "items" selects the list form; without it the body itself is read as a single item. Both end up
// in the same vector, so the rest of the method has one path.
void Feed::devFeed(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const auto userId = m_accounts.findUser(requireString(body, "user"));
    if (!userId) throw HttpError(404, "not_found", "No such user.");

    std::vector<SeedItem> seeds;
    if (body.contains(QStringLiteral("items"))) {
        const QJsonValue list = body.value(QStringLiteral("items"));
        if (!list.isArray()) throw HttpError(400, "bad_request", "\"items\" must be a list of items.");
        if (list.toArray().size() > kMaxSeededItems) throw HttpError(400, "bad_request", "Too many items at once.");
        for (const QJsonValue& v : list.toArray()) {
            if (!v.isObject()) throw HttpError(400, "bad_request", "Each of \"items\" must be an object.");
            // Parsing finishes for the whole list before the transaction opens, so a bad last item
            // means that none of the earlier ones is stored.
            seeds.push_back(seedItem(v.toObject()));
        }
    } else {
        seeds.push_back(seedItem(body));
    }

    int changed = 0;
    std::vector<std::string> moved;
    {
        Transaction tx(m_server.db());
        for (const SeedItem& s : seeds) {
            // Both calls open their savepoints inside this transaction, so a throw from either
            // leaves before the commit for the whole batch.
            const bool did = s.data ? upsertItem(*userId, s.collection, s.itemId, *s.data, s.deviceId)
                                    : tombstone(*userId, s.collection, s.itemId, s.deviceId);
            if (!did) continue;
            ++changed;
            // Names a collection once, in order of first change. Items that changed nothing don't
            // add theirs, so a batch without effect announces nothing.
            if (std::find(moved.begin(), moved.end(), s.collection) == moved.end()) moved.push_back(s.collection);
        }
        tx.commit();
    }
    // Comes after the block that commits, so a reader woken by the event finds the new rows.
    if (!moved.empty()) announce(*userId, moved);
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("changed"), changed},
                         {QStringLiteral("cursor"), QString::fromStdString(cursor(*userId))}});
}

}  // namespace devserver
