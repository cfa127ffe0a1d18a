#pragma once
// Small text helpers the stand-in's sources share: between its std::string
// world and Qt's, and JSON objects to and from one line of text.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cctype>
#include <string>

namespace devserver {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline QString l(const char* s) { return QString::fromUtf8(s); }
inline std::string str(const QString& s) { return s.toStdString(); }
inline std::string str(QLatin1StringView s) { return std::string(s.data(), size_t(s.size())); }

inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Letters and digits of a text, lower-cased ("ann.lee" → "annlee"); "x" when it has none.
inline std::string alnum(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out.empty() ? std::string("x") : out;
}

// The object a JSON text holds (empty when it holds none).
inline QJsonObject parsed(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}
inline std::string compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace devserver
