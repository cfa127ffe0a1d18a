// Beginning and ending a session: sign-in, sign-up, Google sign-in, sign-out,
// the wipe of another user's data, the manual sync and the calendar step.

#include "Store/AppStore.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Server/SyncStream.h"
#include "Services/Slack/SlackAuth.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/Avatars/AvatarStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Integrations/Integrations.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/NotificationControl.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<SignInResult> emailSignIn(QPointer<AuthClient> client, QString email, QString password) {
    if (!client) throw async::Cancelled();
    co_return co_await client->signIn(std::move(email), std::move(password));
}

QCoro::Task<SignInResult> emailSignUp(QPointer<AuthClient> client, QString email, QString password,
                                      std::optional<QString> name) {
    if (!client) throw async::Cancelled();
    co_return co_await client->signUp(std::move(email), std::move(password), std::move(name));
}

QCoro::Task<SignInResult> googleSignIn(QPointer<AuthClient> client, async::CancelToken cancel) {
    if (!client) throw async::Cancelled();
    try {
        co_return co_await client->signInWithGoogle(cancel);
    } catch (...) {
        // However the client words it, a sign-in the app called off is no failure.
        if (cancel.isCancelled()) throw async::Cancelled();
        throw;
    }
}

}  // namespace

// ---- sign-in ------------------------------------------------------------------------------

QCoro::Task<> AppStore::completeSignIn(SignInOperation operation) {
    // The running sign-in goes on; a second request says nothing.
    if (m_isAuthenticating) co_return;
    setIsAuthenticating(true);
    setAuthError(std::nullopt);
    QPointer<AppStore> self(this);

    std::optional<SignInResult> result;
    std::exception_ptr failure;
    try {
        result = co_await operation();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;

    if (failure) {
        // Nothing else changes: no reset, no session, no owner. A cancellation shows nothing.
        const FailureDescription description = describeFailure(failure, u"Sign-in failed."_s);
        setAuthError(description.cancelled ? std::nullopt : std::optional(description.text));
        setIsAuthenticating(false);
        co_return;
    }

    const UserSession& session = result->session;
    // Another user's data never mixes with this one's; with no owner recorded the data becomes theirs.
    const std::optional<QString> owner = Persistence::syncOwner();
    if (owner == Persistence::unreadableOwner)
        DebugLog::log(u"Sign-in: whose data is on this computer could not be read; starting afresh"_s);
    if (owner && *owner != session.sub) switchUser(*owner, session.sub);
    Persistence::setSyncOwner(session.sub);
    setSession(session);
    // The keyring took the new session, so whatever it said at launch is past.
    setKeyringNotice(std::nullopt);
    setSyncStatus(SyncStatus::syncing());
    stampLastFeedAttempt();
    stampLastRoundAt();
    startStream();

    co_await sync().runFullSync(false);
    if (!self) co_return;
    co_await refreshAll(false, true);
    if (!self) co_return;
    setIsAuthenticating(false);
}

QCoro::Task<> AppStore::signIn(QString email, QString password) {
    const QPointer<AuthClient> client(&auth());
    SignInOperation operation = [client, email, password] { return emailSignIn(client, email, password); };
    co_await completeSignIn(std::move(operation));
}

QCoro::Task<> AppStore::signUp(QString email, QString password, std::optional<QString> name) {
    const QPointer<AuthClient> client(&auth());
    SignInOperation operation = [client, email, password, name] { return emailSignUp(client, email, password, name); };
    co_await completeSignIn(std::move(operation));
}

void AppStore::startGoogleSignIn() {
    if (m_isAuthenticating) return;
    const async::CancelToken attempt;
    m_googleAttempt = attempt;
    const QPointer<AuthClient> client(&auth());
    SignInOperation operation = [client, attempt]() { return googleSignIn(client, attempt); };
    async::detach(completeSignIn(std::move(operation)), lcStore, u"Google sign-in"_s);
}

// ---- sign-out ------------------------------------------------------------------------------

QCoro::Task<> AppStore::signOut() {
    QPointer<AppStore> self(this);
    // An edit made just before signing out must not be lost.
    co_await pushPendingChanges(kSignOutPushLimit);
    if (!self) co_return;

    sync().stop();
    stream().stop();
    if (m_ports.assistant) m_ports.assistant->signedOut();
    co_await auth().signOut();
    if (!self) co_return;

    setSession(std::nullopt);
    setEvents({});
    updateDockBadge();
    setAuthError(std::nullopt);
    setSyncStatus(SyncStatus::idle());
    setLastSyncAt(std::nullopt);
}

QCoro::Task<> AppStore::pushPendingChanges(std::chrono::milliseconds limit) {
    if (!m_session) co_return;
    const QPointer<SyncEngine> engine(&sync());
    if (!engine->isFullSyncInFlight() && engine->state().dirty.isEmpty()) co_return;

    const async::CancelToken cancel;
    const async::Clock::TimerId timer = m_clock.startTimer(limit, [cancel] { cancel.cancel(); });
    const QPointer<AppStore> self(this);
    // A running full sync would only put the pushes off until it ends: wait for
    // it, within the same limit, then send what is still waiting.
    co_await engine->waitForFullSync(cancel);
    if (!self || !engine) co_return;
    const QSet<QString> dirty = engine->state().dirty;
    QStringList collections;
    for (QLatin1StringView name : Persistence::syncedCollections)
        if (dirty.contains(QString(name))) collections.append(QString(name));
    if (!collections.isEmpty()) co_await engine->pushNow(std::move(collections), cancel);
    if (!self) co_return;
    m_clock.stopTimer(timer);
}

// ---- the local reset -------------------------------------------------------------------------

void AppStore::resetLocalData() {
    SyncEngine& engine = sync();
    engine.stop();
    stream().stop();
    engine.wipeLocalSecrets();
    Persistence::wipeAll();

    {
        // The emptied collections are written again, but none of them is uploaded.
        const bool wasApplying = engine.isApplyingRemote();
        engine.setApplyingRemote(true);
        resetPersistedCollections();
        engine.setApplyingRemote(wasApplying);
    }
    // The new user's invitations are new to them.
    setInvitesNotifiedLost(false);

    setEvents({});
    setCalendars({});
    if (m_ports.assistant) m_ports.assistant->reset();
    feed().clear();
    // Nothing of the earlier user's stays in memory either: their guests'
    // photos and names, the downloaded images, their providers' tokens and scopes.
    avatarsPart()->clear();
    GoogleAuth::shared().clearTokens();
    MicrosoftAuth::shared().clearTokens();
    SlackAuth::shared().clearTokens();
    GitHubAuth::shared().clearTokens();
    LinearAuth::shared().clearTokens();
    setLastSyncAt(std::nullopt);
    if (m_ports.notificationControl) m_ports.notificationControl->removeAllNotifications();
    updateDockBadge();
    emit localDataReset();
}

void AppStore::switchUser(const QString& leaving, const QString& arriving) {
    m_keptDeviceSettings.insert(leaving, m_settings);
    resetLocalData();
    // The grid's scale, the panels and the folded lists this computer kept for
    // the one arriving come back; they never travel with her account.
    if (m_keptDeviceSettings.contains(arriving)) {
        AppSettings settings = m_settings;
        settings.takeDeviceLocal(m_keptDeviceSettings.take(arriving));
        SyncEngine& engine = sync();
        const bool wasApplying = engine.isApplyingRemote();
        engine.setApplyingRemote(true);
        setSettings(settings);
        engine.setApplyingRemote(wasApplying);
    }
    // Where the one leaving was is kept for her return; nothing she had open,
    // typed or waiting to be taken back shows for the one arriving.
    navigationPart()->switchUser(leaving, arriving);
    selectionPart()->switchUser(leaving, arriving);
    taskStorePart()->forgetUser();
    eventsPart()->forgetUser();
    integrationsPart()->forgetUser();
    emit userSwitched(leaving, arriving);
}

// ---- manual sync and the calendar step -----------------------------------------------------

QCoro::Task<> AppStore::syncNow() {
    if (!m_session) co_return;
    co_await sync().runFullSync(false);
}

bool AppStore::needsCalendarConnect() const {
    return m_session && m_accounts.isEmpty() && !m_settings.didSkipCalendarConnect;
}

void AppStore::skipCalendarConnect() {
    if (m_settings.didSkipCalendarConnect) return;
    AppSettings settings = m_settings;
    settings.didSkipCalendarConnect = true;
    setSettings(settings);
}
