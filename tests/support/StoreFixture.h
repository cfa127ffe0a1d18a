#pragma once

// A central store wired to the stand-in server for the tests of its refresh
// rounds, stream handling and wake cycle: its own change feed, event stream and
// document sync engine over loopback HTTP, a manual clock
// for the store's own timers, manual system events, and recorders in place of
// the parts built around the store that the tests do not exercise.

#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Services/AuthError.h"
#include "Services/Persistence.h"
#include "Services/ServerFeed.h"
#include "Services/SyncAPI.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"
#include "Services/SystemEvents.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/DigestClock.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/LinearIssues.h"
#include "Store/Ports/PendingOverlays.h"
#include "Store/Ports/ProviderRemovals.h"
#include "Store/Ports/ProviderStatus.h"
#include "Store/Ports/TaskBlocks.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace storefixture {

using namespace std::chrono_literals;

inline QCoro::Task<QString> giveToken(QString token) { co_return token; }
inline QCoro::Task<QString> failToken(AuthError error) {
    throw error;
    co_return QString();
}

// A client of the server at `base` that always offers `token`, also as the renewal of a refused one.
inline SyncAPI clientWithToken(const QUrl& base, const QString& token) {
    return SyncAPI(
        base, [token] { return giveToken(token); }, [token](QString) { return giveToken(token); });
}

// The calls the recorders saw, one text line each, in order.
struct CallLog {
    QStringList calls;

    void note(const QString& call) { calls << call; }
    qsizetype count(const QString& call) const { return calls.count(call); }
    bool has(const QString& call) const { return calls.contains(call); }
    void clear() { calls.clear(); }
};

// Waits `clock` for a second when `hold` is set, so a test can catch the work in flight.
struct Gate {
    async::ManualClock clock;
    bool hold = false;
};

class RecordingIntegrations final : public ports::Integrations, public ports::ProviderStatus {
public:
    RecordingIntegrations(CallLog& log, Gate& gate) : m_log(log), m_gate(gate) {}
    AppStore* store = nullptr;

    QCoro::Task<> mirrorProviderStatus() override {
        m_log.note(QStringLiteral("mirror status"));
        if (m_gate.hold) co_await async::sleep(1s, {}, m_gate.clock);
    }
    QCoro::Task<> refreshScopeStatus() override {
        m_log.note(QStringLiteral("scopes"));
        co_return;
    }
    QCoro::Task<> syncLinear(std::optional<QString> id, bool poll) override {
        m_log.note(line(QStringLiteral("linear"), id, poll));
        co_return;
    }
    QCoro::Task<> syncGitHub(std::optional<QString> id, bool poll) override {
        m_log.note(line(QStringLiteral("github"), id, poll));
        co_return;
    }
    QCoro::Task<> syncFireflies(std::optional<QString> id, bool poll) override {
        m_log.note(line(QStringLiteral("fireflies"), id, poll));
        co_return;
    }
    QCoro::Task<> syncSlack(std::optional<QString> id, bool backstop) override {
        m_log.note(backstop ? QStringLiteral("slack sweep") : QStringLiteral("slack sync"));
        Q_UNUSED(id);
        if (backstop && store) store->stampLastSlackSweep();
        if (m_gate.hold) co_await async::sleep(1s, {}, m_gate.clock);
    }
    void glanceAtSlack() override { m_log.note(QStringLiteral("slack glance")); }
    void registerSlackWatchesSoon() override {}
    void keepLinearConnection(LinearConnection fresh) override {
        m_log.note(QStringLiteral("keep linear ") + fresh.id);
    }
    void keepSlackConnection(SlackConnection fresh) override { m_log.note(QStringLiteral("keep slack ") + fresh.id); }
    void keepGitHubConnection(GitHubConnection fresh) override {
        m_log.note(QStringLiteral("keep github ") + fresh.id);
    }
    QCoro::Task<> takeInGoogleAccount(GoogleAccount account) override {
        m_log.note(QStringLiteral("take in ") + account.email);
        co_return;
    }

private:
    static QString line(const QString& tool, const std::optional<QString>& id, bool poll) {
        return QStringLiteral("%1 %2%3").arg(tool, id.value_or(QStringLiteral("all")),
                                             poll ? QStringLiteral(" poll") : QString());
    }
    CallLog& m_log;
    Gate& m_gate;
};

class RecordingAssistant final : public ports::AssistantRefresh {
public:
    explicit RecordingAssistant(CallLog& log) : m_log(log) {}
    void refreshSoon(std::chrono::milliseconds delay) override {
        m_log.note(QStringLiteral("assistant in %1 ms").arg(delay.count()));
    }
    void refreshIfStale(std::chrono::seconds age) override {
        m_log.note(QStringLiteral("assistant if older than %1 s").arg(age.count()));
    }
    void clearHandledFetched() override { m_log.note(QStringLiteral("assistant handled cleared")); }
    void noteDayChanged() override { m_log.note(QStringLiteral("assistant day changed")); }

private:
    CallLog& m_log;
};

class RecordingDigests final : public ports::DigestClock {
public:
    explicit RecordingDigests(CallLog& log) : m_log(log) {}
    void tick() override { m_log.note(QStringLiteral("digests tick")); }

private:
    CallLog& m_log;
};

class RecordingRemovals final : public ports::ProviderRemovals {
public:
    explicit RecordingRemovals(CallLog& log) : m_log(log) {}
    QCoro::Task<> retryDeferredRemovals() override {
        m_log.note(QStringLiteral("retry removals"));
        co_return;
    }

private:
    CallLog& m_log;
};

// Notes each overlay in turn and lets a test change the list at that step.
class RecordingOverlays final : public ports::PendingOverlays {
public:
    explicit RecordingOverlays(CallLog& log) : m_log(log) {}
    std::function<void(QList<CalendarEvent>&)> onRemovals;
    QSet<QString> lastHidden;
    // Publishing calls the overlays only while they hold something.
    bool holdsEntries = true;

    bool hasPendingOverlays() const override { return holdsEntries; }

    void applyPendingReplies(QList<CalendarEvent>&) override { m_log.note(QStringLiteral("overlay replies")); }
    void applyPendingEdits(QList<CalendarEvent>&) override { m_log.note(QStringLiteral("overlay edits")); }
    void applyPendingCreates(QList<CalendarEvent>&, const QSet<QString>& hidden) override {
        m_log.note(QStringLiteral("overlay creates"));
        lastHidden = hidden;
    }
    void applyPendingRemovals(QList<CalendarEvent>& events) override {
        m_log.note(QStringLiteral("overlay removals"));
        if (onRemovals) onRemovals(events);
    }
    void carryAllDay(const Calendar&, const Calendar&) override { m_log.note(QStringLiteral("overlay zone")); }

private:
    CallLog& m_log;
};

class RecordingTaskBlocks final : public ports::TaskBlocks {
public:
    explicit RecordingTaskBlocks(CallLog& log) : m_log(log) {}
    void reconcileTaskBlocksSoon() override { m_log.note(QStringLiteral("reconcile blocks")); }
    bool isWritingBlocks() const override { return false; }
    bool blockRetryNeeded() const override { return retryNeeded; }
    bool retryNeeded = false;

private:
    CallLog& m_log;
};

class RecordingEvents final : public ports::EventOperations {
public:
    explicit RecordingEvents(CallLog& log) : m_log(log) {}
    QList<CalendarEvent> computeInvitesNeedingReply() override { return {}; }
    void announceInvites() override { m_log.note(QStringLiteral("announce invites")); }
    void scheduleEventStartAlertsSoon() override {}
    void retimeAlerts() override {}

private:
    CallLog& m_log;
};

// One signed-in user on the stand-in and a store wired to it.
class StoreFixture {
public:
    DevServerProcess& server;
    QString userId;
    QString email;
    QString accessToken;

    // The store's clock, and the clock of its stream and sync engine: tests move
    // the first; the second moves only when a test waits out a stream's back-off.
    async::ManualClock clock;
    async::ManualClock serviceClock;
    Gate gate;
    CallLog log;
    ManualSystemEvents events;

    RecordingIntegrations integrations{log, gate};
    RecordingAssistant assistant{log};
    RecordingDigests digests{log};
    RecordingRemovals removals{log};
    RecordingOverlays overlays{log};
    RecordingTaskBlocks taskBlocks{log};
    RecordingEvents eventOperations{log};

    std::unique_ptr<AppStore> store;
    int profileRefreshes = 0;
    // The store's Linear issue writes (null: the store's own); takes effect at the next makeStore().
    ports::LinearIssues* linearIssues = nullptr;
    // The store's calendar writers and poller (null: none, and the broker's own); as above.
    ports::CalendarWriters* calendarWriters = nullptr;
    ports::ProviderPoller* providerPoller = nullptr;
    // The store's work tools (null: the recording ones) and its work-tool sign-ins
    // (null: the shared ones); take effect at the next makeStore().
    ports::Integrations* integrationsPort = nullptr;
    ports::WorkToolSignIns* workToolSignIns = nullptr;
    // The events part's own pending overlays instead of the recording ones, so the
    // screen keeps a write until the feed has it, as in the program; as above.
    bool storeOverlays = false;
    // The links the store handed to the desktop, in order; none is opened.
    QList<QUrl> openedLinks;

    StoreFixture(DevServerProcess& devServer, const QString& userEmail) : server(devServer), email(userEmail) {
        async::resetUnobservedFailures();
        const auto created = server.postJson(QStringLiteral("/_dev/users"),
                                             {{"email", email}, {"password", "violet-harbour-lantern-42"}});
        if (created.status != 201) qWarning("create user: %s", created.body.constData());
        userId = created.json.toObject().value("user").toObject().value("id").toString();
        accessToken = created.json.toObject().value("accessToken").toString();
        makeStore(clientWithToken(server.baseUrl(), accessToken));
    }

    ~StoreFixture() {
        dropStore();
        // Let replies and resumptions already on their way land before the rest goes.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Replaces the store with one whose feed, stream and sync engine talk to `api`.
    void makeStore(const SyncAPI& api) {
        dropStore();
        store = std::make_unique<AppStore>(
            AppStore::Setup{.server = api,
                            .clock = &clock,
                            .serviceClock = &serviceClock,
                            .ports = {.events = &eventOperations,
                                      .taskBlocks = &taskBlocks,
                                      .integrations = integrationsPort ? integrationsPort : &integrations,
                                      .providerStatus = &integrations,
                                      .providers = &removals,
                                      .assistantRefresh = &assistant,
                                      .digestClock = &digests,
                                      .overlays = storeOverlays ? nullptr : &overlays,
                                      .calendarWriters = calendarWriters,
                                      .providerPoller = providerPoller,
                                      .linearIssues = linearIssues,
                                      .workToolSignIns = workToolSignIns,
                                      .refreshProfile = [this]() -> QCoro::Task<> { return countProfileRefresh(this); },
                                      .openLink =
                                          [this](const QUrl& url) {
                                              openedLinks << url;
                                              return true;
                                          }}});
        integrations.store = store.get();
        store->sync().setKeychainPrefixForTesting(QStringLiteral("tst_Store.%1.").arg(userId));
        store->observeWakeAndActivation(events);
    }

    SyncStream& stream() const { return store->stream(); }
    ServerFeed& feed() const { return store->feed(); }

    void signIn() {
        UserSession session;
        session.sub = userId;
        session.email = email;
        session.signedInAt = clock.now();
        store->setSession(session);
    }

    // Starts the stream through the store and waits until the server has said hello.
    bool connectStream() {
        store->startStream();
        return QTest::qWaitFor([this] { return stream().state() == SyncStream::State::connected; }, 10000);
    }

    // "METHOD /path" of each request to the product's server since `since` (queries left off).
    QStringList requestsSince(qint64 since) const {
        QStringList out;
        for (const QJsonValue v : requestLog(since)) {
            const QJsonObject r = v.toObject();
            const QString path = r.value("path").toString().section(u'?', 0, 0);
            if (path.startsWith(QLatin1String("/_dev"))) continue;
            out << r.value("method").toString() + u' ' + path;
        }
        return out;
    }

    QJsonArray requestLog(qint64 since) const {
        return server.request("GET", QStringLiteral("/_dev/requests?since=%1").arg(since))
            .json.toObject()
            .value("requests")
            .toArray();
    }

    qint64 lastRequest() const {
        return server.request("GET", QStringLiteral("/_dev/requests?since=0"))
            .json.toObject()
            .value("last")
            .toInteger();
    }

    // Seeds feed items for the user; the server announces them on the stream.
    void seedFeed(const QJsonArray& items) const {
        const auto reply = server.postJson(QStringLiteral("/_dev/feed"), {{"user", userId}, {"items", items}});
        if (reply.status != 200) qWarning("seed feed: %s", reply.body.constData());
    }

    // Sends a raw event on the user's streams.
    void emitEvent(const QString& name, const QJsonObject& data) const {
        const auto reply =
            server.postJson(QStringLiteral("/_dev/stream/emit"), {{"user", userId}, {"event", name}, {"data", data}});
        if (reply.status != 200) qWarning("emit: %s", reply.body.constData());
    }

    // Writes a document as another machine would.
    int putDocument(const QString& collection, const QJsonValue& data, const QString& deviceId) const {
        const QJsonDocument body(QJsonObject{{"data", data}});
        return server
            .request("PUT", QStringLiteral("/v1/sync/") + collection, body.toJson(QJsonDocument::Compact),
                     {{"Authorization", "Bearer " + accessToken.toUtf8()},
                      {"Content-Type", "application/json"},
                      {"X-Device-Id", deviceId.toUtf8()}})
            .status;
    }

private:
    void dropStore() {
        if (!store) return;
        store->stream().stop();
        store.reset();
    }

    static QCoro::Task<> countProfileRefresh(StoreFixture* fixture) {
        ++fixture->profileRefreshes;
        co_return;
    }
};

inline QJsonObject eventData(const QString& id, const QString& title = QStringLiteral("Standup")) {
    const QStringList parts = id.split(u'|');
    return QJsonObject{{"id", id},
                       {"eventId", parts.value(2)},
                       {"accountEmail", parts.value(0)},
                       {"calendarId", parts.value(1)},
                       {"title", title},
                       {"start", "2025-01-06T10:00:00Z"},
                       {"end", "2025-01-06T10:30:00Z"},
                       {"isAllDay", false},
                       {"colorHex", "#4F8EF7"},
                       {"status", "confirmed"},
                       {"attendeeCount", 0},
                       {"attendees", QJsonArray()}};
}

inline QJsonObject calendarData(const QString& email, const QString& id, bool primary, const QString& summary) {
    return QJsonObject{{"id", id},           {"accountEmail", email}, {"summary", summary},
                       {"colorHex", "#fff"}, {"isPrimary", primary},  {"accessRole", "owner"}};
}

inline QJsonObject feedItem(const QString& collection, const QString& itemId, const QJsonObject& data) {
    return QJsonObject{{"collection", collection}, {"itemId", itemId}, {"data", data}};
}

}  // namespace storefixture
