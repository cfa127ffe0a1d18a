// Making new events: where the user may create them, the grid's slot prompt,
// the composer's new draft, and the create with what it shows, offers and
// reads afterwards, or leaves untouched when it fails.

#include "WritesWorld.h"

#include "AsyncTest.h"
#include "TimeZoneScope.h"

#include "Store/AppStore.h"

#include <QTest>

#include <functional>

namespace tst_EventCreation {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

using Setup = std::function<void(World&)>;

// Keeps the list's own order, so a comparison with the result checks the order of the calendars as
// well as which ones are there.
QStringList keys(const QList<GCalendar>& calendars) {
    QStringList out;
    for (const GCalendar& c : calendars) out << c.key();
    return out;
}

// The start is five hours after kNow and the length 45 minutes. createFromTheGrid expects exactly
// these as "14:00-14:45" and "45m", so a change here must be made there too.
EventDraft draft(const QString& calendarKey, const QString& title, int guests = 0) {
    EventDraft d;
    d.title = title;
    d.calendarKey = calendarKey;
    d.start = kNow.addSecs(3600 * 5);
    d.durationMinutes = 45;
    // Numbering from 0 gives every guest an address of its own: two guests are guest0 and guest1.
    // With 0 the list stays empty, which selects the plain "Created event" wording.
    for (int i = 0; i < guests; ++i)
        d.guests.append(GuestPick{u"guest%1@acme.com"_s.arg(i), std::nullopt, std::nullopt});
    return d;
}

}  // namespace

// The world's writers and poller hold each call until a test completes or fails it. That lets a
// test look at the state while a create is still on its way, and again after it has ended.
class TestEventCreation : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    // Valid only between init() and cleanup(); outside them m_world is null.
    World& w() { return *m_world; }

private slots:
    // QtTest calls this before every test function and every data row, so accounts, settings or
    // errors set by one row never reach the next.
    void init() { m_world = std::make_unique<World>(); }
    // Runs after the test function has returned, so the create tasks, which are its locals, are
    // gone before the world they work on.
    void cleanup() { m_world.reset(); }

    // ---- where events can be made ---------------------------------------------------------------

    void writableCalendars_data() {
        // The column type is the alias, so each row wraps its lambda in Setup(...). A bare lambda
        // has a type of its own and would not match the column.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("writable");
        QTest::addColumn<QString>("composerCalendar");  // "" when the composer cannot open

        QTest::newRow("owned calendars of enabled accounts, no reader")
            << Setup([](World&) {}) << QStringList{kPrimary, kTeam, kOutlook} << kPrimary;
        // Only the accounts are replaced; the calendars stay as the world made them. Ann's
        // calendars must therefore be dropped by looking up their account, which leaves kOutlook,
        // and the composer falls back to it as well.
        QTest::newRow("a disabled account's calendars are left out") << Setup([](World& w) {
            w.store->setAccounts({readmodel::account(kAnn, false), readmodel::account(kBob)});
        }) << QStringList{kOutlook} << kOutlook;
        // The calendars still carry kAnn in its usual letters, so the upper-case account matches
        // none of them: account names are compared with case.
        QTest::newRow("an account named in other letters is another account") << Setup([](World& w) {
            w.store->setAccounts({readmodel::account(kAnn.toUpper()), readmodel::account(kBob)});
        }) << QStringList{kOutlook} << kOutlook;
        // Both calendars are writable and neither is primary, so the order of the list decides:
        // "team" comes first and the composer takes it.
        QTest::newRow("without a primary the first writable one") << Setup([](World& w) {
            w.store->setCalendars({readmodel::calendar(kAnn, u"team"_s), readmodel::calendar(kAnn, u"side"_s)});
        }) << QStringList{kTeam, kAnn + u"|side"_s} << kTeam;
        QTest::newRow("only calendars Ann reads")
            << Setup([](World& w) { w.store->setCalendars({readmodel::calendar(kAnn, u"primary"_s, u"reader"_s)}); })
            << QStringList() << "";
    }

    void writableCalendars() {
        QFETCH(Setup, setup);
        QFETCH(QString, composerCalendar);
        setup(w());
        QTEST(keys(w().events().writableCalendars()), "writable");

        // Seeds the message of an earlier failed create. The composer must either clear it on
        // opening or, when it cannot open, replace it with its own message, so both branches below
        // would notice a leftover.
        w().store->setLastError(u"Couldn't create event: HTTP 500: down"_s);
        w().events().composeEvent(kNow.addSecs(3600));
        const std::optional<EventDraft>& composer = w().selection().composer();
        // Without a writable calendar there is no draft to look into, so the row ends here.
        if (composerCalendar.isEmpty()) {
            QCOMPARE(composer, std::nullopt);
            QCOMPARE(w().error(), u"No writable calendar connected."_s);
            return;
        }
        // QVERIFY leaves the function when it fails, which keeps the checks below from
        // dereferencing an empty optional.
        QVERIFY(composer);
        QCOMPARE(composer->calendarKey, composerCalendar);
        QCOMPARE(composer->start, kNow.addSecs(3600));
        // Only a start is passed to composeEvent; the 30 minutes and the Meet link are what the
        // composer fills in itself.
        QCOMPARE(composer->durationMinutes, 30);
        QVERIFY(composer->addMeet);
        QVERIFY(composer->title.isEmpty() && composer->guests.isEmpty());
        // The failed create's message went with its draft.
        QCOMPARE(w().store->lastError(), std::nullopt);
    }

    // The counterpart of the clearing in writableCalendars: opening the composer removes only the
    // message of a failed create. An error about another action, here an update, is still news to
    // the user and has to survive.
    void composingKeepsAnUnrelatedError() {
        w().store->setLastError(u"Couldn't update Standup: HTTP 500: down"_s);
        w().events().composeEvent(kNow);
        QVERIFY(w().selection().composer());
        QCOMPARE(w().error(), u"Couldn't update Standup: HTTP 500: down"_s);
    }

    // ---- the slot prompt -------------------------------------------------------------------------

    void slotPromptLength_data() {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<int>("defaultMinutes");
        QTest::addColumn<int>("duration");

        // The length is the default, cut to the minutes left before midnight, then raised to at
        // least 15. At 23:50 only 10 minutes are left, so 15 wins and the slot runs past midnight;
        // at 23:40 the 20 left are used as they are.
        QTest::newRow("23:50 with 30 minutes: never under 15") << QTime(23, 50) << 30 << 15;
        QTest::newRow("23:30 with 30 minutes: up to midnight") << QTime(23, 30) << 30 << 30;
        QTest::newRow("23:40 with 30 minutes: cut at midnight") << QTime(23, 40) << 30 << 20;
        QTest::newRow("09:00 with 45 minutes") << QTime(9, 0) << 45 << 45;
    }

    void slotPromptLength() {
        QFETCH(QTime, at);
        QFETCH(int, defaultMinutes);
        // The QDateTimes below name no zone and are read as local time, so the zone has to be set
        // before they are built.
        const TimeZoneScope zone("Europe/Berlin");
        // Settings are read, changed and written back as a whole, so the other settings keep their
        // values.
        AppSettings settings = w().store->settings();
        settings.defaultTaskDuration = defaultMinutes;
        w().store->setSettings(settings);
        const QDateTime day(QDate(2025, 3, 4), QTime(0, 0));
        w().selection().promptForSlot(day, QDateTime(day.date(), at));
        QVERIFY(w().selection().slotPrompt());
        // QTEST reads the column with the type of its first argument, so the cast has to match the
        // int column.
        QTEST(int(w().selection().slotPrompt()->duration), "duration");
        QCOMPARE(w().selection().slotPrompt()->taskID, std::nullopt);
        QVERIFY(!w().selection().slotPrompt()->docked);
    }

    // The session id tells whether a click moved the open prompt or began another. It stays the
    // same only when text has been typed and the prompt does not schedule a task.
    void aTypedPromptFollowsTheNextClick() {
        const QDateTime monday(QDate(2025, 1, 6), QTime(0, 0), Qt::UTC);
        const QDateTime tuesday = monday.addDays(1);
        Selection& s = w().selection();
        s.promptForSlot(monday, monday.addSecs(9 * 3600));
        const QUuid first = s.quickCreateSession();

        // Blank text: a new prompt, a new session.
        s.setQuickCreateLook(QuickCreateLook{QuickCreateKind::event, u"   "_s});
        // Three spaces count as no text, so nothing of the user's is lost by starting over, and
        // the stored look is dropped with the old prompt.
        s.promptForSlot(tuesday, tuesday.addSecs(14 * 3600));
        QVERIFY(s.quickCreateSession() != first);
        QCOMPARE(s.quickCreateLook(), std::nullopt);

        // Typed text: the same prompt moves, keeping its length.
        const QUuid second = s.quickCreateSession();
        s.setQuickCreateLook(QuickCreateLook{QuickCreateKind::event, u"Lunch"_s});
        // Changes the length on a copy and sets it back, so the next click has a value of the
        // user's to carry over.
        SlotPrompt prompt = *s.slotPrompt();
        prompt.duration = 60;
        s.setSlotPrompt(prompt);
        s.promptForSlot(monday, monday.addSecs(11 * 3600));
        QCOMPARE(s.quickCreateSession(), second);
        // Both start and day move, from Tuesday 14:00 to Monday 11:00. If only one did, the prompt
        // would sit on one day and start on another.
        QCOMPARE(s.slotPrompt()->start, monday.addSecs(11 * 3600));
        QCOMPARE(s.slotPrompt()->day, monday);
        QCOMPARE(s.slotPrompt()->duration, 60);
        QCOMPARE(s.quickCreateLook()->title, u"Lunch"_s);

        // A prompt that schedules a task is replaced even with text typed.
        prompt = *s.slotPrompt();
        // "Lunch" is still typed and the session is still the second one, so the task id alone is
        // what makes the next click replace the prompt.
        prompt.taskID = QUuid::createUuid();
        s.setSlotPrompt(prompt);
        s.promptForSlot(tuesday, tuesday.addSecs(8 * 3600));
        QVERIFY(s.quickCreateSession() != second);
        QCOMPARE(s.slotPrompt()->taskID, std::nullopt);
    }

    // ---- creating ----------------------------------------------------------------------------------

    void createFromTheGrid_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("message");

        QTest::newRow("with a title and guests") << "Standup" << 2 << "Sent invite for \u201CStandup\u201D";
        QTest::newRow("without a title or guests") << "" << 0 << "Created event";
    }

    void createFromTheGrid() {
        QFETCH(QString, title);
        QFETCH(int, guests);
        // The popover's anchor is built from the start of the local day, so its key holds only in
        // a fixed zone.
        const TimeZoneScope zone("Europe/Berlin");
        // With true the create offers an undo afterwards; the composer tests below pass false and
        // get none.
        auto create = w().events().createEvent(draft(kTeam, title, guests), true);
        // createEvent runs up to the write before it returns, so the busy flag and the pending
        // call can be checked before anything is completed.
        QVERIFY(w().events().isCreatingEvent());
        QCOMPARE(w().writers.calls.pending(),
                 QStringList{u"create "_s + kTeam + u' ' + title + u" 45m guests="_s + QString::number(guests)});
        // The task waits for this write, so it is answered before the task is run to its end.
        w().writers.calls.complete();
        QVERIFY(asynctest::run(std::move(create)));

        const QString id = kTeam + u"|created-1"_s;
        QVERIFY(!w().events().isCreatingEvent());
        QCOMPARE(w().shown(), QStringList{id + u" 14:00-14:45 "_s + title});
        // The id stays in pendingCreates while the poll checked at the end is still open.
        QVERIFY(w().events().pendingCreates().contains(id));
        // The popover hangs from the event's block on its day (Berlin: 6 January starts 23:00 UTC on the 5th).
        QCOMPARE(w().selection().eventPopover(), std::optional(EventPopoverAnchor{id, u"block-757810800.0"_s}));
        QCOMPARE(w().selection().selectedEventID(), std::optional(id));
        QVERIFY(w().selection().selectionOnCalendar());
        // A create from the grid selects the event but leaves the inspector closed, as the popover
        // shows it.
        QVERIFY(!w().selection().showInspector());
        QTEST(w().events().undoableCreate()->message, "message");
        QCOMPARE(w().events().undoableCreate()->invitedGuests, guests > 0);
        QCOMPARE(w().events().undoableCreate()->eventKey, id);
        // The calendar is read again without the create waiting for it.
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com team"_s});
    }

    void createFromTheComposerSelectsTheEvent() {
        w().events().composeEvent(kNow);
        EventDraft d = *w().selection().composer();
        d.title = u"Planning"_s;
        // The edited draft goes back into the composer first, so the composer holds the very draft
        // that is created and closes with it.
        w().selection().setComposer(d);
        auto create = w().events().createEvent(d, false);
        w().writers.calls.complete();
        QVERIFY(asynctest::run(std::move(create)));
        QCOMPARE(w().selection().composer(), std::nullopt);
        QCOMPARE(w().selection().selectedEventID(), std::optional(kPrimary + u"|created-1"_s));
        // From a docked composer the event opens in the inspector instead of the popover: the
        // reverse of a create from the grid.
        QVERIFY(w().selection().showInspector());
        QCOMPARE(w().selection().eventPopover(), std::nullopt);
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
    }

    void aFloatingComposerShowsThePopoverWithoutAnUndo() {
        w().events().composeEvent(kNow);
        EventDraft d = *w().selection().composer();
        // Giving the composer a slot is what makes it float. The result then shows in a popover,
        // as from the grid, and the slot has to be cleared together with the composer.
        w().selection().setComposerSlot(SlotPrompt{kNow, kNow, 30, std::nullopt, false});
        QVERIFY(w().selection().isComposerFloating());
        auto create = w().events().createEvent(d, false);
        w().writers.calls.complete();
        QVERIFY(asynctest::run(std::move(create)));
        QCOMPARE(w().selection().composer(), std::nullopt);
        QCOMPARE(w().selection().composerSlot(), std::nullopt);
        QVERIFY(w().selection().eventPopover());
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
    }

    void aFailingCreateChangesNothingButTheErrorLine() {
        w().events().composeEvent(kNow);
        // A copy taken before the create, to prove below that the failure leaves the user's draft
        // as it was.
        const EventDraft d = *w().selection().composer();
        auto create = w().events().createEvent(d, false);
        // The start of the call's text is enough to pick it, as only one create is pending.
        w().writers.calls.fail(u"create"_s, APIError::http(403, u"forbidden"_s));
        QVERIFY(!asynctest::run(std::move(create)));
        QCOMPARE(w().error(), u"Couldn't create event: HTTP 403: forbidden"_s);
        QVERIFY(!w().events().isCreatingEvent());
        QCOMPARE(w().store->events(), QList<CalendarEvent>());
        QVERIFY(w().events().pendingCreates().isEmpty());
        QCOMPARE(w().selection().composer(), std::optional(d));
        // Nothing was written, so there is nothing to read again and no poll is asked for.
        QCOMPARE(w().poller.calls.all(), QStringList());
        // Opening the composer again clears the failure's line.
        w().events().composeEvent(kNow);
        QCOMPARE(w().store->lastError(), std::nullopt);
    }

    // The calendar is looked up before the writer is called. The task therefore ends with false
    // without any call to complete, and it leaves no error line.
    void aDraftForACalendarNotKnownCreatesNothing() {
        QVERIFY(!asynctest::run(w().events().createEvent(draft(kAnn + u"|gone"_s, u"Tea"_s), true)));
        QCOMPARE(w().writers.calls.all(), QStringList());
        QVERIFY(!w().events().isCreatingEvent());
        QCOMPARE(w().store->lastError(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestEventCreation)
}  // namespace tst_EventCreation
#include "tst_EventCreation.moc"
