// Refresh rounds, stream-triggered feed pulls and the publishing of the feed
// as the store's events and calendars.

#include "Store/AppStore.h"

#include "Models/Orderings.h"
#include "Services/ServerFeed.h"
#include "Services/SyncAPIError.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/PendingOverlays.h"
#include "Store/Ports/ProviderRemovals.h"
#include "Store/Ports/ProviderStatus.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A user-initiated round asks the assistant to refresh this much later.
constexpr std::chrono::seconds kUserRoundAssistantDelay{2};
// On a background round with the stream connected, Slack is swept only when
// the last sweep is older than this.
constexpr std::chrono::seconds kSlackBackstopAge{2700};

// The sync server itself refused the session (not the account client on its behalf).
bool syncServerRefusedSession(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const SyncAPIError& e) {
        return e.endsSession();
    } catch (...) {
        return false;
    }
}

// Clears isRefreshing however the round ends, unless the store is gone.
class RefreshingFlag {
public:
    explicit RefreshingFlag(AppStore* store) : m_store(store) { store->setIsRefreshing(true); }
    ~RefreshingFlag() {
        if (m_store) m_store->setIsRefreshing(false);
    }
    RefreshingFlag(const RefreshingFlag&) = delete;
    RefreshingFlag& operator=(const RefreshingFlag&) = delete;

private:
    QPointer<AppStore> m_store;
};

}  // namespace

// ---- the refresh round ---------------------------------------------------------------------

QCoro::Task<> AppStore::refreshAll(bool userInitiated, bool catchUp) {
    if (!m_session) co_return;
    // A round asked for while one runs is dropped.
    if (m_isRefreshing) co_return;
    QPointer<AppStore> self(this);
    RefreshingFlag refreshing(this);

    if (userInitiated && m_ports.assistantRefresh) m_ports.assistantRefresh->refreshSoon(kUserRoundAssistantDelay);

    QStringList errors;
    stampLastFeedAttempt();
    {
        std::exception_ptr error;
        try {
            co_await m_feed->pull();
        } catch (...) {
            error = std::current_exception();
        }
        if (!self) co_return;
        if (!error) {
            publishFromFeed();
            setLastRefresh(m_clock.now());
        } else {
            const FailureDescription failure = describeFailure(error);
            if (failure.sessionEnd) {
                handleSessionExpired(*failure.sessionEnd);
                co_return;
            }
            errors << failure.text;
        }
    }

    if (ports::ProviderRemovals* providers = m_ports.providers) {
        co_await providers->retryDeferredRemovals();
        if (!self) co_return;
    }
    if (m_ports.providerStatus) {
        co_await m_ports.providerStatus->mirrorProviderStatus();
        if (!self) co_return;
    }

    setLastError(errors.isEmpty() ? std::nullopt : std::optional(errors.join(u'\n')));
    setNow(m_clock.now());

    if (m_ports.providerStatus) {
        co_await m_ports.providerStatus->refreshScopeStatus();
        if (!self) co_return;
    }
    if (m_ports.integrations) {
        co_await m_ports.integrations->syncLinear(std::nullopt, userInitiated);
        if (!self) co_return;
    }
    if (m_ports.integrations) {
        co_await m_ports.integrations->syncGitHub(std::nullopt, userInitiated);
        if (!self) co_return;
    }
    if (m_ports.integrations) {
        co_await m_ports.integrations->syncFireflies(std::nullopt, userInitiated);
        if (!self) co_return;
    }

    if (m_ports.integrations) {
        if (!userInitiated && !catchUp && streamConnected()) {
            // The stream reports Slack changes; a background round only sweeps now and then.
            if (ageOf(m_lastSlackSweep) > kSlackBackstopAge) {
                co_await m_ports.integrations->syncSlack(std::nullopt, true);
                if (!self) co_return;
            }
        } else {
            co_await m_ports.integrations->syncSlack(std::nullopt, false);
            if (!self) co_return;
        }
    }

    sync().noteSecretsChanged();
}

// ---- stream-triggered feed pulls ------------------------------------------------------------

void AppStore::pullFeedSoon() { m_streamPull.request(); }

QCoro::Task<> AppStore::feedPullPass(QPointer<AppStore> store) {
    if (store) co_await store->pullFeed();
}

QCoro::Task<> AppStore::pullFeed() {
    if (!m_session) co_return;
    QPointer<AppStore> self(this);
    stampLastFeedAttempt();

    QSet<QString> changed;
    std::exception_ptr error;
    try {
        changed = co_await m_feed->pull();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) co_return;

    if (error) {
        // Only the sync server's own refusal ends the session here; the next round reads the rest.
        if (syncServerRefusedSession(error)) {
            handleSessionExpired(QString::fromLatin1(kSessionExpiredReason));
        } else {
            // Not the user's business: the next round or notice pulls again.
            qCWarning(lcStore, "%s",
                      qUtf8Printable(u"Feed pull after a change notice failed: "_s + describeFailure(error).text));
        }
        co_return;
    }

    publishFromFeed();
    setLastRefresh(m_clock.now());
    if (changed.contains(u"linearIssues"_s) && m_ports.integrations) {
        co_await m_ports.integrations->syncLinear(std::nullopt, false);
        if (!self) co_return;
    }
    if (changed.contains(u"githubItems"_s) && m_ports.integrations) {
        co_await m_ports.integrations->syncGitHub(std::nullopt, false);
        if (!self) co_return;
    }
    if (changed.contains(u"firefliesItems"_s) && m_ports.integrations)
        co_await m_ports.integrations->syncFireflies(std::nullopt, false);
}

// ---- publishing the feed ------------------------------------------------------------------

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

bool AppStore::shareFeedBase(const QSet<QString>& blocked) {
    const FeedEvents& source = m_feed->events();
    // The feed's list is in published order while every key is its event's id;
    // with the time blocks set apart from it, it is the base itself.
    if (source.strayKeys() > 0) return false;
    m_feed->setEventsApart(blocked);
    FeedBase base;
    base.valid = true;
    base.revision = m_feed->eventsRevision();
    base.blocked = blocked;
    base.events = source.shownValues();
    base.keys = source.shownKeys();
    m_feedBase = std::move(base);
    return true;
}

void AppStore::rebuildFeedBase(const QSet<QString>& blocked) {
    const FeedEvents& source = m_feed->events();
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

    FeedBase base;
    base.valid = true;
    base.revision = m_feed->eventsRevision();
    base.blocked = blocked;
    base.events.reserve(qsizetype(entries.size()));
    base.keys.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries) {
        base.events.append(*entry.event);
        base.keys.append(*entry.keyText);
        if (entry.key != entry.event->id) ++base.strayKeys;
    }
    m_feedBase = std::move(base);
}

bool AppStore::patchFeedBase(const QSet<QString>& changedKeys, const QSet<QString>& blocked) {
    FeedBase& base = m_feedBase;
    const FeedEvents& source = m_feed->events();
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
            if (compareEntry(base.events.at(mid), base.keys.at(mid), event, key) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    CalendarEvent probe;
    for (const QString& key : std::as_const(keys)) {
        // Out with the entry the key had: where its id, the key itself, sorts;
        // a key whose event has another id only by looking through them all.
        probe.id = key;
        qsizetype at = position(probe, key);
        if (at >= base.keys.size() || base.keys.at(at) != key)
            at = base.strayKeys > 0 ? base.keys.indexOf(key) : -1;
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
    base.revision = m_feed->eventsRevision();
    base.blocked = blocked;
    return true;
}

void AppStore::publishFromFeed() {
    const ServerFeed* feed = m_feed.get();

    // Events that are tasks' time blocks show as the tasks, not as events.
    const QSet<QString> blocked = blockedEventKeys();
    // The feed's events in published order, brought up to date by what changed
    // since the last publication when that is known and small, else afresh.
    const bool current =
        m_feedBase.valid && m_feedBase.revision == feed->eventsRevision() && m_feedBase.blocked == blocked;
    if (!current && !shareFeedBase(blocked)) {
        const std::optional<QSet<QString>> changed =
            m_feedBase.valid ? feed->eventKeysChangedSince(m_feedBase.revision) : std::nullopt;
        if (!changed || !patchFeedBase(*changed, blocked)) rebuildFeedBase(blocked);
    }
    // Shares the base's elements: an unchanged feed compares equal at once below.
    QList<CalendarEvent> events = m_feedBase.events;

    if (ports::PendingOverlays* overlays = m_ports.overlays; overlays && overlays->hasPendingOverlays()) {
        overlays->applyPendingReplies(events);
        overlays->applyPendingEdits(events);
        overlays->applyPendingCreates(events, blocked);
        overlays->applyPendingRemovals(events);
    }

    if (!m_feedCalendars || m_feedCalendars->revision != feed->calendarsRevision()) {
        // Keyed first, so calendars that tie in the published order keep one order between publications.
        QList<GCalendar> calendars;
        QStringList keys = feed->calendarSources().keys();
        std::sort(keys.begin(), keys.end(),
                  [](const QString& a, const QString& b) { return Orderings::plainLess(a, b); });
        calendars.reserve(keys.size());
        for (const QString& key : std::as_const(keys)) calendars.append(feed->calendarSources().value(key));
        Orderings::sortCalendars(calendars);
        m_feedCalendars = FeedCalendars{feed->calendarsRevision(), std::move(calendars)};
    }

    bool changed = false;
    if (m_feedCalendars->calendars != m_calendars) {
        setCalendars(m_feedCalendars->calendars);
        changed = true;
    }
    if (events != m_events) {
        setEvents(std::move(events));
        changed = true;
    }
    if (!changed) return;
    if (m_ports.events) m_ports.events->announceInvites();
    updateDockBadge();
}
