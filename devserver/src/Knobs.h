#pragma once

#include "Database.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace devserver {

// Settings that tests turn through the control API ("accessTokenTtl", "forgot503" …).
// Each module declares the knobs it reads, with their kind and default; values
// live in the database, so a reset puts every knob back to its default.
class Knobs {
public:
    enum class Kind {
        flag,     // true or false
        seconds,  // an integer >= 0
        choice,   // one of `choices`
        object,   // any JSON object
        list,     // a JSON array of strings
    };

    explicit Knobs(Database& db);

    void declare(const std::string& name, Kind kind, QJsonValue defaultValue, std::vector<std::string> choices = {});
    // A further check of a declared knob's values (an object knob's members, say);
    // it throws HttpError 400 to refuse one.
    void validate(const std::string& name, std::function<void(const QJsonValue&)> check);

    // Checks and stores; null puts the default back. Throws HttpError 400 for an
    // unknown name or a value of the wrong kind.
    void set(const std::string& name, const QJsonValue& value);
    // Every declared knob with its current value.
    QJsonObject all() const;
    void clear();

    bool flag(const std::string& name) const;
    std::int64_t seconds(const std::string& name) const;
    std::string choice(const std::string& name) const;
    QJsonObject object(const std::string& name) const;
    std::vector<std::string> list(const std::string& name) const;

private:
    struct Declared {
        Kind kind;
        QJsonValue defaultValue;
        std::vector<std::string> choices;
        std::function<void(const QJsonValue&)> check;
    };
    QJsonValue value(const std::string& name) const;

    Database& m_db;
    std::map<std::string, Declared> m_declared;
};

}  // namespace devserver
