// The undo slots: how long each offer stands, what undoing does and sends,
// that a timer only ever empties the offer it was started for, and the
// held-back cancel that still goes out when the program quits.

#include "WritesWorld.h"

#include "AsyncTest.h"
#include "Services/ServerFeed.h"
#include "Store/AppStore.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace tst_EventUndo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

using Step = std::function<void(World&)>;

// Drives a World through its three undo slots (edit, create, cancel) and compares what it leaves
// behind. Most checks are rows of one table: a script acts on w.events() and moves the clock with
// advance(), then offers() compares the offers still standing, the calls that reached the writers,
// the events shown and a log filled by the undo actions. Writes stay pending until a test
// completes or fails them, so a row can look at the screen before the answer. The tests after the
// table need steps it has no column for: repeated feed reads, a failing delete and quitting.
const CalendarEvent kStandup = meeting(kPrimary, u"e1"_s, u"Standup"_s);
// Without a last argument meeting() gives 10:00-10:30; the 2 here gives 12:00-12:30, as the
// expected strings below spell out.
const CalendarEvent kLunch = meeting(kPrimary, u"e2"_s, u"Lunch"_s, 2);
// Taken from kStandup, so it must stay below it: globals in one file are initialised in the order
// they are written.
const QString kId = kStandup.id;

// "edit: <message>", "create: <message>", "cancel: <title>" for each offer standing.
QStringList offers(World& w) {
    // The order is fixed, edit then create then cancel, whatever order the offers were made in, so
    // a row can compare the whole list. An empty list means that all three slots are empty.
    QStringList out;
    if (const auto& edit = w.events().undoableEdit()) out << u"edit: "_s + edit->message;
    if (const auto& create = w.events().undoableCreate()) out << u"create: "_s + create->message;
    if (const auto& cancel = w.events().undoableCancel()) out << u"cancel: "_s + cancel->title();
    return out;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so the clock,
// the recorded calls and the offers start afresh, and w() may be used only between the two.
class TestEventUndo : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    void init() {
        m_world = std::make_unique<World>();
        w().store->setEvents({kStandup, kLunch});
    }
    void cleanup() { m_world.reset(); }

    // Within this class the plain name offers finds this test's slot and hides the helper above,
    // which is why the scripts write tst_EventUndo::offers(w).
    void offers_data() {
        // A row streams its values in the order of these columns: the script, then offers
        // standing, calls sent, events shown and log. Four of them are string lists, so a swapped
        // pair still compiles and shows up only as a failing row.
        QTest::addColumn<Step>("script");
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("log");

        const QString standup = kId + u" 10:00-10:30 Standup"_s;
        const QString lunch = kLunch.id + u" 12:00-12:30 Lunch"_s;
        // The undo action does nothing but write its name to the log, so the log tells which
        // offer's action ran, or that none did.
        const auto offerEdit = [](World& w, const QString& name) {
            w.events().offerUndoEdit(name, [&w, name] { w.log << u"undo "_s + name; });
        };

        // ---- the general slot ----
        QTest::newRow("an edit offer ends after six seconds") << Step([=](World& w) {
            offerEdit(w, u"one"_s);
            // One millisecond short of the window the offer must stand; the next step reaches 6000
            // ms exactly, and the empty offers column shows that it has ended.
            w.advance(5999ms);
            QCOMPARE(tst_EventUndo::offers(w), QStringList{u"edit: one"_s});
            w.advance(1ms);
        }) << QStringList() << QStringList() << QStringList{standup, lunch}
                                                              << QStringList();
        QTest::newRow("an expired edit offer's timer leaves a newer offer alone") << Step([=](World& w) {
            offerEdit(w, u"one"_s);
            // "one" is due to end at 6 s. "two" takes the slot at 4 s, and 2 s later the clock is
            // at 6 s: if the first timer emptied whatever it found, "two" would be lost 4 s early.
            w.advance(4s);
            offerEdit(w, u"two"_s);
            w.advance(2s);
            QCOMPARE(tst_EventUndo::offers(w), QStringList{u"edit: two"_s});
            w.events().undoEdit();
        }) << QStringList() << QStringList() << QStringList{standup, lunch} << QStringList{u"undo two"_s};
        QTest::newRow("the second offer's window is its own") << Step([=](World& w) {
            offerEdit(w, u"one"_s);
            w.advance(4s);
            offerEdit(w, u"two"_s);
            // "two" was offered at 4 s, so it ends at 10 s, and 4 + 6 reaches just that. The undo
            // then finds an empty slot and the log stays empty.
            w.advance(6s);
            w.events().undoEdit();
        }) << QStringList() << QStringList() << QStringList{standup, lunch}
                                                              << QStringList();
        QTest::newRow("undo with nothing offered") << Step([](World& w) { w.events().undoEdit(); }) << QStringList()
                                                   << QStringList() << QStringList{standup, lunch} << QStringList();
        QTest::newRow("undoing a move moves it back, unannounced")
            << Step([](World& w) {
                   // An hour's move takes 10:00-10:30 to 11:00-11:30, keeping the length. The
                   // first write is completed before the undo, so the way back is a second move of
                   // its own. Both calls end in "none": nobody is told.
                   w.events().moveEvent(kStandup, kStandup.start.addSecs(3600));
                   w.writers.calls.complete();
                   w.events().undoEdit();
               })
            << QStringList()
            << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s, u"move "_s + kId + u" 10:00-10:30 none"_s}
            << QStringList{standup, lunch} << QStringList();
        // The calendar may hold the move still: the feed's copy can lag behind the writes.
        QTest::newRow("undoing a move the feed shows back sends the way back")
            << Step([](World& w) {
                   w.events().moveEvent(kStandup, kStandup.start.addSecs(3600));
                   w.writers.calls.complete();
                   // The screen shows 10:00 again before the undo, yet the second move is still
                   // expected. An undo that compared its target with the shown times alone would
                   // send nothing here.
                   w.store->setEvents({kStandup, kLunch});
                   w.events().undoEdit();
               })
            << QStringList()
            << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s, u"move "_s + kId + u" 10:00-10:30 none"_s}
            << QStringList{standup, lunch} << QStringList();
        QTest::newRow("undoing a move the event's card already put back")
            << Step([](World& w) {
                   w.events().moveEvent(kStandup, kStandup.start.addSecs(3600));
                   w.writers.calls.complete();
                   // The card's edit has to start from the event as it now stands at 11:00, not
                   // from kStandup. Here too the old times are back before the undo, but this time
                   // by an edit sent after the move, so the undo has nothing left to send and the
                   // calls end with that edit.
                   const CalendarEvent moved = w.find(kId).value_or(CalendarEvent{});
                   EventEdits back = EventEdits::of(moved);
                   back.start = kStandup.start;
                   back.end = kStandup.end;
                   w.events().saveEventEdits(moved, back);
                   w.events().undoEdit();
               })
            << QStringList()
            << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s,
                           u"edit "_s + kId + u" Standup|||10:00-10:30 none"_s}
            << QStringList{standup, lunch} << QStringList();
        QTest::newRow("undoing a move of an event that has gone") << Step([](World& w) {
            w.events().moveEvent(kStandup, kStandup.start.addSecs(3600));
            // The event leaves the store while its move is unanswered. The undo must neither send
            // a second move nor put the event back, so Lunch alone is shown.
            w.store->setEvents({kLunch});
            w.events().undoEdit();
        }) << QStringList() << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s}
                                                                  << QStringList{lunch} << QStringList();
        QTest::newRow("a move of a meeting with guests offers no undo")
            << Step([](World& w) {
                   const CalendarEvent outlook = onOutlook(withGuests(kStandup, {person(u"cat@acme.com"_s)}));
                   // The store must hold this same version, guests included, since the shown
                   // column expects the moved copy. The call ends in "all": the guests have been
                   // told of the new time, and no offer is made.
                   w.store->setEvents({outlook, kLunch});
                   w.events().moveEvent(outlook, outlook.start.addSecs(3600));
               })
            << QStringList() << QStringList{u"move "_s + kId + u" 11:00-11:30 all"_s}
            << QStringList{kId + u" 11:00-11:30 Standup"_s, lunch} << QStringList();

        // ---- the cancel slot ----
        QTest::newRow("a held-back cancel goes out when its window closes") << Step([](World& w) {
            w.events().cancelEvent(kStandup);
            w.advance(5999ms);
            // Nothing may reach the writers while the cancel can still be undone. The delete goes
            // out at 6000 ms, not before.
            QCOMPARE(w.writers.calls.all(), QStringList());
            w.advance(1ms);
        }) << QStringList() << QStringList{u"delete "_s + kId + u" none"_s} << QStringList{lunch}
                                                                            << QStringList();
        QTest::newRow("a second cancel sends the first at once and waits its own window") << Step([](World& w) {
            w.events().cancelEvent(kStandup);
            w.advance(4s);
            w.events().cancelEvent(kLunch);
            QCOMPARE(w.writers.calls.all(), QStringList{u"delete "_s + kId + u" none"_s});
            // The clock is now at 9 s. Standup's own window would have closed at 6 s, which must
            // neither send a second delete nor end Lunch's offer, due at 10 s. Lunch is already
            // hidden although its delete has not been sent.
            w.advance(5s);
        }) << QStringList{u"cancel: Lunch"_s} << QStringList{u"delete "_s + kId + u" none"_s}
                                                                                          << QStringList()
                                                                                          << QStringList();
        QTest::newRow("undoing a cancel puts back what is missing and sends nothing") << Step([](World& w) {
            // The same event id on another calendar, so the two differ by the calendar part of
            // their ids alone.
            const CalendarEvent copy = meeting(kTeam, u"e1"_s, u"Standup"_s);
            w.store->setEvents({kStandup, kLunch, copy});
            w.events().cancelEvent(kStandup);
            // A republish brought one copy back meanwhile.
            w.store->setEvents({kLunch, copy});
            w.events().undoCancel();
            // Ten seconds is well past the six of the window, so a timer left running would have
            // sent the delete by now. The copy that came back by itself must appear once, and
            // Standup is added after it.
            w.advance(10s);
            QVERIFY(w.events().pendingRemovals().isEmpty());
        }) << QStringList() << QStringList() << QStringList{lunch, kTeam + u"|e1 10:00-10:30 Standup"_s, standup}
                                                                                      << QStringList();

        // ---- the create slot ----
        QTest::newRow("a create offer ends after eight seconds") << Step([](World& w) {
            w.events().offerUndoCreate(kLunch.id, u"Created \u201CLunch\u201D"_s, false);
            // This slot stands two seconds longer than the other two: still there at 7999 ms, gone
            // at 8000 ms.
            w.advance(7999ms);
            QCOMPARE(tst_EventUndo::offers(w), QStringList{u"create: Created \u201CLunch\u201D"_s});
            w.advance(1ms);
        }) << QStringList() << QStringList() << QStringList{standup, lunch}
                                                                 << QStringList();
        QTest::newRow("an expired create offer's timer leaves a newer offer alone") << Step([](World& w) {
            w.events().offerUndoCreate(kStandup.id, u"Created event"_s, false);
            w.advance(5s);
            w.events().offerUndoCreate(kLunch.id, u"Created \u201CLunch\u201D"_s, false);
            // The clock reaches 9 s, past the 8 s at which the first offer was due to end. The
            // second, made at 5 s, stands until 13 s.
            w.advance(4s);
        }) << QStringList{u"create: Created \u201CLunch\u201D"_s} << QStringList() << QStringList{standup, lunch}
                                                                                    << QStringList();
        QTest::newRow("undoing a create with guests deletes it, telling them") << Step([](World& w) {
            // The last argument decides who hears of the delete: true ends in "all" here, false in
            // "none" in the next row.
            w.events().offerUndoCreate(kLunch.id, u"Sent invite for \u201CLunch\u201D"_s, true);
            w.events().undoCreate();
            w.writers.calls.complete();
        }) << QStringList() << QStringList{u"delete "_s + kLunch.id + u" all"_s}
                                                                               << QStringList{standup} << QStringList();
        QTest::newRow("undoing a create without guests tells nobody") << Step([](World& w) {
            w.events().offerUndoCreate(kLunch.id, u"Created \u201CLunch\u201D"_s, false);
            // The delete is left unanswered, yet Lunch is gone from the screen: the undo hides the
            // event without waiting for the calendar.
            w.events().undoCreate();
        }) << QStringList() << QStringList{u"delete "_s + kLunch.id + u" none"_s}
                                                                      << QStringList{standup} << QStringList();
        QTest::newRow("undoing a create whose event has gone") << Step([](World& w) {
            // No event in the store has this id, so there is nothing to delete: the offer is used
            // up and no call is made.
            w.events().offerUndoCreate(u"ann@acme.com|primary|gone"_s, u"Created event"_s, false);
            w.events().undoCreate();
        }) << QStringList() << QStringList() << QStringList{standup, lunch}
                                                               << QStringList();
    }

    void offers() {
        QFETCH(Step, script);
        // A QCOMPARE that fails inside a script returns from that lambda only, so the comparisons
        // below still run and report as well.
        script(w());
        QTEST(tst_EventUndo::offers(w()), "offers");
        QTEST(w().writers.calls.all(), "calls");
        QTEST(w().shown(), "shown");
        QTEST(w().log, "log");
        QCOMPARE(w().error(), QString());
    }

    // The calendar is read again after the move and shows it, then a read that
    // lags behind (or came from before the write) shows the old times: the undo
    // still sends the way back, and the event stays where the undo put it.
    void aLaggingReadDoesNotSwallowTheUndo_data() {
        QTest::addColumn<bool>("resize");
        QTest::newRow("a move") << false;
        QTest::newRow("a resize") << true;
    }
    void aLaggingReadDoesNotSwallowTheUndo() {
        QFETCH(bool, resize);
        const QString original = kId + u" 10:00-10:30 Standup"_s;
        // One full read: the calendar's answer is replaced, pulled to its end, and only then
        // published to the store. Lunch is in each answer so that it never counts as removed.
        const auto read = [&](const CalendarEvent& mirror) {
            w().feed.setMirror({mirror, kLunch}, World::calendars());
            asynctest::run(w().store->feed().pull());
            w().store->publishPulledFeed();
        };
        read(kStandup);
        CalendarEvent changed = kStandup;
        if (resize) {
            // The resize moves the end alone, to 11:00; the move shifts both ends by an hour.
            // Either way `changed` is what a read after the write would return.
            changed.end = kStandup.end.addSecs(1800);
            w().events().resizeEvent(kStandup, changed.end);
        } else {
            changed.start = kStandup.start.addSecs(3600);
            changed.end = kStandup.end.addSecs(3600);
            w().events().moveEvent(kStandup, changed.start);
        }
        w().writers.calls.complete();
        // The read after the write shows the change: nothing is pending any more.
        read(changed);
        QVERIFY(w().events().pendingEdits().isEmpty());
        // A read from before it.
        read(kStandup);
        // With no edit pending, nothing holds the new times against an older answer, so the screen
        // falls back to 10:00. The undo must therefore work from what it remembers, not from what
        // is shown.
        QCOMPARE(w().shown().first(), original);

        w().events().undoEdit();
        // The first two space-separated fields are the id and the times; the title is cut off.
        // Undoing a resize also goes out as a "move", so both rows expect the same call.
        QCOMPARE(w().writers.calls.pending(), QStringList{u"move "_s + original.section(u' ', 0, 1) + u" none"_s});
        // The calendar still shows the change for a while: the screen keeps the undo.
        read(changed);
        QCOMPARE(w().shown().first(), original);
        w().writers.calls.complete();
        read(kStandup);
        QCOMPARE(w().shown().first(), original);
        QVERIFY(w().events().pendingEdits().isEmpty());
    }

    void aFailedUndoOfACreateBringsTheEventBack() {
        // Selected first so that the test can see the undo drop the selection together with the
        // event.
        w().selection().select(kLunch);
        w().events().offerUndoCreate(kLunch.id, u"Created \u201CLunch\u201D"_s, false);
        w().events().undoCreate();
        QCOMPARE(w().selection().selectedEventID(), std::nullopt);
        // The failure is handled after this call returns, so the test waits for the error to
        // appear before it looks at anything else. The event must then be shown again and no
        // removal left pending, while the used offer does not return.
        w().writers.calls.fail(u"delete"_s, APIError::http(404, u"gone"_s));
        QVERIFY(settle([&] { return !w().error().isEmpty(); }));
        QCOMPARE(w().error(), u"Couldn't undo: HTTP 404: gone"_s);
        QCOMPARE(w().shown(), (QStringList{kId + u" 10:00-10:30 Standup"_s, kLunch.id + u" 12:00-12:30 Lunch"_s}));
        QVERIFY(w().events().pendingRemovals().isEmpty());
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
    }

    // ---- quitting -------------------------------------------------------------------------------

    void quittingSendsAHeldBackCancel() {
        w().events().cancelEvent(kStandup);
        // The write lands while the program waits at quit.
        QTimer::singleShot(0, [&] { w().writers.calls.complete(); });
        w().events().finishBeforeQuit(3s);
        QCOMPARE(w().writers.calls.all(), QStringList{u"delete "_s + kId + u" none"_s});
        QCOMPARE(w().writers.calls.pending(), QStringList());
        QCOMPARE(w().events().undoableCancel(), std::nullopt);
        // Nobody reads the calendars again on the way out.
        QCOMPARE(w().poller.calls.all(), QStringList());
    }

    void quittingWaitsForTheCancelOnlySoLong() {
        w().events().cancelEvent(kStandup);
        // Nobody answers the delete. Moving the clock by the full limit is what ends the wait, and
        // the write is then still pending although the slot has been emptied.
        QTimer::singleShot(0, [&] { w().advance(3s); });
        w().events().finishBeforeQuit(3s);
        QCOMPARE(w().writers.calls.pending(), QStringList{u"delete "_s + kId + u" none"_s});
        QCOMPARE(w().events().undoableCancel(), std::nullopt);
    }

    void quittingWithNothingHeldBackSendsNothing() {
        w().events().moveEvent(kStandup, kStandup.start.addSecs(3600));
        // The move was sent when it was made, so quitting has nothing to send for it: no second
        // call appears, and its undo offer is left standing.
        w().events().finishBeforeQuit(3s);
        QCOMPARE(w().writers.calls.all(), QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s});
        QCOMPARE(tst_EventUndo::offers(w()), QStringList{u"edit: Moved \u201CStandup\u201D"_s});
    }
};

QTEST_GUILESS_MAIN(TestEventUndo)
}  // namespace tst_EventUndo
#include "tst_EventUndo.moc"
