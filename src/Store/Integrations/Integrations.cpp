/*
 * Brings work from Linear, GitHub and Fireflies into the store's task list. A sync pass takes a
 * snapshot of the enabled connections and, for each, asks the server to poll if told to, pulls the
 * feed, merges what the feed holds for that connection into the tasks, announces the new ones and
 * stamps the connection. The connection lists belong to the AppStore: code here edits a copy and
 * writes it back, and reads the list afresh after a wait because it may have changed. The passes
 * also check a QPointer after waiting, since this object can be destroyed meanwhile. Several
 * setters store their change and then start such a pass in the background.
 */
#include "Store/Integrations/Integrations.h"

#include "Services/Desktop/Keychain.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Slack/SlackNames.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Integrations/StoredLists.h"
#include "Store/Integrations/WorkMerges.h"
#include "Store/Ports/NoticeBoard.h"
#include "Store/Ports/NotificationPosts.h"
#include "Store/Ports/Reconnects.h"
#include "Store/Providers/ConnectionRules.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <QPointer>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace storedlists;

namespace {

// One fixed id for the connection made from a personal key. takeOverLegacyKey() and
// addLegacyLinearConnection() both use it, so the second replaces the entry of the first instead
// of adding another.
constexpr auto kLegacyLinearId = "legacy-personal-key";

QString linearName(const LinearConnection& c) {
    return c.organizationName.isEmpty() ? c.viewerEmail : c.organizationName;
}
QString firefliesName(const FirefliesConnection& c) { return c.email.isEmpty() ? c.name : c.email; }

// The first field is the key of the reconnect request, the tool's name and the connection id, such
// as "linear|abc". The places that call resolveReauth() build the same string by hand, so a change
// of the format here must be made there too.
ReauthNeed linearReauthNeed(const LinearConnection& c) {
    return {u"linear|"_s + c.id, ReauthNeed::Service::linear, u"Linear"_s, linearName(c)};
}
ReauthNeed gitHubReauthNeed(const GitHubConnection& c) {
    return {u"github|"_s + c.id, ReauthNeed::Service::github, u"GitHub"_s, c.login};
}
// The profile's email wins over the label; with neither, the detail is empty.
ReauthNeed firefliesReauthNeed(const ProviderConnection& r) {
    QString detail = r.label.value_or(QString());
    if (r.profile && r.profile->email) detail = *r.profile->email;
    return {u"fireflies|"_s + r.externalId, ReauthNeed::Service::fireflies, u"Fireflies"_s, detail};
}

// No list means no restriction, an empty list means nothing is chosen. The two must stay apart:
// with kind `only` and no ids, syncLinear() fetches nothing, while kind `all` lets everything
// through whatever ids holds.
std::optional<QStringList> selectionList(const LinearSelection& s) {
    if (s.kind == LinearSelection::Kind::all) return std::nullopt;
    return s.ids;
}

bool isEmptyOnly(const LinearSelection& s) { return s.kind == LinearSelection::Kind::only && s.ids.isEmpty(); }

// Getter and setter of one list in the store, so that the templates below serve either connection
// type.
const StoredList<LinearConnection> kLinearList{&AppStore::linearConnections, &AppStore::setLinearConnections};
const StoredList<GitHubConnection> kGitHubList{&AppStore::githubConnections, &AppStore::setGithubConnections};

// After a poll the server answered: the reconnect flag clears (written only when set).
template <class C>
void clearNeed(AppStore& store, const StoredList<C>& stored, const QString& id) {
    const QList<C> list = (store.*stored.get)();
    const bool flagged =
        std::any_of(list.cbegin(), list.cend(), [&](const C& c) { return c.id == id && c.needsReauth; });
    if (flagged) changeStored(store, stored, id, [](C& c) { c.needsReauth = false; });
}

// The success stamp: at most about once a minute while the connection is healthy.
template <class C>
void stampStored(AppStore& store, const StoredList<C>& stored, const QString& id) {
    const QDateTime now = store.now();
    const QList<C> list = (store.*stored.get)();
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const C& c) { return c.id == id; });
    // A connection removed while the pass was waiting is no longer in the list and gets no stamp.
    if (it == list.cend() || !stampDue(*it, now)) return;
    changeStored(store, stored, id, [&](C& c) {
        c.lastSync = now;
        c.lastErrorText.reset();
    });
}

// QML's undefined and null both arrive here as no restriction, while an empty array stays an empty
// list, nothing chosen. For setLinearTeams(), null gives LinearSelection::all() and [] gives
// only({}).
std::optional<QStringList> variantList(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toStringList();
}

}  // namespace

namespace integrations {

QList<LinearIssue> selectedIssues(const ServerFeed& feed, const LinearConnection& connection) {
    return workmerge::selectedLinearIssues(feed.issues(connection.id), connection);
}

QList<GitHubItem> wantedItems(const ServerFeed& feed, const GitHubConnection& connection) {
    return workmerge::wantedGitHubItems(feed.githubItems(connection.id), connection);
}

}  // namespace integrations

// The store is the QObject parent and so owns this object. Without a provider client of its own
// the object uses the shared one.
Integrations::Integrations(AppStore& store, std::optional<ProviderClient> providers, SlackSetup slack)
    : QObject(&store),
      m_store(store),
      m_providers(providers ? *providers : ProviderClient::shared()),
      m_slack(std::move(slack)),
      m_slackWatchRegistration(store.clock()),
      m_fetchCache(store.clock()) {
    m_fetchCacheUser = store.session() ? std::optional(store.session()->sub) : std::nullopt;
    connect(&store, &AppStore::sessionChanged, this, [this] {
        const std::optional<UserSession> session = m_store.session();
        const std::optional<QString> user = session ? std::optional(session->sub) : std::nullopt;
        // A session change that keeps the same user, compared by `sub`, leaves the cache alone.
        // Signing out counts as a change of user, because the value then becomes none, so nothing
        // fetched for one user is left for the next.
        if (user == m_fetchCacheUser) return;
        m_fetchCacheUser = user;
        m_fetchCache.clear();
    });
}

Integrations::~Integrations() = default;

// ---- helpers ----------------------------------------------------------------------------

void Integrations::setReauth(const ReauthNeed& need, bool needed, bool wasNeeded) {
    // The port is optional. Without it only the request to reconnect is dropped; the callers keep
    // needsReauth on the stored connection themselves.
    if (ports::Reconnects* reconnects = m_store.ports().reconnects) reconnects->setReauth(need, needed, wasNeeded);
}

void Integrations::resolveReauth(const QString& id) {
    if (ports::Reconnects* reconnects = m_store.ports().reconnects) reconnects->resolveReauth(id);
}

// Records a failed pass in three places: on the stored connection, at the reconnect port and as
// the store's last error, where the label tells the user which connection it was.
template <class C>
void Integrations::failSync(const StoredList<C>& stored, const QString& id, const ReauthNeed& need,
                            const QString& label, bool wasNeeded, const std::exception_ptr& failure) {
    // The need to reconnect sticks. If the sign-in had expired and this pass failed on something
    // else, such as a timeout, wasNeeded keeps it true; a later pass that the server did poll
    // clears it in keepSynced().
    const bool needed = connectionRules::isReauthError(failure) || wasNeeded;
    const QString text = describeFailure(failure).text;
    recordFailure(m_store, stored, id, text, needed);
    setReauth(need, needed, wasNeeded);
    m_store.setLastError(label + u": "_s + text);
}

// Closes a pass that did not fail. `polled` must be the server's word that it polled, not merely
// that a poll was asked for: a merge of what the feed already held says nothing about whether the
// sign-in still works, so in that case the reconnect flag and request stay.
template <class C>
void Integrations::keepSynced(const StoredList<C>& stored, const QString& id, const QString& needKey, bool wasNeeded,
                              bool polled) {
    stampStored(m_store, stored, id);
    if (!polled) return;
    clearNeed(m_store, stored, id);
    if (wasNeeded) resolveReauth(needKey);
}

// Nothing in this source file calls failSync() with a Slack connection and the template's body is
// defined here, so this instantiation has to be spelled out for a caller in another source file to
// link.
template void Integrations::failSync(const StoredList<SlackConnection>&, const QString&, const ReauthNeed&,
                                     const QString&, bool, const std::exception_ptr&);

// Any source other than linear and github ends up in the Fireflies pass. The id is copied into the
// coroutine's own parameter, so the caller's string need not outlive this call.
void Integrations::syncSoon(NotifierSource tool, const QString& id, bool poll) {
    QCoro::Task<> task = tool == NotifierSource::linear   ? syncLinear(id, poll)
                         : tool == NotifierSource::github ? syncGitHub(id, poll)
                                                          : syncFireflies(id, poll);
    async::detach(std::move(task), lcStore, u"Work-tool sync"_s);
}

// The order matters: the poll makes the server fetch, the pull brings the result into the feed,
// and publishing shows it, so the caller's merge then reads fresh items. If the poll or the pull
// throws, the later steps are skipped and the caller handles the exception. The answer is false
// when the server did not poll or this object is gone, so callers still check their own pointer.
QCoro::Task<bool> Integrations::pollAndPull(ProviderKind kind, QString externalId) {
    const QPointer<Integrations> self(this);
    const ProviderPollResult result = co_await m_providers.poll(kind, externalId, {});
    if (!self) co_return false;
    co_await m_store.feed().pull();
    if (!self) co_return false;
    m_store.publishFromFeed();
    co_return result.polled;
}

void Integrations::announce(const QList<TaskItem>& created, NotifierSource source, const QString& workspace,
                            bool wanted, bool firstSync) {
    // The first pass of a connection is quiet, since it may bring a whole backlog at once. Callers
    // take firstSync from their snapshot's lastSync, so a stamp written during the pass does not
    // alter it.
    if (!wanted || firstSync || created.isEmpty()) return;
    const QList<Notice> notices = workmerge::newTaskNotices(
        created, source, workspace, m_store.now(),
        [source](const TaskItem& task) { return connectionRules::noticeTitle(task, source); });
    // Each port may be missing without silencing the other. The desktop notification is detached
    // so that the pass does not wait for it.
    if (ports::NoticeBoard* board = m_store.ports().noticeBoard)
        for (const Notice& notice : notices) board->post(notice);
    if (ports::NotificationPosts* notifier = m_store.ports().notifier)
        async::detach(notifier->notifyNewTasks(created, source, workspace), lcStore, u"New-task notification"_s);
}

// ---- merges over the store ---------------------------------------------------------------

QList<TaskItem> Integrations::mergeLinear(const QList<LinearIssue>& issues, const LinearConnection& connection,
                                          bool fromFeed) {
    const QList<LinearConnection> all = m_store.linearConnections();
    // Taken from all stored connections, disabled ones included, so the order of the list matters
    // to the merge.
    const std::optional<QString> first = all.isEmpty() ? std::nullopt : std::optional(all.first().id);
    // The last value tells the merge whether the list it gets is the whole list. A list from the
    // feed counts as whole only once the feed is complete, so issues not loaded yet are not taken
    // for gone. With fromFeed false the caller vouches for the list itself, as when it passes an
    // empty one because nothing is chosen.
    workmerge::MergeContext context{m_store.now(), m_store.settings().defaultTaskDuration,
                                    m_store.dismissedLinearIssues(), !fromFeed || m_store.feed().isComplete()};
    workmerge::MergeResult result = workmerge::mergeLinear(m_store.tasks(), issues, connection, first, context);
    DebugLog::log(result.logLine);
    // The tasks are written only when the merge changed them, so a pass that finds nothing new
    // does not touch the store's list.
    if (result.changed) m_store.setTasks(result.tasks);
    return result.created;
}

QList<TaskItem> Integrations::mergeGitHub(const QList<GitHubItem>& items, const GitHubConnection& connection,
                                          bool fromFeed) {
    // The last value follows the same rule as in mergeLinear(): a feed list is whole only when the
    // feed is complete.
    workmerge::MergeContext context{m_store.now(), m_store.settings().defaultTaskDuration,
                                    m_store.dismissedGitHubItems(), !fromFeed || m_store.feed().isComplete()};
    workmerge::MergeResult result = workmerge::mergeGitHub(m_store.tasks(), items, connection, context);
    DebugLog::log(result.logLine);
    if (result.changed) m_store.setTasks(result.tasks);
    return result.created;
}

QList<TaskItem> Integrations::mergeFireflies(const QList<FirefliesItem>& items, const FirefliesConnection& connection,
                                             bool fromFeed) {
    workmerge::MergeContext context{m_store.now(), m_store.settings().defaultTaskDuration,
                                    m_store.dismissedFirefliesItems(), !fromFeed || m_store.feed().isComplete()};
    workmerge::MergeResult result = workmerge::mergeFireflies(m_store.tasks(), items, connection, context);
    if (result.changed) m_store.setTasks(result.tasks);
    return result.created;
}

// ---- Linear sync --------------------------------------------------------------------------

QList<LinearConnection> Integrations::enabledLinearConnections() const {
    return enabledOnly(m_store.linearConnections());
}

// A loop of its own beside syncGitHub's: what counts as nothing chosen, what a pass
// with nothing chosen sends and when it stamps differ between the two tools.
QCoro::Task<> Integrations::syncLinear(std::optional<QString> connectionID, bool poll) {
    const QPointer<Integrations> self(this);
    // A snapshot from before the first wait. wasNeeded and the first-sync test rely on it holding
    // the state at the start of the pass. Writes go by id to the store's current list instead, so
    // a setting the user changes during the pass is not overwritten with the old one.
    const QList<LinearConnection> targets = syncTargets(enabledLinearConnections(), connectionID);
    if (targets.isEmpty()) co_return;
    // Raised only after the check for no targets, so that return cannot leave it set. The returns
    // inside the loop happen only when this object, and the flag with it, is gone.
    setIsSyncingLinear(true);
    for (const LinearConnection& c : std::as_const(targets)) {
        const bool wasNeeded = c.needsReauth;
        const std::optional<QStringList> teams = selectionList(c.teamFilter);
        const std::optional<QStringList> states = selectionList(c.stateFilter);

        if (isEmptyOnly(c.teamFilter) || isEmptyOnly(c.stateFilter)) {
            // Nothing chosen: the server is told, and the connection offers no issue.
            try {
                // A failure is dropped here without losing the change: the signature is saved only
                // after the server took the settings, so the next pass finds a difference and
                // sends them again.
                co_await sendLinearSettingsIfChanged(c, teams, states, poll);
            } catch (...) {
            }
            if (!self) co_return;
            // An empty list with fromFeed false is a complete one, so the merge may act on it even
            // while the feed is still loading.
            mergeLinear({}, c, false);
            // A pass with nothing chosen fetched nothing: the first pass that brings issues stays the quiet one.
            if (c.lastSync) stampStored(m_store, kLinearList, c.id);
            continue;
        }

        // The exception is carried out of the handler so that one check of `self` covers success
        // and failure alike before any member is used.
        std::exception_ptr failure;
        bool polled = false;
        try {
            co_await sendLinearSettingsIfChanged(c, teams, states, poll);
            // Sending the settings may have waited, so `self` is checked before a member function
            // is called. The settings go first, so that the poll already works with the current
            // selection.
            if (self && poll) polled = co_await pollAndPull(ProviderKind::linear, c.id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            failSync(kLinearList, c.id, linearReauthNeed(c), linearName(c), wasNeeded, failure);
            // One failing connection does not stop the others. Its merge is skipped, which leaves
            // its tasks as they were.
            continue;
        }
        // Also reached without a poll, in which case the pass merges what the feed already holds.
        const QList<TaskItem> created = mergeLinear(integrations::selectedIssues(m_store.feed(), c), c, true);
        announce(created, NotifierSource::linear, linearName(c), m_store.settings().notifyNewLinearTasks, !c.lastSync);
        keepSynced(kLinearList, c.id, u"linear|"_s + c.id, wasNeeded, poll && polled);
    }
    setIsSyncingLinear(false);
}

// Clears what is kept here for the signed-in user: the signatures of sent settings, the Slack
// names and the state of the setup screens.
void Integrations::forgetUser() {
    QSettings settings;
    // With an empty id these functions give the part of the key that comes before the connection's
    // id, which serves as the prefix. A signature left behind would make a later user's pass
    // believe the server already has the same settings, and they would not be sent.
    const QStringList sent{workmerge::linearSettingsKey(QString()), workmerge::gitHubSettingsKey(QString())};
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        if (std::any_of(sent.cbegin(), sent.cend(), [&](const QString& prefix) { return key.startsWith(prefix); }))
            settings.remove(key);
    slackNames().forget();
    setLinearTeamNudge(std::nullopt);
    setLinearSetupJustFinished(std::nullopt);
    setShowFirefliesKey(false);
}

// Sends the settings only when their signature differs from the last one the server accepted, or
// when forced. Say A is saved and the user picks another team, giving B: B differs, is sent and
// then saved, and the next unforced pass finds B equal and returns at once. The parameters are
// taken by value because they must survive the wait.
QCoro::Task<> Integrations::sendLinearSettingsIfChanged(LinearConnection c, std::optional<QStringList> teamIds,
                                                        std::optional<QStringList> stateNames, bool force) {
    const QString signature = workmerge::linearSettingsSignature(c.onlyAssignedToMe, teamIds, stateNames);
    const QString key = workmerge::linearSettingsKey(c.id);
    if (!force && QSettings().value(key).toString() == signature) co_return;
    co_await m_providers.updateLinearSettings(c.id, c.onlyAssignedToMe, teamIds, stateNames);
    // Saved only after the server accepted the settings. If the call throws, the old signature
    // stays and the next pass tries again.
    QSettings().setValue(key, signature);
}

// ---- GitHub sync --------------------------------------------------------------------------

QList<GitHubConnection> Integrations::enabledGitHubConnections() const {
    return enabledOnly(m_store.githubConnections());
}

QCoro::Task<> Integrations::syncGitHub(std::optional<QString> connectionID, bool poll) {
    const QPointer<Integrations> self(this);
    const QList<GitHubConnection> targets = syncTargets(enabledGitHubConnections(), connectionID);
    if (targets.isEmpty()) co_return;
    setIsSyncingGitHub(true);
    for (const GitHubConnection& c : std::as_const(targets)) {
        const bool wasNeeded = c.needsReauth;
        // With no reason wanted there is nothing to ask the server for: no settings are sent and
        // no poll is made. The merge gets an empty list that counts as complete, and the
        // connection is stamped all the same.
        if (c.wantedReasons().isEmpty()) {
            mergeGitHub({}, c, false);
            stampStored(m_store, kGitHubList, c.id);
            continue;
        }
        std::exception_ptr failure;
        bool polled = false;
        try {
            // A pass that polls also forces the settings out, even when the signature has not
            // changed.
            co_await sendGitHubSettingsIfChanged(c, poll);
            if (self && poll) polled = co_await pollAndPull(ProviderKind::github, c.id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            failSync(kGitHubList, c.id, gitHubReauthNeed(c), u"GitHub "_s + c.login, wasNeeded, failure);
            continue;
        }
        const QList<TaskItem> created = mergeGitHub(integrations::wantedItems(m_store.feed(), c), c, true);
        announce(created, NotifierSource::github, c.login, m_store.settings().notifyNewGitHubTasks, !c.lastSync);
        keepSynced(kGitHubList, c.id, u"github|"_s + c.id, wasNeeded, poll && polled);
    }
    setIsSyncingGitHub(false);
}

QCoro::Task<> Integrations::sendGitHubSettingsIfChanged(GitHubConnection c, bool force) {
    const QString signature = workmerge::gitHubSettingsSignature(c);
    const QString key = workmerge::gitHubSettingsKey(c.id);
    if (!force && QSettings().value(key).toString() == signature) co_return;
    co_await m_providers.updateGitHubSettings(c.id, c.includeAssigned, c.includeReviewRequests, c.includeAuthored,
                                              c.includeMentions, c.subscribedRepos);
    QSettings().setValue(key, signature);
}

// ---- Fireflies sync -----------------------------------------------------------------------

QList<FirefliesConnection> Integrations::enabledFirefliesConnections() const {
    return enabledOnly(m_store.firefliesConnections());
}

// The names the user may go by, from the connection, the session and the Google accounts.
// syncFireflies() uses them to pick out the user's own items when includeEveryone is off.
QStringList Integrations::userNames(const FirefliesConnection& connection) const {
    QStringList names{connection.name};
    if (const std::optional<UserSession> session = m_store.session()) names << session->name;
    for (const GoogleAccount& account : m_store.accounts()) names << account.name;
    return names;
}

QCoro::Task<> Integrations::syncFireflies(std::optional<QString> connectionID, bool poll) {
    const QPointer<Integrations> self(this);
    const QList<FirefliesConnection> targets = syncTargets(enabledFirefliesConnections(), connectionID);
    for (const FirefliesConnection& c : std::as_const(targets)) {
        if (poll) {
            std::exception_ptr failure;
            try {
                co_await pollAndPull(ProviderKind::fireflies, c.id);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self) co_return;
            // Not failSync(): a Fireflies connection's reconnect state is the server's record
            // (mirrorFireflies), so a failed pass is only logged.
            if (failure) {
                qCWarning(lcStore).noquote()
                    << u"Fireflies sync failed for "_s + firefliesName(c) + u": "_s + describeFailure(failure).logged();
                continue;
            }
        }
        // The feed holds everyone's items, and narrowing them to the user's own happens here. That
        // is why switching includeEveryone needs no new poll.
        QList<FirefliesItem> items = m_store.feed().firefliesItems(c.id);
        if (!c.includeEveryone) items = workmerge::mine(items, userNames(c));
        const QList<TaskItem> created = mergeFireflies(items, c, true);
        announce(created, NotifierSource::fireflies, firefliesName(c), m_store.settings().notifyNewLinearTasks,
                 !c.lastSync);
        // Read again instead of using the snapshot, because the list may have changed while the
        // poll was waiting. If the connection was removed meanwhile, changeOne() finds no entry
        // and nothing is written.
        QList<FirefliesConnection> list = m_store.firefliesConnections();
        if (changeOne(list, c.id, [&](FirefliesConnection& x) { x.lastSync = m_store.now(); }))
            m_store.setFirefliesConnections(list);
    }
}

// Brings the local list in line with the server's records. With a and b stored and b and c on
// record, a is dropped, b keeps its local settings and gets only its reconnect flag updated, and c
// is added.
void Integrations::mirrorFireflies(const QList<ProviderConnection>& records) {
    QList<FirefliesConnection> kept;
    for (const FirefliesConnection& c : m_store.firefliesConnections()) {
        const bool listed = std::any_of(records.cbegin(), records.cend(),
                                        [&](const ProviderConnection& r) { return r.externalId == c.id; });
        if (listed) kept << c;
    }
    for (const ProviderConnection& r : records) {
        // Removed here while the server still lists it: it stays removed.
        if (ProviderClient::isRemovalDeferred(ProviderKind::fireflies, r.externalId)) continue;
        const ReauthNeed need = firefliesReauthNeed(r);
        const bool needed = r.status == u"needs_reauth"_s;
        bool wasNeeded = false;
        if (changeOne(kept, r.externalId, [&](FirefliesConnection& c) {
                // The old flag has to be read before it is overwritten, since setReauth() needs
                // both values.
                wasNeeded = c.needsReauth;
                c.needsReauth = needed;
            })) {
            setReauth(need, needed, wasNeeded);
            continue;
        }
        FirefliesConnection c;
        c.id = r.externalId;
        // Reads one optional field of the profile, or none when there is no profile. The email
        // then falls back to the label and to an empty string, the name to the label and to
        // "Fireflies".
        const auto profile = [&](std::optional<QString> ProviderProfile::*field) -> std::optional<QString> {
            return r.profile ? (*r.profile).*field : std::nullopt;
        };
        c.email = profile(&ProviderProfile::email).value_or(r.label.value_or(QString()));
        c.name = profile(&ProviderProfile::name).value_or(r.label.value_or(u"Fireflies"_s));
        c.needsReauth = needed;
        kept << c;
        setReauth(need, needed, false);
    }
    // Records that change nothing cause no write to the store.
    if (kept != m_store.firefliesConnections()) m_store.setFirefliesConnections(kept);
}

// ---- Fireflies connections ---------------------------------------------------------------

QCoro::Task<> Integrations::connectFireflies(QString apiKey) {
    // Nothing is stored until the server has accepted the key; if it refuses, the exception goes
    // to the caller and the list stays as it was.
    const QPointer<Integrations> self(this);
    const ProviderConnection answer = co_await m_providers.connectFireflies(apiKey.trimmed());
    if (!self) co_return;
    FirefliesConnection made;
    made.id = answer.externalId;
    const auto profile = [&](std::optional<QString> ProviderProfile::*field) -> std::optional<QString> {
        return answer.profile ? (*answer.profile).*field : std::nullopt;
    };
    made.email = profile(&ProviderProfile::email).value_or(answer.label.value_or(QString()));
    made.name = profile(&ProviderProfile::name).value_or(answer.label.value_or(u"Fireflies"_s));
    QList<FirefliesConnection> list = m_store.firefliesConnections();
    // Connecting an account that is already listed updates its entry in place, so isEnabled,
    // includeEveryone and lastSync survive. Only an unknown id is appended.
    if (!changeOne(list, made.id, [&](FirefliesConnection& c) {
            c.email = made.email;
            c.name = made.name;
            c.needsReauth = false;
        }))
        list << made;
    m_store.setFirefliesConnections(list);
    // A key entered again answers the reconnect request.
    resolveReauth(u"fireflies|"_s + made.id);
    // The connection is already stored at this point. A failed poll in this pass is logged and not
    // thrown, so it does not make connecting look failed.
    co_await syncFireflies(made.id, true);
}

QCoro::Task<> Integrations::removeFireflies(FirefliesConnection connection) {
    const QPointer<Integrations> self(this);
    std::exception_ptr failure;
    try {
        co_await m_providers.remove(ProviderKind::fireflies, connection.id);
    } catch (const ProviderClientError& e) {
        // The server no longer knowing the connection is as good as having removed it, so this is
        // not treated as a failure.
        if (e.kind() != ProviderClientError::Kind::notFound) failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        m_store.setLastError(u"Fireflies: "_s + describeFailure(failure).text);
        // The connection goes away locally even when the server could not be told. The deferred
        // removal makes mirrorFireflies() skip the server's record, which would otherwise bring
        // the connection back.
        ProviderClient::deferRemoval(ProviderKind::fireflies, connection.id);
    }
    QList<FirefliesConnection> list = m_store.firefliesConnections();
    list.removeIf([&](const FirefliesConnection& c) { return c.id == connection.id; });
    m_store.setFirefliesConnections(list);
    m_store.setDismissedFirefliesItems(withoutPrefix(m_store.dismissedFirefliesItems(), connection.id));
    m_store.feed().removeFirefliesItems(connection.id);
    // The stored entry is already gone, so the merge works from this copy, which has to say that
    // the connection is off. The empty list is passed with fromFeed false and so counts as
    // complete.
    connection.isEnabled = false;
    mergeFireflies({}, connection, false);
    if (connection.needsReauth) resolveReauth(u"fireflies|"_s + connection.id);
}

// `changed` takes a copy of the entry after the edit, so the merge for switching off sees
// isEnabled as false. An unknown id changes nothing.
void Integrations::setFirefliesEnabled(const QString& id, bool enabled) {
    QList<FirefliesConnection> list = m_store.firefliesConnections();
    FirefliesConnection changed;
    if (!changeOne(list, id, [&](FirefliesConnection& c) {
            c.isEnabled = enabled;
            changed = c;
        }))
        return;
    m_store.setFirefliesConnections(list);
    // Switching on needs no poll, as the feed's items can be merged right away. Switching off
    // merges an empty list.
    if (enabled) syncSoon(NotifierSource::fireflies, id, false);
    else mergeFireflies({}, changed, false);
}

void Integrations::setFirefliesIncludesEveryone(const QString& id, bool everyone) {
    QList<FirefliesConnection> list = m_store.firefliesConnections();
    if (!changeOne(list, id, [&](FirefliesConnection& c) { c.includeEveryone = everyone; })) return;
    m_store.setFirefliesConnections(list);
    // No poll is needed: the choice is applied here to items the feed already has and is not sent
    // to the server.
    syncSoon(NotifierSource::fireflies, id, false);
}

void Integrations::setShowFirefliesKey(bool show) {
    if (m_showFirefliesKey == show) return;
    m_showFirefliesKey = show;
    emit showFirefliesKeyChanged();
}

// ---- Linear connections ---------------------------------------------------------------------

void Integrations::migrateLegacyLinearKeyIfNeeded() {
    if (!m_store.linearConnections().isEmpty()) return;
    // The keyring answers in its own time; the windows do not wait for it.
    async::detach(takeOverLegacyKey(), lcStore, u"Legacy Linear key"_s);
}

// Turns a personal API key from the keyring into a connection in two steps: first an entry with
// placeholder names, then the real names once Linear has answered. A keyring that fails or holds
// no usable key ends it without a trace.
QCoro::Task<> Integrations::takeOverLegacyKey() {
    const QPointer<Integrations> self(this);
    const QString id = QString::fromLatin1(kLegacyLinearId);
    const Keychain::Answer answer = co_await Keychain::getAsync(QString::fromLatin1(LinearAPI::kAPIKeyAccount));
    if (!self || answer.status != Keychain::success) co_return;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to a QString, so hasError() has a
    // meaning only after this line.
    const QString key = utf8(answer.data);
    // A connection made while the keyring answered wins over the old key.
    if (utf8.hasError() || key.isEmpty() || !m_store.linearConnections().isEmpty()) co_return;
    LinearConnection c;
    c.id = id;
    c.viewerName = u"Personal API key"_s;
    c.organizationName = u"Linear"_s;
    c.addedAt = m_store.now();
    c.usesOAuth = false;
    c.onlyAssignedToMe = m_store.settings().linearOnlyAssignedToMe;
    // Stored before Linear is asked who the key belongs to, so the connection exists even when
    // that request fails.
    m_store.setLinearConnections({c});

    LinearAPI::Identity identity;
    try {
        identity = co_await LinearAPI(LinearAPI::Credential::personalKey(key)).identity();
    } catch (...) {
        // The connection stays, with its placeholder names.
        co_return;
    }
    if (!self) co_return;
    // Reads the list anew for each change, so edits made while the request was waiting are kept.
    // If the connection was removed meanwhile, nothing is written and it does not come back.
    const auto set = [&](auto change) {
        QList<LinearConnection> list = m_store.linearConnections();
        if (changeOne(list, id, change)) m_store.setLinearConnections(list);
    };
    set([&](LinearConnection& x) { x.viewerName = identity.viewer.name; });
    set([&](LinearConnection& x) { x.viewerEmail = identity.viewer.email; });
    set([&](LinearConnection& x) { x.organizationName = identity.organization.name; });
    set([&](LinearConnection& x) { x.organizationURLKey = identity.organization.urlKey; });
}

QCoro::Task<> Integrations::removeLinearConnection(LinearConnection connection) {
    const QString id = connection.id;
    QList<LinearConnection> list = m_store.linearConnections();
    list.removeIf([&](const LinearConnection& c) { return c.id == id; });
    m_store.setLinearConnections(list);
    resolveReauth(u"linear|"_s + id);
    QList<TaskItem> tasks = m_store.tasks();
    // Only open tasks without a scheduled start go. A completed task, or one the user has given a
    // time, stays although its connection is gone.
    tasks.removeIf([&](const TaskItem& t) {
        const LinearRef* ref = t.source.linearRef();
        return ref && ref->connectionID == id && !t.isCompleted && !t.scheduledStart;
    });
    m_store.setTasks(tasks);
    m_store.setDismissedLinearIssues(withoutPrefix(m_store.dismissedLinearIssues(), id));
    m_store.feed().removeIssues(id);
    const QStringList pushed{u"linearConnections"_s, u"tasks"_s, u"dismissedLinearIssues"_s};
    co_await m_store.sync().pushNow(pushed);
    // A personal key must leave the keyring as well: migrateLegacyLinearKeyIfNeeded() looks there
    // whenever no Linear connection is left and would otherwise create the connection again.
    if (connection.usesOAuth) co_await LinearAuth::shared().disconnect(id);
    else co_await Keychain::deleteItemAsync(QString::fromLatin1(LinearAPI::kAPIKeyAccount));
}

void Integrations::setLinearConnectionEnabled(const QString& id, bool enabled) {
    QList<LinearConnection> list = m_store.linearConnections();
    if (!changeOne(list, id, [&](LinearConnection& c) { c.isEnabled = enabled; })) return;
    m_store.setLinearConnections(list);
    if (enabled) syncSoon(NotifierSource::linear, id, true);
}

// Starts no sync. The choice is part of the settings signature, so the next pass notices the
// difference and sends it.
void Integrations::setLinearOnlyMine(const QString& id, bool onlyMine) {
    QList<LinearConnection> list = m_store.linearConnections();
    if (changeOne(list, id, [&](LinearConnection& c) { c.onlyAssignedToMe = onlyMine; }))
        m_store.setLinearConnections(list);
}

void Integrations::setLinearTeams(const QString& id, const QVariant& ids, const QVariantMap& names) {
    QList<LinearConnection> list = m_store.linearConnections();
    const std::optional<QStringList> teams = variantList(ids);
    if (!changeOne(list, id, [&](LinearConnection& c) {
            c.teamFilter = teams ? LinearSelection::only(*teams) : LinearSelection::all();
        }))
        return;
    m_store.setLinearConnections(list);
    // The names are replaced as a whole, so a team missing from the new map does not keep an old
    // name.
    changeOne(list, id, [&](LinearConnection& c) {
        c.teamNames.clear();
        for (auto it = names.cbegin(); it != names.cend(); ++it) c.teamNames.insert(it.key(), it.value().toString());
    });
    m_store.setLinearConnections(list);
    syncSoon(NotifierSource::linear, id, true);
}

void Integrations::setLinearStates(const QString& id, const QVariant& names) {
    QList<LinearConnection> list = m_store.linearConnections();
    const std::optional<QStringList> states = variantList(names);
    if (!changeOne(list, id, [&](LinearConnection& c) {
            c.stateFilter = states ? LinearSelection::only(*states) : LinearSelection::all();
        }))
        return;
    m_store.setLinearConnections(list);
    syncSoon(NotifierSource::linear, id, true);
}

void Integrations::clearDismissedLinearIssues(const QString& id) {
    // The entries begin with the id of their connection, so removing by prefix leaves the other
    // connections' dismissals alone. The sync that follows can then offer the issues again.
    m_store.setDismissedLinearIssues(withoutPrefix(m_store.dismissedLinearIssues(), id));
    syncSoon(NotifierSource::linear, id, true);
}

void Integrations::setLinearCompleteAction(const QString& id, LinearCompleteAction action) {
    // The action is not part of the settings sent to the server, so no sync follows.
    changeStored(m_store, kLinearList, id, [&](LinearConnection& c) { c.onComplete = action; });
}

// Adds the personal-key connection, or replaces it when there is one. Only isEnabled and
// onlyAssignedToMe carry over from the old entry; the other settings, the filters among them,
// start at their defaults.
void Integrations::addLegacyLinearConnection(const LinearAPI::Viewer& viewer,
                                             const LinearAPI::Organization& organization) {
    const QString id = QString::fromLatin1(kLegacyLinearId);
    LinearConnection c;
    c.id = id;
    c.viewerId = viewer.id;
    c.viewerName = viewer.name;
    c.viewerEmail = viewer.email;
    c.organizationId = organization.id;
    c.organizationName = organization.name;
    c.organizationURLKey = organization.urlKey;
    c.addedAt = m_store.clock().now();
    c.usesOAuth = false;
    QList<LinearConnection> list = m_store.linearConnections();
    const auto old = std::find_if(list.cbegin(), list.cend(), [&](const LinearConnection& x) { return x.id == id; });
    if (old != list.cend()) {
        // Has to be read before removeIf() below, which invalidates `old`.
        c.isEnabled = old->isEnabled;
        c.onlyAssignedToMe = old->onlyAssignedToMe;
    } else {
        c.onlyAssignedToMe = m_store.settings().linearOnlyAssignedToMe;
    }
    list.removeIf([&](const LinearConnection& x) { return x.id == id; });
    // A replaced entry moves to the end of the list, which can change the connection that
    // mergeLinear() passes on as the first.
    list << c;
    m_store.setLinearConnections(list);
}

// The nudge is cleared before the finished setup is announced. The pass polls, so the teams just
// chosen are sent at once.
void Integrations::finishLinearSetup(const QString& id) {
    setLinearTeamNudge(std::nullopt);
    setLinearSetupJustFinished(id);
    syncSoon(NotifierSource::linear, id, true);
}

void Integrations::setLinearTeamNudge(std::optional<QString> id) {
    // The signal goes out only on a real change, so QML bindings that write back the same value do
    // not go round in circles.
    if (m_linearTeamNudge == id) return;
    m_linearTeamNudge = std::move(id);
    emit linearTeamNudgeChanged();
}

void Integrations::setLinearSetupJustFinished(std::optional<QString> id) {
    if (m_linearSetupJustFinished == id) return;
    m_linearSetupJustFinished = std::move(id);
    emit linearSetupJustFinishedChanged();
}

// No id becomes an invalid QVariant, which QML sees as undefined.
QVariant Integrations::qmlLinearTeamNudge() const {
    return m_linearTeamNudge ? QVariant(*m_linearTeamNudge) : QVariant();
}
QVariant Integrations::qmlLinearSetupJustFinished() const {
    return m_linearSetupJustFinished ? QVariant(*m_linearSetupJustFinished) : QVariant();
}
// Undefined and null from QML both clear the value.
void Integrations::setQmlLinearTeamNudge(const QVariant& id) {
    setLinearTeamNudge(id.isValid() && !id.isNull() ? std::optional(id.toString()) : std::nullopt);
}
void Integrations::setQmlLinearSetupJustFinished(const QVariant& id) {
    setLinearSetupJustFinished(id.isValid() && !id.isNull() ? std::optional(id.toString()) : std::nullopt);
}

// ---- GitHub connections -----------------------------------------------------------------------

void Integrations::setGitHubConnectionEnabled(const QString& id, bool enabled) {
    QList<GitHubConnection> list = m_store.githubConnections();
    if (!changeOne(list, id, [&](GitHubConnection& c) { c.isEnabled = enabled; })) return;
    m_store.setGithubConnections(list);
    if (enabled) syncSoon(NotifierSource::github, id, true);
}

void Integrations::setGitHubRepos(const QString& id, const QStringList& repos) {
    QList<GitHubConnection> list = m_store.githubConnections();
    QStringList sorted = repos;
    // The same repositories picked in a different order give the same stored list, for example
    // b/x, a/y and a/y, b/x both become a/y, b/x.
    std::sort(sorted.begin(), sorted.end());
    if (!changeOne(list, id, [&](GitHubConnection& c) { c.subscribedRepos = sorted; })) return;
    m_store.setGithubConnections(list);
    syncSoon(NotifierSource::github, id, true);
}

// A filter passed as none keeps its value, so a caller can change one alone: only `mentions` set
// to false leaves the other three as they are. An unknown id changes nothing and starts no sync.
void Integrations::setGitHubFilters(const QString& id, std::optional<bool> assigned, std::optional<bool> reviewRequests,
                                    std::optional<bool> authored, std::optional<bool> mentions) {
    if (!changeStored(m_store, kGitHubList, id, [&](GitHubConnection& c) {
            if (assigned) c.includeAssigned = *assigned;
            if (reviewRequests) c.includeReviewRequests = *reviewRequests;
            if (authored) c.includeAuthored = *authored;
            if (mentions) c.includeMentions = *mentions;
        }))
        return;
    syncSoon(NotifierSource::github, id, true);
}

void Integrations::clearDismissedGitHubItems(const QString& id) {
    m_store.setDismissedGitHubItems(withoutPrefix(m_store.dismissedGitHubItems(), id));
    syncSoon(NotifierSource::github, id, true);
}

QCoro::Task<> Integrations::removeGitHubConnection(GitHubConnection connection) {
    const QPointer<Integrations> self(this);
    const QString id = connection.id;
    QList<GitHubConnection> list = m_store.githubConnections();
    list.removeIf([&](const GitHubConnection& c) { return c.id == id; });
    m_store.setGithubConnections(list);
    QList<TaskItem> tasks = m_store.tasks();
    // The same rule as for Linear: completed and scheduled tasks outlive the connection.
    tasks.removeIf([&](const TaskItem& t) {
        const GitHubRef* ref = t.source.githubRef();
        return ref && ref->connectionID == id && !t.isCompleted && !t.scheduledStart;
    });
    m_store.setTasks(tasks);
    m_store.setDismissedGitHubItems(withoutPrefix(m_store.dismissedGitHubItems(), id));
    // Without this, the feed would still hold the items of a connection that is no longer listed.
    m_store.feed().removeGitHubItems(id);
    const QStringList pushed{u"githubConnections"_s, u"tasks"_s, u"dismissedGitHubItems"_s};
    // The shortened lists are pushed before GitHub is disconnected. An exception here or in the
    // disconnect goes to the caller, with the local removal already stored.
    co_await m_store.sync().pushNow(pushed);
    if (!self) co_return;
    co_await GitHubAuth::shared().disconnect(id);
    if (!self) co_return;
    // Comes after the disconnect, so the reconnect request is withdrawn only once that has
    // succeeded.
    resolveReauth(u"github|"_s + id);
}
