#pragma once

#include "Models/CalendarEvent.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The feed's calendar events by item key, held in key order (plain order,
// canonically equal keys by their UTF-16 units). While every key is its
// event's id that is the order the store publishes and the cache file is
// written in, so both share the list instead of copying every record.
//
// Events whose ids are set apart (the store hides tasks' time blocks) wait in
// a second list, so the first one stays exactly what the store shows.
//
// Changes wait in a small side table and merge into the lists in one pass when
// a list is next read whole: a page of changes costs one pass, not one shift
// of the list per change. Main thread only, like the feed.
class FeedEvents {
public:
    FeedEvents() = default;
    // Stored records keyed by their ids; of two with one id the later one stays.
    static FeedEvents fromRecords(QList<CalendarEvent> events);

    // The order of keys.
    static bool keyLess(QStringView a, QStringView b);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The event under `key`, or null; good until the next change.
    const CalendarEvent* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // A default event when there is none.
    CalendarEvent value(const QString& key) const;

    // Every event and its key, in key order.
    const QList<CalendarEvent> values() const;
    const QList<QString> keys() const;
    // How many events are kept under a key other than their id.
    qsizetype strayKeys() const;

    // The events not set apart and their keys, in key order.
    const QList<CalendarEvent>& shownValues() const;
    const QList<QString>& shownKeys() const;
    // Sets the events with these ids apart from the shown ones; returns whether
    // any event moved between them. A few moves are made in the lists in place,
    // so no record is copied while nothing else holds them.
    bool setApart(const QSet<QString>& ids);
    const QSet<QString>& apart() const { return m_apartIds; }
    // Moves with every change of the shown events, made in place or not.
    quint64 shownRevision() const;

    // Adds the event under `key`, or replaces the one there.
    void insert(const QString& key, CalendarEvent event);
    // Whether there was one.
    bool remove(const QString& key);
    // Removes every key beginning with `prefix`; returns the keys removed, in key order.
    QList<QString> removePrefixed(const QString& prefix, Qt::CaseSensitivity cs);
    void clear();

    // The same keys with the same events.
    bool operator==(const FeedEvents& other) const { return keys() == other.keys() && values() == other.values(); }

private:
    struct Part {
        QList<QString> keys;
        QList<CalendarEvent> events;
        const CalendarEvent* find(const QString& key) const;
        void append(const QString& key, const CalendarEvent& event) {
            keys.append(key);
            events.append(event);
        }
        qsizetype indexOf(const QString& key) const;
        // Takes the entry at `at` out, moving its event to the caller.
        CalendarEvent take(qsizetype at);
        // Puts the entry in at its place in key order.
        void insertSorted(const QString& key, CalendarEvent event);
    };
    void settle() const;
    // Both parts walked together in key order.
    template <class F>
    static void walk(const Part& a, const Part& b, F&& visit);
    void split(const Part& a, const Part& b) const;

    mutable Part m_shown;
    mutable Part m_apart;
    QSet<QString> m_apartIds;
    // Keys changed since the lists were last settled: the event now, or none.
    mutable QHash<QString, std::optional<CalendarEvent>> m_pending;
    mutable qsizetype m_strays = 0;
    mutable quint64 m_shownRevision = 0;
    qsizetype m_size = 0;
};
