/*
 * Keeps events in two sorted parts, shown and apart, and collects changes by key in m_pending.
 * Lookups by key ask m_pending first and leave the lists alone; calls that need whole lists run
 * settle(), which merges the changes into both parts. Within a part, keys and events are parallel
 * lists, and a key is in at most one part. m_size is kept up to date by each change, while
 * m_strays and the parts are right only after settle(). The const readers can settle because that
 * state is mutable.
 */
#include "Services/Server/FeedEvents.h"

#include "Models/Orderings.h"

#include <algorithm>
#include <vector>

bool FeedEvents::keyLess(QStringView a, QStringView b) {
    // Keys that tie in plain order are told apart by their code units, so only identical strings
    // are equal. The binary searches and merges below rely on that.
    if (const int plain = Orderings::comparePlain(a, b)) return plain < 0;
    return a.compare(b) < 0;
}

FeedEvents FeedEvents::fromRecords(QList<CalendarEvent> events) {
    FeedEvents out;
    bool ordered = true;
    // The test is strict, so equal neighbours also count as unordered and go through the branch
    // that drops duplicates. An empty list or a single record passes.
    for (qsizetype i = 1; i < events.size() && ordered; ++i) ordered = keyLess(events.at(i - 1).id, events.at(i).id);
    if (ordered) {
        // The cache file is written in this order: the list is taken as it was read.
        out.m_shown.events = std::move(events);
    } else {
        std::vector<qsizetype> order(size_t(events.size()));
        for (qsizetype i = 0; i < events.size(); ++i) order[size_t(i)] = i;
        // Indices are sorted, not records, and stability keeps equal ids in reading order. Ids b,
        // a, b give the order 1, 0, 2; index 0 is then skipped because index 2 has the same id,
        // leaving a and the later b.
        std::stable_sort(order.begin(), order.end(),
                         [&events](qsizetype a, qsizetype b) { return keyLess(events.at(a).id, events.at(b).id); });
        out.m_shown.events.reserve(events.size());
        for (size_t i = 0; i < order.size(); ++i) {
            // Of equal ids the last read stays, as a map filled in order keeps it.
            if (i + 1 < order.size() && events.at(order[i]).id == events.at(order[i + 1]).id) continue;
            out.m_shown.events.append(events.at(order[i]));
        }
    }
    out.m_shown.keys.reserve(out.m_shown.events.size());
    for (const CalendarEvent& event : std::as_const(out.m_shown.events)) out.m_shown.keys.append(event.id);
    out.m_size = out.m_shown.events.size();
    return out;
}

namespace {

// Each move shifts the rest of a list: beyond this many one pass over both costs less.
constexpr qsizetype kMovesInPlace = 16;

}  // namespace

const CalendarEvent* FeedEvents::Part::find(const QString& key) const {
    const qsizetype at = indexOf(key);
    return at >= 0 ? &events.at(at) : nullptr;
}

qsizetype FeedEvents::Part::indexOf(const QString& key) const {
    const auto it = std::lower_bound(keys.cbegin(), keys.cend(), key,
                                     [](const QString& a, const QString& b) { return keyLess(a, b); });
    // lower_bound gives the first key not less than the wanted one, which may be a different key
    // or the end; both count as absent.
    return it != keys.cend() && *it == key ? it - keys.cbegin() : -1;
}

CalendarEvent FeedEvents::Part::take(qsizetype at) {
    CalendarEvent event = std::move(events[at]);
    // Both lists lose the same index, or every later key would name the wrong event.
    events.remove(at);
    keys.remove(at);
    return event;
}

void FeedEvents::Part::insertSorted(const QString& key, CalendarEvent event) {
    // Expects a key that is not in this part yet; nothing here replaces an equal one. setApart has
    // just taken it out of the other part.
    const auto it = std::lower_bound(keys.cbegin(), keys.cend(), key,
                                     [](const QString& a, const QString& b) { return keyLess(a, b); });
    const qsizetype at = it - keys.cbegin();
    keys.insert(at, key);
    events.insert(at, std::move(event));
}

const CalendarEvent* FeedEvents::find(const QString& key) const {
    // A pending entry hides what the lists still hold: an empty optional means removed, so the
    // answer is null even if the old event is still in a part.
    if (const auto pending = m_pending.constFind(key); pending != m_pending.cend())
        return pending->has_value() ? &**pending : nullptr;
    if (const CalendarEvent* shown = m_shown.find(key)) return shown;
    return m_apart.find(key);
}

CalendarEvent FeedEvents::value(const QString& key) const {
    const CalendarEvent* event = find(key);
    return event ? *event : CalendarEvent();
}

template <class F>
void FeedEvents::walk(const Part& a, const Part& b, F&& visit) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.keys.size() || j < b.keys.size()) {
        // The size tests come before the comparison so that neither list is read past its end.
        // Keys a, c in one part and b in the other are visited as a, b, c.
        const bool fromA = j == b.keys.size() || (i < a.keys.size() && keyLess(a.keys.at(i), b.keys.at(j)));
        if (fromA) {
            visit(a.keys.at(i), a.events.at(i));
            ++i;
        } else {
            visit(b.keys.at(j), b.events.at(j));
            ++j;
        }
    }
}

const QList<CalendarEvent> FeedEvents::values() const {
    settle();
    // With nothing apart the shown list is returned as it is, sharing its data instead of copying
    // records.
    if (m_apart.keys.isEmpty()) return m_shown.events;
    QList<CalendarEvent> out;
    out.reserve(m_size);
    walk(m_shown, m_apart, [&out](const QString&, const CalendarEvent& event) { out.append(event); });
    return out;
}

const QList<QString> FeedEvents::keys() const {
    settle();
    if (m_apart.keys.isEmpty()) return m_shown.keys;
    QList<QString> out;
    out.reserve(m_size);
    walk(m_shown, m_apart, [&out](const QString& key, const CalendarEvent&) { out.append(key); });
    return out;
}

qsizetype FeedEvents::strayKeys() const {
    settle();
    return m_strays;
}

const QList<CalendarEvent>& FeedEvents::shownValues() const {
    settle();
    return m_shown.events;
}

const QList<QString>& FeedEvents::shownKeys() const {
    settle();
    return m_shown.keys;
}

quint64 FeedEvents::shownRevision() const {
    // Settling first lets changes still pending count in the number. It also moves when those
    // changes touched only events set apart.
    settle();
    return m_shownRevision;
}

bool FeedEvents::setApart(const QSet<QString>& ids) {
    if (ids == m_apartIds) return false;
    // Pending events are in neither part yet, so they must be merged before events are moved
    // between the parts.
    settle();
    // While every key is its event's id, only the ids that came or went can
    // move, and each is found by its key.
    if (m_strays == 0) {
        // The ids in just one of the two sets. From {a, b} to {b, c} these are a, which returns to
        // the shown part, and c, which leaves it.
        QSet<QString> changed = QSet<QString>(ids).subtract(m_apartIds);
        changed.unite(QSet<QString>(m_apartIds).subtract(ids));
        if (changed.size() <= kMovesInPlace) {
            m_apartIds = ids;
            bool moved = false;
            for (const QString& id : std::as_const(changed)) {
                const bool apart = ids.contains(id);
                Part& from = apart ? m_shown : m_apart;
                const qsizetype at = from.indexOf(id);
                // No event has this id now. The id is still remembered in m_apartIds, so an event
                // that arrives later goes to the right part.
                if (at < 0) continue;
                (apart ? m_apart : m_shown).insertSorted(id, from.take(at));
                moved = true;
            }
            if (moved) ++m_shownRevision;
            return moved;
        }
    }
    const auto moves = [&ids](const Part& part, bool apart) {
        // An event moves when its membership in the new set differs from the part it is in.
        return std::any_of(part.events.cbegin(), part.events.cend(),
                           [&](const CalendarEvent& event) { return ids.contains(event.id) != apart; });
    };
    const bool anyMoves = moves(m_shown, false) || moves(m_apart, true);
    // Set before split(), which sorts the events by m_apartIds.
    m_apartIds = ids;
    if (anyMoves) split(m_shown, m_apart);
    return anyMoves;
}

void FeedEvents::split(const Part& a, const Part& b) const {
    Part shown;
    Part apart;
    shown.keys.reserve(m_size);
    shown.events.reserve(m_size);
    walk(a, b, [&](const QString& key, const CalendarEvent& event) {
        (m_apartIds.contains(event.id) ? apart : shown).append(key, event);
    });
    // Assigned only after the walk, since a and b may be these very members.
    m_shown = std::move(shown);
    m_apart = std::move(apart);
    ++m_shownRevision;
}

void FeedEvents::insert(const QString& key, CalendarEvent event) {
    // find() sees pending changes, so replacing an event leaves the size alone and adding a
    // removed key again raises it.
    if (!find(key)) ++m_size;
    m_pending.insert(key, std::move(event));
}

bool FeedEvents::remove(const QString& key) {
    if (!find(key)) return false;
    --m_size;
    // The empty entry stays until settle() drops the key from its part.
    m_pending.insert(key, std::nullopt);
    return true;
}

QList<QString> FeedEvents::removePrefixed(const QString& prefix, Qt::CaseSensitivity cs) {
    settle();
    QList<QString> removed;
    Part shown;
    Part apart;
    qsizetype strays = 0;
    // Every entry is visited, because matches that ignore case need not lie next to each other.
    // The parts and the stray count are rebuilt on the way and thrown away if nothing matched.
    walk(m_shown, m_apart, [&](const QString& key, const CalendarEvent& event) {
        if (key.startsWith(prefix, cs)) {
            removed.append(key);
            return;
        }
        (m_apartIds.contains(event.id) ? apart : shown).append(key, event);
        if (key != event.id) ++strays;
    });
    if (removed.isEmpty()) return removed;
    ++m_shownRevision;
    m_shown = std::move(shown);
    m_apart = std::move(apart);
    m_strays = strays;
    m_size -= removed.size();
    return removed;
}

void FeedEvents::clear() {
    // Raised, not reset, so a reader holding an old number notices. m_apartIds is kept and still
    // applies to events inserted later.
    ++m_shownRevision;
    m_shown = {};
    m_apart = {};
    m_pending.clear();
    m_strays = 0;
    m_size = 0;
}

void FeedEvents::settle() const {
    if (m_pending.isEmpty()) return;
    std::vector<QString> changed;
    changed.reserve(size_t(m_pending.size()));
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) changed.push_back(it.key());
    std::sort(changed.begin(), changed.end(), [](const QString& a, const QString& b) { return keyLess(a, b); });

    // Each part and the changed keys that belong to it, merged in one pass; a
    // part's own entry for a changed key gives way to the change.
    qsizetype strays = 0;
    const auto merged = [&](const Part& old, bool apart) {
        Part out;
        out.keys.reserve(apart ? old.keys.size() : m_size);
        out.events.reserve(apart ? old.keys.size() : m_size);
        const auto take = [&](const QString& key, const CalendarEvent& event) {
            out.append(key, event);
            if (key != event.id) ++strays;
        };
        qsizetype i = 0;
        // With old keys a, c and changes b added, c removed: a is copied, b is put in, then the
        // old c is stepped over and nothing takes its place, leaving a, b.
        for (const QString& key : changed) {
            for (; i < old.keys.size() && keyLess(old.keys.at(i), key); ++i) take(old.keys.at(i), old.events.at(i));
            if (i < old.keys.size() && old.keys.at(i) == key) ++i;
            const std::optional<CalendarEvent>& now = *m_pending.constFind(key);
            // The part is chosen by the event's id, not its key. A replacement with another id can
            // so leave one part and enter the other.
            if (now && m_apartIds.contains(now->id) == apart) take(key, *now);
        }
        for (; i < old.keys.size(); ++i) take(old.keys.at(i), old.events.at(i));
        return out;
    };
    Part shown = merged(m_shown, false);
    Part apart = m_apartIds.isEmpty() && m_apart.keys.isEmpty() ? Part() : merged(m_apart, true);
    m_shown = std::move(shown);
    m_apart = std::move(apart);
    m_strays = strays;
    // Cleared only after both merges, which read the changes from it.
    m_pending.clear();
    ++m_shownRevision;
}
