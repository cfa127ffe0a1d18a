// The calendar operations the assistant's action executor calls: the calendar
// an action's loose naming comes to, creating, and moves, edits, cancels and
// deletes that report what really happened.

#include "WritesWorld.h"

#include "AsyncTest.h"

#include "Store/AppStore.h"
#include "Store/Errors/PlenwickExecutionError.h"

#include <QTest>

#include <functional>

namespace tst_AssistantEvents {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

using Setup = std::function<void(World&)>;

// The event runs from 10:00 to 10:30 without guests, which is where the times in the expected
// calls come from.
const CalendarEvent kStandup = meeting(kPrimary, u"e1"_s, u"Standup"_s);
// This has to stand below kStandup, since constants in one file are initialised from top to
// bottom.
const QString kId = kStandup.id;

// The message of what the task threw, or "" when it ended well.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        // The task's result is thrown away, so the same helper serves tasks that return an event
        // and tasks that return nothing.
        asynctest::run(std::move(task));
    } catch (const std::exception& e) {
        // The text is the one describeFailure makes of the exception, such as "HTTP 500: down" for
        // an APIError, so the rows compare whole messages.
        return describeFailure(e).text;
    }
    return QString();
}

// A null pointer means no text was given, which stays distinct from an empty text.
std::optional<QString> text(const char* value) {
    return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
}

}  // namespace

class TestAssistantEvents : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    // Qt Test calls this before each data row too, so calendars, settings and logged calls of one
    // row never reach the next.
    void init() { m_world = std::make_unique<World>(); }
    // By now the test function has returned and its local tasks are destroyed, so none of them
    // outlives the world it refers to.
    void cleanup() { m_world.reset(); }

    // ---- choosing the calendar --------------------------------------------------------------------

    void choosingTheCalendar_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("chosen");

        const Setup none([](World&) {});
        // The keys are captured by value because the setup runs in the test function, after this
        // one has returned. The settings are read, changed and written back whole, so the other
        // settings keep their values.
        const auto disable = [](QSet<QString> keys) {
            return Setup([keys](World& w) {
                AppSettings settings = w.store->settings();
                settings.disabledCalendarKeys = keys;
                w.store->setSettings(settings);
            });
        };
        QTest::newRow("nothing named: the first primary") << none << ""
                                                          << "" << kPrimary;
        // "team" is one of Ann's calendars and would be found under her account, as the next row
        // shows; without an account the choice falls to the first primary.
        QTest::newRow("a calendar id without an account is not used") << none << ""
                                                                      << "team" << kPrimary;
        QTest::newRow("account and calendar named") << none << kAnn << "team" << kTeam;
        // Ann's read-only calendar is no candidate, so naming it counts as naming none, and the
        // choice stays within her account.
        QTest::newRow("a calendar Ann only reads: the account's primary") << none << kAnn << "shared" << kPrimary;
        QTest::newRow("the account alone: its primary") << none << kBob << "" << kOutlook;
        // The upper-case address matches no account, so the result is the first primary and not
        // Bob's own calendar.
        QTest::newRow("letter case counts") << none << kBob.toUpper() << "" << kPrimary;
        // Switching off kOutlook leaves Bob without a candidate, and the choice moves on to
        // another account instead of failing.
        QTest::newRow("the account's only calendar switched off: another account's primary")
            << disable({kOutlook}) << kBob << "" << kPrimary;
        // Ann still has a writable calendar, so the choice stays with her account and does not
        // jump to Bob's primary.
        QTest::newRow("no primary among the candidates: the first") << disable({kPrimary}) << kAnn << "" << kTeam;
        // With all three off there would be no candidate left, so the switches are ignored and the
        // named calendar is found as usual.
        QTest::newRow("all switched off: all are candidates again")
            << disable({kPrimary, kTeam, kOutlook}) << kAnn << "team" << kTeam;
        QTest::newRow("no writable calendar") << Setup([](World& w) { w.store->setCalendars({}); }) << ""
                                              << ""
                                              << "";
    }

    void choosingTheCalendar() {
        QFETCH(Setup, setup);
        QFETCH(QString, account);
        QFETCH(QString, calendar);
        setup(w());
        // An empty cell stands for an argument that is not given, so the call receives nullopt and
        // not an empty name.
        const auto named = [](const QString& v) { return v.isEmpty() ? std::nullopt : std::optional(v); };
        const std::optional<GCalendar> chosen = w().events().plenwickCalendar(named(account), named(calendar));
        // No calendar at all is compared as an empty key, which is what the last row expects.
        QTEST(chosen ? chosen->key() : QString(), "chosen");
    }

    // ---- creating -----------------------------------------------------------------------------------

    void creating_data() {
        // This is the distance from start to end and may be negative.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<bool>("meet");
        QTest::addColumn<QString>("call");

        const QString create = u"create "_s + kPrimary + u" Focus "_s;
        // 5454 seconds are 90.9 minutes, and the part of a minute is cut off, not rounded up.
        QTest::newRow("90.9 minutes make 90") << 5454 << QStringList() << false << create + u"90m guests=0"_s;
        // 120 seconds are 2 minutes, which the lower limit raises to 5. The negative length in the
        // next row meets the same limit.
        QTest::newRow("under 5 minutes make 5") << 120 << QStringList() << false << create + u"5m guests=0"_s;
        QTest::newRow("an end before the start makes 5") << -600 << QStringList() << false << create + u"5m guests=0"_s;
        // The link is asked for, yet the logged call lacks "meet", because there is nobody to
        // meet.
        QTest::newRow("a meeting link needs guests") << 1800 << QStringList() << true << create + u"30m guests=0"_s;
        QTest::newRow("with guests, a meeting link")
            << 1800 << QStringList{u"cat@acme.com"_s} << true << create + u"30m guests=1 meet"_s;
    }

    void creating() {
        QFETCH(int, seconds);
        QFETCH(QStringList, guests);
        QFETCH(bool, meet);
        const QDateTime start = kNow.addSecs(7200);
        // A QCoro task starts at once and runs to its first wait, so the writer already holds the
        // call when the next line looks.
        auto create = w().events().plenwickCreateEvent(u"Focus"_s, start, start.addSecs(seconds), guests, std::nullopt,
                                                       std::nullopt, std::nullopt, text("Hold"), meet);
        // This has to come before complete(), after which the call is no longer pending.
        QTEST(w().writers.calls.pending().join(u';'), "call");
        w().writers.calls.complete();
        const CalendarEvent created = asynctest::run(std::move(create));
        // The id joins the calendar's key and the service's own id with a bar.
        QCOMPARE(created.id, kPrimary + u"|created-1"_s);
        QCOMPARE(created.descriptionText, std::optional(u"Hold"_s));
        QCOMPARE(readmodel::ids(w().store->events()), QStringList{created.id});
        // The write has landed, but the event stays listed as a pending create while the poll
        // checked below is still open.
        QVERIFY(w().events().pendingCreates().contains(created.id));
        // No capsule, no selection: the executor keeps its own undo.
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
        QCOMPARE(w().selection().selectedEventID(), std::nullopt);
        // Creating asks for a single re-read, and only of the calendar the event went to.
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com primary"_s});
    }

    void aCreateWithoutACalendarOrRefusedLeavesNothing() {
        // The one calendar left can only be read, so the create must fail before it reaches the
        // writer.
        w().store->setCalendars({readmodel::calendar(kAnn, u"primary"_s, u"reader"_s)});
        QCOMPARE(failureOf(w().events().plenwickCreateEvent(u"Focus"_s, kNow, kNow.addSecs(1800), {}, std::nullopt,
                                                            std::nullopt, std::nullopt, std::nullopt, false)),
                 u"No writable calendar is connected."_s);
        QCOMPARE(w().writers.calls.all(), QStringList());

        // The second half needs a writable calendar again, so that this time the service does the
        // refusing.
        w().store->setCalendars(World::calendars());
        auto create = w().events().plenwickCreateEvent(u"Focus"_s, kNow, kNow.addSecs(1800), {}, std::nullopt,
                                                       std::nullopt, std::nullopt, std::nullopt, false);
        w().writers.calls.fail(u"create"_s, APIError::http(403, u"forbidden"_s));
        QCOMPARE(failureOf(std::move(create)), u"HTTP 403: forbidden"_s);
        // A refused create must take back what it put in the store and in pendingCreates, and ask
        // for no re-read, since the service has nothing new.
        QCOMPARE(w().store->events(), QList<CalendarEvent>());
        QVERIFY(w().events().pendingCreates().isEmpty());
        QCOMPARE(w().poller.calls.all(), QStringList());
    }

    // ---- moves, edits and cancels: what really happened -----------------------------------------------

    void changes_data() {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("notifyGuests");
        // userOK stands for the user's consent to change a meeting with guests; for an event
        // without guests it makes no difference.
        QTest::addColumn<bool>("userOK");
        QTest::addColumn<QString>("outcome");  // "land", "fail", or "" when nothing is written
        // Each call reads as operation, event id, details and last whom the service tells: "all"
        // or "none".
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("failure");
        // asked says whether a question to the user is left waiting in pendingEventChange.
        QTest::addColumn<bool>("asked");

        const CalendarEvent theirs = organisedBy(kStandup, u"cat@acme.com"_s);
        const CalendarEvent google = withGuests(kStandup, {person(u"cat@acme.com"_s)});
        // This is the same meeting with the same id and guest, so where the Outlook rows differ
        // from the Google ones, the service is the reason.
        const CalendarEvent outlook = onOutlook(google);
        const QString unsupported = u"Plenwick can't do that here yet: "_s;
        const QString down = u"HTTP 500: down"_s;

        // The user's OK is given in these three rows, so the refusal comes from the organiser
        // alone.
        QTest::newRow("a move of another organiser's event is refused")
            << theirs << "move" << true << true << "" << QStringList()
            << unsupported + u"moving an event someone else organises."_s << false;
        QTest::newRow("an edit of another organiser's event is refused")
            << theirs << "edit" << true << true << "" << QStringList()
            << unsupported + u"changing an event someone else organises."_s << false;
        QTest::newRow("a cancel of another organiser's event is refused")
            << theirs << "cancel" << true << true << "" << QStringList()
            << unsupported + u"deleting an event someone else organises."_s << false;
        // Even with the OK nothing is written: the question stays open, and the task fails so that
        // the executor does not take the move as done.
        QTest::newRow("a move of a Google meeting waits for the user's answer, and says so")
            << google << "move" << true << true << "" << QStringList()
            << unsupported + u"moving a meeting with guests until you choose whether to tell them."_s << true;
        // The start goes half a second later and the end half a second earlier. That counts as no
        // change, so the task ends well without a write.
        QTest::newRow("a move by half a second is nothing")
            << kStandup << "nudge" << true << true << "" << QStringList() << "" << false;
        // One hour is added to 10:00-10:30, and with no guests there is nobody to tell.
        QTest::newRow("a move that lands") << kStandup << "move" << true << true << "land"
                                           << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s} << "" << false;
        QTest::newRow("a move whose write fails")
            << kStandup << "move" << true << true << "fail" << QStringList{u"move "_s + kId + u" 11:00-11:30 none"_s}
            << down << false;
        // The notifyGuests column has no effect on a move, which takes no such argument; the
        // Outlook write goes out with "all" regardless.
        QTest::newRow("an Outlook move tells the guests")
            << outlook << "move" << false << true << "land" << QStringList{u"move "_s + kId + u" 11:00-11:30 all"_s}
            << "" << false;
        // Unlike a move, an edit of a Google meeting goes straight to the writer once the user has
        // given the OK, with no question left open.
        QTest::newRow("an edit whose write fails")
            << google << "edit" << true << true << "fail"
            << QStringList{u"edit "_s + kId + u" Retro|||10:00-10:30 all"_s} << down << false;
        // The title becomes "Standup" plus two spaces and a line break, which comes to the old
        // title again, so no write is made.
        QTest::newRow("an edit of only trailing spaces is nothing")
            << kStandup << "spaces" << true << true << "" << QStringList() << "" << false;
        // Start and end are both set to 11:00. The event keeps its 30 minutes and ends at 11:30.
        QTest::newRow("an edit ending at its start keeps the length")
            << kStandup << "collapse" << true << true << "land"
            << QStringList{u"edit "_s + kId + u" Standup|||11:00-11:30 none"_s} << "" << false;
        // The choice not to notify is honoured for Google in the next row but not here: the
        // Outlook delete goes out with "all".
        QTest::newRow("an Outlook cancel not told to notify still tells them")
            << outlook << "cancel" << false << true << "land" << QStringList{u"delete "_s + kId + u" all"_s} << ""
            << false;
        QTest::newRow("a Google cancel not told to notify tells nobody")
            << google << "cancel" << false << true << "land" << QStringList{u"delete "_s + kId + u" none"_s} << ""
            << false;
        QTest::newRow("a cancel told to notify tells them")
            << google << "cancel" << true << true << "fail" << QStringList{u"delete "_s + kId + u" all"_s} << down
            << false;
        const QString refused = unsupported + u"changing a meeting with guests without your OK."_s;
        // Besides the missing write, no question may be left open, so the refusal has to come
        // before the step that would ask.
        QTest::newRow("without the user's OK, an edit of a meeting is refused untouched")
            << google << "edit" << true << false << "" << QStringList() << refused << false;
        QTest::newRow("without the user's OK, a cancel of a meeting is refused untouched")
            << google << "cancel" << false << false << "" << QStringList() << refused << false;
        // An Outlook move tells the guests by itself, so without the OK it must stop before the
        // write.
        QTest::newRow("without the user's OK, an Outlook move is refused, not told to the guests")
            << outlook << "move" << false << false << "" << QStringList() << refused << false;
        // The OK guards guests only. This event has none, so the edit goes through, and with
        // "none" although notifying was asked for.
        QTest::newRow("without the user's OK, an edit of the user's own event lands")
            << kStandup << "edit" << true << false << "land"
            << QStringList{u"edit "_s + kId + u" Retro|||10:00-10:30 none"_s} << "" << false;
        QTest::newRow("without the user's OK, a cancel of the user's own event lands")
            << kStandup << "cancel" << true << false << "land" << QStringList{u"delete "_s + kId + u" none"_s} << ""
            << false;
        QTest::newRow("a cancel without guests lands after its undo window")
            << kStandup << "cancel" << true << true << "land" << QStringList{u"delete "_s + kId + u" none"_s} << ""
            << false;
    }

    void changes() {
        QFETCH(CalendarEvent, event);
        QFETCH(QString, op);
        QFETCH(bool, notifyGuests);
        QFETCH(bool, userOK);
        QFETCH(QString, outcome);
        w().store->setEvents({event});

        // The operation decides which call makes the task, so it starts empty. Each op in the rows
        // must match one branch below, because the task is dereferenced without a check.
        std::optional<QCoro::Task<>> task;
        if (op == u"move")
            task.emplace(
                w().events().plenwickMoveEvent(event, event.start.addSecs(3600), event.end.addSecs(3600), userOK));
        if (op == u"nudge")
            task.emplace(
                w().events().plenwickMoveEvent(event, event.start.addMSecs(500), event.end.addMSecs(-500), userOK));
        if (op == u"edit") {
            // The edits start as a copy of the event, so the title is the only difference the call
            // can find.
            EventEdits edits = EventEdits::of(event);
            edits.title = u"Retro"_s;
            task.emplace(w().events().plenwickEditEvent(event, edits, notifyGuests, userOK));
        }
        if (op == u"spaces") {
            EventEdits edits = EventEdits::of(event);
            edits.title += u"  \n"_s;
            task.emplace(w().events().plenwickEditEvent(event, edits, notifyGuests, userOK));
        }
        if (op == u"collapse") {
            EventEdits edits = EventEdits::of(event);
            edits.start = event.start.addSecs(3600);
            edits.end = edits.start;
            task.emplace(w().events().plenwickEditEvent(event, edits, notifyGuests, userOK));
        }
        if (op == u"cancel") task.emplace(w().events().plenwickCancelEvent(event, notifyGuests, userOK));

        // A cancel without guests goes out only when its undo window closes.
        w().advance(6s);
        // The answer can only be given once the write is waiting, which for a cancel without
        // guests is after the six seconds above.
        if (outcome == u"land") w().writers.calls.complete();
        if (outcome == u"fail") w().writers.calls.fail(QString(), APIError::http(500, u"down"_s));
        // The task is awaited last, because it ends only when the write has its answer. A refusal
        // thrown earlier is kept in the task and comes out here.
        QTEST(failureOf(std::move(*task)), "failure");
        // This is the full log, finished calls included, so an extra write would show up as well.
        QTEST(w().writers.calls.all(), "calls");
        QTEST(w().events().pendingEventChange().has_value(), "asked");
        if (outcome == u"fail") {
            // Put back as for the user's own change.
            QCOMPARE(w().store->events(), QList{event});
            // The message names the event by its old title, also when the failed edit was to
            // rename it to Retro.
            QVERIFY(w().error().startsWith(u"Couldn't update Standup: "_s));
        }
        // A refusal reaches the executor through the task only; the app shows the user no error
        // for it.
        if (outcome != u"fail") QCOMPARE(w().error(), QString());
    }

    // The executor's copy is the one it read; a guest who joined since, as the
    // store now holds the event, stops a change the user did not OK as well.
    void aGuestWhoJoinedSinceStopsIt_data() {
        QTest::addColumn<QString>("op");
        QTest::newRow("move") << "move";
        QTest::newRow("edit") << "edit";
        QTest::newRow("cancel") << "cancel";
    }
    void aGuestWhoJoinedSinceStopsIt() {
        QFETCH(QString, op);
        // The store's copy has a guest while kStandup, passed to the calls below, has none. A
        // check of the passed copy alone would let the change through.
        w().store->setEvents({withGuests(kStandup, {person(u"cat@acme.com"_s)})});
        std::optional<QCoro::Task<>> task;
        if (op == u"move")
            task.emplace(w().events().plenwickMoveEvent(kStandup, kStandup.start.addSecs(3600),
                                                        kStandup.end.addSecs(3600), false));
        if (op == u"edit") {
            EventEdits edits = EventEdits::of(kStandup);
            edits.title = u"Retro"_s;
            task.emplace(w().events().plenwickEditEvent(kStandup, edits, true, false));
        }
        if (op == u"cancel") task.emplace(w().events().plenwickCancelEvent(kStandup, true, false));
        // A cancel held back for its undo window would go out within these six seconds and show in
        // the log below.
        w().advance(6s);
        QCOMPARE(failureOf(std::move(*task)),
                 u"Plenwick can't do that here yet: changing a meeting with guests without your OK."_s);
        QCOMPARE(w().writers.calls.all(), QStringList());
        // The change is refused outright and not turned into a question for the user.
        QVERIFY(!w().events().pendingEventChange());
    }

    void aCancelTheUserTakesBackReportsIt() {
        w().store->setEvents({kStandup});
        auto cancel = w().events().plenwickCancelEvent(kStandup, true, true);
        // The task is waiting in the undo window here: the cancel can still be taken back and
        // nothing has been written.
        QCOMPARE(w().events().undoableCancel()->title(), u"Standup"_s);
        w().events().undoCancel();
        // Taking it back ends the task with a failure, so the executor cannot report a deletion
        // that never happened.
        QCOMPARE(failureOf(std::move(cancel)), u"The event was put back before it was deleted."_s);
        QCOMPARE(w().store->events(), QList{kStandup});
        QCOMPARE(w().writers.calls.all(), QStringList());
    }

    void changesOfAnEventThatHasGoneDoNothing() {
        // The store is empty here. Each call ends well without a write, even though the move did
        // not happen, so success does not prove a change was made.
        QCOMPARE(failureOf(w().events().plenwickMoveEvent(kStandup, kNow, kNow.addSecs(600), true)), QString());
        QCOMPARE(failureOf(w().events().plenwickCancelEvent(kStandup, true, true)), QString());
        QCOMPARE(failureOf(w().events().plenwickDeleteEvent(kId, CalendarWriter::GuestNotice::all)), QString());
        QCOMPARE(w().writers.calls.all(), QStringList());
    }

    // ---- deleting by key ------------------------------------------------------------------------------------

    void aDeleteThatFailsBringsTheEventBack_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the write lands") << false;
        QTest::newRow("the write fails") << true;
    }

    void aDeleteThatFailsBringsTheEventBack() {
        QFETCH(bool, fails);
        // A second event is needed to show where the deleted one comes back in the list.
        const CalendarEvent lunch = meeting(kPrimary, u"e2"_s, u"Lunch"_s, 2);
        w().store->setEvents({kStandup, lunch});
        // The event is selected first, so that the delete has open details to close.
        w().selection().select(kStandup);

        // The event is named by its key alone. The write is pending at once, without the undo
        // window plenwickCancelEvent has for an event without guests.
        auto deletion = w().events().plenwickDeleteEvent(kId, CalendarWriter::GuestNotice::none);
        // Gone from the screen, and its details closed, before the service answers.
        QCOMPARE(readmodel::ids(w().store->events()), QStringList{lunch.id});
        QCOMPARE(w().selection().selectedEventID(), std::nullopt);
        QVERIFY(!w().selection().showInspector());
        QCOMPARE(w().writers.calls.pending(), QStringList{u"delete "_s + kId + u" none"_s});

        if (fails) {
            w().writers.calls.fail(u"delete"_s, APIError::http(500, u"down"_s));
            QCOMPARE(failureOf(std::move(deletion)), u"HTTP 500: down"_s);
            // Back at the end of the list, still unselected, no longer hidden.
            QCOMPARE(readmodel::ids(w().store->events()), (QStringList{lunch.id, kId}));
            QCOMPARE(w().selection().selectedEventID(), std::nullopt);
            QVERIFY(w().events().pendingRemovals().isEmpty());
        } else {
            w().writers.calls.complete();
            QCOMPARE(failureOf(std::move(deletion)), QString());
            QCOMPARE(readmodel::ids(w().store->events()), QStringList{lunch.id});
            // After success the removal stays recorded, which keeps the event hidden; only a
            // failed write clears it, as in the branch above.
            QCOMPARE(w().events().pendingRemovals().size(), 1);
            // No re-read after a delete.
            QCOMPARE(w().poller.calls.all(), QStringList());
        }
        // Also when the write fails, the caller alone learns of it through the task, and the store
        // records no error.
        QCOMPARE(w().store->lastError(), std::nullopt);
    }
};

// The tests need an event loop for their tasks but no window, so this runs them with a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestAssistantEvents)
}  // namespace tst_AssistantEvents
#include "tst_AssistantEvents.moc"
