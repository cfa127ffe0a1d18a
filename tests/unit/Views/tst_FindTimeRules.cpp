// The find-time card's rules: what a failed plan says, the proposal's times
// and the day on show, the timeline's window, ticks and places, people's
// initials and tints, the texts of the header, skeleton, slots, calendar and
// invitation, the keys, and the drafts handed to the composer and the writer.
// In New York, in US English.

#include "Views/Main/Shell/FindTimeCard/FindTimeRules.h"

#include "ReadModelFixtures.h"
#include "Services/Server/AssistantAPIError.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_FindTimeRules {
using namespace Qt::StringLiterals;
using findtime::Action;
using findtime::Key;
using findtime::Phase;

namespace {

// Reads the text as wall time in the current calendar's zone, which the class below sets to New
// York. The assertion stops a mistyped date in builds that keep assertions, before an invalid time
// reaches a comparison.
QDateTime wall(const QString& text) {
    const QDateTime w = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(w.isValid());
    return Calendar::current().date(w.date(), w.time());
}

// Gives only the time of day, so a time on the next date looks the same as one on this date.
QString clockOf(const QDateTime& t) { return Calendar::current().wallTime(t).toString(u"HH:mm"_s); }

FindTimePlan::Person person(const QString& email, const std::optional<QString>& name, bool self = false,
                            const QString& availability = u"checked"_s) {
    FindTimePlan::Person p;
    p.email = email;
    p.name = name;
    p.isSelf = self;
    p.availability = availability;
    return p;
}

FindTimePlan::Slot slot(const QString& start, const QString& end, bool best = false) {
    return {wall(start), wall(end), u"label"_s, QString(), best};
}

// Tuesday 14 October 2025, 9 to 5, Ana and Maya.
FindTimePlan plan() {
    FindTimePlan p;
    p.request.workStart = u"09:00"_s;
    p.request.workEnd = u"17:00"_s;
    p.people = {person(u"ana@acme.com"_s, u"Ana Lima"_s, true), person(u"maya.chen@acme.com"_s, u"Maya Chen"_s)};
    p.summary = {u"30 min with Maya"_s, u"Two good times."_s};
    p.day = u"2025-10-14"_s;
    // The tests use these slots by index. Slot 1 is the best one, slot 2 lies on the next day, and
    // slot 3 is back on the 14th but beyond the first three that the timeline suggests. Changing
    // the order changes what proposalTimes(), shownDay() and rowsAndTracks() check.
    p.slotList = {
        slot(u"2025-10-14 10:00"_s, u"2025-10-14 10:30"_s), slot(u"2025-10-14 14:00"_s, u"2025-10-14 14:30"_s, true),
        slot(u"2025-10-15 09:00"_s, u"2025-10-15 09:30"_s), slot(u"2025-10-14 16:00"_s, u"2025-10-14 16:30"_s)};
    p.draft.title = u"Q4 dates"_s;
    p.draft.start = wall(u"2025-10-14 14:00"_s);
    // 45 minutes against the slots' 30, so a result shows which of the two lengths was used.
    p.draft.end = wall(u"2025-10-14 14:45"_s);
    p.draft.guests = {u"maya.chen@acme.com"_s};
    return p;
}

}  // namespace

// Checks the functions of findtime one by one with plain values: no store, no card and no waiting.
// Each test calls plan() for its own copy and may change it freely; the longer lists of cases are
// tables whose rows feed the method of the same name without "_data".
class TestFindTimeRules : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // Weekdays, months and the am and pm marks in the expected texts depend on the locale.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};

private slots:
    // ---- the model -----------------------------------------------------------------------------

    void describe() {
        // describe() takes an exception pointer. The auto parameter keeps the concrete error type,
        // so what is stored can be caught as that type again.
        const auto text = [](auto error) { return findtime::describe(std::make_exception_ptr(error)); };
        QCOMPARE(text(AssistantAPIError::http(404, QString())), u"Finding time isn't on the server yet."_s);
        QCOMPARE(text(AssistantAPIError::of(AssistantAPIError::Kind::unavailable)),
                 u"Plenwick is off on the server."_s);
        // Errors without a sentence of their own get the general opening followed by the error's
        // own text.
        QCOMPARE(text(AssistantAPIError::http(500, QString())),
                 u"Couldn't check calendars: The server answered 500."_s);
        QCOMPARE(text(AssistantAPIError::of(AssistantAPIError::Kind::unauthorized)),
                 u"Couldn't check calendars: Your session has expired."_s);
    }

    void proposalTimes() {
        std::optional<FindTimePlan> p = plan();
        // The best slot is chosen; its start with the proposal's own length.
        QCOMPARE(findtime::bestSlot(*p), 1);
        QCOMPARE(clockOf(*findtime::draftStart(p, 1)), u"14:00"_s);
        // Slot 0 starts at 10:00 and the proposal lasts 45 minutes, which gives 10:45 and not the
        // slot's own end of 10:30.
        QCOMPARE(clockOf(*findtime::draftEnd(p, 0)), u"10:45"_s);
        // No slot chosen: the proposal itself.
        QCOMPARE(*findtime::draftStart(p, 7), p->draft.start);
        // Too short or backwards: five minutes.
        p->draft.end = p->draft.start.addSecs(180);
        // The draft now lasts 180 seconds, and the end is moved out to 300 seconds after the
        // start.
        QCOMPARE(findtime::draftEnd(p, 0), findtime::draftStart(p, 0)->addSecs(300));
        p->draft.end = p->draft.start.addSecs(-600);
        QCOMPARE(findtime::draftEnd(p, 0), findtime::draftStart(p, 0)->addSecs(300));
        QCOMPARE(findtime::draftEnd(std::nullopt, 0), std::nullopt);
        p->slotList.clear();
        // An empty list also gives index 0, which then points at nothing. Code that indexes the
        // slots with this result has to check the range first.
        QCOMPARE(findtime::bestSlot(*p), 0);
    }

    // The day comes from the chosen slot if there is one, then from the plan's day, then from now.
    // Each result is midnight at the start of that day.
    void shownDay() {
        const Calendar c = Calendar::current();
        const QDateTime now = wall(u"2025-10-10 12:00"_s);
        std::optional<FindTimePlan> p = plan();
        QCOMPARE(findtime::shownDay(p, 2, now, c), wall(u"2025-10-15 00:00"_s));
        // Index 9 is past the four slots, so the plan's own day, the 14th, is used.
        QCOMPARE(findtime::shownDay(p, 9, now, c), wall(u"2025-10-14 00:00"_s));
        // A day that cannot be read as a date counts as no day, and today, the 10th, takes its
        // place.
        p->day = u"Tuesday"_s;
        QCOMPARE(findtime::shownDay(p, 9, now, c), wall(u"2025-10-10 00:00"_s));
        QCOMPARE(findtime::shownDay(std::nullopt, 0, now, c), wall(u"2025-10-10 00:00"_s));
    }

    void titles() {
        const std::optional<FindTimePlan> p = plan();
        // A title of nothing but spaces counts as not typed, so the proposal's title stands.
        QCOMPARE(findtime::draftTitle(u"  "_s, p), u"Q4 dates"_s);
        QCOMPARE(findtime::draftTitle(u" Lunch "_s, p), u"Lunch"_s);
        QCOMPARE(findtime::draftTitle(std::nullopt, std::nullopt), QString());
        QCOMPARE(findtime::query(u"  30 min with maya \n"_s), u"30 min with maya"_s);
    }

    // ---- the timeline ----------------------------------------------------------------------------

    void windowsAndTicks_data() {
        QTest::addColumn<QString>("workStart");
        QTest::addColumn<QString>("workEnd");
        QTest::addColumn<int>("selected");  // into plan().slotList, or -1
        QTest::addColumn<QString>("slotStart");
        QTest::addColumn<QString>("slotEnd");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("labels");

        // The ticks include both ends of the window: nine labels for eight hours.
        QTest::newRow("9 to 5") << u"09:00"_s << u"17:00"_s << -1 << QString() << QString() << u"09:00-17:00"_s
                                << u"9 10 11 12 1 2 3 4 5"_s;
        // Work that ends before it starts gets nine hours from its start: 17:00 plus nine is 02:00
        // on the next date.
        QTest::newRow("5 to 9: nine hours") << u"17:00"_s << u"09:00"_s << -1 << QString() << QString()
                                            << u"17:00-02:00"_s << u"5 6 7 8 9 10 11 12 1 2"_s;
        // The ticks step by whole hours from the window's start, here 9:30, 10:30 and so on to
        // 16:30, and a label shows only the hour. The next tick would be 17:30, past the end.
        QTest::newRow("9:30 to 5: no tick at 5")
            << u"09:30"_s << u"17:00"_s << -1 << QString() << QString() << u"09:30-17:00"_s << u"9 10 11 12 1 2 3 4"_s;
        // A slot that starts early pulls the window's start back to the full hour: 08:15 gives
        // 08:00.
        QTest::newRow("a slot before work") << u"09:00"_s << u"17:00"_s << 0 << u"2025-10-14 08:15"_s
                                            << u"2025-10-14 09:00"_s << u"08:00-17:00"_s << u"8 9 10 11 12 1 2 3 4 5"_s;
        // A slot that ends late moves the window's end to the hour after the one it ends in: 17:30
        // gives 18:00.
        QTest::newRow("a slot past work") << u"09:00"_s << u"17:00"_s << 0 << u"2025-10-14 16:30"_s
                                          << u"2025-10-14 17:30"_s << u"09:00-18:00"_s << u"9 10 11 12 1 2 3 4 5 6"_s;
        // The same step applies on a full hour: a slot ending at 17:00 gives 18:00, not 17:00, so
        // it does not touch the window's edge.
        QTest::newRow("a slot ending on the hour past work")
            << u"09:00"_s << u"16:00"_s << 0 << u"2025-10-14 16:00"_s << u"2025-10-14 17:00"_s << u"09:00-18:00"_s
            << u"9 10 11 12 1 2 3 4 5 6"_s;
        QTest::newRow("a slot on another day changes nothing")
            << u"09:00"_s << u"17:00"_s << 0 << u"2025-10-15 07:00"_s << u"2025-10-15 08:00"_s << u"09:00-17:00"_s
            << u"9 10 11 12 1 2 3 4 5"_s;
    }

    void windowsAndTicks() {
        QFETCH(QString, workStart);
        QFETCH(QString, workEnd);
        QFETCH(int, selected);
        QFETCH(QString, slotStart);
        QFETCH(QString, slotEnd);
        FindTimePlan p = plan();
        p.request.workStart = workStart;
        p.request.workEnd = workEnd;
        std::optional<FindTimePlan::Slot> chosen;
        // The column only says whether a slot is chosen. The slot itself is built from the row's
        // two times, and -1 leaves the choice empty.
        if (selected >= 0) chosen = slot(slotStart, slotEnd);
        const Calendar c = Calendar::current();
        const findtime::Window w = findtime::window(p, wall(u"2025-10-14 00:00"_s), chosen, c);
        QTEST(clockOf(w.from) + u'-' + clockOf(w.to), "window");
        QStringList labels;
        // The labels are joined in order, so a missing, extra or misplaced tick fails the
        // comparison.
        for (const QDateTime& tick : findtime::hours(w.from, w.to)) labels << findtime::axisLabel(tick, c);
        QTEST(labels.join(u' '), "labels");
    }

    void places() {
        // Nine hours are 540 minutes, so on a track 540 wide one point is one minute.
        const findtime::Window w{wall(u"2025-10-14 09:00"_s), wall(u"2025-10-14 18:00"_s)};
        // Wholly outside: not drawn; across an edge: cut at it.
        QCOMPARE(findtime::barSpan(wall(u"2025-10-14 07:00"_s), wall(u"2025-10-14 08:00"_s), w, 540), std::nullopt);
        // The bar starts an hour before the window. Only 9:00 to 10:00 is left of it: 60 points
        // from the left edge.
        QCOMPARE(findtime::barSpan(wall(u"2025-10-14 08:00"_s), wall(u"2025-10-14 10:00"_s), w, 540),
                 std::optional(findtime::Span{0, 60}));
        // A bar under half a point is not made; a suggestion is at least six points wide.
        QCOMPARE(findtime::barSpan(wall(u"2025-10-14 12:00"_s), wall(u"2025-10-14 12:00"_s).addSecs(20), w, 540),
                 std::nullopt);
        // On a width of 300, 12:00 is three of nine hours in, so it lies at 100. Five minutes
        // would be less than three points and are widened to six.
        QCOMPARE(findtime::blockSpan(wall(u"2025-10-14 12:00"_s), wall(u"2025-10-14 12:05"_s), w, 300),
                 (findtime::Span{100, 6}));
        // Labels: the first starts at the left edge, the last ends at the right one.
        QCOMPARE(findtime::labelX(w.from, w, 540, 10), 0.0);
        // The label is 10 wide, so it starts at 530 to end at 540.
        QCOMPARE(findtime::labelX(w.to, w, 540, 10), 530.0);
        // A window of no length still divides by a second.
        QCOMPARE(findtime::fraction(w.from.addSecs(5), w.from, w.from), 1.0);
    }

    // A track's line on a track 500 wide, 100 wide itself, among suggested blocks.
    void trackLine_data() {
        QTest::addColumn<QList<findtime::Span>>("blocks");
        QTest::addColumn<findtime::Span>("line");
        using S = findtime::Span;
        // With nothing in the way, the line starts 10 from the left edge.
        QTest::newRow("no blocks") << QList<S>{} << S{10, 100};
        QTest::newRow("a block well after it") << QList<S>{{300, 30}} << S{10, 100};
        // The block covers 5 to 35, and the line keeps 10 clear of it: it starts at 45.
        QTest::newRow("a block over its start") << QList<S>{{5, 30}} << S{45, 100};
        // With 10 kept clear at both ends, the gaps before 50 and between 80 and 120 are too
        // narrow for 100. The one from 150 to 400 holds it, starting at 160.
        QTest::newRow("the first stretch that holds it") << QList<S>{{50, 30}, {120, 30}, {400, 30}} << S{160, 100};
        // The same blocks to the left as in the row above the last one, but listed second: the
        // order of the list must not matter.
        QTest::newRow("blocks given out of order") << QList<S>{{400, 30}, {5, 30}} << S{45, 100};
        // The two blocks together cover 0 to 150. Taking the end of either one alone could put the
        // line on top of the other.
        QTest::newRow("overlapping blocks") << QList<S>{{0, 100}, {50, 100}} << S{160, 100};
        // The free stretches are 0 to 20, 220 to 240 and 440 to 500. Less 10 at each end, only the
        // last leaves room: 40 points from 450, so the line is cut to that.
        QTest::newRow("no stretch holds it: the widest, cut") << QList<S>{{20, 200}, {240, 200}} << S{450, 40};
    }
    void trackLine() {
        QFETCH(QList<findtime::Span>, blocks);
        QTEST(findtime::textSpan(blocks, 500, 100), "line");
    }

    // Covers the rows from people to blocks: their order, the busy track of each person, and the
    // suggested slots laid over the tracks.
    void rowsAndTracks() {
        FindTimePlan p = plan();
        p.people.prepend(person(u"guest@x.com"_s, std::nullopt));
        p.people << person(u"self2@acme.com"_s, u"Also Me"_s, true);
        QStringList order;
        // The user's own entries come first, and within each group the plan's order stays: guest,
        // Ana, Maya, second self becomes Ana, second self, guest, Maya.
        for (const auto& person : findtime::orderedPeople(p)) order << person.email;
        QCOMPARE(order,
                 (QStringList{u"ana@acme.com"_s, u"self2@acme.com"_s, u"guest@x.com"_s, u"maya.chen@acme.com"_s}));

        // Maya is at index 2 because a guest was put in front of Ana above.
        const FindTimePlan::Person maya = p.people.at(2);
        // The address is written in another case than in the plan's people, and the busy time must
        // still be found.
        const QList<FindTimePlan::Busy> day{
            {u"MAYA.chen@acme.com"_s, {{wall(u"2025-10-14 11:00"_s), wall(u"2025-10-14 12:00"_s)}}}};
        QCOMPARE(findtime::track(maya, day, false).ranges.size(), 1);
        // Listed day without the person: empty, not loading.
        QCOMPARE(findtime::track(person(u"nobody@x.com"_s, std::nullopt), day, false), findtime::Track{});
        // No data for the day: loading, or failed.
        QVERIFY(findtime::track(maya, std::nullopt, false).loading);
        // The last argument says that the day's fetch failed. Without data it decides between a
        // failed and a loading track, never both.
        const findtime::Track failed = findtime::track(maya, std::nullopt, true);
        QVERIFY(failed.failed && !failed.loading);
        // The day's data is present here; an availability of "unknown" marks the track all the
        // same.
        QVERIFY(findtime::track(person(u"x@y.com"_s, std::nullopt, false, u"unknown"_s), day, false).unknown);

        // Only the first three slots, on the shown day; the chosen one ends at the draft's end.
        const QList<findtime::Suggestion> shown =
            findtime::suggestions(p, wall(u"2025-10-14 00:00"_s), 1, wall(u"2025-10-14 14:45"_s), Calendar::current());
        // Of the first three slots, the one on the 15th drops out because the 14th is shown. The
        // slot at 16:00 is on the right day but is the fourth.
        QCOMPARE(shown.size(), 2);
        // The chosen block uses the end passed in, 14:45, where the slot itself ends at 14:30.
        QCOMPARE(clockOf(shown.at(1).end), u"14:45"_s);
        QVERIFY(shown.at(1).chosen && !shown.at(0).chosen);
    }

    void peopleLook() {
        // Two letters at most, from the first two words, in capitals.
        QCOMPARE(findtime::initials(person(u"a@x.com"_s, u"alpha beta gamma"_s)), u"AB"_s);
        QCOMPARE(findtime::initials(person(u"a@x.com"_s, u"solo"_s)), u"S"_s);
        // The user's own entry gets one letter, even with a longer name.
        QCOMPARE(findtime::initials(person(u"a@x.com"_s, u"alpha beta gamma"_s, true)), u"A"_s);
        // Without a name the letter comes from the address, and again there is just one.
        QCOMPARE(findtime::initials(person(u"jo.doe@x.com"_s, std::nullopt)), u"J"_s);
        // Fixed numbers pin the way an address becomes a tint. A change to the calculation would
        // give people other colours and shows up here.
        QCOMPARE(findtime::tintIndex(u"abc"_s), 3);
        QCOMPARE(findtime::tintIndex(QString()), 1);
        // The case of an address is ignored, so one person has one tint however the address is
        // written.
        QCOMPARE(findtime::tintIndex(u"Maya@Acme.com"_s), findtime::tintIndex(u"maya@acme.com"_s));
        QCOMPARE(findtime::nameLine(person(u"a@x.com"_s, u"Ana"_s, true)), u"You"_s);
        QCOMPARE(findtime::detailLine(person(u"a@x.com"_s, u"Ana"_s, true)), u"a@x.com"_s);
        QCOMPARE(findtime::detailLine(person(u"b@x.com"_s, std::nullopt, false, u"unknown"_s)),
                 u"Calendar not shared"_s);
        QCOMPARE(findtime::detailLine(person(u"b@x.com"_s, std::nullopt, false, u"free"_s)), u"Calendar shared"_s);
    }

    void hourWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::newRow("09:00") << u"09:00"_s << u"9"_s;
        // The hour is put on a 12-hour clock without am or pm, and minutes appear only when they
        // are not zero.
        QTest::newRow("13:30") << u"13:30"_s << u"1:30"_s;
        QTest::newRow("12:00") << u"12:00"_s << u"12"_s;
        // Hour 0 reads as 12.
        QTest::newRow("00:15") << u"00:15"_s << u"12:15"_s;
        // Single digits are accepted, and the minutes are filled up to two digits.
        QTest::newRow("7:5") << u"7:5"_s << u"7:05"_s;
        // Text that is no time, like the empty text in the next row, falls back to 9.
        QTest::newRow("abc") << u"abc"_s << u"9"_s;
        QTest::newRow("empty") << QString() << u"9"_s;
    }

    void hourWord() {
        QFETCH(QString, text);
        QTEST(findtime::hourWord(text), "word");
    }

    void skeleton() {
        // The name is guessed from the first part of the address, up to the dot, with a capital:
        // maya.chen gives Maya.
        const std::optional<QString> name = findtime::skeletonName(u"Coffee with maya.chen@acme.com soon"_s);
        QCOMPARE(name, std::optional(u"Maya"_s));
        QCOMPARE(findtime::skeletonStep(0, name), u"Reading your request…"_s);
        QCOMPARE(findtime::skeletonStep(1, name), u"Checking Maya's calendar…"_s);
        // Without a name the step speaks of calendars in general.
        QCOMPARE(findtime::skeletonStep(1, std::nullopt), u"Checking calendars…"_s);
        // A step number as high as 5 still gets a text, so the caller does not have to stop the
        // count at the last one.
        QCOMPARE(findtime::skeletonStep(5, name), u"Finding times that work for both of you…"_s);
        QCOMPARE(findtime::skeletonName(u"lunch soon"_s), std::nullopt);
    }

    // ---- the header, slots and calendars -----------------------------------------------------------

    void scope_data() {
        QTest::addColumn<QStringList>("guests");  // availability of each guest
        QTest::addColumn<QString>("calendars");
        // The user counts too: one guest makes two calendars, hence "both", and two guests make
        // three.
        QTest::newRow("both") << QStringList{u"checked"_s} << u"both calendars"_s;
        QTest::newRow("all 3") << QStringList{u"checked"_s, u"checked"_s} << u"all 3 calendars"_s;
        // A single calendar that cannot be read is named by its owner's first name. Guests are
        // numbered from 0, so this is the second one.
        QTest::newRow("one not shared") << QStringList{u"checked"_s, u"unknown"_s} << u"Guest1's calendar not shared"_s;
        // From two on, the line gives a number and no names. "unknown" and "free" both count here.
        QTest::newRow("two not shared") << QStringList{u"unknown"_s, u"free"_s} << u"2 calendars not shared"_s;
    }

    void scope() {
        QFETCH(QStringList, guests);
        FindTimePlan p = plan();
        // Only the user stays from plan(), so the number of people depends on the row alone.
        p.people = {person(u"ana@acme.com"_s, u"Ana Lima"_s, true)};
        for (int i = 0; i < guests.size(); ++i)
            p.people << person(u"guest%1@x.com"_s.arg(i), u"Guest%1 Person"_s.arg(i), false, guests[i]);
        // The text has three parts divided by dots: the day, the working hours and the calendars.
        // Only the last differs from row to row; the first two are checked below.
        QTEST(findtime::scope(p, wall(u"2025-10-14 00:00"_s)).section(u" · "_s, 2), "calendars");
        QCOMPARE(findtime::scope(p, wall(u"2025-10-14 00:00"_s)).section(u" · "_s, 0, 1),
                 u"Tue, Oct 14 · working hours 9 – 5"_s);
    }

    void timeRange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("range");
        // The half of the day is written at both ends when they differ, and only once, at the end,
        // when they are the same.
        QTest::newRow("across noon") << u"2025-10-14 11:30"_s << u"2025-10-14 12:15"_s << u"11:30 am – 12:15 pm"_s;
        QTest::newRow("one half") << u"2025-10-14 09:30"_s << u"2025-10-14 10:00"_s << u"9:30 – 10:00 am"_s;
        // Midnight belongs to the next date and reads 12:00 am, so the two halves differ.
        QTest::newRow("to midnight") << u"2025-10-14 23:00"_s << u"2025-10-15 00:00"_s << u"11:00 pm – 12:00 am"_s;
        QTest::newRow("after midnight") << u"2025-10-15 00:00"_s << u"2025-10-15 00:30"_s << u"12:00 – 12:30 am"_s;
    }

    void timeRange() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QTEST(findtime::timeRange(wall(start), wall(end), Calendar::current()), "range");
    }

    void calendarMenu() {
        GCalendar work = readmodel::calendar(u"b@x.com"_s, u"work"_s);
        GCalendar home = readmodel::calendar(u"a@y.com"_s, u"home"_s);
        GCalendar off = readmodel::calendar(u"a@y.com"_s, u"off"_s);
        GCalendar unnamed = readmodel::calendar(u"a@y.com"_s, u"x"_s);
        unnamed.summary.clear();
        // The second argument lists the keys of calendars switched off. The others keep their
        // order.
        const QList<GCalendar> offered = findtime::offeredCalendars({work, home, off}, {off.key()});
        QCOMPARE(offered, (QList<GCalendar>{work, home}));
        QCOMPARE(findtime::menuAccounts(offered), (QStringList{u"a@y.com"_s, u"b@x.com"_s}));
        FindTimePlan::Draft d;
        // Two accounts are on offer, so the label adds the account to tell their calendars apart.
        // With a single one, as in the next check, the name is enough.
        QCOMPARE(findtime::menuLabel(d, work, offered), u"work · b@x.com"_s);
        QCOMPARE(findtime::menuLabel(d, work, {work}), u"work"_s);
        // Neither the draft nor the calendar has a name here, so a general word stands in.
        QCOMPARE(findtime::calendarLabel(d, unnamed), u"Calendar"_s);
        d.calendarName = u"Team"_s;
        // With no calendar at hand, the name that came with the proposal is used.
        QCOMPARE(findtime::calendarLabel(d, std::nullopt), u"Team"_s);
        // A picked calendar switched off is still the one picked.
        QCOMPARE(findtime::pickedCalendar(off.key(), {work, home, off}), std::optional(off));
        QCOMPARE(findtime::pickedCalendar(std::nullopt, {work}), std::nullopt);
    }

    // ---- the invitation -----------------------------------------------------------------------------

    void sentMessages() {
        std::optional<FindTimePlan> p = plan();
        // The guest's address is looked up among the plan's people, and the first word of the name
        // is used.
        QCOMPARE(findtime::sentMessage(p, u"Q4 dates"_s), u"Invited Maya to Q4 dates"_s);
        p->draft.guests = {u"jo.doe@x.com"_s};
        // This guest is not among the plan's people, so the name is made from the address.
        QCOMPARE(findtime::sentMessage(p, u"Q4 dates"_s), u"Invited Jo to Q4 dates"_s);
        p->draft.guests = {u"a@x.com"_s, u"b@x.com"_s};
        // With several guests nobody is named.
        QCOMPARE(findtime::sentMessage(p, u"Q4 dates"_s), u"Sent invites for Q4 dates"_s);
        p->draft.guests.clear();
        QCOMPARE(findtime::sentMessage(p, u"Q4 dates"_s), u"Added Q4 dates"_s);
        QCOMPARE(findtime::sendLabel(0), u"Add to calendar"_s);
        QCOMPARE(findtime::sendLabel(1), u"Send invite"_s);
        QCOMPARE(findtime::sendLabel(2), u"Send invites"_s);
    }

    void drafts() {
        const FindTimePlan p = plan();
        GCalendar team = readmodel::calendar(u"ana@acme.com"_s, u"team"_s);
        FindTimePlan::Draft d = p.draft;
        d.addMeet = true;
        d.description = u"Notes"_s;
        // 45 minutes and 59 seconds: 45.
        const EventDraft invite = findtime::inviteDraft(d, u"Q4"_s, team, wall(u"2025-10-14 14:00"_s),
                                                        wall(u"2025-10-14 14:45"_s).addSecs(59));
        // The duration is cut to whole minutes and not rounded up.
        QCOMPARE(invite.durationMinutes, qint64(45));
        QCOMPARE(invite.calendarKey, team.key());
        QVERIFY(invite.addMeet);
        QCOMPARE(invite.notes, u"Notes"_s);
        // The name stays empty although the plan knows it, because inviteDraft() is given only the
        // proposal, which holds bare addresses.
        QCOMPARE(invite.guests, (QList<GuestPick>{GuestPick{u"maya.chen@acme.com"_s, std::nullopt, std::nullopt}}));
        // Without guests there is no video meeting.
        d.guests.clear();
        // addMeet is still set in the proposal; the empty guest list alone turns it off.
        QVERIFY(!findtime::inviteDraft(d, u"Q4"_s, team, invite.start, invite.start.addSecs(600)).addMeet);

        // The composer's draft takes the proposal, with the names the plan knows; its start and place stay.
        EventDraft base;
        base.start = wall(u"2025-10-14 14:00"_s);
        base.location = u"Room 4"_s;
        base.calendarKey = u"ana@acme.com|primary"_s;
        FindTimePlan named = p;
        // One address differs in case from the plan's person and one belongs to nobody in the
        // plan.
        named.draft.guests = {u"MAYA.CHEN@acme.com"_s, u"new@x.com"_s};
        const EventDraft edited =
            findtime::editedDraft(base, named, u"Q4 dates"_s, std::nullopt, base.start, base.start.addSecs(120));
        // No calendar was passed, so the one already in the composer's draft stays.
        QCOMPARE(edited.calendarKey, base.calendarKey);
        // The two minutes passed in are raised to the five-minute minimum.
        QCOMPARE(edited.durationMinutes, qint64(5));
        QCOMPARE(edited.location, u"Room 4"_s);
        QCOMPARE(edited.guests.at(0).name, std::optional(u"Maya Chen"_s));
        QCOMPARE(edited.guests.at(1).name, std::nullopt);
    }

    void followUp() {
        // The request is trimmed, the half of the day is written once for two afternoon times, and
        // the closing space leaves room to type on.
        QCOMPARE(findtime::followUpPrompt(u" Lunch next week "_s, wall(u"2025-10-14 12:30"_s),
                                          wall(u"2025-10-14 13:00"_s), Calendar::current()),
                 u"Lunch next week — looking at Tue, Oct 14 · 12:30 – 1:00 pm. "_s);
    }

    // ---- keys ----------------------------------------------------------------------------------

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<findtime::KeyState>("state");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("used");

        // Fields not named here keep their defaults. Each state below is a copy with one thing
        // changed, so a row shows the effect of that one thing.
        const findtime::KeyState shown{.phase = Phase::ready, .hasPlan = true};
        findtime::KeyState sending = shown;
        sending.sending = true;
        findtime::KeyState dirty = shown;
        dirty.dirty = true;
        findtime::KeyState title = shown;
        title.titleFocused = true;
        findtime::KeyState loading{.phase = Phase::loading};
        findtime::KeyState loadingChanged = loading;
        loadingChanged.dirty = true;
        findtime::KeyState failed{.phase = Phase::failed};

        // Keys and actions go through the table as plain numbers, and keys() casts them back.
        const auto row = [](const char* name, Key k, findtime::KeyState s, Action a, bool used) {
            QTest::newRow(name) << int(k) << s << int(a) << used;
        };
        row("escape closes", Key::escape, shown, Action::close, true);
        // The key is used up without an action, so nothing else that listens for Escape reacts to
        // it during the send.
        row("escape during a send is swallowed", Key::escape, sending, Action::none, true);
        row("return during a send passes", Key::submit, sending, Action::none, false);
        row("tab follows up a shown plan", Key::tab, shown, Action::followUp, true);
        // A key that is not used is left to the focused field.
        row("tab with the title focused passes", Key::tab, title, Action::none, false);
        // The plan on show no longer answers the changed text, so it is not handed on.
        row("tab on a changed request passes", Key::tab, dirty, Action::none, false);
        row("ctrl+e edits", Key::edit, shown, Action::edit, true);
        row("ctrl+e without a plan passes", Key::edit, failed, Action::none, false);
        // The first Return only leaves the title field; sending takes another one. Without this
        // order, finishing a title would send the invitation.
        row("return in the title ends the edit", Key::submit, title, Action::blurTitle, true);
        // The changed text comes before the plan on show: Return plans again instead of sending a
        // proposal made for the old text.
        row("return on a changed request plans", Key::submit, dirty, Action::run, true);
        // The key is used, but a second request for the same text is not started.
        row("return while the same request loads", Key::submit, loading, Action::none, true);
        row("return after changing it while loading", Key::submit, loadingChanged, Action::run, true);
        row("return on a shown plan sends", Key::submit, shown, Action::send, true);
        // After a failure there is no plan to send, so Return tries again.
        row("return with nothing planned plans", Key::submit, failed, Action::run, true);
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(findtime::KeyState, state);
        QFETCH(int, action);
        QFETCH(bool, used);
        // Action and use are compared together, because Action::none occurs both with the key used
        // and with the key passed on.
        QCOMPARE(findtime::handle(Key(key), state), (findtime::KeyResult{Action(action), used}));
    }
};

QTEST_GUILESS_MAIN(TestFindTimeRules)
}  // namespace tst_FindTimeRules
#include "tst_FindTimeRules.moc"
