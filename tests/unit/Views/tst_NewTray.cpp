// Where a New request opens its quick-create card: the grid prompt on the
// calendar page in day and week mode, else the docked prompt of the New tray.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardState.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/Shell/NewTray/NewTray.h"
#include "Views/Main/Shell/ShellState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_NewTray {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// A wall-clock time ("2026-03-04 10:14") in New York.
QDateTime wallAt(const QString& text) {
    // The parsed value only carries the date and time fields; the current calendar turns them into
    // a moment, so the zone scope has to be in place before this is called.
    const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    return Calendar::current().date(wall.date(), wall.time());
}

// The inverse of wallAt, in the same pattern, so moments can be compared with the text in the test
// rows.
QString wallOf(const QDateTime& t) {
    const Calendar cal = Calendar::current();
    return cal.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + cal.wallTime(t).toString(u"HH:mm"_s);
}

}  // namespace

// Most cases build their world with start(), record a request with ShellState::openNew and hand
// store and shell to newtray::route. The outcome is then read from three places: the selection's
// slot prompt, the shell's dock tray and the shared NewIntent. The Berlin cases build a store of
// their own instead, and the docked cases also call newtray::dock, which makes the prompt that
// route leaves out there.
class TestNewTray : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // Made in init() before there is a store and dropped last in cleanup(), so it spans the
    // store's whole life.
    std::optional<ScratchData> m_data;
    // The store is set up with a bare pointer to this clock, so the clock must be made before the
    // store and outlive it.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<ShellState> m_shell;

    // init() does not build the store, so a test that uses the members calls this first. Clock,
    // store time and selected date all get the same moment, which puts the week of now on show; a
    // test that wants another week moves the selected date afterwards.
    void start(const QString& now) {
        m_clock = std::make_unique<async::ManualClock>(wallAt(now));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_store->setNow(wallAt(now));
        m_store->navigationPart()->setSelectedDate(wallAt(now));
        m_shell = std::make_unique<ShellState>();
        // The intent is one object shared by the whole process, so a kind left by an earlier test
        // would otherwise still be pending here.
        NewIntent::shared().pendingKind.reset();
    }
    Selection& selection() { return *m_store->selectionPart(); }

private slots:
    void init() { m_data.emplace(); }
    // The reverse of the order of creation: the store goes while its clock still exists, and the
    // scratch data goes after everything that was built on it.
    void cleanup() {
        m_shell.reset();
        m_store.reset();
        m_clock.reset();
        m_data.reset();
    }

    // The rows fit one rule: the first half hour that lies more than 15 minutes after now. 10:14 +
    // 15 is 10:29, so 10:30 is taken. Durations are in minutes.
    void routeOpensGridPrompt_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("duration");
        // Wednesday 4 March 2026.
        QTest::newRow("10:14") << u"2026-03-04 10:14"_s << u"2026-03-04 10:30"_s << qint64(60);
        // 10:15 + 15 is exactly 10:30, which is not late enough, so the start moves on to 11:00,
        // the longest wait there is: 45 minutes.
        QTest::newRow("10:15") << u"2026-03-04 10:15"_s << u"2026-03-04 11:00"_s << qint64(60);
        // 23:05 + 15 is 23:20, so the start is 23:30, and only 30 of the usual 60 minutes fit
        // before the day's column ends.
        QTest::newRow("23:05 is cut at midnight") << u"2026-03-04 23:05"_s << u"2026-03-04 23:30"_s << qint64(30);
        // 23:35 rounds up to midnight, which belongs to the next day; the full 60 minutes fit
        // there, so nothing is cut.
        QTest::newRow("23:20 is tomorrow's midnight") << u"2026-03-04 23:20"_s << u"2026-03-05 00:00"_s << qint64(60);
        QTest::newRow("23:30 is tomorrow's midnight") << u"2026-03-04 23:30"_s << u"2026-03-05 00:00"_s << qint64(60);
        // 23:59 + 15 is 00:14 on the next day, hence 00:30.
        QTest::newRow("23:59 is tomorrow's 00:30") << u"2026-03-04 23:59"_s << u"2026-03-05 00:30"_s << qint64(60);
    }
    void routeOpensGridPrompt() {
        QFETCH(QString, now);
        start(now);
        // Taken before route runs, so the last check can tell whether route moved the calendar.
        const QDateTime selected = m_store->navigationPart()->selectedDate();
        m_shell->openNew(QuickCreateKind::event);
        newtray::route(*m_store, *m_shell);
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::NoTray);
        const auto prompt = selection().slotPrompt();
        QVERIFY(prompt.has_value());
        QTEST(wallOf(prompt->start), "start");
        QTEST(prompt->duration, "duration");
        QVERIFY(!prompt->docked);
        // The prompt names the column by the start of its day; for the rows after midnight that
        // has to be 5 March, not the day of now.
        QCOMPARE(prompt->day, Calendar::current().startOfDay(prompt->start));
        QCOMPARE(*selection().revealDate(), prompt->start);
        // The requested kind is passed on through the shared intent, whereas a request dropped in
        // favour of an open card leaves it empty.
        QCOMPARE(NewIntent::shared().pendingKind, std::optional(QuickCreateKind::event));
        // The next day is in the week on show: the calendar stays.
        QCOMPARE(m_store->navigationPart()->selectedDate(), selected);
    }

    // Now stays on 4 March while the grid shows a week of February, so the slot has no column
    // until route moves the selected date. Only the day is compared, since the time of the
    // selected date does not matter here.
    void routeMovesCalendarOnlyOffTheGrid() {
        start(u"2026-03-04 10:14"_s);
        m_store->navigationPart()->setSelectedDate(wallAt(u"2026-02-02 09:00"_s));
        m_shell->openNew(QuickCreateKind::event);
        newtray::route(*m_store, *m_shell);
        QVERIFY(
            Calendar::current().isSameDay(m_store->navigationPart()->selectedDate(), wallAt(u"2026-03-04 10:30"_s)));
        QCOMPARE(wallOf(selection().slotPrompt()->start), u"2026-03-04 10:30"_s);
    }

    // On the days the clocks change the new event still starts after now and
    // within the next three quarters of an hour, in the pass of the hour now is in.
    void defaultStartOnClockChangeDays_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        // The offset in the text fixes the moment. QDateTime compares moments, so the two passes
        // of 02:30 in autumn count as different starts.
        const auto iso = [](const char* t) { return QDateTime::fromString(QString::fromLatin1(t), Qt::ISODate); };
        // 01:20 + 15 is 01:35, and the next half hour would be 02:00. The clock jumps from 02:00
        // to 03:00, so that moment reads 03:00, still only 40 minutes away.
        QTest::newRow("spring, 01:20") << iso("2027-03-28T01:20:00+01:00") << iso("2027-03-28T03:00:00+02:00");
        // Fifteen minutes after 01:50 the clock already reads 03:05, so the next half hour is
        // 03:30.
        QTest::newRow("spring, 01:50") << iso("2027-03-28T01:50:00+01:00") << iso("2027-03-28T03:30:00+02:00");
        QTest::newRow("spring, 03:10") << iso("2027-03-28T03:10:00+02:00") << iso("2027-03-28T03:30:00+02:00");
        QTest::newRow("autumn, first 02:10") << iso("2027-10-31T02:10:00+02:00") << iso("2027-10-31T02:30:00+02:00");
        // Fifteen minutes on, the clock has gone back and reads 02:05 again. The start is the
        // second 02:30, 40 minutes away although its wall time looks earlier than now.
        QTest::newRow("autumn, first 02:50") << iso("2027-10-31T02:50:00+02:00") << iso("2027-10-31T02:30:00+01:00");
        QTest::newRow("autumn, second 02:10") << iso("2027-10-31T02:10:00+01:00") << iso("2027-10-31T02:30:00+01:00");
        // Already in the second pass, so 03:05 rounds up to 03:30 with no further change of
        // offset.
        QTest::newRow("autumn, second 02:50") << iso("2027-10-31T02:50:00+01:00") << iso("2027-10-31T03:30:00+01:00");
    }
    void defaultStartOnClockChangeDays() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        // Lies over the New York scope of the class for this test only. It comes before the store,
        // so the store works in Berlin time from the start.
        TimeZoneScope berlin("Europe/Berlin");
        // Declared before the store that points to it, so it is destroyed after the store.
        async::ManualClock clock(now);
        AppStore store(AppStore::Setup{.clock = &clock});
        store.setNow(now);
        const QDateTime made = newtray::defaultStart(store, QuickCreateKind::event);
        QCOMPARE(made, start);
        // The bounds are real seconds, not wall time, so they also hold across the jump and the
        // repeated hour.
        QVERIFY(made > now && now.secsTo(made) <= 45 * 60);
    }

    // New while the grid shows a week of March in Berlin: the grid comes to
    // today, where the slot is drawn, and the card says that slot; a line the
    // card starts with that names a day in March takes grid and slot there,
    // onto Sunday 28 March, whose 2:00 does not exist, at 3:00.
    void routeOffTheGridAgreesWithTheCard_data() {
        QTest::addColumn<QString>("carried");
        QTest::addColumn<QDateTime>("start");
        const auto iso = [](const char* t) { return QDateTime::fromString(QString::fromLatin1(t), Qt::ISODate); };
        // 29 December 01:20 gives 02:00 by the default rule, outside the March week on show.
        QTest::newRow("plain") << QString() << iso("2026-12-29T02:00:00+01:00");
        QTest::newRow("a line naming a day") << u"Poll trigger 2027-03-28"_s << iso("2027-03-28T03:00:00+02:00");
        // A time in the line replaces the default 02:00, so the slot is at 16:00; on 24 March
        // Berlin is still at +01:00.
        QTest::newRow("a line naming a day and time")
            << u"Poll trigger 2027-03-24 4pm"_s << iso("2027-03-24T16:00:00+01:00");
        // Text that names no day changes nothing: the slot equals that of the plain row.
        QTest::newRow("a line without a day") << u"Poll trigger"_s << iso("2026-12-29T02:00:00+01:00");
    }
    void routeOffTheGridAgreesWithTheCard() {
        QFETCH(QString, carried);
        QFETCH(QDateTime, start);
        TimeZoneScope berlin("Europe/Berlin");
        const QDateTime now = QDateTime::fromString(u"2026-12-29T01:20:00+01:00"_s, Qt::ISODate);
        async::ManualClock clock(now);
        AppStore store(AppStore::Setup{.clock = &clock});
        store.setNow(now);
        AppSettings settings = store.settings();
        // 28 March 2027 is a Sunday. With weekends hidden it would have no column, and the card
        // would dock as in routeOnAWeekendDocks.
        settings.hideWeekends = false;
        store.setSettings(settings);
        store.navigationPart()->setSelectedDate(QDateTime::fromString(u"2027-03-10T09:00:00+01:00"_s, Qt::ISODate));
        ShellState shell;
        NewIntent::shared().pendingKind.reset();
        // Draft and kind both live in the shared intent, so leftovers have to go before the
        // request is made.
        NewIntent::shared().draft.reset();
        // Set before route runs, because the day named in this text decides where route takes the
        // grid and the slot.
        if (!carried.isEmpty()) NewIntent::shared().pendingText = carried;
        shell.openNew(QuickCreateKind::event);
        newtray::route(store, shell);

        const auto prompt = store.selectionPart()->slotPrompt();
        QVERIFY(prompt && !prompt->docked);
        QCOMPARE(prompt->start, start);
        QCOMPARE(prompt->day, Calendar::current().startOfDay(start));
        // Checked against the strip as it is after route, so it proves that the grid really moved
        // to the slot's day.
        QVERIFY(qcrules::onVisibleDay(store.navigationPart()->gridStrip().visibleDays(), start, Calendar::current()));
        // A real card on the same store has to arrive at the same start on its own. It gets the
        // store before appear(), which is when it takes up the prompt and the carried text.
        QuickCreateCardState card;
        card.setStore(&store);
        card.setReduceMotion(true);
        card.appear();
        QCOMPARE(card.start(), start);
        // The card must have nothing to correct: its start is on screen, its hint does not begin
        // with "Moved", and the stored prompt keeps the start that route gave it.
        QVERIFY(!card.offscreenStart());
        QVERIFY2(!card.hint().startsWith(u"Moved"_s), qPrintable(card.hint()));
        QCOMPARE(store.selectionPart()->slotPrompt()->start, start);
        // Clears the shared text so that the next row or test does not carry this line into its
        // card.
        NewIntent::shared().pendingText.reset();
    }

    // A week of work days has no column for a Saturday: the card docks in the
    // tray instead of opening on a day the grid does not show.
    void routeOnAWeekendDocks() {
        start(u"2026-03-07 10:14"_s);
        // A guard on the set-up: the default settings must leave Saturday without a column, or the
        // rest would test the wrong path.
        QVERIFY(!qcrules::onVisibleDay(m_store->navigationPart()->gridStrip().visibleDays(),
                                       wallAt(u"2026-03-07 00:00"_s), Calendar::current()));
        m_shell->openNew(QuickCreateKind::event);
        newtray::route(*m_store, *m_shell);
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::New);
        // Here route makes the docked prompt itself; in month mode and on the other pages it only
        // opens the tray and leaves the prompt to dock.
        const auto prompt = selection().slotPrompt();
        QVERIFY(prompt.has_value());
        QVERIFY(prompt->docked);
        QCOMPARE(wallOf(prompt->start), u"2026-03-07 10:30"_s);
        QCOMPARE(NewIntent::shared().pendingKind, std::optional(QuickCreateKind::event));
    }

    // The expected start and length come from defaultStart and the settings instead of fixed
    // values, so this test checks that route passes them on, not how a task's slot is found.
    void routeTaskUsesNextFreeSlotAndTaskLength() {
        start(u"2026-03-04 10:14"_s);
        m_shell->openNew(QuickCreateKind::task);
        newtray::route(*m_store, *m_shell);
        const auto prompt = selection().slotPrompt();
        QVERIFY(prompt.has_value());
        QCOMPARE(prompt->start, newtray::defaultStart(*m_store, QuickCreateKind::task));
        QCOMPARE(prompt->duration, m_store->settings().defaultTaskDuration);
        QCOMPARE(NewIntent::shared().pendingKind, std::optional(QuickCreateKind::task));
    }

    // The details open beside another event (as a create leaves its own) go:
    // the new card takes the clicks and the keys.
    void routeOnTheGridClosesEventDetails() {
        start(u"2026-03-04 10:14"_s);
        CalendarEvent event;
        event.id = u"acct|cal|lunch"_s;
        event.title = u"Lunch"_s;
        event.start = wallAt(u"2026-03-04 12:00"_s);
        event.end = wallAt(u"2026-03-04 13:00"_s);
        selection().showPopover(event, u"block-lunch"_s);
        // Shows that the details were open before the request, so their absence afterwards is the
        // work of route.
        QVERIFY(selection().eventPopover().has_value());
        m_shell->openNew(QuickCreateKind::event);
        newtray::route(*m_store, *m_shell);
        QVERIFY(selection().slotPrompt().has_value());
        QVERIFY(!selection().eventPopover().has_value());
        // Closing the popover is not enough: the event must lose its selection too.
        QVERIFY(!selection().selectedEventID().has_value());
    }

    // A grid card already open at 15:00 wins over a new request, even one of another kind: same
    // start, same session, no tray.
    void routeLeavesAnOpenGridCard() {
        start(u"2026-03-04 10:14"_s);
        selection().promptForSlot(wallAt(u"2026-03-04 00:00"_s), wallAt(u"2026-03-04 15:00"_s));
        const QUuid session = selection().quickCreateSession();
        m_shell->openNew(QuickCreateKind::task);
        newtray::route(*m_store, *m_shell);
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::NoTray);
        QCOMPARE(wallOf(selection().slotPrompt()->start), u"2026-03-04 15:00"_s);
        QCOMPARE(selection().quickCreateSession(), session);
        // The task request is dropped, not kept for later; start() had cleared the kind, and it is
        // still empty.
        QCOMPARE(NewIntent::shared().pendingKind, std::nullopt);
    }

    // The calendar page appears only with month mode, since in its other modes the prompt goes to
    // the grid. The remaining rows leave the mode alone and change the page.
    void elsewhereTheTrayDocks_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("month");
        QTest::newRow("month mode") << int(ShellState::Page::Calendar) << true;
        QTest::newRow("today page") << int(ShellState::Page::Today) << false;
        QTest::newRow("tasks page") << int(ShellState::Page::Tasks) << false;
        QTest::newRow("assistant page") << int(ShellState::Page::Plenwick) << false;
    }
    void elsewhereTheTrayDocks() {
        QFETCH(int, page);
        QFETCH(bool, month);
        // Late enough for the default start to fall on the next day: 23:20 gives 00:00 on 5 March.
        start(u"2026-03-04 23:20"_s);
        m_shell->setPage(ShellState::Page(page));
        if (month) m_store->navigationPart()->setMode(CalendarMode::month);
        m_shell->openNew(QuickCreateKind::event);
        newtray::route(*m_store, *m_shell);
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::New);
        // With the tray only just opened there is no prompt yet; dock below creates it.
        QVERIFY(!selection().slotPrompt());

        // Kept to show that docking starts a new quick-create session.
        const QUuid before = selection().quickCreateSession();
        newtray::dock(*m_store, *m_shell);
        const auto prompt = selection().slotPrompt();
        QVERIFY(prompt && prompt->docked);
        QCOMPARE(wallOf(prompt->start), u"2026-03-05 00:00"_s);
        QCOMPARE(prompt->duration, qint64(60));  // no cut at midnight when docked
        QVERIFY(selection().quickCreateSession() != before);

        // A second request keeps the docked card.
        const QUuid session = selection().quickCreateSession();
        // A task is asked for while an event card is docked. The unchanged session shows that
        // neither route nor dock started the card afresh.
        m_shell->openNew(QuickCreateKind::task);
        newtray::route(*m_store, *m_shell);
        newtray::dock(*m_store, *m_shell);
        QCOMPARE(selection().quickCreateSession(), session);

        NewTrayModel model;
        model.setStore(m_store.get());
        model.setShell(m_shell.get());
        QVERIFY(model.showsCard());
        // Closing takes two steps: close() puts the tray away, then undock() removes the docked
        // prompt, after which there is no card to show.
        model.close();
        QCOMPARE(m_shell->dockTray(), ShellState::DockTray::NoTray);
        model.undock();
        QVERIFY(!selection().slotPrompt());
        QVERIFY(!model.showsCard());
    }

    // The calendar is in a grid mode here, so dock makes no prompt of its own. Calling it after
    // route therefore cannot turn a grid request into a docked one.
    void dockLeavesGridRequestsToRoute() {
        start(u"2026-03-04 10:14"_s);
        newtray::dock(*m_store, *m_shell);
        QVERIFY(!selection().slotPrompt());
    }

    // Undocking is meant for docked prompts. One made by promptForSlot belongs to the grid and has
    // to survive it.
    void undockKeepsGridPrompt() {
        start(u"2026-03-04 10:14"_s);
        selection().promptForSlot(wallAt(u"2026-03-04 00:00"_s), wallAt(u"2026-03-04 15:00"_s));
        newtray::undock(*m_store);
        QVERIFY(selection().slotPrompt().has_value());
    }
};

QTEST_MAIN(TestNewTray)
}  // namespace tst_NewTray
#include "tst_NewTray.moc"
