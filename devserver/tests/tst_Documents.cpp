// The document endpoints' rules the sync engine depends on, over real HTTP.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <sys/stat.h>

namespace tst_Documents {
using namespace Qt::StringLiterals;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// A signed-in user as the requests see one. auth() names device "mac-a" for every user, so a write
// whose body has no "deviceId" is stored under that name.
struct User {
    QByteArray access;
    Headers auth() const { return {{"Authorization", "Bearer " + access}, {"X-Device-Id", "mac-a"}}; }
};

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A missing or non-string value becomes an empty string and so an invalid date, which is why
// callers check isValid(). Qt reads fractions of a second in this format too.
QDateTime isoDate(const QJsonValue& v) { return QDateTime::fromString(v.toString(), Qt::ISODate); }

}  // namespace

class TestDocuments : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

    User signUp(const QString& email) {
        const auto reply =
            m_server.postJson(u"/_dev/users"_s, {{u"email"_s, email}, {u"password"_s, u"a long enough passphrase"_s}});
        // QCOMPARE cannot be used here: on failure it returns without a value, which this return
        // type does not allow. A failed sign-up therefore only warns and leaves an empty token,
        // and the caller's next checked request fails.
        if (reply.status != 201) qWarning("sign-up failed: %s", reply.body.constData());
        return {reply.json[u"accessToken"_s].toString().toUtf8()};
    }

    // Hands back the whole reply without checking it, because many callers expect a refusal. The
    // collection goes into the path as it is, with no escaping.
    DevServerProcess::Reply put(const User& u, const QString& collection, const QJsonObject& body) {
        return m_server.request("PUT", u"/v1/sync/"_s + collection, json(body), u.auth());
    }
    DevServerProcess::Reply get(const User& u, const QString& path, const Headers& extra = {}) {
        return m_server.request("GET", path, {}, u.auth() + extra);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // Qt Test runs this before every test function and before every row of a data-driven one, so
    // the malformed-write rows do not see each other's documents either.
    void init() {
        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
    }

    void writesMustNameTheCurrentVersion() {
        const User a = signUp(u"a@example.com"_s);
        // Nothing stored: a write without a base version creates version 1.
        auto r = put(a, u"tasks"_s, {{u"data"_s, QJsonArray{1, 2}}, {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json[u"version"_s].toInt(), 1);
        // The base names the version being replaced: 1 is stored and 1 is sent, so the write is
        // taken and the stored version becomes 2.
        r = put(a, u"tasks"_s, {{u"data"_s, QJsonArray{3}}, {u"deviceId"_s, u"mac-a"_s}, {u"baseVersion"_s, 1}});
        QCOMPARE(r.json[u"version"_s].toInt(), 2);

        // A stale base version, or none while a document exists: 409 with the stored document.
        for (const QJsonObject& stale :
             {QJsonObject{{u"data"_s, u"late"_s}, {u"deviceId"_s, u"mac-b"_s}, {u"baseVersion"_s, 1}},
              QJsonObject{{u"data"_s, u"late"_s}, {u"deviceId"_s, u"mac-b"_s}}}) {
            r = put(a, u"tasks"_s, stale);
            QCOMPARE(r.status, 409);
            QCOMPARE(r.json[u"error"_s].toString(), u"version_conflict"_s);
            // The refusal carries the stored document itself, so a client can merge and retry with
            // base version 2 without another read. Data [3] and device "mac-a" also show that the
            // refused "mac-b" write left nothing behind.
            const QJsonObject current = r.json[u"current"_s].toObject();
            QCOMPARE(current[u"collection"_s].toString(), u"tasks"_s);
            QCOMPARE(current[u"version"_s].toInt(), 2);
            QCOMPARE(current[u"data"_s], QJsonValue(QJsonArray{3}));
            QCOMPARE(current[u"deviceId"_s].toString(), u"mac-a"_s);
        }

        // Base version 0 on an empty collection is the first write; any other base has nothing to show.
        r = put(a, u"settings"_s, {{u"data"_s, QJsonObject{{u"hourHeight"_s, 56}}}, {u"baseVersion"_s, 5}});
        QCOMPARE(r.status, 409);
        // The key must be absent, not null: nothing is stored under "settings", so base version 5
        // conflicts with no document at all.
        QVERIFY(!r.json.toObject().contains(u"current"_s));
        r = put(a, u"settings"_s, {{u"data"_s, QJsonObject{{u"hourHeight"_s, 56}}}, {u"baseVersion"_s, 0}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json[u"version"_s].toInt(), 1);

        // Scalars and null are documents too, stored as sent.
        r = put(a, u"secrets"_s, {{u"data"_s, QJsonValue::Null}});
        QCOMPARE(r.status, 200);
        r = get(a, u"/v1/sync/secrets"_s);
        QCOMPARE(r.status, 200);
        // isNull() is true only for a real JSON null. Had the server dropped the member, the value
        // would be undefined and this would fail.
        QVERIFY(r.json[u"data"_s].isNull());
        // Without a "deviceId" in the body, the X-Device-Id header names the writer.
        QCOMPARE(r.json[u"deviceId"_s].toString(), u"mac-a"_s);
        // A collection never written answers 404, which keeps it apart from "secrets" above, where
        // a stored null answers 200.
        QCOMPARE(get(a, u"/v1/sync/accounts"_s).status, 404);
    }

    void fullReadAnswers304WhileNothingChanged() {
        const User a = signUp(u"a@example.com"_s);
        auto r = get(a, u"/v1/sync"_s);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json[u"documents"_s].toArray().size(), 0);
        // Even a user with no documents gets a tag. Without it, a new client could not ask cheaply
        // whether its first document has appeared.
        const QByteArray empty = r.header("ETag");
        QVERIFY(!empty.isEmpty());

        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, QJsonArray{}}}).status, 200);
        // The tag of the empty state must stop matching after the first write; otherwise the
        // client would be told 304 and never learn of the new document.
        r = get(a, u"/v1/sync"_s, {{"If-None-Match", empty}});
        QCOMPARE(r.status, 200);
        const QByteArray tag = r.header("ETag");
        QVERIFY(tag != empty);
        QCOMPARE(r.json[u"documents"_s].toArray().size(), 1);

        r = get(a, u"/v1/sync"_s, {{"If-None-Match", tag}});
        QCOMPARE(r.status, 304);
        QVERIFY(r.body.isEmpty());
        // The 304 repeats the tag, so a client that takes its tag from the latest answer keeps a
        // valid one.
        QCOMPARE(r.header("ETag"), tag);

        // A refused write changes nothing, so the tag still holds.
        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, QJsonArray{}}}).status, 409);
        QCOMPARE(get(a, u"/v1/sync"_s, {{"If-None-Match", tag}}).status, 304);

        // "*" matches only a user who has stored something.
        QCOMPARE(get(a, u"/v1/sync"_s, {{"If-None-Match", "*"}}).status, 304);
        // The second user has stored nothing, so "*" finds nothing to match and the full, empty
        // list comes back with 200 instead of 304.
        const User b = signUp(u"b@example.com"_s);
        r = get(b, u"/v1/sync"_s, {{"If-None-Match", "*"}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json[u"documents"_s].toArray().size(), 0);
    }

    // Every client must be able to read back what is stored: documents nest at most 128 deep.
    void documentsNestAtMost128Deep() {
        const User a = signUp(u"a@example.com"_s);
        const auto nested = [](int depth) {
            // Only the arrays inside "data" are counted, not the body's own object: nested(2)
            // gives {"data":[[]],"deviceId":"mac-a"}, which is 2 deep.
            return "{\"data\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + ",\"deviceId\":\"mac-a\"}";
        };
        QCOMPARE(m_server.request("PUT", u"/v1/sync/tasks"_s, nested(128), a.auth()).status, 200);
        // 129 is the first depth past the limit. The writes go to "settings", which is still
        // empty, so the final count of one document shows that none of them was stored.
        for (const int depth : {129, 1023}) {
            const auto r = m_server.request("PUT", u"/v1/sync/settings"_s, nested(depth), a.auth());
            QCOMPARE(r.status, 400);
            QVERIFY(r.json[u"error"_s].isString());
        }
        const auto all = get(a, u"/v1/sync"_s);
        QCOMPARE(all.status, 200);
        QCOMPARE(all.json[u"documents"_s].toArray().size(), 1);
    }

    // Text a client cannot have meant (lone surrogates) is refused, never stored as "?".
    void invalidUnicodeIsRefused() {
        const User a = signUp(u"a@example.com"_s);
        const auto r =
            m_server.request("PUT", u"/v1/sync/tasks"_s, R"({"data":["ok\ud800"],"deviceId":"mac-a"})", a.auth());
        QCOMPARE(r.status, 400);
        const auto signup = m_server.request(
            "POST", u"/v1/auth/signup"_s,
            R"({"email":"x\udc00y@example.com","password":"a long enough passphrase","deviceId":"d"})");
        QCOMPARE(signup.status, 400);
        // Here the bad text is a raw byte: 0xff never occurs in UTF-8. The string is not a raw
        // literal, so that \xff becomes that one byte; the "@" after it ends the hex escape.
        QCOMPARE(m_server.request("POST", u"/v1/auth/signup"_s, "{\"email\":\"x\xff@example.com\"}").status, 400);
        QCOMPARE(get(a, u"/v1/sync/tasks"_s).status, 404);
        // The scheme's name in any case.
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "bearer " + a.access}}).status, 200);
        // Two spaces before the token are accepted as well as the capitals.
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "BEARER  " + a.access}}).status, 200);
    }

    void documentsOver2MBAre413() {
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, u"small"_s}}).status, 200);
        const QString big(2 * 1024 * 1024, u'x');  // with its quotes, just over the limit
        // The string is 2,097,152 characters and its quotes make 2,097,154 bytes, two over 2 MiB.
        // The base version is right, so size is the only reason to refuse it.
        auto r = put(a, u"tasks"_s, {{u"data"_s, big}, {u"baseVersion"_s, 1}});
        QCOMPARE(r.status, 413);
        QCOMPARE(r.json[u"error"_s].toString(), u"payload_too_large"_s);
        r = get(a, u"/v1/sync/tasks"_s);
        QCOMPARE(r.json[u"version"_s].toInt(), 1);
        QCOMPARE(r.json[u"data"_s].toString(), u"small"_s);
        // Just under the limit is fine.
        const QString fits(2 * 1024 * 1024 - 2, u'y');
        // Base version 1 still fits, because the refused write did not advance the version.
        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, fits}, {u"baseVersion"_s, 1}}).status, 200);
    }

    void updatedAtStrictlyIncreases() {
        const User a = signUp(u"a@example.com"_s);
        QDateTime previous;
        for (int version = 0; version < 5; ++version) {
            QJsonObject body{{u"data"_s, version}};
            // The loop counter equals the stored version at this point: the first pass stores
            // version 1, so the pass with version 1 sends base version 1. The first write sends
            // none, as nothing exists yet.
            if (version > 0) body.insert(u"baseVersion"_s, version);
            const auto r = put(a, u"tasks"_s, body);
            QCOMPARE(r.status, 200);
            const QDateTime at = isoDate(r.json[u"updatedAt"_s]);
            QVERIFY(at.isValid());
            // The comparison is strict, so writes that follow each other within one tick of the
            // clock must still get different times.
            if (previous.isValid()) QVERIFY2(at > previous, qPrintable(at.toString(Qt::ISODate)));
            previous = at;
        }
        // A later read must give the time that the last write was answered with, not the time of
        // reading.
        QCOMPARE(isoDate(get(a, u"/v1/sync/tasks"_s).json[u"updatedAt"_s]), previous);
    }

    void usersNeverSeeEachOthersDocuments() {
        const User a = signUp(u"a@example.com"_s);
        const User b = signUp(u"b@example.com"_s);
        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, u"a's tasks"_s}}).status, 200);

        QCOMPARE(get(b, u"/v1/sync"_s).json[u"documents"_s].toArray().size(), 0);
        QCOMPARE(get(b, u"/v1/sync/tasks"_s).status, 404);
        // B's first write is B's own version 1; A's document is untouched.
        auto r = put(b, u"tasks"_s, {{u"data"_s, u"b's tasks"_s}});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json[u"version"_s].toInt(), 1);
        QCOMPARE(get(a, u"/v1/sync/tasks"_s).json[u"data"_s].toString(), u"a's tasks"_s);
        QCOMPARE(get(b, u"/v1/sync/tasks"_s).json[u"data"_s].toString(), u"b's tasks"_s);

        // No token, or a made-up one, reads nothing.
        QCOMPARE(m_server.request("GET", u"/v1/sync"_s).status, 401);
        const User forged{"not-a-token"};
        // An unknown token gets 401 where a signed-in user without the document gets 404, so the
        // token is judged before any document is looked up.
        QCOMPARE(get(forged, u"/v1/sync/tasks"_s).status, 401);
    }

    // Each row is sent while "tasks" stands at version 1. Rows with base version 1 would otherwise
    // be good writes, so the refusal must come from the one thing that is wrong in them.
    void malformedWritesChangeNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("not json") << u"/v1/sync/tasks"_s << QByteArray("{\"data\": [1,") << 400;
        QTest::newRow("array body") << u"/v1/sync/tasks"_s << QByteArray("[{\"data\": 1}]") << 400;
        QTest::newRow("no data") << u"/v1/sync/tasks"_s << QByteArray(R"({"baseVersion": 1})") << 400;
        // A number is required: text is refused even though it begins with the right version, 1.
        QTest::newRow("base version as sql")
            << u"/v1/sync/tasks"_s << QByteArray(R"({"data": 1, "baseVersion": "1 OR 1=1"})") << 400;
        QTest::newRow("negative base") << u"/v1/sync/tasks"_s << QByteArray(R"({"data": 1, "baseVersion": -1})") << 400;
        QTest::newRow("fractional base") << u"/v1/sync/tasks"_s << QByteArray(R"({"data": 1, "baseVersion": 1.5})")
                                         << 400;
        QTest::newRow("device id a number")
            << u"/v1/sync/tasks"_s << QByteArray(R"({"data": 1, "baseVersion": 1, "deviceId": 7})") << 400;
        // %3B is ";" and %20 a space, so the decoded name is tasks'; DROP TABLE documents;--. It
        // must count as just another unknown collection.
        QTest::newRow("collection as sql") << u"/v1/sync/tasks'%3B%20DROP%20TABLE%20documents%3B--"_s
                                           << QByteArray(R"({"data": 1, "baseVersion": 1})") << 404;
        QTest::newRow("unknown collection") << u"/v1/sync/changesX"_s << QByteArray(R"({"data": 1})") << 404;
    }
    void malformedWritesChangeNothing() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(put(a, u"tasks"_s, {{u"data"_s, QJsonObject{{u"kept"_s, true}}}}).status, 200);
        // This tag covers all of the user's documents, so the 304 after the bad write rules out a
        // change in any collection, not only in "tasks".
        const QByteArray tag = get(a, u"/v1/sync"_s).header("ETag");

        const auto r = m_server.request("PUT", path, body, a.auth());
        QCOMPARE(r.status, status);
        QVERIFY2(r.json[u"error"_s].isString() && r.json[u"message"_s].isString(), r.body.constData());

        QCOMPARE(get(a, u"/v1/sync"_s, {{"If-None-Match", tag}}).status, 304);
        const auto stored = get(a, u"/v1/sync/tasks"_s);
        QCOMPARE(stored.json[u"version"_s].toInt(), 1);
        QCOMPARE(stored.json[u"data"_s], QJsonValue(QJsonObject{{u"kept"_s, true}}));
    }

    // The "secrets" document never reaches the disk or the request log in the clear.
    void secretsAreSealedAtRest() {
        // One folder serves four server runs in turn: the first stores, the second reads back, the
        // third lacks the key and the fourth has a different one. It is declared first so that it
        // outlives them.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray secret = "secret-marker-7f3a91";
        const QByteArray plain = "task-marker-9c1b27";
        // Kept outside the block because the later runs use the same token, which shows that
        // sign-ins survive a restart too.
        QByteArray access;
        {
            DevServerProcess server;
            QVERIFY(server.start(dir.path()));
            const auto user = server.postJson(u"/_dev/users"_s, {{u"email"_s, u"a@example.com"_s}});
            access = user.json[u"accessToken"_s].toString().toUtf8();
            const User a{access};
            // The number of the last request before the writes. Asking the log for what came after
            // it makes the "secrets" write the first entry, which the check on index 0 relies on.
            const qint64 since = server.request("GET", u"/_dev/requests"_s).json[u"last"_s].toInteger();
            QCOMPARE(
                server.request("PUT", u"/v1/sync/secrets"_s, R"({"data":{"slackToken":")" + secret + R"("}})", a.auth())
                    .status,
                200);
            QCOMPARE(server.request("PUT", u"/v1/sync/tasks"_s, R"({"data":[")" + plain + R"("]})", a.auth()).status,
                     200);
            const auto read = server.request("GET", u"/v1/sync/secrets"_s, {}, a.auth());
            QCOMPARE(read.json[u"data"_s][u"slackToken"_s].toString().toUtf8(), secret);

            const auto log = server.request("GET", u"/_dev/requests?since="_s + QString::number(since));
            // By now the secret has travelled both ways, in the write and in the answer to the
            // read, and neither may have left it in the log.
            QVERIFY(!log.body.contains(secret));
            const QJsonObject put = log.json[u"requests"_s][0].toObject();
            QCOMPARE(put[u"path"_s].toString(), u"/v1/sync/secrets"_s);
            QCOMPARE(put[u"body"_s].toString(), u"[redacted]"_s);
            QCOMPARE(put[u"bodyRedacted"_s], QJsonValue(true));
            // The "tasks" text does appear, so the log records bodies and the secret's absence is
            // due to redaction.
            QVERIFY(log.body.contains(plain));
            QCOMPARE(server.stop(), 0);
            // Read only after the process has ended, so what it prints while stopping is searched
            // as well.
            QVERIFY(!server.process().readAllStandardOutput().contains(secret));
        }

        QFile key(dir.filePath(u"secrets.key"_s));
        // size() works on a file that is not open and gives 0 for a missing one, so this also
        // checks that the key exists.
        QCOMPARE(key.size(), 32);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(key.fileName()).constData(), &st), 0);
        // The mask drops the file-type bits: a regular file's 0100600 becomes 0600.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QByteArray disk;
        // The wildcard takes in the files SQLite keeps beside the database, such as a journal or
        // write-ahead log, where recently written text may still sit.
        for (const QString& name : QDir(dir.path()).entryList({u"devserver.sqlite3*"_s}, QDir::Files)) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            disk += f.readAll();
        }
        QVERIFY(disk.contains(plain));  // the search does find stored text
        QVERIFY(!disk.contains(secret));

        // The key file opens it again after a restart.
        {
            DevServerProcess again;
            QVERIFY(again.start(dir.path()));
            const auto read = again.request("GET", u"/v1/sync/secrets"_s, {}, User{access}.auth());
            QCOMPARE(read.status, 200);
            QCOMPARE(read.json[u"data"_s][u"slackToken"_s].toString().toUtf8(), secret);
        }

        // Without its key file the server does not start (a new key would make the secrets unreadable).
        QVERIFY(QFile::rename(dir.filePath(u"secrets.key"_s), dir.filePath(u"secrets.key.kept"_s)));
        {
            DevServerProcess keyless;
            QVERIFY(!keyless.start(dir.path()));
            // start() may give up before the process has ended, so this waits for the exit. The
            // result is not checked, since waiting on a process that has already ended returns
            // false; the state on the next line decides.
            keyless.process().waitForFinished(10000);
            QCOMPARE(keyless.process().state(), QProcess::NotRunning);
            QCOMPARE(keyless.process().exitCode(), 1);
            // The failed start must not leave a new key behind, or the next start would succeed
            // with a key that cannot open the stored secrets.
            QVERIFY(!QFile::exists(dir.filePath(u"secrets.key"_s)));
        }

        // Under another key the secrets do not read: the other documents still come, the
        // unreadable one is named, and there is no tag to hold on to.
        QFile other(dir.filePath(u"secrets.key"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // The length is right, 32 bytes, so the server accepts the file and starts. The mismatch
        // shows only when a sealed document is opened.
        other.write(QByteArray(32, 'k'));
        // Closing writes out the buffered bytes; the server must not find an empty key file.
        other.close();
        DevServerProcess wrongKey;
        QVERIFY(wrongKey.start(dir.path()));
        const auto all = wrongKey.request("GET", u"/v1/sync"_s, {}, User{access}.auth());
        QCOMPARE(all.status, 200);
        const QJsonArray documents = all.json[u"documents"_s].toArray();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()[u"collection"_s].toString(), u"tasks"_s);
        QCOMPARE(all.json[u"unreadable"_s].toArray(), QJsonArray{u"secrets"_s});
        // With a tag, a client could go on being told 304 for this partial list and take it for
        // complete.
        QVERIFY(all.header("ETag").isEmpty());
        // Not 404, which would tell the client that there are no secrets and that it may write the
        // first version.
        QCOMPARE(wrongKey.request("GET", u"/v1/sync/secrets"_s, {}, User{access}.auth()).status, 500);
    }

    // The data folder and everything in it are its owner's alone, old files included.
    void dataFilesArePrivate() {
        QTemporaryDir dir;
        {
            DevServerProcess first;
            QVERIFY(first.start(dir.path()));
            QCOMPARE(first.postJson(u"/_dev/users"_s, {{u"email"_s, u"a@example.com"_s}}).status, 201);
            QCOMPARE(first.stop(), 0);
        }
        // A failed stat gives 07777, which no result masked with 0777 can equal, so a missing file
        // fails the comparison instead of passing unnoticed.
        const auto mode = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(07777);
        };
        // As an older version left them.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(dir.filePath(u"devserver.sqlite3"_s)).constData(), 0644);
        // This server is left running while the modes are read, so files that exist only during a
        // run are checked too.
        DevServerProcess again;
        QVERIFY(again.start(dir.path()));
        QCOMPARE(again.postJson(u"/_dev/users"_s, {{u"email"_s, u"b@example.com"_s}}).status, 201);
        QCOMPARE(mode(dir.path()), mode_t(0700));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Without this, an empty or incomplete listing would let the loop below pass having
        // checked little or nothing.
        QVERIFY(files.contains(u"devserver.sqlite3"_s) && files.contains(u"control-secret"_s));
        for (const QString& name : files) QCOMPARE(mode(dir.filePath(name)), mode_t(0600));
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
}  // namespace tst_Documents
#include "tst_Documents.moc"
