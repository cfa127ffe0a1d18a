// The store's start: the persisted collections, the cached feed, the stored
// session, and the clocks, observers and connections that run from then on.

#include "Store/AppStore.h"

#include "Models/FindTimePlan.h"
#include "Services/AuthClient.h"
#include "Services/SyncEngine.h"
#include "Services/SystemEvents.h"
#include "Store/Ports/DigestSchedule.h"
#include "Store/Ports/LegacyLinearKey.h"
#include "Store/Ports/NotificationCenter.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QMetaObject>

void AppStore::launch(SystemEvents& systemEvents) {
    loadPersistedCollections();

    // (The appearance follows settingsChanged, which the load just sent.)
    FindTimePlan::Request::useWorkHours(m_settings);

    if (m_ports.legacyLinear) m_ports.legacyLinear->migrateLegacyLinearKeyIfNeeded();

    // The cached events show before any network traffic.
    publishFromFeed();
    setHasLoaded(true);

    setSession(auth().storedSession());

    // Profiles of the signed-in user read elsewhere (activation, the settings).
    connect(&auth(), &AuthClient::sessionProfileChanged, this, &AppStore::adoptSessionProfile);

    if (m_ports.notificationCenter) m_ports.notificationCenter->setActions(notificationActions());

    scheduleClock();
    rescheduleRefreshTimer();
    if (m_ports.digestSchedule) m_ports.digestSchedule->start();
    observeWakeAndActivation(systemEvents);

    if (!m_session) return;
    // The timer's tick and activation measure from here: the work below covers them.
    stampLastFeedAttempt();
    stampLastRoundAt();
    startStream();
    queueLaunchTasks();
}

void AppStore::queueLaunchTasks() {
    // Both begin on the next turn of the event loop, after whoever launched the store is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            async::detach(refreshProfile(), lcStore, QStringLiteral("Profile refresh"));
            async::detach(syncThenRefresh(), lcStore, QStringLiteral("Launch sync"));
        },
        Qt::QueuedConnection);
}

QCoro::Task<> AppStore::refreshProfile() {
    if (m_ports.refreshProfile) co_await m_ports.refreshProfile();
    else co_await auth().refreshProfile();
}

QCoro::Task<> AppStore::syncThenRefresh() {
    QPointer<AppStore> self(this);
    co_await sync().runFullSync(false);
    if (!self) co_return;
    co_await refreshAll(false, false);
}
