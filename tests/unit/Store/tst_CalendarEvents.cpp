// The calendar's read side: which events show, on which days, in which colours.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Events/DayEventsModel.h"
#include "Support/AsyncClock.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tst_CalendarEvents {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// Keys nest: an account's e-mail, a bar and a calendar id name a calendar, and the tests append a
// further bar and an event id. So kWork + "|a" is the event a in Ann's primary calendar, and the
// same text is later expected back as the event's id.
const QString kAnn = u"ann@acme.com"_s;
const QString kWork = u"ann@acme.com|primary"_s;
const QString kTeam = u"ann@acme.com|team"_s;
const QString kBob = u"bob@acme.com"_s;

// Tuesday 4 March 2025, 09:00 and 10:00 in Berlin.
CalendarEvent meeting(const QString& key, const QString& title = u"Standup"_s,
                      const QDateTime& start = at("2025-03-04T09:00:00+01:00"),
                      const QDateTime& end = at("2025-03-04T10:00:00+01:00")) {
    // Two calls that differ only in their key give the same meeting: same title, start and end.
    // The duplicate row below relies on that, and the rows that need several meetings at one time
    // pass different titles to keep them apart.
    return event(key, title, start, end);
}

// The default data set: two accounts and three calendars. Ann's team calendar is given the role of
// a reader, which is what keeps its events out of myTimedEvents(), while Bob's is one he can write
// to.
struct Scene {
    QList<GoogleAccount> accounts{account(kAnn), account(kBob)};
    QList<GCalendar> calendars{calendar(kAnn, u"primary"_s), calendar(kAnn, u"team"_s, u"reader"_s),
                               calendar(kBob, u"primary"_s, u"writer"_s)};
};

}  // namespace

// Each test gets its own store on a clock that stands still, fills it with populate(), and reads
// the answers back through events(). The time zone is set once for the whole run, since days and
// midnights are computed in local time.
class TestCalendarEvents : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Members are destroyed in reverse order, so the store goes first, then the clock it points
    // to, then the scratch data.
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    AppStore& store() { return *m_store; }
    // Valid between init() and cleanup() only. The part belongs to the store, so a reference to it
    // must not be kept beyond the test.
    CalendarEvents& events() { return *m_store->eventsPart(); }

    // Each setter replaces the whole list, so a second call with a shorter list removes what is
    // missing from it. A test that needs other accounts or calendars passes its own Scene or calls
    // the setters again afterwards.
    void populate(const QList<CalendarEvent>& published, const Scene& scene = Scene()) {
        store().setAccounts(scene.accounts);
        store().setCalendars(scene.calendars);
        store().setEvents(published);
    }

private slots:
    void initTestCase() { m_zone.emplace("Europe/Berlin"); }
    void cleanupTestCase() { m_zone.reset(); }

    // The store takes a plain pointer to the clock, so the clock must exist first. Replacing the
    // previous test's clock here is harmless because cleanup() has already dropped the store that
    // used it.
    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T08:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
    }

    // The store goes before the scratch data it was created on. The clock stays until the next
    // init() replaces it, when no store points to it any more.
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    // ---- which events show ------------------------------------------------------------------

    void visibleEvents_data() {
        QTest::addColumn<QList<CalendarEvent>>("published");
        // The action runs on a store that is already populated, so a row may overwrite the
        // accounts or settings without losing its events.
        QTest::addColumn<std::function<void(AppStore&)>>("setUp");
        QTest::addColumn<QStringList>("expected");

        // A lambda has a type of its own, and a test row accepts just the exact type its column
        // was declared with. That is why the rows wrap this one in std::function, while the
        // settings helper below returns one ready made.
        const auto nothing = [](AppStore&) {};
        // Reads the current settings, changes one thing and writes them all back, so a row states
        // just its difference from the defaults. The change is captured by value because it runs
        // long after this function has returned.
        const auto settings = [](std::function<void(AppSettings&)> change) {
            return std::function<void(AppStore&)>([change](AppStore& s) {
                AppSettings a = s.settings();
                change(a);
                s.setSettings(a);
            });
        };
        // The two share their times, so their titles differ on purpose: with equal titles they
        // would count as one meeting, and the rows about declined events would no longer test the
        // answer.
        const CalendarEvent a = meeting(kWork + u"|a"_s, u"Plan"_s);
        const CalendarEvent declined = withResponse(meeting(kWork + u"|d"_s, u"Offsite"_s), u"declined"_s);

        QTest::newRow("enabled calendar") << QList{a} << std::function<void(AppStore&)>(nothing) << QStringList{a.id};
        QTest::newRow("disabled calendar")
            << QList{a} << settings([](AppSettings& s) { s.disabledCalendarKeys = {kWork}; }) << QStringList();
        QTest::newRow("disabled account") << QList{a} << std::function<void(AppStore&)>([](AppStore& s) {
            s.setAccounts({account(kAnn, false), account(kBob)});
        }) << QStringList();
        QTest::newRow("account known only in another letter case")
            << QList{a}
            << std::function<void(AppStore&)>([](AppStore& s) { s.setAccounts({account(u"Ann@Acme.com"_s)}); })
            << QStringList();
        QTest::newRow("no accounts") << QList{a}
                                     << std::function<void(AppStore&)>([](AppStore& s) { s.setAccounts({}); })
                                     << QStringList();
        QTest::newRow("calendar the feed does not list")
            << QList{meeting(u"ann@acme.com|gone|x"_s)} << std::function<void(AppStore&)>(nothing) << QStringList();
        QTest::newRow("declined hidden") << QList{declined, a} << std::function<void(AppStore&)>(nothing)
                                         << QStringList{a.id};
        QTest::newRow("declined, shown on request")
            << QList{declined} << settings([](AppSettings& s) { s.showDeclinedEvents = true; })
            << QStringList{declined.id};
        QTest::newRow("declined, kept by id")
            << QList{declined} << settings([id = declined.id](AppSettings& s) { s.keptDeclinedEventIDs = {id}; })
            << QStringList{declined.id};
        // While the user is being asked about a decline, the event stays in view although neither
        // the setting nor the list of kept ids names it.
        QTest::newRow("declined, its decline question open")
            << QList{declined}
            << std::function<void(AppStore&)>([declined](AppStore& s) { s.eventsPart()->setDeclinePrompt(declined); })
            << QStringList{declined.id};
        // The third event answers "Declined" with a capital letter and still shows: the answer is
        // compared exactly with "declined".
        QTest::newRow("other answers pass") << QList{withResponse(meeting(kWork + u"|t"_s, u"T"_s), u"tentative"_s),
                                                     withResponse(meeting(kWork + u"|n"_s, u"N"_s), u"needsAction"_s),
                                                     withResponse(meeting(kWork + u"|x"_s, u"X"_s), u"Declined"_s)}
                                            << std::function<void(AppStore&)>(nothing)
                                            << QStringList{kWork + u"|t"_s, kWork + u"|n"_s, kWork + u"|x"_s};
        // Duplicates are found across calendars and across accounts, since Bob's copy goes too.
        // The place in the published list decides which one stays, not the role: the team calendar
        // is read with fewer rights and still wins.
        QTest::newRow("the same meeting in two calendars shows once, the first published")
            << QList{meeting(kTeam + u"|z"_s), meeting(kWork + u"|y"_s), meeting(u"bob@acme.com|primary|w"_s)}
            << std::function<void(AppStore&)>(nothing) << QStringList{kTeam + u"|z"_s};
        // Title and end are equal and the starts are 09:00:00 and 09:00:01, so a comparison by the
        // minute would wrongly merge them.
        QTest::newRow("a second apart: both")
            << QList{meeting(kWork + u"|1"_s), meeting(kWork + u"|2"_s, u"Standup"_s, at("2025-03-04T09:00:01+01:00"),
                                                       at("2025-03-04T10:00:00+01:00"))}
            << std::function<void(AppStore&)>(nothing) << QStringList{kWork + u"|1"_s, kWork + u"|2"_s};
        // B and A both start at 09:00 and B is published first, so B leads although its key sorts
        // after A's. Late is published first of all but starts at 15:00 and comes last.
        QTest::newRow("by start, ties in published order")
            << QList{meeting(kWork + u"|late"_s, u"Late"_s, at("2025-03-04T15:00:00+01:00"),
                             at("2025-03-04T16:00:00+01:00")),
                     meeting(kWork + u"|b"_s, u"B"_s), meeting(kWork + u"|a"_s, u"A"_s)}
            << std::function<void(AppStore&)>(nothing)
            << QStringList{kWork + u"|b"_s, kWork + u"|a"_s, kWork + u"|late"_s};
        CalendarEvent cancelled = meeting(kWork + u"|c"_s);
        cancelled.status = u"cancelled"_s;
        QTest::newRow("cancelled events the feed still has show")
            << QList{cancelled} << std::function<void(AppStore&)>(nothing) << QStringList{cancelled.id};
    }

    // The list is read for the first time after setUp, so these rows check the filter and the
    // order, not the refresh of a list read earlier. dayListFollowsEveryWrite() covers that.
    void visibleEvents() {
        QFETCH(QList<CalendarEvent>, published);
        QFETCH(std::function<void(AppStore&)>, setUp);
        QFETCH(QStringList, expected);
        populate(published);
        setUp(store());
        QCOMPARE(ids(events().visibleEvents()), expected);
    }

    // Thousands of events over 250 years, before 1970 too, a third of them
    // sharing their start with another: by start, ties in published order,
    // and again after a write of the settings and of the events.
    void manyEventsByStart() {
        // Each event has its own title, so events that start together are not taken for duplicates
        // and all 6000 must come back.
        QList<CalendarEvent> published;
        const QDateTime base = at("2025-03-04T09:00:00+01:00");
        for (int i = 0; i < 6000; ++i) {
            // The i-th and the (i + 4000)-th start together.
            const qint64 step = (qint64(i) * 7919) % 4000 - 2000;
            // For i = 10 the step is 79190 % 4000 - 2000 = 1190, about 75 years after the base.
            // The largest offset is 2000 * 2,000,000 = 4,000,000,000 seconds, which does not fit
            // in 32 bits, hence the qint64 step.
            const QDateTime start = base.addSecs(step * 2'000'000);
            published.append(
                meeting(kWork + u"|e%1"_s.arg(i, 4, 10, QChar(u'0')), u"M%1"_s.arg(i), start, start.addSecs(1800 + i)));
        }
        // The reference answer. It sorts a copy, and needs a stable sort because the order of
        // equal starts is part of what is checked. Comparing milliseconds since the epoch gives
        // negative numbers before 1970, which still sort correctly.
        const auto expected = [](QList<CalendarEvent> list) {
            std::stable_sort(list.begin(), list.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
                return a.start.toMSecsSinceEpoch() < b.start.toMSecsSinceEpoch();
            });
            return ids(list);
        };
        populate(published);
        QCOMPARE(ids(events().visibleEvents()), expected(published));
        // Remembers the old start, because the event is moved further down and its former day has
        // to be asked for again.
        const QDateTime day = published.at(10).start;
        QCOMPARE(events().events(day).contains(published.at(10)), true);

        // A write of the settings keeps the order; one of the events moves it.
        store().setSettings(store().settings());
        QCOMPARE(ids(events().visibleEvents()), expected(published));
        // Event 10 goes from about 2100 back to about 2020, past hundreds of others. The end is
        // set after the start because it is computed from the new one; the old end would leave an
        // event 80 years long.
        published[10].start = published.at(10).start.addYears(-80);
        published[10].end = published.at(10).start.addSecs(60);
        store().setEvents(published);
        QCOMPARE(ids(events().visibleEvents()), expected(published));
        // The day lists must follow the write as well: the new day holds the moved event alone,
        // and the day it left does not hold it.
        QCOMPARE(ids(events().events(published.at(10).start)), QStringList{published.at(10).id});
        QVERIFY(!events().events(day).contains(published.at(10)));
    }

    // Two declined events with different titles, and the question is opened for one of them. The
    // other must stay hidden, so the prompt works for one event and does not act like the setting
    // that shows declined events.
    void declinePromptOnlyKeepsItsOwnEvent() {
        const CalendarEvent mine = withResponse(meeting(kWork + u"|d1"_s, u"One"_s), u"declined"_s);
        const CalendarEvent other = withResponse(meeting(kWork + u"|d2"_s, u"Two"_s), u"declined"_s);
        populate({mine, other});
        QCOMPARE(ids(events().visibleEvents()), QStringList());
        QSignalSpy prompt(&events(), &CalendarEvents::declinePromptChanged);
        events().setDeclinePrompt(mine);
        // Setting the same event again is no change and sends no signal, so the count below stays
        // at one.
        events().setDeclinePrompt(mine);
        QCOMPARE(prompt.count(), 1);
        // Opening the question moves the derived version: the cached list is rebuilt with its event.
        QCOMPARE(ids(events().visibleEvents()), QStringList{mine.id});
        // Closing the question hides the event again. The list was read while it was open, so an
        // answer kept from then would fail here.
        events().setDeclinePrompt(std::nullopt);
        QCOMPARE(ids(events().visibleEvents()), QStringList());
    }

    // ---- days ---------------------------------------------------------------------------------

    void eventsOnDay_data() {
        QTest::addColumn<CalendarEvent>("ev");
        QTest::addColumn<QStringList>("days");

        // The rows pin one rule: a day holds an event that starts before the day ends and ends
        // after the day starts.
        QTest::newRow("23:00 to 01:00 is on both days")
            << meeting(kWork + u"|n"_s, u"Night"_s, at("2025-03-04T23:00:00+01:00"), at("2025-03-05T01:00:00+01:00"))
            << QStringList{u"2025-03-04"_s, u"2025-03-05"_s};
        QTest::newRow("ending at midnight is on its first day only")
            << meeting(kWork + u"|m"_s, u"Long"_s, at("2025-03-04T09:00:00+01:00"), at("2025-03-05T00:00:00+01:00"))
            << QStringList{u"2025-03-04"_s};
        // Both comparisons are strict. For 5 March the end, 00:00, is not after the day's start;
        // for 4 March the start, 00:00, is not before the day's end. So the event falls between
        // the two days.
        QTest::newRow("zero length at midnight is on no day")
            << meeting(kWork + u"|z"_s, u"Zero"_s, at("2025-03-05T00:00:00+01:00"), at("2025-03-05T00:00:00+01:00"))
            << QStringList();
        // The middle day counts too, although the event neither starts nor ends on it.
        QTest::newRow("three days long") << meeting(kWork + u"|t"_s, u"Trip"_s, at("2025-03-03T12:00:00+01:00"),
                                                    at("2025-03-05T12:00:00+01:00"))
                                         << QStringList{u"2025-03-03"_s, u"2025-03-04"_s, u"2025-03-05"_s};
        // Berlin moves to summer time at 02:00 on 30 March: that day has 23 hours.
        QTest::newRow("late on the short day of spring")
            << meeting(kWork + u"|s"_s, u"Late"_s, at("2025-03-30T23:30:00+02:00"), at("2025-03-31T00:00:00+02:00"))
            << QStringList{u"2025-03-30"_s};
        // 26 October has 25 hours in Berlin, and 23:30 comes 24.5 hours after its midnight. A day
        // taken as 24 hours would end at 23:00 and miss the event.
        QTest::newRow("late on the long day of autumn")
            << meeting(kWork + u"|f"_s, u"Late"_s, at("2025-10-26T23:30:00+01:00"), at("2025-10-27T00:30:00+01:00"))
            << QStringList{u"2025-10-26"_s, u"2025-10-27"_s};
    }

    void eventsOnDay() {
        QFETCH(CalendarEvent, ev);
        QFETCH(QStringList, days);
        populate({ev});
        QStringList found;
        // Asks for each day at noon, so the answer also shows that any time of a day stands for
        // the whole day. With one event in the store, a list that is not empty means the event is
        // on that day.
        const QDate first = QDate(2025, 3, 1);
        for (QDate d = first; d <= QDate(2025, 3, 31); d = d.addDays(1))
            if (!events().events(QDateTime(d, QTime(12, 0))).isEmpty()) found << d.toString(Qt::ISODate);
        // A second window for the autumn rows. A new row must have its days inside one of the two
        // windows, or they will not be found.
        for (QDate d = QDate(2025, 10, 24); d <= QDate(2025, 10, 29); d = d.addDays(1))
            if (!events().events(QDateTime(d, QTime(12, 0))).isEmpty()) found << d.toString(Qt::ISODate);
        QCOMPARE(found, days);
    }

    void dayListFollowsEveryWrite_data() {
        QTest::addColumn<std::function<void(AppStore&)>>("write");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("events") << std::function<void(AppStore&)>([](AppStore& s) { s.setEvents({}); })
                                << QStringList();
        QTest::newRow("calendars") << std::function<void(AppStore&)>([](AppStore& s) { s.setCalendars({}); })
                                   << QStringList();
        QTest::newRow("accounts") << std::function<void(AppStore&)>([](AppStore& s) { s.setAccounts({}); })
                                  << QStringList();
        QTest::newRow("settings") << std::function<void(AppStore&)>([](AppStore& s) {
            AppSettings a = s.settings();
            a.disabledCalendarKeys = {kWork};
            s.setSettings(a);
        }) << QStringList();
        // A write counts even when nothing differs, so code that compares versions recomputes
        // after it. The list itself comes out the same.
        QTest::newRow("equal settings still move the version")
            << std::function<void(AppStore&)>([](AppStore& s) { s.setSettings(s.settings()); })
            << QStringList{kWork + u"|a"_s};
    }

    void dayListFollowsEveryWrite() {
        QFETCH(std::function<void(AppStore&)>, write);
        QFETCH(QStringList, expected);
        populate({meeting(kWork + u"|a"_s)});
        const QDateTime day = at("2025-03-04T12:00:00+01:00");
        // This first read matters: it gives the part a chance to keep the day's list, so the read
        // after the write shows whether a kept list is dropped.
        QCOMPARE(ids(events().events(day)), QStringList{kWork + u"|a"_s});
        const qint64 version = store().derivedVersion();
        write(store());
        QVERIFY(store().derivedVersion() > version);
        QCOMPARE(ids(events().events(day)), expected);
    }

    void myTimedEventsAreVisibleTimedEventsOfWritableCalendars() {
        CalendarEvent allDay =
            meeting(kWork + u"|all"_s, u"Holiday"_s, at("2025-03-04T00:00:00+01:00"), at("2025-03-05T00:00:00+01:00"));
        allDay.isAllDay = true;
        // Declined events are turned on here so that Bob's declined meeting is visible at all.
        // myTimedEvents() builds on the visible events and does not filter by answer itself.
        AppSettings s = store().settings();
        s.showDeclinedEvents = true;
        store().setSettings(s);
        populate({meeting(kWork + u"|mine"_s, u"Mine"_s), meeting(kTeam + u"|read"_s, u"Read only"_s), allDay,
                  withResponse(meeting(u"bob@acme.com|primary|dec"_s, u"Declined"_s), u"declined"_s)});
        // Missing are the team meeting, whose calendar can only be read, and the all-day event.
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(ids(events().myTimedEvents()), (QStringList{kWork + u"|mine"_s, u"bob@acme.com|primary|dec"_s}));
        // Given a time, the call answers for its whole day: at 20:00 both meetings are long over
        // and still listed.
        QCOMPARE(ids(events().myTimedEvents(at("2025-03-04T20:00:00+01:00"))), ids(events().myTimedEvents()));
        // Today's agenda leaves declined and cancelled meetings out.
        store().setNow(at("2025-03-04T08:00:00+01:00"));
        // Bob's meeting is left out although declined events are switched on, so the agenda
        // applies its own filter on top of the visible list.
        QCOMPARE(ids(events().todaysAgenda()), QStringList{kWork + u"|mine"_s});
    }

    void lookups() {
        populate({});
        QCOMPARE(events().account(u"ANN@acme.COM"_s)->email, kAnn);
        QVERIFY(!events().account(u"carl@acme.com"_s));
        // Ann is now disabled but still known. Her two calendars can still be looked up, while
        // enabledCalendarKeys() drops them and keeps Bob's.
        store().setAccounts({account(kAnn, false), account(kBob)});
        QCOMPARE(events().enabledAccounts().size(), 1);
        QCOMPARE(events().calendars(kAnn).size(), 2);
        // Letter case counts here, unlike in account() above, so callers must pass the e-mail
        // exactly as it is stored.
        QCOMPARE(events().calendars(u"Ann@acme.com"_s).size(), 0);
        QCOMPARE(events().calendar(meeting(kTeam + u"|x"_s))->accessRole, u"reader"_s);
        QVERIFY(!events().calendar(meeting(u"ann@acme.com|gone|x"_s)));
        QCOMPARE(events().enabledCalendarKeys(), QSet<QString>{u"bob@acme.com|primary"_s});
    }

    // ---- colours ------------------------------------------------------------------------------

    void palettes() {
        Scene scene;
        scene.calendars = {calendar(kAnn, u"primary"_s, u"owner"_s, u"#9FC6E7"_s),  // an older Google colour
                           calendar(kAnn, u"team"_s, u"owner"_s, u"#33b679"_s)};
        populate({}, scene);
        // The calendar is stored with #9FC6E7 but painted as #4285F4. The team calendar's colour
        // has no such replacement and is used as it is.
        const kit::EventPalette current = kit::EventPalette::derived(u"#4285F4"_s);
        QCOMPARE(events().palette(kWork), current);
        QCOMPARE(events().palette(kTeam), kit::EventPalette::derived(u"#33b679"_s));
        QCOMPARE(events().palette(u"nobody|x"_s), kit::EventPalette::blue());

        CalendarEvent own = meeting(kWork + u"|own"_s);
        // The same colour as the calendar's, in lower case. The palette expected below is built
        // from this value itself, which shows that the replacement belongs to calendars.
        own.eventColorHex = u"#9fc6e7"_s;
        // An event's own colour is not mapped to the current one.
        QCOMPARE(events().palette(own), kit::EventPalette::derived(u"#9fc6e7"_s));
        own.eventColorHex = u""_s;
        QCOMPARE(events().palette(own), current);
        // The id still begins with kWork and the palette falls back to blue, so the calendar is
        // looked up through calendarId and not by cutting up the id.
        own.calendarId = u"gone"_s;
        own.eventColorHex.reset();
        QCOMPARE(events().palette(own), kit::EventPalette::blue());
    }

    // ---- titles ---------------------------------------------------------------------------------

    void displayTitleLeavesTheUserOut() {
        populate({});
        const CalendarEvent call = meeting(kWork + u"|c"_s, u"Jane <> Carl"_s);
        QCOMPARE(events().displayTitle(call), u"Jane <> Carl"_s);
        // A new name of the user's empties the cache.
        store().setAccounts({account(kAnn, true, u"Carl"_s)});
        // The same event is asked for again: a title kept from the first call would still read
        // "Jane <> Carl".
        QCOMPARE(events().displayTitle(call), u"Jane"_s);
        // A session without a name still counts its e-mail.
        UserSession session;
        session.email = u"jane@acme.com"_s;
        store().setAccounts({});
        store().setSession(session);
        QCOMPARE(events().displayTitle(meeting(kWork + u"|d"_s, u"Jane <> Dora"_s)), u"Dora"_s);
    }

    // ---- the day list model ---------------------------------------------------------------------

    void dayModelMovesOneRowForOneChange() {
        const CalendarEvent a =
            meeting(kWork + u"|a"_s, u"A"_s, at("2025-03-04T09:00:00+01:00"), at("2025-03-04T09:30:00+01:00"));
        const CalendarEvent b =
            meeting(kWork + u"|b"_s, u"B"_s, at("2025-03-04T10:00:00+01:00"), at("2025-03-04T10:30:00+01:00"));
        const CalendarEvent c =
            meeting(kWork + u"|c"_s, u"C"_s, at("2025-03-04T11:00:00+01:00"), at("2025-03-04T11:30:00+01:00"));
        populate({a, b, c});
        DayEventsModel model;
        // The model refers to the store's events part. It is a local of this test, so it is gone
        // before cleanup() destroys the store.
        model.setSource(&events());
        model.setDay(at("2025-03-04T12:00:00+01:00"));
        QCOMPARE(model.rowCount(), 3);

        // The spies are attached after the first fill, so they count the later changes alone.
        // Their counts add up over both steps, and the zero checked for removals after the first
        // step makes the single one after the second meaningful.
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // A moves to the afternoon: one move, one change, nothing else.
        CalendarEvent later = a;
        later.start = at("2025-03-04T15:00:00+01:00");
        later.end = at("2025-03-04T15:30:00+01:00");
        store().setEvents({later, b, c});
        // The model may catch up after setEvents() has returned, so the test lets the event loop
        // run until the row arrives. A goes from row 0 to row 2, behind B and C.
        QTRY_COMPARE(model.get(2).value<CalendarEvent>().id, a.id);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(inserted.count() + removed.count() + reset.count(), 0);

        // B goes: one removal.
        store().setEvents({later, c});
        QTRY_COMPARE(model.rowCount(), 2);
        QCOMPARE(removed.count(), 1);
        // C at 11:00 now comes before A at 15:00. The key of a row is the event's id, which is how
        // a moved event is recognised as the same row.
        QCOMPARE(model.data(model.index(0), KeyedListModel::KeyRole).toString(), c.id);
    }
};

QTEST_GUILESS_MAIN(TestCalendarEvents)
}  // namespace tst_CalendarEvents
#include "tst_CalendarEvents.moc"
