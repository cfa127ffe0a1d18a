/*
 * Stores one JSON value per user and collection and serves it over the sync routes, with
 * optimistic locking on writes. A PUT is validated first, then compared with the stored version
 * and written in one transaction, which also raises the user's revision; listeners hear of it
 * after the commit. That revision forms the ETag of the full read, so a document change and its
 * revision must be committed together. One collection is sealed on the way into the database and
 * opened again in documentJson(), which both reads and the conflict answer share. The constructor
 * checks the key file before it touches the tables.
 */
#include "Documents.h"

#include "Support/WireKeys.h"
#include "Text.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace devserver {

namespace {

// Any JSON value as compact text, top-level scalars included.
std::string serializeValue(const QJsonValue& v) {
    // QJsonDocument holds only an array or an object, so the value travels in a one-element array
    // and the brackets are cut off again: 5 becomes "[5]", and mid(1, 1) gives "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2).toStdString();
}

QJsonValue parseValue(const std::string& text) {
    // Puts back the brackets that serializeValue cut off, so that a bare scalar parses too.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + text + "]"));
    return doc.isArray() && doc.array().size() == 1 ? doc.array().first() : QJsonValue();
}

// The name decides three things that must agree: what storedForm() seals, what sealStoredSecrets()
// converts and which request bodies are kept out of the log.
const char* kSealedCollection = "secrets";

std::string keyFile(const Options& options) {
    // An empty path means that there is no key file, as nothing of an in-memory database outlives
    // the process.
    if (options.dataDir.empty() || options.dataDir == ":memory:") return {};
    return (std::filesystem::path(options.dataDir) / "secrets.key").string();
}

// The key file, when it may be used: a new key would leave every sealed document
// unreadable, so without the file there must be nothing sealed yet.
std::string checkedKeyFile(DevServer& server) {
    const std::string path = keyFile(server.options());
    if (path.empty() || std::filesystem::exists(path)) return path;
    Database& db = server.db();
    // This runs before the constructor creates its tables, so in a new database the next query
    // would fail on a missing table.
    if (!db.one("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'documents'")) return path;
    // Plain JSON text cannot begin with this prefix (a JSON string starts with a quote), so a
    // match means a sealed document.
    if (db.one("SELECT 1 FROM documents WHERE data LIKE 'sbx1:%' LIMIT 1"))
        throw std::runtime_error("the database in " + server.options().dataDir +
                                 " holds encrypted secrets, but their key file " + path +
                                 " is missing. Put the key file back, or move the database away to start empty.");
    return path;
}

// The column order is a contract: documentJson() reads all five by position, 0 to 4, and write()
// takes the version from 1 and the time from 2.
const char* kSelectDocument = "SELECT collection, version, updated_at, device_id, data FROM documents ";

// One full read's share of the bytes being read, given back when it is done.
class ReadingShare {
public:
    ReadingShare(std::atomic<std::int64_t>& total, std::int64_t bytes, std::int64_t limit, std::int64_t small)
        : m_total(total), m_bytes(bytes) {
        // Adds first and tests afterwards, so two reads arriving together cannot both claim the
        // last free bytes. With a limit of 48 MiB and 40 in use, a read of 10 MiB makes 50 and is
        // refused, while one of 1 MiB or less goes ahead whatever the total.
        if (m_total.fetch_add(bytes) + bytes > limit && bytes > small) {
            // A constructor that throws gets no destructor call, so the share has to be given back
            // here.
            m_total -= bytes;
            throw HttpError(503, "busy", "Too many large reads are being answered at once. Try again in a moment.", 1);
        }
    }
    ~ReadingShare() { m_total -= m_bytes; }
    // A copy would subtract the same bytes a second time when destroyed.
    ReadingShare(const ReadingShare&) = delete;
    ReadingShare& operator=(const ReadingShare&) = delete;

private:
    std::atomic<std::int64_t>& m_total;
    std::int64_t m_bytes;
};

// Does an If-None-Match header name this tag? (a list, weak tags and "*" allowed;
// "*" matches only when something is stored)
bool matches(const std::string& header, const std::string& etag, bool exists) {
    size_t i = 0;
    // Takes one comma-separated item per turn. For the header "x", W/"t" the first comma is at 3,
    // so the first item is "x"; the next starts at 4, is trimmed, loses its W/ and is compared as
    // "t". The last item sets i past the end, which ends the loop.
    while (i <= header.size()) {
        size_t j = header.find(',', i);
        if (j == std::string::npos) j = header.size();
        std::string tag = trimmed(header.substr(i, j - i));
        if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
        if ((tag == "*" && exists) || tag == etag) return true;
        i = j + 1;
    }
    return false;
}

}  // namespace

const std::vector<std::string>& Documents::collections() {
    // Built on the first call and shared from then on; C++ makes this initialisation safe when
    // several threads arrive at once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (QLatin1StringView name : wirekeys::synced::all) all.push_back(str(name));
        return all;
    }();
    return names;
}

// Order matters here. The key file is checked while m_box is being initialised, so a missing key
// stops construction before anything is changed. The tables and the size column must exist before
// old secrets are sealed, and the routes come last.
Documents::Documents(DevServer& server, DevControl& dev, Accounts& accounts)
    : m_server(server), m_accounts(accounts), m_box(checkedKeyFile(server)) {
    Database& db = server.db();
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS documents (
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            collection TEXT NOT NULL,
            version INTEGER NOT NULL,
            updated_at INTEGER NOT NULL,
            device_id TEXT,
            data TEXT NOT NULL,
            size INTEGER,
            PRIMARY KEY (user_id, collection));
        CREATE TABLE IF NOT EXISTS document_revisions (
            user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
            rev INTEGER NOT NULL);
    )");
    // The JSON text's size, kept since full reads were limited (older rows have none).
    bool haveSize = false;
    // Column 1 of table_info is the column's name. The look is needed because SQLite's ADD COLUMN
    // fails when the column already exists.
    for (const Row& column : db.query("PRAGMA table_info(documents)"))
        if (column.text(1) == "size") haveSize = true;
    if (!haveSize) db.exec("ALTER TABLE documents ADD COLUMN size INTEGER");
    dev.onReset([&db] {
        db.run("DELETE FROM documents");
        db.run("DELETE FROM document_revisions");
    });
    sealStoredSecrets();
    dev.redactLoggedBodies([](const httplib::Request& req) -> std::optional<std::string> {
        // Decides from the method and the path alone, so the body of a refused or malformed write
        // is kept out of the log as well.
        const std::vector<std::string> path = pathSegments(req.target);
        if (req.method == "PUT" && path.size() == 3 && path[0] == "v1" && path[1] == "sync" &&
            path[2] == kSealedCollection)
            return std::string("[redacted]");
        return std::nullopt;
    });

    Router& r = server.router();
    r.add("GET", "/v1/sync",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { readAll(req, res); });
    r.add("GET", "/v1/sync/:collection",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              readOne(req, res, p["collection"]);
          });
    r.add("PUT", "/v1/sync/:collection",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              write(req, res, p["collection"]);
          });
}

std::optional<QJsonObject> Documents::documentJson(const Row& row) const {
    std::string data = row.text(4);
    // The stored text itself tells whether it is sealed, not the collection name, so rows in
    // either form can be read.
    if (crypto::SecretBox::isSealed(data)) {
        auto plain = m_box.open(data);
        if (!plain) {
            // Left as stored: the right key file brings it back.
            std::fprintf(stderr, "plenwick-devserver: a stored \"%s\" document cannot be opened with this key file\n",
                         row.text(0).c_str());
            return std::nullopt;
        }
        data = std::move(*plain);
    }
    // Parsed only after opening, since sealed text is not JSON.
    const QJsonValue value = parseValue(data);
    if (value.isUndefined() || jsonDepth(value) > kMaxDocumentDepth) {
        std::fprintf(stderr, "plenwick-devserver: a stored \"%s\" document nests too deeply to be sent\n",
                     row.text(0).c_str());
        return std::nullopt;
    }
    return QJsonObject{{wirekeys::collection, QString::fromStdString(row.text(0))},
                       {wirekeys::version, qint64(row.integer(1))},
                       {wirekeys::updatedAt, QString::fromStdString(isoTime(row.integer(2)))},
                       {wirekeys::deviceId,
                        row.isNull(3) ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(row.text(3)))},
                       {wirekeys::data, value}};
}

// Callers pass the plain JSON text, whose length write() records as the size; the sealed form
// differs from it.
std::string Documents::storedForm(const std::string& collection, const std::string& json) const {
    return collection == kSealedCollection ? m_box.seal(json) : json;
}

// Databases written before secrets were sealed hold them in the clear.
void Documents::sealStoredSecrets() {
    Database& db = m_server.db();
    // One transaction for all rows: a failure halfway leaves the table as it was, and the next
    // start tries again. Rows that are already sealed are skipped, so repeating this at every
    // start never seals twice.
    Transaction tx(db);
    for (const Row& row : db.query("SELECT user_id, data FROM documents WHERE collection = ?", {kSealedCollection}))
        if (!crypto::SecretBox::isSealed(row.text(1)))
            db.run("UPDATE documents SET data = ? WHERE user_id = ? AND collection = ?",
                   {m_box.seal(row.text(1)), row.text(0), kSealedCollection});
    tx.commit();
}

void Documents::readAll(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    Database& db = m_server.db();
    std::int64_t rev = 0;
    std::vector<Row> rows;
    // Declared outside the locked block so that the share is held until the function returns,
    // through the conversion to JSON and the building of the answer.
    std::optional<ReadingShare> share;
    {
        // The tag and the documents are read as one; they are turned into JSON
        // after the lock is let go, which takes long for large ones.
        auto guard = db.lock();
        // A user who has never written has no row here and keeps revision 0.
        if (const auto row = db.one("SELECT rev FROM document_revisions WHERE user_id = ?", {caller.userId}))
            rev = row->integer(0);
        // The sizes are summed before the documents are loaded, so a refused read never brings
        // them into memory. Rows without a recorded size count by the length of their stored text.
        // The outer COALESCE turns the NULL sum of a user without documents into 0, and an
        // aggregate query yields a row even then.
        share.emplace(m_readingBytes,
                      db.one("SELECT COALESCE(SUM(COALESCE(size, length(data))), 0) FROM documents WHERE user_id = ?",
                             {caller.userId})
                          ->integer(0),
                      kMaxReadingBytes, kSmallRead);
        rows = db.query(std::string(kSelectDocument) + "WHERE user_id = ? ORDER BY collection", {caller.userId});
    }
    QJsonArray documents;
    QJsonArray unreadable;
    for (Row& row : rows) {
        // One document that does not read must not keep the others from every device.
        if (auto document = documentJson(row)) documents.append(*document);
        else unreadable.append(QString::fromStdString(row.text(0)));
        // Frees the raw text as soon as it is converted; otherwise every document would be held in
        // both forms until the end.
        row = Row();
    }
    // A client may keep the answer but has to ask again before using it, which is what the tag is
    // for.
    res.set_header("Cache-Control", "no-cache");
    QJsonObject answer{{wirekeys::documents, documents}};
    if (!unreadable.isEmpty()) {
        // No tag: once the document reads again, the next conditional read must get it.
        answer.insert(wirekeys::unreadable, unreadable);
        sendJson(res, 200, answer);
        return;
    }
    // The user's id keeps tags apart across database resets, which restart the counter.
    const std::string etag = "\"docs-" + caller.userId + "-" + std::to_string(rev) + "\"";
    // Set before the comparison so that a 304 carries the tag too. User "u1" at revision 7 gets
    // "docs-u1-7" (quotes included), and that user's next accepted write, in whichever collection,
    // makes it 8.
    res.set_header("ETag", etag);
    // "*" matches only a user who has stored something.
    if (matches(req.get_header_value("If-None-Match"), etag, rev > 0)) {
        res.status = 304;
        res.body.clear();
        return;
    }
    sendJson(res, 200, answer);
}

void Documents::readOne(const httplib::Request& req, httplib::Response& res, const std::string& collection) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    const auto& names = collections();
    // The two 404 answers differ by code: this one means that the name is not a collection, the
    // one below that this user has stored nothing in it yet.
    if (std::find(names.begin(), names.end(), collection) == names.end())
        throw HttpError(404, "unknown_collection", "There is no collection of that name.");
    const auto row = m_server.db().one(std::string(kSelectDocument) + "WHERE user_id = ? AND collection = ?",
                                       {caller.userId, collection});
    if (!row) throw HttpError(404, "not_found", "Nothing is stored for this collection yet.");
    // Where the full read can leave a document out and name it, a single read has nothing else to
    // return, so an unreadable one becomes an error.
    const auto document = documentJson(*row);
    if (!document)
        throw HttpError(500, "document_unreadable", "The stored document can't be read back on this server.");
    sendJson(res, 200, *document);
}

void Documents::write(const httplib::Request& req, httplib::Response& res, const std::string& collection) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    const auto& names = collections();
    if (std::find(names.begin(), names.end(), collection) == names.end())
        throw HttpError(404, "unknown_collection", "There is no collection of that name.");

    const QJsonObject body = jsonBody(req);
    // Tests for the key, not the value, so an explicit null is a valid document.
    if (!body.contains(wirekeys::data)) throw HttpError(400, "bad_request", "\"data\" is required.");
    std::string origin = optionalString(body, wirekeys::deviceId);
    // The body's device id wins over the header. With neither, it stays empty, is stored as NULL
    // and is later sent as null.
    if (origin.empty()) origin = req.get_header_value("X-Device-Id");
    if (origin.size() > kMaxDeviceIdBytes) throw HttpError(400, "bad_request", "\"deviceId\" is too long.");

    std::optional<std::int64_t> baseVersion;
    const QJsonValue base = body.value(wirekeys::baseVersion);
    // A missing baseVersion and a null one mean the same: the writer believes that nothing is
    // stored yet.
    if (!base.isUndefined() && !base.isNull()) {
        // JSON numbers arrive as doubles, and 9007199254740991 (2^53 - 1) is the end of the range
        // in which whole numbers are exact. Anything that is not a number turns into -1. So 3.0 is
        // accepted, while 2.5, -1 and "3" are refused.
        const double d = base.toDouble(-1);
        if (!base.isDouble() || d < 0 || d > 9007199254740991.0 || std::floor(d) != d)
            throw HttpError(400, "bad_request", "\"baseVersion\" must be a whole number of 0 or more.");
        baseVersion = std::int64_t(d);
    }

    // Every client must be able to read the document back.
    if (jsonDepth(body.value(wirekeys::data)) > kMaxDocumentDepth)
        throw HttpError(400, "document_too_deep",
                        "A document may nest at most " + std::to_string(kMaxDocumentDepth) + " levels deep.");
    // The limit applies to the compact text in bytes, so whitespace in the request does not count
    // towards it.
    const std::string data = serializeValue(body.value(wirekeys::data));
    if (data.size() > kMaxDocumentBytes) throw HttpError(413, "payload_too_large", "A document may hold at most 2 MB.");

    Database& db = m_server.db();
    Write accepted{caller.userId, collection, 0, 0, origin};
    {
        // Reading the stored version, comparing it and writing belong to one transaction; apart,
        // two writers could both see version 4 and both store a version 5.
        Transaction tx(db);
        const auto stored =
            db.one(std::string(kSelectDocument) + "WHERE user_id = ? AND collection = ?", {caller.userId, collection});
        const std::int64_t storedVersion = stored ? stored->integer(1) : 0;
        // A write names the version it was based on; with none, there must be nothing stored yet.
        const bool current = baseVersion ? *baseVersion == storedVersion : !stored;
        if (!current) {
            QJsonObject conflict{
                {wirekeys::error, QStringLiteral("version_conflict")},
                {wirekeys::message,
                 QStringLiteral("This document changed since that version (now version %1).").arg(storedVersion)}};
            // The current document is added so that the client can merge and retry without another
            // read; it is left out when nothing is stored or it cannot be read back.
            if (stored)
                if (auto document = documentJson(*stored)) conflict.insert(wirekeys::current, *document);
            sendJson(res, 409, conflict);
            // Leaves without a commit, and nothing has been written at this point.
            return;
        }
        accepted.version = storedVersion + 1;
        // Strictly increasing per collection, even for two writes in one second.
        accepted.updatedAt = std::max(nowSeconds(), stored ? stored->integer(2) + 1 : 0);
        // Creates the row or replaces it whole. The size is that of the plain JSON, even for a
        // sealed document, because the full read has to hold the opened text.
        db.run(
            "INSERT INTO documents (user_id, collection, version, updated_at, device_id, data, size) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, collection) DO UPDATE SET "
            "version = excluded.version, updated_at = excluded.updated_at, device_id = excluded.device_id, "
            "data = excluded.data, size = excluded.size",
            {caller.userId, collection, accepted.version, accepted.updatedAt,
             origin.empty() ? DbValue(nullptr) : DbValue(origin), storedForm(collection, data),
             std::int64_t(data.size())});
        // Counts all of the user's writes across collections, unlike the version, which belongs to
        // one document. In the same transaction as the document, so no reader can see new data
        // under an old tag.
        db.run(
            "INSERT INTO document_revisions (user_id, rev) VALUES (?, 1) "
            "ON CONFLICT(user_id) DO UPDATE SET rev = rev + 1",
            {caller.userId});
        tx.commit();
    }
    // The transaction's scope has closed, so listeners see committed data. They run on this
    // request's thread, before the answer is set, so a slow one delays the writer.
    for (const auto& f : m_writeListeners) f(accepted);
    // The returned version is what the client must name as baseVersion in its next write.
    sendJson(res, 200,
             QJsonObject{{wirekeys::version, qint64(accepted.version)},
                         {wirekeys::updatedAt, QString::fromStdString(isoTime(accepted.updatedAt))}});
}

}  // namespace devserver
