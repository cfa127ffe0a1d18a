#include "Store/Feed/PublishedOrder.h"

#include "Models/Orderings.h"
#include "Services/Server/ServerFeed.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The published order of the feed's events: by id, then (for ids that repeat) by feed key.
int compareEntry(const CalendarEvent& a, const QString& aKey, const CalendarEvent& b, const QString& bKey) {
    if (const int byId = Orderings::comparePlain(a.id, b.id)) return byId;
    return Orderings::comparePlain(aKey, bKey);
}

// Below U+0300 no character composes with another.
bool isSimple(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

}  // namespace

const QList<CalendarEvent>& PublishedOrder::events(ServerFeed& feed, const QSet<QString>& blocked) {
    const bool current = m_events.valid && m_events.revision == feed.eventsRevision() && m_events.blocked == blocked;
    if (!current) m_lastMoves.reset();
    if (!current && !share(feed, blocked)) {
        const std::optional<QSet<QString>> changed =
            m_events.valid ? feed.eventKeysChangedSince(m_events.revision) : std::nullopt;
        if (!changed || !patch(feed, *changed, blocked)) rebuild(feed, blocked);
    }
    return m_events.events;
}

bool PublishedOrder::share(ServerFeed& feed, const QSet<QString>& blocked) {
    const FeedEvents& source = feed.events();
    // The feed's list is in published order while every key is its event's id;
    // with the time blocks set apart from it, it is the base itself.
    if (source.strayKeys() > 0) return false;
    // The feed as the last share left it but for the events set apart: the
    // list changed by those moves alone.
    const bool onlyMoves = m_events.valid && m_events.shared && m_events.revision == feed.eventsRevision();
    const QSet<QString> before = std::exchange(m_events.blocked, {});
    // Let go of the lists first: the feed moves a few events within them in
    // place, copying no record, when no one else holds them.
    m_events.events = {};
    m_events.keys = {};
    feed.setEventsApart(blocked);
    if (onlyMoves) {
        Moves moves;
        moves.hidden = QSet<QString>(blocked).subtract(before);
        QSet<QString> shown = before;
        shown.subtract(blocked);
        for (const QString& id : std::as_const(shown))
            if (const CalendarEvent* event = source.find(id)) moves.shown.append(*event);
        m_lastMoves = std::move(moves);
    }
    Events base;
    base.valid = true;
    base.revision = feed.eventsRevision();
    base.blocked = blocked;
    base.events = source.shownValues();
    base.keys = source.shownKeys();
    base.shared = true;
    m_events = std::move(base);
    return true;
}

void PublishedOrder::rebuild(const ServerFeed& feed, const QSet<QString>& blocked) {
    const FeedEvents& source = feed.events();
    // The texts compared are viewed directly, not reached through each event.
    struct Entry {
        QStringView id;
        QStringView key;
        const QString* keyText;
        const CalendarEvent* event;
        // Nothing composes in either text: plain order is the order of UTF-16 units.
        bool simple;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(source.size()));
    const QList<CalendarEvent> events = source.values();
    const QList<QString> keys = source.keys();
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CalendarEvent& event = events.at(i);
        const QString& key = keys.at(i);
        if (blocked.contains(event.id)) continue;
        entries.push_back({event.id, key, &key, &event, isSimple(event.id) && isSimple(key)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.simple && b.simple) {
            if (const int byId = a.id.compare(b.id)) return byId < 0;
            return a.key.compare(b.key) < 0;
        }
        if (const int byId = Orderings::comparePlain(a.id, b.id)) return byId < 0;
        return Orderings::comparePlain(a.key, b.key) < 0;
    });

    Events base;
    base.valid = true;
    base.revision = feed.eventsRevision();
    base.blocked = blocked;
    base.events.reserve(qsizetype(entries.size()));
    base.keys.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries) {
        base.events.append(*entry.event);
        base.keys.append(*entry.keyText);
        if (entry.key != entry.event->id) ++base.strayKeys;
    }
    m_events = std::move(base);
}

bool PublishedOrder::patch(const ServerFeed& feed, const QSet<QString>& changedKeys, const QSet<QString>& blocked) {
    Events& base = m_events;
    const FeedEvents& source = feed.events();
    // Keys are ids while no feed key differs from its event's id, so the ids
    // whose block came or went name the feed keys to look at again.
    QSet<QString> keys = changedKeys;
    if (base.blocked != blocked) {
        if (base.strayKeys > 0) return false;
        keys.unite(QSet<QString>(base.blocked).subtract(blocked));
        keys.unite(QSet<QString>(blocked).subtract(base.blocked));
    }
    // Each patch moves the rest of the list: many of them cost more than a sort.
    if (keys.size() > std::max<qsizetype>(64, base.events.size() / 16)) return false;

    const auto position = [&base](const CalendarEvent& event, const QString& key) {
        qsizetype lo = 0;
        qsizetype hi = base.events.size();
        while (lo < hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            if (compareEntry(base.events.at(mid), base.keys.at(mid), event, key) < 0) lo = mid + 1;
            else hi = mid;
        }
        return lo;
    };
    CalendarEvent probe;
    for (const QString& key : std::as_const(keys)) {
        // Out with the entry the key had: where its id, the key itself, sorts;
        // a key whose event has another id only by looking through them all.
        probe.id = key;
        qsizetype at = position(probe, key);
        if (at >= base.keys.size() || base.keys.at(at) != key) at = base.strayKeys > 0 ? base.keys.indexOf(key) : -1;
        if (at >= 0) {
            if (key != base.events.at(at).id) --base.strayKeys;
            base.events.remove(at);
            base.keys.remove(at);
        }
        // …and in with the one it has now, unless it is a task's time block.
        const CalendarEvent* now = source.find(key);
        if (!now || blocked.contains(now->id)) continue;
        at = position(*now, key);
        base.events.insert(at, *now);
        base.keys.insert(at, key);
        if (key != now->id) ++base.strayKeys;
    }
    base.revision = feed.eventsRevision();
    base.blocked = blocked;
    base.shared = false;
    return true;
}

const QList<GCalendar>& PublishedOrder::calendars(const ServerFeed& feed) {
    if (!m_calendars || m_calendars->revision != feed.calendarsRevision()) {
        // Keyed first, so calendars that tie in the published order keep one order between publications.
        QList<GCalendar> calendars;
        QStringList keys = feed.calendarSources().keys();
        std::sort(keys.begin(), keys.end(),
                  [](const QString& a, const QString& b) { return Orderings::plainLess(a, b); });
        calendars.reserve(keys.size());
        for (const QString& key : std::as_const(keys)) calendars.append(feed.calendarSources().value(key));
        Orderings::sortCalendars(calendars);
        m_calendars = Calendars{feed.calendarsRevision(), std::move(calendars)};
    }
    return m_calendars->calendars;
}
