#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace devserver {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using DbValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct Row {
    std::vector<DbValue> cols;
    bool isNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(cols.at(i)); }
    std::int64_t integer(size_t i) const;
    double real(size_t i) const;
    std::string text(size_t i) const;
    std::optional<std::string> optText(size_t i) const;
};

// One SQLite connection behind a mutex. Every statement is prepared and its
// values bound as parameters; nothing from outside is ever spliced into SQL.
class Database {
public:
    // path ":memory:" opens a private in-memory database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& sql);  // schema only: no parameters
    std::vector<Row> query(const std::string& sql, const std::vector<DbValue>& params = {});
    std::optional<Row> one(const std::string& sql, const std::vector<DbValue>& params = {});
    // Number of rows changed.
    int run(const std::string& sql, const std::vector<DbValue>& params = {});
    std::int64_t lastInsertId();

    // Holds the connection for a sequence of statements (a transaction, say).
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }

private:
    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
};

// BEGIN IMMEDIATE … COMMIT, rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& m_db;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_done = false;
};

// A SAVEPOINT … RELEASE: a unit of work that nests inside a caller's transaction
// (or is a transaction of its own without one); rolled back unless released.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    ~Savepoint();
    void release();

private:
    Database& m_db;
    std::unique_lock<std::recursive_mutex> m_lock;
    bool m_done = false;
};

}  // namespace devserver
