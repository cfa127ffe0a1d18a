// The user's changes to events: who may make them, when the guests are asked
// about, what is written to the calendar service and what a failure takes
// back, replayed against a held writer in every order that matters.

#include "WritesWorld.h"

#include "Store/AppStore.h"

#include <QTest>

#include <functional>

namespace tst_EventChanges {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

using Step = std::function<void(World&)>;

// Runs 10:00-10:30 with no guests, as the expected texts below show, so changes to it raise no
// question about telling anyone. Rows that need guests, another organiser or another calendar
// build on it or on a like meeting.
const CalendarEvent kStandup = meeting(kPrimary, u"e1"_s, u"Standup"_s);
// The recorded writer calls carry this id, so expected calls are put together from it rather than
// spelled out.
const QString kId = kStandup.id;
// What the error line reads when a write of Standup fails with down(): the title, then the status
// and message of that error. A change to either text must be made in both places.
const QString kDown = u"Couldn't update Standup: HTTP 500: down"_s;

APIError down() { return APIError::http(500, u"down"_s); }

// "<hh:mm>-<hh:mm>" of the pending edit of the event, or "" without one.
QString pendingEdit(World& w, const QString& id) {
    // The lookup and the end check must use the same container, so the pending edits are held in
    // one local before the iterator is taken.
    const auto edits = w.events().pendingEdits();
    const auto it = edits.constFind(id);
    if (it == edits.cend()) return QString();
    return HeldWriters::clock(it->fields.start) + u'-' + HeldWriters::clock(it->fields.end);
}

// What the undo slots offer: the edit slot's message, "cancel <title>", or "".
QString undoOffered(World& w) {
    // The edit slot is looked at first, so if both slots were filled only the edit's message would
    // come back. A cancel gets a prefix to tell it apart: an edit reads "Moved “Standup”", a
    // cancel "cancel Standup".
    if (const auto& edit = w.events().undoableEdit()) return edit->message;
    if (const auto& cancel = w.events().undoableCancel()) return u"cancel "_s + cancel->title();
    return QString();
}

// Starts from the event's own fields, so the title is the one difference the store can find
// between the edits and the event.
EventEdits retitled(const CalendarEvent& event, const QString& title) {
    EventEdits edits = EventEdits::of(event);
    edits.title = title;
    return edits;
}

}  // namespace

// Most tests make a change through w().events() and then read what was recorded or shown. A write
// stays open until the test completes or fails it by hand, which is how a row chooses the order in
// which answers arrive. Table rows describe only input and outcome; the test function of the same
// name does the checking.
class TestEventChanges : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    // Valid only between init() and cleanup(); outside them the pointer is null.
    World& w() { return *m_world; }

private slots:
    // Qt Test calls this before every data row, not just every function, so recorded calls, the
    // clock and pending changes don't carry over from one row to the next.
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    // ---- who may change what, and when the guests are asked about ---------------------------

    void permissionAndGuests_data() {
        // The plain literals in the rows end up as QString, because QTestData converts a const
        // char* when it is streamed in. That is why these columns can be declared as QString and
        // fetched as such.
        QTest::addColumn<CalendarEvent>("event");
        // One of "move", "resize", "edit" or "cancel". The test compares the text with each, so a
        // misspelt one would make no change at all.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("answer");  // to the question: "notify", "quiet", "close"
        QTest::addColumn<QString>("error");
        // Whether a question is open right after the change and before any answer is given.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("calls");
        // In the form undoOffered() returns, so "" means that neither slot offers anything.
        QTest::addColumn<QString>("undo");

        const CalendarEvent theirs = organisedBy(kStandup, u"cat@acme.com"_s);
        const CalendarEvent readOnly = meeting(kShared, u"e1"_s, u"Standup"_s);
        // The calendar is under Ann's account but not among those the store was given. Its event
        // id differs from kId, which is why that row builds its expected call from this event's
        // own id.
        const CalendarEvent unknownCalendar = meeting(kAnn + u"|elsewhere"_s, u"e1"_s, u"Standup"_s);
        // The only guest is a room. The rows below show that this counts as having nobody to tell.
        const CalendarEvent rooms = withGuests(kStandup, {room(u"room-4@acme.com"_s)});
        const CalendarEvent google = withGuests(kStandup, {person(u"cat@acme.com"_s)});
        CalendarEvent namedGoogle = google;
        // The sole difference from the event above, so the two together cover a provider that is
        // left out and one that is named.
        namedGoogle.calendarProvider = u"google"_s;
        const CalendarEvent outlook =
            onOutlook(withGuests(meeting(kOutlook, u"o1"_s, u"Standup"_s), {person(u"dan@corp.com"_s)}));
        // The test moves by 3600 s, so 10:00-10:30 becomes 11:00-11:30. The rows add the last
        // word, "all" or "none", for who is told.
        const QString moved = u"move "_s + kId + u" 11:00-11:30 "_s;

        // A refusal shows up as an error alone: no question, no call and no undo. The test also
        // checks that the event and the pending lists are untouched.
        QTest::newRow("moving another organiser's event")
            << theirs << "move"
            << ""
            << "Only the organiser can move Standup." << false << QStringList() << "";
        // A calendar without write access gives the same words as another organiser's event; the
        // message does not mention the calendar.
        QTest::newRow("moving in a calendar Ann only reads")
            << readOnly << "move"
            << ""
            << "Only the organiser can move Standup." << false << QStringList() << "";
        // Only a move and a cancel have a verb of their own in the refusal. A resize and an edit
        // share "change".
        QTest::newRow("resizing another organiser's event")
            << theirs << "resize"
            << ""
            << "Only the organiser can change Standup." << false << QStringList() << "";
        QTest::newRow("editing another organiser's event")
            << theirs << "edit"
            << ""
            << "Only the organiser can change Standup." << false << QStringList() << "";
        QTest::newRow("cancelling another organiser's event")
            << theirs << "cancel"
            << ""
            << "Only the organiser can cancel Standup." << false << QStringList() << "";
        // An unknown calendar is not taken for a read-only one: the move is written and can be
        // undone.
        QTest::newRow("an event of a calendar the store does not know moves")
            << unknownCalendar << "move"
            << ""
            << "" << false << QStringList{u"move "_s + unknownCalendar.id + u" 11:00-11:30 none"_s}
            << "Moved \u201CStandup\u201D";
        QTest::newRow("rooms only: a move goes at once, unannounced, with an undo")
            << rooms << "move"
            << ""
            << "" << false << QStringList{moved + u"none"_s} << "Moved \u201CStandup\u201D";
        // A resize goes to the writer as a move whose start is unchanged: 1800 s more on the end
        // turns 10:00-10:30 into 10:00-11:00. Only the undo message tells the two apart.
        QTest::newRow("rooms only: a resize likewise")
            << rooms << "resize"
            << ""
            << "" << false << QStringList{u"move "_s + kId + u" 10:00-11:00 none"_s} << "Resized \u201CStandup\u201D";
        // The empty call list is the point here: the delete is held back while the undo slot
        // offers the cancel. The failures table covers what happens once the time runs out.
        QTest::newRow("rooms only: a cancel waits out its undo window unsent")
            << rooms << "cancel"
            << ""
            << "" << false << QStringList() << "cancel Standup";
        // Here guests are told without a question, and no undo is offered for a change that has
        // been announced.
        QTest::newRow("Outlook guests: a move tells them at once")
            << outlook << "move"
            << ""
            << "" << false << QStringList{u"move "_s + outlook.id + u" 11:00-11:30 all"_s} << "";
        // The recorded edit has its fields split by bars, with the title first, the place second
        // and the times last. Untouched empty fields leave the bars side by side.
        QTest::newRow("Outlook guests: an edit tells them at once")
            << outlook << "edit"
            << ""
            << "" << false << QStringList{u"edit "_s + outlook.id + u" Retro|||10:00-10:30 all"_s} << "";
        // Unlike a move or an edit of the same event, a cancel does ask. Once answered, the delete
        // goes out at once with no undo window, even when the answer is not to tell anyone.
        QTest::newRow("Outlook guests: a cancel asks first")
            << outlook << "cancel"
            << "quiet"
            << "" << true << QStringList{u"delete "_s + outlook.id + u" none"_s} << "";
        QTest::newRow("guests, no provider named: a move asks; tell them")
            << google << "move"
            << "notify"
            << "" << true << QStringList{moved + u"all"_s} << "";
        // The call is the same as for the rooms-only move, yet no undo is offered: a change that
        // went through the question gets none, whichever way it was answered.
        QTest::newRow("Google guests: a move asks; don't tell them")
            << namedGoogle << "move"
            << "quiet"
            << "" << true << QStringList{moved + u"none"_s} << "";
        QTest::newRow("Google guests: an edit asks")
            << namedGoogle << "edit"
            << "notify"
            << "" << true << QStringList{u"edit "_s + kId + u" Retro|||10:00-10:30 all"_s} << "";
        QTest::newRow("Google guests: a cancel asks; tell them")
            << namedGoogle << "cancel"
            << "notify"
            << "" << true << QStringList{u"delete "_s + kId + u" all"_s} << "";
        // Closing the question is not the same as answering "quiet": nothing is written, and the
        // test checks that the event stands as it was.
        QTest::newRow("the question closed unanswered drops the change") << namedGoogle << "move"
                                                                         << "close"
                                                                         << "" << true << QStringList() << "";
    }

    void permissionAndGuests() {
        QFETCH(CalendarEvent, event);
        QFETCH(QString, op);
        QFETCH(QString, answer);
        w().store->setEvents({event});

        // At most one of these four applies to a row. Each gets the event as the store holds it,
        // and the edit changes the title alone.
        if (op == u"move") w().events().moveEvent(event, event.start.addSecs(3600));
        if (op == u"resize") w().events().resizeEvent(event, event.end.addSecs(1800));
        if (op == u"edit") w().events().saveEventEdits(event, retitled(event, u"Retro"_s));
        if (op == u"cancel") w().events().cancelEvent(event);
        // Must be read before the answer below, which closes the question. QTEST compares with the
        // column of the given name.
        QTEST(w().events().pendingEventChange().has_value(), "asked");
        // A question about a resize names itself "move", so that one op is mapped before
        // comparing.
        if (w().events().pendingEventChange()) {
            // Until answered, nothing changes.
            QCOMPARE(w().store->events(), QList{event});
            QCOMPARE(w().events().pendingEventChange()->kindName(), op == u"resize" ? u"move"_s : op);
        }

        // Rows with an empty answer pass all three by. The check that follows then also proves
        // that no question was left open for them.
        if (answer == u"notify") w().events().resolvePendingEventChange(true);
        if (answer == u"quiet") w().events().resolvePendingEventChange(false);
        if (answer == u"close") w().events().dropPendingEventChange();
        QVERIFY(!w().events().pendingEventChange());
        QTEST(w().error(), "error");
        QTEST(w().writers.calls.all(), "calls");
        QTEST(undoOffered(w()), "undo");
        // A refused change and a dropped one must leave the same state behind: the event as it
        // was, and nothing waiting to be sent or hidden.
        if (!w().error().isEmpty() || answer == u"close") {
            QCOMPARE(w().store->events(), QList{event});
            QVERIFY(w().events().pendingEdits().isEmpty());
            QVERIFY(w().events().pendingRemovals().isEmpty());
        }
    }

    // There is room for one open question. The cancel asked second takes the place of the move, so
    // one answer settles the cancel and the move is not written, then or later.
    void aNewQuestionReplacesTheOldOne() {
        const CalendarEvent guests = withGuests(kStandup, {person(u"cat@acme.com"_s)});
        w().store->setEvents({guests});
        w().events().moveEvent(guests, guests.start.addSecs(3600));
        w().events().cancelEvent(guests);
        w().events().resolvePendingEventChange(true);
        QCOMPARE(w().writers.calls.all(), QStringList{u"delete "_s + kId + u" all"_s});
        // The event left before the question was answered: the change goes nowhere.
        w().events().moveEvent(guests, guests.start.addSecs(3600));
        w().store->setEvents({});
        w().events().resolvePendingEventChange(true);
        // Still just the delete from the first half, so answering the second question wrote
        // nothing.
        QCOMPARE(w().writers.calls.all().size(), 1);
    }

    // ---- changes too small to make, and edits tidied before they go ----------------------------

    void smallAndTidiedChanges_data() {
        QTest::addColumn<Step>("change");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("undo");

        // The steps run after this function has returned, so they capture the event by value; a
        // reference to this local would dangle.
        const CalendarEvent e = kStandup;
        // With the next row this fixes the limit for a move: a shift of 1 s is ignored, 2 s is
        // written.
        QTest::newRow("a drop 1 s from where it was")
            << Step([e](World& w) { w.events().moveEvent(e, e.start.addSecs(1)); }) << QStringList() << "";
        // The recorded times show hours and minutes only, so a start of 10:00:02 still reads
        // 10:00. The call and the undo message are what prove the move was made.
        QTest::newRow("a drop 2 s away moves")
            << Step([e](World& w) { w.events().moveEvent(e, e.start.addSecs(2)); })
            << QStringList{u"move "_s + kId + u" 10:00-10:30 none"_s} << "Moved \u201CStandup\u201D";
        // This would leave an event of no length, so it is dropped without an error.
        QTest::newRow("a resize to the start")
            << Step([e](World& w) { w.events().resizeEvent(e, e.start); }) << QStringList() << "";
        // The end goes from 10:30:00 to 10:29:59, and a difference of exactly 1 s still counts as
        // no change.
        QTest::newRow("a resize by exactly 1 s")
            << Step([e](World& w) { w.events().resizeEvent(e, e.end.addMSecs(-1000)); }) << QStringList() << "";
        QTest::newRow("edits equal to the event")
            << Step([e](World& w) { w.events().saveEventEdits(e, EventEdits::of(e)); }) << QStringList() << "";
        // The place is changed as well, so that there is something to save. The call then shows
        // the old title next to "Room 4", where a blank title alone could not be told from no
        // edit.
        QTest::newRow("a title of spaces keeps the old one") << Step([e](World& w) {
            EventEdits edits = retitled(e, u"  \n "_s);
            edits.location = u"Room 4"_s;
            w.events().saveEventEdits(e, edits);
        }) << QStringList{u"edit "_s + kId + u" Standup|Room 4||10:00-10:30 none"_s}
                                                             << "";
        // Whether there is anything to save is judged before trimming: " Standup " differs from
        // "Standup", so a call is made even though the title it carries equals the old one.
        QTest::newRow("spaces around the title alone still save, trimmed")
            << Step([e](World& w) { w.events().saveEventEdits(e, retitled(e, u" Standup "_s)); })
            << QStringList{u"edit "_s + kId + u" Standup|||10:00-10:30 none"_s} << "";
        // The start is put at 12:00 and the end at 11:00. The new start is kept and the old half
        // hour is added to it, giving 12:00-12:30.
        QTest::newRow("an end before the start keeps the old length") << Step([e](World& w) {
            EventEdits edits = EventEdits::of(e);
            edits.start = e.start.addSecs(7200);
            edits.end = e.start.addSecs(3600);
            w.events().saveEventEdits(e, edits);
        }) << QStringList{u"edit "_s + kId + u" Standup|||12:00-12:30 none"_s}
                                                                      << "";
    }

    void smallAndTidiedChanges() {
        QFETCH(Step, change);
        w().store->setEvents({kStandup});
        change(w());
        QTEST(w().writers.calls.all(), "calls");
        QTEST(undoOffered(w()), "undo");
        // Changes that are too small or empty are ignored without a word on the error line.
        QCOMPARE(w().error(), QString());
    }

    // No write is completed here, so every check is about the time before the calendar service has
    // answered.
    void anAppliedChangeShowsAtOnceAndStaysPending() {
        w().store->setEvents({kStandup});
        // Moves the clock off kNow, so that the time stamped on the pending edit can be told from
        // the time the world started at.
        w().clock.advance(5s);
        EventEdits edits = retitled(kStandup, u"Retro"_s);
        edits.notes = u"Bring the numbers"_s;
        edits.start = kStandup.start.addSecs(3600);
        edits.end = kStandup.end.addSecs(3600);
        w().events().saveEventEdits(kStandup, edits);

        QCOMPARE(w().shown(), QStringList{kId + u" 11:00-11:30 Retro"_s});
        QCOMPARE(w().store->events().first().descriptionText, std::optional(u"Bring the numbers"_s));
        // A place that was not edited stays absent; it does not turn into an empty text.
        QCOMPARE(w().store->events().first().location, std::nullopt);
        const CalendarEvents::PendingEdit pending = w().events().pendingEdits().value(kId);
        // The whole set of edits is kept, not just the changed fields.
        QCOMPARE(pending.fields, edits);
        QCOMPARE(pending.at, kNow.addSecs(5));
    }

    void cancellingTakesEveryCopyAndClosesItsDetails() {
        // The same event as it appears in another calendar: the "e1" part matches while the
        // calendar differs. Cancelling either must take both off the screen.
        const CalendarEvent copy = meeting(kTeam, u"e1"_s, u"Standup"_s);
        const CalendarEvent other = meeting(kPrimary, u"e2"_s, u"Lunch"_s, 2);
        // Lunch stands between the two copies, so the removal has to look past the first match.
        w().store->setEvents({kStandup, other, copy});
        w().selection().showPopover(kStandup, u"block-1"_s);
        w().selection().setShowInspector(true);

        w().events().cancelEvent(kStandup);
        QCOMPARE(w().shown(), QStringList{other.id + u" 12:00-12:30 Lunch"_s});
        QCOMPARE(w().selection().selectedEventID(), std::nullopt);
        QVERIFY(!w().selection().showInspector());
        QCOMPARE(w().selection().eventPopover(), std::nullopt);
        // Both copies are kept with the undo, in list order, so that an undo has all it needs to
        // bring them back.
        QCOMPARE(w().events().undoableCancel()->removed, (QList{kStandup, copy}));

        // Another event's details stay open when one is cancelled.
        w().selection().select(other);
        w().events().cancelEvent(copy);
        QCOMPARE(w().selection().selectedEventID(), std::optional(other.id));
    }

    // ---- sending: what a failure takes back, in every order -------------------------------------

    void failures_data() {
        QTest::addColumn<Step>("script");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("pending");  // the pending edit of e1's times, or ""
        // How many cancelled events are still being hidden at the end: 0 once a failure has given
        // the event back, 1 while the cancel stands.
        QTest::addColumn<int>("removals");

        const CalendarEvent e = kStandup;
        // A bystander that no row changes. Its place in the shown list tells whether an event was
        // put back where it was or added at the end.
        const CalendarEvent other = meeting(kPrimary, u"e2"_s, u"Lunch"_s, 2);
        const CalendarEvent guests = withGuests(e, {person(u"cat@acme.com"_s)});
        // The second move passes the event as the store now holds it, already at 11:00, but its
        // target is counted from the original start. The end result is therefore 12:00, not 13:00.
        const auto moveTwice = [e](World& w) {
            w.events().moveEvent(e, e.start.addSecs(3600));
            w.events().moveEvent(*w.find(kId), e.start.addSecs(7200));
        };

        // The older write fails while a newer one is open. The user's latest choice of 12:00 stays
        // shown and pending, and only the error line tells of the failure.
        QTest::newRow("a move fails after a second move of the same event") << Step([=](World& w) {
            moveTwice(w);
            w.writers.calls.fail(u"move "_s + kId + u" 11:00"_s, down());
        }) << QStringList{kId + u" 12:00-12:30 Standup"_s, other.id + u" 12:00-12:30 Lunch"_s}
                                                                            << kDown << "12:00-12:30" << 0;
        // Going back means going to the last state that landed, 11:00, and not to the 10:00 from
        // before both moves.
        QTest::newRow("the second move fails after the first landed") << Step([=](World& w) {
            moveTwice(w);
            w.writers.calls.complete(u"move "_s + kId + u" 11:00"_s);
            w.writers.calls.fail(u"move "_s + kId + u" 12:00"_s, down());
        }) << QStringList{kId + u" 11:00-11:30 Standup"_s, other.id + u" 12:00-12:30 Lunch"_s}
                                                                      << kDown << "" << 0;
        QTest::newRow("a failed move of the only change puts the event back") << Step([=](World& w) {
            w.events().moveEvent(e, e.start.addSecs(3600));
            w.writers.calls.fail(u"move"_s, down());
        }) << QStringList{kId + u" 10:00-10:30 Standup"_s, other.id + u" 12:00-12:30 Lunch"_s}
                                                                              << kDown << "" << 0;
        // There is nothing left to restore, so the event is not brought back, but the failure is
        // still reported.
        QTest::newRow("an edit fails after the event left the list") << Step([=](World& w) {
            w.events().saveEventEdits(e, retitled(e, u"Retro"_s));
            w.store->setEvents({other});
            w.writers.calls.fail(u"edit"_s, down());
        }) << QStringList{other.id + u" 12:00-12:30 Lunch"_s} << kDown
                                                                     << "" << 0;
        // Guests make the cancel ask, and the answer sends the delete at once, so it can fail
        // without any waiting. The event started first in the list and returns last.
        QTest::newRow("a failing cancel brings the event back, at the end") << Step([=](World& w) {
            w.store->setEvents({guests, other});
            w.events().cancelEvent(guests);
            w.events().resolvePendingEventChange(true);
            w.writers.calls.fail(u"delete"_s, down());
        }) << QStringList{other.id + u" 12:00-12:30 Lunch"_s, kId + u" 10:00-10:30 Standup"_s}
                                                                            << kDown << "" << 0;
        // Without guests the delete is held back. Advancing 6 s takes the clock past the undo
        // window, and only then is there a call to fail.
        QTest::newRow("a failing held-back cancel brings it back too") << Step([=](World& w) {
            w.events().cancelEvent(e);
            w.advance(6s);
            w.writers.calls.fail(u"delete "_s + kId + u" none"_s, down());
        }) << QStringList{other.id + u" 12:00-12:30 Lunch"_s, kId + u" 10:00-10:30 Standup"_s}
                                                                       << kDown << "" << 0;
        // Standup keeps the first place it had in the second list. Had the failure added the event
        // again, a copy would stand after Lunch.
        QTest::newRow("a failing cancel of an event the feed brought back adds no second copy") << Step([=](World& w) {
            w.store->setEvents({guests, other});
            w.events().cancelEvent(guests);
            w.events().resolvePendingEventChange(false);
            w.store->setEvents({guests, other});
            w.writers.calls.fail(u"delete"_s, down());
        }) << QStringList{kId + u" 10:00-10:30 Standup"_s, other.id + u" 12:00-12:30 Lunch"_s} << kDown
                                                                                                << "" << 0;
        // The move was made in the earlier session, so its failure is dropped whole: no error for
        // Bob, no step back to 10:00, and the pending edit stays.
        QTest::newRow("a failure after the session changed touches nothing") << Step([=](World& w) {
            w.events().moveEvent(e, e.start.addSecs(3600));
            UserSession bob;
            bob.sub = u"bob"_s;
            w.store->setSession(bob);
            w.writers.calls.fail(u"move"_s, down());
        }) << QStringList{kId + u" 11:00-11:30 Standup"_s, other.id + u" 12:00-12:30 Lunch"_s}
                                                                             << ""
                                                                             << "11:00-11:30" << 0;
        // Signing out does not undo the cancel. The late failure reports nothing, and the removal
        // stays, which keeps the event hidden.
        QTest::newRow("a held-back cancel that fails after a sign-out puts nothing back") << Step([=](World& w) {
            w.events().cancelEvent(e);
            w.store->setSession(std::nullopt);
            w.advance(6s);
            w.writers.calls.fail(u"delete "_s + kId + u" none"_s, down());
        }) << QStringList{other.id + u" 12:00-12:30 Lunch"_s} << ""
                                                                                          << "" << 1;
        // Committing sends the delete without waiting for the window to pass. Success does not
        // drop the removal, so the count stays at 1 and the event stays off the list.
        QTest::newRow("a landed cancel stays hidden") << Step([=](World& w) {
            w.events().cancelEvent(e);
            w.events().commitUndoableCancel();
            w.writers.calls.complete(u"delete"_s);
        }) << QStringList{other.id + u" 12:00-12:30 Lunch"_s}
                                                      << ""
                                                      << "" << 1;
    }

    // Sets the usual two events first; scripts that need guests on Standup replace the list
    // themselves.
    void failures() {
        QFETCH(Step, script);
        w().store->setEvents({kStandup, meeting(kPrimary, u"e2"_s, u"Lunch"_s, 2)});
        script(w());
        QTEST(w().shown(), "shown");
        QTEST(w().error(), "error");
        QTEST(pendingEdit(w(), kId), "pending");
        // The size is cast because QTEST needs the value to have the very type of its column,
        // which is int.
        QTEST(int(w().events().pendingRemovals().size()), "removals");
    }

    // ---- re-reading after a write ---------------------------------------------------------------

    void aLandedWriteReadsTheCalendarAndTheGuestsOtherAccounts() {
        // Bob's Outlook account is invited too, in other letters: its copy changed as well.
        const CalendarEvent e = withGuests(kStandup, {person(u"BOB@corp.com"_s), person(kAnn.toUpper())});
        w().store->setEvents({e});
        // The feed keeps offering the event at 10:00. That is what makes the later check for 11:00
        // meaningful: a pull that simply overwrote the list would show the old time.
        w().feed.setMirror({e}, World::calendars());
        w().events().moveEvent(e, e.start.addSecs(3600));
        w().events().resolvePendingEventChange(true);
        w().writers.calls.complete();
        // The calendar just written is read first, and Bob's account is not asked until that has
        // been answered.
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com primary"_s});

        w().poller.calls.complete();
        // The pull and the next poll follow asynchronously, so the test waits for the second poll
        // to appear before counting pulls.
        QVERIFY(settle([&] { return !w().poller.calls.pending().isEmpty(); }));
        QCOMPARE(w().feed.pulls(), 1);
        QVERIFY(w().store->lastRefresh());
        // The feed has not read the move yet: the pending edit keeps it on screen.
        QCOMPARE(w().shown(), QStringList{kId + u" 11:00-11:30 Standup"_s});
        // The poll uses the account's address in small letters, although the invitation had "BOB",
        // and names no calendar. Ann's own address among the guests, in capitals, leads to no
        // second poll of her account.
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll microsoft bob@corp.com "_s});
        // Without this step both pulls would carry the same time, and the wait below would be over
        // before the second one had finished.
        w().clock.advance(1s);
        w().poller.calls.complete();
        QVERIFY(settle([&] { return w().store->lastRefresh() == kNow.addSecs(1); }));
        QCOMPARE(w().feed.pulls(), 2);
    }

    void aFailedPollNeitherPullsNorPublishes() {
        w().store->setEvents({kStandup});
        w().events().moveEvent(kStandup, kStandup.start.addSecs(3600));
        w().writers.calls.complete();
        // The write itself landed; only the re-read fails. So the move stays on screen and the
        // error line stays empty.
        w().poller.calls.fail(u"poll"_s, down());
        // Gives queued work a chance to run, so that a pull started by mistake would be counted
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(w().feed.pulls(), 0);
        QCOMPARE(w().store->lastRefresh(), std::nullopt);
        QCOMPARE(w().error(), QString());
        QCOMPARE(w().shown(), QStringList{kId + u" 11:00-11:30 Standup"_s});
    }

    void eachAccountIsWrittenThroughItsOwnService_data() {
        QTest::addColumn<CalendarEvent>("event");
        // The service and the account address the writer was made for.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("poll");

        QTest::newRow("Google") << kStandup << "google ann@acme.com"
                                << "poll google ann@acme.com primary";
        // The account is matched regardless of letter case, which picks the Microsoft service, but
        // the address is passed on just as the event's calendar id spells it.
        QTest::newRow("Microsoft, the account found in other letters")
            << meeting(u"BOB@corp.com|calendar"_s, u"o1"_s, u"Sync"_s) << "microsoft BOB@corp.com"
            << "poll microsoft BOB@corp.com calendar";
        // With no account to tell the service from, Google is used. The part of the calendar id
        // before the bar is the account, and the part after it is the calendar to poll.
        QTest::newRow("an account the store does not know")
            << meeting(u"cat@nowhere.com|cal"_s, u"c1"_s, u"Tea"_s) << "google cat@nowhere.com"
            << "poll google cat@nowhere.com cal";
    }

    void eachAccountIsWrittenThroughItsOwnService() {
        QFETCH(CalendarEvent, event);
        w().store->setEvents({event});
        w().events().moveEvent(event, event.start.addSecs(3600));
        w().writers.calls.complete();
        // Joining the whole list makes an extra writer or poll show up as added text, so this also
        // checks that there was just one of each.
        QTEST(w().writers.made.join(u';'), "writer");
        QTEST(w().poller.calls.pending().join(u';'), "poll");
    }

    void withoutAWriterTheChangeFailsAndComesBack() {
        // A store of its own, set up with no writers. It borrows the feed and the clock from the
        // world, which outlives this local.
        AppStore store(AppStore::Setup{.server = w().feed.api(), .clock = &w().clock});
        store.setEvents({kStandup});
        store.eventsPart()->moveEvent(kStandup, kStandup.start.addSecs(3600));
        // Checked straight after the move with no waiting: the failure comes back within the call,
        // and the event is already at 10:00 again.
        QCOMPARE(describe(store.events()), QStringList{kId + u" 10:00-10:30 Standup"_s});
        QCOMPARE(
            store.lastError(),
            std::optional(u"Couldn't update Standup: Writing to the calendars of ann@acme.com isn't available."_s));
    }

    // ---- merging edits over a newer copy ------------------------------------------------------------

    void editsMergedOverANewerCopy_data() {
        QTest::addColumn<EventEdits>("edits");
        QTest::addColumn<CalendarEvent>("newer");
        QTest::addColumn<EventEdits>("merged");

        // Differs from Standup in the title, the place and both times, so each row can show which
        // fields come from the user and which from here.
        CalendarEvent newer = kStandup;
        newer.title = u"Standup (moved)"_s;
        newer.location = u"Room 2"_s;
        newer.start = kStandup.start.addSecs(1800);
        newer.end = kStandup.end.addSecs(1800);
        // What the user's edits started from. A field counts as touched when it differs from this,
        // not when it differs from the newer copy.
        const EventEdits baseline = EventEdits::of(kStandup);
        const EventEdits current = EventEdits::of(newer);

        QTest::newRow("nothing touched: the newer copy") << baseline << newer << current;
        EventEdits title = baseline;
        title.title = u"Retro"_s;
        EventEdits mergedTitle = current;
        mergedTitle.title = u"Retro"_s;
        QTest::newRow("only the title touched") << title << newer << mergedTitle;
        EventEdits notes = baseline;
        notes.notes = u"Agenda"_s;
        EventEdits mergedNotes = current;
        mergedNotes.notes = u"Agenda"_s;
        QTest::newRow("notes touched, the newer place kept") << notes << newer << mergedNotes;
        // Only the end is edited, to 10:45, while the newer copy runs 10:30-11:00. Mixing the two
        // would give 10:30-10:45, a length nobody chose; taking both times from the user gives
        // 10:00-10:45.
        EventEdits end = baseline;
        end.end = kStandup.end.addSecs(900);
        EventEdits mergedEnd = current;
        mergedEnd.start = kStandup.start;
        mergedEnd.end = kStandup.end.addSecs(900);
        QTest::newRow("the end touched: both times are the user's") << end << newer << mergedEnd;
    }

    void editsMergedOverANewerCopy() {
        QFETCH(EventEdits, edits);
        QFETCH(CalendarEvent, newer);
        // The newer event is what the edits are laid over, and the second argument is the baseline
        // they are compared with. Passing the newer copy's fields as the baseline would make
        // untouched old values look like edits.
        QTEST(edits.applied(newer, EventEdits::of(kStandup)), "merged");
    }
};

QTEST_GUILESS_MAIN(TestEventChanges)
}  // namespace tst_EventChanges
#include "tst_EventChanges.moc"
