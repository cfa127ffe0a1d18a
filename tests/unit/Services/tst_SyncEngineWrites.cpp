// The sync engine's versioned writes against a small local server whose
// answers each test chooses: conflicts on the retry, and changes made while
// a write is on its way.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "MemoryStore.h"
#include "Services/Persistence.h"
#include "Services/SyncEngine.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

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
    const QJsonObject current{{"collection", "tasks"},  {"version", version},
                              {"updatedAt", "2026-03-01T09:00:00Z"}, {"deviceId", "other-mac"},
                              {"data", tasks}};
    return HttpResponder::json(409, QJsonDocument(QJsonObject{{"error", "conflict"}, {"current", current}}).toJson());
}

QStringList writes(const HttpResponder& server) {
    QStringList out;
    for (const HttpResponder::Request& r : server.requests())
        out << QString::fromLatin1(r.method + ' ' + r.target);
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
        m_engine = std::make_unique<SyncEngine>(*m_store, SyncAPI(QUrl(m_server->baseUrl()), token, [](QString) {
                                                    return token();
                                                }),
                                                u"this-mac"_s, m_clock);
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
};

QTEST_GUILESS_MAIN(TestSyncEngineWrites)
#include "tst_SyncEngineWrites.moc"
