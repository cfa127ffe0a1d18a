/*
 * Wraps one SQLite connection so that threads can share it, copying results into rows that outlive
 * their statement. query and run prepare, bind and step under a recursive mutex, and one is built
 * on query. Transaction and Savepoint hold that same mutex for their whole life: other threads
 * wait, while statements on the owning thread pass through. SQLite failures are thrown as DbError.
 */
#include "Database.h"

namespace devserver {

// A double loses its fraction (3.9 gives 3), NULL gives 0, and text that does not start with a
// number makes stoll throw.
std::int64_t Row::integer(size_t i) const {
    const auto& v = cols.at(i);
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return std::int64_t(*p);
    if (auto p = std::get_if<std::string>(&v)) return std::stoll(*p);
    return 0;
}

double Row::real(size_t i) const {
    const auto& v = cols.at(i);
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return double(*p);
    return 0;
}

// Doubles are written with six decimals: 1.5 gives "1.500000". NULL gives an empty text; optText
// tells the two apart.
std::string Row::text(size_t i) const {
    const auto& v = cols.at(i);
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v)) return std::to_string(*p);
    return {};
}

std::optional<std::string> Row::optText(size_t i) const {
    if (isNull(i)) return std::nullopt;
    return text(i);
}

Database::Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and has to be
        // closed. The message is copied first, because closing invalidates it.
        std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError("cannot open database " + path + ": " + msg);
    }
    // Waits up to five seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
}

Database::~Database() { sqlite3_close(m_db); }

// Runs every statement in the text, separated by semicolons. The error text belongs to SQLite and
// is freed after copying.
void Database::exec(const std::string& sql) {
    std::lock_guard g(m_mutex);
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw DbError(msg);
    }
}

namespace {

// Finalizes the statement on every way out, exceptions included; finalizing null does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// The statement is stored in the caller's Stmt, so it is released even when a bind throws.
void prepare(sqlite3* db, Stmt& st, const std::string& sql, const std::vector<DbValue>& params) {
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st.s, nullptr) != SQLITE_OK)
        throw DbError(std::string("prepare failed: ") + sqlite3_errmsg(db));
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1.
        const int idx = int(i) + 1;
        int rc = SQLITE_OK;
        const auto& p = params[i];
        if (std::holds_alternative<std::nullptr_t>(p)) rc = sqlite3_bind_null(st.s, idx);
        else if (auto n = std::get_if<std::int64_t>(&p)) rc = sqlite3_bind_int64(st.s, idx, *n);
        else if (auto d = std::get_if<double>(&p)) rc = sqlite3_bind_double(st.s, idx, *d);
        else {
            const auto& t = std::get<std::string>(p);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            rc = sqlite3_bind_text(st.s, idx, t.data(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) throw DbError(std::string("bind failed: ") + sqlite3_errmsg(db));
    }
}

}  // namespace

std::vector<Row> Database::query(const std::string& sql, const std::vector<DbValue>& params) {
    std::lock_guard g(m_mutex);
    Stmt st;
    prepare(m_db, st, sql, params);
    std::vector<Row> rows;
    for (;;) {
        const int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throw DbError(std::string("step failed: ") + sqlite3_errmsg(m_db));
        Row row;
        const int n = sqlite3_column_count(st.s);
        row.cols.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st.s, c)) {
            case SQLITE_NULL: row.cols.emplace_back(nullptr); break;
            case SQLITE_INTEGER: row.cols.emplace_back(std::int64_t(sqlite3_column_int64(st.s, c))); break;
            case SQLITE_FLOAT: row.cols.emplace_back(sqlite3_column_double(st.s, c)); break;
            default: {
                // Text and blobs both end up as strings, sized by byte count so that embedded
                // zeros survive. An empty blob comes back as a null pointer.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(st.s, c));
                row.cols.emplace_back(std::string(p ? p : "", size_t(sqlite3_column_bytes(st.s, c))));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<Row> Database::one(const std::string& sql, const std::vector<DbValue>& params) {
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

int Database::run(const std::string& sql, const std::vector<DbValue>& params) {
    std::lock_guard g(m_mutex);
    Stmt st;
    prepare(m_db, st, sql, params);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw DbError(std::string("step failed: ") + sqlite3_errmsg(m_db));
    // Read under the same lock as the step, so another thread's statement cannot replace the
    // count.
    return sqlite3_changes(m_db);
}

// To match this with a particular insert while other threads write, hold lock() across both calls.
std::int64_t Database::lastInsertId() {
    std::lock_guard g(m_mutex);
    return sqlite3_last_insert_rowid(m_db);
}

// The mutex is taken before BEGIN and released after the destructor's body, so a rollback is
// covered too. BEGIN does not nest; use Savepoint inside a transaction.
Transaction::Transaction(Database& db) : m_db(db), m_lock(db.lock()) { m_db.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    m_db.exec("COMMIT");
    // Set only after COMMIT succeeded, so a failed commit is still rolled back.
    m_done = true;
}

// Nested savepoints can share one name, since SQLite picks the most recent match.
Savepoint::Savepoint(Database& db) : m_db(db), m_lock(db.lock()) { m_db.exec("SAVEPOINT unit"); }

Savepoint::~Savepoint() {
    if (!m_done) {
        try {
            // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it.
            // Errors are swallowed because a destructor must not throw.
            m_db.exec("ROLLBACK TO unit; RELEASE unit");
        } catch (...) {
        }
    }
}

void Savepoint::release() {
    m_db.exec("RELEASE unit");
    m_done = true;
}

}  // namespace devserver
