// The mirror of the server's connection list, the photo-scope check and the
// removal of a calendar account.

#include "Store/Connections/Connections.h"

#include "Services/Google/GoogleAuth.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Ports/CalendarSignIns.h"
#include "Store/Ports/FirefliesStatus.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// The one status that marks a connection as needing a new sign-in. Any other value clears the
// flag.
constexpr auto kNeedsReauth = "needs_reauth";

// The first record of `provider` for `externalId` (compared as `sensitivity` says).
const ProviderConnection* findRecord(const QList<ProviderConnection>& records, const QString& provider,
                                     const QString& externalId, Qt::CaseSensitivity sensitivity) {
    // The result points into records, so it may be used only while that list lives and stays
    // unchanged.
    for (const ProviderConnection& r : records)
        if (r.provider == provider && r.externalId.compare(externalId, sensitivity) == 0) return &r;
    return nullptr;
}

std::optional<QUrl> urlOf(const std::optional<QString>& text) {
    // Missing, malformed and relative addresses all give no URL. "img/a.png" parses but has no
    // scheme, so it is dropped.
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

// Fetches the list once and applies it part by part. Nothing suspends after the fetch, so all
// parts work from the same answer and the session can't change halfway.
QCoro::Task<> Connections::mirrorProviderStatus() {
    const QPointer<Connections> self(this);
    const quint64 epoch = m_store.sessionEpoch();
    QList<ProviderConnection> records;
    std::exception_ptr failure;
    try {
        auto task = signIns().connections();
        records = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // An answer for a session that has ended since must not touch the next one's records.
    if (!self || m_store.sessionEpoch() != epoch) co_return;
    // Handled only after the epoch check, so a late "unauthorized" for an old session can't sign
    // out the new one. Other failures are logged and leave the stored state as it was.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ProviderClientError& e) {
            if (e.kind() == ProviderClientError::Kind::unauthorized) {
                m_store.handleSessionExpired(QString::fromLatin1(kSessionExpiredReason));
                co_return;
            }
        } catch (...) {
        }
        qCWarning(lcStore).noquote() << u"Provider list failed: "_s + describeFailure(failure).logged();
        co_return;
    }

    // Granted scopes of the Google accounts.
    QHash<QString, QString> scopes;
    // Records without a scope are left out, so such an account is absent from the map rather than
    // present with an empty value.
    for (const ProviderConnection& r : std::as_const(records))
        if (r.provider == u"google"_s && r.scope && !r.scope->isEmpty()) scopes.insert(r.externalId, *r.scope);
    signIns().noteGrantedScopes(scopes);

    // Workspace logos, rebuilt whole.
    QHash<QString, QUrl> logos;
    // Linear and Slack logos share one map keyed by the external id. As it is rebuilt, a logo the
    // server no longer sends disappears.
    for (const ProviderConnection& r : std::as_const(records)) {
        if (!r.profile) continue;
        std::optional<QUrl> logo;
        if (r.provider == u"linear"_s) logo = urlOf(r.profile->organizationLogoUrl);
        else if (r.provider == u"slack"_s) logo = urlOf(r.profile->teamIconUrl);
        if (logo) logos.insert(r.externalId, *logo);
    }
    // The signal is sent only for a real difference, so repeated mirroring doesn't cause needless
    // redraws.
    if (logos != m_workspaceLogos) {
        m_workspaceLogos = logos;
        emit workspaceLogosChanged();
    }

    // Calendar accounts: photos and flags.
    const QList<GoogleAccount> stored = m_store.accounts();
    // Walks a snapshot, because the body replaces the store's list while the loop is running.
    for (const GoogleAccount& account : stored) {
        const QString word = account.provider == CalendarProvider::microsoft ? u"microsoft"_s : u"google"_s;
        const ProviderConnection* record = findRecord(records, word, account.email, Qt::CaseInsensitive);
        // An account the server doesn't list keeps its flag and notice; a missing record is not
        // read as "all is well".
        if (!record) continue;
        const bool wasNeeded = account.needsReauth;
        const ReauthNeed need = reauthNeed(account);
        // Only fills a gap: a picture that is already stored is not replaced.
        if (!account.pictureURL && record->profile) {
            if (const std::optional<QUrl> picture = urlOf(record->profile->picture)) {
                // Read afresh because an earlier round may have written to the list. If A had just
                // received a picture, writing the snapshot back for B would remove it again.
                QList<GoogleAccount> accounts = m_store.accounts();
                for (GoogleAccount& a : accounts) {
                    if (a.email != account.email) continue;
                    a.pictureURL = *picture;
                    m_store.setAccounts(accounts);
                    break;
                }
            }
        }
        const bool needed = record->status == QLatin1String(kNeedsReauth);
        // The list is written only when the flag flips, so an unchanged status causes no store
        // update.
        if (needed != wasNeeded) {
            QList<GoogleAccount> accounts = m_store.accounts();
            for (GoogleAccount& a : accounts) {
                if (a.email != account.email) continue;
                a.needsReauth = needed;
                m_store.setAccounts(accounts);
                break;
            }
        }
        // Called even without a change. It gets the new and the old state, so it can tell a need
        // that has just arisen (true, false) from one that persists (true, true).
        setReauth(need, needed, wasNeeded);
    }

    // Linear connections.
    const QList<LinearConnection> linear = m_store.linearConnections();
    for (const LinearConnection& connection : linear) {
        // Ids are compared exactly, unlike the mail addresses above, where letter case doesn't
        // matter.
        const ProviderConnection* record = findRecord(records, u"linear"_s, connection.id, Qt::CaseSensitive);
        if (!record) continue;
        // The prefix keeps ids of different services apart: connection 42 becomes "linear|42". The
        // viewer's address serves as the label when the organization has no name.
        const ReauthNeed need{
            u"linear|"_s + connection.id, ReauthNeed::Service::linear, u"Linear"_s,
            connection.organizationName.isEmpty() ? connection.viewerEmail : connection.organizationName};
        const bool wasNeeded = connection.needsReauth;
        const bool needed = record->status == QLatin1String(kNeedsReauth);
        if (needed != wasNeeded) {
            QList<LinearConnection> list = m_store.linearConnections();
            for (LinearConnection& c : list) {
                if (c.id != connection.id) continue;
                c.needsReauth = needed;
                m_store.setLinearConnections(list);
                break;
            }
        }
        setReauth(need, needed, wasNeeded);
    }

    // Fireflies connections follow the server's list.
    if (ports::FirefliesStatus* fireflies = m_store.ports().firefliesStatus) {
        QList<ProviderConnection> firefliesRecords;
        for (const ProviderConnection& r : std::as_const(records))
            if (r.provider == u"fireflies"_s) firefliesRecords << r;
        // Also called with an empty list, so the receiver learns when the server has no Fireflies
        // connection left.
        fireflies->mirrorFireflies(firefliesRecords);
    }

    // GitHub connections.
    const QList<GitHubConnection> github = m_store.githubConnections();
    for (const GitHubConnection& connection : github) {
        // A connection without a record is skipped, as for Linear, and keeps its flag.
        const ProviderConnection* record = findRecord(records, u"github"_s, connection.id, Qt::CaseSensitive);
        if (!record) continue;
        const ReauthNeed need{u"github|"_s + connection.id, ReauthNeed::Service::github, u"GitHub"_s, connection.login};
        const bool wasNeeded = connection.needsReauth;
        const bool needed = record->status == QLatin1String(kNeedsReauth);
        if (needed != wasNeeded) {
            QList<GitHubConnection> list = m_store.githubConnections();
            for (GitHubConnection& c : list) {
                if (c.id != connection.id) continue;
                c.needsReauth = needed;
                m_store.setGithubConnections(list);
                break;
            }
        }
        setReauth(need, needed, wasNeeded);
    }
}

// Collects the Google accounts without photo access and replaces the old set in one go at the end.
// If this object goes away midway, nothing is published.
QCoro::Task<> Connections::refreshScopeStatus() {
    const QPointer<Connections> self(this);
    QSet<QString> lacking;
    // A copy, since the store's list may change while the scopes of one account are awaited.
    const QList<GoogleAccount> accounts = m_store.accounts();
    for (const GoogleAccount& account : accounts) {
        if (account.provider != CalendarProvider::google) continue;
        auto task = signIns().grantedScopes(account.email);
        const QSet<QString> granted = co_await std::move(task);
        if (!self) co_return;
        // One photo scope is enough. An account with an empty set of granted scopes counts as
        // lacking.
        if (!granted.intersects(GoogleAuth::photoScopes())) lacking.insert(account.email);
    }
    setAccountsNeedingPhotoReauth(lacking);
}

// Removes the account locally first, then tells the server. The account is taken by value because
// its row is deleted below while its address and provider are still needed.
QCoro::Task<> Connections::removeAccount(GoogleAccount account) {
    const QPointer<Connections> self(this);
    const QString key = account.email.toLower();
    QList<GoogleAccount> accounts = m_store.accounts();
    // Removes every row with this address in any letter case, not just the first.
    accounts.removeIf([&](const GoogleAccount& a) { return a.email.toLower() == key; });
    m_store.setAccounts(accounts);
    resolveReauth(reauthNeed(account).id);
    // The feed drops the account before publishing; the other way round, its entries would be
    // published once more.
    m_store.feed().removeAccount(account.email);
    m_store.publishFromFeed();

    // Everything local is done; the network steps below may fail without undoing it.
    if (m_store.isSignedIn()) {
        // Sends the shortened account list. Without a session this step is skipped, but the
        // sign-out below still runs.
        auto push = m_store.sync().pushNow({u"accounts"_s});
        co_await std::move(push);
        if (!self) co_return;
    }
    if (account.provider == CalendarProvider::microsoft) {
        auto task = signIns().microsoftSignOut(account.email);
        co_await std::move(task);
    } else {
        auto task = signIns().googleSignOut(account.email);
        co_await std::move(task);
    }
}
