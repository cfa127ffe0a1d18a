#pragma once

// The assistant's part against the stand-in, for the assistant store's suites:
// one signed-in user on a store fixture with a manual clock, and assistant
// parts of the test's own on that store, each a "device" with its own user
// defaults file, claim device id and token source. The token source can hold
// one request back for a while, so a test catches work in flight (a claim
// under way, say) and changes the world around it.

#include "StoreFixture.h"

#include "Services/Sync/Persistence.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AppPaths.h"

#include <QHash>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace assistantworld {

using namespace std::chrono_literals;

// Hands out the user's token; the call numbered `holdAt` waits for a second of
// its own clock first, so a test can release it when it wants.
struct TokenGate {
    QString token;
    async::ManualClock clock;
    int calls = 0;
    int holdAt = 0;

    // Holds the request that asks for a token `after` calls from now.
    void holdNext(int after = 1) { holdAt = calls + after; }
    bool holding() const { return clock.pendingTimers() > 0; }
    void release() { clock.advance(1s); }
};

inline QCoro::Task<QString> gatedToken(std::shared_ptr<TokenGate> gate) {
    const int call = ++gate->calls;
    if (call == gate->holdAt) co_await async::sleep(1s, {}, gate->clock);
    // A copy: the task's result is moved out of what co_return names.
    QString token = gate->token;
    co_return token;
}

inline QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

class AssistantWorld {
public:
    static inline const QString kEmail = QStringLiteral("ann@example.com");

    explicit AssistantWorld(DevServerProcess& server) : m_server(server) {}

    // A suite's start: the stand-in running.
    void start() const {
        QVERIFY(m_server.start());
        AppPaths::setCacheDirectoryForTesting(QDir::tempPath());
    }

    // A fresh user, store and data folder; the clock at `now`, the server's day quiet.
    void init(const QDateTime& now = QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC),
              const QJsonObject& knobs = {{QStringLiteral("passwordHashing"), QStringLiteral("fast")}}) {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir->path());
        QVERIFY(m_server.reset(knobs));
        m_fx = std::make_unique<storefixture::StoreFixture>(m_server, kEmail);
        m_fx->clock.setNow(now);
        m_fx->signIn();
        quietDay();
    }

    // A test's end: no work left behind failed unseen.
    void cleanup() {
        m_devices.clear();
        m_fx.reset();
        Persistence::flushAll();
        QCOMPARE(async::unobservedFailures(), 0);
    }

    storefixture::StoreFixture& fx() const { return *m_fx; }
    AppStore& store() const { return *m_fx->store; }
    QString day() const { return PlenwickWire::day(m_fx->clock.now()); }

    // The device's part, made anew (a restart) with what that device kept on disk;
    // it talks to `server` when given (a relay in front of the stand-in, say).
    AssistantStore& make(const QString& device = QStringLiteral("mac-a"),
                         std::optional<ActionExecutor::Clients> executor = std::nullopt, const QUrl& server = {}) {
        Device& d = m_devices[device];
        d.part.reset();
        if (!d.gate) {
            d.gate = std::make_shared<TokenGate>();
            d.gate->token = m_fx->accessToken;
        }
        const std::shared_ptr<TokenGate> gate = d.gate;
        AssistantAPI api(
            server.isEmpty() ? m_server.baseUrl() : server, [gate] { return gatedToken(gate); },
            [gate](QString) { return gatedToken(gate); });
        api.deviceId = device;
        const QString ini = defaultsPath(device);
        d.part = std::make_unique<AssistantStore>(
            store(), AssistantStore::Services{
                         .api = api,
                         .settings = [ini] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); },
                         .executor = std::move(executor),
                         .keptKey = keptKey(device)});
        return *d.part;
    }
    // The device's part made anew, once it has read the day.
    AssistantStore& ready(const QString& device = QStringLiteral("mac-a")) {
        AssistantStore& a = make(device);
        [&] { QVERIFY(refreshed(a)); }();
        return a;
    }
    TokenGate& gate(const QString& device = QStringLiteral("mac-a")) { return *m_devices[device].gate; }
    QString defaultsPath(const QString& device = QStringLiteral("mac-a")) const {
        return m_dir->filePath(device + QStringLiteral(".ini"));
    }
    // The device's own file in the shared data folder.
    static QString keptKey(const QString& device = QStringLiteral("mac-a")) {
        return QStringLiteral("assistantKept.") + device;
    }
    std::unique_ptr<QSettings> defaults(const QString& device = QStringLiteral("mac-a")) const {
        return std::make_unique<QSettings>(defaultsPath(device), QSettings::IniFormat);
    }

    // Gives the hub the user's Google account with these writable calendars ("id" or "id*" for a primary one).
    void calendars(const QStringList& ids) const {
        GoogleAccount account;
        account.email = kEmail;
        account.name = QStringLiteral("Ann");
        account.isEnabled = true;
        account.addedAt = m_fx->clock.now();
        store().setAccounts({account});
        QList<GCalendar> list;
        for (QString id : ids) {
            GCalendar c;
            c.isPrimary = id.endsWith(u'*');
            if (c.isPrimary) id.chop(1);
            c.id = id;
            c.accountEmail = kEmail;
            c.summary = id;
            c.accessRole = QStringLiteral("owner");
            list << c;
        }
        store().setCalendars(list);
    }

    // ---- the stand-in ----------------------------------------------------------------------

    void post(const QString& path, QJsonObject body) const {
        body.insert(QStringLiteral("user"), kEmail);
        const auto reply = m_server.postJson(path, body);
        QVERIFY2(reply.status < 300, reply.body.constData());
    }
    void knob(const QString& name, const QJsonValue& value) const {
        QVERIFY(m_server.postJson(QStringLiteral("/_dev/knobs"), {{name, value}}).status < 300);
    }
    void seedActions(const QJsonArray& actions) const {
        post(QStringLiteral("/_dev/assistant/actions"), {{"date", day()}, {"actions", actions}});
    }
    void seedTriage(const QJsonObject& body) const {
        QJsonObject b = body;
        b.insert(QStringLiteral("date"), day());
        post(QStringLiteral("/_dev/assistant/triage"), b);
    }
    void script(const QByteArray& rules) const {
        post(QStringLiteral("/_dev/assistant/scripts"), QJsonDocument::fromJson(rules).object());
    }
    // An empty day: nothing derived from the user's data.
    void quietDay() const { post(QStringLiteral("/_dev/assistant/day"), {{"date", day()}, {"derived", false}}); }

    static QJsonObject action(const QString& id, const QString& kind, const QString& scope, const QString& status,
                              const QDateTime& created, const QJsonObject& payload = {}) {
        return {{"id", id},          {"kind", kind}, {"scope", scope}, {"status", status}, {"createdAt", iso(created)},
                {"payload", payload}};
    }

    // The requests to the assistant's endpoints since `since` whose path starts with `prefix`.
    QJsonArray requests(qint64 since, const QString& prefix, const QString& method = {}) const {
        QJsonArray out;
        for (const QJsonValue v : m_fx->requestLog(since))
            if (v[u"path"].toString().startsWith(prefix) && (method.isEmpty() || v[u"method"].toString() == method))
                out.append(v);
        return out;
    }
    // The status bodies sent for one action since `since`, in order.
    QList<QJsonObject> reports(qint64 since, const QString& id) const {
        QList<QJsonObject> out;
        for (const QJsonValue v :
             requests(since, QStringLiteral("/v1/assistant/actions/") + id, QStringLiteral("PATCH")))
            if (v[u"path"].toString() == QStringLiteral("/v1/assistant/actions/") + id)
                out << QJsonDocument::fromJson(v[u"body"].toString().toUtf8()).object();
        return out;
    }
    qint64 claims(qint64 since, const QString& id) const {
        return requests(since, QStringLiteral("/v1/assistant/actions/") + id + QStringLiteral("/claim")).size();
    }
    // The stand-in's record of the action: {"action", "claimedBy"}; empty when it has none.
    QJsonObject serverRecord(const QString& id) const {
        const QJsonArray all = m_server.request("GET", QStringLiteral("/_dev/assistant/actions?user=") + kEmail)
                                   .json.toObject()
                                   .value(QStringLiteral("actions"))
                                   .toArray();
        for (const QJsonValue v : all)
            if (v[u"action"][u"id"].toString() == id) return v.toObject();
        return {};
    }
    // Who the stand-in recorded as claiming the action; empty when nobody.
    QString claimedBy(const QString& id) const { return serverRecord(id)[u"claimedBy"].toString(); }
    // The status the stand-in holds for the action; empty when it has none.
    QString serverStatus(const QString& id) const { return serverRecord(id)[u"action"][u"status"].toString(); }

    // ---- the part -----------------------------------------------------------------------------

    static bool refreshed(AssistantStore& a) {
        QSignalSpy spy(&a, &AssistantStore::refreshFinished);
        a.refreshNow();
        return spy.wait(10000);
    }
    // Waits for the running chat turn, if any, to end.
    static void finishTurn(AssistantStore& a) {
        if (!a.chat()->isSending()) return;
        QSignalSpy finished(a.chat(), &AssistantChat::turnFinished);
        QVERIFY(finished.wait(10000));
    }
    static QString statusOf(const AssistantStore& a, const QString& id) {
        const auto found = a.action(id);
        return found ? PlenwickAction::wireText(found->status) : QStringLiteral("-");
    }
    // The hub's open tasks of this title.
    int tasksTitled(const QString& title) const {
        int n = 0;
        for (const TaskItem& t : store().tasks())
            if (t.title == title && !t.deletedAt) ++n;
        return n;
    }

private:
    struct Device {
        std::shared_ptr<TokenGate> gate;
        std::unique_ptr<AssistantStore> part;
    };

    DevServerProcess& m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<storefixture::StoreFixture> m_fx;
    std::map<QString, Device> m_devices;
};

}  // namespace assistantworld
