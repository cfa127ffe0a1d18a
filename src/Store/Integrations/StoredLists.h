#pragma once

// The store's synced connection lists as the integrations part reads and
// writes them: whole, one write per change, by connection id.

#include "Store/AppStore.h"

#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <optional>

namespace storedlists {

inline constexpr int kStampSpacingSecs = 60;

// Stamped when it failed last or was not stamped in the last minute.
template <class Connection>
bool stampDue(const Connection& c, const QDateTime& now) {
    if (c.lastErrorText) return true;
    return !c.lastSync || c.lastSync->secsTo(now) > kStampSpacingSecs;
}

// Applies `change` to the first element of `list` with `id`; false when none has it.
template <class List, class Change>
bool changeOne(List& list, const QString& id, Change change) {
    for (auto& c : list) {
        if (c.id != id) continue;
        change(c);
        return true;
    }
    return false;
}

// The connections that are switched on, in list order.
template <class C>
QList<C> enabledOnly(const QList<C>& all) {
    QList<C> out;
    for (const C& c : all)
        if (c.isEnabled) out << c;
    return out;
}

// A sync pass's connections: all of `enabled`, or only the one with `id`.
template <class C>
QList<C> syncTargets(QList<C> enabled, const std::optional<QString>& id) {
    if (id) enabled.removeIf([&](const C& c) { return c.id != *id; });
    return enabled;
}

// One of the store's synced connection lists, read and written as a whole.
template <class C>
struct StoredList {
    QList<C> (AppStore::*get)() const;
    void (AppStore::*set)(const QList<C>&);
};

// Changes the stored connection `id` as one write; false when it is gone.
template <class C, class Change>
bool changeStored(AppStore& store, const StoredList<C>& stored, const QString& id, Change change) {
    QList<C> list = (store.*stored.get)();
    if (!changeOne(list, id, change)) return false;
    (store.*stored.set)(list);
    return true;
}

// A failed pass: the error text, then the reconnect flag, as two writes.
template <class C>
void recordFailure(AppStore& store, const StoredList<C>& stored, const QString& id, const QString& text, bool needed) {
    if (changeStored(store, stored, id, [&](C& c) { c.lastErrorText = text; }))
        changeStored(store, stored, id, [&](C& c) { c.needsReauth = needed; });
}

// The keys of `keys` that are not the connection's ("<id>|…").
inline QSet<QString> withoutPrefix(const QSet<QString>& keys, const QString& id) {
    QSet<QString> out;
    const QString prefix = id + u'|';
    for (const QString& key : keys)
        if (!key.startsWith(prefix)) out.insert(key);
    return out;
}

}  // namespace storedlists
