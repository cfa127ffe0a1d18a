// Two machines of one user, each a sync engine with its own device id, store
// and Keychain items, against the stand-in server over real HTTP, signed in
// through the real account client (run under scripts/test-session.sh).
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "MemoryStore.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_SyncEngine {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kPassword = u"violet-harbour-lantern-42"_s;
const QString kEmail = u"ana@example.com"_s;

TaskItem task(const QString& title, const QDateTime& updatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)) {
    TaskItem t;
    t.title = title;
    t.createdAt = updatedAt;
    t.updatedAt = updatedAt;
    t.sortOrder = 1;
    return t;
}

QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks) out << t.title;
    out.sort();
    return out;
}

SlackConnection slack(const QString& id) {
    SlackConnection c;
    c.id = id;
    c.teamName = u"Acme"_s;
    c.addedAt = QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC);
    return c;
}

}  // namespace

// One Mac: its account client, its store and its engine.
struct Mac {
    QString name;
    QString prefix;
    std::unique_ptr<AuthClient> auth;
    MemoryStore store;
    std::unique_ptr<SyncEngine> engine;

    SyncEngine& sync() { return *engine; }
    QString item(const QString& account) const { return prefix + account; }
};

class TestSyncEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    async::ManualClock m_clock;
    const QString m_run = QUuid::createUuid().toString(QUuid::Id128).left(10);
    QString m_userToken;  // a session of the control API, for writing documents behind the engines' backs
    std::unique_ptr<Mac> m_a;
    std::unique_ptr<Mac> m_b;

    std::unique_ptr<Mac> makeMac(const QString& name) {
        auto mac = std::make_unique<Mac>();
        mac->name = name;
        mac->prefix = u"tst_SyncEngine."_s + m_run + u'.' + name + u'.';
        mac->auth = std::make_unique<AuthClient>(AuthClient::baseURL());
        mac->auth->setKeychainPrefixForTesting(mac->prefix);
        asynctest::run(mac->auth->signIn(kEmail, kPassword));
        makeEngine(*mac);
        return mac;
    }

    // A new engine for the Mac, as at launch: it reads the saved state.
    void makeEngine(Mac& mac) {
        AuthClient* auth = mac.auth.get();
        SyncAPI api(
            SyncAPI::configuredBaseURL(), [auth] { return auth->accessToken(); },
            [auth](QString rejected) { return auth->renewAccessToken(std::move(rejected)); });
        mac.engine = std::make_unique<SyncEngine>(mac.store, api, u"mac-"_s + mac.name, m_clock);
        mac.engine->setKeychainPrefixForTesting(mac.prefix);
        mac.store.engine = mac.engine.get();
    }

    void forget(Mac& mac) {
        mac.engine->wipeLocalSecrets();
        for (const QString& account :
             {u"linear.apiKey"_s, u"plenwick.other"_s, u"google.tokens.ana"_s,
              QString::fromLatin1(AuthClient::sessionAccount), QString::fromLatin1(AuthClient::tokensAccount),
              u"slack.tokens.T1|U1"_s, u"slack.token.T1|U1"_s, u"slack.tokens.T2|U2"_s})
            Keychain::deleteItem(mac.item(account));
    }

    // ---- the server, read and written directly ---------------------------------------------------

    qint64 lastRequestSeq() {
        return m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }

    // "METHOD path status" of the sync requests after `since`, from the given Mac (any when empty).
    QStringList requestsSince(qint64 since, const QString& device = {}) {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since));
        const QString bearer = device.isEmpty() ? QString() : bearerOf(device);
        QStringList out;
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray()) {
            const QJsonObject r = v.toObject();
            const QString path = r.value("path").toString();
            if (!path.startsWith(u"/v1/sync"_s) || path.startsWith(u"/v1/sync/stream"_s)) continue;
            // Each Mac signed in on its own: its token tells its requests apart.
            if (!device.isEmpty() && r.value("headers").toObject().value("authorization").toString() != bearer)
                continue;
            out << u"%1 %2 %3"_s.arg(r.value("method").toString(), path).arg(r.value("status").toInt());
        }
        return out;
    }

    // How the request log shows a Mac's bearer token: the start of its SHA-256.
    QString bearerOf(const QString& device) {
        Mac& mac = device == u"mac-A"_s ? *m_a : *m_b;
        const QByteArray token = asynctest::run(mac.auth->accessToken()).toUtf8();
        return u"Bearer sha256:"_s +
               QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex().left(16));
    }

    QList<QPair<QByteArray, QByteArray>> auth() const { return {{"Authorization", "Bearer " + m_userToken.toUtf8()}}; }

    QJsonObject serverDocument(const QString& collection) {
        const auto reply = m_server.request("GET", u"/v1/sync/"_s + collection, {}, auth());
        return reply.status == 200 ? reply.json.toObject() : QJsonObject();
    }

    // Writes a document as another client would; returns the status.
    int putRaw(const QString& collection, const QByteArray& data) {
        const qint64 version = serverDocument(collection).value("version").toInteger();
        const QByteArray body =
            "{\"deviceId\":\"mac-C\",\"baseVersion\":" + QByteArray::number(version) + ",\"data\":" + data + "}";
        return m_server.request("PUT", u"/v1/sync/"_s + collection, body, auth()).status;
    }

    QByteArray serverData(const QString& collection) {
        return QJsonDocument(serverDocument(collection).value("data").toArray()).toJson(QJsonDocument::Compact);
    }

    // A file of the data folder as it is on disk once everything is written.
    static QByteArray storedBytes(QLatin1StringView key) {
        Persistence::flushAll();
        QFile file(Persistence::filePath(key));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QList<TaskItem> serverTasks() {
        return Persistence::decoder.decode<QList<TaskItem>>(serverDocument(u"tasks"_s).value("data"));
    }

private slots:
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, m_server.baseUrl().toString());
    }

    void init() {
        QVERIFY(m_server.reset());
        const auto created = m_server.postJson(u"/_dev/users"_s, {{"email", kEmail}, {"password", kPassword}});
        QCOMPARE(created.status, 201);
        m_userToken = created.json.toObject().value("accessToken").toString();
        Persistence::Testing::reset();
        QFile::remove(Persistence::filePath(Persistence::Key::syncEngineState));
        // The last test's stamps may have reached the disk (its wipe's write is dropped by
        // the reset above): keyed stamps left there keep a new stamp key from being made.
        QFile::remove(Persistence::filePath(Persistence::Key::secretsMeta));
        m_a = makeMac(u"A"_s);
        m_b = makeMac(u"B"_s);
    }

    void cleanup() {
        for (Mac* mac : {m_a.get(), m_b.get()}) {
            if (!mac) continue;
            forget(*mac);
        }
        m_a.reset();
        m_b.reset();
    }

    // ---- full passes ------------------------------------------------------------------------------------

    void fullSyncCarriesEveryCollection() {
        Mac& a = *m_a;
        a.store.taskList = {task(u"Write report"_s), task(u"Call Bo"_s)};
        GoogleAccount account;
        account.email = u"ana@work.example.com"_s;
        account.addedAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
        a.store.accountList = {account};
        a.store.settingsValue.weekStartsOnMonday = true;
        a.store.settingsValue.hourHeight = 90;
        a.store.dismissedLinear = {u"lin-1|ISS-1"_s};

        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().runFullSync(false));
        QCOMPARE(a.store.status, SyncStatus::idle());
        QCOMPARE(a.store.statusChanges.first(), SyncStatus::syncing());
        QCOMPARE(a.store.syncedAt, m_clock.now());
        // Nothing on the server yet: every collection goes up, in order.
        QStringList expected{u"GET /v1/sync 200"_s};
        for (QLatin1StringView name : Persistence::syncedCollections) expected << u"PUT /v1/sync/%1 200"_s.arg(name);
        QCOMPARE(requestsSince(mark), expected);
        QVERIFY(a.sync().state().dirty.isEmpty());

        // The other Mac takes everything and has nothing to send back.
        Mac& b = *m_b;
        b.store.settingsValue.hourHeight = 40;
        const qint64 markB = lastRequestSeq();
        asynctest::run(b.sync().runFullSync(false));
        QCOMPARE(requestsSince(markB), QStringList{u"GET /v1/sync 200"_s});
        QCOMPARE(titles(b.store.taskList), titles(a.store.taskList));
        QCOMPARE(b.store.accountList, a.store.accountList);
        QCOMPARE(b.store.dismissedLinear, a.store.dismissedLinear);
        QVERIFY(b.store.settingsValue.weekStartsOnMonday);
        QCOMPARE(b.store.settingsValue.hourHeight, 40.0);  // device-local
        QCOMPARE(b.store.refreshTimerReschedules, 1);
        QVERIFY(b.sync().state().dirty.isEmpty());
        QCOMPARE(b.store.status, SyncStatus::idle());
    }

    void conditionalSyncWithAnUnchangedServer() {
        Mac& a = *m_a;
        a.store.taskList = {task(u"One"_s)};
        asynctest::run(a.sync().runFullSync(false));
        // That pass wrote after its read; the second read ends on the server's current tag.
        asynctest::run(a.sync().runFullSync(false));
        const std::optional<QString> tag = a.sync().state().etag;
        QVERIFY(tag);

        // An undone change and a real one, both still marked dirty.
        const QList<TaskItem> synced = a.store.taskList;
        a.store.setTasks(synced + QList<TaskItem>{task(u"Two"_s)});
        a.store.setTasks(synced);
        a.store.dismissedSlack = {u"T1|C1|1.2"_s};
        a.store.setDismissedSlackMessages(a.store.dismissedSlack);
        QCOMPARE(a.sync().state().dirty, (QSet<QString>{u"tasks"_s, u"dismissedSlackMessages"_s}));

        a.store.statusChanges.clear();
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(requestsSince(mark),
                 (QStringList{u"GET /v1/sync 304"_s, u"PUT /v1/sync/dismissedSlackMessages 200"_s}));
        QVERIFY(a.sync().state().dirty.isEmpty());
        QVERIFY(a.store.statusChanges.isEmpty());  // quiet: never "syncing"
        // Its own write moved the server's set on: the tag stays until the next full read.
        QCOMPARE(a.sync().state().etag, tag);

        // The next conditional pass reads everything, with nothing left to send.
        const qint64 again = lastRequestSeq();
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(requestsSince(again), QStringList{u"GET /v1/sync 200"_s});
        QVERIFY(a.sync().state().etag != tag);
        QCOMPARE(a.store.status, SyncStatus::idle());
    }

    // ---- conflicts ---------------------------------------------------------------------------------------

    void conflictingWriteMergesAndRetriesOnce() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        asynctest::run(a.sync().runFullSync(false));
        asynctest::run(b.sync().runFullSync(false));

        a.store.setTasks({task(u"From A"_s)});
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        // B has not seen A's write: its base version is stale.
        b.store.setTasks({task(u"From B"_s)});
        const qint64 mark = lastRequestSeq();
        asynctest::run(b.sync().pushNow({u"tasks"_s}));

        QCOMPARE(requestsSince(mark), (QStringList{u"PUT /v1/sync/tasks 409"_s, u"PUT /v1/sync/tasks 200"_s}));
        QCOMPARE(titles(b.store.taskList), (QStringList{u"From A"_s, u"From B"_s}));
        QCOMPARE(titles(serverTasks()), (QStringList{u"From A"_s, u"From B"_s}));
        QVERIFY(b.sync().state().dirty.isEmpty());
        QCOMPARE(b.store.status, SyncStatus::idle());
        QCOMPARE(b.sync().state().knownVersions.value(u"tasks"_s),
                 serverDocument(u"tasks"_s).value("version").toInteger());

        // The first Mac pulls the merge and agrees without writing.
        const qint64 markA = lastRequestSeq();
        asynctest::run(a.sync().pull({u"tasks"_s}));
        QCOMPARE(requestsSince(markA), QStringList{u"GET /v1/sync/tasks 200"_s});
        QCOMPARE(titles(a.store.taskList), (QStringList{u"From A"_s, u"From B"_s}));
    }

    void conflictWhoseMergeEqualsTheServerWritesOnce() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        const TaskItem shared = task(u"Shared"_s);
        a.store.taskList = {shared};
        asynctest::run(a.sync().runFullSync(false));
        // B holds the same task but never synced: no base version, so its write conflicts.
        b.store.setTasks({shared});
        b.store.statusChanges.clear();
        const qint64 mark = lastRequestSeq();
        asynctest::run(b.sync().pushNow({u"tasks"_s}));
        QCOMPARE(requestsSince(mark), QStringList{u"PUT /v1/sync/tasks 409"_s});
        QVERIFY(b.store.statusChanges.isEmpty());
        QVERIFY(b.sync().state().dirty.isEmpty());
    }

    // ---- an unreadable server document ----------------------------------------------------------------

    void unreadableServerDocumentIsNeverOverwritten() {
        Mac& a = *m_a;
        a.store.taskList = {task(u"Mine"_s)};
        asynctest::run(a.sync().runFullSync(false));

        // Another client writes a tasks document this version cannot read.
        const QByteArray newer = R"({"format":2,"items":[{"title":"Theirs"}]})";
        QCOMPARE(putRaw(u"tasks"_s, newer), 200);
        const QJsonObject before = serverDocument(u"tasks"_s);

        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"^Sync: the server's tasks document \\(version 2\\) does not decode"_s));
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(requestsSince(mark), QStringList{u"GET /v1/sync 200"_s});
        QCOMPARE(titles(a.store.taskList), QStringList{u"Mine"_s});
        QCOMPARE(a.store.status.kind(), SyncStatus::Case::error);
        QCOMPARE(a.store.status.errorText(),
                 u"Plenwick couldn't read the sync server's copy of your tasks (it may come from a newer version of "
                 u"Plenwick). This computer keeps its own copy and will try again on the next sync."_s);
        QVERIFY(a.sync().state().dirty.contains(u"tasks"_s));

        // Local edits, pushes at once and the next passes leave the server's copy alone.
        a.store.setTasks({task(u"Mine"_s), task(u"Mine too"_s)});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Sync failed: Plenwick couldn't read"_s));
        const qint64 push = lastRequestSeq();
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        QCOMPARE(requestsSince(push), QStringList{});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Sync: the server's tasks document"_s));
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(serverDocument(u"tasks"_s), before);
        QCOMPARE(a.store.status.kind(), SyncStatus::Case::error);

        // Even a write that somehow went out without the hold meets a conflict and reads it first.
        QVERIFY(!a.sync().state().knownVersions.contains(u"tasks"_s));

        // Once the server's copy reads again, the next pass merges and sends.
        const QByteArray readable = json::toBytes(QList<TaskItem>{task(u"Theirs"_s)});
        QCOMPARE(putRaw(u"tasks"_s, readable), 200);
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(titles(a.store.taskList), (QStringList{u"Mine"_s, u"Mine too"_s, u"Theirs"_s}));
        QCOMPARE(titles(serverTasks()), (QStringList{u"Mine"_s, u"Mine too"_s, u"Theirs"_s}));
        QCOMPARE(a.store.status, SyncStatus::idle());
        QVERIFY(a.sync().state().dirty.isEmpty());
    }

    // ---- this machine's copy did not read ----------------------------------------------------------------

    void lostLocalCopyTakesTheServersFirst_data() {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<bool>("pushFirst");  // a change is pushed before the next pass; else the pass
        for (const char* c : {"settings", "accounts"})
            QTest::addRow("%s, the next pass", c) << QString::fromLatin1(c) << false;
        for (const char* c : {"settings", "accounts", "tasks", "slackConnections", "dismissedLinearIssues"})
            QTest::addRow("%s, a push before the pass", c) << QString::fromLatin1(c) << true;
    }

    // A damaged file left this machine with defaults (or nothing): the server's
    // copy is read and wins, and nothing is written over it before.
    void lostLocalCopyTakesTheServersFirst() {
        QFETCH(QString, collection);
        QFETCH(bool, pushFirst);
        Mac& a = *m_a;
        AppSettings mine;
        mine.appearance = Appearance::dark;
        mine.hideWeekends = true;
        mine.refreshIntervalMinutes = 1;
        mine.weekStartsOnMonday = true;
        mine.hourHeight = 90;
        GoogleAccount account;
        account.email = u"ana@work.example.com"_s;
        account.addedAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
        a.store.settingsValue = mine;
        a.store.accountList = {account};
        a.store.taskList = {task(u"Write report"_s)};
        a.store.slackList = {slack(u"T1|U1"_s)};
        a.store.dismissedLinear = {u"lin-1|ISS-1"_s};
        asynctest::run(a.sync().runFullSync(false));
        const QJsonObject before = serverDocument(collection);
        QVERIFY(!before.isEmpty());

        // The next launch finds the file damaged: the store starts from the defaults.
        const MemoryStore kept = a.store;
        if (collection == u"settings"_s) a.store.settingsValue = AppSettings();
        if (collection == u"accounts"_s) a.store.accountList.clear();
        if (collection == u"tasks"_s) a.store.taskList.clear();
        if (collection == u"slackConnections"_s) a.store.slackList.clear();
        if (collection == u"dismissedLinearIssues"_s) a.store.dismissedLinear.clear();
        makeEngine(a);
        a.sync().readServerCopyFirst({collection});
        QVERIFY(a.sync().state().lostLocally.contains(collection));

        const qint64 mark = lastRequestSeq();
        if (pushFirst) {
            asynctest::run(a.sync().pushNow({collection}));
            QCOMPARE(requestsSince(mark), QStringList{u"GET /v1/sync/%1 200"_s.arg(collection)});
        } else {
            asynctest::run(a.sync().runFullSync(true));
            QCOMPARE(requestsSince(mark), QStringList{u"GET /v1/sync 200"_s});
        }
        QCOMPARE(serverDocument(collection).value("version"), before.value("version"));
        QCOMPARE(a.store.settingsValue.appearance, kept.settingsValue.appearance);
        QCOMPARE(a.store.settingsValue.hideWeekends, kept.settingsValue.hideWeekends);
        QCOMPARE(a.store.settingsValue.refreshIntervalMinutes, kept.settingsValue.refreshIntervalMinutes);
        QCOMPARE(a.store.settingsValue.weekStartsOnMonday, kept.settingsValue.weekStartsOnMonday);
        QCOMPARE(a.store.accountList, kept.accountList);
        QCOMPARE(titles(a.store.taskList), titles(kept.taskList));
        QCOMPARE(a.store.slackList, kept.slackList);
        QCOMPARE(a.store.dismissedLinear, kept.dismissedLinear);
        QVERIFY(a.sync().state().lostLocally.isEmpty());

        // From then on this machine's changes go out as usual.
        a.store.setDismissedLinearIssues({u"lin-1|ISS-1"_s, u"lin-1|ISS-2"_s});
        const qint64 change = lastRequestSeq();
        asynctest::run(a.sync().pushNow({u"dismissedLinearIssues"_s}));
        QCOMPARE(requestsSince(change), QStringList{u"PUT /v1/sync/dismissedLinearIssues 200"_s});
    }

    // What this machine adds while the server's copy is still to be read joins it, and nothing is lost.
    void lostLocalCopyKeepsWhatWasAddedMeanwhile() {
        Mac& a = *m_a;
        a.store.taskList = {task(u"On the server"_s)};
        asynctest::run(a.sync().runFullSync(false));
        a.store.taskList.clear();
        makeEngine(a);
        a.sync().readServerCopyFirst({u"tasks"_s});
        // Saved: a restart before the server was reached still reads it first.
        makeEngine(a);
        QCOMPARE(a.sync().state().lostLocally, QSet<QString>{u"tasks"_s});

        a.store.setTasks({task(u"Added after the launch"_s)});
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        QCOMPARE(requestsSince(mark), (QStringList{u"GET /v1/sync/tasks 200"_s, u"PUT /v1/sync/tasks 200"_s}));
        QCOMPARE(titles(serverTasks()), (QStringList{u"Added after the launch"_s, u"On the server"_s}));
        QCOMPARE(titles(a.store.taskList), (QStringList{u"Added after the launch"_s, u"On the server"_s}));
    }

    // The secrets' change stamps did not read: the server's newer credential is not overwritten.
    void lostSecretStampsTakeTheServersCredential() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        Keychain::set("lin_api_key_1", a.item(u"linear.apiKey"_s));
        asynctest::run(a.sync().runFullSync(false));
        asynctest::run(b.sync().runFullSync(false));
        QCOMPARE(Keychain::get(b.item(u"linear.apiKey"_s)), QByteArray("lin_api_key_1"));
        m_clock.advance(1h);
        Keychain::set("lin_api_key_2", b.item(u"linear.apiKey"_s));
        b.sync().noteSecretsChanged();
        QTRY_COMPARE(
            serverDocument(u"secrets"_s).value("data").toObject().value("linear.apiKey").toObject().value("value"),
            QJsonValue(u"lin_api_key_2"_s));

        // A's stamps file is damaged; its next launch reads it.
        m_clock.advance(1h);
        Persistence::flushAll();
        {
            QFile file(Persistence::filePath(Persistence::Key::secretsMeta));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("{\"linear");
        }
        Persistence::Testing::reset();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Persistence: secretsMeta\\.json is unreadable"_s));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Sync: this computer's copy of secrets did not read"_s));
        makeEngine(a);
        QCOMPARE(a.sync().state().lostLocally, QSet<QString>{u"secrets"_s});
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(requestsSince(mark, u"mac-A"_s), QStringList{u"GET /v1/sync 200"_s});
        QCOMPARE(Keychain::get(a.item(u"linear.apiKey"_s)), QByteArray("lin_api_key_2"));
        QVERIFY(a.sync().state().lostLocally.isEmpty());
    }

    // ---- failures --------------------------------------------------------------------------------------------

    void documentTooLargeShowsWhatToDo() {
        Mac& a = *m_a;
        TaskItem big = task(u"Huge notes"_s);
        big.notes = QString(2'200'000, u'x');
        a.store.setTasks({big});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Sync failed: This computer has more data"_s));
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        QCOMPARE(requestsSince(mark), QStringList{u"PUT /v1/sync/tasks 413"_s});
        QCOMPARE(a.store.status,
                 SyncStatus::error(u"This computer has more data than the sync server accepts (2 MB per collection). "
                                   u"Empty the Trash or remove old tasks."_s));
        QVERIFY(a.sync().state().dirty.contains(u"tasks"_s));
    }

    void rejectedSessionEndsIt() {
        Mac& a = *m_a;
        // The account client can no longer renew: its session was signed out elsewhere.
        asynctest::run(a.auth->signOut());
        a.store.setTasks({task(u"One"_s)});
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        QCOMPARE(a.store.expiredReasons, QStringList{u"Your session expired. Sign in again."_s});
        QCOMPARE(a.store.status, SyncStatus::error(u"Your session expired. Sign in again."_s));
        QCOMPARE(a.store.currentSession, std::nullopt);
        QVERIFY(a.sync().state().dirty.isEmpty());
    }

    // ---- the delayed push -------------------------------------------------------------------------------------

    void changesArePushedTwoSecondsAfterTheLast() {
        Mac& a = *m_a;
        asynctest::run(a.sync().runFullSync(false));
        const qint64 mark = lastRequestSeq();

        for (int i = 1; i <= 3; ++i) {
            a.store.setTasks({task(u"Edit %1"_s.arg(i))});
            m_clock.advance(1s);
        }
        QCoreApplication::processEvents();
        QCOMPARE(requestsSince(mark), QStringList{});
        m_clock.advance(900ms);  // 1.9 s after the last change
        QCoreApplication::processEvents();
        QCOMPARE(requestsSince(mark), QStringList{});
        m_clock.advance(100ms);
        QTRY_VERIFY(a.sync().state().dirty.isEmpty());
        QCOMPARE(requestsSince(mark), QStringList{u"PUT /v1/sync/tasks 200"_s});
        QCOMPARE(titles(serverTasks()), QStringList{u"Edit 3"_s});

        // A change undone within the delay sends nothing.
        const qint64 undo = lastRequestSeq();
        const QList<TaskItem> kept = a.store.taskList;
        a.store.setTasks({task(u"Oops"_s)});
        a.store.setTasks(kept);
        QVERIFY(a.sync().state().dirty.contains(u"tasks"_s));
        m_clock.advance(2s);
        QTRY_VERIFY(a.sync().state().dirty.isEmpty());
        QCOMPARE(requestsSince(undo), QStringList{});
    }

    void pushesWaitForARunningFullPass() {
        Mac& a = *m_a;
        a.store.setTasks({task(u"Early"_s)});
        auto pass = a.sync().runFullSync(false);
        QVERIFY(a.sync().isFullSyncInFlight());
        m_clock.advance(2s);  // the delayed push finds the pass running and re-arms
        QCOMPARE(m_clock.pendingTimers(), 1);
        asynctest::run(std::move(pass));
        m_clock.advance(2s);
        QTRY_VERIFY(a.sync().state().dirty.isEmpty());
        QCOMPARE(titles(serverTasks()), QStringList{u"Early"_s});
    }

    // ---- pulls ---------------------------------------------------------------------------------------------------

    void pullsAskedForDuringAFullPassRunOnceAfterIt() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        a.store.taskList = {task(u"One"_s)};
        asynctest::run(a.sync().runFullSync(false));

        const qint64 mark = lastRequestSeq();
        auto pass = b.sync().runFullSync(false);
        asynctest::run(b.sync().pull({u"tasks"_s, u"events"_s, u"settings"_s, u"tasks"_s}));
        auto second = b.sync().runFullSync(false);  // dropped, and not repeated afterwards
        asynctest::run(std::move(second));
        asynctest::run(std::move(pass));
        QTRY_COMPARE(requestsSince(mark, u"mac-B"_s).size(), 3);
        QStringList seen = requestsSince(mark, u"mac-B"_s);
        QCOMPARE(seen.takeFirst(), u"GET /v1/sync 200"_s);
        seen.sort();
        QCOMPARE(seen, (QStringList{u"GET /v1/sync/settings 200"_s, u"GET /v1/sync/tasks 200"_s}));
    }

    void pullOfAMissingOrForeignCollectionSendsNothing() {
        Mac& a = *m_a;
        const qint64 mark = lastRequestSeq();
        asynctest::run(a.sync().pull({u"events"_s, u"firefliesItems"_s}));
        asynctest::run(a.sync().pull({u"tasks"_s, u"settings"_s}));
        QCOMPARE(requestsSince(mark), (QStringList{u"GET /v1/sync/tasks 404"_s, u"GET /v1/sync/settings 404"_s}));
        QCOMPARE(a.sync().state(), SyncEngine::SavedState{});
    }

    void pushBacksThatKeepBouncingAreHeld() {
        Mac& a = *m_a;
        a.store.taskList = {task(u"Mine"_s)};
        asynctest::run(a.sync().runFullSync(false));
        const QByteArray without = json::toBytes(QList<TaskItem>{task(u"Theirs"_s)});

        const qint64 mark = lastRequestSeq();
        for (int round = 1; round <= 4; ++round) {
            // Another Mac keeps writing the list without this Mac's task.
            QCOMPARE(putRaw(u"tasks"_s, without), 200);
            if (round == 4)
                QTest::ignoreMessage(QtWarningMsg,
                                     "Sync: tasks keeps bouncing between Macs; holding it for the next full pass");
            asynctest::run(a.sync().pull({u"tasks"_s}));
        }
        QCOMPARE(requestsSince(mark, u"mac-A"_s),
                 (QStringList{u"GET /v1/sync/tasks 200"_s, u"PUT /v1/sync/tasks 200"_s, u"GET /v1/sync/tasks 200"_s,
                              u"PUT /v1/sync/tasks 200"_s, u"GET /v1/sync/tasks 200"_s, u"PUT /v1/sync/tasks 200"_s,
                              u"GET /v1/sync/tasks 200"_s}));
        QVERIFY(a.sync().state().dirty.contains(u"tasks"_s));
        // The full pass does not ask the guard.
        asynctest::run(a.sync().runFullSync(true));
        QCOMPARE(titles(serverTasks()), (QStringList{u"Mine"_s, u"Theirs"_s}));
    }

    // ---- the event stream -----------------------------------------------------------------------------------

    void changesFromAnotherMacArePulledThereOnly() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        asynctest::run(a.sync().runFullSync(false));
        asynctest::run(b.sync().runFullSync(false));

        // Each Mac listens as the store does: a change caused by another device
        // pulls the synchronised collections it names; its own changes pull nothing.
        // The stream names its device by the process's device id, so each Mac's
        // stream connects while that id is the Mac's own.
        std::vector<std::unique_ptr<SyncStream>> streams;
        for (Mac* mac : {&a, &b}) {
            Persistence::Testing::reset();
            Persistence::save(mac->engine->deviceId(), Persistence::Key::deviceId);
            QCOMPARE(Persistence::cachedDeviceId(), mac->engine->deviceId());
            AuthClient* auth = mac->auth.get();
            auto stream =
                std::make_unique<SyncStream>(SyncAPI::configuredBaseURL(), [auth] { return auth->accessToken(); });
            SyncEngine* engine = mac->engine.get();
            stream->onChange = [engine](const SyncStream::Change& change) {
                if (change.deviceId == engine->deviceId()) return;
                engine->pull(change.collections);
            };
            stream->start();
            QTRY_COMPARE(stream->state(), SyncStream::State::connected);
            streams.push_back(std::move(stream));
        }

        const qint64 mark = lastRequestSeq();
        a.store.setTasks({task(u"From A"_s)});
        asynctest::run(a.sync().pushNow({u"tasks"_s}));
        QTRY_COMPARE(titles(b.store.taskList), QStringList{u"From A"_s});

        // B answers with a change of its own; A pulls that one. A's stream
        // delivered its own change first, and A did not pull it.
        b.store.setDismissedGitHubItems({u"gh-1|acme/app#7"_s});
        asynctest::run(b.sync().pushNow({u"dismissedGitHubItems"_s}));
        QTRY_COMPARE(a.store.dismissedGitHub, QSet<QString>{u"gh-1|acme/app#7"_s});
        QCOMPARE(requestsSince(mark, u"mac-A"_s),
                 (QStringList{u"PUT /v1/sync/tasks 200"_s, u"GET /v1/sync/dismissedGitHubItems 200"_s}));
        QCOMPARE(requestsSince(mark, u"mac-B"_s),
                 (QStringList{u"GET /v1/sync/tasks 200"_s, u"PUT /v1/sync/dismissedGitHubItems 200"_s}));
        QVERIFY(a.sync().state().dirty.isEmpty());
        QVERIFY(b.sync().state().dirty.isEmpty());
        for (auto& stream : streams) stream->stop();
    }

    // ---- stopping ----------------------------------------------------------------------------------------------------

    void workUnderWayWhenStoppedChangesNothing() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        a.store.taskList = {task(u"Previous user's task"_s)};
        asynctest::run(a.sync().runFullSync(false));

        const qint64 mark = lastRequestSeq();
        auto pass = b.sync().runFullSync(false);
        b.sync().stop();  // sign-out while the read is on its way
        asynctest::run(std::move(pass));
        QVERIFY(b.store.taskList.isEmpty());
        QVERIFY(b.store.writes.isEmpty());
        QCOMPARE(b.sync().state(), SyncEngine::SavedState{});
        QVERIFY(!b.sync().isFullSyncInFlight());
        QCOMPARE(requestsSince(mark, u"mac-B"_s), QStringList{u"GET /v1/sync 200"_s});
    }

    // ---- secrets -------------------------------------------------------------------------------------------------------

    void secretsTravelThroughTheKeychain() {
        Mac& a = *m_a;
        Mac& b = *m_b;
        a.store.slackList = {slack(u"T1|U1"_s)};
        Keychain::set("lin_api_key_1", a.item(u"linear.apiKey"_s));
        Keychain::set(R"({"access":"xoxp-1","refresh":"r-1"})", a.item(u"slack.tokens.T1|U1"_s));
        Keychain::set("xoxb-pasted", a.item(u"slack.token.T1|U1"_s));
        // An item of a connection the store no longer has stays home.
        Keychain::set("stale", a.item(u"slack.tokens.T2|U2"_s));
        asynctest::run(a.sync().runFullSync(false));

        const QJsonObject sent = serverDocument(u"secrets"_s).value("data").toObject();
        QCOMPARE(sent.keys(), (QStringList{u"linear.apiKey"_s, u"slack.token.T1|U1"_s, u"slack.tokens.T1|U1"_s}));
        QCOMPARE(sent.value("linear.apiKey").toObject().value("value"), QJsonValue(u"lin_api_key_1"_s));
        QCOMPARE(sent.value("slack.tokens.T1|U1").toObject().value("value").toObject().value("access"),
                 QJsonValue(u"xoxp-1"_s));
        const QString stamp = sent.value("linear.apiKey").toObject().value("updatedAt").toString();
        QCOMPARE(stamp, json::formatIsoDate(m_clock.now()));

        // The other Mac learns the Slack connection first in the same pass, then its tokens.
        m_clock.advance(1h);
        const qint64 mark = lastRequestSeq();
        asynctest::run(b.sync().runFullSync(false));
        QCOMPARE(requestsSince(mark, u"mac-B"_s), QStringList{u"GET /v1/sync 200"_s});
        QCOMPARE(Keychain::get(b.item(u"linear.apiKey"_s)), QByteArray("lin_api_key_1"));
        QCOMPARE(Keychain::get(b.item(u"slack.token.T1|U1"_s)), QByteArray("xoxb-pasted"));
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T1|U1"_s)), QByteArray(R"({"access":"xoxp-1","refresh":"r-1"})"));
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T2|U2"_s)), std::nullopt);
        // It carries the sender's time, so nothing bounces back.
        QCOMPARE(b.sync().localSecrets().value(u"linear.apiKey"_s).updatedAt, m_clock.now().addSecs(-3600));
        b.sync().noteSecretsChanged();
        QCOMPARE(requestsSince(mark, u"mac-B"_s), QStringList{u"GET /v1/sync 200"_s});

        // A new key on A goes out at once, and only once.
        Keychain::set("lin_api_key_2", a.item(u"linear.apiKey"_s));
        const qint64 change = lastRequestSeq();
        a.sync().noteSecretsChanged();
        QTRY_COMPARE(requestsSince(change, u"mac-A"_s), QStringList{u"PUT /v1/sync/secrets 200"_s});
        a.sync().noteSecretsChanged();
        QCoreApplication::processEvents();
        QCOMPARE(requestsSince(change, u"mac-A"_s), QStringList{u"PUT /v1/sync/secrets 200"_s});
        asynctest::run(b.sync().pull({u"secrets"_s}));
        QCOMPARE(Keychain::get(b.item(u"linear.apiKey"_s)), QByteArray("lin_api_key_2"));
    }

    // A stamp holds a keyed hash of its secret, never a plain one that a guess
    // could be checked against; stamps in the plain form of earlier versions still
    // read, keep their time and are rewritten keyed.
    void secretStampsHoldNoPlainHash() {
        Mac& a = *m_a;
        Keychain::set("lin_api_key_1", a.item(u"linear.apiKey"_s));
        const QString account = a.item(u"linear.apiKey"_s);
        const QString plain = SyncEngine::hash(Persistence::encoder.encode(JSONValue(u"lin_api_key_1"_s)));
        const QDateTime hourAgo = m_clock.now().addSecs(-3600);
        auto stamps = Persistence::secretsMeta();
        stamps.insert(account, Persistence::SecretStamp{plain, hourAgo});
        Persistence::setSecretsMeta(stamps);

        QCOMPARE(a.sync().localSecrets().value(u"linear.apiKey"_s).updatedAt, hourAgo);
        const QString keyed = Persistence::secretsMeta().value(account).hash;
        QVERIFY2(keyed.startsWith(u"hmac-sha256:"_s), qPrintable(keyed));
        QVERIFY(!keyed.contains(plain));
        const QByteArray stored = storedBytes(Persistence::Key::secretsMeta);
        QVERIFY(!stored.isEmpty() && !stored.contains(plain.toLatin1()));
        QVERIFY(Keychain::get(a.item(u"plenwick.secretStampKey"_s)));

        // Unchanged, it keeps its time; changed, it is stamped now.
        m_clock.advance(1min);
        QCOMPARE(a.sync().localSecrets().value(u"linear.apiKey"_s).updatedAt, hourAgo);
        Keychain::set("lin_api_key_2", account);
        QCOMPARE(a.sync().localSecrets().value(u"linear.apiKey"_s).updatedAt, m_clock.now());
    }

    // The saved state keeps the secrets document's hash keyed too. A plain one
    // saved by an earlier version is dropped at launch: at most one more write of
    // the same secrets, and nothing lost.
    void savedSecretsHashIsKeyed() {
        Mac& a = *m_a;
        Keychain::set("lin_api_key_1", a.item(u"linear.apiKey"_s));
        asynctest::run(a.sync().runFullSync(false));
        const QString plain = SyncEngine::hash(*a.sync().payload(u"secrets"_s));
        const QString kept = a.sync().state().syncedHash.value(u"secrets"_s);
        QVERIFY2(kept.startsWith(u"hmac-sha256:"_s), qPrintable(kept));
        QVERIFY(!kept.contains(plain));
        const QByteArray stored = storedBytes(Persistence::Key::syncEngineState);
        QVERIFY(!stored.isEmpty() && !stored.contains(plain.toLatin1()));
        // The keyed hash still tells that nothing changed.
        const qint64 mark = lastRequestSeq();
        a.sync().noteSecretsChanged();
        QCoreApplication::processEvents();
        QCOMPARE(requestsSince(mark, u"mac-A"_s), QStringList());

        SyncEngine::SavedState earlier = a.sync().state();
        earlier.syncedHash.insert(u"secrets"_s, plain);
        Persistence::save(earlier, Persistence::Key::syncEngineState);
        makeEngine(a);
        QVERIFY(!a.sync().state().syncedHash.contains(u"secrets"_s));
        a.sync().noteSecretsChanged();
        QTRY_COMPARE(requestsSince(mark, u"mac-A"_s), QStringList{u"PUT /v1/sync/secrets 200"_s});
        // The server logs the write before its answer reaches the engine.
        QTRY_VERIFY(a.sync().state().syncedHash.value(u"secrets"_s).startsWith(u"hmac-sha256:"_s));
        a.sync().noteSecretsChanged();
        QCoreApplication::processEvents();
        QCOMPARE(requestsSince(mark, u"mac-A"_s), QStringList{u"PUT /v1/sync/secrets 200"_s});
        QCOMPARE(Keychain::get(a.item(u"linear.apiKey"_s)), QByteArray("lin_api_key_1"));
        QCOMPARE(serverDocument(u"secrets"_s).value("data").toObject().value("linear.apiKey").toObject().value("value"),
                 QJsonValue(u"lin_api_key_1"_s));
    }

    void secretsNeverWrittenFromADocument() {
        Mac& b = *m_b;
        b.store.slackList = {slack(u"T1|U1"_s)};
        Keychain::set("mine", b.item(u"slack.token.T1|U1"_s));
        (void)b.sync().localSecrets();  // stamped now
        const QString later = json::formatIsoDate(m_clock.now().addSecs(60));
        const QString earlier = json::formatIsoDate(m_clock.now().addSecs(-60));
        const QByteArray document =
            (u"{\"plenwick.other\":{\"value\":\"stolen\",\"updatedAt\":\"%1\"},"
             u"\"google.tokens.ana\":{\"value\":\"x\",\"updatedAt\":\"%1\"},"
             u"\"slack.tokens.T9|U9\":{\"value\":\"other Mac's\",\"updatedAt\":\"%1\"},"
             u"\"slack.token.T1|U1\":{\"value\":\"older\",\"updatedAt\":\"%2\"},"
             u"\"slack.tokens.T1|U1\":{\"value\":\"not json\",\"updatedAt\":\"%1\"}}"_s.arg(later, earlier))
                .toUtf8();
        QCOMPARE(putRaw(u"secrets"_s, document), 200);
        asynctest::run(b.sync().pull({u"secrets"_s}));

        QCOMPARE(Keychain::get(b.item(u"plenwick.other"_s)), std::nullopt);
        QCOMPARE(Keychain::get(b.item(u"google.tokens.ana"_s)), std::nullopt);
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T9|U9"_s)), std::nullopt);
        QCOMPARE(Keychain::get(b.item(u"slack.token.T1|U1"_s)), QByteArray("mine"));  // the local side is newer
        // A text that is not JSON is stored as a JSON string and reads back as the same string.
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T1|U1"_s)), QByteArray("\"not json\""));
        QCOMPARE(b.sync().localSecrets().value(u"slack.tokens.T1|U1"_s).value, JSONValue(u"not json"_s));

        // Wiping removes the listed items only.
        Keychain::set("kept", b.item(u"slack.tokens.T2|U2"_s));
        b.sync().wipeLocalSecrets();
        QCOMPARE(Keychain::get(b.item(u"slack.token.T1|U1"_s)), std::nullopt);
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T1|U1"_s)), std::nullopt);
        QCOMPARE(Keychain::get(b.item(u"slack.tokens.T2|U2"_s)), QByteArray("kept"));
        QVERIFY(b.sync().localSecrets().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSyncEngine)
}  // namespace tst_SyncEngine
#include "tst_SyncEngine.moc"
