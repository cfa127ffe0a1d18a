// The find-time card's C++ side on a store with held calendar writes and a
// held planner: the request it serves and the keys it installs, sending the
// invitation (shown at once, the card closing after "Sent", the undo offered
// after it has gone; a failure said on the card; an answer after a sign-out
// ending the card), the hand-offs to the
// composer and to the assistant, and a newer card's keys left in place.

#include "HeldCalls.h"
#include "TimeZoneScope.h"
#include "WritesWorld.h"

#include "Models/PlenwickWire.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/MeetingPlanner.h"
#include "Views/Main/Shell/FindTimeCard/FindTimeCardState.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_FindTimeCardState {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;
using Key = ShellState::FindTimeKey;

namespace {

// Parks each findTime call in HeldCalls until a test answers it, so the card can be examined while
// it still waits. The label holds the request's text and tells a plan request from a request for
// one day, but it leaves the date of that day out.
class CardPlanner final : public ports::MeetingPlanner {
public:
    HeldCalls calls;
    QCoro::Task<FindTimePlan> findTime(QString text, std::optional<QDateTime> day) override {
        auto held = calls.hold((day ? u"day "_s : u"plan "_s) + text);
        const std::any answer = co_await std::move(held);
        FindTimePlan plan;
        // The pointer form of any_cast gives null for another type instead of throwing, so a call
        // completed without a FindTimePlan yields a default plan.
        if (const auto* given = std::any_cast<FindTimePlan>(&answer)) plan = *given;
        co_return plan;
    }
};

// Ann and Maya at 14:00 today, 45 minutes, on Ann's team calendar.
FindTimePlan mayaPlan() {
    FindTimePlan p;
    FindTimePlan::Person ann;
    ann.email = kAnn;
    ann.isSelf = true;
    ann.availability = u"checked"_s;
    FindTimePlan::Person maya;
    maya.email = u"maya.chen@acme.com"_s;
    maya.name = u"Maya Chen"_s;
    maya.availability = u"checked"_s;
    p.people = {ann, maya};
    p.day = PlenwickWire::day(kNow);
    // kNow is 09:00 in the UTC zone set below, so five hours later is 14:00, the slot's 2:00 pm.
    const QDateTime start = kNow.addSecs(5 * 3600);
    p.slotList = {{start, start.addSecs(1800), u"2:00 pm"_s, u"Both free"_s, true}};
    p.draft.title = u"Q4 dates"_s;
    p.draft.start = start;
    // The draft lasts 45 minutes and the slot above only 30. The tests expect 14:00 to 14:45,
    // which shows that the length comes from the draft and not from the slot.
    p.draft.end = start.addSecs(45 * 60);
    p.draft.addMeet = true;
    // The account and the calendar id together name kTeam, the calendar that the expected create
    // calls carry.
    p.draft.accountEmail = kAnn;
    p.draft.calendarId = u"team"_s;
    p.draft.guests = {u"maya.chen@acme.com"_s};
    p.draft.description = u"Launch dates"_s;
    return p;
}

// Called after a held call is answered, so that the coroutines waiting on it can run on and the
// card can change before the next check.
void turn() { QCoreApplication::processEvents(); }

}  // namespace

// Drives a real card, shell and store while the planner and the calendar writer wait for the test
// and time moves only through the world's advance(). Each test starts from fresh objects made in
// init(), and most begin with openWithPlan(), which leaves the card showing mayaPlan() and ready
// to send.
class TestFindTimeCardState : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"UTC"};
    // The expected texts, such as "Mon, Jan 6 · 2:00 – 2:45 pm", are in US English, so the
    // machine's own locale must not reach them.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<CardPlanner> m_planner;
    std::unique_ptr<World> m_world;
    std::unique_ptr<ShellState> m_shell;
    std::unique_ptr<FindTimeCardState> m_card;
    World& w() { return *m_world; }
    FindTimeCardState& card() { return *m_card; }

    // The shell asked for a card with `text`, which is shown with its plan.
    void openWithPlan(const QString& text = u"45 min with maya.chen@acme.com"_s) {
        m_shell->openFindTime(text);
        m_card = std::make_unique<FindTimeCardState>();
        m_card->setStore(w().store.get());
        m_card->setShell(m_shell.get());
        // Showing the card is what sends the plan request; the next line needs that request to be
        // pending.
        QVERIFY(!m_card->appear());
        m_planner->calls.complete(u"plan"_s, mayaPlan());
        turn();
        QVERIFY(m_card->showsSend());
    }

    // Calls the key handler the card has put in the shell, as a real key press would. False means
    // that no handler is installed or that the handler did not use the key.
    bool press(Key key) { return m_shell->findTimeKey() && m_shell->findTimeKey()(key); }

private slots:
    // The planner is made first because the world's setup takes its address.
    void init() {
        m_planner = std::make_unique<CardPlanner>();
        // The store gets a plain pointer; m_planner keeps the ownership and has to outlive the
        // world.
        m_world = std::make_unique<World>([this](StorePorts& ports) { ports.meetingPlanner = m_planner.get(); });
        m_shell = std::make_unique<ShellState>();
    }
    // Takes things down in the reverse of their use: the card points at the shell and the store,
    // and the store at the planner. A test may have dropped the card already, and resetting an
    // empty pointer does nothing.
    void cleanup() {
        m_card.reset();
        m_shell.reset();
        m_world.reset();
        m_planner.reset();
    }

    void theCardServesTheRequestOnShowAndPlansIt() {
        m_shell->openFindTime(u"coffee with maya.chen@acme.com"_s);
        const QString id = m_shell->findTime()->id.toString(QUuid::WithoutBraces);
        m_card = std::make_unique<FindTimeCardState>();
        // The shell is set before the store here and after it in openWithPlan(). The card has to
        // pick up the request in either order.
        m_card->setShell(m_shell.get());
        m_card->setStore(w().store.get());
        QCOMPARE(card().requestId(), id);
        QCOMPARE(card().model()->text(), u"coffee with maya.chen@acme.com"_s);
        card().appear();
        QCOMPARE(m_planner->calls.pending(), QStringList{u"plan coffee with maya.chen@acme.com"_s});
        QCOMPARE(card().body(), FindTimeBody::Loading);
        QCOMPARE(card().skeletonText(), u"Reading your request\u2026"_s);
        // A newer request does not change the card's.
        m_shell->openFindTime(u"other"_s);
        QCOMPARE(card().requestId(), id);
    }

    void aBlankRequestWaitsForTheUser() {
        m_shell->openFindTime(QString());
        m_card = std::make_unique<FindTimeCardState>();
        m_card->setStore(w().store.get());
        m_card->setShell(m_shell.get());
        card().appear();
        // all() is checked instead of pending(), so a request that was sent and already answered
        // would fail the test too.
        QVERIFY(m_planner->calls.all().isEmpty());
        QCOMPARE(card().body(), FindTimeBody::Suggestions);
        QCOMPARE(card().scopeText(), u"Who, how long and when, in your own words"_s);
        // The key counts as used although nothing is planned: the hint in the scope line gives way
        // to a question, and its kind becomes Message.
        QVERIFY(press(Key::Submit));
        QCOMPARE(card().scopeText(), u"Who should I find time with?"_s);
        QCOMPARE(card().scopeKind(), FindTimeScope::Message);
    }

    // Follows one send along the world's clock: "Sent" stays for 850 ms, then the card announces
    // that it is leaving, 140 ms later the request is gone from the shell, and within another 20
    // ms the undo is offered.
    void sendingShowsTheEventClosesAndOffersUndo() {
        openWithPlan();
        QCOMPARE(card().sendLabel(), u"Send invite"_s);
        QCOMPARE(card().calendarLabel(), u"team · ann@acme.com"_s);
        QSignalSpy leaving(&card(), &FindTimeCardState::leaving);
        QVERIFY(press(Key::Submit));
        QCOMPARE(card().sending(), FindTimeSend::Sending);
        QCOMPARE(w().writers.calls.pending(), QStringList{u"create "_s + kTeam + u" Q4 dates 45m guests=1 meet"_s});
        // Escape while it sends is used and changes nothing; a second send starts nothing.
        QVERIFY(press(Key::Escape));
        card().send();
        QCOMPARE(leaving.count(), 0);
        QCOMPARE(w().writers.calls.pending().size(), 1);

        w().writers.calls.complete(u"create"_s);
        turn();
        QCOMPARE(card().sending(), FindTimeSend::Sent);
        // The event is listed under the id the writer answered with, from 14:00 to 14:45.
        QCOMPARE(w().shown(), QStringList{kTeam + u"|created-1 14:00-14:45 Q4 dates"_s});
        // The new event is still marked as a pending create while the poll of its calendar,
        // checked next, is unanswered.
        QVERIFY(w().events().pendingCreates().contains(kTeam + u"|created-1"_s));
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com team"_s});

        // 849 ms and then 1 ms pin the wait at exactly 850 ms.
        w().advance(849ms);
        QCOMPARE(leaving.count(), 0);
        w().advance(1ms);
        QCOMPARE(leaving.count(), 1);
        // leaving only announces the end. The request stays in the shell for another 140 ms.
        QVERIFY(m_shell->hasFindTime());
        w().advance(140ms);
        QVERIFY(!m_shell->hasFindTime());
        // The card is gone; the offer comes after it.
        m_card.reset();
        // The offer appears after the card has been destroyed, so whatever makes it must not
        // depend on the card being alive.
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
        w().advance(20ms);
        QVERIFY(w().events().undoableCreate());
        // "Maya" is the first word of the name the plan gives for the guest's address.
        QCOMPARE(w().events().undoableCreate()->message, u"Invited Maya to Q4 dates"_s);
        QVERIFY(w().events().undoableCreate()->invitedGuests);
    }

    void aFailedSendIsSaidOnTheCard() {
        openWithPlan();
        card().setInviteTitle(u"  Launch  "_s);
        card().send();
        // The title reaches the writer without the spaces typed around it.
        QCOMPARE(w().writers.calls.pending(), QStringList{u"create "_s + kTeam + u" Launch 45m guests=1 meet"_s});
        w().writers.calls.fail(u"create"_s, APIError::http(403, u"forbidden"_s));
        turn();
        QCOMPARE(card().sending(), FindTimeSend::Idle);
        QCOMPARE(card().model()->sendError(), std::optional(u"Couldn't send: HTTP 403: forbidden"_s));
        // A refused create leaves no event behind, offers no undo and keeps the card's request
        // open, so the user can send again.
        QVERIFY(w().store->events().isEmpty());
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
        QVERIFY(m_shell->hasFindTime());
        // The next send clears the line before it starts.
        card().send();
        QCOMPARE(card().model()->sendError(), std::nullopt);
    }

    // The calendar answers after the user signed out: the card stops sending and
    // goes, showing and offering nothing.
    void aSendAnsweredAfterASignOutEndsTheCard() {
        openWithPlan();
        QSignalSpy leaving(&card(), &FindTimeCardState::leaving);
        card().send();
        QCOMPARE(card().sending(), FindTimeSend::Sending);
        // The session ends while the create is still held; the writer then answers with success,
        // not with an error.
        w().store->setSession(std::nullopt);
        w().writers.calls.complete(u"create"_s);
        turn();
        QCOMPARE(card().sending(), FindTimeSend::Idle);
        // The card leaves at once here, without the 850 ms for which a sent invitation is shown.
        QCOMPARE(leaving.count(), 1);
        w().advance(140ms);
        QVERIFY(!m_shell->hasFindTime());
        QVERIFY(w().store->events().isEmpty());
        // With the 140 ms above this makes 1140 ms, past the 1010 ms at which a normal send has
        // offered its undo.
        w().advance(1s);
        QCOMPARE(w().events().undoableCreate(), std::nullopt);
    }

    void withoutAWritableCalendarTheSendFails() {
        // The only calendar has the reader role, so the menu is empty and the plan's team calendar
        // cannot be written to either.
        w().store->setCalendars({readmodel::calendar(kAnn, u"primary"_s, u"reader"_s)});
        openWithPlan();
        QCOMPARE(card().calendarMenu(), QVariantList());
        card().send();
        turn();
        QCOMPARE(card().model()->sendError(), std::optional(u"Couldn't send: No writable calendar is connected."_s));
    }

    void editOpensTheComposerWithThePlan() {
        openWithPlan();
        // The panel is closed first, so that finding it open below proves that the edit opened it.
        m_shell->setPanelOpen(false);
        QSignalSpy leaving(&card(), &FindTimeCardState::leaving);
        QVERIFY(press(Key::Edit));
        const std::optional<EventDraft> draft = w().selection().composer();
        QVERIFY(draft);
        // mayaPlan() is built from the constant kNow, so a second call gives the same start as the
        // plan on the card.
        QCOMPARE(draft->start, mayaPlan().slotList.first().start);
        QCOMPARE(draft->calendarKey, kTeam);
        QCOMPARE(draft->title, u"Q4 dates"_s);
        QCOMPARE(draft->durationMinutes, qint64(45));
        // The draft lists bare addresses; the guest's name is added from the plan's people.
        QCOMPARE(draft->guests, (QList<GuestPick>{GuestPick{u"maya.chen@acme.com"_s, u"Maya Chen"_s, std::nullopt}}));
        QVERIFY(draft->addMeet);
        QCOMPARE(draft->notes, u"Launch dates"_s);
        QVERIFY(m_shell->panelOpen());
        QCOMPARE(leaving.count(), 1);
    }

    void tabHandsTheRequestToTheAssistant() {
        openWithPlan();
        QVERIFY(press(Key::Tab));
        // The text ends in a space, so the user can type on directly behind it.
        QCOMPARE(w().store->assistantPart()->chat()->draft(),
                 u"45 min with maya.chen@acme.com — looking at Mon, Jan 6 · 2:00 – 2:45 pm. "_s);
        QCOMPARE(m_shell->panelTab(), ShellState::PanelTab::Chat);
        QVERIFY(m_shell->panelOpen());
    }

    void aNewerCardsKeysStay() {
        openWithPlan();
        m_shell->openFindTime(u"another"_s);
        // A local card is destroyed when the test function returns, before cleanup() takes away
        // the shell and the store it points at.
        FindTimeCardState newer;
        newer.setStore(w().store.get());
        newer.setShell(m_shell.get());
        newer.appear();
        // The old card goes: the newer one's keys stay; closing the old one leaves the newer request.
        card().close();
        // 200 ms is longer than the 140 ms a closing card takes to remove its request. The shell
        // now holds a newer one, which must survive.
        w().advance(200ms);
        QVERIFY(m_shell->hasFindTime());
        card().disappear();
        QVERIFY(bool(m_shell->findTimeKey()));
        newer.disappear();
        QVERIFY(!m_shell->findTimeKey());
    }

    void aSecondCardOfOneRequestKeepsItsKeys() {
        openWithPlan();
        // The host makes the request's card again before the first one goes.
        FindTimeCardState again;
        again.setStore(w().store.get());
        again.setShell(m_shell.get());
        again.appear();
        // Both cards serve the same request, so its id cannot tell whose keys are installed. The
        // first card may remove only the keys it put there itself.
        card().disappear();
        QVERIFY(bool(m_shell->findTimeKey()));
        QVERIFY(press(Key::Submit));
        again.disappear();
        QVERIFY(!m_shell->findTimeKey());
    }
};

QTEST_GUILESS_MAIN(TestFindTimeCardState)
}  // namespace tst_FindTimeCardState
#include "tst_FindTimeCardState.moc"
