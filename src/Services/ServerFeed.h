#pragma once

#include "Models/CalendarEvent.h"
#include "Models/FirefliesItem.h"
#include "Models/GCalendar.h"
#include "Models/GitHubItem.h"
#include "Models/LinearIssue.h"
#include "Models/SyncChange.h"
#include "Services/FeedEvents.h"
#include "Services/SyncAPI.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class Calendar;
class QObject;

// The Mac's copy of the server's mirror of the user's providers: calendar
// events, calendars, Linear issues, GitHub items and Fireflies action items.
// It pulls the change feed page by page from its cursor, applies each change to
// five maps keyed by item key, and hands the maps and the cursor to the local
// store together (batch "feed", commit "syncCursor"). It restores them when it
// is made, so the calendar has events before the first pull.
//
// Item keys join an owner and an item with "|": calendar data begins with the
// account's e-mail address, tool items with the connection id.
//
// Main thread only. Pulls run strictly one after another.
class ServerFeed {
public:
    // Every feed request asks for exactly these, in this order; also the list
    // stored under "feedCollections".
    static const QStringList collections;
    // Changes asked for per page.
    static constexpr int pageSize = 500;

    // When the stored copy is read: before the constructor returns, or on
    // worker threads while the caller goes on.
    enum class Restore { atOnce, inBackground };

    // Makes the feed over `api` and restores the stored copy. Restored in the
    // background, the first use of the feed waits for the read to end.
    explicit ServerFeed(SyncAPI api, Restore restore = Restore::atOnce);
    ~ServerFeed();
    ServerFeed(const ServerFeed&) = delete;
    ServerFeed& operator=(const ServerFeed&) = delete;

    // Whether the stored copy has been read, so a use of the feed does not wait.
    bool isRestored() const;
    // Calls `done` on `context`'s thread once the stored copy has been read (on
    // a later turn of the event loop even when it already has); never after
    // `context` is gone.
    void whenRestored(QObject* context, std::function<void()> done);

    const FeedEvents& events() const { return settled().m_events; }
    // Keeps the events of these ids out of events().shownValues(); nothing else
    // changes. Returns whether the shown events changed.
    bool setEventsApart(const QSet<QString>& ids) { return settled().m_events.setApart(ids); }
    const QHash<QString, GCalendar>& calendarSources() const { return settled().m_calendarSources; }
    const QHash<QString, LinearIssue>& linearIssues() const { return settled().m_linearIssues; }
    const QHash<QString, GitHubItem>& githubItems() const { return settled().m_githubItems; }
    const QHash<QString, FirefliesItem>& firefliesItems() const { return settled().m_firefliesItems; }
    // How far the maps are current; "0" means from the beginning.
    const QString& cursor() const { return settled().m_cursor; }
    // Whether the maps were read to the feed's end since they were last emptied
    // (a new machine, a lost copy, a reload cut off halfway): until then an item
    // missing from them may just not have arrived yet.
    bool isComplete() const { return settled().m_complete; }

    // Moves with every change of events(): an event received with new content,
    // or removed, or the map emptied or reloaded.
    quint64 eventsRevision() const { return settled().m_eventsRevision; }
    // The keys of events() that changed after `revision` (each now holds another
    // event, or none), or absent when that is no longer known: the map was
    // emptied or reloaded since, or the record of changes was started afresh.
    std::optional<QSet<QString>> eventKeysChangedSince(quint64 revision) const;
    // Moves with every change of calendarSources().
    quint64 calendarsRevision() const { return settled().m_calendarsRevision; }

    // Waits for the pull asked for before this one, then brings the maps up to
    // the server's cursor. Returns the collection of every change received (all
    // five after a full reload). Throws the sync client's errors; an answer that
    // says more follows without moving the cursor is a `decoding` error. A pull
    // that began before clear() or a removal drops the pages that arrive after
    // it and ends. It runs to its end even when the caller stops waiting.
    QCoro::Task<QSet<QString>> pull();

    // The zone whose midnights the all-day events' times are, those of later
    // pages too: the one the stored copy was read in, then the one of the last
    // followZone().
    const QTimeZone& allDayZone() const { return settled().m_allDayZone; }
    // The machine's zone changed: lays every all-day event out again on the
    // same days in the calendar's zone, when it is another, and later pages in
    // it; returns whether any event's times changed (each counts as changed
    // for eventKeysChangedSince()).
    bool followZone(const Calendar& calendar);

    // Whether the stream's `other` cursor is ahead of this feed's.
    bool isBehind(const QString& other) const;

    // Forgets everything: empty maps, cursor "0", all written.
    void clear();
    // Drops one calendar account's events and calendars (the address in any case).
    void removeAccount(const QString& email);
    // Drop one connection's tool items (the id compared as it is).
    void removeIssues(const QString& connectionId);
    void removeGitHubItems(const QString& connectionId);
    void removeFirefliesItems(const QString& connectionId);

    // One connection's items: Linear issues by identifier; GitHub items by repo,
    // then number; Fireflies items newest meeting first, then by index.
    QList<LinearIssue> issues(const QString& connectionId) const;
    QList<GitHubItem> githubItems(const QString& connectionId) const;
    QList<FirefliesItem> firefliesItems(const QString& connectionId) const;

private:
    struct PullFlight;
    class FlightAwaiter;
    using Life = std::weak_ptr<const char>;

    // The stored collections as read, before the maps take them.
    struct Stored {
        FeedEvents events;
        QList<GCalendar> calendars;
        QHash<QString, LinearIssue> linearIssues;
        QHash<QString, GitHubItem> githubItems;
        QHash<QString, FirefliesItem> firefliesItems;
        QTimeZone allDayZone;
        bool unreadable = false;
    };
    struct RestoreState;

    static Stored readStored();
    void adopt(Stored stored);
    // The feed with its stored copy in place; waits for a background read.
    const ServerFeed& settled() const {
        if (m_restoring.valid()) const_cast<ServerFeed*>(this)->finishRestore();
        return *this;
    }
    ServerFeed& settled() {
        if (m_restoring.valid()) finishRestore();
        return *this;
    }
    void finishRestore();
    static QCoro::Task<> drive(Life life, ServerFeed* feed, std::shared_ptr<PullFlight> previous,
                               std::shared_ptr<PullFlight> flight);
    QCoro::Task<QSet<QString>> pullOnce(Life life);
    QCoro::Task<QSet<QString>> pullPages(Life life, quint64 generation);
    void apply(const SyncChange& change, const Calendar& calendar);
    static std::optional<CalendarEvent> decodeEvent(const QByteArray& bytes, const Calendar& calendar);
    void persist();
    // A reset: pulls that began before it drop what arrives afterwards.
    void bumpGeneration() { ++m_generation; }
    void touchEvent(const QString& key);
    // The event map changed as a whole: nobody can patch a copy of it any more.
    void restartEventJournal();

    quint64 m_eventsRevision = 0;
    // The revision each key last changed at, since m_journalStart.
    QHash<QString, quint64> m_eventTouched;
    quint64 m_journalStart = 0;
    quint64 m_calendarsRevision = 0;

    FeedEvents m_events;
    QHash<QString, GCalendar> m_calendarSources;
    QHash<QString, LinearIssue> m_linearIssues;
    QHash<QString, GitHubItem> m_githubItems;
    QHash<QString, FirefliesItem> m_firefliesItems;
    QString m_cursor;
    bool m_complete = false;
    QTimeZone m_allDayZone;
    SyncAPI m_api;
    // The pull asked for last; finished ones stay until replaced.
    std::shared_ptr<PullFlight> m_lastPull;
    // Collections changed since they were last handed to the local store.
    QSet<QString> m_dirty;
    quint64 m_generation = 0;
    // Expires with the feed; coroutines check it after every wait.
    std::shared_ptr<const char> m_life;
    // The background read until its result is taken.
    std::future<Stored> m_restoring;
    std::shared_ptr<RestoreState> m_restoreState;
};
