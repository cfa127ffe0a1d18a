// The scripted assistant answers from the user's own data: who someone is, the
// day and the week, the day wrapped up, what came in, invitations to the
// person named, holds of the length asked in time that is really free, and a
// plain word when it cannot help. One working Monday in a zone half an hour
// off the hour, the server's clock set to 07:30 there.
#include "DevServerProcess.h"
#include "ProviderAccounts.h"
#include "TurnFrames.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

namespace tst_AssistantAnswers {
using namespace Qt::StringLiterals;

namespace {

// The signed-in user. person() compares addresses with this to set isSelf, and meetingItem() uses
// it as the account of the item, so one spelling has to serve for all of them.
const QString kMe = u"ana@acme.test"_s;
// At UTC+05:30 without daylight saving, so a time worked out in UTC or in whole-hour offsets lands
// on the wrong slot: 07:30 here is 02:00 UTC.
const QByteArray kZone = "Asia/Kolkata";

// Times go out in UTC and expected payloads are compared as JSON strings, so Monday 09:00 in the
// zone has to read as T03:30:00Z on both sides. The same instant written with an offset would not
// match.
QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// isSelf is written for everyone, true or false, while isOrganizer appears only when it is true.
// The answer defaults to accepted, so a fixture spells it out only where somebody has yet to
// reply.
QJsonObject person(const QString& email, const QString& name, bool organizer = false,
                   const QString& answer = u"accepted"_s) {
    QJsonObject p{{u"email"_s, email}, {u"name"_s, name}, {u"responseStatus"_s, answer}, {u"isSelf"_s, email == kMe}};
    if (organizer) p.insert(u"isOrganizer"_s, true);
    return p;
}

// Builds one event in the shape the feed takes. The end is derived from the start, so 09:00 with
// 30 minutes ends at 09:30, and the attendee count follows the list.
QJsonObject meetingItem(const QString& id, const QString& title, const QDateTime& start, int minutes,
                        const QJsonObject& organizer, const QJsonArray& attendees,
                        const QString& calendar = u"primary"_s) {
    QJsonObject data{{u"id"_s, id},
                     {u"title"_s, title},
                     {u"start"_s, iso(start)},
                     {u"end"_s, iso(start.addSecs(minutes * 60))},
                     {u"accountEmail"_s, kMe},
                     {u"calendarId"_s, calendar},
                     {u"organizer"_s, organizer},
                     {u"attendees"_s, attendees},
                     {u"attendeeCount"_s, attendees.size()}};
    // The user's own answer is copied up from their attendee entry. An event without such an
    // entry, like the customer visit, gets no myResponse at all.
    for (const QJsonValue& a : attendees)
        if (a[u"isSelf"_s].toBool()) data.insert(u"myResponse"_s, a[u"responseStatus"_s]);
    return {{u"collection"_s, u"events"_s}, {u"itemId"_s, kMe + u'|' + calendar + u'|' + id}, {u"data"_s, data}};
}

// What one streamed answer adds up to: the text pieces joined, the actions in the order they came,
// the choices, and the name of every frame for checking how the stream ended.
struct Turn {
    QString reply;
    QList<QJsonObject> actions;
    QJsonArray choices;
    QStringList events;
};

}  // namespace

// The server process and the chosen Monday last for the whole run, while init() rebuilds accounts,
// events, messages and tasks before each test function and each data row. A row may therefore hold
// time or ignore an item without changing what the next row sees.
class TestAssistantAnswers : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Issued anew by each init(), since the user is created again after the reset. A token kept
    // from an earlier row must not be reused.
    QByteArray m_access;
    QString m_slackTeam;
    // The working Monday the server's clock is set to, and its zone.
    QDate m_monday;
    // The instant init() moves the server's clock to. It stays the same for the whole run, so
    // expected times worked out from m_monday hold for every row.
    QDateTime m_now;
    const QTimeZone m_zone{kZone};

    // Days count from the working Monday: at(1, 9, 30) is Tuesday 09:30 and at(7, 9) the Monday
    // after. It needs m_monday, which initTestCase() sets before Qt Test asks for any data rows.
    QDateTime at(int day, int hour, int minute = 0) const {
        return QDateTime(m_monday.addDays(day), QTime(hour, minute), m_zone);
    }
    // The device id is the one the user was created with and the one the task sync names, so all
    // requests come from a single device.
    QList<QPair<QByteArray, QByteArray>> bearer() const {
        return {{"Authorization", "Bearer " + m_access},
                {"Content-Type", "application/json"},
                {"X-Device-Id", "mac-a"}};
    }

    // Sends one message and folds the streamed frames into a Turn. Qt Test's checking macros
    // return without a value and so cannot be used in a function that returns one; a bad status is
    // logged here and the checks are left to the caller.
    Turn turn(const QString& text) const {
        const QByteArray body = QJsonDocument(QJsonObject{{u"text"_s, text}, {u"tz"_s, QString::fromLatin1(kZone)}})
                                    .toJson(QJsonDocument::Compact);
        const auto r = m_server.request("POST", u"/v1/assistant/turn"_s, body, bearer());
        if (r.status != 200) qWarning("turn failed: %d %s", r.status, r.body.constData());
        Turn out;
        for (const TurnFrame& f : turnFrames(r.body)) {
            // Every frame name is kept, including kinds not collected below, so a caller can check
            // which frame came last.
            out.events << f.name;
            // The reply arrives in pieces, so the deltas are appended; a phrase split over two
            // frames is still found whole.
            if (f.name == u"text"_s) out.reply += f.data[u"delta"_s].toString();
            if (f.name == u"action"_s) out.actions << f.data;
            // Unlike actions, which come one to a frame, choices come as a whole list, and a later
            // frame replaces an earlier one.
            if (f.name == u"choices"_s) out.choices = f.data[u"choices"_s].toArray();
        }
        return out;
    }

    // For fixture calls whose answer is not needed beyond its status. A failed check marks the
    // test as failed but returns only from this helper, not from its caller.
    void post(const QString& path, const QJsonObject& body, int status = 200) const {
        const auto r = m_server.postJson(path, body);
        QVERIFY2(r.status == status, qPrintable(path + u' ' + QString::fromUtf8(r.body)));
    }

private slots:
    // Picks the Monday once. Working from the real date keeps the fixtures from ageing, and
    // staying ahead of the real clock means init() moves the server's clock forward.
    void initTestCase() {
        QVERIFY(m_server.start());
        // Next Monday 07:30 in the zone, at least an hour ahead of the real clock.
        QDateTime t = QDateTime::currentDateTimeUtc().addSecs(3600).toTimeZone(m_zone);
        // Days to the coming Monday, with none when it already is Monday: Monday (1) gives 7 % 7 =
        // 0, Wednesday (3) gives 5, Sunday (7) gives 1.
        QDate day = t.date().addDays((8 - t.date().dayOfWeek()) % 7);
        // Only a Monday can fail this test. At a real 06:45 on Monday, t is 07:45, past 07:30, so
        // the run uses the Monday a week later; at 06:00, t is 07:00 and the same day will do.
        if (QDateTime(day, QTime(7, 30), m_zone) < t) day = day.addDays(7);
        m_monday = day;
        m_now = QDateTime(m_monday, QTime(7, 30), m_zone);
    }

    // The order matters: the reset comes first, then the clock, then the user and accounts, and
    // last the data that hangs on them. Fixtures dated by the server's clock would be wrong if it
    // were moved afterwards.
    void init() {
        // The built-in calendar fixture is switched off so that the counts and free times expected
        // below come from the events fed here.
        QVERIFY(m_server.reset({{u"passwordHashing"_s, u"fast"_s}, {u"calendarFixture"_s, false}}));
        // Advancing by nothing is a way to read the server's clock. The real shift is then
        // measured from that reading rather than from this process's clock.
        const auto clock = m_server.postJson(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 0}});
        const QDateTime serverNow = QDateTime::fromString(clock.json[u"now"_s].toString(), Qt::ISODate);
        post(u"/_dev/clock"_s, {{u"advanceSeconds"_s, serverNow.secsTo(m_now)}});
        const auto user = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, kMe}, {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(user.status, 201);
        m_access = user.json[u"accessToken"_s].toString().toUtf8();

        // A calendar account, and a Slack, Linear and GitHub with their small fixtures.
        provideraccounts::connect(m_server, m_access, u"google"_s, kMe, u"Ana Lima"_s);
        // The external id holds the Slack team before the bar. The whole id addresses the
        // simulated workspace later on, and the team part goes into building Maya's Slack user id.
        const QString slack = provideraccounts::connect(m_server, m_access, u"slack"_s, kMe, u"Acme"_s).externalId;
        QVERIFY(slack.contains(u'|'));
        m_slackTeam = slack.section(u'|', 0, 0);
        provideraccounts::connect(m_server, m_access, u"linear"_s, kMe, u"Acme"_s);
        provideraccounts::connect(m_server, m_access, u"github"_s, kMe, u"ana"_s);

        // Gives Maya and Sam Okafor a directory entry with an address. Sam Ortiz is not entered
        // here, which matters to the rows that ask about a Sam.
        post(u"/_dev/sim/people"_s,
             {{u"account"_s, kMe},
              {u"people"_s, QJsonArray{QJsonObject{{u"emails"_s, QJsonArray{u"maya@acme.test"_s}},
                                                   {u"name"_s, u"Maya Chen"_s},
                                                   {u"sources"_s, QJsonArray{u"directory"_s}}},
                                       QJsonObject{{u"emails"_s, QJsonArray{u"sam@acme.test"_s}},
                                                   {u"name"_s, u"Sam Okafor"_s},
                                                   {u"sources"_s, QJsonArray{u"directory"_s}}}}}},
             204);
        // Maya is busy first thing on Tuesday.
        post(u"/_dev/sim/busy"_s,
             {{u"email"_s, u"maya@acme.test"_s},
              {u"ranges"_s, QJsonArray{QJsonObject{{u"start"_s, iso(at(1, 9))}, {u"end"_s, iso(at(1, 9, 30))}}}}},
             204);

        // The organizer form of the user, flagged as self. The same user is also listed among the
        // attendees, where the answer is kept.
        const QJsonObject me{{u"email"_s, kMe}, {u"isSelf"_s, true}};
        // Marked as organizer because this object serves both as the stand-up's organizer and as
        // one of its attendees. For the roadmap review, where she is only a guest, a separate
        // entry without the mark is built.
        const QJsonObject maya = person(u"maya@acme.test"_s, u"Maya Chen"_s, true);
        const QJsonObject sam = person(u"sam@acme.test"_s, u"Sam Okafor"_s, true);
        // Most expectations below follow from this calendar: Monday is taken 09:00–09:30 and
        // 11:00–12:00, Tuesday 10:00–11:00. The roadmap review is the user's own, the stand-up is
        // Maya's, and the planning is Sam's and still unanswered.
        const QJsonArray items{
            meetingItem(u"standup"_s, u"Stand-up"_s, at(0, 9), 30, maya,
                        QJsonArray{person(kMe, {}), maya, person(u"sam@acme.test"_s, u"Sam Okafor"_s)}),
            meetingItem(u"roadmap"_s, u"Roadmap review"_s, at(0, 11), 60, me,
                        QJsonArray{person(kMe, {}, true), person(u"maya@acme.test"_s, u"Maya Chen"_s),
                                   person(u"sam@acme.test"_s, u"Sam Okafor"_s, false, u"needsAction"_s)}),
            meetingItem(u"planning"_s, u"Quarterly planning"_s, at(1, 10), 60, sam,
                        QJsonArray{sam, person(kMe, {}, false, u"needsAction"_s)}),
            // On Maya's calendar, shared with the user to read: hers, not the user's.
            meetingItem(u"visit"_s, u"Customer visit"_s, at(0, 14), 60, {}, {}, u"maya@acme.test"_s),
            QJsonObject{{u"collection"_s, u"calendarSources"_s},
                        {u"itemId"_s, kMe + u"|maya@acme.test"_s},
                        {u"data"_s, QJsonObject{{u"id"_s, u"maya@acme.test"_s},
                                                {u"accountEmail"_s, kMe},
                                                {u"summary"_s, u"Maya Chen"_s},
                                                {u"accessRole"_s, u"reader"_s}}}}};
        post(u"/_dev/feed"_s, {{u"user"_s, kMe}, {u"items"_s, items}});

        // Maya asks something in the direct message after the user's last word there.
        const QDateTime later = QDateTime::fromString(
            m_server.postJson(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 1}}).json[u"now"_s].toString(), Qt::ISODate);
        // The clock was moved one second on, so this timestamp is later than anything stamped at
        // 07:30:00 and the message counts as unanswered. Maya's user id takes four characters of
        // the team id after its first letter: a team T12345 would give U0MAYA1234.
        post(
            u"/_dev/sim/slack/messages"_s,
            {{u"externalId"_s, slack},
             {u"messages"_s, QJsonArray{QJsonObject{{u"channel"_s, u"D0MAYA"_s},
                                                    {u"ts"_s, QString::number(later.toSecsSinceEpoch()) + u".000900"_s},
                                                    {u"user"_s, u"U0MAYA"_s + m_slackTeam.mid(1, 4)},
                                                    {u"text"_s, u"Did the board numbers go out?"_s}}}}},
            204);

        // One task for each state that is told apart: planned for noon with an hour's length, due
        // today but without a slot, completed at 07:00 before the clock's 07:30, and open with no
        // date at all. The rows refer to them by id.
        const QJsonArray tasks{
            QJsonObject{{u"id"_s, u"11111111-1111-1111-1111-111111111111"_s},
                        {u"title"_s, u"Book the venue"_s},
                        {u"scheduledStart"_s, iso(at(0, 12))},
                        {u"durationMinutes"_s, 60}},
            QJsonObject{{u"id"_s, u"22222222-2222-2222-2222-222222222222"_s},
                        {u"title"_s, u"Draft the agenda"_s},
                        {u"dueDate"_s, iso(at(0, 17))}},
            QJsonObject{{u"id"_s, u"33333333-3333-3333-3333-333333333333"_s},
                        {u"title"_s, u"Send the invoice"_s},
                        {u"isCompleted"_s, true},
                        {u"completedAt"_s, iso(at(0, 7))}},
            QJsonObject{{u"id"_s, u"44444444-4444-4444-4444-444444444444"_s}, {u"title"_s, u"Review the budget"_s}}};
        // Tasks go in through the ordinary sync call, as the user's device would send them, and
        // not through a simulator route.
        const auto put = m_server.request(
            "PUT", u"/v1/sync/tasks"_s,
            QJsonDocument(QJsonObject{{u"data"_s, tasks}, {u"deviceId"_s, u"mac-a"_s}}).toJson(QJsonDocument::Compact),
            bearer());
        QVERIFY2(put.status == 200, put.body.constData());
    }

    // Each row is one message with what must and must not come back. An empty kinds list is a
    // check in itself: nothing may be proposed.
    void answersComeFromTheUsersData_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("says");     // pieces of the reply, each whole
        QTest::addColumn<QStringList>("never");    // pieces the reply must not hold
        QTest::addColumn<QStringList>("kinds");    // the actions proposed, in order
        QTest::addColumn<QJsonArray>("payloads");  // fields of each action's payload

        // The C locale gives English month names whatever the machine's language, to match the
        // reply's text.
        const QLocale c = QLocale::c();
        const QString monday = c.toString(m_monday, u"d MMMM"_s);
        // A bare date, not an instant: a due date moved to tomorrow is expected as a day, while
        // planned starts are expected as UTC times.
        const QString tuesday = m_monday.addDays(1).toString(Qt::ISODate);
        // For holds, where both ends matter: a right start with the wrong length has to fail.
        const auto span = [&](const QDateTime& s, const QDateTime& e) {
            return QJsonObject{{u"start"_s, iso(s)}, {u"end"_s, iso(e)}};
        };

        // The pieces come from different sources: the directory, Slack, the calendar and the
        // waiting message. The stand-up is next because at 07:30 it is the first meeting that both
        // attend.
        QTest::newRow("who someone is")
            << u"Who is Maya?"_s
            << QStringList{u"**Maya Chen** · maya@acme.test"_s,
                           u"Maya is in your company directory and on Slack as @maya."_s,
                           u"Next together: **Stand-up**, Mon 09:00."_s,
                           u"Waiting on you: Maya's message in a direct message, “Did the board numbers go out?”."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        QTest::newRow("two people of one name")
            << u"who's sam"_s
            << QStringList{u"I know 2 people called sam."_s, u"**Sam Okafor** · sam@acme.test"_s, u"**Sam Ortiz**"_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        // The wording "who's coming" must lead to the meeting, not to a search for a person. The
        // answers accepted and needsAction read as coming and no answer yet, and the user is not
        // listed among the others.
        QTest::newRow("who is on a meeting")
            << u"Who's coming to the roadmap review?"_s
            << QStringList{u"**Roadmap review** · Mon 11:00–12:00"_s,
                           u"You organise it. With Maya Chen (coming) and Sam Okafor (no answer yet)."_s}
            << QStringList{u"couldn't find anyone"_s} << QStringList{} << QJsonArray{};
        QTest::newRow("someone nobody knows")
            << u"Who is Dana"_s
            << QStringList{u"I couldn't find anyone called Dana in your calendars, contacts or Slack."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        // From 09:00 to 18:00 is 9 hours; less 30 minutes and 1 hour that leaves 7 h 30 min. The
        // hour planned for the venue task is not taken off, and Maya's customer visit must not be
        // counted.
        QTest::newRow("the day summed up")
            << u"Summarize"_s
            << QStringList{u"**Monday %1**: 2 meetings, 1 h 30 min in all; 7 h 30 min free between 09:00 and 18:00."_s
                               .arg(monday),
                           u"- 09:00–09:30 **Stand-up** · with Maya Chen and Sam Okafor"_s,
                           u"- 11:00–12:00 **Roadmap review** · you organise it · with Maya Chen and Sam Okafor"_s,
                           u"Tasks for the day: “Book the venue” and “Draft the agenda”."_s}
            << QStringList{u"Customer visit"_s} << QStringList{} << QJsonArray{};
        // 30 + 60 + 60 minutes make 2 h 30 min, with the unanswered planning included. Tuesday has
        // 9 hours less that one, so 8 h free.
        QTest::newRow("the week summed up")
            << u"Summarize my week"_s
            << QStringList{u"**Week of %1**: 3 meetings, 2 h 30 min in all."_s.arg(monday),
                           u"- **Tue %1** · 1 meeting (1 h), 8 h free · Quarterly planning"_s.arg(
                               m_monday.addDays(1).day()),
                           u"1 invitation still waiting for your answer: Quarterly planning."_s}
            << QStringList{u"Customer visit"_s} << QStringList{} << QJsonArray{};
        // Each unfinished task moves in its own way: the planned one gets a new start at Tuesday
        // 09:00, the one with only a due date gets a new date. Maya's busy half hour on Tuesday
        // does not matter, as the task is the user's alone.
        QTest::newRow("the wrap-up chip")
            << u"Wrap up my day: what got done, what moves to tomorrow, and anything I owe people."_s
            << QStringList{u"- 1 task completed: “Send the invoice”."_s,
                           u"- “Draft the agenda” (due today)"_s,
                           u"- “Book the venue” (planned for 12:00)"_s,
                           u"- Still ahead today: Stand-up at 09:00 and Roadmap review at 11:00."_s,
                           u"- Maya Chen: a reply in a direct message, “Did the board numbers go out?”"_s,
                           u"- Sam Okafor: an answer to **Quarterly planning**, Tue 10:00"_s,
                           u"**Tomorrow**: 1 meeting, the first Quarterly planning at 10:00."_s}
            << QStringList{} << QStringList{u"schedule_task"_s, u"update_task"_s}
            << QJsonArray{
                   QJsonObject{{u"taskId"_s, u"11111111-1111-1111-1111-111111111111"_s}, {u"start"_s, iso(at(1, 9))}},
                   QJsonObject{{u"taskId"_s, u"22222222-2222-2222-2222-222222222222"_s}, {u"dueDate"_s, tuesday}}};
        // The period starts 24 hours before the set clock. All three services were connected in
        // init(), so the reply must not say that one is not connected.
        QTest::newRow("what did I miss")
            << u"What did I miss? Catch me up on Slack, Linear and GitHub."_s
            << QStringList{u"Here's what came in since yesterday 07:30."_s,
                           u"- Waiting on you: Maya Chen in a direct message, “Did the board numbers go out?”"_s,
                           u"open issues assigned to you"_s, u"**GitHub** — 1 review request: acme/web-app#42"_s,
                           u"- Invitation to answer: **Quarterly planning**, Tue 10:00 (from Sam Okafor)"_s}
            << QStringList{u"not connected"_s} << QStringList{} << QJsonArray{};
        QTest::newRow("an invitation to someone unknown")
            << u"Invite Dana"_s << QStringList{u"I couldn't find Dana in your calendars, contacts or Slack."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        // Tuesday 09:00 is free for the user but not for Maya, so the first common half hour is
        // 09:30, ending just as the planning starts at 10:00.
        QTest::newRow("an invitation when both are free")
            << u"Invite Maya tomorrow"_s
            << QStringList{u"Here's an invitation for Maya Chen, Tue 09:30–10:00, when you're both free."_s}
            << QStringList{} << QStringList{u"create_event"_s}
            << QJsonArray{QJsonObject{{u"attendees"_s, QJsonArray{u"maya@acme.test"_s}},
                                      {u"start"_s, iso(at(1, 9, 30))},
                                      {u"end"_s, iso(at(1, 10))}}};
        QTest::newRow("an invitation next week")
            << u"Find time with Maya next week"_s
            << QStringList{u"Here's an invitation for Maya Chen, Mon 09:00–09:30, when you're both free."_s}
            << QStringList{} << QStringList{u"create_event"_s}
            << QJsonArray{QJsonObject{{u"start"_s, iso(at(7, 9))}, {u"end"_s, iso(at(7, 9, 30))}}};
        // Two people answer to Sam, but only one can be invited by address. The stand-up ends at
        // 09:30, and 45 minutes from there end at 10:15, before the roadmap review.
        QTest::newRow("a meeting with the one Sam who has an address")
            << u"Set up 45 minutes with Sam"_s << QStringList{u"Here's an invitation for Sam Okafor, Mon 09:30–10:15"_s}
            << QStringList{} << QStringList{u"create_event"_s}
            << QJsonArray{
                   QJsonObject{{u"attendees"_s, QJsonArray{u"sam@acme.test"_s}}, {u"start"_s, iso(at(0, 9, 30))}}};
        // 09:30–11:00 is too short, 12:00 holds a task, Maya's customer visit is not the user's.
        QTest::newRow("two hours in words")
            << u"Block two hours for focus"_s << QStringList{u"I held Mon 13:00–15:00 for focus."_s} << QStringList{}
            << QStringList{u"hold_time"_s} << QJsonArray{span(at(0, 13), at(0, 15))};
        QTest::newRow("the best two hours chip")
            << u"Find me the best two hours of focus today and hold them."_s << QStringList{u"Mon 13:00–15:00"_s}
            << QStringList{} << QStringList{u"hold_time"_s} << QJsonArray{span(at(0, 13), at(0, 15))};
        // The gap from 09:30 to 11:00 is exactly 90 minutes, so a hold may touch the meetings on
        // both sides of it.
        QTest::newRow("an hour and a half")
            << u"Hold an hour and a half"_s << QStringList{u"I held Mon 09:30–11:00 for focus."_s} << QStringList{}
            << QStringList{u"hold_time"_s} << QJsonArray{span(at(0, 9, 30), at(0, 11))};
        QTest::newRow("a meeting to prepare for")
            << u"Prep me for my next meeting"_s
            << QStringList{u"**Stand-up** · Mon 09:00–09:30"_s,
                           u"Organised by Maya Chen. With Maya Chen (coming) and Sam Okafor (coming)."_s,
                           u"Before it: Maya Chen's message in a direct message, “Did the board numbers go out?” still waits on you."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        // Afternoon starts at 12:00, and the meeting keeps its length of an hour. The key is the
        // plain event id, without account and calendar.
        QTest::newRow("a move into the part of the day named")
            << u"Move the roadmap review to Tuesday afternoon"_s << QStringList{u"Roadmap review"_s} << QStringList{}
            << QStringList{u"move_event"_s}
            << QJsonArray{QJsonObject{{u"eventKey"_s, u"roadmap"_s},
                                      {u"start"_s, iso(at(1, 12))},
                                      {u"end"_s, iso(at(1, 13))}}};
        // Someone else's meeting is answered, not moved; the user's own has nothing to answer.
        QTest::newRow("a decline of the meeting named")
            << u"Decline the stand-up"_s << QStringList{u"Here's a no to Stand-up"_s} << QStringList{}
            << QStringList{u"rsvp"_s}
            << QJsonArray{QJsonObject{{u"eventKey"_s, u"standup"_s}, {u"response"_s, u"declined"_s}}};
        // No action is expected here, so the refusal has to come instead of a proposal and not
        // beside one.
        QTest::newRow("a move of someone else's meeting")
            << u"Move the stand-up to Tuesday"_s << QStringList{u"You don't organise Stand-up, so I can't move it."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        QTest::newRow("a decline of the user's own meeting")
            << u"Decline the roadmap review"_s
            << QStringList{u"You organise Roadmap review, so there's no invitation to answer there."_s} << QStringList{}
            << QStringList{} << QJsonArray{};
        QTest::newRow("a reply to what waits")
            << u"Draft a reply to the last Slack ask"_s << QStringList{u"Here's a reply for Maya Chen"_s}
            << QStringList{} << QStringList{u"reply_slack"_s}
            << QJsonArray{QJsonObject{{u"text"_s, u"Thanks — I'll take a look today."_s}}};
        // The completed task and the one already planned are left out. The second slot has to
        // allow for the first: 09:30 goes to the agenda, so the budget gets 10:00.
        QTest::newRow("every task without a time")
            << u"Find a time for everything in To schedule"_s
            << QStringList{u"I put “Draft the agenda” on Mon 09:30 and “Review the budget” on Mon 10:00."_s}
            << QStringList{} << QStringList{u"schedule_task"_s, u"schedule_task"_s}
            << QJsonArray{
                   QJsonObject{{u"taskId"_s, u"22222222-2222-2222-2222-222222222222"_s},
                               {u"start"_s, iso(at(0, 9, 30))}},
                   QJsonObject{{u"taskId"_s, u"44444444-4444-4444-4444-444444444444"_s}, {u"start"_s, iso(at(0, 10))}}};
        QTest::newRow("a meeting not on the calendar, in its own quotes")
            << u"Invite Dana to the hackathon"_s << QStringList{u"I couldn't find “hackathon” on your calendar."_s}
            << QStringList{} << QStringList{} << QJsonArray{};
        // The reply must not repeat the request, so the city's name is forbidden in it.
        QTest::newRow("what it cannot do") << u"Book me a flight to Lisbon"_s << QStringList{u"I can't do that yet."_s}
                                           << QStringList{u"Lisbon"_s} << QStringList{} << QJsonArray{};
    }
    // The text is checked by pieces, so wording around them may change. Kinds are compared in
    // full, and payloads only in the fields a row names.
    void answersComeFromTheUsersData() {
        QFETCH(QString, text);
        QFETCH(QStringList, says);
        QFETCH(QStringList, never);
        QFETCH(QStringList, kinds);
        QFETCH(QJsonArray, payloads);
        const Turn t = turn(text);
        QCOMPARE(t.events.last(), u"done"_s);
        for (const QString& piece : says) QVERIFY2(t.reply.contains(piece), qPrintable(t.reply));
        // Added to every row's own list, so that no reply can pass by repeating the user's message
        // back.
        for (const QString& piece : never + QStringList{u"You said"_s})
            QVERIFY2(!t.reply.contains(piece), qPrintable(t.reply));
        QStringList got;
        for (const QJsonObject& a : t.actions) got << a[u"kind"_s].toString();
        // This also guards the loop below: the test ends here if an action is missing, so indexing
        // the actions by payload is sound as long as a row lists no more payloads than kinds.
        QCOMPARE(got, kinds);
        for (qsizetype i = 0; i < payloads.size(); ++i) {
            const QJsonObject want = payloads[i].toObject();
            const QJsonObject payload = t.actions[i][u"payload"_s].toObject();
            // Fields that the row does not name are ignored. A named field missing from the
            // payload reads as undefined, which equals no wanted value, so it fails.
            for (auto it = want.begin(); it != want.end(); ++it)
                QVERIFY2(payload[it.key()] == it.value(),
                         qPrintable(it.key() + u": "_s + QString::fromUtf8(QJsonDocument(payload).toJson())));
        }
    }

    // What came in is offered as choices with their source, to open or to ignore,
    // and an ignored one is not brought up again.
    void catchUpOffersWhatWaitsAndForgetsTheIgnored() {
        // The same question is asked before and after the ignore, so any difference in the answer
        // comes from the ignore alone.
        const auto answer = [&] { return turn(u"What did I miss?"_s); };
        Turn t = answer();
        QVERIFY(t.actions.isEmpty());
        QVERIFY(!t.choices.isEmpty());
        const QJsonObject first = t.choices.first().toObject();
        QCOMPARE(first[u"label"_s].toString(), u"Answer Maya"_s);
        QCOMPARE(first[u"prompt"_s].toString(), u"Reply to Maya"_s);
        QCOMPARE(first[u"source"_s].toString(), u"slack"_s);
        QVERIFY2(first[u"url"_s].toString().contains(u"archives/D0MAYA/p"_s), qPrintable(first[u"url"_s].toString()));
        QStringList sources;
        for (const QJsonValue& c : t.choices) sources << c[u"source"_s].toString();
        // Compares the whole list, so the order counts and each source may appear just once; the
        // Slack question leads and the invitation comes last.
        QCOMPARE(sources, (QStringList{u"slack"_s, u"linear"_s, u"github"_s, u"invite"_s}));

        // The item is named by the ref its choice carried, sent back unchanged.
        const auto ignored = m_server.request(
            "POST", u"/v1/assistant/ignore"_s,
            QJsonDocument(QJsonObject{{u"ref"_s, first[u"ref"_s]}}).toJson(QJsonDocument::Compact), bearer());
        QVERIFY2(ignored.status < 300, ignored.body.constData());
        t = answer();
        QVERIFY2(!t.reply.contains(u"Did the board numbers go out?"_s), qPrintable(t.reply));
        // With the Slack question gone, the next source moves up to first place. The other choices
        // must still be offered.
        QCOMPARE(t.choices.first()[u"source"_s].toString(), u"linear"_s);
    }

    // Time a proposal already holds is not offered again: not by the day's own
    // focus proposal, a second hold, or the meeting planner.
    void aSlotTakenIsNotOfferedTwice() {
        // Fetching the day comes first because it makes the focus proposal that the later requests
        // have to avoid.
        const auto today = m_server.request(
            "GET",
            u"/v1/assistant/today?date=%1&tz=%2"_s.arg(m_monday.toString(Qt::ISODate), QString::fromLatin1(kZone)), {},
            bearer());
        QCOMPARE(today.status, 200);
        // The order of this list carries meaning: index 0 is the day's focus proposal, 1 and 2 are
        // the holds asked for in chat, and from 3 on come the planner's slots.
        QList<std::pair<QDateTime, QDateTime>> spans;
        const auto spanOf = [](const QJsonObject& payload) {
            return std::make_pair(QDateTime::fromString(payload[u"start"_s].toString(), Qt::ISODate),
                                  QDateTime::fromString(payload[u"end"_s].toString(), Qt::ISODate));
        };
        for (const QJsonValue& a : today.json[u"actions"_s].toArray())
            if (a[u"kind"_s].toString() == u"hold_time"_s) spans << spanOf(a[u"payload"_s].toObject());
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans.first().first, at(0, 9, 30));
        // The same request twice: the second hold must also avoid the first, although neither has
        // been accepted.
        for (int i = 0; i < 2; ++i) {
            const Turn t = turn(u"Block an hour for focus"_s);
            QCOMPARE(t.actions.size(), 1);
            spans << spanOf(t.actions.first()[u"payload"_s].toObject());
        }
        const auto plan = m_server.request("POST", u"/v1/assistant/find-time"_s,
                                           QJsonDocument(QJsonObject{{u"text"_s, u"30 min with alex@example.org"_s},
                                                                     {u"timeZone"_s, QString::fromLatin1(kZone)},
                                                                     {u"date"_s, m_monday.toString(Qt::ISODate)}})
                                               .toJson(QJsonDocument::Compact),
                                           bearer());
        QCOMPARE(plan.status, 200);
        for (const QJsonValue& slot : plan.json[u"slots"_s].toArray()) spans << spanOf(slot.toObject());
        // The first chat hold skips the morning, where the focus proposal begins at 09:30. The
        // roadmap review then takes 11:00 and the venue task 12:00, so the first whole free hour
        // is 13:00.
        QCOMPARE(spans[1], std::make_pair(at(0, 13), at(0, 14)));
        // Compares the first three spans with one another: 0 with 1, 0 with 2, and 1 with 2. The
        // planner's slots are left out, being alternatives to choose from. Spans that only touch,
        // one ending as the other starts, are allowed.
        for (qsizetype i = 0; i < spans.size(); ++i)
            for (qsizetype j = i + 1; j < spans.size() && j < 3; ++j)
                QVERIFY2(spans[i].second <= spans[j].first || spans[j].second <= spans[i].first,
                         qPrintable(u"%1 and %2 overlap"_s.arg(i).arg(j)));
        // The planner's first slot is checked against all three held spans, with its end taken as
        // the 30 minutes (1800 seconds) that were asked for.
        const QDateTime slot = spans[3].first;
        for (qsizetype i = 0; i < 3; ++i)
            QVERIFY2(spans[i].second <= slot || slot.addSecs(1800) <= spans[i].first,
                     qPrintable(u"the meeting planner's first slot overlaps %1"_s.arg(i)));
    }
};

QTEST_GUILESS_MAIN(TestAssistantAnswers)
}  // namespace tst_AssistantAnswers
#include "tst_AssistantAnswers.moc"
