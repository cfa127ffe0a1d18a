// The Slack client against the stand-in's Slack and, for answers the
// stand-in never gives, a small local server: the reacted messages of the
// new workspace's fixture with the page limit and the end-of-listing flag,
// names and links, posting and scheduling, and the envelope's error codes.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Models/SlackConnection.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Slack/SlackAPI.h"
#include "Services/Slack/SlackAuth.h"
#include "Support/AppPaths.h"
#include "WorkToolWorld.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_SlackClient {
using namespace Qt::StringLiterals;

namespace {

// Returns the first match in list order, or nullptr. The pointer leads into the caller's list, so
// the callers keep the result of reactedMessages() in a named variable for as long as they use it.
const SlackAPI::SavedMessage* byText(const QList<SlackAPI::SavedMessage>& messages, const QString& start) {
    for (const SlackAPI::SavedMessage& m : messages)
        if (m.text.startsWith(start)) return &m;
    return nullptr;
}

}  // namespace

class TestSlackClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One server process serves the whole class, while init() makes a new World on it for each
    // test and data row. Declared before m_world, it is also destroyed after it.
    DevServerProcess m_server;
    std::unique_ptr<worktools::World> m_world;
    QString m_token;

    worktools::World& w() { return *m_world; }
    QUrl base() { return w().root(u"/_sim/slack/api/"_s); }
    // Builds a new client on each call, so no client state carries over from one step of a test to
    // the next.
    SlackAPI api() { return SlackAPI(m_token, base()); }
    // The external id is the team's id, a bar and the user's id: "T1|U1" gives "T1" here and "U1"
    // in me().
    QString team() { return w().connection.externalId.section(u'|', 0, 0); }
    QString me() { return w().connection.externalId.section(u'|', 1); }
    QJsonObject stored() {
        return m_server
            .request("GET",
                     u"/_dev/sim/slack/messages?externalId="_s + QUrl::toPercentEncoding(w().connection.externalId))
            .json.toObject();
    }
    QJsonObject lastPostBody(const QString& method) {
        // With no such request recorded the result is an empty object, so the caller's comparison
        // fails instead of last() being called on an empty list.
        const QList<QJsonObject> posts = w().requests(u"/_sim/slack/api/"_s + method);
        return posts.isEmpty() ? QJsonObject() : worktools::World::bodyOf(posts.last());
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips the whole class, not just forConnection(), the test that
        // stores tokens in the Keychain.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        m_world = std::make_unique<worktools::World>(m_server, u"slack"_s, u"ann@acme.example"_s);
        m_token = w().connection.accessToken;
        QVERIFY(!m_token.isEmpty());
    }

    // Runs after a failed test too, so the World goes while m_server is still there.
    void cleanup() { m_world.reset(); }

    // The fixture's messages the user reacted to, newest first; things that are
    // not messages are skipped; a bot's post has no author and no link.
    void readsTheReactedMessages() {
        const SlackAPI::ReactedMessages read = asynctest::run(api().reactedMessages(10));
        QVERIFY(read.complete);
        QCOMPARE(read.messages.size(), 8);
        const SlackAPI::SavedMessage* bot = byText(read.messages, u"Nightly build failed"_s);
        QVERIFY(bot);
        // A missing author comes back as an empty string, a missing link as an unset optional.
        QCOMPARE(bot->authorId, QString());
        QVERIFY(!bot->permalink);
        QCOMPARE(bot->emoji, QStringList{u"bookmark"_s});

        // The bookmark is a colleague's, the user's own reaction another.
        const SlackAPI::SavedMessage* mocks = byText(read.messages, u"New onboarding mocks"_s);
        QVERIFY(mocks);
        // emoji names every reaction on the message, whoever made it, in the same order as
        // reactions: index 0 is the colleague's bookmark, index 1 the user's eyes.
        QCOMPARE(mocks->emoji, (QStringList{u"bookmark"_s, u"eyes"_s}));
        QCOMPARE(mocks->reactions[1].users, QStringList{me()});
        QCOMPARE(mocks->reactions[1].count, 1);
        QVERIFY(!mocks->reactions[0].users.contains(me()));
        QVERIFY(mocks->permalink);
        QVERIFY(mocks->permalink->toString().contains(u"/archives/C0DESIGN/p"_s));
        // The link carries the timestamp without its dot. For a ts of 1700000000.000100 this looks
        // for ".000100", which must not appear.
        QVERIFY(!mocks->permalink->toString().contains(u'.' + mocks->ts.section(u'.', 1)));

        const QList<QJsonObject> gets = w().requests(u"/_sim/slack/api/reactions.list"_s);
        QCOMPARE(gets.size(), 1);
        // The recorded path includes the query string. The limit is the page size, not the
        // argument 10, which counts pages; a first page must not send a cursor.
        const QUrlQuery query(QUrl(gets[0].value("path").toString()).query());
        QCOMPARE(query.queryItemValue(u"limit"_s), u"100"_s);
        QCOMPARE(query.queryItemValue(u"full"_s), u"true"_s);
        QVERIFY(!query.hasQueryItem(u"user"_s));
        QVERIFY(!query.hasQueryItem(u"cursor"_s));
    }

    // With more than a page: one page and "not complete" at a limit of 1; every
    // page and "complete" at 10, the cursor sent from the second page on.
    void stopsAtThePageLimit_data() {
        QTest::addColumn<int>("maxPages");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("complete");
        // The first page's hundred items hold the fixture's two that are not messages.
        QTest::newRow("one page") << 1 << 98 << 1 << false;
        QTest::newRow("zero still reads one") << 0 << 98 << 1 << false;
        // The 150 added messages and the fixture's 8 make 158. With the two items that are not
        // messages the listing has 160 entries, which takes two pages of at most 100.
        QTest::newRow("ten pages") << 10 << 158 << 2 << true;
    }
    void stopsAtThePageLimit() {
        QFETCH(int, maxPages);
        QFETCH(int, messages);
        QFETCH(int, requests);
        QFETCH(bool, complete);
        QJsonArray more;
        // The index is padded to three digits, so 7 gives 1700000007.000100 and each message has
        // its own ts with the usual ten digits before the dot.
        for (int i = 0; i < 150; ++i)
            more.append(
                QJsonObject{{"channel", "C0GENERAL"},
                            {"ts", u"1700000%1.000100"_s.arg(i, 3, 10, QLatin1Char('0'))},
                            {"text", u"note %1"_s.arg(i)},
                            {"user", me()},
                            {"reactions", QJsonArray{QJsonObject{{"name", "bookmark"}, {"users", QJsonArray{me()}}}}}});
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/slack/messages"_s,
                               {{"externalId", w().connection.externalId}, {"messages", more}})
                     .status,
                 204);
        w().markRequests();
        const SlackAPI::ReactedMessages read = asynctest::run(api().reactedMessages(maxPages));
        QCOMPARE(read.messages.size(), messages);
        // False tells the caller that the page limit ended the read while the listing had more to
        // give.
        QCOMPARE(read.complete, complete);
        const QList<QJsonObject> gets = w().requests(u"/_sim/slack/api/reactions.list"_s);
        QCOMPARE(gets.size(), requests);
        if (requests == 2) QVERIFY(QUrlQuery(QUrl(gets[1].value("path").toString()).query()).hasQueryItem(u"cursor"_s));
    }

    void namesChannelsAndPeople_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        // Holds the expected name or, for an id Slack does not know, the text of the expected
        // error.
        QTest::addColumn<QString>("name");
        QTest::newRow("channel") << u"channel"_s << u"C0ENG"_s << u"#eng-team"_s;
        QTest::newRow("direct message") << u"channel"_s << u"D0MAYA"_s << u"direct message"_s;
        QTest::newRow("unknown channel")
            << u"channel"_s << u"C0NOPE"_s
            << u"Slack couldn't find that channel or conversation. It may be private or gone."_s;
        QTest::newRow("display name") << u"user"_s << u"U0MAYA"_s << u"maya"_s;
        QTest::newRow("real name when no display name") << u"user"_s << u"U0SAM"_s << u"Sam Ortiz"_s;
        QTest::newRow("unknown person") << u"user"_s << u"U0NOPE"_s << u"Slack said no (user_not_found)."_s;
    }
    void namesChannelsAndPeople() {
        QFETCH(QString, kind);
        // An id starting with U0, except U0NOPE, gets the second to fifth characters of the team
        // id appended: in a team TABCDEF, U0SAM becomes U0SAMABCD. Channel ids are used as they
        // are.
        QFETCH(QString, id);
        QFETCH(QString, name);
        // The fixture's people carry the team's id after their own.
        const QString full = id.startsWith(u"U0"_s) && id != u"U0NOPE"_s ? id + team().mid(1, 4) : id;
        try {
            // Both outcomes are checked against the same column: the returned name here, the
            // error's message in the handler.
            const QString got = asynctest::run(kind == u"channel"_s ? api().channelName(full) : api().userName(full));
            QCOMPARE(got, name);
        } catch (const SlackError& e) {
            QCOMPARE(e.message(), name);
        }
    }

    void linksAndIdentity() {
        const SlackAPI::ReactedMessages read = asynctest::run(api().reactedMessages(1));
        const SlackAPI::SavedMessage* deploy = byText(read.messages, u"Can someone look"_s);
        QVERIFY(deploy);
        // The link Slack gives for a channel and ts must equal the one that reactedMessages()
        // filled in for the same message.
        const std::optional<QUrl> link = asynctest::run(api().permalink(deploy->channelId, deploy->ts));
        QCOMPARE(link, deploy->permalink);
        const SlackAPI::Identity who = asynctest::run(api().identity());
        QCOMPARE(who.team_id, team());
        QCOMPARE(who.user_id, me());
        QCOMPARE(who.team, u"Acme"_s);
        // auth.test: no query, no body.
        QCOMPARE(w().requests(u"/_sim/slack/api/auth.test"_s).last().value("path").toString(),
                 u"/_sim/slack/api/auth.test"_s);
    }

    void postsOpensAndSchedules() {
        const QString dm = asynctest::run(api().openDM(u"U0MAYA"_s + team().mid(1, 4)));
        QCOMPARE(dm, u"D0MAYA"_s);
        // The whole object is compared, so an extra field in the request would fail as well.
        QCOMPARE(lastPostBody(u"conversations.open"_s),
                 (QJsonObject{{"users", u"U0MAYA"_s + team().mid(1, 4)}, {"return_im", true}}));
        const QString group =
            asynctest::run(api().openGroupDM({u"U0MAYA"_s + team().mid(1, 4), u"U0SAM"_s + team().mid(1, 4)}));
        QVERIFY(group.startsWith(u'G'));
        // Several people go out as one comma-separated string, not as a JSON array. arg() replaces
        // both %1 marks with the same team suffix.
        QCOMPARE(lastPostBody(u"conversations.open"_s).value("users").toString(),
                 u"U0MAYA%1,U0SAM%1"_s.arg(team().mid(1, 4)));

        const QString ts = asynctest::run(api().postMessage(dm, u"On it"_s));
        QVERIFY(!ts.isEmpty());
        // An exact match also proves that no thread_ts is sent when no thread is given.
        QCOMPARE(lastPostBody(u"chat.postMessage"_s), (QJsonObject{{"channel", dm}, {"text", "On it"}}));
        // The ts returned for the first message names the thread that the reply belongs to.
        asynctest::run(api().postMessage(dm, u"In the thread"_s, ts));
        QCOMPARE(lastPostBody(u"chat.postMessage"_s).value("thread_ts").toString(), ts);
        QCOMPARE(w().requests(u"/_sim/slack/api/chat.postMessage"_s)
                     .last()
                     .value("headers")
                     .toObject()
                     .value("content-type")
                     .toString(),
                 u"application/json; charset=utf-8"_s);

        // The extra milliseconds check that post_at is sent in whole seconds with the fraction
        // dropped, not rounded up: 10:00:00.700 must give the second of 10:00:00.
        const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(3600).addMSecs(700);
        const SlackAPI::Scheduled later = asynctest::run(api().scheduleMessage(u"C0ENG"_s, u"Reminder"_s, at));
        QCOMPARE(later.channel, u"C0ENG"_s);
        QCOMPARE(lastPostBody(u"chat.scheduleMessage"_s).value("post_at").toInteger(), at.toSecsSinceEpoch());
        QCOMPARE(stored().value("scheduled").toArray().size(), 1);
        asynctest::run(api().deleteScheduledMessage(later.channel, later.scheduledMessageId));
        QCOMPARE(stored().value("scheduled").toArray().size(), 0);

        QCOMPARE(worktools::failureOf(
                     api().scheduleMessage(u"C0ENG"_s, u"Too late"_s, QDateTime::currentDateTimeUtc().addSecs(-5))),
                 u"That send time has already passed."_s);

        // Once the time has come the message goes out and can no longer be taken back.
        const SlackAPI::Scheduled soon = asynctest::run(api().scheduleMessage(u"C0ENG"_s, u"Soon"_s, at));
        QCOMPARE(m_server.postJson(u"/_dev/clock"_s, {{"advanceSeconds", 7200}}).status, 200);
        QCOMPARE(worktools::failureOf(api().deleteScheduledMessage(soon.channel, soon.scheduledMessageId)),
                 u"Slack said no (invalid_scheduled_message_id)."_s);
        // Looks through all stored messages, so the check does not depend on where the delivered
        // one was put.
        bool posted = false;
        for (const QJsonValue v : stored().value("messages").toArray())
            posted = posted || v.toObject().value("text") == u"Soon"_s;
        QVERIFY(posted);
    }

    // 429 means "ratelimited" for the reads and the scheduling calls whatever
    // the body; a posted message is judged by its body alone.
    void readsTheEnvelope_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Success is written as "ok" and the values returned, a ServiceError as its message, and a
        // body that cannot be decoded as "decode: " and a description.
        QTest::addColumn<QString>("outcome");
        // The body claims success, so only the status can produce the expected "busy" text.
        QTest::newRow("read, 429 by status") << u"read"_s << 429 << QByteArray(R"({"ok":true,"items":[]})")
                                             << u"Slack is busy right now. Try again in a minute."_s;
        QTest::newRow("schedule, 429 by status")
            << u"schedule"_s << 429 << QByteArray(R"({"ok":true,"scheduled_message_id":"Q1"})")
            << u"Slack is busy right now. Try again in a minute."_s;
        QTest::newRow("post, 429 by body") << u"post"_s << 429 << QByteArray(R"({"ok":false,"error":"ratelimited"})")
                                           << u"Slack is busy right now. Try again in a minute."_s;
        // The same status as the row above, but here the body says ok, and the post counts as sent
        // with ts 1.2.
        QTest::newRow("post, 429 with ok")
            << u"post"_s << 429 << QByteArray(R"({"ok":true,"ts":"1.2"})") << u"ok 1.2"_s;
        QTest::newRow("ok false without code")
            << u"read"_s << 200 << QByteArray(R"({"ok":false})") << u"Slack said no (unknown_error)."_s;
        QTest::newRow("read, empty code")
            << u"read"_s << 200 << QByteArray(R"({"ok":false,"error":""})") << u"Slack said no (unknown_error)."_s;
        QTest::newRow("post, empty code")
            << u"post"_s << 200 << QByteArray(R"({"ok":false,"error":""})") << u"Slack said no (unknown_error)."_s;
        QTest::newRow("500, not JSON") << u"read"_s << 500 << QByteArray("oops") << u"decode: "_s;
        // A post without a ts in the answer still succeeds and returns an empty string, hence the
        // trailing space.
        QTest::newRow("post ok, no ts") << u"post"_s << 200 << QByteArray(R"({"ok":true})") << u"ok "_s;
        // Unlike a post without a ts, this is a failure: without the id the message could not be
        // taken back later.
        QTest::newRow("schedule without id")
            << u"schedule"_s << 200 << QByteArray(R"({"ok":true})") << u"Slack said no (unknown_error)."_s;
        // The channel falls back to the C1 that was asked for, and a post_at sent as text does not
        // spoil the answer.
        QTest::newRow("schedule without channel, time as text")
            << u"schedule"_s << 200 << QByteArray(R"({"ok":true,"scheduled_message_id":"Q9","post_at":"1767222000"})")
            << u"ok C1 Q9"_s;
        // Of the four items, the first has no type, the second no ts and the last is a file, so
        // one is left. Its ts is a number instead of text and is still accepted, and its reaction
        // without a name is dropped, leaving "eyes". The empty cursor ends the listing.
        QTest::newRow("odd items skipped")
            << u"read"_s << 200
            << QByteArray(
                   R"({"ok":true,"items":[{"channel":"C1"},{"type":"message","channel":"C1","message":{"text":"no ts"}},)"
                   R"({"type":"message","channel":"C1","message":{"ts":1700000000.5,"reactions":[{"count":1},{"name":"eyes"}]}},)"
                   R"({"type":"file","file":{}}],"response_metadata":{"next_cursor":""}})")
            << u"ok 1"_s;
    }
    void readsTheEnvelope() {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        HttpResponder responder;
        QVERIFY(responder.start());
        // The local server gives the row's status and body exactly as written, so each row tests
        // only how the client reads them.
        responder.setReplies({HttpResponder::Reply{status, body}});
        const SlackAPI slack(u"xoxp-test"_s, QUrl(responder.baseUrl() + u"/api/"_s));
        QString got;
        try {
            if (call == u"read"_s) {
                const SlackAPI::ReactedMessages read = asynctest::run(slack.reactedMessages(1));
                got = u"ok %1"_s.arg(read.messages.size());
                // Of the read rows only "odd items skipped" gets this far with a message; the
                // others end in an exception.
                if (!read.messages.isEmpty()) QCOMPARE(read.messages[0].emoji, QStringList{u"eyes"_s});
            } else if (call == u"post"_s) {
                got = u"ok "_s + asynctest::run(slack.postMessage(u"C1"_s, u"hi"_s));
            } else {
                // The prepared answer does not depend on the time, so the present moment will do.
                const SlackAPI::Scheduled s =
                    asynctest::run(slack.scheduleMessage(u"C1"_s, u"hi"_s, QDateTime::currentDateTimeUtc()));
                got = u"ok %1 %2"_s.arg(s.channel, s.scheduledMessageId);
            }
        } catch (const ServiceError& e) {
            got = e.message();
        } catch (const json::DecodeError& e) {
            got = u"decode: "_s + e.description();
        }
        // Only the prefix is compared for undecodable bodies, since the description after it is
        // not fixed by this test.
        if (outcome == u"decode: "_s) QVERIFY2(got.startsWith(outcome), qPrintable(got));
        else QCOMPARE(got, outcome);
        // Exactly one request, also in the 429 rows: the client reports the failure and does not
        // try again by itself.
        QCOMPARE(responder.requests().size(), 1);
        QCOMPARE(responder.requests()[0].headers.value("authorization"), QByteArray("Bearer xoxp-test"));
    }

    // The stand-in refuses a token it does not know, and its knob answers the next call with 429.
    void refusalsFromTheStandIn() {
        // Built by hand because api() would use the connected user's valid token.
        QCOMPARE(worktools::failureOf(SlackAPI(u"xoxp-unknown"_s, base()).channelName(u"C0ENG"_s)),
                 u"Slack rejected the sign-in. Reconnect Slack in Settings."_s);
        // The knob spoils one call only. The first read therefore fails, and the second succeeds
        // and shows that the failure has been used up.
        w().setKnobs({{"workToolFailures", QJsonObject{{"slack", QJsonObject{{"status", 429}, {"times", 1}}}}}});
        QCOMPARE(worktools::failureOf(api().reactedMessages(1)), u"Slack is busy right now. Try again in a minute."_s);
        QVERIFY(asynctest::run(api().reactedMessages(1)).complete);
    }

    // A pasted token from the Keychain, used as it is; a brokered one from the sign-in.
    void forConnection_data() {
        QTest::addColumn<QByteArray>("stored");  // "-": none
        QTest::addColumn<QString>("outcome");
        QTest::newRow("pasted") << QByteArray("xoxp-pasted") << u"Acme"_s;
        // An empty stored token counts as no token and gives the same advice as the next row.
        QTest::newRow("empty") << QByteArray("") << u"Add a Slack user token in Settings → Integrations → Slack."_s;
        QTest::newRow("none") << QByteArray("-") << u"Add a Slack user token in Settings → Integrations → Slack."_s;
        // "oauth" is a mark for the test body, not a token; nothing is stored in the Keychain for
        // this row.
        QTest::newRow("brokered") << QByteArray("oauth") << u"Acme"_s;
    }
    void forConnection() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, outcome);
        SlackConnection c;
        // The random six characters give each row its own Keychain entry, so a token left by
        // another run cannot be picked up.
        c.id = u"TPASTE|UPASTE%1"_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
        // Worked out before the brokered branch replaces c.id, so both deleteItem() calls concern
        // the entry of the random id.
        const QString account = u"slack.token."_s + c.id;
        Keychain::deleteItem(account);
        // Stays null unless the row is brokered, so the other rows show that forConnection()
        // manages without a sign-in object.
        std::unique_ptr<SlackAuth> auth;
        if (stored == "oauth") {
            c.id = w().connection.externalId;
            c.usesOAuth = true;
            auth = std::make_unique<SlackAuth>(w().setup(), base());
        } else if (stored != "-") {
            // Also reached by the "empty" row, which really stores an empty value, while "none"
            // stores nothing.
            Keychain::set(stored, account);
            // The stand-in takes the pasted token as the connected user's.
            m_server.postJson(u"/_dev/sim/slack/tokens"_s,
                              {{"externalId", w().connection.externalId}, {"token", QString::fromUtf8(stored)}});
        }
        QString got;
        try {
            // With no usable token the exception comes from here, before identity() is called, and
            // its message becomes the outcome.
            const SlackAPI client = asynctest::run(SlackAPI::forConnection(c, auth.get(), base()));
            // A pasted token must reach the client unchanged. The brokered token is not compared;
            // that it works is shown by the identity() call, which has to return the team's name.
            if (stored != "oauth") QCOMPARE(client.token, QString::fromUtf8(stored));
            got = asynctest::run(client.identity()).team;
        } catch (const ServiceError& e) {
            got = e.message();
        }
        QCOMPARE(got, outcome);
        Keychain::deleteItem(account);
    }
};

QTEST_GUILESS_MAIN(TestSlackClient)
}  // namespace tst_SlackClient
#include "tst_SlackClient.moc"
