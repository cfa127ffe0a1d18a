// Calendar writes end to end at the service level: a writer changes the
// stand-in's calendar, the broker's poll mirrors it, and the change-feed pull
// brings it back as the program's event. One road each for create, move,
// reply and task block, on Google and on Outlook, and the week a new Google
// account starts with.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/EventDraft.h"
#include "ProviderAccounts.h"
#include "Services/Google/GoogleCalendarAPI.h"
#include "Services/Microsoft/GraphCalendarAPI.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/Calendar.h"
#include "Support/ProviderRoots.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace tst_CalendarRoundTrip {
using namespace Qt::StringLiterals;
using calendarwriter::GuestNotice;

namespace {

const QString kGoogle = u"ann@acme.example"_s;
const QString kOutlook = u"ann@contoso.example"_s;
const QUuid kTask = QUuid::fromString(u"6f1c2b3a-0d4e-4f5a-8b6c-7d8e9f0a1b2c"_s);

// The pointer is a parameter, so the coroutine's frame holds its own reference to the string. The
// token is read when a client asks for it, not when the client is built.
QCoro::Task<QString> bearer(std::shared_ptr<QString> token) {
    const QString value = *token;
    co_return value;
}
// Hands the rejected token back as it came, so the clients here never get a different one from a
// refresh.
QCoro::Task<QString> unchanged(QString rejected) { co_return rejected; }

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); }

}  // namespace

// One server process serves the whole class. Each test calls connectAccounts first, which resets
// that server and sets the user token, both provider tokens and the feed that the helpers read.
class TestCalendarRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the data directories. Qt Test calls init for each data row as well as each plain
    // test, so the two rows of createAndMove get two directories.
    int m_counter = 0;
    DevServerProcess m_server;
    // Shared by pointer: the clients' lambdas copy the pointer, not the text, so a later sign-up
    // that assigns the string also reaches clients already built.
    std::shared_ptr<QString> m_user = std::make_shared<QString>();
    provideraccounts::Connected m_google;
    provideraccounts::Connected m_outlook;
    // Null until connectAccounts has run, and dropped again in cleanup, so the helpers that read
    // it work only between the two.
    std::unique_ptr<ServerFeed> m_feed;

    // The local copy lets the lambda capture the pointer and not this object. The lambda itself is
    // no coroutine; it passes the pointer on to bearer as an argument.
    SyncAPI sync() const {
        auto token = m_user;
        return SyncAPI(
            m_server.baseUrl(), [token] { return bearer(token); }, unchanged);
    }
    ProviderClient broker() const {
        auto token = m_user;
        return ProviderClient(
            m_server.baseUrl(), [token] { return bearer(token); }, unchanged);
    }
    // Copies the access token as it is now, unlike the user token above. Call it after
    // connectAccounts, or the writer carries an empty or earlier token. The argument is ignored,
    // so the same token comes back whatever is passed.
    GoogleCalendarAPI google() const {
        return GoogleCalendarAPI(kGoogle,
                                 {[t = m_google.accessToken](QString) -> QCoro::Task<QString> { co_return t; },
                                  ProviderRoots::root(ProviderRoots::Service::googleCalendar, m_server.baseUrl())});
    }
    // One token function fills both of the token slots, so the two give the same answer.
    GraphCalendarAPI graph() const {
        const auto token = [t = m_outlook.accessToken](QString) -> QCoro::Task<QString> { co_return t; };
        return GraphCalendarAPI(kOutlook,
                                {token, token, ProviderRoots::root(ProviderRoots::Service::graph, m_server.baseUrl())});
    }

    // What the program does after a write: ask the server to read the calendar again, then pull the feed.
    ProviderPollResult pollAndPull(ProviderKind kind, const QString& account) {
        // The poll has to finish before the pull starts: the pull brings only what the server has
        // already mirrored. The result describes the poll alone, so its counts say nothing about
        // what the feed took in.
        const ProviderPollResult polled = asynctest::run(broker().poll(kind, account, {}));
        asynctest::run(m_feed->pull());
        return polled;
    }

    // Returns a copy, so a test can hold an event across the next pull and compare it with the new
    // state. An unknown key gives nullopt, which is how the tests check for a deletion.
    std::optional<CalendarEvent> feedEvent(const QString& key) const {
        const CalendarEvent* event = m_feed->events().find(key);
        return event ? std::optional(*event) : std::nullopt;
    }
    // The title must match exactly: "Stand-up" does not find "Stand-up (moved)". Callers take
    // value(0), which gives a default event when the list is empty, so there is no index to run
    // past.
    QList<CalendarEvent> titled(const QString& title) const {
        QList<CalendarEvent> out;
        for (const CalendarEvent& e : m_feed->events().values())
            if (e.title == title) out.append(e);
        // Puts the earliest first, so value(0) does not depend on the order in which the feed
        // stores its events.
        std::sort(out.begin(), out.end(),
                  [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
        return out;
    }

    // The key is the account and the calendar id joined by a bar. An unknown key gives a default
    // calendar, which then fails the caller's comparison.
    GCalendar calendarOf(const QString& key) const { return m_feed->calendarSources().value(key); }

    // The order matters: the reset comes before anything is created, and the sign-up yields the
    // token that both connect calls present. With the fixture off, the tests below count on one
    // calendar for each account and no events but their own.
    void connectAccounts(bool fixture) {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"calendarFixture", fixture}}));
        *m_user = QString::fromUtf8(provideraccounts::signUp(m_server, u"owner@example.com"_s));
        m_google = provideraccounts::connect(m_server, m_user->toUtf8(), u"google"_s, kGoogle, u"Ann Lee"_s);
        m_outlook = provideraccounts::connect(m_server, m_user->toUtf8(), u"microsoft"_s, kOutlook, u"Ann Lee"_s);
        m_feed = std::make_unique<ServerFeed>(sync());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
    }
    // Runs before each test and each data row. Stored state is reset and the directory changed
    // before connectAccounts builds a feed, so one row's files are not the next row's start.
    void init() {
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir.path() + u'/' + QString::number(++m_counter));
    }
    // Qt Test also runs this after a failed test. The feed is destroyed before the flush, so the
    // flush comes after the last thing the feed does.
    void cleanup() {
        m_feed.reset();
        Persistence::flushAll();
    }

    // A Google account connected for the first time brings a believable week.
    void newGoogleAccountBringsAWeek() {
        connectAccounts(true);
        // No poll is asked for here: connecting the account must already have put its events where
        // a pull finds them.
        asynctest::run(m_feed->pull());
        QCOMPARE(calendarOf(kGoogle + u"|"_s + kGoogle).isPrimary, true);
        QStringList roles;
        for (const GCalendar& c : m_feed->calendarSources())
            if (c.accountEmail == kGoogle) roles << c.summary + u' ' + c.accessRole;
        // The checks below do not need an order; sorting keeps the joined text in a failure
        // message the same from run to run.
        roles.sort();
        // Its own, a team's and a colleague's shared with it, read only.
        QCOMPARE(roles.size(), 3);
        QVERIFY2(roles.contains(u"Team writer"_s), qPrintable(roles.join(u", "_s)));
        QVERIFY2(roles.contains(u"Maya Chen reader"_s), qPrintable(roles.join(u", "_s)));

        const Calendar calendar = Calendar::current();
        const QList<CalendarEvent> standups = titled(u"Stand-up"_s);
        // The moved occurrence has another title and is not counted here.
        QVERIFY2(standups.size() >= 10, qPrintable(QString::number(standups.size())));
        for (const CalendarEvent& s : standups) {
            QCOMPARE(s.seriesId, s.recurringSeriesId());
            // The comparison above would also hold if both ids were empty; this line rules that
            // out.
            QVERIFY(s.recurringSeriesId().has_value());
            // Compared as local wall time, so 9:30 holds on either side of a clock change, where
            // the UTC time would differ.
            QCOMPARE(calendar.wallTime(s.start), QTime(9, 30));
            QVERIFY(calendar.day(s.start).dayOfWeek() <= 5);
            QVERIFY(s.meetingURL.has_value());
        }
        const QList<CalendarEvent> moved = titled(u"Stand-up (moved)"_s);
        // QCOMPARE leaves the test when it fails, so first() below is not reached with an empty
        // list.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(calendar.wallTime(moved.first().start), QTime(10, 0));
        // Qt counts Monday as 1, so 3 is Wednesday.
        QCOMPARE(calendar.day(moved.first().start).dayOfWeek(), 3);

        const CalendarEvent offsite = titled(u"Team offsite"_s).value(0);
        QVERIFY(offsite.isAllDay);
        QCOMPARE(offsite.start, calendar.startOfDay(offsite.start));
        // The end of an all-day event is exclusive: one that fills only the 4th ends on the 5th.
        QCOMPARE(calendar.day(offsite.end), calendar.day(offsite.start).addDays(1));

        const CalendarEvent planning = titled(u"Quarterly planning"_s).value(0);
        QVERIFY(planning.needsMyReply());
        QCOMPARE(planning.myResponse, u"needsAction"_s);
        QVERIFY(planning.organizer);
        // Only the part before the @ is compared, so the domain is left open.
        QCOMPARE(planning.organizer->email.section(u'@', 0, 0), u"priya.natarajan"_s);
        // The resource is expected last, so this also depends on the attendees keeping their order
        // on the way through.
        QVERIFY(planning.attendees.last().isResource);
        QCOMPARE(titled(u"Vendor sync"_s).value(0).status, u"cancelled"_s);
        // The user may move the meetings the account organises, on calendars it owns or writes,
        // and no one else's: not Sam's cancelled vendor sync either.
        QCOMPARE(calendarOf(kGoogle + u"|"_s + kGoogle).accessRole, u"owner"_s);
        for (const GCalendar& c : m_feed->calendarSources())
            if (c.accountEmail == kGoogle && !c.isPrimary)
                QCOMPARE(c.accessRole, c.summary == u"Maya Chen"_s ? u"reader"_s : u"writer"_s);
        // Maya's calendar, shared with the user, has her customer visit; it is not the user's.
        const CalendarEvent visit = titled(u"Customer visit"_s).value(0);
        QCOMPARE(visit.calendarId.section(u'@', 0, 0), u"maya.chen"_s);
        QVERIFY(!visit.isOrganizedByMe());
        for (const QString& mine : {u"Roadmap review"_s, u"Focus time"_s, u"Week wrap-up"_s})
            QVERIFY2(titled(mine).value(0).isOrganizedByMe(), qPrintable(mine));
        for (const QString& theirs : {u"Vendor sync"_s, u"Stand-up"_s, u"1:1 with Omar"_s, u"Design critique"_s,
                                      u"Quarterly planning"_s, u"Lunch & learn: calendars"_s})
            QVERIFY2(!titled(theirs).value(0).isOrganizedByMe(), qPrintable(theirs));
        QCOMPARE(titled(u"Lunch & learn: calendars"_s).value(0).meetingURL,
                 QUrl(u"https://acme.zoom.us/j/5550101234"_s));
        QCOMPARE(titled(u"Roadmap review"_s).value(0).meetingURL->host(), u"meet.google.com"_s);
        // Two meetings overlap on Tuesday afternoon.
        const CalendarEvent oneOnOne = titled(u"1:1 with Omar"_s).value(0);
        const CalendarEvent critique = titled(u"Design critique"_s).value(0);
        // Two spans overlap when each starts before the other ends. The signs are strict, so 14:00
        // to 15:00 and 15:00 to 16:00 would not count.
        QVERIFY(oneOnOne.start < critique.end && critique.start < oneOnOne.end);
        // The week is this one (or the next, at a weekend).
        const QDate today = calendar.day(QDateTime::currentDateTimeUtc());
        const qint64 daysAway = today.daysTo(calendar.day(oneOnOne.start));
        // The meeting is on a Tuesday: seen from Friday of the same week it is -3, and from
        // Saturday, when the week is the next one, +3. The bounds leave some room around that.
        QVERIFY2(daysAway >= -5 && daysAway <= 8, qPrintable(QString::number(daysAway)));

        // The same account connected again keeps what it has: no second week.
        const int before = int(m_feed->events().size());
        // The result is dropped, since only the number of events matters from here on.
        provideraccounts::connect(m_server, m_user->toUtf8(), u"google"_s, kGoogle, u"Ann Lee"_s);
        asynctest::run(m_feed->pull());
        QCOMPARE(int(m_feed->events().size()), before);
    }

    void createAndMove_data() {
        QTest::addColumn<bool>("outlook");
        QTest::newRow("Google") << false;
        QTest::newRow("Outlook") << true;
    }
    void createAndMove() {
        QFETCH(bool, outlook);
        connectAccounts(false);
        asynctest::run(m_feed->pull());
        const QString account = outlook ? kOutlook : kGoogle;
        GCalendar target;
        for (const GCalendar& c : m_feed->calendarSources())
            if (c.accountEmail == account) target = c;
        QVERIFY(!target.id.isEmpty());
        // The casts are needed because the conditional operator finds no common type for pointers
        // to two different writers. From here the test knows only the shared interface.
        std::unique_ptr<CalendarWriter> writer = outlook
                                                     ? std::unique_ptr<CalendarWriter>(new GraphCalendarAPI(graph()))
                                                     : std::unique_ptr<CalendarWriter>(new GoogleCalendarAPI(google()));

        EventDraft draft;
        draft.title = u"Design review"_s;
        draft.start = utc("2026-03-04T14:00:00Z");
        draft.durationMinutes = 60;
        draft.guests = {GuestPick{u"bo@acme.example"_s, u"Bo"_s, std::nullopt}};
        const CalendarEvent created = asynctest::run(writer->createEvent(draft, target));
        QVERIFY(!feedEvent(created.id));
        const ProviderPollResult polled =
            pollAndPull(outlook ? ProviderKind::microsoft : ProviderKind::google, account);
        QVERIFY(polled.polled);
        QCOMPARE(polled.calendars, 1);
        // The account had no events before, so the count of one is the event just created.
        QCOMPARE(polled.events, 1);
        const std::optional<CalendarEvent> arrived = feedEvent(created.id);
        QVERIFY(arrived);
        QCOMPARE(arrived->title, u"Design review"_s);
        QCOMPARE(arrived->start, created.start);
        QCOMPARE(arrived->end, created.end);
        QCOMPARE(arrived->calendarProvider, outlook ? std::optional(u"microsoft"_s) : std::optional(u"google"_s));
        QVERIFY(arrived->isOrganizedByMe());

        // The length changes along with the start, from 60 to 45 minutes, so a writer that moved
        // only the start would fail the check on the end.
        asynctest::run(writer->updateEventTime(*arrived, utc("2026-03-05T09:00:00Z"), utc("2026-03-05T09:45:00Z"),
                                               GuestNotice::all));
        pollAndPull(outlook ? ProviderKind::microsoft : ProviderKind::google, account);
        // Looking it up by the old key also shows that a move keeps the event's identity.
        QCOMPARE(feedEvent(created.id)->start, utc("2026-03-05T09:00:00Z"));
        QCOMPARE(feedEvent(created.id)->end, utc("2026-03-05T09:45:00Z"));

        // Takes the feed's current copy, because the one in "arrived" still has the time before
        // the move.
        asynctest::run(writer->deleteEvent(*feedEvent(created.id), GuestNotice::all));
        pollAndPull(outlook ? ProviderKind::microsoft : ProviderKind::google, account);
        QVERIFY(!feedEvent(created.id));
    }

    // An invitation answered from the feed's copy: the answer comes back, the other guests as they were.
    void replyToAnInvitation_data() {
        QTest::addColumn<bool>("outlook");
        QTest::newRow("Google") << false;
        QTest::newRow("Outlook") << true;
    }
    void replyToAnInvitation() {
        QFETCH(bool, outlook);
        connectAccounts(false);
        const QString provider = outlook ? u"microsoft"_s : u"google"_s;
        const QString account = outlook ? kOutlook : kGoogle;
        asynctest::run(m_feed->pull());
        QString calendarId;
        for (const GCalendar& c : m_feed->calendarSources())
            if (c.accountEmail == account) calendarId = c.id;
        const auto seeded = m_server.postJson(
            u"/_dev/sim/events"_s,
            {{"provider", provider},
             {"account", account},
             {"calendarId", calendarId},
             {"events", QJsonArray{QJsonObject{
                            {"id", "invite1"},
                            {"summary", "Budget"},
                            {"timeZone", "UTC"},
                            {"organizer", QJsonObject{{"email", "bo@acme.example"}, {"displayName", "Bo Berg"}}},
                            {"start", QJsonObject{{"dateTime", "2026-03-06T10:00:00Z"}}},
                            {"end", QJsonObject{{"dateTime", "2026-03-06T11:00:00Z"}}},
                            {"attendees", QJsonArray{QJsonObject{{"email", "bo@acme.example"},
                                                                 {"displayName", "Bo Berg"},
                                                                 {"organizer", true},
                                                                 {"responseStatus", "accepted"}},
                                                     QJsonObject{{"email", account}, {"responseStatus", "needsAction"}},
                                                     QJsonObject{{"email", "cara@acme.example"},
                                                                 {"displayName", "Cara"},
                                                                 {"responseStatus", "tentative"}}}}}}}});
        QCOMPARE(seeded.status, 200);
        pollAndPull(outlook ? ProviderKind::microsoft : ProviderKind::google, account);
        const QString key = account + u'|' + calendarId + u"|invite1"_s;
        const std::optional<CalendarEvent> invite = feedEvent(key);
        QVERIFY(invite && invite->needsMyReply());

        std::unique_ptr<CalendarWriter> writer = outlook
                                                     ? std::unique_ptr<CalendarWriter>(new GraphCalendarAPI(graph()))
                                                     : std::unique_ptr<CalendarWriter>(new GoogleCalendarAPI(google()));
        asynctest::run(writer->setResponse(u"accepted"_s, *invite));
        pollAndPull(outlook ? ProviderKind::microsoft : ProviderKind::google, account);
        // Read from the feed again: "invite" is a copy from before the reply and still says
        // needsAction.
        const CalendarEvent answered = *feedEvent(key);
        QCOMPARE(answered.myResponse, u"accepted"_s);
        QVERIFY(!answered.needsMyReply());
        // Seeded as Bo, the user, Cara. The reply may change only the middle entry, so positions 0
        // and 2 must still carry Bo's name and Cara's tentative answer.
        QCOMPARE(answered.attendees.size(), 3);
        QCOMPARE(answered.attendees[0].name, u"Bo Berg"_s);
        QCOMPARE(answered.attendees[2].responseStatus, u"tentative"_s);
    }

    void taskBlock_data() {
        QTest::addColumn<bool>("outlook");
        QTest::newRow("Google") << false;
        QTest::newRow("Outlook") << true;
    }
    void taskBlock() {
        QFETCH(bool, outlook);
        connectAccounts(false);
        asynctest::run(m_feed->pull());
        const QString account = outlook ? kOutlook : kGoogle;
        QString calendarId;
        for (const GCalendar& c : m_feed->calendarSources())
            if (c.accountEmail == account) calendarId = c.id;
        std::unique_ptr<CalendarWriter> writer = outlook
                                                     ? std::unique_ptr<CalendarWriter>(new GraphCalendarAPI(graph()))
                                                     : std::unique_ptr<CalendarWriter>(new GoogleCalendarAPI(google()));
        const ProviderKind kind = outlook ? ProviderKind::microsoft : ProviderKind::google;

        // Unlike createEvent, this returns the bare event id, so the feed key is built by hand
        // below, while the update and delete calls take the bare id and the calendar.
        const QString id = asynctest::run(writer->createBlock(u"Write the report"_s, utc("2026-03-04T13:00:00Z"),
                                                              utc("2026-03-04T14:30:00Z"), calendarId, kTask));
        pollAndPull(kind, account);
        const QString key = account + u'|' + calendarId + u'|' + id;
        QVERIFY(feedEvent(key));
        QCOMPARE(feedEvent(key)->title, u"Write the report"_s);
        QCOMPARE(feedEvent(key)->end, utc("2026-03-04T14:30:00Z"));

        // An update states the whole block again, title and task id included, not just the new
        // times.
        asynctest::run(writer->updateBlock(id, calendarId, u"Write the report"_s, utc("2026-03-05T08:00:00Z"),
                                           utc("2026-03-05T09:00:00Z"), kTask));
        pollAndPull(kind, account);
        QCOMPARE(feedEvent(key)->start, utc("2026-03-05T08:00:00Z"));

        asynctest::run(writer->deleteBlock(id, calendarId));
        pollAndPull(kind, account);
        QVERIFY(!feedEvent(key));
        // Gone from the feed and nothing else of the account left behind.
        for (const CalendarEvent& e : m_feed->events().values()) QVERIFY(e.accountEmail != account);
    }

    // A removed account's events leave the feed.
    void removedAccountLeavesTheFeed() {
        connectAccounts(true);
        asynctest::run(m_feed->pull());
        // Without this the loops below would pass on a feed that had been empty all along.
        QVERIFY(!m_feed->events().isEmpty());
        asynctest::run(broker().remove(ProviderKind::google, kGoogle));
        // Again no poll: a plain pull has to carry the removal, for the account's calendars as
        // well as its events.
        asynctest::run(m_feed->pull());
        for (const CalendarEvent& e : m_feed->events().values()) QVERIFY(e.accountEmail != kGoogle);
        for (const GCalendar& c : m_feed->calendarSources()) QVERIFY(c.accountEmail != kGoogle);
    }
};

QTEST_GUILESS_MAIN(TestCalendarRoundTrip)
}  // namespace tst_CalendarRoundTrip
#include "tst_CalendarRoundTrip.moc"
