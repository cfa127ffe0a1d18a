// Answers to invitations: what one answer changes on screen, the decline
// question, what a failed write takes back (and what it must leave alone),
// and the occurrences of a series answered one by one afterwards.

#include "WritesWorld.h"

#include "AsyncTest.h"

#include "Store/AppStore.h"
#include "Support/DebugLog.h"

#include <QTest>

namespace tst_EventReplies {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

// An invitation from Cat, unanswered, `days` after today at 10:00 for half an hour.
CalendarEvent invitation(const QString& calendarKey, const QString& eventId, int days = 1) {
    // One hour after kNow on the chosen day. Negative days give a meeting that is already over: -1
    // is yesterday, 10:00 to 10:30.
    const QDateTime start = kNow.addDays(days).addSecs(3600);
    CalendarEvent e = readmodel::event(calendarKey + u'|' + eventId, u"Weekly"_s, start, start.addSecs(1800));
    // The user's answer is held twice, on their own attendee and in myResponse. Both start as
    // needsAction so that a reply which updates only one of them shows up in answers().
    Attendee me = person(e.accountEmail, true);
    me.responseStatus = u"needsAction"_s;
    e.attendees = {me, person(u"cat@acme.com"_s, false, true)};
    e.organizer = person(u"cat@acme.com"_s, false, true);
    e.myResponse = u"needsAction"_s;
    return e;
}

// The occurrence of the weekly series `weeks` weeks on.
CalendarEvent weekly(const QString& calendarKey, int weeks) {
    // Uses the same day offset as the invitation below, so the date in the id agrees with the
    // start: week 0 is tomorrow, week 1 eight days on, week -1 six days ago. The part before the
    // underscore is what the occurrences share as their series.
    const QDate day = kNow.date().addDays(1 + 7 * weeks);
    return invitation(calendarKey, u"weekly_"_s + day.toString(u"yyyyMMdd"_s) + u"T100000Z"_s, 1 + 7 * weeks);
}

// "<event id> <my answer>/<my attendee's answer>" per event.
QStringList answers(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) {
        // Stays empty when no attendee is the user, while a missing myResponse prints as "-". An
        // accepted event reads "<id> accepted/accepted"; differing halves mean the two copies have
        // come apart.
        QString self;
        for (const Attendee& a : e.attendees)
            if (a.isSelf) self = a.responseStatus;
        out << e.id + u' ' + e.myResponse.value_or(u"-"_s) + u'/' + self;
    }
    return out;
}

QStringList ids(const QList<CalendarEvent>& events) { return readmodel::ids(events); }

}  // namespace

// respond() changes the screen before the writer has answered, then waits for the write. Tests
// keep the returned task and decide when and how the write ends, which also lets two answers
// overlap.
class TestEventReplies : public QObject {
    Q_OBJECT

    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    // A fresh world for each test and data row, so kept declines, notices and pending replies
    // start out empty.
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void anAnswerShowsOnItsSeriesInItsCalendarOnly() {
        // Four invitations to tell the scope apart: two share series and calendar, one shares only
        // the series, and one has no series at all. Answering the second must reach the first and
        // neither of the others.
        const CalendarEvent first = weekly(kPrimary, 0);
        const CalendarEvent second = weekly(kPrimary, 1);
        // The same series in another of Ann's calendars is another invitation.
        const CalendarEvent elsewhere = weekly(kTeam, 0);
        const CalendarEvent single = invitation(kPrimary, u"solo"_s);
        w().store->setEvents({first, second, elsewhere, single});

        // The task is kept but not run to its end: all that is checked below is in place as soon
        // as respond() returns.
        auto answer = w().events().respond(second, u"tentative"_s);
        QCOMPARE(
            answers(w().store->events()),
            (QStringList{first.id + u" tentative/tentative"_s, second.id + u" tentative/tentative"_s,
                         elsewhere.id + u" needsAction/needsAction"_s, single.id + u" needsAction/needsAction"_s}));
        QCOMPARE(w().notifications.calls, (QStringList{u"clear "_s + first.id, u"clear "_s + second.id}));
        // The key drops the occurrence's date, so both occurrences find the same pending reply,
        // and a later answer to either one replaces it.
        QCOMPARE(w().store->pendingReplies().keys(), QStringList{kPrimary + u"|weekly"_s});
        QCOMPARE(w().store->pendingReplies().value(kPrimary + u"|weekly"_s).status, u"tentative"_s);
        // Written once, for the series, with the occurrence as answered.
        QCOMPARE(w().writers.calls.pending(), QStringList{u"respond "_s + second.id + u" tentative"_s});
    }

    void aSingleEventAnswersAloneWithoutAStragglerPass() {
        const CalendarEvent single = invitation(kPrimary, u"solo"_s);
        const CalendarEvent other = invitation(kPrimary, u"other"_s);
        w().store->setEvents({single, other});
        // The feed holds both events unanswered. Publishing from it would undo the answer on
        // screen if the pending reply were not laid over it.
        w().feed.setMirror({single, other}, World::calendars());
        auto answer = w().events().respond(single, u"accepted"_s);
        // The write is answered first, as the poll follows a write that went through.
        w().writers.calls.complete();
        w().poller.calls.complete();
        asynctest::run(std::move(answer));
        // The full list of calls shows that no "respond occurrence" was sent: an event without a
        // series has no others to follow up.
        QCOMPARE(w().writers.calls.all(), QStringList{u"respond "_s + single.id + u" accepted"_s});
        QCOMPARE(w().poller.calls.all(), QStringList{u"poll google ann@acme.com primary"_s});
        // Published from the feed, which has not read the answer yet: the pending reply keeps it.
        QCOMPARE(answers(w().store->events()),
                 (QStringList{other.id + u" needsAction/needsAction"_s, single.id + u" accepted/accepted"_s}));
    }

    // The notices of the answered invitations are read; another invitation's stays new.
    void anAnswerReadsItsInvitationsNotices() {
        const CalendarEvent first = weekly(kPrimary, 0);
        const CalendarEvent second = weekly(kPrimary, 1);
        const CalendarEvent single = invitation(kPrimary, u"solo"_s);
        w().store->setEvents({first, second, single});
        const auto notice = [](const CalendarEvent& e, Notice::Kind kind = Notice::Kind::invite) {
            Notice n;
            n.id = QUuid::createUuid();
            n.kind = kind;
            n.title = u"Invitation: "_s + e.title;
            n.eventID = e.id;
            return n;
        };
        // The second occurrence is the one answered. The first one's invite is read because it
        // belongs to the same series, solo's stays new, and the last notice stays new although it
        // is about the answered event, as it is no invitation.
        const QList<Notice> notices{notice(first), notice(single), notice(second, Notice::Kind::newTask)};
        w().store->setNotices(notices);

        auto answer = w().events().respond(second, u"accepted"_s);
        QList<bool> read;
        for (const Notice& n : w().store->notices()) read << n.isRead;
        QCOMPARE(read, (QList<bool>{true, false, false}));
    }

    // The event is not in the store, so respond() ends before it writes or records a reply. The
    // task can be run at once, with no call to complete.
    void anAnswerToAnEventNotShownDoesNothing() {
        asynctest::run(w().events().respond(invitation(kPrimary, u"gone"_s), u"accepted"_s));
        QCOMPARE(w().writers.calls.all(), QStringList());
        QVERIFY(w().store->pendingReplies().isEmpty());
        QCOMPARE(w().store->lastError(), std::nullopt);
    }

    // ---- declining ----------------------------------------------------------------------------------

    void theDeclineQuestion_data() {
        QTest::addColumn<bool>("showDeclined");
        QTest::addColumn<int>("days");        // from today to the meeting; negative: over
        QTest::addColumn<QString>("choice");  // "keep", "remove", or "" without a question
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("kept");

        // Keeping a declined event means storing its id in the settings; without that it is
        // hidden, as declined events are not shown here.
        QTest::newRow("a coming meeting asks; keep it") << false << 1 << "keep" << true << true << true;
        QTest::newRow("a coming meeting asks; remove it") << false << 1 << "remove" << true << false << false;
        QTest::newRow("a meeting that is over leaves at once") << false << -1 << "" << false << false << false;
        // The event is visible through the setting alone, so its id is not added to the kept ones.
        QTest::newRow("with declined events shown nothing is asked") << true << 1 << "" << false << true << false;
    }

    void theDeclineQuestion() {
        QFETCH(bool, showDeclined);
        QFETCH(int, days);
        QFETCH(QString, choice);
        AppSettings settings = w().store->settings();
        settings.showDeclinedEvents = showDeclined;
        w().store->setSettings(settings);
        const CalendarEvent event = invitation(kPrimary, u"solo"_s, days);
        w().store->setEvents({event});

        auto answer = w().events().respond(event, u"declined"_s);
        // The question is there as soon as respond() returns; it does not wait for the write.
        QTEST(w().events().declinePrompt().has_value(), "asked");
        // Only the first two rows come in here. The others have no question open, and their
        // outcome must be reached without resolveDecline().
        if (w().events().declinePrompt()) {
            // The event stays on the calendar while the question is open.
            QCOMPARE(ids(w().events().visibleEvents()), QStringList{event.id});
            QCOMPARE(w().events().declinePrompt()->myResponse, std::optional(u"declined"_s));
            // "keep" passes true and "remove" false; either way the question has to be closed
            // afterwards.
            w().events().resolveDecline(choice == u"keep");
            QCOMPARE(w().events().declinePrompt(), std::nullopt);
        }
        QTEST(!w().events().visibleEvents().isEmpty(), "visible");
        QTEST(w().store->settings().keptDeclinedEventIDs.contains(event.id), "kept");
    }

    void anotherAnswerForgetsAKeptDecline() {
        const CalendarEvent event = invitation(kPrimary, u"solo"_s);
        AppSettings settings = w().store->settings();
        // The second id belongs to no event shown. It proves that only the answered event's id is
        // taken out and the set is not simply emptied.
        settings.keptDeclinedEventIDs = {event.id, u"other"_s};
        w().store->setSettings(settings);
        w().store->setEvents({event});
        // An answer other than declined ends the reason for keeping the id. Left in, a later
        // decline would count as already kept.
        auto answer = w().events().respond(event, u"accepted"_s);
        QCOMPARE(w().store->settings().keptDeclinedEventIDs, QSet<QString>{u"other"_s});
        // No question open: answering one is nothing.
        w().events().resolveDecline(true);
        QCOMPARE(w().store->settings().keptDeclinedEventIDs, QSet<QString>{u"other"_s});
    }

    // ---- failures ------------------------------------------------------------------------------------

    void aFailedAnswerShowsTheEarlierOnesAgain() {
        const CalendarEvent first = weekly(kPrimary, 0);
        CalendarEvent second = weekly(kPrimary, 1);
        // The occurrences start with different answers, needsAction and tentative. Declining the
        // series overwrites both, so the failure has to give each its own answer back and not one
        // value for the whole series.
        second.myResponse = u"tentative"_s;
        w().store->setEvents({first, second});
        auto answer = w().events().respond(first, u"declined"_s);
        w().writers.calls.fail(u"respond"_s, APIError::http(403, u"not allowed"_s));
        asynctest::run(std::move(answer));
        // Compares whole events, so the attendees' answers must be restored along with myResponse.
        QCOMPARE(w().store->events(), (QList{first, second}));
        QVERIFY(w().store->pendingReplies().isEmpty());
        QCOMPARE(w().error(), u"Couldn't update RSVP: HTTP 403: not allowed"_s);
        // The question opened for the decline stays for the user to close.
        QVERIFY(w().events().declinePrompt());
        // A refused write changed nothing at the service, so no poll follows.
        QCOMPARE(w().poller.calls.all(), QStringList());
    }

    void aLateFailureLeavesANewerAnswerAlone_data() {
        QTest::addColumn<bool>("newerLands");  // before the older one fails
        QTest::newRow("the newer answer already landed") << true;
        QTest::newRow("the newer answer still on its way") << false;
    }

    void aLateFailureLeavesANewerAnswerAlone() {
        QFETCH(bool, newerLands);
        const CalendarEvent event = invitation(kPrimary, u"solo"_s);
        w().store->setEvents({event});
        auto older = w().events().respond(event, u"accepted"_s);
        // The second answer starts from the event as shown now, already accepted. Both writes are
        // then open for one reply key, and only the newer may decide what is shown.
        auto newer = w().events().respond(*w().find(event.id), u"declined"_s);
        if (newerLands) w().writers.calls.complete(u"respond "_s + event.id + u" declined"_s);
        // Names the answer as well, because both writes may still be pending. On this failure the
        // older task must see that the pending reply is now "declined" and leave it, or the event
        // would fall back to needsAction.
        w().writers.calls.fail(u"respond "_s + event.id + u" accepted"_s, APIError::http(500, u"down"_s));
        asynctest::run(std::move(older));

        QCOMPARE(answers(w().store->events()), QStringList{event.id + u" declined/declined"_s});
        // The reply is still pending even in the row where its write landed, as no poll has been
        // completed yet.
        QCOMPARE(w().store->pendingReplies().value(CalendarEvents::replyKey(event)).status, u"declined"_s);
        // The older failure is still reported, though it takes nothing back on screen.
        QCOMPARE(w().error(), u"Couldn't update RSVP: HTTP 500: down"_s);
        if (!newerLands) {
            // And when the newer one fails in turn, the feed's answer shows again.
            w().writers.calls.fail(u"respond"_s, APIError::http(500, u"down"_s));
            asynctest::run(std::move(newer));
            QVERIFY(w().store->pendingReplies().isEmpty());
        }
    }

    // ---- the occurrences left behind ---------------------------------------------------------------------

    void aSeriesAnswerFollowsUpItsStragglersOneByOne() {
        // The service answered the series but left 30 occurrences with their old answer,
        // and one that is over.
        QList<CalendarEvent> mirror;
        // 32 occurrences, with week w at index w + 1: index 0 is over, index 1 is tomorrow's,
        // index 31 the last.
        for (int week = -1; week <= 30; ++week) mirror.append(weekly(kPrimary, week));
        CalendarEvent answered = mirror.at(1);
        // Only weeks 0 to 3 are on screen, and they are taken before the mirror is changed, so
        // they are still unanswered. The follow-up has to find its occurrences in the feed's
        // mirror, well beyond these four.
        w().store->setEvents(mirror.mid(1, 4));
        answered.myResponse = u"accepted"_s;
        // From here the mirror has week 0 accepted. Of the 32, leaving out this one and the one
        // that is over gives the 30 stragglers named in the log.
        mirror[1] = answered;
        w().feed.setMirror(mirror, World::calendars());

        auto answer = w().events().respond(w().store->events().first(), u"accepted"_s);
        w().writers.calls.complete(u"respond "_s + answered.id);
        w().poller.calls.complete();
        // The first follow-up is sent some steps after the poll is completed, so the test waits
        // for it to appear before the loop reads the pending calls.
        QVERIFY(settle([&] { return !w().writers.calls.pending().isEmpty(); }));

        // Strictly one after another, the soonest first, at most 26; a refusal is skipped.
        for (int i = 0; i < 26; ++i) {
            // Index 2 is week 1, the soonest straggler; the last round, i = 25, answers index 27,
            // which is week 26. Weeks 27 to 30 are left out by the limit.
            const QString expected = u"respond occurrence "_s + mirror.at(2 + i).eventId + u" accepted"_s;
            // Exactly one call may be pending: the next is sent only when the one before has
            // ended.
            QCOMPARE(w().writers.calls.pending(), QStringList{expected});
            // Round 3 refuses index 5. The rounds after it prove that the pass goes on, and the
            // log line at the end names the same index.
            if (i == 3) w().writers.calls.fail(expected, APIError::http(400, u"changed on its own"_s));
            else w().writers.calls.complete(expected);
        }
        // After 26 no further one is sent, though four stragglers remain.
        QCOMPARE(w().writers.calls.pending(), QStringList());
        // A second poll closes the pass, so the calendar picks up the occurrences answered one by
        // one.
        QCOMPARE(w().poller.calls.pending(), QStringList{u"poll google ann@acme.com primary"_s});
        w().poller.calls.complete();
        asynctest::run(std::move(answer));
        // One write for the series and 26 for occurrences; the refused one counts and is not tried
        // again.
        QCOMPARE(w().writers.calls.all().size(), 1 + 26);
        QCOMPARE(w().feed.pulls(), 2);
        // A refused occurrence goes to the log only, as the answer to the series itself went
        // through.
        QCOMPARE(w().store->lastError(), std::nullopt);
        // Waits for the line, as it may reach the log late, and compares only its end, so anything
        // put in front of the message does not matter.
        const auto logged = [](const QString& line) {
            return settle([&] {
                const QStringList lines = DebugLog::shared().lines();
                return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.endsWith(line); });
            });
        };
        // The log counts all the stragglers found, 30, not the 26 that are answered.
        QVERIFY(logged(u"RSVP: answering 30 occurrence(s) of Weekly one by one"_s));
        QVERIFY(logged(u"RSVP: occurrence "_s + mirror.at(5).eventId + u" refused: HTTP 400: changed on its own"_s));
    }
};

QTEST_GUILESS_MAIN(TestEventReplies)
}  // namespace tst_EventReplies
#include "tst_EventReplies.moc"
