// The menu bar's meeting: which one, its title line and its countdown parts,
// and the shortening of titles to the menu bar's width.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncClock.h"
#include "Support/MenuBarShort.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_MenuBarCountdown {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// Account and calendar, the front part of every event id here; today() appends the event's own id
// after another bar.
const QString kCal = u"ann@acme.com|primary"_s;

// A meeting today (Tuesday 4 March 2025) in Berlin, from and to wall-clock times.
CalendarEvent today(const QString& id, const QString& title, const char* from, const char* to) {
    // The offset is written out, and +01:00 is right for Berlin on this date because summer time
    // has not begun. Times need their seconds, as in "10:00:00". The text behind qPrintable lives
    // until the whole call ends.
    return event(kCal + u'|' + id, title, at(qPrintable(u"2025-03-04T%1+01:00"_s.arg(QLatin1String(from)))),
                 at(qPrintable(u"2025-03-04T%1+01:00"_s.arg(QLatin1String(to)))));
}

// Folds the countdown into "title|minutes|progress|now or next", with "-" for none. Progress is
// rounded to three places, so 0.4967 reads 0.497.
QString describe(const std::optional<MenuBarCountdown>& c) {
    if (!c) return u"-"_s;
    return u"%1|%2|%3|%4"_s.arg(c->title)
        .arg(c->minutes)
        .arg(c->progress, 0, 'f', 3)
        .arg(c->isNow ? u"now"_s : u"next"_s);
}

}  // namespace

// The zone holds for the whole class, while data, clock and store are made anew for each test. The
// clock gives the store its start; tests then move time with setNow().
class TestMenuBarCountdown : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    std::optional<ScratchData> m_data;
    // The store gets this clock as a raw pointer, so the clock must live longer. Being declared
    // before m_store, it is also destroyed after it.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;

    // The countdown is empty without a session. The name matters too: it is the one left out of a
    // title such as "Jane <> Ann".
    void signIn() {
        UserSession ann;
        ann.sub = u"u1"_s;
        ann.email = u"ann@acme.com"_s;
        ann.name = u"Ann"_s;
        m_store->setSession(ann);
    }

private slots:
    void initTestCase() { m_zone.emplace("Europe/Berlin"); }
    void cleanupTestCase() { m_zone.reset(); }

    void init() {
        m_data.emplace();
        // Replacing the clock is fine at this point because cleanup() has already dropped the
        // store that pointed to the previous one.
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T08:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setAccounts({account(u"ann@acme.com"_s, true, u"Ann"_s)});
        // The second calendar is open to the user as a reader only. The agenda row about meetings
        // that do not count relies on it.
        m_store->setCalendars(
            {calendar(u"ann@acme.com"_s, u"primary"_s), calendar(u"ann@acme.com"_s, u"shared"_s, u"reader"_s)});
        signIn();
    }

    // The store is dropped before the scratch data it ran on.
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    void menuBarShort_data() {
        // Up to 22 characters a title stays whole. A longer one keeps at most 21 and gets an
        // ellipsis, which makes 22 again.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");

        QTest::newRow("short") << u"Standup"_s << u"Standup"_s;
        QTest::newRow("exactly 22") << u"Design review for Q3 A"_s << u"Design review for Q3 A"_s;
        QTest::newRow("white space collapsed first") << u"  Team\n\tsync   notes "_s << u"Team sync notes"_s;
        // The first 21 characters are "Quarterly planning re". The last space among them, at
        // offset 18, is late enough, so the broken word goes.
        QTest::newRow("cut at a late space")
            << u"Quarterly planning review with team"_s << u"Quarterly planning\u2026"_s;
        // Cutting at the last space leaves "Quarterly sync ·"; the dangling dot and the blank
        // before it are then removed as well.
        QTest::newRow("cut at a late space, separators trimmed")
            << u"Quarterly sync \u00B7 with the team"_s << u"Quarterly sync\u2026"_s;
        QTest::newRow("space too early: all 21 kept")
            << u"Design reviewwwwwwwwwwwwwwww"_s << u"Design reviewwwwwwwww\u2026"_s;
        QTest::newRow("no space") << QString(30, u'x') << QString(21, u'x') + u'\u2026';
        // This row and the next fix the earliest space that may cut: offset 14 does, offset 13
        // would lose too much and all 21 characters stay.
        QTest::newRow("space at offset 14 cuts") << u"abcdefghijklmn opqrstuvwxyz"_s << u"abcdefghijklmn\u2026"_s;
        QTest::newRow("space at offset 13 keeps")
            << u"abcdefghijklm nopqrstuvwxyz"_s << u"abcdefghijklm nopqrst\u2026"_s;
        // Each of these takes two UTF-16 units, so 22 of them have a QString size of 44. Counting
        // units would shorten a title that fits.
        const QString party = u"\U0001F389"_s;
        QTest::newRow("22 emoji are 22 characters") << party.repeated(22) << party.repeated(22);
        QTest::newRow("23 emoji are cut to 21") << party.repeated(23) << party.repeated(21) + u'\u2026';
        const QString accented = u"e\u0301"_s;
        QTest::newRow("a letter and its accent are one character") << accented.repeated(22) << accented.repeated(22);
        QTest::newRow("accented letters cut whole") << accented.repeated(25) << accented.repeated(21) + u'\u2026';
        // Two code points make one flag. A cut between them would leave half a flag before the
        // ellipsis.
        const QString flag = u"\U0001F1E9\U0001F1EA"_s;
        QTest::newRow("a flag is one character") << flag.repeated(23) << flag.repeated(21) + u'\u2026';
        // Three emoji and two joiners, eight UTF-16 units, shown as a single character.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        QTest::newRow("a joined emoji is one character") << family.repeated(22) << family.repeated(22);
    }

    void menuBarShort() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        // The leading colons are needed: inside the class the plain name finds this test method,
        // which hides the function under test.
        QCOMPARE(::menuBarShort(title), shown);
    }

    void meeting_data() {
        QTest::addColumn<QList<CalendarEvent>>("agenda");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("parts");

        // 30 min 12 s remain and are rounded up to 31, so the display does not run ahead of the
        // clock. Progress uses the exact seconds: 1788 of 3600 is 0.497.
        QTest::newRow("30.2 minutes left")
            << QList{today(u"a"_s, u"Review"_s, "10:00:00", "11:00:00")} << at("2025-03-04T10:29:48+01:00")
            << u"Review \u00B7 31m left"_s << u"Review|31|0.497|now"_s;
        QTest::newRow("65 minutes left") << QList{today(u"a"_s, u"Review"_s, "09:00:00", "11:00:00")}
                                         << at("2025-03-04T09:55:00+01:00") << u"Review \u00B7 1h 05m left"_s
                                         << u"Review|65|0.458|now"_s;
        QTest::newRow("exactly two hours left")
            << QList{today(u"a"_s, u"Offsite"_s, "09:00:00", "12:00:00")} << at("2025-03-04T10:00:00+01:00")
            << u"Offsite \u00B7 2h 00m left"_s << u"Offsite|120|0.333|now"_s;
        // Both the time left and the progress follow the first meeting: 40 minutes to 11:00 and 20
        // of 60 gone. The second one, ending at 10:45, only adds to the count.
        QTest::newRow("two at once: the first, with a count")
            << QList{today(u"a"_s, u"Alpha"_s, "10:00:00", "11:00:00"),
                     today(u"b"_s, u"Beta"_s, "10:15:00", "10:45:00")}
            << at("2025-03-04T10:20:00+01:00") << u"Alpha +1 \u00B7 40m left"_s << u"Alpha +1|40|0.333|now"_s;
        // The length is raised to a full minute, so 15 s gone gives 15/60 = 0.250 and not 0.500.
        // The 15 s left round up to one minute.
        QTest::newRow("a 30 s meeting counts as a minute")
            << QList{today(u"a"_s, u"Ping"_s, "10:00:00", "10:00:30")} << at("2025-03-04T10:00:15+01:00")
            << u"Ping \u00B7 1m left"_s << u"Ping|1|0.250|now"_s;
        QTest::newRow("next, three hours away")
            << QList{today(u"a"_s, u"Lunch"_s, "11:00:00", "12:00:00")} << at("2025-03-04T08:00:00+01:00")
            << u"Lunch \u00B7 in 3h"_s << u"Lunch|180|0.000|next"_s;
        // Three hours ahead is the limit and still counts, as the row above shows; one second more
        // and nothing is shown.
        QTest::newRow("next, a second too far") << QList{today(u"a"_s, u"Lunch"_s, "11:00:00", "12:00:00"),
                                                         today(u"b"_s, u"Later"_s, "13:00:00", "14:00:00")}
                                                << at("2025-03-04T07:59:59+01:00") << u"-"_s << u"-"_s;
        QTest::newRow("next in 45 minutes")
            << QList{today(u"a"_s, u"Sync"_s, "09:00:00", "09:30:00")} << at("2025-03-04T08:15:00+01:00")
            << u"Sync \u00B7 in 45m"_s << u"Sync|45|0.000|next"_s;
        // Progress before a start moves only near it: 0 at 30 minutes or more, 0.500 at 15, which
        // is half of the last half hour.
        QTest::newRow("next in 15 minutes")
            << QList{today(u"a"_s, u"Sync"_s, "09:00:00", "09:30:00")} << at("2025-03-04T08:45:00+01:00")
            << u"Sync \u00B7 in 15m"_s << u"Sync|15|0.500|next"_s;
        // Minutes are not padded before a start, "1h 5m", but they are while a meeting runs, "1h
        // 05m left".
        QTest::newRow("next in an hour and five minutes")
            << QList{today(u"a"_s, u"Sync"_s, "09:05:00", "09:30:00")} << at("2025-03-04T08:00:00+01:00")
            << u"Sync \u00B7 in 1h 5m"_s << u"Sync|65|0.000|next"_s;
        QTest::newRow("at its start it runs")
            << QList{today(u"a"_s, u"Sync"_s, "09:00:00", "09:30:00")} << at("2025-03-04T09:00:00+01:00")
            << u"Sync \u00B7 30m left"_s << u"Sync|30|0.000|now"_s;
        // All three would be running at 09:30. If any of them counted, it would be shown in place
        // of the meeting at 10:00.
        CalendarEvent declined = withResponse(today(u"d"_s, u"Declined"_s, "09:00:00", "10:00:00"), u"declined"_s);
        CalendarEvent cancelled = today(u"c"_s, u"Cancelled"_s, "09:00:00", "10:00:00");
        cancelled.status = u"cancelled"_s;
        CalendarEvent shared = today(u"s"_s, u"Shared"_s, "09:00:00", "10:00:00");
        shared.calendarId = u"shared"_s;
        shared.id = u"ann@acme.com|shared|s"_s;
        QTest::newRow("declined, cancelled and read-only meetings do not count")
            << QList{declined, cancelled, shared, today(u"n"_s, u"Next"_s, "10:00:00", "10:30:00")}
            << at("2025-03-04T09:30:00+01:00") << u"Next \u00B7 in 30m"_s << u"Next|30|0.000|next"_s;
        // Only the title is shortened; the time is added afterwards and does not use up the 22
        // characters.
        QTest::newRow("a long title is shortened")
            << QList{today(u"a"_s, u"Quarterly planning review with team"_s, "09:00:00", "10:00:00")}
            << at("2025-03-04T09:30:00+01:00") << u"Quarterly planning\u2026 \u00B7 30m left"_s
            << u"Quarterly planning\u2026|30|0.500|now"_s;
        QTest::newRow("the user's own name is left out of the title")
            << QList{today(u"a"_s, u"Jane <> Ann"_s, "09:00:00", "10:00:00")} << at("2025-03-04T09:30:00+01:00")
            << u"Jane \u00B7 30m left"_s << u"Jane|30|0.500|now"_s;
        QTest::newRow("nothing later today") << QList{today(u"a"_s, u"Sync"_s, "07:00:00", "07:30:00")}
                                             << at("2025-03-04T09:00:00+01:00") << u"-"_s << u"-"_s;
    }

    void meeting() {
        QFETCH(QList<CalendarEvent>, agenda);
        QFETCH(QDateTime, now);
        QFETCH(QString, line);
        QFETCH(QString, parts);
        m_store->setEvents(agenda);
        m_store->setNow(now);
        CalendarEvents& events = *m_store->eventsPart();
        QCOMPARE(events.menuBarTitle().value_or(u"-"_s), line);
        QCOMPARE(describe(events.menuBarCountdown()), parts);
    }

    void signedOutOrSwitchedOffShowsNothing() {
        m_store->setEvents({today(u"a"_s, u"Review"_s, "10:00:00", "11:00:00")});
        m_store->setNow(at("2025-03-04T10:30:00+01:00"));
        CalendarEvents& events = *m_store->eventsPart();
        // Proves there is something to show first, so the empty results below come from the
        // setting and the session.
        QVERIFY(events.menuBarCountdown());

        QSignalSpy changed(&events, &CalendarEvents::menuBarChanged);
        AppSettings settings = m_store->settings();
        settings.menuBarShowsNextMeeting = false;
        m_store->setSettings(settings);
        QVERIFY(changed.count() > 0);
        QVERIFY(!events.menuBarTitle());
        QVERIFY(!events.menuBarCountdown());

        // Switched back on so that signing out is the only reason left for an empty menu bar. The
        // spy is cleared after this, or the signal from the switch could pass for the one expected
        // next.
        settings.menuBarShowsNextMeeting = true;
        m_store->setSettings(settings);
        changed.clear();
        m_store->setSession(std::nullopt);
        QVERIFY(changed.count() > 0);
        QVERIFY(!events.menuBarTitle());
        QVERIFY(!events.menuBarCountdown());
    }

    void theMinuteClockMovesTheCountdown() {
        m_store->setEvents({today(u"a"_s, u"Review"_s, "10:00:00", "11:00:00")});
        m_store->setNow(at("2025-03-04T10:30:00+01:00"));
        CalendarEvents& events = *m_store->eventsPart();
        // Attached after the first setNow(), so only the step from 10:30 to 10:31 is counted. That
        // step must announce itself exactly once.
        QSignalSpy changed(&events, &CalendarEvents::menuBarChanged);
        m_store->setNow(at("2025-03-04T10:31:00+01:00"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(events.menuBarCountdown()->minutes, 29);
    }
};

QTEST_GUILESS_MAIN(TestMenuBarCountdown)
}  // namespace tst_MenuBarCountdown
#include "tst_MenuBarCountdown.moc"
