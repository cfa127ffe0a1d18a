// Refresh rounds, stream-triggered feed pulls and the publishing of the feed
// as the store's events and calendars.

#include "Store/AppStore.h"

#include "Services/Server/ServerFeed.h"
#include "Services/Server/SyncAPIError.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/PendingOverlays.h"
#include "Store/Ports/ProviderRemovals.h"
#include "Store/Ports/ProviderStatus.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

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
            publishPulledFeed();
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

    // A round that reached the feed clears whatever line an earlier operation left.
    setLastError(errors.isEmpty() ? std::nullopt : std::optional(errors.join(u'\n')), ErrorKind::refresh);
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
            if (m_stamps.age(RoundStamps::Of::slackSweep) > kSlackBackstopAge) {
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
                      qUtf8Printable(u"Feed pull after a change notice failed: "_s + describeFailure(error).logged()));
        }
        co_return;
    }

    publishPulledFeed();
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

void AppStore::publishPulledFeed() {
    publishFromFeed();
    setLastRefresh(m_clock.now());
    // The feed answers again: an earlier failed read of it no longer holds.
    clearLastError(ErrorKind::refresh);
}

void AppStore::publishFromFeed() {
    // Events that are tasks' time blocks show as the tasks, not as events.
    const QSet<QString> blocked = blockedEventKeys();
    const auto publishCalendars = [this] {
        const QList<GCalendar>& calendars = m_publishedOrder.calendars(*m_feed);
        if (calendars == m_calendars) return false;
        setCalendars(calendars);
        return true;
    };
    ports::PendingOverlays* overlays = m_ports.overlays;
    const bool overlaid = overlays && overlays->hasPendingOverlays();
    const FeedEvents& source = m_feed->events();
    const auto showsFeedsList = [&] {
        return !m_events.isEmpty() && m_events.constData() == source.shownValues().constData() &&
               m_events.size() == source.shownValues().size();
    };
    bool changed = false;
    bool calendarsDone = false;
    bool inPlace = !overlaid && showsFeedsList();
    if (inPlace) {
        changed = publishCalendars();
        calendarsDone = true;
        inPlace = showsFeedsList();
    }
    if (inPlace) {
        // The store shows the feed's own list: it lets go of it while the order
        // is brought up to date, so that a time block coming or going moves its
        // event within the list instead of copying every record. The feed
        // tells whether the list changed.
        const quint64 before = source.shownRevision();
        m_events = {};
        m_events = m_publishedOrder.events(*m_feed, blocked);
        if (source.shownRevision() != before || m_events.constData() != source.shownValues().constData()) {
            // As setEvents() does for a list that differs.
            ++m_eventsChange.revision;
            m_eventsChange.moves = m_publishedOrder.lastMoves();
            bumpDerivedVersion();
            if (m_ports.events) m_ports.events->scheduleEventStartAlertsSoon();
            emit eventsChanged();
            changed = true;
        }
    } else {
        // Shares the order's elements: an unchanged feed compares equal at once below.
        QList<CalendarEvent> events = m_publishedOrder.events(*m_feed, blocked);
        if (overlaid) {
            overlays->applyPendingReplies(events);
            overlays->applyPendingEdits(events);
            overlays->applyPendingCreates(events, blocked);
            overlays->applyPendingRemovals(events);
        }
        if (!calendarsDone) changed = publishCalendars();
        if (events != m_events) {
            setEvents(std::move(events));
            changed = true;
        }
    }
    if (!changed) return;
    if (m_ports.events) m_ports.events->announceInvites();
    updateDockBadge();
}
