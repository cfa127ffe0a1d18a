// The palette's people, event and task searches and its day words, over a small
// world of Ana's (Tuesday 14 January 2025, 10:12, New York, en_US).

#include "PaletteTestWorld.h"
#include "Views/Main/Shell/CommandPalette/PaletteFormat.h"
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QTest>

namespace tst_PaletteSearch {
using namespace Qt::StringLiterals;
using namespace palettetest;

namespace {

// Keeps the order of the rows, so one comparison with a list of names checks which rows were
// found, their ranking and their number.
QStringList titles(const QList<Item>& items) {
    QStringList out;
    for (const Item& item : items) out << item.title;
    return out;
}

// A test that fetches a column named details or titles hides this helper, so it calls it with the
// namespace in front.
QStringList details(const QList<Item>& items) {
    QStringList out;
    for (const Item& item : items) out << item.detail;
    return out;
}

// Meetings with `guest`, one a day at 9:00 from `firstDay` on.
void meet(World& w, const Attendee& guest, int count, const QString& firstDay = u"2025-01-02"_s) {
    // Each meeting falls on a day of its own: a count of 9 from the default day gives January 2 to
    // 10, all over before the world's clock. A larger count can reach days still ahead, and the
    // person's detail would then name a next meeting.
    const QDate day = QDate::fromString(firstDay, u"yyyy-MM-dd"_s);
    for (int i = 0; i < count; ++i)
        w.addEvent(u"Catch-up"_s, day.addDays(i).toString(u"yyyy-MM-dd"_s) + u" 09:00"_s, 30, {guest});
}

}  // namespace

// The searching tests each build their own World, so events, tasks and recorded actions do not
// carry over from one test to the next. What they share is the optional below, renewed around each
// run.
class TestPaletteSearch : public QObject {
    Q_OBJECT

    std::optional<WrittenIn> m_writtenIn;

private slots:
    // Qt Test calls this before each test function and again before each data row, and cleanup
    // after it, so no row starts with the object of the row before.
    void init() { m_writtenIn.emplace(); }
    void cleanup() { m_writtenIn.reset(); }

    // The quick letter check tells a digit from a letter, and never turns away
    // a text that holds the needle.
    void letterMaskKeepsLettersAndDigitsApart() {
        // Both masks carry the top bit, so the two may share that bit and no other. A digit that
        // also shared a letter's bit would make the check let through texts that cannot match.
        const quint64 top = quint64(1) << 63;
        QCOMPARE(pw::PaletteIndex::letterMask(u"q"_s) & pw::PaletteIndex::letterMask(u"1"_s), top);
        for (const QString& text : {u"quarterly plan 2025"_s, u"café ☕ über"_s, u"a-b_c.d@e"_s}) {
            const quint64 whole = pw::PaletteIndex::letterMask(text);
            // Tries each non-empty piece of the text as a needle; "a-b_c.d@e" has 9 characters and
            // so gives 45 pieces.
            for (qsizetype from = 0; from < text.size(); ++from)
                for (qsizetype length = 1; from + length <= text.size(); ++length) {
                    // The needle's bits must be a subset of the text's. A bit missing from the
                    // whole would turn away a text that does hold the needle, while a surplus bit
                    // costs no more than a full comparison.
                    const quint64 needle = pw::PaletteIndex::letterMask(text.mid(from, length));
                    QCOMPARE(whole & needle, needle);
                }
        }
    }

    // ---- people ----

    void peopleRankByMeetingsThenName() {
        // The counts are 4, 9, 4 and 1. Ana Ruiz leads with 9, and the two with 4 are settled by
        // name, since ana mills was added before Ana Lopez yet comes after her. Anahí Cruz, with a
        // single meeting, would be fourth and falls to the limit.
        World w;
        meet(w, person(u"ana.mills@example.com"_s, u"ana mills"_s), 4);
        meet(w, person(u"ana.ruiz@example.com"_s, u"Ana Ruiz"_s), 9);
        meet(w, person(u"ana.lopez@example.com"_s, u"Ana Lopez"_s), 4);
        meet(w, person(u"anahi@example.com"_s, u"Anahí Cruz"_s), 1);
        const QList<Item> rows = w.rules().personResults(u"ana"_s);
        // Upper case before lower case on equal counts; three rows at most.
        QCOMPARE(titles(rows), (QStringList{u"Ana Ruiz"_s, u"Ana Lopez"_s, u"ana mills"_s}));
        QCOMPARE(rows[0].id, u"p.ana.ruiz@example.com"_s);
        QCOMPARE(rows[0].kind, Item::Kind::person);
        QCOMPARE(rows[0].glyph, Item::Glyph::initials(u"Ana Ruiz"_s, u"ana.ruiz@example.com"_s));
        QCOMPARE(rows[0].verb, u"Find a time"_s);
        // Running a row goes through the world's actions, which record the call instead of opening
        // anything. The request names the person by address, not by the name shown in the row.
        rows[0].run();
        QCOMPARE(w.actions.calls, (QStringList{u"find Find 30 min with ana.ruiz@example.com"_s}));
    }

    // The three guests have 3, 2 and 1 meetings, so where two names are expected, Jo Ana stands
    // before Ana Lima Two because of her count.
    void peopleMatching_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("filler words are no terms")
            << u"lunch with ana"_s << QStringList{u"Jo Ana"_s, u"Ana Lima Two"_s};
        // The start meant here is that of the whole name: Jo Ana has a word beginning with "An"
        // and is still not found. With the third letter, as in the row above, she is.
        QTest::newRow("two letters: starts only") << u"an"_s << QStringList{u"Ana Lima Two"_s};
        QTest::newRow("three letters: anywhere in the name") << u"ima"_s << QStringList{u"Ana Lima Two"_s};
        QTest::newRow("an address's start") << u"jo.a"_s << QStringList{u"Jo Ana"_s};
        QTest::newRow("a term on the address") << u"coffee with bob"_s << QStringList{u"Robert"_s};
    }
    void peopleMatching() {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        World w;
        meet(w, person(u"jo.ana@example.com"_s, u"Jo Ana"_s), 3);
        meet(w, person(u"two@example.com"_s, u"Ana Lima Two"_s), 2);
        meet(w, person(u"bob.r@example.com"_s, u"Robert"_s), 1);
        QCOMPARE(titles(w.rules().personResults(query)), names);
    }

    // Park has three live meetings, on the 10th, 9th and 6th, and Kim two, on the 6th and 5th, so
    // Park leads. With the cancelled ones Kim would have four and the order would turn round.
    void peopleCountOnlyPeopleOnLiveEvents() {
        World w;
        Attendee me = person(World::kMe, u"Ana Lima"_s);
        me.isSelf = true;
        Attendee room = person(u"room-4b@resource.example.com"_s, u"Room 4B"_s);
        room.isResource = true;
        const Attendee park = person(u"jo.park@example.com"_s, u"Jo Park"_s);
        const Attendee kim = person(u"jo.kim@example.com"_s, u"Jo Kim"_s);
        w.addEvent(u"Sync"_s, u"2025-01-10 09:00"_s, 30, {me, room, park});
        w.addEvent(u"Sync"_s, u"2025-01-09 09:00"_s, 30, {park});
        w.addEvent(u"Sync"_s, u"2025-01-06 09:00"_s, 30, {kim, park});
        // Two of Jo Kim's three meetings are cancelled: counted, they would put Kim first.
        w.addEvent(u"Sync"_s, u"2025-01-08 09:00"_s, 30, {kim}).status = u"cancelled"_s;
        w.addEvent(u"Sync"_s, u"2025-01-07 09:00"_s, 30, {kim}).status = u"cancelled"_s;
        w.addEvent(u"Sync"_s, u"2025-01-05 09:00"_s, 30, {kim});
        QCOMPARE(titles(w.rules().personResults(u"jo"_s)), (QStringList{u"Jo Park"_s, u"Jo Kim"_s}));
        // The room and the user are attendees of a live event and both searches match their names,
        // so an empty result shows that they are left out as people, not that the text failed to
        // match.
        QVERIFY(w.rules().personResults(u"room"_s).isEmpty());
        QVERIFY(w.rules().personResults(u"ana lima"_s).isEmpty());
    }

    // One address in three forms: without a name, in capitals with a name, and with an empty name.
    // They must merge into one person whose name is not lost to the empty one. The id uses the
    // lower-case address, while the detail keeps the spelling that came with the name.
    void personNamedLater() {
        World w;
        w.addEvent(u"Sync"_s, u"2025-01-06 10:00"_s, 30, {person(u"ljones@example.com"_s)});
        w.addEvent(u"Sync"_s, u"2025-01-06 11:00"_s, 30, {person(u"LJONES@example.com"_s, u"Lee Jones"_s)});
        w.addEvent(u"Sync"_s, u"2025-01-06 12:00"_s, 30, {person(u"ljones@example.com"_s, u""_s)});
        const QList<Item> rows = w.rules().personResults(u"lee"_s);
        QCOMPARE(titles(rows), QStringList{u"Lee Jones"_s});
        QCOMPARE(rows[0].id, u"p.ljones@example.com"_s);
        QCOMPARE(rows[0].detail, u"LJONES@example.com"_s);
    }

    // The meeting of the 20th is added before that of the 15th, so the next one must be picked by
    // its start and not by its place in the store. The one on the 10th is over and does not count.
    void personDetailNamesTheNextMeeting() {
        World w;
        const Attendee jo = person(u"jo@example.com"_s, u"Jo Park"_s);
        w.addEvent(u"Sync"_s, u"2025-01-10 09:00"_s, 30, {jo});
        w.addEvent(u"Later"_s, u"2025-01-20 09:00"_s, 30, {jo});
        w.addEvent(u"Sync"_s, u"2025-01-15 15:30"_s, 30, {jo});
        w.addEvent(u"Past"_s, u"2025-01-14 10:00"_s, 60, {person(u"kim@example.com"_s, u"Kim Lee"_s)});
        QCOMPARE(w.rules().personResults(u"jo"_s).first().detail, u"jo@example.com \u00B7 next Tomorrow 3:30 PM"_s);
        // Under way is not ahead: only the e-mail.
        QCOMPARE(w.rules().personResults(u"kim"_s).first().detail, u"kim@example.com"_s);
    }

    // ---- events ----

    void eventRows_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("details");
        // Eight stand-ups share this title, but two rows are expected: the soonest one ahead, on
        // the 15th, and the latest one over, which ended today at 9:45, before the clock's 10:12.
        QTest::newRow("next and last stand-up")
            << u"standup"_s
            << QStringList{u"Wed, Jan 15 \u00B7 9:30 – 9:45"_s, u"Today, Tue 14 \u00B7 9:30 – 9:45 \u00B7 last time"_s};
        // Were "tomorrow" a filter, today's stand-up would drop out; the rows must equal those of
        // the plain search.
        QTest::newRow("a date in the text is no filter")
            << u"Standup tomorrow"_s
            << QStringList{u"Wed, Jan 15 \u00B7 9:30 – 9:45"_s, u"Today, Tue 14 \u00B7 9:30 – 9:45 \u00B7 last time"_s};
        // At 10:12 the review of 10:00 to 11:00 is under way, so it carries no "last time".
        QTest::newRow("started and not ended is coming")
            << u"design"_s << QStringList{u"Today, Tue 14 \u00B7 10:00 – 11:00"_s};
        QTest::newRow("all day, waiting on you")
            << u"offsite"_s << QStringList{u"Today, Tue 14 \u00B7 All day \u00B7 waiting on you"_s};
        QTest::newRow("declined") << u"dinner"_s << QStringList{u"Fri, Jan 17 \u00B7 7:00 – 8:00 \u00B7 declined"_s};
    }
    void eventRows() {
        QFETCH(QString, query);
        QFETCH(QStringList, details);
        World w;
        for (int d = 10; d <= 17; ++d) w.addEvent(u"Standup"_s, u"2025-01-%1 09:30"_s.arg(d), 15);
        w.addEvent(u"Design review"_s, u"2025-01-14 10:00"_s, 60);
        CalendarEvent& offsite = w.addEvent(u"Team offsite"_s, u"2025-01-14 00:00"_s, 24 * 60);
        offsite.isAllDay = true;
        offsite.myResponse = u"needsAction"_s;
        Attendee me = person(World::kMe);
        me.isSelf = true;
        offsite.attendees = {me};
        w.addEvent(u"Dinner with Jo"_s, u"2025-01-17 19:00"_s, 60).myResponse = u"declined"_s;
        const QList<Item> rows = w.rules().eventResults(query);
        QCOMPARE(pw::CommandPalette::Item::Kind::event, rows.value(0).kind);
        // Also guards the reads of rows[0] below: the queries here are not blank, so an empty
        // result fails at this line. The line above may run on an empty list because value() then
        // gives a default item.
        QCOMPARE(pw::CommandPalette::trimmed(query).isEmpty(), rows.isEmpty());
        QCOMPARE(tst_PaletteSearch::details(rows), details);
        if (query == "dinner"_L1) QCOMPARE(rows[0].glyph, Item::Glyph::lucide(u"utensils"_s));
        if (query == "design"_L1) QCOMPARE(rows[0].glyph, Item::Glyph::lucide(u"calendar"_s));
    }

    // Events given as "title at yyyy-MM-dd HH:mm", in store order.
    void eventRowsOrder_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("lastTime");
        // Coming are F (15th), D (16th) and B (20th), then past C (13th) and A (12th); E (11th) is
        // sixth and is cut. lastTime is the index of the first past row, here 3.
        QTest::newRow("coming soonest first, then past latest first, five at most")
            << QStringList{u"Plan A at 2025-01-12 09:00"_s, u"Plan B at 2025-01-20 09:00"_s,
                           u"Plan C at 2025-01-13 09:00"_s, u"Plan D at 2025-01-16 09:00"_s,
                           u"Plan E at 2025-01-11 09:00"_s, u"Plan F at 2025-01-15 09:00"_s}
            << QStringList{u"Plan F"_s, u"Plan D"_s, u"Plan B"_s, u"Plan C"_s, u"Plan A"_s} << 3;
        // Past rows run from latest to earliest, yet "one" stays before "two" at the same start.
        // Reversing an ascending list would swap them, so the sort has to be stable in both
        // halves.
        QTest::newRow("equal starts keep the store's order, coming or past")
            << QStringList{u"Plan one at 2025-01-09 09:00"_s, u"Plan two at 2025-01-09 09:00"_s,
                           u"Plan three at 2025-01-20 09:00"_s, u"Plan four at 2025-01-20 09:00"_s,
                           u"Plan five at 2025-01-08 09:00"_s}
            << QStringList{u"Plan three"_s, u"Plan four"_s, u"Plan one"_s, u"Plan two"_s, u"Plan five"_s} << 2;
    }
    void eventRowsOrder() {
        QFETCH(QStringList, events);
        QFETCH(QStringList, titles);
        QFETCH(int, lastTime);
        World w;
        for (const QString& event : std::as_const(events)) {
            // The text is cut at " at ", so a title in the table must not contain that word
            // between spaces.
            const QStringList parts = event.split(u" at "_s);
            w.addEvent(parts[0], parts[1], 30);
        }
        const QList<Item> rows = w.rules().eventResults(u"plan"_s);
        QCOMPARE(tst_PaletteSearch::titles(rows), titles);
        // Checks both sides: the row at lastTime must end with the words, and no other row may.
        for (qsizetype i = 0; i < rows.size(); ++i) QCOMPARE(rows[i].detail.endsWith(u"last time"_s), i == lastTime);
        // An event's row is keyed by the event's key.
        QVERIFY(rows[0].id.startsWith(u"e.ana@example.com|primary|ev"_s));
        // The page is switched before the event is revealed. Cutting the two characters "e." from
        // the row's id leaves the event's key.
        rows[0].run();
        QCOMPARE(w.actions.calls, (QStringList{u"page calendar"_s, u"reveal "_s + rows[0].id.mid(2)}));
    }

    // An event still on is a coming one however long ago it began, and the
    // split between coming and past follows the clock on the same tables.
    void eventRowsFollowTheClock() {
        // Plan long runs from January 10 to 17, 9:00, so on the 14th it is still on and comes
        // first by its start.
        World w;
        w.addEvent(u"Plan long"_s, u"2025-01-10 09:00"_s, 7 * 24 * 60);
        w.addEvent(u"Plan A"_s, u"2025-01-12 09:00"_s, 30);
        w.addEvent(u"Plan B"_s, u"2025-01-20 09:00"_s, 30);
        QCOMPARE(titles(w.rules().eventResults(u"plan"_s)), (QStringList{u"Plan long"_s, u"Plan B"_s, u"Plan A"_s}));
        w.snapshot.now = at(u"2025-01-18 10:00"_s);
        // Now Plan long is over. Past rows are ordered by start, not end, so it stands behind Plan
        // A although it ended five days later.
        QCOMPARE(titles(w.rules().eventResults(u"plan"_s)), (QStringList{u"Plan B"_s, u"Plan A"_s, u"Plan long"_s}));
        w.snapshot.now = at(u"2025-01-21 10:00"_s);
        // The order is the same as on the 18th, but Plan B has passed too and is now the row
        // marked "last time", as the next check shows.
        QCOMPARE(titles(w.rules().eventResults(u"plan"_s)), (QStringList{u"Plan B"_s, u"Plan A"_s, u"Plan long"_s}));
        QVERIFY(w.rules().eventResults(u"plan"_s).first().detail.endsWith(u"last time"_s));
    }

    // Typing letter by letter and back again finds what a fresh search finds.
    void typingOnKeepsTheMatches() {
        World w;
        w.addEvent(u"Quarterly planning"_s, u"2025-01-20 09:00"_s, 60);
        w.addEvent(u"Quarterly review"_s, u"2025-01-21 09:00"_s, 60);
        w.addEvent(u"Planning poker"_s, u"2025-01-22 09:00"_s, 60);
        w.addTask(u"Quarterly numbers"_s);
        w.addTask(u"Send the plan"_s, u"quarterly, for planning"_s);
        w.addTask(u"Poker night"_s).isCompleted = true;
        w.addEvent(u"\u00DCberblick Q1"_s, u"2025-01-23 09:00"_s, 60);
        // Back to needles typed several and many steps before, and on from older ones.
        const QStringList steps{
            u"q"_s,        u"qu"_s, u"quarterly"_s,   u"quarterly p"_s, u"quarterly"_s, u"plan"_s,   u"planning"_s,
            u"Planning"_s, u"p"_s,  u"quarterly p"_s, u"plann"_s,       u"poker"_s,     u"\u00FC"_s, u"\u00FCber"_s,
            u"q1"_s,       u"x"_s,  u"xy"_s,          u"e"_s,           u"er"_s,        u"q"_s,      u"quarterly"_s};
        // Going from "quarterly p" back to "quarterly" is the risky step: matches kept from the
        // longer needle lack "Quarterly review", so a search that narrowed them further would lose
        // it.
        for (const QString& step : steps) {
            const QStringList typed = titles(w.rules().eventResults(step));
            // A new index for each step has no earlier needle to build on, which makes its answer
            // the measure for the world's rules, which have already answered the steps before.
            pw::PaletteIndex fresh;
            pw::CommandPalette once(w.snapshot, w.actions, fresh);
            QCOMPARE(typed, titles(once.eventResults(step)));
            QCOMPARE(titles(w.rules().taskResults(step)), titles(once.taskResults(step)));
        }
        // A change of the events is seen at once.
        w.addEvent(u"Quarterly party"_s, u"2025-01-19 09:00"_s, 60);
        // The last step searched for this same word, so matches remembered from it would miss the
        // new event. It starts on the 19th and therefore comes first.
        QCOMPARE(titles(w.rules().eventResults(u"quarterly"_s)),
                 (QStringList{u"Quarterly party"_s, u"Quarterly planning"_s, u"Quarterly review"_s}));
    }

    // ---- tasks ----

    void taskRows() {
        // Open tasks keep the store's order and done ones follow; being scheduled does not move a
        // task up. The deleted task is left out although its title matches, and "Book flights" is
        // found through its notes, whatever their case.
        World w;
        w.addTask(u"Call the bank"_s).isCompleted = true;
        w.addTask(u"Plan the offsite"_s);
        w.addTask(u"Trashed plan"_s).deletedAt = at(u"2025-01-10 09:00"_s);
        w.addTask(u"Book flights"_s, u"For the PLANNING trip"_s);
        TaskItem& scheduled = w.addTask(u"Review plans"_s);
        scheduled.scheduledStart = at(u"2025-01-15 15:30"_s);
        w.addTask(u"Old plan"_s).isCompleted = true;
        const QList<Item> rows = w.rules().taskResults(u"plan"_s);
        QCOMPARE(titles(rows),
                 (QStringList{u"Plan the offsite"_s, u"Book flights"_s, u"Review plans"_s, u"Old plan"_s}));
        QCOMPARE(tst_PaletteSearch::details(rows),
                 (QStringList{u"Inbox \u00B7 not scheduled"_s, u"Inbox \u00B7 not scheduled"_s, u"Tomorrow 3:30 PM"_s,
                              u"Done"_s}));
        QCOMPARE(rows[3].glyph, Item::Glyph::lucide(u"square-check"_s));
        QCOMPARE(rows[0].glyph, Item::Glyph::lucide(u"circle-check"_s));
        // tasks[1] is "Plan the offsite", the second task added. The id is the UUID without braces
        // and in capitals, so a comparison with the usual lower-case form would fail.
        QCOMPARE(rows[0].id, u"t."_s + w.snapshot.tasks[1].id.toString(QUuid::WithoutBraces).toUpper());
        rows[3].run();
        QCOMPARE(w.actions.calls, (QStringList{u"page tasks"_s, u"task Old plan"_s}));
    }

    void taskRowsFiveOpenFirst() {
        // The done task is first in the store and matches. Open tasks must be put first before the
        // limit of five is applied, or it would take a place; as it is, both it and "plan 5" are
        // cut.
        World w;
        w.addTask(u"done plan"_s).isCompleted = true;
        for (int i = 0; i < 6; ++i) w.addTask(u"plan %1"_s.arg(i));
        QCOMPARE(titles(w.rules().taskResults(u"PLAN"_s)),
                 (QStringList{u"plan 0"_s, u"plan 1"_s, u"plan 2"_s, u"plan 3"_s, u"plan 4"_s}));
    }

    // ---- day words ----

    void dayWords_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("weekdayWord");
        QTest::addColumn<QString>("dayWord");
        QTest::addColumn<QString>("dayLabel");
        // The date lies fourteen hours before the clock and is still today: days are compared, not
        // hours. Likewise ten hours ahead is tomorrow in the next row, because midnight lies
        // between.
        QTest::newRow("same day") << u"2025-12-30 22:00"_s << u"2025-12-30 08:00"_s << u"today"_s << u"Today"_s
                                  << u"Today, Tue 30"_s;
        QTest::newRow("tomorrow, a new year")
            << u"2025-12-31 22:00"_s << u"2026-01-01 08:00"_s << u"tomorrow"_s << u"Tomorrow"_s << u"Thu, Jan 1"_s;
        QTest::newRow("three days on, across the year")
            << u"2025-12-30 10:00"_s << u"2026-01-02 09:00"_s << u"Friday"_s << u"Fri"_s << u"Fri, Jan 2"_s;
        QTest::newRow("eight days on") << u"2025-12-30 10:00"_s << u"2026-01-07 09:00"_s << u"Jan 7"_s << u"Jan 7"_s
                                       << u"Wed, Jan 7"_s;
        // The two words part ways for past days: weekdayWord gives the date, while dayWord says
        // "Yesterday" and, three days back, the short weekday. dayLabel adds a word for today
        // alone and shows no year, even across New Year.
        QTest::newRow("yesterday, last year")
            << u"2026-01-01 09:00"_s << u"2025-12-31 09:00"_s << u"Dec 31"_s << u"Yesterday"_s << u"Wed, Dec 31"_s;
        QTest::newRow("three days back") << u"2026-01-02 09:00"_s << u"2025-12-30 09:00"_s << u"Dec 30"_s << u"Tue"_s
                                         << u"Tue, Dec 30"_s;
    }
    void dayWords() {
        QFETCH(QString, now);
        QFETCH(QString, date);
        QFETCH(QString, weekdayWord);
        QFETCH(QString, dayWord);
        QFETCH(QString, dayLabel);
        // The day to describe goes first and the clock second; swapped, tomorrow would read as
        // yesterday.
        QCOMPARE(PaletteFormat::weekdayWord(at(date), at(now)), weekdayWord);
        QCOMPARE(PaletteFormat::dayWord(at(date), at(now)), dayWord);
        QCOMPARE(PaletteFormat::dayLabel(at(date), at(now)), dayLabel);
    }
};

QTEST_MAIN(TestPaletteSearch)
}  // namespace tst_PaletteSearch
#include "tst_PaletteSearch.moc"
