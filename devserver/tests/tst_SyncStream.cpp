// The sync event stream as the client reads it: raw server-sent-event bytes over real HTTP.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace tst_SyncStream {
using namespace Qt::StringLiterals;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// One sign-in on one device. Two sessions can belong to the same user, sharing userId and email
// while tokens and device differ. The refresh token is kept for signing out.
struct Session {
    QString userId;
    QString email;
    QByteArray access;
    QByteArray refresh;
    QByteArray device;
    Headers auth() const { return {{"Authorization", "Bearer " + access}, {"X-Device-Id", device}}; }
};

// One open GET /v1/sync/stream, its bytes kept raw and split into events as they come.
class EventStream {
public:
    // data is an empty object when the event's data isn't a JSON object, so a malformed payload
    // shows up in the comparisons and not as a parse error.
    struct Event {
        QString name;
        QJsonObject data;
    };

    // Returns before anything has arrived. The reply's signals need a running event loop, so a
    // test must wait through waitForEvents() or QTRY_VERIFY before it looks at the results. The
    // handlers capture this, so the object has to stay where it was built.
    EventStream(const QUrl& base, const Session& s) {
        QNetworkRequest req(QUrl(base.toString() + u"/v1/sync/stream"_s));
        req.setRawHeader("Authorization", "Bearer " + s.access);
        req.setRawHeader("Accept", "text/event-stream");
        req.setRawHeader("X-Device-Id", s.device);
        m_reply.reset(m_nam.get(req));
        QObject::connect(m_reply.get(), &QNetworkReply::readyRead, [this] { read(); });
        QObject::connect(m_reply.get(), &QNetworkReply::finished, [this] {
            // Takes in the last bytes before the flag is set, so whoever sees finished() also sees
            // every complete event.
            read();
            m_finished = true;
        });
    }
    // Disconnecting comes first because abort() emits finished() at once, which would run the
    // handler on an object that is being destroyed.
    ~EventStream() {
        m_reply->disconnect();
        if (!m_finished) m_reply->abort();
    }

    // 0 until the response headers have arrived, so it should be read only after an event or the
    // end of the stream.
    int status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    QByteArray contentType() const { return m_reply->rawHeader("Content-Type"); }
    bool finished() const { return m_finished; }
    // Every byte received, including the comments that the parser drops; the tests use it to check
    // the exact framing.
    const QByteArray& raw() const { return m_raw; }
    const QList<Event>& events() const { return m_events; }

private:
    // Parses whatever has arrived, however the network cut it. Only complete lines are taken, and
    // the rest waits in m_pending. If the bytes stop after "event: hello\nda", m_name is "hello"
    // and "da" stays until the next call completes the line.
    void read() {
        const QByteArray bytes = m_reply->readAll();
        m_raw += bytes;
        m_pending += bytes;
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line.isEmpty()) {
                // A blank line ends an event. Without a name there is nothing to add, which is the
                // case for the blank line after a keep-alive comment.
                if (!m_name.isEmpty()) m_events.append({m_name, QJsonDocument::fromJson(m_data).object()});
                m_name.clear();
                m_data.clear();
            } else if (line.startsWith("event:")) {
                m_name = QString::fromUtf8(line.mid(6)).trimmed();
            } else if (line.startsWith("data:")) {
                // Several data lines are joined into one payload. Lines that match no branch, such
                // as ": ping", are dropped.
                m_data += line.mid(5).trimmed();
            }
        }
    }

    QNetworkAccessManager m_nam;
    // The manager is the reply's parent and would delete it too. Declared after the manager, the
    // reply is destroyed first and leaves its parent, so it is deleted once.
    std::unique_ptr<QNetworkReply> m_reply;
    QByteArray m_raw, m_pending, m_data;
    QString m_name;
    QList<Event> m_events;
    bool m_finished = false;
};

// An upper bound and not a delay: each wait ends as soon as its condition holds.
constexpr int kWaitMs = 10000;

}  // namespace

// Each test opens real streams and first waits for one event, the greeting. From then on the
// server knows the stream and can't miss it when it announces something, and what a test causes
// starts at index 1. One server serves all tests except stopsCleanlyWithStreamsOpen().
class TestSyncStream : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

    // The passphrase is the one signIn() sends, so the two must be changed together.
    Session signUp(const QString& email, const QByteArray& device) {
        const auto r = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, email},
                                                            {u"password"_s, u"a long enough passphrase"_s},
                                                            {u"deviceId"_s, QString::fromUtf8(device)}});
        if (r.status != 201) qWarning("sign-up failed: %s", r.body.constData());
        return {r.json[u"user"_s][u"id"_s].toString(), email, r.json[u"accessToken"_s].toString().toUtf8(),
                r.json[u"refreshToken"_s].toString().toUtf8(), device};
    }

    // A second sign-in of the same user from another device.
    Session signIn(const Session& user, const QByteArray& device) {
        // Only the tokens and the device are new; the user's id and email are copied from the
        // given session.
        const auto r = m_server.postJson(u"/v1/auth/login"_s, {{u"email"_s, user.email},
                                                               {u"password"_s, u"a long enough passphrase"_s},
                                                               {u"deviceId"_s, QString::fromUtf8(device)}});
        if (r.status != 200) qWarning("sign-in failed: %s", r.body.constData());
        return {user.userId, user.email, r.json[u"accessToken"_s].toString().toUtf8(),
                r.json[u"refreshToken"_s].toString().toUtf8(), device};
    }

    // Returns the number of streams reached. A refusal comes back as the negative status, for
    // example -404, so it can't be taken for a count, not even for 0. The user is addressed by id,
    // so the session passed in does not choose a device.
    int emitTo(const Session& s, const QString& event, const QJsonObject& data) {
        const auto r =
            m_server.postJson(u"/_dev/stream/emit"_s, {{u"user"_s, s.userId}, {u"event"_s, event}, {u"data"_s, data}});
        return r.status == 200 ? r.json[u"delivered"_s].toInt() : -r.status;
    }

    // Runs the event loop until the stream holds `count` events (or ends, or time runs out).
    static bool waitForEvents(const EventStream& s, qsizetype count) {
        // qWait() runs the event loop, and without it the stream would receive nothing. The result
        // depends on the count alone, so a stream that ended after sending enough still passes.
        QDeadlineTimer deadline(kWaitMs);
        while (s.events().size() < count && !s.finished() && !deadline.hasExpired()) QTest::qWait(5);
        return s.events().size() >= count;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init() {
        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
    }

    void helloCarriesTheFeedCursor() {
        const Session a = signUp(u"a@example.com"_s, "mac-a");
        const QJsonArray items{
            QJsonObject{{u"collection"_s, u"events"_s}, {u"itemId"_s, u"a|1"_s}, {u"data"_s, QJsonObject{}}},
            QJsonObject{{u"collection"_s, u"events"_s}, {u"itemId"_s, u"a|2"_s}, {u"data"_s, QJsonObject{}}}};
        // Two changes before connecting put the cursor at 2, so the greeting has to carry the real
        // position and not just a starting 0.
        QCOMPARE(m_server.postJson(u"/_dev/feed"_s, {{u"user"_s, a.email}, {u"items"_s, items}}).status, 200);

        EventStream s(m_server.baseUrl(), a);
        QVERIFY(waitForEvents(s, 1));
        QCOMPARE(s.status(), 200);
        QCOMPARE(s.contentType(), "text/event-stream");
        // Compares bytes because the parser is lenient: it would also accept other spacing or a
        // comment ahead of the greeting.
        QVERIFY(s.raw().startsWith("event: hello\ndata: {\"cursor\":\"2\"}\n\n"));
        QCOMPARE(s.events().first().data[u"cursor"_s].toString(), u"2"_s);

        // A feed change names its collection and carries the new cursor.
        QCOMPARE(m_server
                     .postJson(u"/_dev/feed"_s, {{u"user"_s, a.email},
                                                 {u"collection"_s, u"calendarSources"_s},
                                                 {u"itemId"_s, u"a|primary"_s},
                                                 {u"data"_s, QJsonObject{{u"id"_s, u"primary"_s}}}})
                     .status,
                 200);
        QVERIFY(waitForEvents(s, 2));
        QCOMPARE(s.events()[1].name, u"changes"_s);
        // Compares the whole object, so an extra key would fail. Unlike a document write, this
        // change has no "origin".
        QCOMPARE(s.events()[1].data,
                 (QJsonObject{{u"cursor"_s, u"3"_s}, {u"collections"_s, QJsonArray{u"calendarSources"_s}}}));

        // A dead token is refused before any event.
        Session wrong = a;
        wrong.access = "not-a-token";
        EventStream refused(m_server.baseUrl(), wrong);
        // A refused request ends by itself, so the test waits for the end and not for an event.
        QTRY_VERIFY_WITH_TIMEOUT(refused.finished(), kWaitMs);
        QCOMPARE(refused.status(), 401);
        QVERIFY(refused.events().isEmpty());
    }

    // A change of the user's assistant state is announced like a feed change, naming "assistant".
    void assistantChangesAreAnnounced() {
        const Session a = signUp(u"a@example.com"_s, "mac-a");
        EventStream s(m_server.baseUrl(), a);
        QVERIFY(waitForEvents(s, 1));
        const QJsonArray actions{QJsonObject{{u"id"_s, u"p1"_s},
                                             {u"kind"_s, u"create_task"_s},
                                             {u"scope"_s, u"shared"_s},
                                             {u"status"_s, u"proposed"_s},
                                             {u"payload"_s, QJsonObject{{u"title"_s, u"Plan"_s}}}}};
        QCOMPARE(m_server
                     .postJson(u"/_dev/assistant/actions"_s,
                               {{u"user"_s, a.email}, {u"date"_s, u"2026-05-13"_s}, {u"actions"_s, actions}})
                     .status,
                 200);
        QVERIFY(waitForEvents(s, 2));
        QCOMPARE(s.events()[1].name, u"changes"_s);
        // The cursor stays "0": assistant state is announced on the stream but adds nothing to the
        // change feed.
        QCOMPARE(s.events()[1].data,
                 (QJsonObject{{u"cursor"_s, u"0"_s}, {u"collections"_s, QJsonArray{u"assistant"_s}}}));
    }

    void documentWritesReachTheUsersDevicesOnly() {
        const Session macA = signUp(u"a@example.com"_s, "mac-a");
        const Session macB = signIn(macA, "mac-b");
        const Session other = signUp(u"b@example.com"_s, "mac-c");
        EventStream streamA(m_server.baseUrl(), macA), streamB(m_server.baseUrl(), macB),
            streamOther(m_server.baseUrl(), other);
        // All three must be connected before the write, or a stream might open too late to hear of
        // it.
        QVERIFY(waitForEvents(streamA, 1));
        QVERIFY(waitForEvents(streamB, 1));
        QVERIFY(waitForEvents(streamOther, 1));

        const QByteArray body = R"({"data":[{"title":"Buy milk"}],"deviceId":"mac-a"})";
        QCOMPARE(m_server.request("PUT", u"/v1/sync/tasks"_s, body, macA.auth()).status, 200);
        // The cursor is "0" here as well, since writing a document doesn't move the feed. "origin"
        // is the id of the writing device.
        const QJsonObject expected{{u"cursor"_s, u"0"_s},
                                   {u"collections"_s, QJsonArray{u"tasks"_s}},
                                   {u"origin"_s, u"mac-a"_s}};
        QVERIFY(waitForEvents(streamB, 2));
        QCOMPARE(streamB.events()[1].name, u"changes"_s);
        QCOMPARE(streamB.events()[1].data, expected);
        // The writer hears it too and knows itself by "origin".
        QVERIFY(waitForEvents(streamA, 2));
        QCOMPARE(streamA.events()[1].data, expected);

        // A refused write announces nothing: the next thing device B hears is a marker.
        QCOMPARE(m_server.request("PUT", u"/v1/sync/tasks"_s, body, macB.auth()).status, 409);
        // Reaches both devices although macA is passed. The marker proves silence without a
        // timeout: events come in order, so an announcement of the refused write would sit at
        // index 2 in its place.
        QCOMPARE(emitTo(macA, u"marker"_s, {{u"n"_s, 1}}), 2);
        QVERIFY(waitForEvents(streamB, 3));
        QCOMPARE(streamB.events()[2].name, u"marker"_s);

        // The other user heard nothing but their own marker.
        QCOMPARE(emitTo(other, u"marker"_s, {{u"n"_s, 2}}), 1);
        // Index 1 follows the greeting directly, so anything leaked from the first user's write
        // would be found there.
        QVERIFY(waitForEvents(streamOther, 2));
        QCOMPARE(streamOther.events()[1].name, u"marker"_s);
        QCOMPARE(streamOther.events()[1].data[u"n"_s].toInt(), 2);
    }

    void oneStreamPerDevice() {
        const Session a = signUp(u"a@example.com"_s, "mac-a");
        EventStream first(m_server.baseUrl(), a);
        QVERIFY(waitForEvents(first, 1));
        // The same session and so the same device id, which is what makes this a replacement. With
        // another device id both streams would stay open, as in
        // documentWritesReachTheUsersDevicesOnly().
        EventStream second(m_server.baseUrl(), a);
        QVERIFY(waitForEvents(second, 1));
        // The newer stream of a device replaces the older one, which ends cleanly.
        QTRY_VERIFY_WITH_TIMEOUT(first.finished(), kWaitMs);
        QCOMPARE(first.status(), 200);
        // Sent only after the first stream has ended, so the count of 1 is the newer stream alone.
        QCOMPARE(emitTo(a, u"marker"_s, {}), 1);
        QVERIFY(waitForEvents(second, 2));
        // Guards against the older stream's end taking its replacement down with it.
        QVERIFY(!second.finished());

        // A reset forgets every user, so their streams end.
        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        QTRY_VERIFY_WITH_TIMEOUT(second.finished(), kWaitMs);
    }

    void keepAliveComments() {
        // Set before the stream opens, so that two pings come well within the waiting time.
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"streamPingMs"_s, 50}}).status, 200);
        const Session a = signUp(u"a@example.com"_s, "mac-a");
        EventStream s(m_server.baseUrl(), a);
        // The leading blank line closes whatever came before, then two pings must follow with
        // nothing between them.
        QTRY_VERIFY_WITH_TIMEOUT(s.raw().contains("\n\n: ping\n\n: ping\n\n"), kWaitMs);
        QCOMPARE(s.events().size(), 1);  // comments are no events
        QVERIFY(!s.finished());
    }

    void signOutEndsThatSessionsStream() {
        const Session macA = signUp(u"a@example.com"_s, "mac-a");
        const Session macB = signIn(macA, "mac-b");
        EventStream streamA(m_server.baseUrl(), macA), streamB(m_server.baseUrl(), macB);
        QVERIFY(waitForEvents(streamA, 1));
        QVERIFY(waitForEvents(streamB, 1));

        // The refresh token in the body names the session to end; no access token is sent.
        QCOMPARE(m_server.postJson(u"/v1/auth/logout"_s, {{u"refreshToken"_s, QString::fromUtf8(macA.refresh)}}).status,
                 204);
        QTRY_VERIFY_WITH_TIMEOUT(streamA.finished(), kWaitMs);
        // The marker goes to the user, whose only stream left is macB's. Signing out one session
        // leaves the other alone.
        QCOMPARE(emitTo(macA, u"marker"_s, {}), 1);
        QVERIFY(waitForEvents(streamB, 2));
        QVERIFY(!streamB.finished());

        // The access token of the ended session is dead too, so the client can't reconnect with
        // it.
        EventStream again(m_server.baseUrl(), macA);
        QTRY_VERIFY_WITH_TIMEOUT(again.finished(), kWaitMs);
        QCOMPARE(again.status(), 401);
    }

    void stopsCleanlyWithStreamsOpen() {
        // A server of its own, because stopping the shared one would break the tests that follow.
        DevServerProcess server;
        QVERIFY(server.start());
        const auto r = server.postJson(u"/_dev/users"_s, {{u"email"_s, u"a@example.com"_s}});
        Session a{r.json[u"user"_s][u"id"_s].toString(),
                  u"a@example.com"_s,
                  r.json[u"accessToken"_s].toString().toUtf8(),
                  {},
                  "mac-a"};
        // Same token, other device id: streams are replaced per device and not per token, so both
        // stay open.
        Session b = a;
        b.device = "mac-b";
        EventStream streamA(server.baseUrl(), a), streamB(server.baseUrl(), b);
        QVERIFY(waitForEvents(streamA, 1));
        QVERIFY(waitForEvents(streamB, 1));
        // The server has to stop with 0 while both clients are still connected, without waiting
        // for them to leave.
        QCOMPARE(server.stop(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(streamA.finished() && streamB.finished(), kWaitMs);
    }

    void controlEmitChecksItsInput() {
        const Session a = signUp(u"a@example.com"_s, "mac-a");
        // Posts the body unchanged, so that it can be incomplete, and returns the bare status.
        const auto emitRaw = [&](const QJsonObject& body) {
            return m_server.postJson(u"/_dev/stream/emit"_s, body).status;
        };
        QCOMPARE(emitRaw({{u"user"_s, u"nobody@example.com"_s}, {u"event"_s, u"x"_s}, {u"data"_s, QJsonObject{}}}),
                 404);
        // A line break in the name would end the "event:" line early and turn the rest into a line
        // of its own in the stream.
        QCOMPARE(emitRaw({{u"user"_s, a.email}, {u"event"_s, u"two\nlines"_s}, {u"data"_s, QJsonObject{}}}), 400);
        QCOMPARE(emitRaw({{u"user"_s, a.email}, {u"event"_s, u""_s}, {u"data"_s, QJsonObject{}}}), 400);
        // "data" is required even when there is nothing to say; an empty object will do, as
        // emitTo() sends below.
        QCOMPARE(emitRaw({{u"user"_s, a.email}, {u"event"_s, u"x"_s}}), 400);
        // Nobody listening is not an error.
        QCOMPARE(emitTo(a, u"assistant"_s, {}), 0);
    }
};

QTEST_GUILESS_MAIN(TestSyncStream)
}  // namespace tst_SyncStream
#include "tst_SyncStream.moc"
