#pragma once

// The feed's events and calendars in the order the store publishes them, kept
// between publications. The events (sorted by id, then feed key, without the
// tasks' time blocks) are brought up to date by what changed in the feed since
// the last publication when that is known and small, else sorted afresh; the
// calendars are sorted again only when the feed's calendars changed.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ServerFeed;

class PublishedOrder {
public:
    // The feed's events in published order, without those whose id is in `blocked`.
    const QList<CalendarEvent>& events(ServerFeed& feed, const QSet<QString>& blocked);
    // The feed's calendars in published order.
    const QList<GCalendar>& calendars(const ServerFeed& feed);

    // What the last events() that changed them did, when all it did was set
    // events apart from the feed's own list or show them again, the feed
    // otherwise as before: derived lists can then be patched.
    struct Moves {
        QSet<QString> hidden;
        // The events shown again, as the feed holds them.
        QList<CalendarEvent> shown;
    };
    const std::optional<Moves>& lastMoves() const { return m_lastMoves; }
    // A change of the store's published events: its count, and its moves when it made only those.
    struct Change {
        quint64 revision = 0;
        std::optional<Moves> moves;
    };

private:
    // False when the feed's own list cannot serve as the base.
    bool share(ServerFeed& feed, const QSet<QString>& blocked);
    void rebuild(const ServerFeed& feed, const QSet<QString>& blocked);
    // False when patching would cost more than rebuilding, or cannot be done.
    bool patch(const ServerFeed& feed, const QSet<QString>& changedKeys, const QSet<QString>& blocked);

    // The events and the state of the feed they reflect.
    struct Events {
        bool valid = false;
        quint64 revision = 0;
        QSet<QString> blocked;
        QList<CalendarEvent> events;
        // The feed key of each event.
        QList<QString> keys;
        // Events whose feed key is not their id.
        qsizetype strayKeys = 0;
        // The list is the feed's own.
        bool shared = false;
    };
    struct Calendars {
        quint64 revision = 0;
        QList<GCalendar> calendars;
    };
    Events m_events;
    std::optional<Moves> m_lastMoves;
    std::optional<Calendars> m_calendars;
};
