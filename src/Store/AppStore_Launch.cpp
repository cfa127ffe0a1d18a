// The store's start: the persisted collections, the cached feed, the stored
// session (whenever the keyring gives it), and the clocks, observers and
// connections that run from then on.

#include "Store/AppStore.h"

#include "Models/FindTimePlan.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Desktop/SystemEvents.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/NotificationButtons.h"
#include "Store/Ports/DigestSchedule.h"
#include "Store/Ports/LegacyLinearKey.h"
#include "Support/AsyncDetach.h"
#include "Support/LaunchHeap.h"
#include "Support/Logging.h"

#include <QMetaObject>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

void AppStore::launch(SystemEvents& systemEvents) {
    loadPersistedCollections();
    holdUnreadCollections();

    // (The appearance follows settingsChanged, which the load just sent.)
    FindTimePlan::Request::useWorkHours(m_settings);

    if (m_ports.legacyLinear) m_ports.legacyLinear->migrateLegacyLinearKeyIfNeeded();

    // The cached events show before any network traffic. Read in the background,
    // they come when the reads of the feed and the tasks end; the views wait on hasLoaded.
    m_launchReads.markLaunched();
    if (m_feed->isRestored()) {
        m_launchReads.markFeedRead();
        publishStoredFeedWhenRead();
    } else {
        m_feed->whenRestored(this, [this] {
            m_launchReads.markFeedRead();
            publishStoredFeedWhenRead();
        });
    }

    // Profiles of the signed-in user read elsewhere (activation, the settings).
    connect(&auth(), &AuthClient::sessionProfileChanged, this, &AppStore::adoptSessionProfile);

    if (m_ports.notificationControl) m_ports.notificationControl->setActions(notificationButtons(*this));

    scheduleClock();
    rescheduleRefreshTimer();
    if (m_ports.digestSchedule) m_ports.digestSchedule->start();
    observeWakeAndActivation(systemEvents);

    // The stored session comes from the keyring, which may be slow or never
    // answer: nothing here waits for it, and what depends on the session starts
    // when it arrives (restoreStoredSession).
    setIsRestoringSession(true);
    m_keyringWait = m_clock.startTimer(kKeyringPatience, [self = QPointer(this)] {
        if (!self) return;
        self->m_keyringWait = 0;
        if (self->m_isRestoringSession) self->setKeyringNotice(kKeyringSilentNotice);
    });
    async::detach(restoreStoredSession(), lcStore, QStringLiteral("Session restore"));
}

void AppStore::publishStoredFeedWhenRead() {
    // The tasks' time blocks decide which cached events show.
    if (m_launchReads.allIn() && !m_hasLoaded) publishStoredFeed();
}

void AppStore::publishStoredFeed() {
    publishFromFeed();
    setHasLoaded(true);
    // The reads and decodes of the launch leave freed memory the allocator would keep.
    LaunchHeap::settle();
#ifdef __GLIBC__
    QMetaObject::invokeMethod(
        this, [] { malloc_trim(0); }, Qt::QueuedConnection);
#endif
}

const QString AppStore::kKeyringSilentNotice = QStringLiteral(
    "The keyring isn't answering, so Plenwick can't restore your session yet. "
    "It will as soon as the keyring answers.");

QCoro::Task<> AppStore::restoreStoredSession() {
    QPointer<AppStore> self(this);
    const AuthClient::StoredSession stored = co_await auth().restoreSession();
    if (!self) co_return;
    m_clock.stopTimer(m_keyringWait);
    m_keyringWait = 0;
    // A sign-in that ran meanwhile decides the session. The stored one is in
    // place before the restore ends: a window must never see a finished
    // restore without its session, or it shows the sign-in form for a moment.
    const bool restores = stored.session && !m_session && !m_isAuthenticating;
    if (restores) setSession(stored.session);
    setIsRestoringSession(false);
    if (stored.keychainFailure) {
        setKeyringNotice(u"Plenwick couldn't read your session from the keyring ("_s +
                         Keychain::KeychainError(*stored.keychainFailure).message() +
                         u"). Make sure the keyring is running and unlocked, then open Plenwick again."_s);
    } else {
        setKeyringNotice(std::nullopt);
    }

    if (!restores) co_return;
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
