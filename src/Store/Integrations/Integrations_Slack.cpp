// The Slack passes, the watches the server keeps for them, the connections a
// pasted token or a sign-in makes, and the records the other sign-ins make.

#include "Store/Integrations/Integrations.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Slack/SlackAPI.h"
#include "Services/Slack/SlackAuth.h"
#include "Services/Slack/SlackNames.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Integrations/SlackMerge.h"
#include "Store/Integrations/StoredLists.h"
#include "Store/Providers/ConnectionRules.h"
#include "Store/Providers/FlowFrame.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <QPointer>
#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace storedlists;

namespace {

// Page limits for reading the reacted messages. A light pass reads one page and so can only find
// new marks; a full pass reads up to ten, and only a full listing that reached its end may also
// tell the merge what is no longer marked.
constexpr int kLightPages = 1;
constexpr int kFullPages = 10;
constexpr qint64 kFullPassAgeSecs = 14400;
constexpr qint64 kGlanceSpacingSecs = 60;
constexpr qint64 kWatchRenewalSecs = 86400;
// Both values live in the machine's QSettings, not in the store, so they outlast a restart and a
// change of user. That is why the signature carries the user's `sub`.
constexpr auto kWatchSignatureKey = "slack.watches.signature";
constexpr auto kWatchSentAtKey = "slack.watches.sentAt";

// The getter and setter pair through which changeStored() and failSync() reach the Slack records
// in this file.
const StoredList<SlackConnection> kSlackList{&AppStore::slackConnections, &AppStore::setSlackConnections};

QString slackName(const SlackConnection& c) { return c.teamName.isEmpty() ? c.userName : c.teamName; }

// The id "slack|" + connection id is also what the resolveReauth() calls below build by hand. Both
// must keep the same form, or a reconnect request raised by a failed pass would not be found again
// when it is resolved.
ReauthNeed slackReauthNeed(const SlackConnection& c) {
    return {u"slack|"_s + c.id, ReauthNeed::Service::slack, u"Slack"_s, slackName(c)};
}

bool olderThan(const std::optional<QDateTime>& at, const QDateTime& now, qint64 secs) {
    // A time never set counts as old. The comparison is strict: with secs = 60, a time 60 s back
    // is not yet older, 61 s is. A time in the future gives a negative distance and is not old
    // either.
    return !at || at->secsTo(now) > secs;
}

// The merge's view of the store: the current tasks and dismissals, for as long
// as the connection stays and the same user stays signed in.
class StoreHost final : public slackmerge::Host {
public:
    StoreHost(AppStore& store, QString connectionId)
        : m_store(&store), m_connectionId(std::move(connectionId)), m_epoch(store.sessionEpoch()) {}

    // The merge can outlive the store across its waits. The QPointer then turns null, so reads
    // give empty values and writes do nothing.
    QList<TaskItem> tasks() const override { return m_store ? m_store->tasks() : QList<TaskItem>(); }
    void setTasks(const QList<TaskItem>& tasks) override {
        if (m_store) m_store->setTasks(tasks);
    }
    QSet<QString> dismissed() const override { return m_store ? m_store->dismissedSlackMessages() : QSet<QString>(); }
    void setDismissed(const QSet<QString>& keys) override {
        if (m_store) m_store->setDismissedSlackMessages(keys);
    }
    QDateTime now() const override { return m_store ? m_store->clock().now() : QDateTime(); }
    qint64 defaultDuration() const override { return m_store ? m_store->settings().defaultTaskDuration : 30; }
    // True only while the store lives, the session is the one the host was built in, and the
    // connection is still listed. The epoch catches a sign-out followed by a sign-in, which
    // isSignedIn() alone would miss. A connection merely switched off still counts as wanted, so a
    // pass under way finishes it.
    bool stillWanted() const override {
        if (!m_store || !m_store->isSignedIn() || m_store->sessionEpoch() != m_epoch) return false;
        const QList<SlackConnection> list = m_store->slackConnections();
        return std::any_of(list.cbegin(), list.cend(),
                           [&](const SlackConnection& c) { return c.id == m_connectionId; });
    }

private:
    QPointer<AppStore> m_store;
    QString m_connectionId;
    quint64 m_epoch;
};

}  // namespace

// ---- passes --------------------------------------------------------------------------------

QList<SlackConnection> Integrations::enabledSlackConnections() const { return enabledOnly(m_store.slackConnections()); }

// The signal goes out only on a real change and after the field is set, so a binding that reads
// the property in response gets the new value. The Linear and GitHub setters work the same way.
void Integrations::setIsSyncingSlack(bool syncing) {
    if (m_isSyncingSlack == syncing) return;
    m_isSyncingSlack = syncing;
    emit isSyncingSlackChanged();
}

void Integrations::setIsSyncingLinear(bool syncing) {
    if (m_isSyncingLinear == syncing) return;
    m_isSyncingLinear = syncing;
    emit isSyncingLinearChanged();
}

void Integrations::setIsSyncingGitHub(bool syncing) {
    if (m_isSyncingGitHub == syncing) return;
    m_isSyncingGitHub = syncing;
    emit isSyncingGitHubChanged();
}

SlackNames& Integrations::slackNames() const { return m_slack.names ? *m_slack.names : SlackNames::shared(); }

// Not a coroutine itself: it hands back the task of forConnection(). The setup's base URL, when
// given, replaces the default one.
QCoro::Task<SlackAPI> Integrations::slackClient(SlackConnection connection) {
    const QUrl base = m_slack.baseURL.value_or(SlackAPI::defaultBaseURL());
    return SlackAPI::forConnection(std::move(connection), m_slack.auth, base);
}

// The connections are read one after another from a copy of the list taken at the start, so
// changes to the store during a wait do not disturb the loop. Every resumption must check `self`
// before it touches a member.
QCoro::Task<> Integrations::syncSlack(std::optional<QString> connectionID, bool backstop) {
    const QPointer<Integrations> self(this);
    const QList<SlackConnection> targets = syncTargets(enabledSlackConnections(), connectionID);
    if (targets.isEmpty()) co_return;
    // Set only once there is something to read: the early return above would otherwise leave the
    // flag on for good.
    setIsSyncingSlack(true);
    const QDateTime now = m_store.clock().now();
    // The "- 1" makes the strict comparison include the limit: a backstop pass 14399 s after the
    // last full sweep is light, one at 14400 s is full. Without any full sweep since the start,
    // the backstop pass is full too.
    const bool full = !backstop || olderThan(m_lastFullSlackSweep, now, kFullPassAgeSecs - 1);
    // Only a pass over all enabled workspaces counts as a sweep. If a full pass over a single one
    // moved the time, the other workspaces would get light backstop passes without having been
    // read in full.
    if (!connectionID) {
        m_store.stampLastSlackSweep();
        if (full) m_lastFullSlackSweep = now;
    }
    for (const SlackConnection& c : std::as_const(targets)) {
        const bool alive = co_await syncSlackConnection(c, full);
        // False means that this object is gone, so nothing of it may be touched, not even the
        // syncing flag. A workspace that merely failed returns true, and the loop goes on to the
        // next one.
        if (!alive || !self) co_return;
    }
    // Done once after the last workspace rather than per connection; the name cache is shared by
    // all of them.
    m_store.sync().noteSecretsChanged();
    slackNames().saveIfDirty();
    setIsSyncingSlack(false);
}

QCoro::Task<bool> Integrations::syncSlackConnection(SlackConnection c, bool full) {
    const QPointer<Integrations> self(this);
    // Taken from the copy made before the first wait. It tells later whether there was a reconnect
    // request to resolve.
    const bool wasNeeded = c.needsReauth;
    QList<TaskItem> created;
    std::exception_ptr failure;
    try {
        const SlackAPI api = co_await slackClient(c);
        if (!self) co_return false;
        const SlackAPI::ReactedMessages read = co_await api.reactedMessages(full ? kFullPages : kLightPages);
        if (!self) co_return false;
        // Built after the read, right before the merge, so the session epoch it holds is the one
        // current at this point.
        StoreHost host(m_store, c.id);
        slackmerge::SlackLookups names(api, slackNames(), c.id);
        // Only a listing read to its end says what is no longer marked.
        created =
            co_await slackmerge::merge(host, names, slackmerge::marked(read.messages, c), c.id, full && read.complete);
    } catch (...) {
        // The exception is kept and handled below, so the `self` check covers the failing path too
        // before failSync() uses the store.
        failure = std::current_exception();
    }
    if (!self) co_return false;
    if (failure) {
        failSync(kSlackList, c.id, slackReauthNeed(c), slackName(c), wasNeeded, failure);
        co_return true;
    }
    // `c` is the copy from before the pass, so an empty lastSync still marks the first sync here.
    // A first import of, say, 40 old messages is therefore not announced.
    announce(created, NotifierSource::slack, slackName(c), m_store.settings().notifyNewSlackTasks, !c.lastSync);

    // Not keepSynced(): Slack is read here, with no poll through the server, so a read
    // that worked clears the reconnect flag in the same write as the stamp.
    const QDateTime now = m_store.clock().now();
    // Read again because the connection may have been removed or changed during the waits. With no
    // record left nothing is stamped. Otherwise a write happens only when the reconnect flag is up
    // or stampDue() says so, which spares the store a change on every pass.
    const QList<SlackConnection> list = m_store.slackConnections();
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const SlackConnection& x) { return x.id == c.id; });
    if (it != list.cend() && (it->needsReauth || stampDue(*it, now))) {
        changeStored(m_store, kSlackList, c.id, [&](SlackConnection& x) {
            x.lastSync = now;
            x.lastErrorText.reset();
            x.needsReauth = false;
        });
    }
    if (wasNeeded) resolveReauth(u"slack|"_s + c.id);
    co_return true;
}

// The time is stamped only when a pass really starts, so a glance refused because another pass
// runs does not use up the minute. The pass runs as a backstop: it reads one page, unless the last
// full sweep is four hours old, in which case it becomes a full one.
void Integrations::glanceAtSlack() {
    if (enabledSlackConnections().isEmpty()) return;
    if (m_isSyncingSlack || m_store.isSlackNudgeRunning()) return;
    const QDateTime now = m_store.clock().now();
    if (!olderThan(m_lastSlackGlance, now, kGlanceSpacingSecs)) return;
    m_lastSlackGlance = now;
    async::detach(syncSlack(std::nullopt, true), lcStore, u"Slack glance"_s);
}

// ---- watches -------------------------------------------------------------------------------

void Integrations::registerSlackWatchesSoon() {
    // The debouncer is the part's: destroying the store cancels the wait.
    m_slackWatchRegistration.schedule(1s, [this](async::CancelToken) { return announceSlackWatches(); });
}

// The signal is sent even when registerSlackWatches() then finds nothing new to send. The
// registration is detached, so the debouncer's own task ends at once instead of waiting for the
// server.
QCoro::Task<> Integrations::announceSlackWatches() {
    emit slackWatchesDue();
    async::detach(registerSlackWatches(), lcStore, u"Slack watch registration"_s);
    co_return;
}

// Sorting makes the result independent of the list's order: user "u1" with T2|B and T1|A gives
// "u1#T1|A,T2|B" either way, so a reordered list alone causes no new request.
QString Integrations::slackWatchSignature(const QString& sub, const QList<SlackConnection>& connections) {
    QStringList pairs;
    for (const SlackConnection& c : connections) pairs << c.teamId + u'|' + c.userId;
    pairs.sort();
    return sub + u'#' + pairs.join(u',');
}

QCoro::Task<> Integrations::registerSlackWatches() {
    const QPointer<Integrations> self(this);
    const std::optional<UserSession> session = m_store.session();
    if (!session) co_return;
    // All connections are taken, also those switched off, so flipping a switch does not change the
    // signature.
    const QList<SlackConnection> connections = m_store.slackConnections();
    const QString signature = slackWatchSignature(session->sub, connections);
    {
        const QSettings settings;
        const QDateTime sentAt = settings.value(QLatin1String(kWatchSentAtKey)).toDateTime();
        // Skips the request only if the signature is the same and was sent less than a day ago:
        // 86399 s still skips, 86400 s sends again. A missing or unreadable time is invalid and
        // leads to a request.
        if (settings.value(QLatin1String(kWatchSignatureKey)).toString() == signature && sentAt.isValid() &&
            sentAt.secsTo(m_store.clock().now()) < kWatchRenewalSecs)
            co_return;
    }
    QList<QPair<QString, QString>> watches;
    for (const SlackConnection& c : connections) watches.append({c.teamId, c.userId});
    try {
        co_await m_providers.registerSlackWatches(watches);
    } catch (...) {
        // Only logged, not shown on the error line. The stored signature and time stay as they
        // were, so the next call tries again.
        DebugLog::log(u"Slack watch registration failed: "_s + describeFailure(std::current_exception()).logged());
        co_return;
    }
    if (!self) co_return;
    QSettings settings;
    // This is the signature computed before the wait, the one that matches the pairs sent. If the
    // connections changed meanwhile, the next call sees a difference and sends the new ones.
    settings.setValue(QLatin1String(kWatchSignatureKey), signature);
    settings.setValue(QLatin1String(kWatchSentAtKey), m_store.clock().now());
}

// ---- connections ---------------------------------------------------------------------------

QCoro::Task<> Integrations::addSlackConnection(QString token) {
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty()) co_return;
    const QPointer<Integrations> self(this);
    FlowFrame frame(m_store, ConnectFlow::slack);

    SlackAPI::Identity identity;
    std::exception_ptr failure;
    try {
        // Asks Slack whose token this is before anything is stored, so a refused token leaves
        // neither a keyring entry nor a connection behind.
        identity = co_await SlackAPI(trimmed, m_slack.baseURL.value_or(SlackAPI::defaultBaseURL())).identity();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        m_store.setLastError(describeFailure(failure).text);
        co_return;
    }

    const SlackConnection fresh = connectionRules::slackConnection(identity, m_store.clock().now(), false);
    try {
        // The token goes in before the record, under the name removeSlackConnection() later
        // deletes. The sync at the end needs both.
        Keychain::set(trimmed.toUtf8(), u"slack.token."_s + fresh.id);
    } catch (...) {
        // A connection without its token could never sync.
        m_store.setLastError(u"The keyring did not keep the Slack token, so the workspace was not added ("_s +
                             describeFailure(std::current_exception()).text + u")."_s);
        co_return;
    }
    keepSlackConnection(fresh);
    // Cleared before the sync, not after it, so that an error of the first sync stays visible.
    if (m_store.lastError()) m_store.setLastError(std::nullopt);
    co_await syncSlack(fresh.id, false);
}

// The record goes first: a merge still running for this workspace then finds stillWanted() false.
// Everything local is changed before the first wait, so no half-removed state can be seen in
// between.
QCoro::Task<> Integrations::removeSlackConnection(SlackConnection connection) {
    const QPointer<Integrations> self(this);
    const QString id = connection.id;
    QList<SlackConnection> list = m_store.slackConnections();
    list.removeIf([&](const SlackConnection& c) { return c.id == id; });
    m_store.setSlackConnections(list);
    resolveReauth(u"slack|"_s + id);
    QList<TaskItem> tasks = m_store.tasks();
    const qsizetype before = tasks.size();
    // Tasks the user has finished or given a start time stay, although their workspace is gone. An
    // open task without a start goes; tasks with no Slack reference are not touched.
    tasks.removeIf([&](const TaskItem& t) {
        const SlackRef* ref = t.source.slackRef();
        return ref && ref->connectionID == id && !t.isCompleted && !t.scheduledStart;
    });
    if (tasks.size() != before) m_store.setTasks(tasks);
    m_store.setDismissedSlackMessages(withoutPrefix(m_store.dismissedSlackMessages(), id));
    // Names exactly the three collections changed above.
    const QStringList pushed{u"slackConnections"_s, u"tasks"_s, u"dismissedSlackMessages"_s};
    co_await m_store.sync().pushNow(pushed);
    if (!self) co_return;
    co_await Keychain::deleteItemAsync(u"slack.token."_s + id);
    // Whichever way it was added: the sign-in's tokens go too, and the server forgets it.
    if (!self) co_return;
    // The setup's own sign-in object is preferred; the shared one is the fallback.
    SlackAuth& auth = m_slack.auth ? *m_slack.auth : SlackAuth::shared();
    co_await auth.disconnect(id);
}

void Integrations::setSlackConnectionEnabled(const QString& id, bool enabled) {
    // If changeStored() reports false, no sync starts. The sync is a full one, since new marks may
    // lie further back than the first page.
    if (!changeStored(m_store, kSlackList, id, [&](SlackConnection& c) { c.isEnabled = enabled; })) return;
    if (enabled) async::detach(syncSlack(id, false), lcStore, u"Slack sync"_s);
}

// Trims both ends, then checks what is left: ":eyes: " gives "eyes", "::" gives none, and "white
// check" gives none because of the inner space. Case is kept as typed.
std::optional<QString> Integrations::slackEmojiName(const QString& typed) {
    const auto trimmable = [](QChar c) { return c == u':' || c == u' ' || c == u'\t' || c == u'\n'; };
    qsizetype from = 0, to = typed.size();
    while (from < to && trimmable(typed.at(from))) ++from;
    while (to > from && trimmable(typed.at(to - 1))) --to;
    if (from == to) return std::nullopt;
    // Slack's names: letters, digits and - _ + ' only; anything else can match no reaction.
    const QString name = typed.mid(from, to - from);
    // A name of exactly 100 characters still passes.
    if (name.size() > 100) return std::nullopt;
    for (const QChar c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
              c == u'_' || c == u'+' || c == u'\''))
            return std::nullopt;
    return name;
}

void Integrations::setSlackEmoji(const QString& id, const QString& emoji) {
    const std::optional<QString> name = slackEmojiName(emoji);
    if (!name) return;
    // The new name is stored before the sync starts, and the full pass then picks messages by it.
    // An unusable name has already returned above, leaving the old emoji in force.
    if (!changeStored(m_store, kSlackList, id, [&](SlackConnection& c) { c.emoji = *name; })) return;
    async::detach(syncSlack(id, false), lcStore, u"Slack sync"_s);
}

void Integrations::clearDismissedSlackMessages(const QString& id) {
    // The dismissals must go before the sync starts, because the merge reads them from the store.
    m_store.setDismissedSlackMessages(withoutPrefix(m_store.dismissedSlackMessages(), id));
    async::detach(syncSlack(id, false), lcStore, u"Slack sync"_s);
}

// For a workspace already here, the user's choices and the date it was added carry over, while
// everything else comes from the new sign-in. The record moves to the end of the list.
void Integrations::keepSlackConnection(SlackConnection fresh) {
    QList<SlackConnection> list = m_store.slackConnections();
    const auto old =
        std::find_if(list.cbegin(), list.cend(), [&](const SlackConnection& c) { return c.id == fresh.id; });
    if (old != list.cend()) {
        // `old` points into `list`, so its fields must be copied before removeIf() below, which
        // makes the iterator invalid.
        fresh.emoji = old->emoji;
        fresh.isEnabled = old->isEnabled;
        fresh.addedAt = old->addedAt;
        list.removeIf([&](const SlackConnection& c) { return c.id == fresh.id; });
        m_store.setSlackConnections(list);
    }
    list << fresh;
    m_store.setSlackConnections(list);
    resolveReauth(u"slack|"_s + fresh.id);
}

// A known workspace keeps all its choices, so signing in again does not reset the setup. A new one
// takes its assigned-only choice from the settings and starts with nothing else selected.
void Integrations::keepLinearConnection(LinearConnection fresh) {
    QList<LinearConnection> list = m_store.linearConnections();
    const auto old =
        std::find_if(list.cbegin(), list.cend(), [&](const LinearConnection& c) { return c.id == fresh.id; });
    if (old != list.cend()) {
        fresh.teamFilter = old->teamFilter;
        fresh.teamNames = old->teamNames;
        fresh.stateFilter = old->stateFilter;
        fresh.onComplete = old->onComplete;
        fresh.onlyAssignedToMe = old->onlyAssignedToMe;
        fresh.isEnabled = old->isEnabled;
        fresh.addedAt = old->addedAt;
        list.removeIf([&](const LinearConnection& c) { return c.id == fresh.id; });
        m_store.setLinearConnections(list);
    } else {
        fresh.onlyAssignedToMe = m_store.settings().linearOnlyAssignedToMe;
        // An empty selection is not the same as no filter: it picks no team and no state, so no
        // issues come in until the user chooses. The nudge and the Linear settings page below lead
        // there.
        fresh.teamFilter = LinearSelection::only({});
        fresh.stateFilter = LinearSelection::only({});
        setLinearTeamNudge(fresh.id);
        if (m_store.settingsSection() != SettingsSection::linear) m_store.setSettingsSection(SettingsSection::linear);
    }
    // The error belonged to the earlier sign-in; a reconnect request still open for this id is
    // resolved once the record is stored.
    fresh.lastErrorText.reset();
    list << fresh;
    m_store.setLinearConnections(list);
    resolveReauth(u"linear|"_s + fresh.id);
}

// A new account needs no branch of its own: it is stored as the sign-in made it, apart from the
// error text. As with the other tools, a repeated sign-in replaces the record with the same id, so
// an id is never listed twice by this method.
void Integrations::keepGitHubConnection(GitHubConnection fresh) {
    QList<GitHubConnection> list = m_store.githubConnections();
    const auto old =
        std::find_if(list.cbegin(), list.cend(), [&](const GitHubConnection& c) { return c.id == fresh.id; });
    if (old != list.cend()) {
        // Only the switch and the date stay: the reasons and repositories are the sign-in's.
        fresh.isEnabled = old->isEnabled;
        fresh.addedAt = old->addedAt;
        list.removeIf([&](const GitHubConnection& c) { return c.id == fresh.id; });
        m_store.setGithubConnections(list);
    }
    fresh.lastErrorText.reset();
    list << fresh;
    m_store.setGithubConnections(list);
    resolveReauth(u"github|"_s + fresh.id);
}
