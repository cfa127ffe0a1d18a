// The store's start: the persisted collections, the cached feed, the stored
// session, and the clocks, observers and connections that run from then on.

#include "Store/AppStore.h"

#include "Models/FindTimePlan.h"
#include "Services/AuthClient.h"
#include "Services/Persistence.h"
#include "Services/SystemEvents.h"

#include <QMetaObject>
#include <QtDebug>

#include <exception>

using namespace Qt::StringLiterals;

using Key = Persistence::Key;

namespace {

template <class T>
T loaded(QLatin1StringView key, T fallback = T()) {
    std::optional<T> value = Persistence::load<T>(QString(key));
    return value ? std::move(*value) : std::move(fallback);
}

// Background work at launch whose failure only costs that work.
QCoro::Task<> runQuietly(std::function<QCoro::Task<>()> operation, QString what) {
    try {
        co_await operation();
    } catch (const std::exception& e) {
        qWarning().noquote() << what + u" failed: "_s + QString::fromUtf8(e.what());
    } catch (...) {
        qWarning().noquote() << what + u" failed"_s;
    }
}

QCoro::Task<> syncThenRefresh(QPointer<AppStore> store) {
    if (!store) co_return;
    co_await store->sync().runFullSync(false);
    if (!store) co_return;
    co_await store->refreshAll(false, false);
}

}  // namespace

AuthClient& AppStore::auth() const {
    return m_lifecycleLinks.auth ? *m_lifecycleLinks.auth : AuthClient::shared();
}

void AppStore::launch(SystemEvents& systemEvents) {
    loadPersistedCollections();

    FindTimePlan::Request::useWorkHours(m_settings);
    if (m_links.appearance) m_links.appearance->apply(m_settings.appearance);

    if (m_lifecycleLinks.legacyLinear) m_lifecycleLinks.legacyLinear->migrateLegacyLinearKeyIfNeeded();

    // The cached events show before any network traffic.
    publishFromFeed();
    setHasLoaded(true);

    setSession(auth().storedSession());

    // Profiles of the signed-in user read elsewhere (activation, the settings).
    connect(&auth(), &AuthClient::sessionProfileChanged, this, &AppStore::adoptSessionProfile);

    if (m_lifecycleLinks.notifications) m_lifecycleLinks.notifications->setActions(notificationActions());

    scheduleClock();
    rescheduleRefreshTimer();
    if (m_lifecycleLinks.digestSchedule) m_lifecycleLinks.digestSchedule->start();
    observeWakeAndActivation(systemEvents);

    if (!m_session) return;
    // The timer's tick and activation measure from here: the work below covers them.
    stampLastFeedAttempt();
    stampLastRoundAt();
    startStream();
    queueLaunchTasks();
}

void AppStore::loadPersistedCollections() {
    // Straight into the fields: nothing is saved back or marked for sync.
    m_accounts = loaded<QList<GoogleAccount>>(Key::accounts);
    m_tasks = loaded<QList<TaskItem>>(Key::tasks);
    m_linearConnections = loaded<QList<LinearConnection>>(Key::linearConnections);
    m_dismissedLinearIssues = loaded<QSet<QString>>(Key::dismissedLinearIssues);
    m_slackConnections = loaded<QList<SlackConnection>>(Key::slackConnections);
    m_githubConnections = loaded<QList<GitHubConnection>>(Key::githubConnections);
    m_dismissedGitHubItems = loaded<QSet<QString>>(Key::dismissedGitHubItems);
    m_firefliesConnections = loaded<QList<FirefliesConnection>>(Key::firefliesConnections);
    m_dismissedFirefliesItems = loaded<QSet<QString>>(Key::dismissedFirefliesItems);
    m_dismissedSlackMessages = loaded<QSet<QString>>(Key::dismissedSlackMessages);
    m_invitesNotified = loaded<QSet<QString>>(Key::invitesNotified);
    m_pendingReplies = loaded<QHash<QString, PendingReply>>(Key::pendingReplies);
    // The pruned list reaches the disk with the next change of the notices.
    m_notices = prunedAtLaunch(loaded<QList<Notice>>(Key::notices), m_clock.now());
    m_settings = loaded<AppSettings>(Key::settings);

    ++m_tasksVersion;
    emit tasksVersionChanged();
    bumpDerivedVersion();
    emit accountsChanged();
    emit tasksChanged();
    emit linearConnectionsChanged();
    emit dismissedLinearIssuesChanged();
    emit slackConnectionsChanged();
    emit githubConnectionsChanged();
    emit dismissedGitHubItemsChanged();
    emit firefliesConnectionsChanged();
    emit dismissedFirefliesItemsChanged();
    emit dismissedSlackMessagesChanged();
    emit invitesNotifiedChanged();
    emit noticesChanged();
    emit settingsChanged();
}

void AppStore::queueLaunchTasks() {
    // Both begin on the next turn of the event loop, after whoever launched the store is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_refreshLinks.refreshProfile) runQuietly(m_refreshLinks.refreshProfile, u"Profile refresh"_s);
            const QPointer<AppStore> store(this);
            std::function<QCoro::Task<>()> launchSync = [store] { return syncThenRefresh(store); };
            runQuietly(std::move(launchSync), u"Launch sync"_s);
        },
        Qt::QueuedConnection);
}
