/*
 * Checks the pure rules behind a quick-create card: start times, durations, hint and conflict
 * texts, guests found in a typed line, cache-like keys and key presses. Most checks are
 * table-driven: Qt Test runs a slot ending in _data first to fill the rows, then the slot of the
 * same name once per row, which fetches the inputs and compares results with the expected columns.
 * The current time, where a rule needs one, is passed in as a fixed value, so results do not
 * depend on when the tests run. Moments are written and compared as wall-clock text through wallAt
 * and wallOf, which rely on the zone and locale scopes held by the test class.
 */
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_QuickCreateCardRules {
using namespace Qt::Literals::StringLiterals;
using namespace qcrules;

namespace {

// A wall-clock time ("2026-03-06 10:00") in the zone in force.
QDateTime wallAt(const QString& text) {
    const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    // A mistyped row stops here in a debug build instead of feeding an invalid time to the rule
    // under test.
    Q_ASSERT(wall.isValid());
    // The parsed value carries the system's idea of local time, so only its date and clock fields
    // are used; the calendar then builds the real moment from them.
    return Calendar::current().date(wall.date(), wall.time());
}

// The reverse of wallAt. Comparing text rather than moments makes a failed row print readable
// times, and checks the clock reading that results, whatever the offset from UTC on that day.
QString wallOf(const QDateTime& t) {
    const Calendar cal = Calendar::current();
    return cal.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + cal.wallTime(t).toString(u"HH:mm"_s);
}

// Without a name the pick holds only an address, as when someone types one. The third field stays
// unset here, so no row depends on it.
GuestPick guest(const QString& email, const std::optional<QString>& name = std::nullopt) {
    return GuestPick{email, name, std::nullopt};
}

// By default the event has an empty status and no response, which the clash rows treat as an event
// that still counts.
CalendarEvent timed(const QString& title, const QString& from, const QString& to, const QString& status = {},
                    const std::optional<QString>& response = std::nullopt) {
    CalendarEvent e;
    // The start is part of the id, so two events with the same title but different starts, like
    // the two "Sync" rows in clashes_data, stay distinct.
    e.id = title + from;
    e.title = title;
    e.start = wallAt(from);
    e.end = wallAt(to);
    e.status = status;
    e.myResponse = response;
    return e;
}

// With no start the task stays unscheduled, which the clash rows rely on. The creation time is a
// fixed one, so nothing here reads the real clock.
TaskItem task(const QString& title, const std::optional<QString>& start = std::nullopt, qint64 minutes = 30,
              bool done = false) {
    TaskItem t = TaskItem::created(wallAt(u"2026-03-01 09:00"_s));
    t.title = title;
    if (start) t.scheduledStart = wallAt(*start);
    t.durationMinutes = minutes;
    t.isCompleted = done;
    return t;
}

}  // namespace

// Texts in en_US in New York (clocks go forward on Sunday 8 March 2026).
class TestQuickCreateCardRules : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // Both scopes are members rather than locals because the _data slots need them too: rows
    // already call wallAt while the table is being built, before the matching slot runs.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};

private slots:
    // The start is the first half hour more than 15 minutes ahead. At 10:14, 10:30 is 16 minutes
    // away and is taken; at 10:15 it is exactly 15 away, so 11:00 is used instead.
    void eventStart_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("gridDuration");
        QTest::newRow("10:14") << u"2026-03-06 10:14"_s << u"2026-03-06 10:30"_s << qint64(60);
        QTest::newRow("10:15") << u"2026-03-06 10:15"_s << u"2026-03-06 11:00"_s << qint64(60);
        QTest::newRow("10:44") << u"2026-03-06 10:44"_s << u"2026-03-06 11:00"_s << qint64(60);
        QTest::newRow("10:45") << u"2026-03-06 10:45"_s << u"2026-03-06 11:30"_s << qint64(60);
        // 23:30 is 25 minutes ahead and so allowed, but only 30 minutes remain before midnight,
        // which cuts the 60 asked for to 30.
        QTest::newRow("23:05 is cut at midnight") << u"2026-03-06 23:05"_s << u"2026-03-06 23:30"_s << qint64(30);
        // 23:30 is only 10 minutes ahead, so the start rolls over to midnight. The new day has
        // room for the full 60 minutes.
        QTest::newRow("23:20 is the next day") << u"2026-03-06 23:20"_s << u"2026-03-07 00:00"_s << qint64(60);
        QTest::newRow("23:44 is the next day too") << u"2026-03-06 23:44"_s << u"2026-03-07 00:00"_s << qint64(60);
    }
    void eventStart() {
        QFETCH(QString, now);
        QFETCH(QString, start);
        // The qualifier is needed in this class: the slot has the same name as the rule and would
        // otherwise hide it. The same holds for the other qualified calls below.
        const QDateTime s = qcrules::eventStart(wallAt(now));
        QCOMPARE(wallOf(s), start);
        const Calendar cal = Calendar::current();
        // The day passed is that of the computed start, not of "now". With the 23:20 row, the
        // earlier day would already be over at the start.
        QTEST(gridDuration(60, s, cal.startOfDay(s), cal), "gridDuration");
    }

    void gridDurationNeverUnder15() {
        const Calendar cal = Calendar::current();
        const QDateTime late = wallAt(u"2026-03-06 23:55"_s);
        // Only 5 minutes are left before midnight, but the 15-minute minimum outranks the cut at
        // midnight, so the block runs to 00:10 the next day.
        QCOMPARE(gridDuration(60, late, cal.startOfDay(late), cal), qint64(15));
    }

    // A place is what follows the last "at" or "@", as long as no comma comes after it. When no
    // place is accepted, the text must come back whole, with the "at" still in it.
    void place_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("place");  // empty: none
        QTest::newRow("at a place") << u"Coffee at Corner Cafe"_s << u"Coffee"_s << u"Corner Cafe"_s;
        QTest::newRow("at sign") << u"Coffee @ Corner Cafe"_s << u"Coffee"_s << u"Corner Cafe"_s;
        QTest::newRow("a time is no place") << u"Coffee at 3pm"_s << u"Coffee at 3pm"_s << QString();
        QTest::newRow("a comma stops it")
            << u"Coffee at Corner Cafe, upstairs"_s << u"Coffee at Corner Cafe, upstairs"_s << QString();
        // What follows "at" needs more than punctuation to count as a place.
        QTest::newRow("only punctuation") << u"Coffee at ..."_s << u"Coffee at ..."_s << QString();
        // The blanks at the end belong to neither part, and "with Maya" stays in the rest, where
        // the guest rule can still find it.
        QTest::newRow("trailing blanks") << u"Lunch with Maya at Corner Cafe  "_s << u"Lunch with Maya"_s
                                         << u"Corner Cafe"_s;
        QTest::newRow("capitals") << u"Tea AT The Mill"_s << u"Tea"_s << u"The Mill"_s;
        // Blanks are any white space, a no-break space too.
        QTest::newRow("no-break spaces") << u"Coffee\u00a0at\u00a0Corner Cafe"_s << u"Coffee"_s << u"Corner Cafe"_s;
        // The first "at" has a comma after it and is passed over; the second has none, so the
        // split happens there and the first stays in the text.
        QTest::newRow("after the last comma")
            << u"Coffee at Mill, then tea at The Den"_s << u"Coffee at Mill, then tea"_s << u"The Den"_s;
        // A pasted line of many "at"s before a comma is read in one pass, not once per "at".
        const QString ats = u"x"_s + u" at a"_s.repeated(200'000);
        // Each of the 200,000 "at"s has the comma after it, so none can start a place. Scanning
        // ahead to the comma from each one would take quadratic time on this line of a million
        // characters.
        QTest::newRow("many ats, then a comma") << ats + u", tea"_s << ats + u", tea"_s << QString();
        // Only the final "at" lies after the comma, so the long run before it must come back
        // untouched as the rest.
        QTest::newRow("many ats, then a place") << ats + u", tea at The Den"_s << ats + u", tea"_s << u"The Den"_s;
    }
    void place() {
        QFETCH(QString, text);
        const PlaceSplit split = splitPlace(text);
        QTEST(split.text, "rest");
        // No place is written as an empty string, since a table column of QString cannot hold an
        // unset optional.
        QTEST(split.place.value_or(QString()), "place");
    }

    // The token is the text as typed after "with", in its own capitals, while the email shows
    // which person was chosen.
    void person_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("email");  // empty: no one
        QTest::addColumn<QString>("token");
        QTest::newRow("first name") << u"Lunch with Ben Fri 1pm"_s << u"ben@acme.com"_s << u"Ben"_s;
        // "Anna" alone would give Anna Jones, who comes first in the list. The two-word name has
        // to be tried before the first name to reach Anna Smith.
        QTest::newRow("full name wins over a first")
            << u"Sync with Anna Smith"_s << u"anna.s@acme.com"_s << u"Anna Smith"_s;
        // Names match whatever their capitals, and where two people share a first name the earlier
        // one in the list wins.
        QTest::newRow("first anna in order") << u"Sync with anna"_s << u"anna.j@acme.com"_s << u"anna"_s;
        QTest::newRow("known people after colleagues") << u"Call with Zed"_s << u"zed@else.com"_s << u"Zed"_s;
        QTest::newRow("one letter never") << u"Chat with A"_s << QString() << QString();
        // "Me" is the first name of a listed colleague, but that entry has the user's own address,
        // so it is passed over.
        QTest::newRow("never the user") << u"Plan with Me"_s << QString() << QString();
        // "Be" begins "Ben" but a first name has to match whole, or a guest would be added while
        // the name is still being typed.
        QTest::newRow("no prefixes") << u"Chat with Be"_s << QString() << QString();
        QTest::newRow("no phrase") << u"Lunch Ben"_s << QString() << QString();
        // Word edges are those of any script: "with" inside a word is no phrase.
        QTest::newRow("inside a word") << u"Caféwith Ben"_s << QString() << QString();
        QTest::newRow("no-break space") << u"Lunch with\u00a0Ben"_s << u"ben@acme.com"_s << u"Ben"_s;
        // A typed address always wins over a name in its first part.
        QTest::newRow("typed address") << u"Lunch with ben@example.com Fri"_s << u"ben@example.com"_s
                                       << u"ben@example.com"_s;
        // The full stop ends the sentence and is left out of both the address and the token.
        QTest::newRow("address at the end of a sentence")
            << u"Lunch with ben@example.com."_s << u"ben@example.com"_s << u"ben@example.com"_s;
        // The part after "@" has no dot yet, so this is not an address. It must not fall back to
        // "ben" either, or the wrong Ben would be invited halfway through typing.
        QTest::newRow("address being typed: no one") << u"Lunch with ben@exam"_s << QString() << QString();
        QTest::newRow("address just begun: no one") << u"Lunch with ben@"_s << QString() << QString();
        QTest::newRow("dotted name before the @")
            << u"Call with anna.s@acme.com"_s << u"anna.s@acme.com"_s << u"anna.s@acme.com"_s;
        // An address that differs from a listed one only in capitals gives the listed person, so
        // the email is in the list's spelling while the token keeps the typed one.
        QTest::newRow("a known address in other letters")
            << u"Sync with Ben@ACME.com"_s << u"ben@acme.com"_s << u"Ben@ACME.com"_s;
        QTest::newRow("never the user's address") << u"Plan with me@acme.com"_s << QString() << QString();
    }
    void person() {
        QFETCH(QString, line);
        // The order matters: Anna Jones stands before Anna Smith so that the rows can tell a
        // full-name match from a first-name match.
        const QList<GuestPick> colleagues{
            guest(u"anna.j@acme.com"_s, u"Anna Jones"_s), guest(u"anna.s@acme.com"_s, u"Anna Smith"_s),
            guest(u"ben@acme.com"_s, u"Ben Okafor"_s), guest(u"me@acme.com"_s, u"Me Myself"_s)};
        // "Zed Dup" repeats the address of a colleague and stands before the real Zed, so the
        // "Zed" row shows that such a repeat is skipped. The last entry has no name and can be
        // matched by address only.
        const QList<GuestPick> known{guest(u"ben@acme.com"_s, u"Zed Dup"_s), guest(u"zed@else.com"_s, u"Zed Z"_s),
                                     guest(u"noname@else.com"_s)};
        // An address first, then the pair, then the first name alone.
        const auto found = withGuest(line, colleagues, known, u"ME@acme.com"_s);
        // The user's address was passed in other capitals than the list has, so the rows about the
        // user also check that this comparison ignores case.
        QFETCH(QString, email);
        QCOMPARE(found ? found->second.email : QString(), email);
        QTEST(found ? found->first : QString(), "token");
    }

    // A pasted block of lines becomes one title; typed spaces stay as they are.
    void oneLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << u"Lunch  with Ben "_s << u"Lunch  with Ben "_s;
        // A run of blanks holding a line break or tab becomes one space, however long it is:
        // "\n\t" gives one space, and so does "\r\n". A run of plain spaces alone is kept, as the
        // row above shows.
        QTest::newRow("lines and tabs") << u"Lunch\n\twith Ben\r\nFri 1pm"_s << u"Lunch with Ben Fri 1pm"_s;
        QTest::newRow("spaces around a break") << u"Lunch  \n  Fri"_s << u"Lunch Fri"_s;
        QTest::newRow("a tab alone") << u"Lunch\tFri"_s << u"Lunch Fri"_s;
        QTest::newRow("line and paragraph separators") << u"A\u2028B\u2029C"_s << u"A B C"_s;
        // The break turns into a space and is not trimmed away, in the same way that a typed space
        // at the end is kept.
        QTest::newRow("a trailing break") << u"Lunch\n"_s << u"Lunch "_s;
    }
    void oneLine() {
        QFETCH(QString, text);
        QTEST(qcrules::oneLine(text), "line");
    }

    void typedTarget_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("hasTime");
        QTest::addColumn<QString>("target");
        // Minutes are cut down to a multiple of 5, not rounded to the nearest: 13:07 gives 13:05,
        // and 9:59 gives 9:55 rather than 10:00.
        QTest::newRow("time cut to 5") << u"2026-03-06 13:07"_s << true << u"2026-03-06 13:05"_s;
        QTest::newRow("9:59 to 9:55") << u"2026-03-09 09:59"_s << true << u"2026-03-09 09:55"_s;
        // With no typed time, the noon in the date is ignored and the slot's 10:30 is used. The
        // clocks change between the two days, so the clock reading has to be carried over; adding
        // 72 hours to the slot would give 11:30.
        QTest::newRow("a day keeps the slot's time") << u"2026-03-09 12:00"_s << false << u"2026-03-09 10:30"_s;
    }
    void typedTarget() {
        QFETCH(QString, date);
        QFETCH(bool, hasTime);
        const Calendar cal = Calendar::current();
        QTEST(wallOf(qcrules::typedTarget(wallAt(date), hasTime, wallAt(u"2026-03-06 10:30"_s), cal)), "target");
    }

    // The length asked for is limited by midnight at the top and by 15 minutes at the bottom, and
    // the lower limit is the stronger one.
    void clampedDuration_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("given");
        QTest::newRow("as asked") << u"2026-03-06 10:00"_s << qint64(120) << qint64(120);
        QTest::newRow("under 15") << u"2026-03-06 10:00"_s << qint64(-20) << qint64(15);
        QTest::newRow("past midnight") << u"2026-03-06 23:00"_s << qint64(120) << qint64(60);
        // Midnight leaves 5 minutes, which is under the minimum, so 15 are given and the block
        // crosses into the next day.
        QTest::newRow("last minutes") << u"2026-03-06 23:55"_s << qint64(30) << qint64(15);
        QTest::newRow("the short day") << u"2026-03-07 23:00"_s << qint64(120) << qint64(60);
    }
    void clampedDuration() {
        QFETCH(QString, start);
        QFETCH(qint64, asked);
        const Calendar cal = Calendar::current();
        const QDateTime s = wallAt(start);
        QTEST(qcrules::clampedDuration(asked, s, cal.startOfDay(s), cal), "given");
    }

    void hint_data() {
        QTest::addColumn<HintInput>("input");
        QTest::addColumn<QString>("text");
        const GuestPick maya = guest(u"Maya@acme.com"_s, u"Maya Chen"_s);
        const GuestPick ben = guest(u"ben@acme.com"_s);
        // Only the two origin times are set here, so the other rows build on the defaults of
        // HintInput. The texts below show them: an event with no guests, lasting 30 minutes.
        HintInput plain;
        plain.originDay = wallAt(u"2026-03-06 00:00"_s);
        plain.originStart = wallAt(u"2026-03-06 10:30"_s);
        QTest::newRow("just you") << plain << u"Just you · add people to send an invite"_s;
        HintInput same = plain;
        // A parsed time counts as a move only if it differs from the slot, so typing the slot's
        // own time must not add "Moved to".
        same.parsedStart = plain.originStart;
        QTest::newRow("a typed time equal to the slot") << same << u"Just you · add people to send an invite"_s;
        HintInput movedToday = plain;
        movedToday.parsedStart = wallAt(u"2026-03-06 13:00"_s);
        QTest::newRow("moved on the day")
            << movedToday << u"Moved to 1:00 PM · Just you · add people to send an invite"_s;
        HintInput movedDay = plain;
        // The date is named only when the day differs from originDay; the row above, on the same
        // day, gives the time alone.
        movedDay.parsedStart = wallAt(u"2026-03-09 13:00"_s);
        // The place comes last, after the words about guests.
        movedDay.place = u"Corner Cafe"_s;
        QTest::newRow("moved to another day, with a place")
            << movedDay << u"Moved to Mon, Mar 9, 1:00 PM · Just you · add people to send an invite · at Corner Cafe"_s;
        HintInput auto_ = plain;
        auto_.guests = {guest(u"maya@acme.com"_s, u"Maya Chen"_s)};
        auto_.autoGuest = std::pair{u"Maya"_s, maya};
        QTest::newRow("auto guest") << auto_ << u"Added Maya Chen from “with Maya”"_s;
        HintInput autoFree = auto_;
        autoFree.availability.insert(u"maya@acme.com"_s, Availability::free);
        QTest::newRow("auto guest free") << autoFree << u"Added Maya Chen from “with Maya” · free then"_s;
        HintInput autoBusy = auto_;
        autoBusy.availability.insert(u"maya@acme.com"_s, Availability::busy);
        autoBusy.place = u"Corner Cafe"_s;
        QTest::newRow("auto guest busy with place")
            << autoBusy << u"Added Maya Chen from “with Maya” · busy then · at Corner Cafe"_s;
        HintInput removed = auto_;
        // The automatic pick is still set but is no longer among the guests, so the hint falls
        // back to the plain invite text. This guest has no name, and "Ben" is made from the
        // address.
        removed.guests = {ben};
        QTest::newRow("auto guest no longer a guest") << removed << u"Invites Ben"_s;
        HintInput two = plain;
        // A single guest is named, but from two on only the number is given.
        two.guests = {ben, maya};
        QTest::newRow("two guests") << two << u"Invites 2 people"_s;
        // Date words left in the title are named.
        HintInput passed = plain;
        // The note on unused words goes before everything else, and the usual text still follows
        // it.
        passed.unused = QuickAddParser::Unused{u"today 9am"_s, QuickAddParser::Unused::Why::passed};
        QTest::newRow("a phrase whose time has passed")
            << passed << u"“today 9am” has already passed · Just you · add people to send an invite"_s;
        HintInput alone = plain;
        alone.kind = QuickCreateKind::task;
        alone.unused = QuickAddParser::Unused{u"Fri 1pm"_s, QuickAddParser::Unused::Why::alone};
        QTest::newRow("a phrase with no title")
            << alone << u"Add a title to use “Fri 1pm” · Takes 30m in your plan · not on your calendar"_s;
        HintInput taskOff = plain;
        taskOff.kind = QuickCreateKind::task;
        // The guest stays in the input but a task's hint leaves guests out, so switching kind
        // needs no clearing of the list.
        taskOff.guests = {ben};
        QTest::newRow("task, no block") << taskOff << u"Takes 30m in your plan · not on your calendar"_s;
        HintInput taskOn = taskOff;
        taskOn.blockCalendarForTasks = true;
        // 90 minutes are written as hours and minutes, "1h 30m", where the default 30 gives just
        // "30m".
        taskOn.duration = 90;
        QTest::newRow("task, block") << taskOn << u"Blocks 1h 30m on your calendar · only you see it"_s;
    }
    void hint() {
        QFETCH(HintInput, input);
        QTEST(qcrules::hint(input, Calendar::current()), "text");
    }

    void sameHalf_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("same");
        // The end itself is counted, and 12:00 already belongs to the afternoon, so a slot from
        // 11:00 to 12:00 spans both halves.
        QTest::newRow("11 to 12") << u"2026-03-06 11:00"_s << qint64(60) << false;
        QTest::newRow("9:30 to 10") << u"2026-03-06 09:30"_s << qint64(30) << true;
        QTest::newRow("afternoon") << u"2026-03-06 13:00"_s << qint64(120) << true;
    }
    void sameHalf() {
        QFETCH(QString, start);
        QFETCH(qint64, minutes);
        QTEST(qcrules::sameHalf(wallAt(start), minutes, Calendar::current()), "same");
    }

    void clashes_data() {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("sentence");
        // The slot is 10:00–10:30.
        QTest::newRow("touching ends") << QList{timed(u"Standup"_s, u"2026-03-06 09:00"_s, u"2026-03-06 10:00"_s)}
                                       << QList<TaskItem>{} << QStringList{} << QString();
        // Ends are exclusive: the event above, over at 10:00, leaves a slot starting at 10:00
        // alone, while one more minute makes it a clash.
        QTest::newRow("a minute over") << QList{timed(u"Standup"_s, u"2026-03-06 09:00"_s, u"2026-03-06 10:01"_s)}
                                       << QList<TaskItem>{} << QStringList{u"Standup"_s} << u"Overlaps Standup"_s;
        // All four cover the slot in time. A declined response, a cancelled status and a completed
        // task each rule one out, which leaves only the event nobody has answered.
        QTest::newRow("declined, cancelled, done never; no answer does")
            << QList{timed(u"No"_s, u"2026-03-06 10:00"_s, u"2026-03-06 11:00"_s, {}, u"declined"_s),
                     timed(u"Gone"_s, u"2026-03-06 10:00"_s, u"2026-03-06 11:00"_s, u"cancelled"_s),
                     timed(u"Open"_s, u"2026-03-06 10:00"_s, u"2026-03-06 11:00"_s)}
            << QList{task(u"Done"_s, u"2026-03-06 10:00"_s, 30, true)} << QStringList{u"Open"_s} << u"Overlaps Open"_s;
        // Both events are listed although their titles are equal, but the task "Sync" is dropped
        // because its title is already there. "Write" runs from 9:45 to 10:15 and overlaps. That
        // makes three titles: one named and "2 more".
        QTest::newRow("same titles both listed, a task's not again")
            << QList{timed(u"Sync"_s, u"2026-03-06 10:00"_s, u"2026-03-06 10:30"_s),
                     timed(u"Sync"_s, u"2026-03-06 10:15"_s, u"2026-03-06 11:00"_s)}
            << QList{task(u"Sync"_s, u"2026-03-06 10:00"_s), task(u"Write"_s, u"2026-03-06 09:45"_s, 30)}
            << QStringList{u"Sync"_s, u"Sync"_s, u"Write"_s} << u"Overlaps Sync and 2 more"_s;
        QTest::newRow("untitled is Busy") << QList{timed(QString(), u"2026-03-06 10:00"_s, u"2026-03-06 10:30"_s)}
                                          << QList<TaskItem>{} << QStringList{u"Busy"_s} << u"Overlaps Busy"_s;
        // A task with no scheduled start takes up no time, so it cannot clash.
        QTest::newRow("unscheduled task")
            << QList<CalendarEvent>{} << QList{task(u"Later"_s)} << QStringList{} << QString();
    }
    void clashes() {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QList<TaskItem>, tasks);
        const QStringList titles = qcrules::clashes(events, tasks, wallAt(u"2026-03-06 10:00"_s), 30);
        QTEST(titles, "titles");
        // With no busy guests given, the sentence covers titles alone, and it is empty when there
        // are none.
        QTEST(conflictSentence(titles, {}), "sentence");
    }

    void busyGuests() {
        const GuestPick maya = guest(u"Maya@acme.com"_s, u"Maya Chen"_s);
        const GuestPick ben = guest(u"ben@acme.com"_s);
        const GuestPick cy = guest(u"cy@acme.com"_s);
        // The keys are in lower case while Maya's pick is not, and Cy has no entry at all, so the
        // checks cover both a lookup across case and a missing answer.
        Availabilities availability{{u"maya@acme.com"_s, Availability::busy}, {u"ben@acme.com"_s, Availability::free}};
        // A guest without an answer is not taken as busy, so Cy is left out along with Ben, who is
        // free.
        QCOMPARE(qcrules::busyGuests(QuickCreateKind::event, {maya, ben, cy}, availability), QList{maya});
        // Guests do not matter to a task, so nobody is returned even though Maya is busy.
        QCOMPARE(qcrules::busyGuests(QuickCreateKind::task, {maya, ben, cy}, availability), QList<GuestPick>{});
        QCOMPARE(conflictSentence({}, {maya}), u"Maya Chen is busy"_s);
        // This replaces Ben's earlier "free"; together with Cy's new entry it makes all three
        // guests busy.
        availability.insert(u"ben@acme.com"_s, Availability::busy);
        availability.insert(u"cy@acme.com"_s, Availability::busy);
        const auto three = qcrules::busyGuests(QuickCreateKind::event, {maya, ben, cy}, availability);
        // Overlapping titles come before people. One busy guest is named, as above, while three
        // are only counted.
        QCOMPARE(conflictSentence({u"Standup"_s}, three), u"Overlaps Standup · 3 people are busy"_s);
    }

    // A free-time chip names the day and the whole range it moves the slot to.
    void freeChipTip_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("tip");
        // Both ends fall in the same half of the day, so "AM" is written once, after the range.
        QTest::newRow("within the morning")
            << u"2026-03-05 09:30"_s << qint64(30) << u"Move to Thu, Mar 5, 9:30 – 10:00 AM"_s;
        // The range crosses noon, so each end needs its own mark; "11:30 – 12:30 PM" would
        // misstate the start.
        QTest::newRow("across noon") << u"2026-03-09 11:30"_s << qint64(60)
                                     << u"Move to Mon, Mar 9, 11:30 AM – 12:30 PM"_s;
    }
    void freeChipTip() {
        QFETCH(QString, time);
        QFETCH(qint64, minutes);
        QTEST(qcrules::freeChipTip(wallAt(time), minutes), "tip");
    }

    void freeStatus_data() {
        QTest::addColumn<Availabilities>("availability");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("both pending") << Availabilities{} << u"Checking…"_s << int(FreeTone::quiet);
        // Once any answer is in, "Checking…" gives way to a count, and the pending guest is
        // counted as unknown.
        QTest::newRow("one free one pending")
            << Availabilities{{u"a@x.com"_s, Availability::free}} << u"1 unknown"_s << int(FreeTone::quiet);
        QTest::newRow("unknown counts pending")
            << Availabilities{{u"a@x.com"_s, Availability::free}, {u"b@x.com"_s, Availability::unknown}}
            << u"1 unknown"_s << int(FreeTone::quiet);
        // Outside calendars answer "unknown": the check has ended.
        QTest::newRow("all answered unknown")
            << Availabilities{{u"a@x.com"_s, Availability::unknown}, {u"b@x.com"_s, Availability::unknown}}
            << u"2 unknown"_s << int(FreeTone::quiet);
        // An "unknown" answer is still an answer, so this is no longer "Checking…". The count is
        // one answered unknown plus one pending, which gives 2.
        QTest::newRow("one unknown one pending")
            << Availabilities{{u"b@x.com"_s, Availability::unknown}} << u"2 unknown"_s << int(FreeTone::quiet);
        QTest::newRow("all free") << Availabilities{{u"a@x.com"_s, Availability::free},
                                                    {u"b@x.com"_s, Availability::free}}
                                  << u"All free"_s << int(FreeTone::free);
        // One busy guest decides the text and tone at once, although the other has not answered.
        QTest::newRow("any busy") << Availabilities{{u"b@x.com"_s, Availability::busy}} << u"1 busy"_s
                                  << int(FreeTone::danger);
    }
    void freeStatus() {
        QFETCH(Availabilities, availability);
        const FreeStatus status = qcrules::freeStatus({guest(u"A@x.com"_s), guest(u"b@x.com"_s)}, availability);
        QTEST(status.text, "text");
        QTEST(int(status.tone), "tone");
    }

    void spokenPeople_data() {
        QTest::addColumn<QString>("email");
        // A QVariant lets the column tell a missing name from an empty one, which a plain QString
        // column could not show clearly.
        QTest::addColumn<QVariant>("name");  // null: no name
        QTest::addColumn<QString>("spoken");
        QTest::newRow("name and address")
            << u"maya@acme.com"_s << QVariant(u"Maya Chen"_s) << u"Maya Chen, maya@acme.com"_s;
        QTest::newRow("a typed address has no name")
            << u"lee@outside.example"_s << QVariant() << u"lee@outside.example"_s;
        QTest::newRow("an empty name says the address")
            << u"sam@acme.com"_s << QVariant(QString()) << u"sam@acme.com"_s;
    }
    void spokenPeople() {
        QFETCH(QString, email);
        QFETCH(QVariant, name);
        // A QVariant holding an empty string is not null, so the "empty name" row gives a name
        // that is set but blank, and the rule has to check for both cases.
        GuestPick pick{email, name.isNull() ? std::nullopt : std::optional<QString>(name.toString()), std::nullopt};
        QTEST(qcrules::spokenPerson(pick), "spoken");
    }

    void spokenCalendars() {
        QCOMPARE(qcrules::spokenCalendar(u"Work"_s), u"Calendar: Work"_s);
        QCOMPARE(qcrules::spokenCalendar(std::nullopt), u"No calendar you can add to"_s);
    }

    // Two rules run in turn: meetingName finds the service the calendar offers, if any, and meets
    // decides whether a meeting is added, given that name.
    void meets_data() {
        QTest::addColumn<QString>("provider");  // empty: Google
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<bool>("addMeet");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("name");  // empty: none
        QTest::addColumn<bool>("meets");
        // addMeet is true here yet no meeting results: until the switch has been touched, the
        // number of guests decides and addMeet is ignored.
        QTest::newRow("no guests, untouched")
            << QString() << QStringList{} << false << true << 0 << u"Google Meet"_s << false;
        QTest::newRow("a guest adds it") << QString() << QStringList{} << false << true << 1 << u"Google Meet"_s
                                         << true;
        // After a touch the user's choice holds, so two guests do not switch the meeting back on.
        QTest::newRow("switched off stays off")
            << QString() << QStringList{} << true << false << 2 << u"Google Meet"_s << false;
        QTest::newRow("switched on without guests")
            << QString() << QStringList{} << true << true << 0 << u"Google Meet"_s << true;
        // None of the offered providers is one the rule knows, so there is no name. Without a name
        // there is no meeting, even with two guests.
        QTest::newRow("microsoft without a provider")
            << u"microsoft"_s << QStringList{u"other"_s} << false << true << 2 << QString() << false;
        // Skype stands first in the offered list, so the choice follows the rule's own preference
        // and not the list's order.
        QTest::newRow("teams wins over skype")
            << u"microsoft"_s << QStringList{u"skypeForBusiness"_s, u"teamsForConsumer"_s} << false << true << 1
            << u"Teams meeting"_s << true;
        QTest::newRow("skype") << u"microsoft"_s << QStringList{u"skypeForConsumer"_s} << false << true << 1
                               << u"Skype meeting"_s << true;
    }
    void meets() {
        QFETCH(QString, provider);
        QFETCH(QStringList, offered);
        QFETCH(bool, touched);
        QFETCH(bool, addMeet);
        QFETCH(int, guests);
        GCalendar calendar;
        calendar.id = u"primary"_s;
        // With an empty column the calendar's provider is left as it was built, and such a
        // calendar gets Google Meet.
        if (!provider.isEmpty()) calendar.calendarProvider = provider;
        calendar.onlineMeetingProviders = offered;
        const auto name = meetingName(calendar);
        QTEST(name.value_or(QString()), "name");
        QTEST(qcrules::meets(name, touched, addMeet, guests), "meets");
    }

    void meetingNameWithoutCalendar() { QCOMPARE(meetingName(std::nullopt), std::optional<QString>(u"Google Meet"_s)); }

    void keys_changeWithEachPart() {
        const QDateTime start = wallAt(u"2026-03-06 10:00"_s);
        const QList<GuestPick> guests{guest(u"b@x.com"_s), guest(u"a@x.com"_s)};
        const QString key = availabilityKey(u"me@x.com"_s, guests, start, 30);
        // The same guests in another order must give the same key, since the order in which people
        // were added does not change the question.
        QCOMPARE(key, availabilityKey(u"me@x.com"_s, {guests[1], guests[0]}, start, 30));
        // The addresses appear sorted inside the key, which is what makes it independent of their
        // order.
        QVERIFY(key.contains(u"[\"a@x.com\", \"b@x.com\"]"_s));
        QVERIFY(key != availabilityKey(u"you@x.com"_s, guests, start, 30));
        QVERIFY(key != availabilityKey(u"me@x.com"_s, {guests[0]}, start, 30));
        // Five minutes, the step to which typedTarget cuts typed times, is enough to change the
        // key.
        QVERIFY(key != availabilityKey(u"me@x.com"_s, guests, start.addSecs(300), 30));
        QVERIFY(key != availabilityKey(u"me@x.com"_s, guests, start, 60));
        const QString free = freeTimesKey(true, QuickCreateKind::event, guests, start, 30);
        QVERIFY(free != freeTimesKey(false, QuickCreateKind::event, guests, start, 30));
        // For a task the guests are left out of the key, so adding or removing them makes no
        // difference to it.
        QCOMPARE(freeTimesKey(true, QuickCreateKind::task, guests, start, 30),
                 freeTimesKey(true, QuickCreateKind::task, {}, start, 30));
    }

    void planTexts_data() {
        QTest::addColumn<TaskItem>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("icon");
        TaskItem local = task(u"Write report"_s);
        QTest::newRow("local") << local << u"Write report"_s << u"Inbox"_s << u"circle-check"_s;
        TaskItem fire = local;
        // The fireflies reference is separate from the task's source, so a task can have both; the
        // Slack rows below depend on that.
        FirefliesRef ff;
        ff.transcriptTitle = u"Weekly sync"_s;
        fire.fireflies = ff;
        QTest::newRow("fireflies") << fire << u"Write report"_s << u"Fireflies · Weekly sync"_s << u"file-text"_s;
        TaskItem lin = local;
        LinearRef ref;
        ref.identifier = u"ENG-7"_s;
        lin.source = TaskSource::linear(ref);
        QTest::newRow("linear") << lin << u"ENG-7 · Write report"_s << u"Linear"_s << u"square-kanban"_s;
        // Each call changes its own copy of the Linear task, so the due dates do not carry over
        // from row to row.
        auto due = [&](const QString& day) {
            TaskItem t = lin;
            t.dueDate = wallAt(day);
            return t;
        };
        QTest::newRow("due today") << due(u"2026-03-06 17:00"_s) << u"ENG-7 · Write report"_s << u"Linear · due today"_s
                                   << u"square-kanban"_s;
        QTest::newRow("overdue") << due(u"2026-03-05 17:00"_s) << u"ENG-7 · Write report"_s << u"Linear · overdue"_s
                                 << u"square-kanban"_s;
        // This is only 23 hours after "now", Friday 6 March at 10:00. Days are counted by the
        // calendar and not in blocks of 24 hours.
        QTest::newRow("due tomorrow") << due(u"2026-03-07 09:00"_s) << u"ENG-7 · Write report"_s
                                      << u"Linear · due tomorrow"_s << u"square-kanban"_s;
        // Four days ahead, the weekday alone is clear enough.
        QTest::newRow("due weekday") << due(u"2026-03-10 09:00"_s) << u"ENG-7 · Write report"_s << u"Linear · due Tue"_s
                                     << u"square-kanban"_s;
        // This is a week ahead and, like "now", a Friday. "due Fri" could be read as today, so the
        // date is written instead.
        QTest::newRow("due date") << due(u"2026-03-13 09:00"_s) << u"ENG-7 · Write report"_s << u"Linear · due Mar 13"_s
                                  << u"square-kanban"_s;
        TaskItem sl = local;
        SlackRef s;
        s.channelName = u"design"_s;
        s.authorName = u"Ada"_s;
        sl.source = TaskSource::slack(s);
        // The task now has a channel, an author and a transcript title. Only the channel is shown;
        // the next rows take away one at a time to reveal what comes after it.
        sl.fireflies = ff;
        QTest::newRow("slack channel stops there")
            << sl << u"Write report"_s << u"Slack · #design"_s << u"message-square"_s;
        s.channelName.clear();
        // The source is set again after each change to the reference, so that the task has the
        // changed values.
        sl.source = TaskSource::slack(s);
        QTest::newRow("slack author") << sl << u"Write report"_s << u"Slack · from Ada"_s << u"message-square"_s;
        s.authorName.clear();
        sl.source = TaskSource::slack(s);
        QTest::newRow("slack nothing, then fireflies")
            << sl << u"Write report"_s << u"Slack · Weekly sync"_s << u"message-square"_s;
        TaskItem gh = local;
        GitHubRef g;
        // The reason is shown with its underscore turned into a space.
        g.reasons = {u"review_requested"_s};
        g.kind = u"pull"_s;
        gh.source = TaskSource::github(g);
        QTest::newRow("github") << gh << u"Write report"_s << u"GitHub · review requested"_s << u"git-pull-request"_s;
    }
    void planTexts() {
        QFETCH(TaskItem, item);
        QTEST(planTitle(item), "title");
        QTEST(planMeta(item, wallAt(u"2026-03-06 10:00"_s), Calendar::current()), "meta");
        QTEST(planIcon(item), "icon");
    }

    void planCursor() {
        // Hover wins for the highlight; the cursor is what Return uses.
        QCOMPARE(litPlan(std::nullopt, std::nullopt, 3), 0);
        // The arguments are the hovered row, the cursor and the number of rows. Row 2 is hovered,
        // so it is lit although the cursor is on 0.
        QCOMPARE(litPlan(2, 0, 3), 2);
        // A hovered row beyond the end, as can remain when the list gets shorter, is ignored and
        // the cursor is used.
        QCOMPARE(litPlan(5, 1, 3), 1);
        // A cursor beyond the end is not ignored but pulled back to the last row, index 2 of
        // three.
        QCOMPARE(litPlan(std::nullopt, 7, 3), 2);
        // With no rows the answer is still 0, which then points at nothing, so a caller must check
        // the count before using it as an index.
        QCOMPARE(litPlan(std::nullopt, std::nullopt, 0), 0);
        QCOMPARE(movedCursor(std::nullopt, +1, true, 3), std::optional<int>(0));
        // With no cursor yet, the first step lands on the first row in either direction; going up
        // does not start from the bottom.
        QCOMPARE(movedCursor(std::nullopt, -1, true, 3), std::optional<int>(0));
        // The cursor stops at the last row and does not wrap round to the first.
        QCOMPARE(movedCursor(2, +1, true, 3), std::optional<int>(2));
        QCOMPARE(movedCursor(1, -1, true, 3), std::optional<int>(0));
        // When the third argument is false the cursor is cleared, not left where it was. An empty
        // list, below, clears it too.
        QCOMPARE(movedCursor(1, +1, false, 3), std::nullopt);
        QCOMPARE(movedCursor(1, +1, true, 0), std::nullopt);
        QCOMPARE(planHeader(60), u"Or give this hour to something in your Inbox"_s);
        QCOMPARE(planHeader(30), u"Or give this time to something in your Inbox"_s);
    }

    void relative_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        // Now is Monday 9 March 2026.
        QTest::newRow("today") << u"2026-03-09 00:00"_s << u"today"_s;
        QTest::newRow("tomorrow") << u"2026-03-10 00:00"_s << u"tomorrow"_s;
        QTest::newRow("yesterday") << u"2026-03-08 00:00"_s << u"yesterday"_s;
        QTest::newRow("thursday") << u"2026-03-12 00:00"_s << u"in 3 days"_s;
        // Because of the clock change, only 71 hours lie between the two midnights. Dividing hours
        // by 24 would give 2 days, so the rule has to count calendar dates.
        QTest::newRow("friday before, across the clock change") << u"2026-03-06 00:00"_s << u"3 days ago"_s;
    }
    void relative() {
        QFETCH(QString, date);
        QTEST(qcrules::relative(wallAt(date), wallAt(u"2026-03-09 08:00"_s), Calendar::current()), "text");
    }

    void cardKeys_data() {
        QTest::addColumn<KeyInput>("input");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("index");
        // Unless a row says otherwise, the focus is outside a field, no command key is held, the
        // typed line is blank and two plans are listed.
        auto in = [](const QString& text, int key, bool field = false, bool command = false, bool blank = true,
                     qsizetype plans = 2) { return KeyInput{text, key, field, command, blank, plans}; };
        QTest::newRow("t") << in(u"t"_s, Qt::Key_T) << int(KeyAction::chooseTask) << -1;
        QTest::newRow("T with shift") << in(u"T"_s, Qt::Key_T) << int(KeyAction::chooseTask) << -1;
        QTest::newRow("e") << in(u"e"_s, Qt::Key_E) << int(KeyAction::chooseEvent) << -1;
        // In a field, letters are text, so the shortcut has to let the key through.
        QTest::newRow("t in the title field types") << in(u"t"_s, Qt::Key_T, true) << int(KeyAction::none) << -1;
        QTest::newRow("command-t never") << in(u"t"_s, Qt::Key_T, false, true) << int(KeyAction::none) << -1;
        // The typed digit counts from 1 and the plan index from 0, so "2" gives index 1. An index
        // of -1 in the other rows means that no plan is chosen.
        QTest::newRow("2 of two") << in(u"2"_s, Qt::Key_2) << int(KeyAction::plan) << 1;
        QTest::newRow("3 of two") << in(u"3"_s, Qt::Key_3) << int(KeyAction::none) << -1;
        // Once something has been typed, digits no longer pick a plan, even outside a field.
        QTest::newRow("1 with a typed line")
            << in(u"1"_s, Qt::Key_1, false, false, false) << int(KeyAction::none) << -1;
        QTest::newRow("tab") << in(u"\t"_s, Qt::Key_Tab) << int(KeyAction::toggleKind) << -1;
        QTest::newRow("return") << in(u"\r"_s, Qt::Key_Return) << int(KeyAction::primary) << -1;
        // Unlike the letters, Escape works inside a field. It carries no text, so it has to be
        // recognised by its key code.
        QTest::newRow("escape") << in(QString(), Qt::Key_Escape, true) << int(KeyAction::close) << -1;
        QTest::newRow("other") << in(u"x"_s, Qt::Key_X) << int(KeyAction::none) << -1;
        // The event has a typed line, no plans and the command key held, so only the focus and
        // whether there is someone to invite vary between the rows.
        const auto invite = [](bool field, bool invites) {
            return KeyInput{u"\r"_s, Qt::Key_Return, field, true, false, 0, invites};
        };
        QTest::newRow("command-return sends an invite") << invite(false, true) << int(KeyAction::primary) << -1;
        QTest::newRow("command-return in a field sends an invite")
            << invite(true, true) << int(KeyAction::primary) << -1;
        // With guests, command-return acts even while a field has the focus. Without them it does
        // nothing in either place, although a plain Return outside a field does act.
        QTest::newRow("command-return without guests") << invite(false, false) << int(KeyAction::none) << -1;
        QTest::newRow("command-return in a field without guests") << invite(true, false) << int(KeyAction::none) << -1;
    }
    void cardKeys() {
        QFETCH(KeyInput, input);
        const KeyResult r = cardKey(input);
        QTEST(int(r.action), "action");
        QTEST(r.planIndex, "index");
    }
};

QTEST_MAIN(TestQuickCreateCardRules)
}  // namespace tst_QuickCreateCardRules
#include "tst_QuickCreateCardRules.moc"
