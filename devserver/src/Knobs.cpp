/*
 * Keeps named settings in two places: a map in memory with each declared knob's kind, default and
 * optional check, and a database table that holds just the values that were set. set() tests a
 * value against its declaration before it writes the row; the typed getters and all() read through
 * value(), which falls back to the default when there is no row. A knob must be declared before it
 * is set, read or given a check.
 */
#include "Knobs.h"

#include "Http.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

// QJsonDocument holds only an array or an object, so the value is wrapped in an array and the
// brackets are cut off again: true becomes "[true]" and then "true".
std::string serialize(const QJsonValue& v) {
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2).toStdString();
}

QJsonValue deserialize(const std::string& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString("[" + text + "]"));
    return doc.isArray() && !doc.array().isEmpty() ? doc.array().first() : QJsonValue();
}

}  // namespace

Knobs::Knobs(Database& db) : m_db(db) {
    m_db.exec("CREATE TABLE IF NOT EXISTS knobs (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

void Knobs::declare(const std::string& name, Kind kind, QJsonValue defaultValue, std::vector<std::string> choices) {
    // Declaring a name again replaces the whole entry, an earlier check included, so validate()
    // has to come after declare().
    m_declared[name] = Declared{kind, std::move(defaultValue), std::move(choices), {}};
}

void Knobs::validate(const std::string& name, std::function<void(const QJsonValue&)> check) {
    m_declared.at(name).check = std::move(check);
}

void Knobs::set(const std::string& name, const QJsonValue& v) {
    const auto it = m_declared.find(name);
    if (it == m_declared.end()) throw HttpError(400, "unknown_knob", "There is no knob \"" + name + "\".");
    if (v.isNull()) {
        m_db.run("DELETE FROM knobs WHERE name = ?", {name});
        return;
    }
    const Declared& knob = it->second;
    bool ok = false;
    switch (knob.kind) {
    case Kind::flag: ok = v.isBool(); break;
    case Kind::seconds: {
        const double d = v.toDouble(-1);
        // Whole numbers from 0 to 1e12 pass, so seconds() can turn a stored value into an integer
        // exactly; the floor test refuses 1.5.
        ok = v.isDouble() && d >= 0 && d <= 1e12 && std::floor(d) == d;
        break;
    }
    case Kind::choice:
        ok = v.isString() &&
             std::find(knob.choices.begin(), knob.choices.end(), v.toString().toStdString()) != knob.choices.end();
        break;
    case Kind::object: ok = v.isObject(); break;
    case Kind::list: {
        const QJsonArray a = v.toArray();
        ok = v.isArray() && std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return e.isString(); });
        break;
    }
    }
    if (!ok) throw HttpError(400, "bad_request", "The value of \"" + name + "\" has the wrong kind.");
    // The check runs before the write, so a refused value leaves the stored one in place.
    if (knob.check) knob.check(v);
    m_db.run("INSERT INTO knobs (name, value) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value",
             {name, serialize(v)});
}

QJsonObject Knobs::all() const {
    QJsonObject out;
    for (const auto& [name, knob] : m_declared) out.insert(QString::fromStdString(name), value(name));
    return out;
}

void Knobs::clear() { m_db.run("DELETE FROM knobs"); }

QJsonValue Knobs::value(const std::string& name) const {
    const auto it = m_declared.find(name);
    // Reading an undeclared name is a mistake in the calling code, not in a request, hence no
    // HttpError.
    if (it == m_declared.end()) throw std::logic_error("undeclared knob " + name);
    if (const auto row = m_db.one("SELECT value FROM knobs WHERE name = ?", {name})) {
        const QJsonValue v = deserialize(row->text(0));
        if (!v.isUndefined()) return v;
    }
    return it->second.defaultValue;
}

bool Knobs::flag(const std::string& name) const { return value(name).toBool(); }

std::int64_t Knobs::seconds(const std::string& name) const { return std::int64_t(value(name).toDouble()); }

std::string Knobs::choice(const std::string& name) const { return value(name).toString().toStdString(); }

QJsonObject Knobs::object(const std::string& name) const { return value(name).toObject(); }

std::vector<std::string> Knobs::list(const std::string& name) const {
    std::vector<std::string> out;
    for (const QJsonValue e : value(name).toArray()) out.push_back(e.toString().toStdString());
    return out;
}

}  // namespace devserver
