/*
 * Runs the connect flows one after another and turns the needsReauth flags in the store's records
 * into reconnect requests, notices and badge counts. A start operation wraps its flow in an
 * attempt with a cancel token of its own; a newer attempt cancels the one before and suspends
 * until that has marked itself done. The accounts, connections and notices stay in the store, so
 * the needs and counts are worked out afresh at each call, and the store's change signals are
 * passed on to tell QML when to read them again.
 */
#include "Store/Connections/Connections.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/CalendarWriter.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Slack/SlackAPI.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/AppStore.h"
#include "Store/Connections/BrokerSignIns.h"
#include "Store/Ports/NoticeBoard.h"
#include "Store/Ports/ReauthNotifications.h"
#include "Store/Ports/WorkToolSignIns.h"
#include "Store/Providers/ConnectionRules.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QVariantMap>

#include <algorithm>

#include <utility>

using namespace Qt::StringLiterals;

// ---- the connect task ---------------------------------------------------------------------

// Waits until a connect task has ended.
struct Connections::Ended {
    // Sharing ownership keeps the attempt alive while someone waits on it, even after a newer
    // launch has replaced it in m_attempt. A suspended waiter is resumed by runAttempt, so an
    // attempt that never reached its last lines would hold up its successor for good.
    std::shared_ptr<Attempt> attempt;
    bool await_ready() const noexcept { return attempt->done; }
    void await_suspend(std::coroutine_handle<> handle) { attempt->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

Connections::Connections(AppStore& store) : QObject(&store), m_store(store) {
    // An implementation is made here only when the ports bring none; signIns() relies on one of
    // the two being there.
    if (!store.ports().calendarSignIns)
        m_ownSignIns = std::make_unique<BrokerSignIns>(nullptr, nullptr, nullptr, store.ports().people);
    // The guarded pointer turns a late sign-in into a no-op once this object is gone.
    const QPointer<Connections> self(this);
    signIns().setLateAccountHandler([self](const GoogleAccount& account) {
        if (self) async::detach(self->adoptLateGoogleAccount(account), lcStore, u"Late Google account"_s);
    });

    connect(&store, &AppStore::connectingChanged, this, &Connections::connectingChanged);
    connect(&store, &AppStore::connectOutcomeChanged, this, &Connections::connectOutcomeChanged);
    // The needs are read from these five lists, so a change to one of them counts as a change of
    // needs, and through the next connection as a change of the badge count too.
    for (auto signal :
         {&AppStore::accountsChanged, &AppStore::linearConnectionsChanged, &AppStore::slackConnectionsChanged,
          &AppStore::githubConnectionsChanged, &AppStore::firefliesConnectionsChanged})
        connect(&store, signal, this, &Connections::reauthNeedsChanged);
    connect(this, &Connections::reauthNeedsChanged, this, &Connections::integrationAttentionCountChanged);
    connect(this, &Connections::accountsNeedingPhotoReauthChanged, this,
            &Connections::integrationAttentionCountChanged);
}

Connections::~Connections() {
    // The late handler must not outlive this part; the shared sign-in object does.
    signIns().setLateAccountHandler({});
}

ports::CalendarSignIns& Connections::signIns() const {
    if (ports::CalendarSignIns* given = m_store.ports().calendarSignIns) return *given;
    return *m_ownSignIns;
}

// The new attempt takes over m_attempt before the old one has ended, which makes launches queue
// up: a third launch waits for the second, which is itself still waiting for the first. Cancelling
// an attempt that still waits does not skip its operation; the operation is called with a token
// already cancelled and has to notice that itself.
void Connections::launchConnect(Operation operation) {
    std::shared_ptr<Attempt> previous = m_attempt;
    if (previous) previous->cancel.cancel();
    auto attempt = std::make_shared<Attempt>();
    m_attempt = attempt;
    async::detach(runAttempt(QPointer<Connections>(this), std::move(previous), attempt, std::move(operation)), lcStore,
                  u"Connect flow"_s);
}

// Static with a guarded pointer, because the wait for the previous attempt can outlast the object;
// the attempts and the operation are held by the coroutine itself.
QCoro::Task<> Connections::runAttempt(QPointer<Connections> self, std::shared_ptr<Attempt> previous,
                                      std::shared_ptr<Attempt> attempt, Operation operation) {
    // The previous flow's clean-up lowers isSigningIn before this one looks at it.
    if (previous && !previous->done) {
        // In a statement of its own: GCC 12 mishandles temporaries in co_await.
        Ended ended{previous};
        co_await ended;
    }
    // Looked at only after the wait: the operations made here capture a bare this, so they may be
    // called only while the object still exists.
    if (self) {
        // A throwing operation is reported and swallowed so that the lines below still run and the
        // next attempt is let go.
        try {
            auto task = operation(attempt->cancel);
            co_await std::move(task);
        } catch (...) {
            async::reportUnobservedFailure(lcStore, u"Connect flow"_s, std::current_exception());
        }
    }
    // Set before the waiters are resumed, so that they and later comers find the attempt ended.
    // The list is moved out first because resuming runs other code at once, which must not disturb
    // the loop.
    attempt->done = true;
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(attempt->waiters, {});
    for (std::coroutine_handle<> handle : waiters) handle.resume();
}

void Connections::cancelConnect() {
    if (m_attempt) m_attempt->cancel.cancel();
}

// Without a session the account is dropped. A running Google connect is only told to stop; the
// take-in does not wait for it to end.
QCoro::Task<> Connections::adoptLateGoogleAccount(GoogleAccount account) {
    if (!m_store.session()) co_return;
    if (m_store.connecting() == ConnectFlow::google) {
        // Raised before the cancellation, so the flow already finds it set when it learns that it
        // was cancelled.
        m_supersededGoogleConnect = true;
        cancelConnect();
    }
    if (ports::ProviderStatus* status = m_store.ports().providerStatus) {
        auto task = status->takeInGoogleAccount(account);
        co_await std::move(task);
    }
}

// While a new attempt waits for the old one, m_attempt is already the new one, so this stays false
// throughout the handover.
bool Connections::isConnectIdle() const { return !m_attempt || m_attempt->done; }

// ---- start operations ----------------------------------------------------------------------

void Connections::startGoogleConnect() {
    launchConnect([this](async::CancelToken cancel) { return addGoogleAccount(std::move(cancel)); });
}

void Connections::startMicrosoftConnect() {
    launchConnect([this](async::CancelToken cancel) { return addMicrosoftAccount(std::move(cancel)); });
}

void Connections::startGoogleReconnect(const GoogleAccount& account) {
    // The account is captured by value, since the flow may start long after the caller's reference
    // has gone.
    launchConnect([this, account](async::CancelToken cancel) { return reconnectAccount(account, std::move(cancel)); });
}

void Connections::reconnect(const ReauthNeed& need) {
    launchConnect([this, need](async::CancelToken cancel) { return reconnectNeed(need, std::move(cancel)); });
}

// ---- reconnect needs ------------------------------------------------------------------------

namespace {

// The service prefix keeps ids of different services apart: a connection "7" gives "linear|7" here
// and "slack|7" below. Notices are found again by this id, so it must come out the same each time.
// The detail falls back to the viewer's e-mail when the organization has no name.
ReauthNeed linearNeed(const LinearConnection& c) {
    return {u"linear|"_s + c.id, ReauthNeed::Service::linear, u"Linear"_s,
            c.organizationName.isEmpty() ? c.viewerEmail : c.organizationName};
}

ReauthNeed slackNeed(const SlackConnection& c) {
    return {u"slack|"_s + c.id, ReauthNeed::Service::slack, u"Slack"_s, c.teamName.isEmpty() ? c.userName : c.teamName};
}

ReauthNeed githubNeed(const GitHubConnection& c) {
    return {u"github|"_s + c.id, ReauthNeed::Service::github, u"GitHub"_s, c.login};
}

ReauthNeed firefliesNeed(const FirefliesConnection& c) {
    return {u"fireflies|"_s + c.id, ReauthNeed::Service::fireflies, u"Fireflies"_s,
            c.email.isEmpty() ? c.name : c.email};
}

}  // namespace

// Any provider other than Microsoft is taken as Google.
ReauthNeed Connections::reauthNeed(const GoogleAccount& account) {
    if (account.provider == CalendarProvider::microsoft)
        return {u"microsoft|"_s + account.email, ReauthNeed::Service::microsoft, u"Outlook"_s, account.email};
    return {u"google|"_s + account.email, ReauthNeed::Service::google, u"Google Calendar"_s, account.email};
}

QList<ReauthNeed> Connections::reauthNeeds() const {
    QList<ReauthNeed> needs;
    for (const GoogleAccount& a : m_store.accounts())
        if (a.needsReauth) needs << reauthNeed(a);
    for (const LinearConnection& c : m_store.linearConnections())
        if (c.needsReauth) needs << linearNeed(c);
    for (const SlackConnection& c : m_store.slackConnections())
        if (c.needsReauth) needs << slackNeed(c);
    for (const GitHubConnection& c : m_store.githubConnections())
        if (c.needsReauth) needs << githubNeed(c);
    // Listed too, so a notification's Reconnect action finds them.
    for (const FirefliesConnection& c : m_store.firefliesConnections())
        if (c.needsReauth) needs << firefliesNeed(c);
    return needs;
}

// Acts on the change of the flag, not on its value: false to true announces, true to false
// withdraws, and an unchanged flag does nothing, so callers may report after every sync.
void Connections::setReauth(const ReauthNeed& need, bool needed, bool wasNeeded) {
    if (needed == wasNeeded) return;
    if (!needed) {
        resolveReauth(need.id);
        return;
    }
    // A notice still up for the same need also holds back the system notification, as this returns
    // before both.
    for (const Notice& n : m_store.notices())
        if (n.kind == Notice::Kind::reauth && n.reauthID == need.id) return;

    Notice notice;
    notice.kind = Notice::Kind::reauth;
    notice.title = need.title + u" needs reconnecting"_s;
    notice.body = need.detail + u" — syncing is paused until you sign in again."_s;
    notice.date = m_store.clock().now();
    notice.reauthID = need.id;
    if (ports::NoticeBoard* board = m_store.ports().noticeBoard) board->post(notice);

    // Delivered after the in-app notice, once the caller has carried on.
    const QPointer<Connections> self(this);
    // The need is captured by value because it is used after this call has returned. The notifier
    // is looked up at delivery, so one that is absent by then is passed over.
    QMetaObject::invokeMethod(
        this,
        [self, need] {
            if (!self) return;
            if (ports::ReauthNotifications* notifier = self->m_store.ports().reauthNotifications)
                notifier->notifyReauthNeeded(need.id, need.title, need.detail);
        },
        Qt::QueuedConnection);
}

// Works on a copy of the list and writes it back even when nothing matched, so an unknown id
// leaves the notices as they were. Notices of other kinds stay, whatever their id.
void Connections::resolveReauth(const QString& id) {
    QList<Notice> notices = m_store.notices();
    notices.removeIf([&](const Notice& n) { return n.kind == Notice::Kind::reauth && n.reauthID == id; });
    m_store.setNotices(notices);
    if (ports::ReauthNotifications* notifier = m_store.ports().reauthNotifications)
        notifier->clearReauthNotification(id);
}

void Connections::setAccountsNeedingPhotoReauth(const QSet<QString>& emails) {
    // An equal set emits nothing. A changed one also renews the integrations count, through the
    // connection made in the constructor.
    if (emails == m_accountsNeedingPhotoReauth) return;
    m_accountsNeedingPhotoReauth = emails;
    emit accountsNeedingPhotoReauthChanged();
}

QCoro::Task<QStringList> Connections::grantedScopes(QString email) {
    // The set has no fixed order; sorting gives the same list for the same grants.
    QStringList scopes = (co_await signIns().grantedScopes(email)).values();
    scopes.sort();
    co_return scopes;
}

// The two conditions are joined per account, so one that is both flagged and lacking the photos
// grant adds one, not two. The address must match the set's entry exactly, letter case included.
int Connections::calendarAttentionCount() const {
    int count = 0;
    for (const GoogleAccount& account : m_store.accounts())
        if (account.needsReauth || m_accountsNeedingPhotoReauth.contains(account.email)) ++count;
    return count;
}

// Fireflies connections count by their flag alone, the other tools also by an error text. With two
// calendar accounts to reconnect, one Slack connection that only carries an error and one
// Fireflies connection that only carries an error, the result is 2 + 1 + 0 = 3.
int Connections::integrationAttentionCount() const {
    const auto flagged = [](const auto& connections) {
        return int(std::count_if(connections.begin(), connections.end(), [](const auto& connection) {
            return connection.needsReauth || connection.lastErrorText.has_value();
        }));
    };
    const QList<FirefliesConnection>& fireflies = m_store.firefliesConnections();
    return calendarAttentionCount() + flagged(m_store.linearConnections()) + flagged(m_store.slackConnections()) +
           flagged(m_store.githubConnections()) +
           int(std::count_if(fireflies.begin(), fireflies.end(), [](const auto& c) { return c.needsReauth; }));
}

// ---- rules ------------------------------------------------------------------------------------

bool Connections::isReauthError(const std::exception_ptr& failure) { return connectionRules::isReauthError(failure); }

QString Connections::noticeTitle(const TaskItem& task, NotifierSource source) {
    return connectionRules::noticeTitle(task, source);
}

// ---- QML ---------------------------------------------------------------------------------------

QString Connections::qmlConnecting() const {
    return m_store.connecting() ? json::rawValue(*m_store.connecting()) : QString();
}

QVariant Connections::qmlConnectOutcome() const {
    const std::optional<ConnectOutcome>& outcome = m_store.connectOutcome();
    if (!outcome) return {};
    // Indexed by the numeric value of the result's kind, so the order must follow that
    // enumeration: 0 reads "connected", 2 reads "cancelled". A new kind needs its word here as
    // well.
    static const char* const results[] = {"connected", "failed", "cancelled"};
    return QVariantMap{{u"seq"_s, outcome->seq},
                       {u"flow"_s, json::rawValue(outcome->flow)},
                       {u"result"_s, QString::fromLatin1(results[int(outcome->result.kind())])},
                       {u"text"_s, outcome->result.text()}};
}

QVariantList Connections::qmlReauthNeeds() const {
    QVariantList list;
    for (const ReauthNeed& need : reauthNeeds())
        list << QVariantMap{{u"id"_s, need.id},
                            {u"service"_s, json::rawValue(need.service)},
                            {u"title"_s, need.title},
                            {u"detail"_s, need.detail}};
    return list;
}

QStringList Connections::qmlAccountsNeedingPhotoReauth() const {
    // Copied from an unordered set, then sorted so that QML sees a stable order.
    QStringList emails(m_accountsNeedingPhotoReauth.cbegin(), m_accountsNeedingPhotoReauth.cend());
    emails.sort();
    return emails;
}

QVariantMap Connections::qmlWorkspaceLogos() const {
    QVariantMap logos;
    for (auto it = m_workspaceLogos.cbegin(); it != m_workspaceLogos.cend(); ++it) logos.insert(it.key(), it.value());
    return logos;
}
