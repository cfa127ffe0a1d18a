// Refresh rounds, stream-triggered feed pulls and the publishing of the feed
// as the store's events and calendars.

#include "Store/AppStore.h"

#include "Models/Orderings.h"
#include "Services/AuthError.h"
#include "Services/ServerFeed.h"
#include "Services/SyncAPIError.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"

#include <QtDebug>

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

// What a failed feed pull means for the session.
struct FeedFailure {
    enum class Kind { endsSession, other } kind = Kind::other;
    // The reason shown on the sign-in form, or the error's description.
    QString text;
    // The sync client refused the token even after renewing it.
    bool syncUnauthorized = false;
};

FeedFailure readFeedFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AuthError& e) {
        if (e.kind() == AuthError::Kind::accountBlocked) return {FeedFailure::Kind::endsSession, e.message()};
        if (e.kind() == AuthError::Kind::notSignedIn || e.kind() == AuthError::Kind::sessionExpired)
            return {FeedFailure::Kind::endsSession, QString::fromLatin1(AppStore::kSessionExpiredReason)};
        return {FeedFailure::Kind::other, e.message()};
    } catch (const SyncAPIError& e) {
        if (e.kind() == SyncAPIError::Kind::unauthorized)
            return {FeedFailure::Kind::endsSession, QString::fromLatin1(AppStore::kSessionExpiredReason), true};
        return {FeedFailure::Kind::other, e.message()};
    } catch (const std::exception& e) {
        return {FeedFailure::Kind::other, QString::fromUtf8(e.what())};
    } catch (...) {
        return {FeedFailure::Kind::other, u"Unknown error"_s};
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

    if (userInitiated && m_refreshLinks.assistant) m_refreshLinks.assistant->refreshSoon(kUserRoundAssistantDelay);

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
            const FeedFailure failure = readFeedFailure(error);
            if (failure.kind == FeedFailure::Kind::endsSession) {
                handleSessionExpired(failure.text);
                co_return;
            }
            errors << failure.text;
        }
    }

    if (ProviderRemovals* providers = m_refreshLinks.providers) {
        co_await providers->retryDeferredRemovals();
        if (!self) co_return;
    }
    if (m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->mirrorProviderStatus();
        if (!self) co_return;
    }

    setLastError(errors.isEmpty() ? std::nullopt : std::optional(errors.join(u'\n')));
    setNow(m_clock.now());

    // Each step reads its link when it runs: the store's links may change during a wait.
    if (m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->refreshScopeStatus();
        if (!self) co_return;
    }
    if (m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->syncLinear(std::nullopt, userInitiated);
        if (!self) co_return;
    }
    if (m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->syncGitHub(std::nullopt, userInitiated);
        if (!self) co_return;
    }
    if (m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->syncFireflies(std::nullopt, userInitiated);
        if (!self) co_return;
    }

    if (m_refreshLinks.integrations) {
        if (!userInitiated && !catchUp && streamConnected()) {
            // The stream reports Slack changes; a background round only sweeps now and then.
            if (ageOf(m_lastSlackSweep) > kSlackBackstopAge) {
                co_await m_refreshLinks.integrations->syncSlack(std::nullopt, true);
                if (!self) co_return;
            }
        } else {
            co_await m_refreshLinks.integrations->syncSlack(std::nullopt, false);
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
        const FeedFailure failure = readFeedFailure(error);
        if (failure.syncUnauthorized) {
            handleSessionExpired(failure.text);
        } else {
            // Not the user's business: the next round or notice pulls again.
            qWarning().noquote() << u"Feed pull after a change notice failed: "_s + failure.text;
        }
        co_return;
    }

    publishFromFeed();
    setLastRefresh(m_clock.now());
    if (changed.contains(u"linearIssues"_s) && m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->syncLinear(std::nullopt, false);
        if (!self) co_return;
    }
    if (changed.contains(u"githubItems"_s) && m_refreshLinks.integrations) {
        co_await m_refreshLinks.integrations->syncGitHub(std::nullopt, false);
        if (!self) co_return;
    }
    if (changed.contains(u"firefliesItems"_s) && m_refreshLinks.integrations)
        co_await m_refreshLinks.integrations->syncFireflies(std::nullopt, false);
}

// ---- publishing the feed ------------------------------------------------------------------

void AppStore::publishFromFeed() {
    const ServerFeed* feed = m_feed.get();

    QList<CalendarEvent> events = feed->events().values();
    Orderings::sortEventsByKey(events);

    // Events that are tasks' time blocks show as the tasks, not as events.
    const QSet<QString> blocked = blockedEventKeys();
    if (!blocked.isEmpty())
        events.removeIf([&blocked](const CalendarEvent& event) { return blocked.contains(event.id); });

    if (PendingOverlays* overlays = m_refreshLinks.overlays) {
        overlays->applyPendingReplies(events);
        overlays->applyPendingEdits(events);
        overlays->applyPendingCreates(events, blocked);
        overlays->applyPendingRemovals(events);
    }

    // Keyed first, so calendars that tie in the published order keep one order between publications.
    QList<GCalendar> calendars;
    QStringList keys = feed->calendarSources().keys();
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return Orderings::plainLess(a, b); });
    calendars.reserve(keys.size());
    for (const QString& key : std::as_const(keys)) calendars.append(feed->calendarSources().value(key));
    Orderings::sortCalendars(calendars);

    bool changed = false;
    if (calendars != m_calendars) {
        setCalendars(std::move(calendars));
        changed = true;
    }
    if (events != m_events) {
        setEvents(std::move(events));
        changed = true;
    }
    if (!changed) return;
    if (m_links.events) m_links.events->announceInvites();
    updateDockBadge();
}
