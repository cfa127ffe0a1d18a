// The scripted assistant reads everyday requests against the user's own calendar
// and Slack: the day, the part of it and the length named, "my 3pm", a weekday, a
// meeting's title, a colleague's name, and proposes what those words mean with the
// ids the fakes hold, or says it cannot.
#include "DevServerProcess.h"
#include "TurnFrames.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

namespace tst_AssistantRequests {
using namespace Qt::StringLiterals;

namespace {

constexpr auto kEmail = "ana@example.com";

using TurnEvent = TurnFrame;

// Dates count from the current UTC day, and turn() sends tz "UTC", so "tomorrow" in a request and
// todayAt(1, …) here name the same day. addDays carries over month and year ends.
QDateTime todayAt(int days, int hour, int minute = 0) {
    return QDateTime(QDateTime::currentDateTimeUtc().date().addDays(days), QTime(hour, minute), QTimeZone::utc());
}

// Payload times are compared as plain strings, so the form matters: UTC with a trailing Z and no
// milliseconds, as in 2030-01-02T15:00:00Z.
QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// One of the user's meetings; `from` someone else, an invitation awaiting an answer.
QJsonObject feedEvent(const QString& id, const QString& title, const QDateTime& start, int minutes,
                      const QString& from = {}) {
    // An empty `from` makes the meeting the user's own: she is the organizer, isSelf is true and
    // her answer is already "accepted". Any other address leaves the answer at "needsAction",
    // which is what the rsvp row needs.
    const QString organizer = from.isEmpty() ? QString::fromLatin1(kEmail) : from;
    return {{u"collection"_s, u"events"_s},
            {u"itemId"_s, QString::fromLatin1(kEmail) + u"|primary|"_s + id},
            {u"data"_s,
             QJsonObject{{u"id"_s, id},
                         {u"title"_s, title},
                         {u"start"_s, iso(start)},
                         {u"end"_s, iso(start.addSecs(minutes * 60))},
                         {u"accountEmail"_s, QString::fromLatin1(kEmail)},
                         {u"myResponse"_s, from.isEmpty() ? u"accepted"_s : u"needsAction"_s},
                         {u"organizer"_s, QJsonObject{{u"email"_s, organizer}, {u"isSelf"_s, from.isEmpty()}}}}}};
}

}  // namespace

// One server process serves the whole class, and init() resets it before each test function and
// each data row, so no row sees what an earlier one did. A row sends one sentence through turn()
// and checks the reply's text and the proposed action. The Slack test runs connectSlack() first,
// since init() leaves Slack unconnected.
class TestAssistantRequests : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Token of the user the latest init() made; turn() and connectSlack() sign in with it.
    QByteArray m_access;

    // Sends one sentence as a turn and returns the reply split into its named events. The time
    // zone is fixed to UTC so that the days and hours the server works out match those of
    // todayAt().
    QList<TurnEvent> turn(const QString& text) const {
        const QByteArray body =
            QJsonDocument(QJsonObject{{u"text"_s, text}, {u"tz"_s, u"UTC"_s}}).toJson(QJsonDocument::Compact);
        const auto r =
            m_server.request("POST", u"/v1/assistant/turn"_s, body,
                             {{"Authorization", "Bearer " + m_access}, {"Content-Type", "application/json"}});
        // A failed status only warns here: QVERIFY and QCOMPARE leave with a plain return, which a
        // function with a result cannot use. The callers' checks on the events are what fail the
        // test, and this line tells why.
        if (r.status != 200) qWarning("turn failed: %d %s", r.status, r.body.constData());
        return turnFrames(r.body);
    }

    // Slack connected as a user does (start, consent, connect): its fake workspace is seeded.
    QString connectSlack() const {
        const auto bearer = QList<QPair<QByteArray, QByteArray>>{{"Authorization", "Bearer " + m_access},
                                                                 {"Content-Type", "application/json"}};
        const auto started =
            m_server.request("POST", u"/v1/providers/slack/start"_s,
                             QJsonDocument(QJsonObject{{u"deviceId"_s, u"mac-a"_s},
                                                       {u"redirectUri"_s, u"http://localhost:8413/oauth/x"_s}})
                                 .toJson(QJsonDocument::Compact),
                             bearer);
        QNetworkAccessManager nam;
        QNetworkRequest req(QUrl(started.json[u"authorizeUrl"_s].toString()));
        // The code travels in the redirect's Location header. Following the redirect would lead to
        // localhost:8413, where this test opens no listener, and the header would be lost.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = nam.get(req);
        // get() returns before any answer is handled, so a spy set up here, ahead of the event
        // loop that wait() runs, cannot miss finished().
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(30000);
        const QUrlQuery back(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        reply->deleteLater();
        // The code comes from the redirect and the state from the start reply. The deviceId is the
        // one sent to start, "mac-a", which init() also gave the user.
        const auto made =
            m_server.request("POST", u"/v1/providers/slack/connect"_s,
                             QJsonDocument(QJsonObject{{u"code"_s, back.queryItemValue(u"code"_s, QUrl::FullyDecoded)},
                                                       {u"state"_s, started.json[u"state"_s].toString()},
                                                       {u"deviceId"_s, u"mac-a"_s}})
                                 .toJson(QJsonDocument::Compact),
                             bearer);
        // Missing JSON keys read as an empty string, so a flow that broke anywhere above shows up
        // as an empty id; the caller checks for the '|' between team and user.
        return made.json[u"connection"_s][u"externalId"_s].toString();
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // Runs before each row too. autoConsent lets the single GET in connectSlack() come back as a
    // redirect with no page to click through. A failed check in here makes Qt Test skip the test
    // function itself.
    void init() {
        QVERIFY(m_server.reset({{u"passwordHashing"_s, u"fast"_s}, {u"autoConsent"_s, true}}));
        const auto r = m_server.postJson(u"/_dev/users"_s,
                                         {{u"email"_s, QString::fromLatin1(kEmail)}, {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(r.status, 201);
        m_access = r.json[u"accessToken"_s].toString().toUtf8();
        // Tomorrow: stand-up 9–10, roadmap review 10–11, an invitation to a design review at 1 pm,
        // vendor sync at 3 pm, a 1:1 with Lena at 4 pm.
        const QJsonArray items{feedEvent(u"standup"_s, u"Stand-up"_s, todayAt(1, 9), 60),
                               feedEvent(u"roadmap"_s, u"Roadmap review"_s, todayAt(1, 10), 60),
                               feedEvent(u"design"_s, u"Design review"_s, todayAt(1, 13), 60, u"lena@example.com"_s),
                               feedEvent(u"vendor"_s, u"Vendor sync"_s, todayAt(1, 15), 30),
                               feedEvent(u"lena"_s, u"1:1 with Lena"_s, todayAt(1, 16), 30)};
        QCOMPARE(
            m_server.postJson(u"/_dev/feed"_s, {{u"user"_s, QString::fromLatin1(kEmail)}, {u"items"_s, items}}).status,
            200);
    }

    // `kind` has a third value besides a name and empty: "*" accepts whatever was proposed and
    // checks the text alone. `payload` lists only the keys worth checking, so an empty one checks
    // none.
    void requestsBecomeTheActionsTheyMean_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");         // of the one proposed action; empty: none
        QTest::addColumn<QJsonObject>("payload");  // what the action's payload must hold
        QTest::addColumn<QString>("says");         // a piece of the reply's text

        // The C locale keeps the day's name English on a machine set to another language. Three
        // days ahead is neither today nor tomorrow and lies within the week, so on a Monday the
        // name is "Thursday" and its next occurrence is the day todayAt(3, …) gives.
        const QString later = QLocale::c().dayName(todayAt(3, 0).date().dayOfWeek());
        // Tomorrow's meetings fill 9–10 and 10–11, so the first free hour that still belongs to
        // the morning is 11–12.
        QTest::newRow("focus tomorrow morning")
            << u"Hold an hour for focus tomorrow morning"_s << u"hold_time"_s
            << QJsonObject{{u"start"_s, iso(todayAt(1, 11))}, {u"end"_s, iso(todayAt(1, 12))}} << u"for focus"_s;
        // No day is named for "my 3pm", yet the vendor sync at 15:00 tomorrow is found. Only the
        // day changes: the hour and the 30 minutes stay, giving 15:00–15:30 three days from now.
        QTest::newRow("my 3pm to a weekday") << u"Move my 3pm to %1"_s.arg(later) << u"move_event"_s
                                             << QJsonObject{{u"eventKey"_s, u"vendor"_s},
                                                            {u"start"_s, iso(todayAt(3, 15))},
                                                            {u"end"_s, iso(todayAt(3, 15, 30))}}
                                             << u"Vendor sync"_s;
        // The 1:1 with Lena runs 16:00–16:30, so it ends at the very minute asked for. A meeting
        // that ends then does not count as one at 4:30.
        QTest::newRow("a time with no meeting") << u"Move my 4:30pm to %1"_s.arg(later) << QString() << QJsonObject()
                                                << u"couldn't find a meeting at 4:30 pm"_s;
        // The meeting is found by its title, but no action is proposed: the reply tells the user
        // how to add Dana herself.
        QTest::newRow("invite to a meeting by title") << u"Invite Dana to the roadmap review"_s << QString()
                                                      << QJsonObject() << u"open Roadmap review and add Dana"_s;
        // The afternoon counts from noon, and the design review starts at 13:00 even though it is
        // unanswered, so the hour held is 12–13. The reply also carries an agenda marker with
        // tomorrow's date.
        QTest::newRow("plan an afternoon")
            << u"Plan my afternoon tomorrow"_s << u"hold_time"_s
            << QJsonObject{{u"start"_s, iso(todayAt(1, 12))}, {u"end"_s, iso(todayAt(1, 13))}}
            << u"[[agenda:%1]]"_s.arg(todayAt(1, 0).date().toString(Qt::ISODate));
        // The leading newline is part of the check: the marker must begin a line of its own. A
        // question alone proposes no action.
        QTest::newRow("agenda question") << u"What's on tomorrow?"_s << QString() << QJsonObject()
                                         << u"\n[[agenda:%1]]"_s.arg(todayAt(1, 0).date().toString(Qt::ISODate));
        QTest::newRow("plan today") << u"Plan my afternoon"_s << u"*"_s << QJsonObject()
                                    << u"[[agenda:%1]]"_s.arg(todayAt(0, 0).date().toString(Qt::ISODate));
        // An invitation named with "review" is answered, not taken for a pull request.
        QTest::newRow("accept an invitation by its title")
            << u"Accept the design review"_s << u"rsvp"_s
            << QJsonObject{{u"eventKey"_s, u"design"_s}, {u"response"_s, u"accepted"_s}}
            << u"You're free for Design review."_s;
        // "block time" on its own would ask for a hold. "Remind me to" decides instead, and the
        // words after it become the task's title unchanged.
        QTest::newRow("a reminder that mentions a hold")
            << u"Remind me to block time for the budget"_s << u"create_task"_s
            << QJsonObject{{u"title"_s, u"block time for the budget"_s}} << u"I added a task"_s;
        // Only "vendor" is shared with the title "Vendor sync"; "call" is not in it. With no hour
        // in the request the meeting keeps its 15:00 start.
        QTest::newRow("move a meeting named by a word of its title")
            << u"Push the vendor call to %1"_s.arg(later) << u"move_event"_s
            << QJsonObject{{u"eventKey"_s, u"vendor"_s}, {u"start"_s, iso(todayAt(3, 15))}} << u"Vendor sync"_s;
        // A meeting whose title says "with" someone is moved, not taken for a new invitation.
        QTest::newRow("move a meeting with someone")
            << u"Move my 1:1 with Lena to %1"_s.arg(later) << u"move_event"_s
            << QJsonObject{{u"eventKey"_s, u"lena"_s}, {u"start"_s, iso(todayAt(3, 16))}} << u"1:1 with Lena"_s;
        // The reply asks first, yet the delete_event action already comes with it in the same
        // turn.
        QTest::newRow("cancel a meeting with someone")
            << u"Cancel my 1:1 with Lena"_s << u"delete_event"_s << QJsonObject{{u"eventKey"_s, u"lena"_s}}
            << u"Shall I cancel 1:1 with Lena for everyone?"_s;
        // The title to find itself holds "with Lena", and the new one starts after "to": "1:1 with
        // Lena" becomes "Lena and me".
        QTest::newRow("rename a meeting with someone")
            << u"Rename my 1:1 with Lena to Lena and me"_s << u"update_event"_s
            << QJsonObject{{u"eventKey"_s, u"lena"_s}, {u"title"_s, u"Lena and me"_s}} << u"Here's the new name"_s;
        // init() connects no Slack, so no recipient can be looked up. The action still keeps the
        // message, and the reply asks the user to connect.
        QTest::newRow("slack without slack")
            << u"Tell Sam on Slack I'm running late"_s << u"reply_slack"_s
            << QJsonObject{{u"text"_s, u"I'm running late"_s}} << u"Slack isn't connected yet: connect it"_s;
    }
    void requestsBecomeTheActionsTheyMean() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QJsonObject, payload);
        QFETCH(QString, says);
        const QList<TurnEvent> events = turn(text);
        QVERIFY(!events.isEmpty());
        // "done" must come last; a stream cut short would otherwise pass on the events that did
        // arrive.
        QCOMPARE(events.last().name, u"done"_s);
        QString reply;
        QList<QJsonObject> actions;
        for (const TurnEvent& e : events) {
            // The reply comes in pieces, and a phrase may be split between two of them, so they
            // are joined before the search.
            if (e.name == u"text"_s) reply += e.data[u"delta"_s].toString();
            if (e.name == u"action"_s) actions << e.data;
        }
        QVERIFY2(reply.contains(says), qPrintable(reply));
        QVERIFY2(!reply.contains(u"You said"_s), qPrintable(reply));
        if (kind == u"*"_s) return;  // depends on the hour the test runs at
        if (kind.isEmpty()) {
            QVERIFY(actions.isEmpty());
            return;
        }
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions[0][u"kind"_s].toString(), kind);
        const QJsonObject got = actions[0][u"payload"_s].toObject();
        // Only the listed keys are compared, and further ones in the payload pass. A listed key
        // that is absent reads as undefined, which equals no expected value, so it fails.
        for (auto it = payload.begin(); it != payload.end(); ++it) QCOMPARE(got[it.key()], it.value());
    }

    // With Slack connected, a first name must resolve to the person's id, team and full name in
    // the workspace.
    void slackRequestsNameTheWorkspacesPeople() {
        const QString externalId = connectSlack();
        QVERIFY(externalId.contains(u'|'));
        const QString team = externalId.section(u'|', 0, 0);
        // The fake's user ids carry four characters of the team's id after its first: a team
        // "TABCDEF" would give Sam the id "U0SAMABCD".
        const QString sam = u"U0SAM"_s + team.mid(1, 4);

        // The second request names neither Slack nor a message and writes "sam" in lower case, yet
        // must reach the same person.
        for (const QString& text : {u"Tell Sam on Slack I'm running late"_s, u"reply to sam"_s}) {
            QList<QJsonObject> actions;
            for (const TurnEvent& e : turn(text))
                if (e.name == u"action"_s) actions << e.data;
            QCOMPARE(actions.size(), 1);
            QCOMPARE(actions[0][u"kind"_s].toString(), u"reply_slack"_s);
            const QJsonObject payload = actions[0][u"payload"_s].toObject();
            QCOMPARE(payload[u"userId"_s].toString(), sam);
            QCOMPARE(payload[u"teamId"_s].toString(), team);
            QCOMPARE(payload[u"recipients"_s][0][u"name"_s].toString(), u"Sam Ortiz"_s);
            // "reply to sam" holds no words to send, so only the first request has a text to
            // compare.
            if (text.startsWith(u"Tell"_s)) QCOMPARE(payload[u"text"_s].toString(), u"I'm running late"_s);
        }
        // Someone the workspace does not know is not made up.
        QString reply;
        for (const TurnEvent& e : turn(u"Tell Zed on Slack hello"_s)) {
            QVERIFY(e.name != u"action"_s);
            if (e.name == u"text"_s) reply += e.data[u"delta"_s].toString();
        }
        // The whole reply is compared, not a part of it, so nothing may be added about a person
        // who was not found.
        QCOMPARE(reply, u"I couldn't find Zed in your Slack workspace."_s);
    }
};

// No window is needed, but the network replies and signal spies need an event loop, which the core
// application gives.
QTEST_GUILESS_MAIN(TestAssistantRequests)
}  // namespace tst_AssistantRequests
#include "tst_AssistantRequests.moc"
