// The assistant's client against the stand-in: every endpoint, renewal, the
// tagged daily payload, claims from two devices, triage reads and their
// failures, find time, and chat turns played from the stand-in's rules.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/FindTimeNeedsInput.h"
#include "ProviderAccounts.h"
#include "Services/Server/AssistantAPI.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include "TimeZoneScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace tst_AssistantAPI {
using namespace Qt::StringLiterals;

namespace {

// The one user of these tests: init() registers this address on the test server again for each
// test, and meeting() uses it as the calendar's account and, for meetings of the user's own, as
// the organizer. Seeds posted under another address would not show up in what the client reads.
const QString kEmail = u"ann@example.com"_s;

// A rule that plays every event a turn can carry before "done".
const QByteArray kEverythingRule = R"({"rules": [{"match": ["everything"], "events": [
    {"event": "status", "data": {"text": "Looking"}},
    {"event": "text", "data": {"delta": "Echo: {{text}}"}},
    {"event": "action", "action": {"kind": "create_task", "scope": "own", "payload": {"title": "T"}}},
    {"event": "choices", "data": {"choices": [{"label": "A"}]}},
    {"event": "connect", "data": {"connect": {"service": "github"}}}]}]})";

// A copy goes out: a coroutine's promise moves from what co_return names.
QCoro::Task<QString> tokenOf(std::shared_ptr<QString> token) {
    // The pointer is a by-value parameter, so the coroutine frame shares ownership and the string
    // outlives a caller's temporary, as in oneRenewalOn401(). The string is read when the body
    // runs, so a client built earlier sends whatever token was last written through the pointer.
    QString value = *token;
    co_return value;
}

// The UTC time zone makes Qt end the text with "Z", so the server can't take it for local time:
// hour 9 on 2 January 2030 gives "2030-01-02T09:00:00Z".
QString isoAt(const QDate& day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute), QTimeZone::utc()).toString(Qt::ISODate);
}

// `from` and `to` are whole UTC hours on the same `day`, so they must lie in 0 to 23: QTime(24, 0)
// is invalid. `mine` picks the organizer and `response` is the user's own answer. The two are
// independent, so an invitation needs both false and "needsAction".
QJsonObject meeting(const QString& key, const QString& title, const QDate& day, int from, int to, bool mine,
                    const QString& response) {
    QJsonObject organizer{{"email", mine ? kEmail : u"bo@example.com"_s},
                          {"isSelf", mine},
                          {"name", mine ? u"Ann"_s : u"Bo"_s}};
    // The account and calendar are the same for every meeting and the attendee count is fixed at
    // 2, so tests can tell meetings apart by key, title, hours, organizer and response alone.
    return QJsonObject{{"id", key},
                       {"accountEmail", kEmail},
                       {"calendarId", "primary"},
                       {"title", title},
                       {"start", isoAt(day, from)},
                       {"end", isoAt(day, to)},
                       {"isAllDay", false},
                       {"status", "confirmed"},
                       {"attendeeCount", 2},
                       {"myResponse", response},
                       {"organizer", organizer}};
}

// The feed's item id and the `id` inside `data` may differ: an issue is stored under "c1|iss-1"
// but calls itself "iss-1", and the triage refs the tests expect ("linear:iss-1") are built on the
// inner one. Events use the same key for both.
QJsonObject feedItem(const QString& collection, const QString& id, const QJsonObject& data) {
    return {{"collection", collection}, {"itemId", id}, {"data", data}};
}

// The events of a whole turn: "<name>:<detail>", then "end" or "error:<message>".
QString eventText(const PlenwickTurnEvent& e) {
    using E = PlenwickTurnEvent;
    if (e.getIf<E::Thread>()) return u"thread"_s;
    if (e.getIf<E::Status>()) return u"status"_s;
    // Every text event gives its own entry; pieces are not joined. The expected lists therefore
    // also fix how many pieces a reply arrives in, and a reply split in two would fail the size
    // check in builtInRules().
    if (auto* x = e.getIf<E::Text>()) return u"text:"_s + x->delta;
    if (auto* x = e.getIf<E::Action>())
        return u"action:"_s + PlenwickAction::wireText(x->action.kind) + u'/' +
               PlenwickAction::wireText(x->action.scope) + u'/' + PlenwickAction::wireText(x->action.status);
    if (auto* x = e.getIf<E::Choices>()) return u"choices:"_s + QString::number(x->choices.size());
    if (auto* x = e.getIf<E::Connect>()) return u"connect:"_s + x->card.id();
    if (e.getIf<E::Done>()) return u"done"_s;
    // A failure that arrives as an event inside the stream shows its code here and the stream may
    // still end normally, giving "error:failed" and then "end". A turn that throws takes the other
    // path, in playTurn(), and shows as "refused:".
    if (auto* x = e.getIf<E::Failure>()) return u"error:"_s + x->code;
    // An event kind without a branch above still leaves an entry, so it makes a list comparison
    // fail instead of going unnoticed.
    return u"?"_s;
}

// `events` holds the readable form and `raw` the events themselves, at the same indexes. `events`
// has one closing entry more ("end" or "refused:…"), so after a complete turn events.last() is
// "end" while raw.last() is the Done event.
struct Turn {
    QStringList events;
    QList<PlenwickTurnEvent> raw;
};

// Both parameters are taken by value because the body suspends at every co_await: references to a
// caller's temporaries, such as the text literals passed in by the tests, could dangle by the time
// it resumes. The loop stops at the first empty optional, which marks the end of the stream.
QCoro::Task<Turn> playTurn(AssistantAPI api, QString text) {
    Turn out;
    AssistantTurn turn = api.turn(std::nullopt, text, QDateTime::currentDateTime(), std::nullopt, false);
    try {
        while (auto e = co_await turn.next()) {
            out.events << eventText(*e);
            out.raw << *e;
        }
        // Reached when the stream ends without an exception, whether or not a Done event came
        // first. The "cut" row in builtInRules_data() relies on this: its list has no "done", yet
        // the turn closes with "end".
        out.events << u"end"_s;
    } catch (const AssistantAPIError& e) {
        // The refusal text meant for a turn is preferred, and the error's general message fills in
        // when there is none. Events received before the exception stay in the list, so a list
        // holding just this entry shows that the turn was refused before it streamed anything.
        out.events << u"refused:"_s + e.turnRefusal().value_or(e.message());
    }
    co_return out;
}

}  // namespace

// One server process serves the whole run, while init() resets its state and registers a new user
// before every test, so tests don't depend on each other or on their order. A test seeds the
// server through its "/_dev" routes, calls the client through asynctest::run(), which hands back a
// coroutine's result or rethrows its exception, and then compares the answer or the server's own
// record of the requests.
class TestAssistantAPI : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // Shared with the callbacks that api() hands out. init() writes a new token into the same
    // string instead of replacing the pointer, so callbacks that hold a copy of the pointer see
    // the current token.
    std::shared_ptr<QString> m_token = std::make_shared<QString>();
    // Optional so that the scope can open in initTestCase() and close in cleanupTestCase() rather
    // than span the whole life of the test object. The tests expect UTC hours and dates, so it has
    // to be open while they run.
    std::optional<TimeZoneScope> m_zone;
    // Counts calls of the renewal callback. init() sets it back to zero, so oneRenewalOn401() can
    // check for exactly one.
    int m_renewals = 0;
    QString m_rejected;
    // The day most seeds and reads are about, worked out again before each test so that a run
    // crossing midnight UTC doesn't keep a stale date.
    QDate m_tomorrow;

    // The token callback is not a coroutine itself: it passes the pointer by value to tokenOf(),
    // whose frame then owns it. The renewal callback hands back the same current token, so with
    // this client a renewal cannot turn a bad token into a good one; oneRenewalOn401() builds its
    // own client for that. The renewal callback also captures `this`, so the client must not
    // outlive the test object.
    AssistantAPI api() {
        auto current = m_token;
        return AssistantAPI(
            m_server.baseUrl(), [current] { return tokenOf(current); },
            [this, current](QString) -> QCoro::Task<QString> {
                ++m_renewals;
                QString value = *current;
                co_return value;
            });
    }

    // `status` is the exact code expected: 204 for routes that answer without a body, 200 passed
    // in by callers whose route returns one. QVERIFY2 returns from this helper alone, so a failed
    // seed marks the test as failed while the test's own body carries on.
    void post(const QString& path, const QJsonObject& body, int status = 204) {
        const auto reply = m_server.postJson(path, body);
        QVERIFY2(reply.status == status, (path.toUtf8() + " " + reply.body).constData());
    }

    // Tomorrow in UTC: a meeting, an invitation, two clashing meetings, one Linear issue and one pull request.
    void seedWorkingDay() {
        // The hours here carry the numbers expected elsewhere. 13 to 14 and 13 to 15 overlap,
        // which gives the conflict item; 9 to 10 is free, where the focus hold lands; 10 to 11 is
        // taken, so moving that hold leads to 11. Shifting one meeting changes the brief, the
        // triage list and the hold together.
        const QDate d = m_tomorrow;
        QJsonArray items{
            feedItem(u"events"_s, u"k-invite"_s,
                     meeting(u"k-invite"_s, u"Design review"_s, d, 10, 11, false, u"needsAction"_s)),
            feedItem(u"events"_s, u"k-sync"_s, meeting(u"k-sync"_s, u"Team sync"_s, d, 13, 14, true, u"accepted"_s)),
            feedItem(u"events"_s, u"k-clash"_s,
                     meeting(u"k-clash"_s, u"Vendor call"_s, d, 13, 15, false, u"accepted"_s)),
            feedItem(u"linearIssues"_s, u"c1|iss-1"_s,
                     {{"id", "iss-1"},
                      {"identifier", "ENG-1"},
                      {"title", "Fix login"},
                      {"url", "https://linear.example/ENG-1"},
                      {"stateName", "Todo"},
                      {"stateType", "unstarted"},
                      {"teamId", "team-eng"}}),
            feedItem(u"githubItems"_s, u"g1|pr-7"_s,
                     {{"id", "pr-7"},
                      {"number", 7},
                      {"title", "Add cache"},
                      {"url", "https://github.example/acme/app/pull/7"},
                      {"repo", "acme/app"},
                      {"kind", "pull"},
                      {"state", "open"},
                      {"reasons", QJsonArray{"review_requested"}}})};
        post(u"/_dev/feed"_s, {{"user", kEmail}, {"items", items}}, 200);
    }

    // A fixed instant on the seeded day, passed where the client takes a date. Noon UTC is twelve
    // hours from either midnight, so the date stays the same in zones up to eleven hours away.
    QDateTime tomorrowNoon() const { return QDateTime(m_tomorrow, QTime(12, 0), QTimeZone::utc()); }

private slots:
    // QTest calls this once, before the first init(). If a check fails here, none of the tests
    // run, so a server that did not start gives one failure instead of one per test.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
        m_zone.emplace("UTC");
    }

    // QTest runs this before every test function and before every row of a data-driven one, so
    // each row of builtInRules() also starts from an empty server and a new user. Knobs and seeded
    // failures set by one test are gone by the next.
    void init() {
        QVERIFY(m_server.reset());
        const auto reply = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, kEmail}});
        QVERIFY2(reply.status == 201, reply.body.constData());
        *m_token = reply.json[u"accessToken"_s].toString();
        m_renewals = 0;
        m_tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1);
    }

    void cleanupTestCase() { m_zone.reset(); }

    void dayPayloadComesFromTheFeedAndIsTagged() {
        seedWorkingDay();
        const AssistantAPI client = api();
        const auto first = asynctest::run(client.today(tomorrowNoon(), std::nullopt));
        QVERIFY(!first.notModified);
        QVERIFY(first.etag && !first.etag->isEmpty());
        const PlenwickToday& today = first.today;
        QVERIFY(today.enabled);
        QVERIFY(today.brief);
        // Meetings count in full: the unanswered invitation adds 60 minutes, and the clashing pair
        // adds 60 and 120 although they share an hour. The sum is 240, not the 180 minutes during
        // which the calendar is actually taken.
        QCOMPARE(today.brief->stats.meetingMinutes, 60 + 60 + 120);
        QCOMPARE(today.brief->stats.taskCount, 2);
        QCOMPARE(today.brief->eventNotes.value(u"k-invite"_s), u"Awaiting your reply."_s);
        QStringList kinds;
        for (const auto& s : today.brief->segments) kinds << s.kind;
        // Three meetings make two meeting segments because the clashing pair merges into one: free
        // until 10, meeting 10 to 11, free 11 to 13, meeting 13 to 15, free afterwards.
        QCOMPARE(kinds, (QStringList{u"free"_s, u"meeting"_s, u"free"_s, u"meeting"_s, u"free"_s}));

        QStringList items;
        for (const auto& i : today.triage.needsYou) items << rawValue(i.source) + u':' + i.id;
        // The doubled words are expected: the loop writes the source and then the id, and the id
        // starts with its own kind, as in "invite" plus "invite:k-invite". A conflict's id names
        // both meetings, joined by a plus sign. The comparison fixes the order of the items as
        // well, which the indexes used below depend on.
        QCOMPARE(items, (QStringList{u"invite:invite:k-invite"_s, u"conflict:conflict:k-clash+k-sync"_s,
                                     u"linear:linear:iss-1"_s, u"github:github:pr-7"_s}));
        const PlenwickTriageItem& invite = today.triage.needsYou.first();
        QCOMPARE(invite.ref, std::optional(u"invite:k-invite"_s));
        QCOMPARE(invite.choices.first().kind, u"accept"_s);
        // The choice points to an action by id. That action is the rsvp proposal checked below,
        // whose payload names the event, so accepting on the card leads to the right meeting.
        QCOMPARE(invite.choices.first().actionId, std::optional(u"rsvp:k-invite"_s));
        // The issue's key and state, joined by a middle dot that reaches the card as one character.
        QCOMPARE(today.triage.needsYou[2].meta, u"ENG-1 \u00B7 Todo"_s);

        QCOMPARE(today.actions.size(), 2);
        const PlenwickAction& rsvp = today.actions[0];
        QCOMPARE(rsvp.kind, PlenwickAction::Kind::rsvp);
        QCOMPARE(rsvp.status, PlenwickAction::Status::proposed);
        QCOMPARE(pjson::string(pjson::member(rsvp.payload, u"eventKey")), std::optional(u"k-invite"_s));
        const PlenwickAction& focus = today.actions[1];
        QVERIFY(focus.isWorkTime());
        // 09:00 lies in the free stretch before the 10:00 design review, and the title below comes
        // from the seeded Linear issue, "Fix login".
        QCOMPARE(focus.span()->start, QDateTime(m_tomorrow, QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(focus.blockTitle(), u"Focus: Fix login"_s);

        // The same state a moment later: 304 with the tag (a brief made on request
        // names the second it was made, which does not make the day new).
        QCOMPARE(m_server.postJson(u"/_dev/clock"_s, {{"advanceSeconds", 2}}).status, 200);
        const auto again = asynctest::run(client.today(tomorrowNoon(), first.etag));
        QVERIFY(again.notModified);
        // The raw body kept from the first answer decodes to an equal value, so a caller can store
        // `raw` and, on a later 304, rebuild the day from it.
        QCOMPARE(AssistantAPI::decodeToday(first.raw), today);
        // The conditional read has to be the latest entry in the server's log, so no other client
        // call may come between it and this request.
        const auto requests = m_server.request("GET", u"/_dev/requests?since=0"_s).json[u"requests"_s].toArray();
        QCOMPARE(requests.last()[u"headers"_s][u"if-none-match"_s].toString(), *first.etag);

        // Ignoring an item's ref changes the payload, and with it the tag.
        asynctest::run(client.ignore(u"linear:iss-1"_s));
        // The old tag is sent on purpose: a full answer shows that it no longer matches. One
        // ignored ref takes the list from four items to three.
        const auto changed = asynctest::run(client.today(tomorrowNoon(), first.etag));
        QVERIFY(!changed.notModified);
        QCOMPARE(changed.today.triage.needsYou.size(), 3);
        QVERIFY(changed.etag != first.etag);
    }

    void oneRenewalOn401() {
        // Copied before the shared string is overwritten; the renewal callback below hands this
        // copy back as the new token.
        const QString good = *m_token;
        *m_token = u"expired-token"_s;
        // The token callback goes on giving the expired token even after the renewal. The call can
        // therefore succeed only if the client repeats the request with the token that the renewal
        // callback returned, not by asking the token callback again.
        const AssistantAPI client(
            m_server.baseUrl(), [] { return tokenOf(std::make_shared<QString>(u"expired-token"_s)); },
            [this, good](QString rejected) -> QCoro::Task<QString> {
                ++m_renewals;
                m_rejected = rejected;
                QString value = good;
                co_return value;
            });
        const auto items = asynctest::run(client.handled(tomorrowNoon()));
        QVERIFY(items.isEmpty());
        QCOMPARE(m_renewals, 1);
        // The renewal callback is told which token was refused, so it can tell a stale token from
        // one already replaced.
        QCOMPARE(m_rejected, u"expired-token"_s);
    }

    void switchedOffServerAnswers503() {
        post(u"/_dev/knobs"_s, {{"assistant", "off"}}, 200);
        const AssistantAPI client = api();
        try {
            asynctest::run(client.today(tomorrowNoon(), std::nullopt));
            QFAIL("no refusal");
        } catch (const AssistantAPIError& e) {
            QCOMPARE(e.kind(), AssistantAPIError::Kind::unavailable);
            QCOMPARE(e.message(), u"Plenwick is off on the server."_s);
        }
        // A claim that the server did not answer still says go ahead, unconfirmed.
        const auto claim = asynctest::run(client.claim(u"any"_s));
        // The middle field says whether the server gave a verdict. Here it is false and the
        // message says why, whereas the refusals in claimsByDevice() are true with no message.
        // Code that looks at the claim alone can't tell a confirmed claim from this one.
        QCOMPARE(claim,
                 (AssistantAPI::ClaimResult{AssistantAPI::Claim::claimed, false, u"Plenwick is off on the server."_s}));
        const Turn turn = asynctest::run(playTurn(client, u"hello"_s));
        // The list has a single entry, without "thread": the refusal comes as an exception before
        // the first event.
        QCOMPARE(turn.events, QStringList{u"refused:Plenwick is off on the server."_s});
    }

    void claimsByDevice() {
        // Three starting points: an action whose id contains a slash, one that is free to claim,
        // and one already declined. The later checks on claimedBy use the order of this array.
        post(u"/_dev/assistant/actions"_s,
             {{"user", kEmail},
              {"date", m_tomorrow.toString(Qt::ISODate)},
              {"actions", QJsonArray{QJsonObject{{"id", "own/1"},
                                                 {"kind", "create_task"},
                                                 {"scope", "own"},
                                                 {"payload", QJsonObject{{"title", "T"}}}},
                                     QJsonObject{{"id", "mine"}, {"kind", "create_task"}, {"scope", "own"}},
                                     QJsonObject{{"id", "gone"}, {"kind", "create_task"}, {"status", "declined"}}}}},
             200);
        const AssistantAPI client = api();
        // Another Mac claims first.
        const auto other =
            m_server.postJson(u"/v1/assistant/actions/own%2F1/claim"_s, {{"deviceId", "other-mac"}},
                              {{"Authorization", "Bearer " + m_token->toUtf8()}, {"X-Device-Id", "other-mac"}});
        QCOMPARE(other.status, 200);
        using C = AssistantAPI::Claim;
        // The plain id goes in and the client has to escape the slash itself. The request above
        // spells it as "%2F"; an unescaped slash would split the id into two path segments and
        // miss the action the other device holds.
        QCOMPARE(asynctest::run(client.claim(u"own/1"_s)),
                 (AssistantAPI::ClaimResult{C::claimedElsewhere, true, std::nullopt}));
        // The answer carries the server's copy of what was claimed.
        const auto mine = asynctest::run(client.claim(u"mine"_s));
        QCOMPARE(mine.claim, C::claimed);
        QVERIFY(mine.confirmed);
        QVERIFY(mine.action);
        QCOMPARE(mine.action->id, u"mine"_s);
        QCOMPARE(mine.action->kind, PlenwickAction::Kind::createTask);
        // The same device may claim again.
        QCOMPARE(asynctest::run(client.claim(u"mine"_s)), mine);
        // A declined action, an unknown id and an empty id all end in the same confirmed conflict.
        // None of them throws, so a caller needs no separate handling for ids the server doesn't
        // know.
        QCOMPARE(asynctest::run(client.claim(u"gone"_s)), (AssistantAPI::ClaimResult{C::conflict, true, std::nullopt}));
        QCOMPARE(asynctest::run(client.claim(u"unknown"_s)),
                 (AssistantAPI::ClaimResult{C::conflict, true, std::nullopt}));
        QCOMPARE(asynctest::run(client.claim(QString())), (AssistantAPI::ClaimResult{C::conflict, true, std::nullopt}));

        const auto actions =
            m_server.request("GET", u"/_dev/assistant/actions?user="_s + kEmail).json[u"actions"_s].toArray();
        QCOMPARE(actions[0][u"claimedBy"_s].toString(), u"other-mac"_s);
        // The claimant on record is this installation's own device id, which is how the server
        // tells a repeated claim, allowed above, from a claim by another device.
        QCOMPARE(actions[1][u"claimedBy"_s].toString(), Persistence::cachedDeviceId());
    }

    void statusReportsAndAnotherTime() {
        seedWorkingDay();
        const AssistantAPI client = api();
        // The answer is dropped: the read is here for its effect on the server. No post in this
        // test creates the rsvp and focus actions used below; they come from the seeded feed.
        asynctest::run(client.today(tomorrowNoon(), std::nullopt));
        const auto reported =
            asynctest::run(client.updateAction(u"rsvp:k-invite"_s, PlenwickAction::Status::applied, std::nullopt,
                                               QMap<QString, QString>{{u"eventKey"_s, u"k-invite"_s}}));
        QVERIFY(reported);
        QCOMPARE(reported->status, PlenwickAction::Status::applied);
        QCOMPARE(pjson::string(pjson::member(*reported->result, u"eventKey")), std::optional(u"k-invite"_s));
        const auto body = m_server.request("GET", u"/_dev/requests?since=0"_s).json[u"requests"_s].toArray();
        // Later matches overwrite earlier ones, so this ends as the path of the latest PATCH.
        // Without any PATCH it stays empty and the comparison fails.
        QString patched;
        for (const QJsonValue v : body)
            if (v[u"method"_s].toString() == u"PATCH"_s) patched = v[u"path"_s].toString();
        // The id holds nothing that could change the path: it goes as it is.
        QCOMPARE(patched, u"/v1/assistant/actions/rsvp:k-invite"_s);

        // The focus hold at 09:00 moves to the next free hour after it.
        const auto moved = asynctest::run(client.anotherTime(u"focus:"_s + m_tomorrow.toString(Qt::ISODate)));
        // 10:00 is skipped because the design review fills 10 to 11, even though the invitation
        // was unanswered when seeded. The next free hour starts at 11:00.
        QCOMPARE(moved.action.span()->start, QDateTime(m_tomorrow, QTime(11, 0), QTimeZone::utc()));
        QVERIFY(moved.suggestion.startsWith(u"Moved to "_s));
        try {
            asynctest::run(client.anotherTime(u"rsvp:k-invite"_s));
            QFAIL("an answered invitation moved");
        } catch (const AssistantAPIError& e) {
            // The code beside the status tells this refusal from other conflicts: an rsvp has no
            // time of its own to move, whereas the focus hold above had one.
            QCOMPARE(e.status(), 409);
            QCOMPARE(e.serverCode(), std::optional(u"not_movable"_s));
        }
    }

    void triageReadsAndTheirFailures() {
        const QString day = m_tomorrow.toString(Qt::ISODate);
        // Threads and summaries are keyed by the item's id, "slack/1", while the thread has an id
        // of its own, "th". The slash makes the reads below depend on the client escaping ids. The
        // item "plain" has neither a thread nor a summary.
        post(u"/_dev/assistant/triage"_s,
             {{"user", kEmail},
              {"date", day},
              {"items",
               QJsonArray{
                   QJsonObject{{"id", "slack/1"}, {"source", "slack"}, {"title", "Can you look?"}, {"meta", "#eng"}},
                   QJsonObject{{"id", "plain"}, {"title", "Quiet"}}}},
              {"threads",
               QJsonObject{{"slack/1", QJsonObject{{"id", "th"},
                                                   {"source", "slack"},
                                                   {"title", "#eng"},
                                                   {"truncated", true},
                                                   {"messages", QJsonArray{QJsonObject{{"author", "Bo"},
                                                                                       {"text", "Can you look?"}}}}}}}},
              {"summaries", QJsonObject{{"slack/1", "Bo asks for a look."}}}});
        // With the state "handled" the item goes to the handled list and not among the open ones.
        // This post adds to the one before: both open items are still there afterwards.
        post(u"/_dev/assistant/triage"_s,
             {{"user", kEmail},
              {"date", day},
              {"state", "handled"},
              {"items", QJsonArray{QJsonObject{{"id", "done-1"}, {"title", "Handled"}, {"handledNote", "Replied"}}}}});
        const AssistantAPI client = api();
        const PlenwickTriageThread thread = asynctest::run(client.triageThread(u"slack/1"_s));
        QCOMPARE(thread.id, u"th"_s);
        QVERIFY(thread.truncated);
        QCOMPARE(thread.messages.size(), 1);
        QCOMPARE(asynctest::run(client.summarizeTriage(u"slack/1"_s)), u"Bo asks for a look."_s);
        // No summary was seeded for this item, so the server falls back to the title with a full
        // stop: "Quiet" becomes "Quiet.".
        QCOMPARE(asynctest::run(client.summarizeTriage(u"plain"_s)), u"Quiet."_s);
        const auto handled = asynctest::run(client.handled(tomorrowNoon()));
        QCOMPARE(handled.size(), 1);
        QCOMPARE(handled[0].handledNote, std::optional(u"Replied"_s));

        // A read made to fail shows its status and code.
        post(u"/_dev/assistant/read-failure"_s,
             {{"itemId", "slack/1"}, {"read", "full"}, {"status", 502}, {"error", "source_unreachable"}});
        try {
            asynctest::run(client.triageThread(u"slack/1"_s));
            QFAIL("the read did not fail");
        } catch (const AssistantAPIError& e) {
            QCOMPARE(e.status(), 502);
            QCOMPARE(e.serverCode(), std::optional(u"source_unreachable"_s));
        }
        // The failure was set for the "full" read of this item alone, so its summary still comes
        // through.
        QCOMPARE(asynctest::run(client.summarizeTriage(u"slack/1"_s)), u"Bo asks for a look."_s);

        // Dismissing sends the id as one segment; the item leaves the payload.
        asynctest::run(client.dismissTriage(u"slack/1"_s));
        const auto today = asynctest::run(client.today(tomorrowNoon(), std::nullopt));
        // Two open items less the dismissed one leaves "plain". The handled count stays at 1, the
        // seeded "done-1": dismissing an item doesn't count as handling it.
        QCOMPARE(today.today.triage.needsYou.size(), 1);
        QCOMPARE(today.today.triage.handledCount, 1);
        try {
            asynctest::run(client.dismissTriage(QString()));
            QFAIL("an empty id was sent");
        } catch (const AssistantAPIError& e) {
            // An empty id is an error here, while claim() answers an empty id with a conflict and
            // throws nothing.
            QCOMPARE(e.kind(), AssistantAPIError::Kind::decoding);
        }
    }

    // The sample day for trying the side column: every source and choice kind, the
    // work hold, a new event, a move and a reply, handled items and the reads.
    void sampleDayHasEverySourceAndChoice() {
        post(u"/_dev/assistant/sample-day"_s,
             {{"user", kEmail}, {"date", m_tomorrow.toString(Qt::ISODate)}, {"tz", "UTC"}});
        const AssistantAPI client = api();
        const PlenwickToday day = asynctest::run(client.today(tomorrowNoon(), std::nullopt)).today;
        QSet<PlenwickTriageSource> sources;
        // A choice with a mode is recorded as kind and mode, one without as the kind alone, so
        // "accept" and "accept/block" are separate entries and both have to appear.
        QSet<QString> kinds;
        for (const PlenwickTriageItem& item : day.triage.needsYou) {
            sources.insert(item.source);
            for (const PlenwickTriageItem::Choice& c : item.choices)
                kinds.insert(c.mode ? c.kind + u'/' + *c.mode : c.kind);
        }
        // This checks that the named sources are present, not that there are no others, so the
        // sample day may gain sources without breaking the test.
        for (PlenwickTriageSource source :
             {PlenwickTriageSource::slack, PlenwickTriageSource::linear, PlenwickTriageSource::github,
              PlenwickTriageSource::fireflies, PlenwickTriageSource::calendar, PlenwickTriageSource::other})
            QVERIFY2(sources.contains(source), qPrintable(rawValue(source)));
        for (const QString& kind : {u"accept"_s, u"accept/block"_s, u"open"_s, u"dismiss"_s, u"join"_s, u"reply"_s})
            QVERIFY2(kinds.contains(kind), qPrintable(kind));
        const auto slack =
            std::count_if(day.triage.needsYou.begin(), day.triage.needsYou.end(), [](const PlenwickTriageItem& i) {
                // Measured against the real clock, although the day asked for is tomorrow.
                // secsTo() counts from the item to now: an item from 30 minutes ago gives 1800 and
                // passes, one from two hours ago gives 7200 and fails. A time in the future gives
                // a negative number and passes too.
                return i.source == PlenwickTriageSource::slack && i.at &&
                       i.at->secsTo(QDateTime::currentDateTimeUtc()) < 3600;
            });
        QCOMPARE(slack, 3);
        QStringList ids;
        for (const PlenwickAction& a : day.actions) ids << a.id;
        for (const QString& id :
             {u"sample-hold-fix"_s, u"sample-create-event"_s, u"sample-move"_s, u"sample-reply-sam"_s})
            QVERIFY2(ids.contains(id), qPrintable(id));
        // The result is dereferenced without comparing it to end(). That holds because the loop
        // above has already returned from the test if this id was missing.
        const auto hold = std::find_if(day.actions.begin(), day.actions.end(),
                                       [](const PlenwickAction& a) { return a.id == u"sample-hold-fix"_s; });
        QVERIFY(hold->isWorkTime());
        // The hold lies one day after the day the payload was asked for, so an action's span need
        // not fall on the payload's own date.
        QCOMPARE(hold->span()->start, QDateTime(m_tomorrow.addDays(1), QTime(10, 0), QTimeZone::utc()));
        QCOMPARE(asynctest::run(client.handled(tomorrowNoon())).size(), 3);
        QCOMPARE(asynctest::run(client.summarizeTriage(u"sample-slack-icons"_s)),
                 u"Sam asks you to check the 12 px icon set before the 10:00 review."_s);
    }

    void findTime() {
        const AssistantAPI client = api();
        try {
            asynctest::run(client.findTime(u"meet soon"_s, std::nullopt));
            // Reached only if the call returned. A request that lacks a person or a length raises
            // FindTimeNeedsInput, a type of its own, so a caller can show the question instead of
            // reporting a failure.
            QFAIL("no refusal");
        } catch (const FindTimeNeedsInput& e) {
            QCOMPARE(e.description(), u"Say who to meet and for how long."_s);
        }
        post(u"/_dev/sim/busy"_s,
             {{"email", "jo@example.com"},
              {"ranges", QJsonArray{QJsonObject{{"start", isoAt(m_tomorrow, 9)}, {"end", isoAt(m_tomorrow, 10)}}}}});
        const FindTimePlan plan =
            asynctest::run(client.findTime(u"45 min with jo@example.com and kim@example.com"_s, tomorrowNoon()));
        QCOMPARE(plan.request.durationMinutes, 45);
        // Jo's calendar was read; nothing is known of Kim's.
        QStringList read;
        for (const FindTimePlan::Person& p : plan.people) read << p.email + u'=' + p.availability;
        // mid(1) skips the first person, who is the user, as the next check confirms. Kim has no
        // busy times on the server and is reported as "unknown" rather than as free, yet this
        // doesn't stop the plan from offering slots.
        QCOMPARE(read.mid(1), (QStringList{u"jo@example.com=checked"_s, u"kim@example.com=unknown"_s}));
        QVERIFY(plan.people.first().isSelf);
        QCOMPARE(plan.day, m_tomorrow.toString(Qt::ISODate));
        QCOMPARE(plan.slotList.size(), 3);
        // Jo is busy from 9 to 10, so the first slot starts at 10:00. That is earlier than the
        // noon passed in, which shows that the argument chooses the day and is not a lower bound
        // for the slots.
        QCOMPARE(plan.slotList.first().start, QDateTime(m_tomorrow, QTime(10, 0), QTimeZone::utc()));
        QVERIFY(plan.slotList.first().best);
        QVERIFY2(plan.slotList.first().label.contains(u" \u2013 "_s), qPrintable(plan.slotList.first().label));
    }

    // Names of the user's people, as the directory of a connected account knows them.
    void findTimeReadsTheNamesOfTheUsersPeople() {
        // A first Google connection brings the working week's colleagues: Omar Haddad, Priya Natarajan …
        provideraccounts::connect(m_server, m_token->toUtf8(), u"google"_s, u"ann@acme.example"_s, u"Ann Lee"_s);
        const AssistantAPI client = api();
        // Leaves the user out, so the comparisons below list just the people found from the words
        // of the request.
        const auto guestsOf = [](const FindTimePlan& plan) {
            QStringList out;
            for (const FindTimePlan::Person& p : plan.people)
                if (!p.isSelf) out << p.email;
            return out;
        };
        const FindTimePlan priya = asynctest::run(client.findTime(u"30 min with priya tomorrow"_s, tomorrowNoon()));
        QCOMPARE(guestsOf(priya), QStringList{u"priya.natarajan@acme.example"_s});
        QCOMPARE(priya.request.durationMinutes, 30);
        const FindTimePlan omar = asynctest::run(client.findTime(u"Find a time with Omar Haddad"_s, tomorrowNoon()));
        QCOMPARE(guestsOf(omar), QStringList{u"omar.haddad@acme.example"_s});
        // A name nobody has is still a question.
        QVERIFY_THROWS_EXCEPTION(FindTimeNeedsInput, asynctest::run(client.findTime(u"with Zed"_s, tomorrowNoon())));
    }

    void scriptedTurnPlaysEveryEventAndLandsInTheThread() {
        // A typing mistake in the JSON literal would not show up here: fromJson() would give a
        // null document and an empty object would be posted. It would surface as a refused post or
        // a different list of events.
        post(u"/_dev/assistant/scripts"_s, QJsonDocument::fromJson(kEverythingRule).object());
        const AssistantAPI client = api();
        const Turn turn = asynctest::run(playTurn(client, u"Do everything"_s));
        // The rule has five events. The server adds "thread" before them and "done" after them,
        // and playTurn() adds "end", which makes eight. "{{text}}" is replaced by the message, and
        // the action, which the rule gives no status, arrives as pending because its scope is
        // "own".
        QCOMPARE(turn.events, (QStringList{u"thread"_s, u"status"_s, u"text:Echo: Do everything"_s,
                                           u"action:create_task/own/pending"_s, u"choices:1"_s, u"connect:github"_s,
                                           u"done"_s, u"end"_s}));
        // `raw` has no "end" entry, so its last element is the Done event and its first is the
        // Thread event. Both pointers lead into turn.raw and stay valid while `turn` lives. The
        // comparison above has already established that the two events are there, so they are used
        // without a null check.
        const auto* done = turn.raw.last().getIf<PlenwickTurnEvent::Done>();
        const QString threadId = turn.raw.first().getIf<PlenwickTurnEvent::Thread>()->id;
        // Read with the current time rather than tomorrowNoon(), because playTurn() sends the
        // current time and the thread belongs to that day.
        const auto today = asynctest::run(client.today(QDateTime::currentDateTime(), std::nullopt)).today;
        QVERIFY(today.thread);
        QCOMPARE(today.thread->id, threadId);
        QCOMPARE(today.thread->messages.size(), 2);
        QCOMPARE(today.thread->messages[0].id, *done->userMessageId);
        QCOMPARE(today.thread->messages[1].id, *done->messageId);
        QCOMPARE(today.thread->messages[1].text, u"Echo: Do everything"_s);
        QCOMPARE(today.thread->messages[1].actionIDs.size(), 1);
        QCOMPARE(today.actions.size(), 1);
        QCOMPARE(today.actions[0].threadId, std::optional(threadId));

        asynctest::run(client.clearThread(QDateTime::currentDateTime()));
        QVERIFY(!asynctest::run(client.today(QDateTime::currentDateTime(), std::nullopt)).today.thread);
    }

    // In every row an action with scope "own" arrives as "pending" and one with scope "shared" as
    // "proposed", so a new row should follow the same pairing. The entry "text:*" stands for one
    // text event with any wording; other entries must match exactly, including their order.
    void builtInRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");  // between "thread" and the end
        QTest::newRow("focus") << u"Block some FOCUS time"_s
                               << QStringList{u"status"_s, u"text:*"_s, u"action:hold_time/own/pending"_s, u"done"_s};
        QTest::newRow("remind") << u"remind me to call Bo"_s
                                << QStringList{u"text:I added a task: call Bo."_s, u"action:create_task/own/pending"_s,
                                               u"done"_s};
        QTest::newRow("move") << u"move my sync"_s
                              << QStringList{u"status"_s, u"text:*"_s, u"action:move_event/shared/proposed"_s,
                                             u"done"_s};
        // The draft is proposed even though Slack isn't connected, and the connect card follows
        // it. The Linear row below differs: filing a new issue without a connection brings the
        // card and no action.
        QTest::newRow("reply without Slack")
            << u"reply to Sam"_s
            << QStringList{u"text:*"_s, u"action:reply_slack/shared/proposed"_s, u"connect:slack"_s, u"done"_s};
        QTest::newRow("linear without connection")
            << u"file a linear issue"_s
            << QStringList{u"text:Linear isn't connected yet."_s, u"connect:linear"_s, u"done"_s};
        // Works without a Linear connection because ENG-1 is in the feed that builtInRules()
        // seeds.
        QTest::newRow("close issue") << u"close issue ENG-1"_s
                                     << QStringList{u"text:I can mark ENG-1 done."_s,
                                                    u"action:update_linear_issue/shared/proposed"_s, u"done"_s};
        QTest::newRow("review") << u"review that"_s
                                << QStringList{
                                       u"text:Here's an approval of acme/app#7 for you to send. I can't read "
                                       u"the code, so look it over first."_s,
                                       u"action:review_github_pr/shared/proposed"_s, u"done"_s};
        QTest::newRow("connect") << u"connect slack please"_s
                                 << QStringList{u"text:Connect Slack and I can work with it."_s, u"connect:slack"_s,
                                                u"done"_s};
        QTest::newRow("every service") << u"hook up my tools"_s
                                       << QStringList{u"text:*"_s,        u"connect:google"_s, u"connect:outlook"_s,
                                                      u"connect:slack"_s, u"connect:linear"_s, u"connect:github"_s,
                                                      u"done"_s};
        QTest::newRow("options") << u"options?"_s
                                 << QStringList{u"text:Which would you like?"_s, u"choices:3"_s, u"done"_s};
        // "You're free" depends on the seed: the review runs from 10 to 11 and the only other
        // meeting from 13 to 14. Moving either so that they overlap would change this reply.
        QTest::newRow("accept") << u"accept the invitation"_s
                                << QStringList{u"text:You're free for Design review."_s,
                                               u"action:rsvp/shared/proposed"_s, u"done"_s};
        QTest::newRow("meet") << u"set up a call with bo@example.com"_s
                              << QStringList{u"status"_s, u"text:*"_s, u"action:create_event/shared/proposed"_s,
                                             u"done"_s};
        QTest::newRow("meet with nobody named")
            << u"set up a call"_s
            << QStringList{
                   u"text:Who should I invite? Name them or give an address, like \u201Cset up 30 minutes "
                   u"with Maya tomorrow\u201D."_s,
                   u"done"_s};
        QTest::newRow("schedule") << u"schedule my task"_s
                                  << QStringList{u"status"_s, u"text:*"_s, u"action:schedule_task/own/pending"_s,
                                                 u"done"_s};
        // The word "invoice" is enough to find the one synced task, "Send the invoice". Here the
        // action comes before the text, unlike in the "remind" row, and the comparison insists on
        // that order.
        QTest::newRow("complete") << u"complete the invoice"_s
                                  << QStringList{u"action:complete_task/own/pending"_s,
                                                 u"text:Done: \u201CSend the invoice\u201D is complete."_s, u"done"_s};
        // "it" names no task, so the server asks. There is one choice because builtInRules() syncs
        // exactly one task; another seeded task could change this count.
        QTest::newRow("complete what") << u"complete it"_s
                                       << QStringList{u"text:Which task? Name it, or pick one."_s, u"choices:1"_s,
                                                      u"done"_s};
        QTest::newRow("delete task") << u"delete the invoice task"_s
                                     << QStringList{u"action:delete_task/shared/proposed"_s,
                                                    u"text:Shall I delete \u201CSend the invoice\u201D?"_s, u"done"_s};
        QTest::newRow("rename task") << u"rename task invoice to Send the March invoice"_s
                                     << QStringList{u"action:update_task/own/pending"_s,
                                                    u"text:Renamed \u201CSend the invoice\u201D to \u201CSend the "
                                                    u"March invoice\u201D."_s,
                                                    u"done"_s};
        QTest::newRow("rename meeting") << u"rename the sync to Weekly sync"_s
                                        << QStringList{u"action:update_event/shared/proposed"_s,
                                                       u"text:Here's the new name for Team sync: Weekly sync."_s,
                                                       u"done"_s};
        QTest::newRow("cancel") << u"cancel the sync"_s
                                << QStringList{u"action:delete_event/shared/proposed"_s, u"text:*"_s, u"done"_s};
        // After an error event no "done" follows; the stream just ends, which builtInRules()
        // checks separately as "end".
        QTest::newRow("error") << u"error please"_s << QStringList{u"status"_s, u"error:failed"_s};
        // The stream stops in the middle of a reply, with neither "done" nor an error. The client
        // reports this as an ordinary end, so a caller has to look for the Done event to know that
        // a reply is complete.
        QTest::newRow("cut") << u"cut it short"_s << QStringList{u"text:Let me look at"_s};
        QTest::newRow("a greeting") << u"hello there"_s << QStringList{u"text:*"_s, u"choices:3"_s, u"done"_s};
        QTest::newRow("anything else")
            << u"book me a flight"_s
            << QStringList{
                   u"text:I can't do that yet. I can sum up your day or week, catch you up on Slack, Linear "
                   u"and GitHub, hold focus time, find a time to meet someone, move a meeting, plan your "
                   u"tasks, or tell you who someone is."_s,
                   u"choices:3"_s, u"done"_s};
    }
    void builtInRules() {
        QFETCH(QString, text);
        QFETCH(QStringList, events);
        // A meeting Ann organises and an invitation in the coming days, a Linear issue and a pull request.
        const QDate d = m_tomorrow;
        // Differs from seedWorkingDay() in having no clashing vendor call and an issue already
        // started. The titles, the key ENG-1 and the pull request number are quoted in the
        // expected replies of builtInRules_data(), so change both together.
        QJsonArray items{
            feedItem(u"events"_s, u"k-sync"_s, meeting(u"k-sync"_s, u"Team sync"_s, d, 13, 14, true, u"accepted"_s)),
            feedItem(u"events"_s, u"k-invite"_s,
                     meeting(u"k-invite"_s, u"Design review"_s, d, 10, 11, false, u"needsAction"_s)),
            feedItem(u"linearIssues"_s, u"c1|iss-1"_s,
                     {{"id", "iss-1"},
                      {"identifier", "ENG-1"},
                      {"title", "Fix login"},
                      {"stateType", "started"},
                      {"teamId", "team-eng"}}),
            feedItem(u"githubItems"_s, u"g1|pr-7"_s,
                     {{"id", "pr-7"},
                      {"number", 7},
                      {"repo", "acme/app"},
                      {"kind", "pull"},
                      {"state", "open"},
                      {"reasons", QJsonArray{"review_requested"}}})};
        post(u"/_dev/feed"_s, {{"user", kEmail}, {"items", items}}, 200);
        // The task goes in through the sync route with the user's own token, as a device would
        // upload it, and not through a "/_dev" seed. Its title is quoted in the task rows.
        const auto tasks = m_server.request(
            "PUT", u"/v1/sync/tasks"_s,
            QJsonDocument(QJsonObject{{"deviceId", "mac-a"},
                                      {"data", QJsonArray{QJsonObject{{"id", "22222222-2222-2222-2222-222222222222"},
                                                                      {"title", "Send the invoice"}}}}})
                .toJson(QJsonDocument::Compact),
            {{"Authorization", "Bearer " + m_token->toUtf8()}, {"Content-Type", "application/json"}});
        QVERIFY2(tasks.status == 200, tasks.body.constData());
        const Turn turn = asynctest::run(playTurn(api(), text));
        QCOMPARE(turn.events.first(), u"thread"_s);
        QCOMPARE(turn.events.last(), u"end"_s);
        // Cuts off "thread" at the front and "end" at the back, both checked just above: five
        // entries leave the three in the middle.
        const QStringList middle = turn.events.mid(1, turn.events.size() - 2);
        // Has to come before the loop, which runs over the expected list and uses the same index
        // in `middle`; a shorter answer would otherwise be read past its end.
        QCOMPARE(middle.size(), events.size());
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events[i] == u"text:*"_s) QVERIFY2(middle[i].startsWith(u"text:"_s), qPrintable(middle[i]));
            else QCOMPARE(middle[i], events[i]);
        }
    }

    // Replies reach the client in their own letters (quotes, dashes), and a
    // question about what came in is answered with what the stand-in can read.
    void repliesInTheirOwnLetters() {
        const AssistantAPI client = api();
        const Turn missing = asynctest::run(playTurn(client, u"Invite Dana to the hackathon"_s));
        // Nothing is seeded in this test, so no calendar entry can match. The curly quotes are
        // written as escapes, and a client that decoded the reply in the wrong encoding would fail
        // here.
        QCOMPARE(missing.events,
                 (QStringList{u"thread"_s, u"text:I couldn't find \u201Chackathon\u201D on your calendar."_s, u"done"_s,
                              u"end"_s}));
        const Turn draft = asynctest::run(playTurn(client, u"Tell Sam on Slack"_s));
        // Points into draft.raw, since the loop below goes over it by reference, and so stays
        // valid while `draft` lives. With several actions the last one would win; with none it
        // stays null and the check after the loop stops the test.
        const PlenwickTurnEvent::Action* proposed = nullptr;
        for (const PlenwickTurnEvent& e : draft.raw)
            if (const auto* a = e.getIf<PlenwickTurnEvent::Action>()) proposed = a;
        QVERIFY(proposed);
        QCOMPARE(pjson::string(pjson::member(proposed->action.payload, u"text")),
                 std::optional(u"Thanks \u2014 I'll take a look today."_s));
        const Turn missed =
            asynctest::run(playTurn(client, u"What did I miss? Catch me up on Slack, Linear and GitHub."_s));
        // Eight entries: thread, status, a single text, three connect cards, done and end.
        // Checking the size first makes the fixed index 2 below valid.
        QCOMPARE(missed.events.size(), 8);
        QCOMPARE(missed.events.mid(0, 2), (QStringList{u"thread"_s, u"status"_s}));
        QVERIFY2(
            missed.events[2].startsWith(u"text:I can't catch you up yet: Slack, Linear and GitHub aren't connected."_s),
            qPrintable(missed.events[2]));
        QCOMPARE(missed.events.mid(3),
                 (QStringList{u"connect:slack"_s, u"connect:linear"_s, u"connect:github"_s, u"done"_s, u"end"_s}));
    }

    void turnLimits() {
        const AssistantAPI client = api();
        // One character over the limit that the refusal names: 8,000 is the longest message it
        // allows, so 8,001 is the shortest one to be refused.
        const Turn tooLong = asynctest::run(playTurn(client, QString(8001, u'x')));
        QCOMPARE(tooLong.events, QStringList{u"refused:That message is too long (8,000 characters max)."_s});
        post(u"/_dev/knobs"_s, {{"dailyLimit", true}}, 200);
        const Turn limited = asynctest::run(playTurn(client, u"hi"_s));
        QCOMPARE(limited.events,
                 QStringList{u"refused:You've hit today's Plenwick limit \u2014 it resets tomorrow."_s});
        // The daily limit has to be lifted again or the turns below would be refused for that
        // reason. The delay of 200 ms between events keeps the first turn streaming long enough
        // for the second to collide with it.
        post(u"/_dev/knobs"_s, {{"dailyLimit", false}, {"assistantEventDelayMs", 200}}, 200);

        // A second turn while the first still streams is refused.
        AssistantTurn first = client.turn(std::nullopt, u"hello"_s, QDateTime::currentDateTime(), std::nullopt, false);
        // Waiting for the first event makes sure that the server has opened this turn before the
        // second one is sent. Without it the two could arrive in either order and the wrong one
        // might be refused.
        const auto opened = asynctest::run(first.next());
        QVERIFY(opened && opened->getIf<PlenwickTurnEvent::Thread>());
        const Turn second = asynctest::run(playTurn(client, u"again"_s));
        QCOMPARE(second.events, QStringList{u"refused:Plenwick is still working on your last message."_s});
        int rest = 0;
        while (asynctest::run(first.next())) ++rest;
        // The refused second turn leaves the first one undisturbed. "hello" gives the same events
        // as the greeting row in builtInRules_data(): text, choices and done, with the thread
        // event already taken above. The loop counts until next() returns an empty optional.
        QCOMPARE(rest, 3);
    }
};

// Runs the tests under a QCoreApplication, which gives the network calls an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestAssistantAPI)
}  // namespace tst_AssistantAPI
#include "tst_AssistantAPI.moc"
