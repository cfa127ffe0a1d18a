/*
 * Looks up build-time settings by key in a JSON resource that is read once, at the first lookup no
 * override answers. Overrides come first, and both they and the parsed object stay for the life of
 * the process behind one mutex.
 */
#include "Support/AppInfo.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace AppInfo {
namespace {

struct Values {
    QMutex lock;
    QHash<QString, std::optional<QString>> overrides;
    QJsonObject file;
    bool loaded = false;
};

Values& values() {
    static Values v;
    return v;
}

}  // namespace

std::optional<QString> value(const char* key) {
    auto& v = values();
    QMutexLocker locker(&v.lock);
    const QString k = QString::fromLatin1(key);
    // An override holding nullopt still counts as found, so a test can make a key read as absent
    // although the file has it.
    if (auto it = v.overrides.constFind(k); it != v.overrides.constEnd()) return *it;
    if (!v.loaded) {
        QFile f(QStringLiteral(":/plenwick/Info.json"));
        if (f.open(QIODevice::ReadOnly)) v.file = QJsonDocument::fromJson(f.readAll()).object();
        // Set even when the resource could not be opened: the read is not tried again and keys
        // without an override read as absent.
        v.loaded = true;
    }
    const QJsonValue raw = v.file.value(k);
    if (!raw.isString()) return std::nullopt;
    const QString s = raw.toString();
    if (s.trimmed().isEmpty() || s.startsWith(QLatin1String("$("))) return std::nullopt;
    return s;
}

void overrideForTesting(const char* key, const std::optional<QString>& value) {
    auto& v = values();
    QMutexLocker locker(&v.lock);
    v.overrides.insert(QString::fromLatin1(key), value);
}

}  // namespace AppInfo
