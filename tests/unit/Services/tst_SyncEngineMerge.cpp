// The sync engine's documents, merges, saved state and failure handling, on an
// in-memory store, without a server: nothing here reaches the network or the
// Keychain.
#include "MemoryStore.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncAPIError.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_SyncEngineMerge {
using namespace Qt::StringLiterals;
using PushBacks = QList<SyncEngine::PushBack>;

namespace {

// The common zero point: the clock starts here, doc() stamps documents with it by default, and
// tests express later or earlier as offsets from it.
const QDateTime kT0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// Gives an empty token at once, without suspending on anything.
QCoro::Task<QString> noToken() { co_return QString(); }

// A client that is never used here: no test in this file sends anything.
SyncAPI unusedApi() {
    // A loopback address and empty tokens are enough, because the client only has to exist for the
    // engine's constructor.
    return SyncAPI(QUrl(u"http://127.0.0.1:9"_s), noToken, [](QString) { return noToken(); });
}

// The defaults carry meaning. kT0 is the time pushedAt() calls are measured against, so a push at
// kT0 + 60 s makes this Mac the later writer. Version 3 is the number the unreadable-document test
// expects in the logged warning. The writer differs from the "this-device" id the engine gets in
// restart().
SyncDocument doc(const QString& collection, const QByteArray& data, const QDateTime& updatedAt = kT0,
                 qint64 version = 3) {
    return SyncDocument{collection, version, updatedAt, u"other-device"_s, data};
}

// Uses the encoder of the persistence layer itself, so a test can compare pushed bytes with a
// re-encoded list byte for byte.
template <class T>
QByteArray bytes(const T& value) {
    return Persistence::encoder.encode(value);
}

// The creation time and sort order are the same for every task, so two tasks with one id differ
// only in title and updatedAt, which is what the merge tests vary.
TaskItem task(const QString& id, const QString& title, const QDateTime& updatedAt) {
    TaskItem t;
    t.id = QUuid(id);
    t.title = title;
    t.createdAt = kT0.addDays(-1);
    t.sortOrder = 1;
    t.updatedAt = updatedAt;
    return t;
}

// The ids are in the braced form that QUuid parses. Giving two tasks the same id makes them copies
// of one record; different ids make them separate records.
const QString kId1 = u"{00000000-0000-0000-0000-000000000001}"_s;
const QString kId2 = u"{00000000-0000-0000-0000-000000000002}"_s;
const QString kId3 = u"{00000000-0000-0000-0000-000000000003}"_s;

// addedAt is fixed, so two accounts with the same email can differ only in name and re-auth flag.
GoogleAccount account(const QString& email, bool needsReauth = false, const QString& name = {}) {
    GoogleAccount a;
    a.email = email;
    a.name = name;
    a.addedAt = kT0;
    a.needsReauth = needsReauth;
    return a;
}

LinearConnection linear(const QString& id, const QString& org) {
    LinearConnection c;
    c.id = id;
    c.organizationName = org;
    c.addedAt = kT0;
    return c;
}

// Keeps list order, so comparing with an expected list checks the order of a merge as well as its
// content.
QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks) out << t.title;
    return out;
}

// A push back is a pair of collection name and bytes to send; this takes the names alone.
QStringList names(const PushBacks& pushBacks) {
    QStringList out;
    for (const auto& p : pushBacks) out << p.first;
    return out;
}

// Keyed pairs for the generic union: key, then a tag saying where it came from.
using Pair = QPair<QString, QString>;
QString pairKey(const Pair& p) { return p.first; }

// Splits on spaces, the first character being the key and the rest the tag: "aL bR" becomes {a,
// L}, {b, R}. Empty parts are skipped, so an empty string gives an empty list rather than one
// blank pair.
QList<Pair> pairs(const QString& items) {
    QList<Pair> out;
    for (const QString& item : items.split(u' ', Qt::SkipEmptyParts)) out.append({item.left(1), item.mid(1)});
    return out;
}

}  // namespace

// Each test fills the store, hands the engine a server document through apply(), then checks three
// results: what the store now holds, which collections are to be pushed back, and what the saved
// state recorded. Store and engine are made anew for every test function and every data row, so no
// row sees another's records.
class TestSyncEngineMerge : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once with the test object and not rewound by init(), so it keeps the time that
    // earlier tests advanced it to. Tests should depend on time differences, not on the clock
    // still reading kT0.
    async::ManualClock m_clock{kT0};
    // Declared before the engine, which is built on it: members are destroyed in reverse order, so
    // the engine goes first.
    std::unique_ptr<MemoryStore> m_store;
    std::unique_ptr<SyncEngine> m_engine;

    SyncEngine& engine() { return *m_engine; }
    MemoryStore& store() { return *m_store; }

    // The collection is listed in the second argument even when no document is given. That is how
    // a test says that the server was asked about this collection and has nothing for it, as
    // opposed to not having been asked.
    PushBacks apply(const QString& collection, const std::optional<SyncDocument>& document) {
        SyncEngine::Documents documents;
        if (document) documents.insert(collection, *document);
        return engine().applyRemote(documents, {collection});
    }

    // The engine's last write of `collection` was accepted at `at`.
    void pushedAt(const QString& collection, const QDateTime& at) {
        // Recorded the way an accepted write records it: through the saved state.
        SyncEngine::SavedState state = engine().state();
        // Only this one time is changed; the rest of the state is read back from the engine and
        // survives the restart, as do the records in the store. A time at or after the document's
        // updatedAt makes this Mac the last writer, an earlier one makes it the server.
        state.lastPushedAt.insert(collection, at);
        restart(state);
    }

    // Replaces the engine but keeps the store, like quitting and reopening the app. The old engine
    // is destroyed first, so two engines never exist on one store. With nullopt nothing is saved,
    // and the new engine starts from whatever the state file already holds.
    void restart(const std::optional<SyncEngine::SavedState>& state) {
        m_engine.reset();
        // Has to come before the constructor, because the new engine has its restored state as
        // soon as it is built.
        if (state) Persistence::save(*state, Persistence::Key::syncEngineState);
        m_engine = std::make_unique<SyncEngine>(store(), unusedApi(), u"this-device"_s, m_clock);
        // The store reports its writes to this engine. Without the link, noteChange would not be
        // reached and the tests that look for absent marks would pass for nothing.
        store().engine = m_engine.get();
    }

private slots:
    // Runs once, before the first init(), which already asks for a path inside the data directory.
    // The later tests remove and overwrite the state file, so the directory must be the temporary
    // one by then.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }

    void init() {
        Persistence::Testing::reset();
        // restart(std::nullopt) does not clear the disk, so a state file from the previous test
        // would otherwise be loaded here.
        QFile::remove(Persistence::filePath(Persistence::Key::syncEngineState));
        m_store = std::make_unique<MemoryStore>();
        restart(std::nullopt);
    }

    // Same order as in restart(): the engine goes before the store it was built on.
    void cleanup() {
        m_engine.reset();
        m_store.reset();
    }

    // ---- the generic union ------------------------------------------------------------------

    void keyedUnion_data() {
        // Items are written as key letter plus tag, L for local and R for remote, so the expected
        // column shows both the order and the side each record came from.
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("remoteWins");
        QTest::addColumn<QString>("expected");
        // With local as the base, "aL bL" stays as it is. bR has a known key and loses to bL, cR
        // is new and goes to the end.
        QTest::newRow("local wins: its order, then new remote") << "aL bL"
                                                                << "bR cR" << false << "aL bL cR";
        // The same input with the sides swapped: "bR cR" is the base, bL loses, and aL is
        // appended.
        QTest::newRow("remote wins: its order, then new local") << "aL bL"
                                                                << "bR cR" << true << "bR cR aL";
        QTest::newRow("nothing is dropped on either side") << "aL"
                                                           << "" << true << "aL";
        QTest::newRow("empty local") << ""
                                     << "aR bR" << false << "aR bR";
        // The union does not clean up its base. a1 and a2 share a key and both remain, while aL
        // finds that key taken and adds nothing.
        QTest::newRow("duplicates in base stay") << "aL"
                                                 << "a1 a2" << true << "a1 a2";
        // bR is new and gets a slot at the end. bS then meets the key just added, so it resolves
        // against that slot instead of making a second one, and bR stays.
        QTest::newRow("duplicate key in other: both land on one slot") << "aL"
                                                                       << "bR bS" << false << "aL bR";
    }

    void keyedUnion() {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, remoteWins);
        QFETCH(QString, expected);
        // No resolver is passed, so this also fixes the default: on a shared key the base's record
        // is kept unchanged.
        QCOMPARE(SyncEngine::keyedUnion(pairs(local), pairs(remote), pairKey, remoteWins), pairs(expected));
    }

    void keyedUnionResolvesLocalAgainstRemote() {
        // The resolver always sees (local, remote), whichever side is the base.
        const auto resolve = [](const Pair& l, const Pair& r) { return Pair{l.first, l.second + u'+' + r.second}; };
        for (bool remoteWins : {false, true}) {
            const QList<Pair> merged =
                SyncEngine::keyedUnion<Pair>(pairs(u"aL"_s), pairs(u"aR"_s), pairKey, remoteWins, resolve);
            // Expecting L+R in both rounds is the point: if the resolver got (base, other)
            // instead, the round with remoteWins would give R+L.
            QCOMPARE(merged, (QList<Pair>{{u"a"_s, u"L+R"_s}}));
        }
        // A key found twice in the base resolves against its last occurrence.
        const QList<Pair> merged =
            SyncEngine::keyedUnion<Pair>(pairs(u"a1 a2"_s), pairs(u"aR"_s), pairKey, false, resolve);
        // The first record keeps its tag "1"; only the second is combined, giving "2+R".
        QCOMPARE(merged, (QList<Pair>{{u"a"_s, u"1"_s}, {u"a"_s, u"2+R"_s}}));
    }

    // ---- tasks ---------------------------------------------------------------------------------

    void tasksLaterChangeWins_data() {
        // Two times are varied on their own: the task's updatedAt decides first, and the
        // document's time against this Mac's last push decides only when the tasks tie. The rows
        // with offset 1 and -1 therefore give the same result for either writer.
        QTest::addColumn<int>("remoteOffset");  // seconds of the server's updatedAt after the local one
        QTest::addColumn<bool>("serverWritesLater");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<bool>("pushedBack");
        QTest::newRow("newer remote, server document newer") << 1 << true << "remote" << false;
        QTest::newRow("newer remote, this Mac wrote last") << 1 << false << "remote" << false;
        QTest::newRow("older remote, server document newer") << -1 << true << "local" << true;
        QTest::newRow("older remote, this Mac wrote last") << -1 << false << "local" << true;
        QTest::newRow("tie, server document newer") << 0 << true << "remote" << false;
        QTest::newRow("tie, this Mac wrote last") << 0 << false << "local" << true;
    }

    void tasksLaterChangeWins() {
        QFETCH(int, remoteOffset);
        QFETCH(bool, serverWritesLater);
        QFETCH(QString, expectedTitle);
        QFETCH(bool, pushedBack);

        // Both records have the same id, so they are two versions of one task and exactly one
        // title can remain.
        const TaskItem local = task(kId1, u"local"_s, kT0);
        const TaskItem remote = task(kId1, u"remote"_s, kT0.addSecs(remoteOffset));
        store().taskList = {local};
        // The document's time is well away from the records' offsets of at most one second, so the
        // engine could not pass by mixing up the two kinds of time.
        const QDateTime docTime = kT0.addSecs(100);
        // The push is either at 90 s against a document at 100 s, so the server wrote later, or at
        // 100 s exactly. Equal times count as this Mac having written last, which the tie row with
        // "local" relies on.
        pushedAt(u"tasks"_s, serverWritesLater ? docTime.addSecs(-10) : docTime);

        const PushBacks out = apply(u"tasks"_s, doc(u"tasks"_s, bytes(QList<TaskItem>{remote}), docTime));
        QCOMPARE(titles(store().taskList), QStringList{expectedTitle});
        QCOMPARE(names(out), pushedBack ? QStringList{u"tasks"_s} : QStringList{});
        // The collection agrees exactly when nothing is pushed back.
        QCOMPARE(engine().state().syncedHash.contains(u"tasks"_s), !pushedBack);
        // What is pushed back is the payload of the merged store, and when both sides agree it is
        // the hash of that same payload that is remembered as synced.
        if (pushedBack) QCOMPARE(out.first().second, *engine().payload(u"tasks"_s));
        else QCOMPARE(engine().state().syncedHash.value(u"tasks"_s), SyncEngine::hash(*engine().payload(u"tasks"_s)));
    }

    void tasksFractionOfASecondStillAgrees() {
        // The server's copy lost the fraction this Mac's record has: the local
        // record counts as later and stays, and both encode alike.
        const TaskItem local = task(kId1, u"same"_s, kT0.addMSecs(500));
        store().taskList = {local};
        const PushBacks out = apply(u"tasks"_s, doc(u"tasks"_s, bytes(QList<TaskItem>{local})));
        QVERIFY(out.isEmpty());
        QCOMPARE(store().taskList.first().updatedAt, local.updatedAt);
        // The merged list equals the one in the store, so the store is not written at all.
        QVERIFY(store().writes.isEmpty());
    }

    // serverWins only chooses the base and so the order, never which tasks survive. A push back is
    // expected exactly when the merged list differs from what the server holds.
    void tasksAreNeverDropped_data() {
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QByteArray>("remote");  // empty: no document
        QTest::addColumn<bool>("serverWins");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pushedBack");
        const QByteArray b = bytes(QList<TaskItem>{task(kId2, u"B"_s, kT0)});
        // The server does hold B, but it lacks A, so the merged list still has to go back.
        QTest::newRow("server-only task after local ones")
            << QStringList{"A"} << b << false << QStringList{"A", "B"} << true;
        QTest::newRow("local-only task after the server's")
            << QStringList{"A"} << b << true << QStringList{"B", "A"} << true;
        QTest::newRow("an empty server list empties nothing")
            << QStringList{"A"} << QByteArray("[]") << true << QStringList{"A"} << true;
        // Nothing to add on either side: an empty list equals the server's "[]", so no push
        // follows.
        QTest::newRow("empty on both sides agrees")
            << QStringList{} << QByteArray("[]") << true << QStringList{} << false;
        QTest::newRow("no document: local pushed")
            << QStringList{"A"} << QByteArray() << true << QStringList{"A"} << true;
        // A JSON null counts as no document, not as an unreadable one, so the local list is
        // pushed.
        QTest::newRow("null document: local pushed")
            << QStringList{"A"} << QByteArray("null") << true << QStringList{"A"} << true;
    }

    void tasksAreNeverDropped() {
        QFETCH(QStringList, local);
        QFETCH(QByteArray, remote);
        QFETCH(bool, serverWins);
        QFETCH(QStringList, expected);
        QFETCH(bool, pushedBack);
        // Every local task gets the same id, so a row may name at most one local title.
        for (const QString& title : local) store().taskList.append(task(kId1, title, kT0));
        // The document is stamped kT0, so a push 60 s later makes this Mac the last writer and its
        // list the base. Without this call nothing was ever pushed and the server's list is the
        // base.
        if (!serverWins) pushedAt(u"tasks"_s, kT0.addSecs(60));
        // An empty byte array stands for no document at all, which is different from a document
        // holding "[]".
        const PushBacks out =
            apply(u"tasks"_s, remote.isEmpty() ? std::nullopt : std::optional(doc(u"tasks"_s, remote)));
        QCOMPARE(titles(store().taskList), expected);
        QCOMPARE(out.size(), pushedBack ? 1 : 0);
        if (pushedBack) QCOMPARE(out.first().second, bytes(store().taskList));
        // The need to send is reported through the returned push backs only; merging leaves no
        // dirty mark even when the merged list differs from the server's.
        QVERIFY(engine().state().dirty.isEmpty());
    }

    void applyingRemoteNotesNoLocalChange() {
        store().taskList = {task(kId1, u"A"_s, kT0)};
        const PushBacks out = apply(u"tasks"_s, doc(u"tasks"_s, bytes(QList<TaskItem>{task(kId2, u"B"_s, kT0)})));
        // The merge did write to the store, once. That makes the checks below meaningful, since
        // there was a write that could have been taken for a local edit.
        QCOMPARE(store().writes, QStringList{u"tasks"_s});
        QCOMPARE(out.size(), 1);
        QVERIFY(!engine().isApplyingRemote());
        // The store's write hook reached noteChange while the flag was up: nothing marked.
        QVERIFY(engine().state().dirty.isEmpty());
        // No timer was started either, so the merge does not trigger a later push on its own.
        QCOMPARE(m_clock.pendingTimers(), 0);
    }

    // ---- accounts ----------------------------------------------------------------------------

    void accountsMergeByLowerCasedEmail() {
        // Ana is the same account on both sides despite the different letter case, Bo exists only
        // here. Nothing was pushed before, so the server's list is the base.
        store().accountList = {account(u"ana@example.com"_s, false, u"Ana"_s), account(u"bo@example.com"_s)};
        const QList<GoogleAccount> server{account(u"Ana@Example.com"_s, true, u"Ana S."_s)};
        const PushBacks out = apply(u"accounts"_s, doc(u"accounts"_s, bytes(server)));
        // The server's record replaces the local one whole, letter case and re-auth flag included.
        QCOMPARE(store().accountList.size(), 2);
        QCOMPARE(store().accountList.at(0), server.first());
        QCOMPARE(store().accountList.at(1).email, u"bo@example.com"_s);
        // The server lacks Bo, so the merged list goes back to it.
        QCOMPARE(names(out), QStringList{u"accounts"_s});
    }

    void accountsDifferingOnlyInReauthAgree() {
        pushedAt(u"accounts"_s, kT0.addSecs(60));  // this Mac wins: its flag stays
        store().accountList = {account(u"ana@example.com"_s, true)};
        const PushBacks out =
            apply(u"accounts"_s, doc(u"accounts"_s, bytes(QList<GoogleAccount>{account(u"ana@example.com"_s, false)})));
        // The two encodings differ in needsReauth, yet nothing is pushed. Otherwise two Macs with
        // different sign-in states would keep sending each other their flag.
        QVERIFY(out.isEmpty());
        QVERIFY(store().accountList.first().needsReauth);
        QVERIFY(engine().state().syncedHash.contains(u"accounts"_s));
    }

    // ---- connections -----------------------------------------------------------------------------

    void connectionsKeepTheirLocalState() {
        // The sync time, the error text and the re-auth flag describe this Mac's own connection
        // and have to survive the merge; the organization name may be replaced.
        LinearConnection mine = linear(u"lin-1"_s, u"Old name"_s);
        mine.lastSync = kT0;
        mine.lastErrorText = u"Rate limited"_s;
        mine.needsReauth = true;
        store().linearList = {mine};

        LinearConnection theirs = linear(u"lin-1"_s, u"New name"_s);
        theirs.lastSync = kT0.addDays(1);  // another Mac's times never come in
        theirs.lastErrorText = u"Their error"_s;
        // A connection this Mac has not seen yet, with both kinds of field set, to show which of
        // them arrive with a new record.
        LinearConnection fresh = linear(u"lin-2"_s, u"Second"_s);
        fresh.needsReauth = true;
        fresh.lastSync = kT0;
        const PushBacks out =
            apply(u"linearConnections"_s, doc(u"linearConnections"_s, bytes(QList<LinearConnection>{theirs, fresh})));

        QCOMPARE(store().linearList.size(), 2);
        const LinearConnection& merged = store().linearList.at(0);
        // The name comes from the server, whose copy is the base because this Mac has pushed
        // nothing.
        QCOMPARE(merged.organizationName, u"New name"_s);
        QCOMPARE(merged.lastSync, mine.lastSync);
        QCOMPARE(merged.lastErrorText, mine.lastErrorText);
        // Their record has the flag unset, so a true value here can only be this Mac's own.
        QVERIFY(merged.needsReauth);
        const LinearConnection& arrived = store().linearList.at(1);
        // A new connection starts without a sync time, since this Mac has not synced it, but it
        // does take over the flag checked below.
        QCOMPARE(arrived.lastSync, std::nullopt);
        QVERIFY(arrived.needsReauth);
        // Differs only in needsReauth once the local fields are gone: agrees.
        QVERIFY(out.isEmpty());

        // The document carries needsReauth but neither sync time nor error text.
        const QJsonArray sent = QJsonDocument::fromJson(*engine().payload(u"linearConnections"_s)).array();
        QCOMPARE(sent.size(), 2);
        for (const QJsonValue v : sent) {
            QVERIFY(v.toObject().contains(u"needsReauth"_s));
            QVERIFY(!v.toObject().contains(u"lastSync"_s));
            QVERIFY(!v.toObject().contains(u"lastErrorText"_s));
        }
    }

    // The merge is a union without any memory of removals: a connection that is absent here and
    // present on the server is simply added. The result equals the server's copy, so nothing is
    // pushed back.
    void connectionRemovedHereComesBack() {
        store().slackList = {};
        SlackConnection c;
        c.id = u"T1|U1"_s;
        c.addedAt = kT0;
        const PushBacks out =
            apply(u"slackConnections"_s, doc(u"slackConnections"_s, bytes(QList<SlackConnection>{c})));
        QCOMPARE(store().slackList.size(), 1);
        QVERIFY(out.isEmpty());
    }

    // ---- dismissed sets ----------------------------------------------------------------------------

    void dismissedSetsUnite_data() {
        // The merged set is the union, and it is pushed back only if it holds something the server
        // lacks. {a} with {a, b} gives {a, b}, which the server already has; {a, b} with {b, c}
        // gives c here and a to send.
        QTest::addColumn<QStringList>("local");
        QTest::addColumn<QStringList>("remote");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pushedBack");
        QTest::newRow("both sides add") << QStringList{"a", "b"} << QStringList{"b", "c"} << QStringList{"a", "b", "c"}
                                        << true;
        QTest::newRow("server has more") << QStringList{"a"} << QStringList{"a", "b"} << QStringList{"a", "b"} << false;
        QTest::newRow("server has less") << QStringList{"a", "b"} << QStringList{} << QStringList{"a", "b"} << true;
        // The order in the server's document does not matter, because the contents are compared as
        // sets.
        QTest::newRow("equal") << QStringList{"x", "y"} << QStringList{"y", "x"} << QStringList{"x", "y"} << false;
    }

    void dismissedSetsUnite() {
        QFETCH(QStringList, local);
        QFETCH(QStringList, remote);
        QFETCH(QStringList, expected);
        QFETCH(bool, pushedBack);
        // One rule for three collections, so each row runs all three. The sets are refilled in
        // each round, as the round before may have changed one of them.
        for (const QString& collection :
             {u"dismissedLinearIssues"_s, u"dismissedSlackMessages"_s, u"dismissedGitHubItems"_s}) {
            store().dismissedLinear = QSet<QString>(local.cbegin(), local.cend());
            store().dismissedSlack = store().dismissedLinear;
            store().dismissedGitHub = store().dismissedLinear;
            // Joining works only for a non-empty list: with no items it would give a list holding
            // one empty string, which is why "[]" is passed below in that case.
            const QByteArray remoteBytes = "[\"" + remote.join(u"\",\""_s).toUtf8() + "\"]";
            const PushBacks out = apply(collection, doc(collection, remote.isEmpty() ? "[]" : remoteBytes));
            const QSet<QString> want(expected.cbegin(), expected.cend());
            const QSet<QString> now = collection == u"dismissedLinearIssues"_s    ? store().dismissedLinear
                                      : collection == u"dismissedSlackMessages"_s ? store().dismissedSlack
                                                                                  : store().dismissedGitHub;
            QCOMPARE(now, want);
            QCOMPARE(out.size(), pushedBack ? 1 : 0);
        }
    }

    // ---- settings -----------------------------------------------------------------------------------

    void settingsDeviceLocalFieldsNeverTravel_data() {
        // Each change is applied both to the server's copy and to the local settings. The value it
        // sets must differ from what the store starts with, or the rows that travel would see no
        // difference.
        QTest::addColumn<std::function<void(AppSettings&)>>("change");
        QTest::addColumn<bool>("travels");
        using Change = std::function<void(AppSettings&)>;
        QTest::newRow("hourHeight") << Change([](AppSettings& s) { s.hourHeight = 90; }) << false;
        QTest::newRow("eventTextScale") << Change([](AppSettings& s) { s.eventTextScale = 1.3; }) << false;
        QTest::newRow("expandedCalendarAccounts")
            << Change([](AppSettings& s) { s.expandedCalendarAccounts = {u"ana@example.com"_s}; }) << false;
        QTest::newRow("collapsedSidebarAccounts")
            << Change([](AppSettings& s) { s.collapsedSidebarAccounts = {u"bo@example.com"_s}; }) << false;
        QTest::newRow("taskPanelOpen") << Change([](AppSettings& s) { s.taskPanelOpen = false; }) << false;
        QTest::newRow("sidebarHidden") << Change([](AppSettings& s) { s.sidebarHidden = true; }) << false;
        QTest::newRow("allDayRow") << Change([](AppSettings& s) { s.allDayRow = AllDayRowMode::expanded; }) << false;
        // The other fields travel, the month calendar's switch among them.
        QTest::newRow("miniMonthCollapsed") << Change([](AppSettings& s) { s.miniMonthCollapsed = true; }) << true;
        QTest::newRow("appearance") << Change([](AppSettings& s) { s.appearance = Appearance::dark; }) << true;
    }

    void settingsDeviceLocalFieldsNeverTravel() {
        QFETCH(std::function<void(AppSettings&)>, change);
        QFETCH(bool, travels);

        // A newer server copy that differs from this Mac in the field.
        AppSettings theirs;
        change(theirs);
        const AppSettings mine = store().settingsValue;
        const PushBacks out = apply(u"settings"_s, doc(u"settings"_s, bytes(theirs)));
        QVERIFY(out.isEmpty());
        // A device-local field leaves the settings untouched and causes no write, while a
        // travelling field is taken over in a single write. In neither case is there anything to
        // send back.
        QCOMPARE(store().settingsValue == mine, !travels);
        QCOMPARE(store().writes.size(), travels ? 1 : 0);

        // Changing the field here changes the document only when it travels.
        const QByteArray before = *engine().payload(u"settings"_s);
        // For a device-local field this edit changes the local value, but the payload must come
        // out byte for byte as before.
        AppSettings edited = store().settingsValue;
        change(edited);
        if (travels) {
            // Already equal to the server's now; make it differ the other way.
            edited = AppSettings{};
        }
        store().settingsValue = edited;
        QCOMPARE(*engine().payload(u"settings"_s) == before, !travels);
    }

    // No push is recorded, so the server's document counts as the later one and its travelling
    // fields replace the local ones.
    void settingsNewerDocumentWins() {
        AppSettings theirs;
        theirs.refreshIntervalMinutes = 15;
        theirs.hourHeight = 40;
        store().settingsValue.hourHeight = 70;
        const PushBacks out = apply(u"settings"_s, doc(u"settings"_s, bytes(theirs)));
        QCOMPARE(store().settingsValue.refreshIntervalMinutes, 15);
        QCOMPARE(store().settingsValue.hourHeight, 70.0);  // this Mac's stays
        // The refresh interval changed from the merge, so the running timer has to be set up
        // again; the test below expects no such call when the interval stays.
        QCOMPARE(store().refreshTimerReschedules, 1);
        // The hour heights still differ, 70 here and 40 there, but device-local fields do not
        // count as a disagreement.
        QVERIFY(out.isEmpty());
    }

    // Settings are decided as a whole by time, not field by field: this Mac pushed 60 s after the
    // document was written, so the server's interval of 15 is not taken.
    void settingsOlderDocumentLoses() {
        pushedAt(u"settings"_s, kT0.addSecs(60));
        AppSettings theirs;
        theirs.refreshIntervalMinutes = 15;
        theirs.hourHeight = 40;
        store().settingsValue.weekStartsOnMonday = true;
        store().settingsValue.hourHeight = 70;
        const PushBacks out = apply(u"settings"_s, doc(u"settings"_s, bytes(theirs)));
        // The value the store started with, since the test sets no interval of its own.
        QCOMPARE(store().settingsValue.refreshIntervalMinutes, 5);
        QCOMPARE(store().refreshTimerReschedules, 0);
        QCOMPARE(names(out), QStringList{u"settings"_s});
        // This Mac's travelling values with the server's device-local ones.
        const AppSettings sent = Persistence::decoder.decode<AppSettings>(out.first().second);
        QVERIFY(sent.weekStartsOnMonday);
        // The server's 40 is sent back to it rather than this Mac's 70, so a push does not spread
        // this Mac's layout through the document.
        QCOMPARE(sent.hourHeight, 40.0);
        QCOMPARE(out.first().second, *engine().payload(u"settings"_s));
    }

    // ---- unreadable server documents ------------------------------------------------------------------

    void unreadableDocumentIsNeverPushedOver_data() {
        // Each row is valid JSON that does not fit its collection. Only in this case must the
        // engine leave both sides alone; an absent or null document is handled as an ordinary
        // empty one.
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QByteArray>("data");
        // The first task would decode by itself. One bad entry still makes the whole document
        // unreadable, because merging the good part and pushing it back would erase the other from
        // the server.
        QTest::newRow("one bad task")
            << u"tasks"_s << QByteArray(R"([{"id":"00000000-0000-0000-0000-000000000009","title":"ok"},{"title":7}])");
        QTest::newRow("a newer format") << u"tasks"_s << QByteArray(R"({"format":2,"tasks":[]})");
        QTest::newRow("accounts of the wrong type") << u"accounts"_s << QByteArray(R"("ana@example.com")");
        QTest::newRow("settings with a wrong value") << u"settings"_s << QByteArray(R"({"hourHeight":"tall"})");
        QTest::newRow("dismissed set of numbers") << u"dismissedGitHubItems"_s << QByteArray("[1,2]");
        QTest::newRow("secrets without stamps") << u"secrets"_s << QByteArray(R"({"linear.apiKey":{"value":"k"}})");
    }

    void unreadableDocumentIsNeverPushedOver() {
        QFETCH(QString, collection);
        QFETCH(QByteArray, data);
        store().taskList = {task(kId1, u"mine"_s, kT0)};
        store().accountList = {account(u"ana@example.com"_s)};
        store().settingsValue.hourHeight = 70;
        store().dismissedGitHub = {u"gh|1"_s};
        // Starts with a known version and an etag, so the checks below show that both are dropped
        // and were not just empty from the beginning.
        SyncEngine::SavedState state;
        state.knownVersions.insert(collection, 2);
        state.etag = u"\"docs-1\""_s;
        restart(state);

        // (The local side of "secrets" lives in the Keychain, which this test leaves alone.)
        const bool inKeychain = collection == u"secrets"_s;
        const QByteArray before = inKeychain ? QByteArray() : engine().payload(collection).value_or(QByteArray());
        // Has to be set before apply(), and also serves as a check: the test fails if the expected
        // warning does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Sync: the server's "_s + collection +
                                                              u" document \\(version 3\\) does not decode"_s));
        const PushBacks out = apply(collection, doc(collection, data));

        // An empty result matters most here, since any push back would replace data the engine
        // could not read.
        QVERIFY(out.isEmpty());
        QVERIFY(store().writes.isEmpty());
        // The local copy is as it was: an unreadable document is neither merged nor treated as an
        // empty one.
        if (!inKeychain) QCOMPARE(engine().payload(collection).value_or(QByteArray()), before);
        const SyncEngine::SavedState after = engine().state();
        // The collection stays marked, so the local copy is still known to need syncing later.
        QVERIFY(after.dirty.contains(collection));
        QVERIFY(!after.knownVersions.contains(collection));  // a write of it can only meet a conflict
        QCOMPARE(after.etag, std::nullopt);                  // the next pass reads everything
        QCOMPARE(after.remoteSettings, std::nullopt);
        QCOMPARE(store().status.kind(), SyncStatus::Case::error);
        QVERIFY2(store().status.errorText().startsWith(u"Plenwick couldn't read the sync server's copy of your"_s),
                 qPrintable(store().status.errorText()));
        QVERIFY(engine().unreadableCollections().contains(collection));

        // A write of it is refused before anything is sent.
        bool refused = false;
        // The flag is set only if the exception names the right collection. If pushOnce throws
        // nothing, it stays false and the check below fails.
        try {
            asyncRunRefusal(collection);
        } catch (const SyncEngine::UnreadableDocument& e) {
            refused = e.collection() == collection;
        }
        QVERIFY(refused);

        // Once the server's copy reads again, the hold ends.
        if (inKeychain) return;
        // An absent document is enough to end the hold, because there is no longer anything on the
        // server that a push could destroy. The "secrets" row returns before this, as merging it
        // would reach the Keychain.
        apply(collection, std::nullopt);
        QVERIFY(engine().unreadableCollections().isEmpty());
    }

    // ---- payloads -----------------------------------------------------------------------------------------

    void payloadsOfOtherNamesAreAbsent() {
        // A name the engine does not know gives no payload rather than an empty one, and a server
        // document under such a name is passed over without a push back.
        QCOMPARE(engine().payload(u"events"_s), std::nullopt);
        QCOMPARE(engine().payload(u"firefliesConnections"_s), std::nullopt);
        QVERIFY(apply(u"events"_s, doc(u"events"_s, "[]")).isEmpty());
        // Sets are written sorted, so equal sets always give equal bytes.
        store().dismissedLinear = {u"c"_s, u"a"_s, u"b"_s};
        QCOMPARE(*engine().payload(u"dismissedLinearIssues"_s), QByteArray(R"(["a","b","c"])"));
    }

    void hashIsLowerCaseSha256() {
        QCOMPARE(SyncEngine::hash("abc"), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
        // Empty input also gives a full digest: 32 bytes as 64 hex digits. An empty collection
        // thus has a real hash and is not confused with one that has none stored.
        QCOMPARE(SyncEngine::hash({}).size(), 64);
    }

    // ---- change tracking without a session --------------------------------------------------------------------

    void noteChangeNeedsASessionAndNoRemoteApply() {
        // First condition alone: the flag is down, so only the absent session can keep the change
        // from being marked.
        store().currentSession.reset();
        engine().noteChange(u"tasks"_s);
        QVERIFY(engine().state().dirty.isEmpty());
        QCOMPARE(m_clock.pendingTimers(), 0);

        // Second condition alone: the session is back, so only the flag can stop the mark.
        store().currentSession = UserSession{};
        engine().setApplyingRemote(true);
        engine().noteChange(u"tasks"_s);
        QVERIFY(engine().state().dirty.isEmpty());
        QCOMPARE(m_clock.pendingTimers(), 0);
        engine().setApplyingRemote(false);
    }

    // ---- the saved state -------------------------------------------------------------------------------------

    void savedStateRestoresAndStopEmptiesIt() {
        // Every field gets a value, the optional ones too, so that the comparison after the
        // restart would notice any field that is not saved or not loaded.
        SyncEngine::SavedState state;
        state.knownVersions = {{u"tasks"_s, 4}};
        state.lastPushedAt = {{u"tasks"_s, kT0}};
        state.syncedHash = {{u"tasks"_s, QString(64, u'a')}};
        state.dirty = {u"settings"_s};
        state.etag = u"\"docs-7\""_s;
        state.remoteSettings = AppSettings{};
        restart(state);
        QCOMPARE(engine().state(), state);

        engine().stop();
        // Brings any save still waiting to disk, so the file read next reflects the stopped
        // engine.
        Persistence::flushAll();
        QFile file(Persistence::filePath(Persistence::Key::syncEngineState));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        // The three maps and the dirty list are written even when empty, because a file lacking
        // one of these keys is rejected on loading, as the next test shows. The etag and the
        // remote settings are optional and are left out instead.
        QCOMPARE(saved.value(u"knownVersions"_s), QJsonValue(QJsonObject()));
        QCOMPARE(saved.value(u"lastPushedAt"_s), QJsonValue(QJsonObject()));
        QCOMPARE(saved.value(u"syncedHash"_s), QJsonValue(QJsonObject()));
        QCOMPARE(saved.value(u"dirty"_s), QJsonValue(QJsonArray()));
        QVERIFY(!saved.contains(u"etag"_s));
        QVERIFY(!saved.contains(u"remoteSettings"_s));
    }

    // Loading is all or nothing: one absent key or one value of the wrong type, such as the
    // version "3" as a string, discards the entire state, including the parts that would decode.
    void savedStateWithoutARequiredKeyIsIgnored_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("no dirty") << QByteArray(R"({"knownVersions":{"tasks":3},"lastPushedAt":{},"syncedHash":{}})");
        QTest::newRow("wrong type") << QByteArray(
            R"({"knownVersions":{"tasks":"3"},"lastPushedAt":{},"syncedHash":{},"dirty":[]})");
        QTest::newRow("not JSON") << QByteArray("{knownVersions");
    }

    void savedStateWithoutARequiredKeyIsIgnored() {
        QFETCH(QByteArray, file);
        // The old engine is gone before the file is written by hand, and restart(std::nullopt)
        // saves nothing, so the new engine reads exactly the bytes of the row.
        m_engine.reset();
        Persistence::Testing::reset();
        QFile out(Persistence::filePath(Persistence::Key::syncEngineState));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();
        // The local store sets the unreadable file aside.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Persistence: syncEngineState.json is unreadable"_s));
        // The file is read while the engine is being built, so the expected warning has to be
        // announced before this call.
        restart(std::nullopt);
        QCOMPARE(engine().state(), SyncEngine::SavedState{});
    }

    // ---- the ping-pong guard --------------------------------------------------------------------------------------

    void pushBacksAreLimitedToThreeIn30Seconds() {
        // Pushes are allowed at 0 s, 10 s and 10 s, and the fourth is refused. At 29 s all three
        // still count. At 30 s the first drops out, leaving two, so one more is allowed and the
        // next is refused again.
        QVERIFY(engine().allowPushBack(u"tasks"_s));
        m_clock.advance(std::chrono::seconds(10));
        QVERIFY(engine().allowPushBack(u"tasks"_s));
        QVERIFY(engine().allowPushBack(u"tasks"_s));
        QVERIFY(!engine().allowPushBack(u"tasks"_s));
        QVERIFY(engine().allowPushBack(u"settings"_s));  // counted per collection
        m_clock.advance(std::chrono::seconds(19));
        QVERIFY(!engine().allowPushBack(u"tasks"_s));  // refusals do not extend the window
        // The limit is inclusive: a push exactly 30 s old no longer counts.
        m_clock.advance(std::chrono::seconds(1));      // the first is now 30 s old
        QVERIFY(engine().allowPushBack(u"tasks"_s));
        QVERIFY(!engine().allowPushBack(u"tasks"_s));
    }

    // ---- failures ------------------------------------------------------------------------------------------------------

    void failuresBecomeStatus_data() {
        // Every row runs one error through handle() and names the four visible effects: the
        // status, its text, whether the session ends, and whether a warning is logged. The status
        // is stored as an int so that it can be compared as a plain column value.
        QTest::addColumn<std::function<void(SyncEngine&)>>("fail");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expires");
        QTest::addColumn<bool>("logged");
        using K = SyncAPIError::Kind;
        const QString expired = u"Your session expired. Sign in again."_s;
        // Generic, because the rows pass unrelated error types. Each error is copied into the
        // function, since the row runs long after this function has returned.
        const auto raise = [](auto error) {
            return std::function<void(SyncEngine&)>([error](SyncEngine& e) { e.handle(error); });
        };
        QTest::newRow("network") << raise(SyncAPIError::network(QNetworkReply::ConnectionRefusedError,
                                                                u"Connection refused"_s))
                                 << int(SyncStatus::Case::offline) << QString() << false << false;
        // A busy or throttling server is shown as offline, like an unreachable one, without an
        // error text. Unlike the plain network failure above, it is logged.
        QTest::newRow("503") << raise(SyncAPIError::http(503, u"busy"_s)) << int(SyncStatus::Case::offline) << QString()
                             << false << true;
        QTest::newRow("429") << raise(SyncAPIError::http(429, u"slow down"_s)) << int(SyncStatus::Case::offline)
                             << QString() << false << true;
        QTest::newRow("404") << raise(SyncAPIError::http(404, u"nope"_s)) << int(SyncStatus::Case::error)
                             << u"Sync server error 404: nope"_s << false << true;
        QTest::newRow("413")
            << raise(SyncAPIError::http(413, u"big"_s)) << int(SyncStatus::Case::error)
            << u"This computer has more data than the sync server accepts (2 MB per collection). Empty the Trash or remove old tasks."_s
            << false << true;
        // A conflict is a normal part of syncing rather than a failure, so the status goes back to
        // idle with no text and no warning.
        QTest::newRow("conflict") << raise(SyncAPIError::conflict(SyncDocument{})) << int(SyncStatus::Case::idle)
                                  << QString() << false << false;
        QTest::newRow("decoding") << raise(SyncAPIError::of(K::decoding)) << int(SyncStatus::Case::error)
                                  << u"The sync server sent something unreadable."_s << false << true;
        // This and the next two rows reach the user as the same message, whether the server
        // refused the token or there was no usable session to begin with.
        QTest::newRow("unauthorized") << raise(SyncAPIError::of(K::unauthorized)) << int(SyncStatus::Case::error)
                                      << expired << true << false;
        QTest::newRow("signed out") << raise(AuthError::of(AuthError::Kind::notSignedIn))
                                    << int(SyncStatus::Case::error) << expired << true << false;
        QTest::newRow("refresh refused") << raise(AuthError::of(AuthError::Kind::sessionExpired))
                                         << int(SyncStatus::Case::error) << expired << true << false;
        // Ends the session like the rows above, but keeps the error's own message, so the user is
        // not told to sign in again.
        QTest::newRow("blocked") << raise(AuthError::of(AuthError::Kind::accountBlocked))
                                 << int(SyncStatus::Case::error)
                                 << AuthError::of(AuthError::Kind::accountBlocked).message() << true << false;
        // Any other exception is shown with its own what() text.
        QTest::newRow("other") << raise(std::runtime_error("disk full")) << int(SyncStatus::Case::error)
                               << u"disk full"_s << false << true;
    }

    void failuresBecomeStatus() {
        QFETCH(std::function<void(SyncEngine&)>, fail);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, expires);
        QFETCH(bool, logged);
        // None of the rows expects this status, so each one proves that handle() really set a new
        // one.
        store().status = SyncStatus::syncing();
        // Leaves a dirty mark to look for at the end: it survives an ordinary failure and
        // disappears when the session ends.
        engine().noteChange(u"tasks"_s);
        if (logged) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Sync failed: "_s));
        else QTest::failOnWarning(QRegularExpression(u"."_s));
        fail(engine());
        QCOMPARE(int(store().status.kind()), status);
        QCOMPARE(store().status.errorText(), text);
        // The reason given for ending the session is the same text the status shows, and it is
        // reported exactly once.
        QCOMPARE(store().expiredReasons, expires ? QStringList{text} : QStringList{});
        // Ending the session stops the engine: its marks are gone.
        QCOMPARE(engine().state().dirty.isEmpty(), expires);
    }

private:
    void asyncRunRefusal(const QString& collection);
};

// pushOnce refuses synchronously, before its first suspension: run it to that point.
void TestSyncEngineMerge::asyncRunRefusal(const QString& collection) {
    // Lives in this function's frame and is written by the coroutine through a pointer. That holds
    // only because the refusal comes before any suspension, so the coroutine has finished by the
    // time this function returns.
    std::exception_ptr error;
    // Everything is passed as a parameter and nothing is captured: a coroutine copies its
    // parameters into its own frame, whereas captures belong to the lambda object.
    auto drive = [](SyncEngine* e, QString c, std::exception_ptr* out) -> QCoro::Task<> {
        try {
            co_await e->pushOnce(c, "[]", true);
        } catch (...) {
            *out = std::current_exception();
        }
    };
    // The task is not awaited. A QCoro task starts running when it is called, so the body has
    // already reached the throw and stored the exception here.
    drive(m_engine.get(), collection, &error);
    // Throws again in the caller's own context, where an ordinary catch can see it. If pushOnce
    // did not refuse, error is null and the function returns normally, which the calling test
    // counts as a failure.
    if (error) std::rethrow_exception(error);
}

QTEST_GUILESS_MAIN(TestSyncEngineMerge)
}  // namespace tst_SyncEngineMerge
#include "tst_SyncEngineMerge.moc"
