// The first run's assistant introduction: the facts of the day its answers
// are worded from (the half-hour cursor, the free stretch inside working hours,
// the first meeting, a daylight-saving day) and its texts; the script on a
// manual clock (the first appearance's timeline, suggestions during a script,
// the composer's rules, the card buttons, leaving the step).

#include "Store/AppStore.h"
#include "Support/AsyncClock.h"
#include "Support/Characters.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Onboarding/MeetPlenwick/MeetPlenwickRules.h"
#include "Views/Onboarding/MeetPlenwick/MeetPlenwickScript.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_MeetPlenwick {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace onboarding::meet;
using Role = MeetPlenwickScript::Role;
using CardState = MeetPlenwickScript::CardState;

namespace {

// Passed to every dayFacts() call here, so the expected "11:00 AM" style of the texts does not
// follow the locale of the machine that runs the tests.
const QLocale kUS(QLocale::English, QLocale::UnitedStates);

// "HH:mm" on `day` in `zone`; "+1 HH:mm" on the day after.
QDateTime wall(const QString& text, QDate day, const QTimeZone& zone) {
    // The time is read as a wall time in `zone` and returned as a UTC instant. "+1 09:00" for 4
    // March in Berlin becomes 5 March 09:00 there, which is 08:00 UTC.
    QString t = text;
    if (t.startsWith(u"+1 "_s)) {
        day = day.addDays(1);
        // Drops the three characters of "+1 ", so that only "HH:mm" reaches the time parser.
        t = t.mid(3);
    }
    return QDateTime(day, QTime::fromString(t, u"HH:mm"_s), zone).toUTC();
}

// "09:30-10:00 Standup; 11:00-12:00 " → meetings (an empty title after the times).
QList<Meeting> meetingsOf(const QString& desc, QDate day, const QTimeZone& zone) {
    QList<Meeting> out;
    // An empty description yields no parts and so an empty list, which is how the table writes a
    // day without meetings.
    for (const QString& part : desc.split(u';', Qt::SkipEmptyParts)) {
        // Trimming also takes the blank after the times of an untitled meeting. "09:00-10:00 "
        // becomes "09:00-10:00", and the section after its first space is then empty, which gives
        // the empty title.
        const QString p = part.trimmed();
        const QString times = p.section(u' ', 0, 0);
        // The title is all that follows the first space, so it may hold spaces itself; the times
        // before that space must not.
        out << Meeting{p.section(u' ', 1), wall(times.section(u'-', 0, 0), day, zone),
                       wall(times.section(u'-', 1, 1), day, zone)};
    }
    return out;
}

// The way back from wall(): an instant becomes the text the table uses, so an expected stretch is
// compared as one readable string and a failure prints wall times instead of UTC.
QString wallText(const QDateTime& t, QDate day, const QTimeZone& zone) {
    const QDateTime local = t.toTimeZone(zone);
    return (local.date() == day ? QString() : u"+1 "_s) + local.time().toString(u"HH:mm"_s);
}

// Reduces the thread to its role names in order, so one comparison checks both how many messages
// there are and which kind each one is.
QStringList roles(const MeetPlenwickScript& script) {
    QStringList out;
    for (const MeetPlenwickScript::Message& m : script.messages()) out << MeetPlenwickScript::roleName(m.role);
    return out;
}

}  // namespace

// Two halves share this class. dayFactsTable() and texts() check values computed from a given
// "now" and list of meetings; the other tests drive a MeetPlenwickScript through a manual clock.
// No state is kept in members: each script test makes its own clock and script, so the tests do
// not depend on their order.
class TestMeetPlenwick : public QObject {
    Q_OBJECT

private slots:
    void dayFactsTable_data() {
        // The column names and types must match the QFETCH lines of dayFactsTable(). Times are
        // wall times in `zone`, `slot` is the expected free stretch, and an empty `before` or
        // `first` means that there is none to name.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("meetings");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");

        const QDate tue(2025, 3, 4);
        // No meetings: the stretch starts at the cursor.
        QTest::newRow("10:14 rounds down") << "Europe/Berlin" << tue << "10:14"
                                           << ""
                                           << "10:00-18:00"
                                           << ""
                                           << "" << 0;
        // The middle of the half hour goes up: 10:14 belongs to 10:00, 10:15 already to 10:30.
        QTest::newRow("10:15 rounds up") << "Europe/Berlin" << tue << "10:15"
                                         << ""
                                         << "10:30-18:00"
                                         << ""
                                         << "" << 0;
        // A cursor before working hours is lifted to 09:00, so 07:40 does not offer an early
        // stretch.
        QTest::newRow("before nine") << "Europe/Berlin" << tue << "07:40"
                                     << ""
                                     << "09:00-18:00"
                                     << ""
                                     << "" << 0;
        // The gap from the 10:00 cursor to 10:30 is exactly 1800 seconds, and that is enough. No
        // meeting moved the start, so `before` stays empty.
        QTest::newRow("exactly 30 free") << "Europe/Berlin" << tue << "10:00"
                                         << "10:30-11:00 Sync"
                                         << "10:00-10:30"
                                         << ""
                                         << "Sync" << 1;
        // Plan moves the start to 10:01, which leaves 29 minutes before Sync. The stretch
        // therefore begins after Sync at 11:00, and Sync is the meeting it follows. Plan is still
        // running at 10:00, so it remains the first.
        QTest::newRow("29 minutes is not enough") << "Europe/Berlin" << tue << "10:00"
                                                  << "09:00-10:01 Plan; 10:30-11:00 Sync"
                                                  << "11:00-18:00"
                                                  << "Sync"
                                                  << "Plan" << 2;
        // Short ends at 09:45 but must not pull the start back from 10:30, where Long ended. The
        // 15 minutes up to Late are too few, so the stretch begins at 11:00.
        QTest::newRow("overlaps take the latest end") << "Europe/Berlin" << tue << "09:00"
                                                      << "09:00-10:30 Long; 09:15-09:45 Short; 10:45-11:00 Late"
                                                      << "11:00-18:00"
                                                      << "Late"
                                                      << "Long" << 3;
        // Early ends exactly at the cursor, so it neither moves the start nor is named in
        // `before`. Ending at "now" also counts as over, which makes Lunch the first meeting.
        QTest::newRow("ending at the scan moves nothing") << "Europe/Berlin" << tue << "10:00"
                                                          << "09:00-10:00 Early; 11:00-12:00 Lunch"
                                                          << "10:00-11:00"
                                                          << ""
                                                          << "Lunch" << 2;
        // Ignored for the stretch only: Drinks is still counted and still named as the first
        // meeting.
        QTest::newRow("a meeting from 18:00 is ignored") << "Europe/Berlin" << tue << "17:30"
                                                         << "18:00-19:00 Drinks"
                                                         << "17:30-18:00"
                                                         << ""
                                                         << "Drinks" << 1;
        // The scan lands on 18:30, after the end of work, so the answer is the next day's first
        // half hour. `before` is empty there, although Offsite was what used up the day.
        QTest::newRow("one past work end pushes the scan") << "Europe/Berlin" << tue << "16:00"
                                                           << "16:00-18:30 Offsite"
                                                           << "+1 09:00-+1 09:30"
                                                           << ""
                                                           << "Offsite" << 1;
        // From 17:31 to 18:00 is 29 minutes, one short of the minimum, so this also falls over to
        // the next morning.
        QTest::newRow("scan at 17:31 has no room") << "Europe/Berlin" << tue << "17:00"
                                                   << "16:30-17:31 Wrap"
                                                   << "+1 09:00-+1 09:30"
                                                   << ""
                                                   << "Wrap" << 1;
        // Rounding alone can use up the day: 17:50 goes to 18:00, where nothing is left, even
        // without a meeting.
        QTest::newRow("17:50 rounds past work end") << "Europe/Berlin" << tue << "17:50"
                                                    << ""
                                                    << "+1 09:00-+1 09:30"
                                                    << ""
                                                    << "" << 0;
        QTest::newRow("untitled before the stretch") << "Europe/Berlin" << tue << "09:00"
                                                     << "09:00-10:00 "
                                                     << "10:00-18:00"
                                                     << ""
                                                     << "your first meeting" << 1;
        // At 11:10 Done is over and Now is running, so Now is the first. The count still covers
        // all three, the finished one included.
        QTest::newRow("first names the one not yet over") << "Europe/Berlin" << tue << "11:10"
                                                          << "09:00-09:30 Done; 11:00-11:30 Now; 14:00-15:00 Later"
                                                          << "11:30-14:00"
                                                          << "Now"
                                                          << "Now" << 3;
        // With no meeting left to come, `first` falls back to the earliest of the day, and the
        // stretch runs from the cursor to the end of work.
        QTest::newRow("all over: the day's first") << "Europe/Berlin" << tue << "16:00"
                                                   << "09:00-09:30 Early; 10:00-11:00 Mid"
                                                   << "16:00-18:00"
                                                   << ""
                                                   << "Early" << 2;
        // Berlin springs forward at 02:00 that Sunday: 10:14 still rounds to 10:00 on the wall.
        QTest::newRow("daylight-saving day") << "Europe/Berlin" << QDate(2025, 3, 30) << "10:14"
                                             << ""
                                             << "10:00-18:00"
                                             << ""
                                             << "" << 0;
        // 13:50 in New York is 18:50 UTC on this day. Working hours measured in UTC would already
        // be over; measured in the given zone, the cursor is 14:00 and Review moves it to 15:00.
        QTest::newRow("another zone") << "America/New_York" << tue << "13:50"
                                      << "14:00-15:00 Review"
                                      << "15:00-18:00"
                                      << "Review"
                                      << "Review" << 1;
    }
    void dayFactsTable() {
        QFETCH(QString, zone);
        QFETCH(QDate, day);
        QFETCH(QString, now);
        QFETCH(QString, meetings);
        QFETCH(QString, slot);
        QFETCH(QString, before);
        QFETCH(QString, first);
        QFETCH(int, count);
        const QTimeZone tz(zone.toUtf8());
        // A zone unknown to the system's time zone data stops the row here, before its times could
        // give misleading differences.
        QVERIFY(tz.isValid());
        const DayFacts facts = dayFacts(meetingsOf(meetings, day, tz), wall(now, day, tz), tz, kUS);
        QCOMPARE(wallText(facts.slotStart, day, tz) + u'-' + wallText(facts.slotEnd, day, tz), slot);
        // A missing `before` is compared as an empty string, to match the empty cells of the
        // table.
        QCOMPARE(facts.before.value_or(QString()), before);
        QCOMPARE(facts.first ? facts.first->title : QString(), first);
        QCOMPARE(facts.meetings, count);
        // Holds for every row, whatever its meetings: the stretch handed out is never shorter than
        // half an hour, also when it lies on the next day.
        QVERIFY(facts.slotStart.secsTo(facts.slotEnd) >= 1800);
    }

    void texts() {
        const QTimeZone tz("Europe/Berlin");
        const QDate day(2025, 3, 4);
        // 09:05 rounds to 09:00, Standup moves the start to 10:00, the 15 minutes before Sync are
        // too few, and Sync moves it to 11:00. Lunch closes the stretch at 12:00.
        DayFacts facts = dayFacts(meetingsOf(u"09:00-10:00 Standup; 10:15-11:00 Sync; 12:00-13:00 Lunch"_s, day, tz),
                                  wall(u"09:05"_s, day, tz), tz, kUS);
        // The stretch is an hour long, but the answer holds only its first 30 minutes. "right
        // after Sync" comes from `before`.
        QCOMPARE(facts.focusAnswer(),
                 u"Found one \u2014 11:00 AM \u2013 11:30 AM is clear, right after Sync. "
                 u"I\u2019ve held it."_s);
        QCOMPARE(facts.overview(),
                 u"3 meetings, starting with Standup at 9:00 AM. Your next clear stretch starts "
                 u"at 11:00 AM \u2014 a good spot for anything that needs real focus."_s);
        QCOMPARE(appliedDetail(facts), u"Hold 11:00 AM \u2013 11:30 AM for focus \u00b7 just for you"_s);
        // The slot text is cut at the stretch's end.
        QCOMPARE(facts.slotText(120), u"11:00 AM \u2013 12:00 PM"_s);

        // One meeting takes the singular.
        facts = dayFacts(meetingsOf(u"09:00-10:00 Standup"_s, day, tz), wall(u"09:05"_s, day, tz), tz, kUS);
        QVERIFY(facts.overview().startsWith(u"1 meeting, starting with Standup"_s));

        // Signed out or a free day: the wording without meetings.
        facts = dayFacts({}, wall(u"17:50"_s, day, tz), tz, kUS);
        QCOMPARE(facts.overview(),
                 u"Nothing on your calendar today yet \u2014 once it syncs I\u2019ll walk you "
                 u"through it. Your clearest stretch starts at 9:00 AM."_s);
        // Without a `before` the "right after" part is left out and the sentence closes at "is
        // clear".
        QCOMPARE(facts.focusAnswer(), u"Found one \u2014 9:00 AM \u2013 9:30 AM is clear. I\u2019ve held it."_s);
    }

    // Appearing plays the focus suggestion: the question at once, the dots
    // after 0.35 s, the reply at 1.0 s growing two characters every 14 ms, the
    // card 0.2 s after the last one. The chips keep the other two.
    void firstAppearance() {
        // Declared before the script, which is given its address, so the clock is destroyed after
        // it.
        async::ManualClock clock;
        MeetPlenwickScript script;
        script.setClock(&clock);
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        script.appear();
        // The question is there as soon as appear() returns, before the clock has moved.
        QCOMPARE(roles(script), QStringList{u"user"_s});
        QCOMPARE(script.messages().first().text, u"Find 30 min to focus"_s);
        QCOMPARE(script.prompts(), (QStringList{u"What\u2019s my day like?"_s, u"Reply to Sam"_s}));
        QVERIFY(script.running());
        QCOMPARE(haptics.count(), 1);

        // Each pause is checked from both sides: one millisecond early nothing has changed, and at
        // the exact time the next message is there. The steps add up to 350 ms for the dots and
        // 1000 ms for the reply.
        clock.advance(349ms);
        QCOMPARE(roles(script), QStringList{u"user"_s});
        clock.advance(1ms);
        QCOMPARE(roles(script), (QStringList{u"user"_s, u"typing"_s}));
        clock.advance(649ms);
        QCOMPARE(roles(script).last(), u"typing"_s);
        clock.advance(1ms);
        // The reply takes the place of the typing dots, so the thread still has two messages.
        QCOMPARE(roles(script), (QStringList{u"user"_s, u"plenwick"_s}));
        const MeetPlenwickScript::Message& reply = script.messages().last();
        QCOMPARE(reply.shown, 0);
        QVERIFY(reply.text.startsWith(u"Found one"_s));
        clock.advance(14ms);
        QCOMPARE(script.messages().last().shown, 2);
        // The row model must follow the message: with two characters shown, the view gets "Fo" and
        // not the whole text.
        QCOMPARE(script.messageRows()->rows().last().item.value<MeetMessageRow>().shownText, u"Fo"_s);

        const int count = int(Characters::count(reply.text));
        // Two characters a tick need (count + 1) / 2 ticks, rounded up for an odd count, and one
        // tick has already passed. For 51 characters that is 26 ticks, so 25 are left and the
        // clock moves 350 ms.
        const auto reveal = std::chrono::milliseconds(((count + 1) / 2 - 1) * 14);
        clock.advance(reveal);
        QCOMPARE(script.messages().last().shown, count);
        clock.advance(199ms);
        QCOMPARE(roles(script).size(), 2);
        clock.advance(1ms);
        QCOMPARE(roles(script), (QStringList{u"user"_s, u"plenwick"_s, u"applied"_s}));
        QCOMPARE(script.messages().last().text, u"Added to your calendar"_s);
        QVERIFY(script.messages().last().detail.startsWith(u"Hold "_s));
        // QTRY_VERIFY runs the event loop while it waits, so the script may finish a little after
        // the clock's last step.
        QTRY_VERIFY(!script.running());

        // Appearing again with a thread plays nothing.
        script.appear();
        QCOMPARE(roles(script).size(), 3);
        QVERIFY(!script.running());
    }

    // While a script runs a chip does nothing and stays, and sent text is dropped
    // (a suggestion's text too); a straight apostrophe is not the suggestion;
    // the focus text with spaces around plays again after its chip is gone.
    void composer() {
        async::ManualClock clock;
        MeetPlenwickScript script;
        script.setClock(&clock);
        script.appear();
        script.ask(u"Reply to Sam"_s, 0.3);
        QCOMPARE(script.prompts().size(), 2);
        script.setDraft(u"hello"_s);
        script.send();
        // The composer is emptied even though the text was dropped.
        QCOMPARE(script.draft(), QString());
        QCOMPARE(roles(script), QStringList{u"user"_s});
        script.setDraft(u"What\u2019s my day like?"_s);
        script.send();
        QCOMPARE(roles(script), QStringList{u"user"_s});
        QCOMPARE(script.prompts().size(), 2);
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        // Also the index at which the next sent message will stand.
        const qsizetype settled = script.messages().size();

        // Blank text is kept and sends nothing.
        script.setDraft(u"  \t "_s);
        QVERIFY(!script.canSend());
        script.send();
        QCOMPARE(script.draft(), u"  \t "_s);
        QCOMPARE(script.messages().size(), settled);

        script.setDraft(u"What's my day like?"_s);
        QVERIFY(script.canSend());
        script.send();
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        QCOMPARE(script.messages().at(settled).text, u"What's my day like?"_s);
        // Only the exact wording of a suggestion gets its own answer. Other text gets the fallback
        // and uses up no chip, so both are still there.
        QCOMPARE(script.messages().last().text, fallbackReply());
        QCOMPARE(script.prompts().size(), 2);

        // The spaces and line breaks are ignored in the match, so this ends in a second applied
        // card and not in the fallback reply.
        script.setDraft(u"\n  Find 30 min to focus  \n"_s);
        script.send();
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        QCOMPARE(script.messages().last().role, Role::applied);
        // Two applied cards: only the later is the latest.
        int latest = 0;
        for (const KeyedListModel::Row& r : script.messageRows()->rows())
            if (r.item.value<MeetMessageRow>().isLatest) {
                ++latest;
                QCOMPARE(r.key, script.messages().last().id);
            }
        QCOMPARE(latest, 1);
    }

    // Undo and Redo on the hold; Accept, Decline and Undo on the draft; Edit
    // puts the draft into the composer and asks for its focus.
    void cards() {
        async::ManualClock clock;
        MeetPlenwickScript script;
        script.setClock(&clock);
        script.appear();
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        const QString hold = script.messages().last().id;
        // A card has no recorded state until one of its buttons is used.
        QVERIFY(!script.hasCardState(hold));
        QSignalSpy haptics(&Haptics::shared(), &Haptics::performed);
        script.toggleApplied(hold);
        QCOMPARE(script.cardState(hold), CardState::undone);
        script.toggleApplied(hold);
        QCOMPARE(script.cardState(hold), CardState::open);
        QCOMPARE(haptics.count(), 2);

        script.ask(u"Reply to Sam"_s, 0.3);
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        // A copy, so its id and texts stay usable when send() below makes the thread longer.
        const MeetPlenwickScript::Message draft = script.messages().last();
        QCOMPARE(draft.role, Role::proposal);
        QCOMPARE(draft.text, samDraft());
        QCOMPARE(draft.detail, u"Reply to Sam in #design"_s);
        // Clears what the script itself played, so the first entry afterwards belongs to accept().
        haptics.clear();
        script.accept(draft.id);
        QCOMPARE(script.cardState(draft.id), CardState::accepted);
        QCOMPARE(haptics.takeFirst().first().toString(), u"levelChange"_s);
        // Undo leads back to open from either answer, accepted here and declined below.
        script.undo(draft.id);
        QCOMPARE(script.cardState(draft.id), CardState::open);
        script.decline(draft.id);
        QCOMPARE(script.cardState(draft.id), CardState::declined);
        script.undo(draft.id);
        QCOMPARE(script.cardState(draft.id), CardState::open);

        QSignalSpy focus(&script, &MeetPlenwickScript::focusRequested);
        haptics.clear();
        // Edit replaces whatever was being typed; it does not add to it.
        script.setDraft(u"something else"_s);
        script.edit(draft.id);
        QCOMPARE(script.draft(), samDraft());
        QCOMPARE(focus.count(), 1);
        QCOMPARE(haptics.count(), 0);
        // Editing is no answer to the proposal, so its card stays open.
        QCOMPARE(script.cardState(draft.id), CardState::open);
        // Sent, the edited draft gets the fallback reply.
        script.send();
        clock.advance(10s);
        QTRY_VERIFY(!script.running());
        QCOMPARE(script.messages().last().text, fallbackReply());
    }

    // Leaving the step stops the script at its pause: the typing dots stay and
    // no reply or card follows.
    void leaving() {
        async::ManualClock clock;
        MeetPlenwickScript script;
        script.setClock(&clock);
        script.appear();
        // Between the dots at 350 ms and the reply at 1000 ms, so the script is stopped in the
        // middle of a pause.
        clock.advance(400ms);
        QCOMPARE(roles(script), (QStringList{u"user"_s, u"typing"_s}));
        script.disappear();
        QTRY_VERIFY(!script.running());
        // Far beyond the time of the reply and the card, so either would have shown up by now if
        // the pause had only been delayed.
        clock.advance(10s);
        QCOMPARE(roles(script), (QStringList{u"user"_s, u"typing"_s}));
        // The interrupted pause must also take its timer off the clock, not merely ignore it when
        // it fires.
        QCOMPARE(clock.pendingTimers(), 0);
    }
};

// Provides the application object whose event loop the QTRY waits depend on, and runs the private
// slots as tests.
QTEST_MAIN(TestMeetPlenwick)
}  // namespace tst_MeetPlenwick
#include "tst_MeetPlenwick.moc"
