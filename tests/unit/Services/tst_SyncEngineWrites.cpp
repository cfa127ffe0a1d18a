// The sync engine against a small local server whose answers each test
// chooses: conflicts on the retry, changes made while a write is on its way,
// and a full pass whose answer holds entries that do not read.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "MemoryStore.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace tst_SyncEngineWrites {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QDateTime kT0(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

QCoro::Task<QString> token() { co_return u"token"_s; }

TaskItem task(const QString& title) {
    TaskItem t = TaskItem::created(kT0);
    t.title = title;
    return t;
}

// The server's copy of the tasks in a 409 answer: someone else's task, at `version`.
HttpResponder::Reply conflict(qint64 version, const QString& title) {
    const QJsonArray tasks = QJsonDocument::fromJson(json::toBytes(QList<TaskItem>{task(title)})).array();
    const QJsonObject current{{"collection", "tasks"},
                              {"version", version},
                              {"updatedAt", "2026-03-01T09:00:00Z"},
                              {"deviceId", "other-mac"},
                              {"data", tasks}};
    return HttpResponder::json(409, QJsonDocument(QJsonObject{{"error", "conflict"}, {"current", current}}).toJson());
}

QJsonArray jsonOf(const QList<TaskItem>& tasks) { return QJsonDocument::fromJson(json::toBytes(tasks)).array(); }

QJsonObject document(const QString& collection, qint64 version, const QJsonValue& data) {
    return {{"collection", collection},
            {"version", version},
            {"updatedAt", "2026-03-01T09:00:00Z"},
            {"deviceId", "other-mac"},
            {"data", data}};
}

// The sync category's warnings while it lives.
struct SyncWarnings {
    static inline QStringList lines;
    QtMessageHandler previous;
    SyncWarnings() {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("app.plenwick.sync"))
                lines << text;
        });
    }
    ~SyncWarnings() { qInstallMessageHandler(previous); }
    bool has(const QString& part) const {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(part); });
    }
};

QStringList writes(const HttpResponder& server) {
    QStringList out;
    for (const HttpResponder::Request& r : server.requests()) out << QString::fromLatin1(r.method + ' ' + r.target);
    return out;
}

}  // namespace

class TestSyncEngineWrites : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    async::ManualClock m_clock{kT0};
    std::unique_ptr<HttpResponder> m_server;
    std::unique_ptr<MemoryStore> m_store;
    std::unique_ptr<SyncEngine> m_engine;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    void init() {
        Persistence::Testing::reset();
        QFile::remove(Persistence::filePath(Persistence::Key::syncEngineState));
        m_server = std::make_unique<HttpResponder>();
        QVERIFY(m_server->start());
        m_store = std::make_unique<MemoryStore>();
        m_engine = std::make_unique<SyncEngine>(
            *m_store, SyncAPI(QUrl(m_server->baseUrl()), token, [](QString) { return token(); }), u"this-mac"_s,
            m_clock);
        m_store->engine = m_engine.get();
    }

    void cleanup() {
        m_engine.reset();
        m_store.reset();
        m_server.reset();
    }

    void aSecondConflictOnTheRetryEndsTheWrite() {
        // Another Mac writes again between the conflict and the retry.
        m_server->setReplies({conflict(4, u"From the other Mac"_s), conflict(5, u"Again from the other Mac"_s),
                              HttpResponder::json(200, R"({"version":6,"updatedAt":"2026-03-01T09:01:00Z"})")});
        m_store->setTasks({task(u"Mine"_s)});

        asynctest::run(m_engine->pushNow({u"tasks"_s}));

        // The first write, the retry with the merge, and no third write.
        QCOMPARE(writes(*m_server), (QStringList{u"PUT /v1/sync/tasks"_s, u"PUT /v1/sync/tasks"_s}));
        const QJsonObject retry = QJsonDocument::fromJson(m_server->requests().at(1).body).object();
        QCOMPARE(retry.value("baseVersion").toInteger(), 4);
        QCOMPARE(retry.value("data").toArray().size(), 2);
        // The collection is still to be sent; a conflict is no error to show.
        QVERIFY(m_engine->state().dirty.contains(u"tasks"_s));
        QCOMPARE(m_engine->state().knownVersions.value(u"tasks"_s), 5);
        QCOMPARE(m_store->status, SyncStatus::idle());
    }

    void aChangeWhileTheWriteIsOnItsWayKeepsTheCollectionDirty() {
        // The answer's head goes out at once, its body when the test says so.
        HttpResponder::Reply held = HttpResponder::json(200, {});
        held.stream = true;
        m_server->setReplies({held});
        m_store->setTasks({task(u"Before"_s)});

        auto write = m_engine->pushNow({u"tasks"_s});
        QTRY_COMPARE(m_server->openStreams(), 1);
        m_store->setTasks({task(u"Before"_s), task(u"While the write was on its way"_s)});
        m_server->writeStreams(R"({"version":1,"updatedAt":"2026-03-01T09:00:00Z"})");
        m_server->closeStreams();
        asynctest::run(std::move(write));

        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_engine->state().knownVersions.value(u"tasks"_s), 1);
        // The server has the first list only: the collection stays dirty for the push the change armed.
        QVERIFY(m_engine->state().dirty.contains(u"tasks"_s));
        QCOMPARE(m_clock.pendingTimers(), 1);
    }

    void aFullPassAppliesWhatReadsAndLeavesTheRest_data() {
        QTest::addColumn<bool>("strayEntries");
        QTest::newRow("entries that are no document") << true;
        QTest::newRow("every entry a document") << false;
    }

    void aFullPassAppliesWhatReadsAndLeavesTheRest() {
        QFETCH(bool, strayEntries);
        GoogleAccount ana;
        ana.email = u"ana@example.com"_s;
        ana.addedAt = kT0;
        m_store->accountList = {ana};
        m_store->taskList = {task(u"Mine"_s)};
        m_store->settingsValue.hourHeight = 70;
        m_store->dismissedGitHub = {u"gh|1"_s};
        const QList<GoogleAccount> accountsBefore = m_store->accountList;

        // Another Mac's tasks read; the settings hold a value of the wrong type; the
        // server can't read its own copy of the accounts.
        QJsonArray entries{document(u"tasks"_s, 3, jsonOf({task(u"Theirs"_s)})),
                           document(u"settings"_s, 5, QJsonObject{{"hourHeight", "tall-private-value"}})};
        if (strayEntries) {
            entries.insert(1, 7);
            entries.insert(2, QJsonObject{{"version", 2}, {"data", "private-text"}});
        }
        const QByteArray answer =
            QJsonDocument(QJsonObject{{"documents", entries}, {"unreadable", QJsonArray{"accounts"}}}).toJson();
        m_server->setHandler([&](const HttpResponder::Request& r) {
            if (r.method == "GET") return HttpResponder::json(200, answer, {{"ETag", "\"docs-9\""}});
            return HttpResponder::json(200, R"({"version":6,"updatedAt":"2026-03-01T09:01:00Z"})");
        });

        const SyncWarnings warnings;
        asynctest::run(m_engine->runFullSync(false));

        // What reads is merged and sent back; what does not stays as this machine has it.
        QStringList titles;
        for (const TaskItem& t : m_store->taskList) titles << t.title;
        titles.sort();
        QCOMPARE(titles, (QStringList{u"Mine"_s, u"Theirs"_s}));
        QCOMPARE(m_store->accountList, accountsBefore);
        QCOMPARE(m_store->settingsValue.hourHeight, 70.0);
        QCOMPARE(m_store->dismissedGitHub, QSet<QString>{u"gh|1"_s});
        const QStringList sent = writes(*m_server);
        QCOMPARE(sent.first(), u"GET /v1/sync"_s);
        QVERIFY(sent.contains(u"PUT /v1/sync/tasks"_s));
        QVERIFY(!sent.contains(u"PUT /v1/sync/accounts"_s));
        QVERIFY(!sent.contains(u"PUT /v1/sync/settings"_s));
        // A collection the answer lacks is the server's nothing only when every entry read.
        QCOMPARE(sent.contains(u"PUT /v1/sync/dismissedGitHubItems"_s), !strayEntries);
        if (strayEntries) QCOMPARE(sent, (QStringList{u"GET /v1/sync"_s, u"PUT /v1/sync/tasks"_s}));

        // The two held back stay held (no write can replace them) and the next pass reads everything.
        const QHash<QString, QString> held = m_engine->unreadableCollections();
        QCOMPARE(QSet<QString>(held.keyBegin(), held.keyEnd()), (QSet<QString>{u"accounts"_s, u"settings"_s}));
        const SyncEngine::SavedState state = m_engine->state();
        QVERIFY(state.dirty.contains(u"accounts"_s) && state.dirty.contains(u"settings"_s));
        QCOMPARE(state.etag, std::nullopt);
        QCOMPARE(m_store->status, SyncStatus::error(SyncEngine::UnreadableDocument(u"accounts"_s).message()));

        // Each is logged, and no document's contents are.
        QCOMPARE(warnings.has(u"entry 2: not an object"_s), strayEntries);
        QCOMPARE(warnings.has(u"entry 3: no collection name"_s), strayEntries);
        QVERIFY(warnings.has(u"the server could not read its copy of the accounts document"_s));
        QVERIFY(warnings.has(u"the server's settings document (version 5) does not decode"_s));
        for (const QString& secret : {u"tall-private-value"_s, u"private-text"_s, u"Theirs"_s, u"Mine"_s})
            QVERIFY2(!warnings.has(secret), qPrintable(SyncWarnings::lines.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestSyncEngineWrites)
}  // namespace tst_SyncEngineWrites
#include "tst_SyncEngineWrites.moc"
