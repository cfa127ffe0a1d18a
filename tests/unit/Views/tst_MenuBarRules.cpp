// The menu-bar panel's lists and texts for today: the hero and its clashes,
// the later rows with their free gaps, the due list, the day texts, and the
// texts and geometry of the cards, rows, ribbon and assistant strip.

#include "Support/Fmt.h"
#include "TimeZoneScope.h"
#include "Views/MenuBar/MenuBarRules.h"

#include <QTest>

namespace tst_MenuBarRules {
using namespace Qt::StringLiterals;

namespace {

// One fixed day for the fixtures, so expected texts don't depend on the date the tests run.
// Helpers below place clock strings on it; ribbonOnChangingDays uses its own dates instead.
const QDate kDay(2026, 3, 2);

// Turns a short clock string into a UTC time on kDay, or on a later day when a "+n" suffix is
// given. "00:30+1" becomes half past midnight on 3 March 2026.
QDateTime at(const QString& clock) {
    const QStringList parts = clock.split(u'+');  // "23:00+1" is the next day
    // The length picks the format: "10:10" has five characters and is read as hours and minutes,
    // "10:44:59" has eight and is read with seconds. Hours need their leading zero to match "HH".
    QTime time = QTime::fromString(parts[0], parts[0].size() > 5 ? u"HH:mm:ss"_s : u"HH:mm"_s);
    return QDateTime(kDay.addDays(parts.size() > 1 ? parts[1].toInt() : 0), time, QTimeZone::utc());
}

// "id 10:00 11:00" with an optional link.
CalendarEvent makeEvent(const QString& desc) {
    // Words are split at single spaces, so an id can't contain one and a doubled space would shift
    // the fields after it.
    const QStringList f = desc.split(u' ');
    CalendarEvent e;
    e.id = f[0];
    // The id doubles as the title, which lets one word in a row serve both for checks on identity
    // and for checks on displayed text.
    e.title = f[0];
    e.start = at(f[1]);
    e.end = at(f[2]);
    // Set only when a fourth word is present. Without it the field keeps its default, which is how
    // the rows without a link are made.
    if (f.size() > 3) e.meetingURL = std::optional<LinkText>(LinkText(QUrl(f[3])));
    return e;
}

// "title 10:00 30", "title 10:00 30 done", "title - 30" (unscheduled).
TaskItem task(const QString& desc) {
    const QStringList f = desc.split(u' ');
    TaskItem t;
    t.title = f[0];
    // A dash leaves scheduledStart at its default, the state of a task that has no place in the
    // day yet.
    if (f[1] != u"-"_s) t.scheduledStart = at(f[1]);
    // A length of 0 is valid input here; the zero-length rows depend on it. Text that isn't a
    // number would also come out as 0.
    t.durationMinutes = f[2].toInt();
    t.isCompleted = f.size() > 3 && f[3] == u"done"_s;
    return t;
}

// Builds the input the menubar functions take. Lists keep the order in which they are written and
// nothing is sorted here, so a row decides the order the rules see.
menubar::Day day(const QString& now, const QStringList& events, const QStringList& tasks = {},
                 const QStringList& due = {}) {
    menubar::Day d;
    d.now = at(now);
    for (const QString& e : events) d.agenda << makeEvent(e);
    for (const QString& t : tasks) d.scheduled << task(t);
    for (const QString& t : due) {
        // A due task that is also scheduled is the same task.
        const auto same = std::find_if(d.scheduled.cbegin(), d.scheduled.cend(),
                                       [&](const TaskItem& s) { return s.title == t.section(u' ', 0, 0); });
        // Copying the scheduled task keeps its id, so the rules can recognise both entries as one
        // task. Building a second one from the text would only match by title. On a match the time
        // and length in the due text are ignored, and titles must be unique within the scheduled
        // list because the first hit wins.
        d.dueToday << (same != d.scheduled.cend() ? *same : task(t));
    }
    return d;
}

// Flattens the later list into one string for comparison: "free:60 t:a e:n" is an hour's gap, task
// a, then event n. An empty list gives an empty string.
QString describe(const QList<menubar::UpLine>& lines) {
    QStringList out;
    for (const menubar::UpLine& line : lines) {
        // A line without an item is a free gap. This test has to come first, since the branches
        // below reach through item.
        if (!line.item) out << u"free:"_s + QString::number(line.minutes);
        else if (const CalendarEvent* e = line.item->event()) out << u"e:"_s + e->id;
        else out << u"t:"_s + line.item->task()->title;
    }
    return out.join(u' ');
}

// Joins event ids in list order, so a comparison checks the order of the clashes as well as which
// ones are there.
QString ids(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) out << e.id;
    return out.join(u' ');
}

}  // namespace

// A slot named x_data fills a table and Qt Test then runs slot x once per row. QFETCH reads a
// column of the current row, and QTEST compares a value with the column it names. Fixtures are
// built anew inside the slots, so rows don't affect one another; only the locale and time zone set
// at the start are shared.
class TestMenuBarRules : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the other slots, so the settings hold for the whole run.
    void initTestCase() {
        // Expected texts use the 12-hour clock with AM and PM, which a machine set to another
        // language would format differently.
        QLocale::setDefault(QLocale(u"en_US"_s));
        // at() produces UTC times. With the local zone also UTC, an hour written in a row is the
        // hour expected in the text, wherever the tests run.
        qputenv("TZ", "UTC");
    }

    // Each row gives a moment and a day, then the three results that must fit together: the hero,
    // the events that overlap it, and the later rows with their gaps. An event shown as hero or
    // clash is not repeated in the rows.
    void heroClashesAndLaterRows_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QString>("hero");  // "id" in progress, "id>" upcoming, "" none
        QTest::addColumn<QString>("clashes");
        QTest::addColumn<QString>("rows");

        // Tasks don't become the hero. "old" ended at 08:30 and drops out, and with no hero the
        // first gap is counted from now: 09:00 to 10:00 is 60 minutes.
        QTest::newRow("no events") << u"09:00"_s << QStringList{} << QStringList{u"a 10:00 30"_s, u"old 08:00 30"_s}
                                   << u""_s << u""_s << u"free:60 t:a"_s;
        // Both events are running at 09:20. The one that started first is the hero and the other
        // becomes its clash.
        QTest::newRow("two in progress") << u"09:20"_s << QStringList{u"a 09:00 10:00"_s, u"b 09:10 09:30"_s}
                                         << QStringList{} << u"a"_s << u"b"_s << u""_s;
        // One event ends at the instant the next begins, so they share no time. The gap between
        // them is zero and gets no row.
        QTest::newRow("touching is no clash") << u"09:30"_s << QStringList{u"h 09:00 10:00"_s, u"n 10:00 10:30"_s}
                                              << QStringList{} << u"h"_s << u""_s << u"e:n"_s;
        // With nothing in progress the next event is the hero. c starts at 10:30, before h ends,
        // and is a clash; d starts exactly at 11:00, when h ends, and goes to the later rows.
        QTest::newRow("09:40 upcoming hero")
            << u"09:40"_s << QStringList{u"h 10:00 11:00"_s, u"c 10:30 11:30"_s, u"d 11:00 12:00"_s} << QStringList{}
            << u"h>"_s << u"c"_s << u"e:d"_s;
        // "old" overlapped h from 09:00 to 09:20 but is over by 09:30, so it is neither hero nor
        // clash.
        QTest::newRow("09:30 hero in progress")
            << u"09:30"_s << QStringList{u"old 08:00 09:20"_s, u"h 09:00 10:00"_s, u"c 09:45 10:15"_s} << QStringList{}
            << u"h"_s << u"c"_s << u""_s;
        // Thirty minutes is the shortest gap that gets a row; this row and the next two pin that
        // limit from both sides.
        QTest::newRow("a gap of 30 minutes") << u"09:00"_s << QStringList{u"h 08:45 09:30"_s, u"n 10:00 10:30"_s}
                                             << QStringList{} << u"h"_s << u""_s << u"free:30 e:n"_s;
        QTest::newRow("a gap of 29 minutes") << u"09:00"_s << QStringList{u"h 08:45 09:30"_s, u"n 09:59 10:30"_s}
                                             << QStringList{} << u"h"_s << u""_s << u"e:n"_s;
        // The gap is one second short of 30 minutes. Seconds must not be rounded up before the
        // limit is applied, or a free row would appear.
        QTest::newRow("29 minutes 59 seconds") << u"09:00"_s << QStringList{u"h 08:45 09:30"_s, u"n 09:59:59 10:30"_s}
                                               << QStringList{} << u"h"_s << u""_s << u"e:n"_s;
        // The two free hours before h get no row: with an upcoming hero, gaps are counted from the
        // hero's end, here 11:00, where n begins at once.
        QTest::newRow("no gap before an upcoming hero")
            << u"08:00"_s << QStringList{u"h 10:00 11:00"_s, u"n 11:00 11:30"_s} << QStringList{} << u"h>"_s << u""_s
            << u"e:n"_s;
        // The gap runs from the hero's end, 11:00, to 12:15, which is 75 minutes. Counted from the
        // clash's end at 12:00 it would be 15 minutes and vanish.
        QTest::newRow("a clash past the hero's end keeps the cursor")
            << u"09:50"_s << QStringList{u"h 10:00 11:00"_s, u"c 10:30 12:00"_s, u"n 12:15 13:00"_s} << QStringList{}
            << u"h>"_s << u"c"_s << u"free:75 e:n"_s;
        // a lasts until 12:00 and b, inside it, ends at 11:00. The gap before c is counted from
        // the latest end so far, 12:00 to 12:45. Taking b's end instead would give 105 minutes.
        QTest::newRow("an item inside a longer one")
            << u"09:00"_s << QStringList{} << QStringList{u"a 10:00 120"_s, u"b 10:30 30"_s, u"c 12:45 30"_s} << u""_s
            << u""_s << u"free:60 t:a t:b free:45 t:c"_s;
        // Equal start times need a fixed order: the event goes first. The gap of 60 minutes, from
        // the hero's end at 09:00, appears once, before the pair.
        QTest::newRow("event before task at the same start")
            << u"08:30"_s << QStringList{u"h 08:00 09:00"_s, u"e 10:00 10:30"_s} << QStringList{u"t 10:00 30"_s}
            << u"h"_s << u""_s << u"free:60 e:e t:t"_s;
        // The task runs until 10:30 and is kept although its start has passed. Its start lies
        // before now, so there is no gap in front of it.
        QTest::newRow("a task that has begun stays")
            << u"10:10"_s << QStringList{} << QStringList{u"t 10:00 30"_s} << u""_s << u""_s << u"t:t"_s;
        // A task without length is still listed while its start is ahead. The ten minutes before
        // it are too short for a free row.
        QTest::newRow("zero-length task still ahead")
            << u"09:50"_s << QStringList{} << QStringList{u"t 10:00 0"_s} << u""_s << u""_s << u"t:t"_s;
        // Start and end are both 10:00, so at 10:00 the task already counts as over.
        QTest::newRow("zero-length task at its start")
            << u"10:00"_s << QStringList{} << QStringList{u"t 10:00 0"_s} << u""_s << u""_s << u""_s;
        // The completed task is dropped, and so is the gap before it: free time is listed only in
        // front of something that follows.
        QTest::newRow("completed task") << u"09:00"_s << QStringList{} << QStringList{u"t 11:00 30 done"_s} << u""_s
                                        << u""_s << u""_s;
        // An end time is exclusive. At 10:00 sharp the 09:00 to 10:00 event is no longer in
        // progress, so it is neither the hero nor a later row.
        QTest::newRow("an event ending now is neither")
            << u"10:00"_s << QStringList{u"a 09:00 10:00"_s} << QStringList{} << u""_s << u""_s << u""_s;
    }
    void heroClashesAndLaterRows() {
        QFETCH(QString, now);
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        QFETCH(QString, hero);
        QFETCH(QString, clashes);
        QFETCH(QString, rows);
        const menubar::Day d = day(now, events, tasks);
        const std::optional<CalendarEvent> h = menubar::hero(d);
        // The ">" suffix encodes heroIsNow in the same string as the id, so one comparison checks
        // both. Without a hero the null string equals the empty text in the row.
        QCOMPARE(h ? h->id + (menubar::heroIsNow(d) ? u""_s : u">"_s) : QString(), hero);
        QCOMPARE(ids(menubar::collisions(d)), clashes);
        QCOMPARE(describe(menubar::nextUpRows(d)), rows);
    }

    // Every line needs a key that tells it apart from the others. A free gap has no id of its own
    // and takes one from the item that follows it.
    void lineKeys() {
        // At 09:00 h is in progress until 09:30. That leaves 30 minutes before n and another 30
        // between n's end and t, so both gaps just qualify and four lines come out.
        const menubar::Day d = day(u"09:00"_s, {u"h 09:00 09:30"_s, u"n 10:00 10:30"_s}, {u"t 11:00 30"_s});
        const QList<menubar::UpLine> lines = menubar::nextUpRows(d);
        // toUpper() applies to the UUID text alone; the "t:" prefix stays in lower case.
        const QString key = u"t:"_s + d.scheduled[0].id.toString(QUuid::WithoutBraces).toUpper();
        QStringList out;
        for (const auto& line : lines) out << line.id;
        QCOMPARE(out, (QStringList{u"free:e:n"_s, u"e:n"_s, u"free:"_s + key, key}));
        // A gap's until is the start of the item after it, 10:00, not the end of the gap's
        // predecessor.
        QCOMPARE(lines[0].until, at(u"10:00"_s));
    }

    // A task is shown in one list at a time: due tasks that already appear among the later rows
    // are left out of the due list.
    void dueTodayLeavesOutTheLaterList() {
        // At 12:00 "later" is still ahead and stays in the later rows. "passed" ended at 09:30, so
        // those rows no longer show it and the due list must. "loose" has no time and can't be in
        // the later rows. The remaining tasks keep their due order.
        const menubar::Day d = day(u"12:00"_s, {}, {u"later 14:00 30"_s, u"passed 09:00 30"_s},
                                   {u"later 14:00 30"_s, u"passed 09:00 30"_s, u"loose - 30"_s});
        QStringList titles;
        for (const TaskItem& t : menubar::dueToday(d)) titles << t.title;
        QCOMPARE(titles, (QStringList{u"passed"_s, u"loose"_s}));
    }

    // Summaries are alternatives for the same fact, longest first, joined here with "|". The
    // subtitle and the ribbon text each have one form.
    void dayTexts_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("summaries");
        QTest::addColumn<QString>("ribbon");

        // The scheduled task is not a meeting, so the day still counts as having none.
        QTest::newRow("no meetings") << u"09:00"_s << QStringList{} << QStringList{u"t 10:00 30"_s}
                                     << u"No meetings today"_s << u"No meetings today|No meetings"_s
                                     << u"No meetings"_s;
        // The singular is used for a count of one. Once the last meeting is over the subtitle says
        // so, while the ribbon text keeps counting and gives 0.
        QTest::newRow("one, over") << u"12:00"_s << QStringList{u"a 09:00 10:00"_s} << QStringList{}
                                   << u"1 meeting · all done"_s << u"1 meeting · all done|1 meeting"_s
                                   << u"1 meeting, 0 still to come"_s;
        // Only e is still to come at 16:00. The subtitle counts all five meetings, the summaries
        // just the one left. It ends at 18:00, written as "6" because a full hour drops its
        // minutes.
        QTest::newRow("five, one left") << u"16:00"_s
                                        << QStringList{u"a 09:00 10:00"_s, u"b 10:00 11:00"_s, u"c 11:00 12:00"_s,
                                                       u"d 13:00 14:00"_s, u"e 17:00 18:00"_s}
                                        << QStringList{} << u"5 meetings · 1 to go"_s
                                        << u"1 meeting left · done by 6|1 meeting left · till 6|1 meeting left"_s
                                        << u"5 meetings, 1 still to come"_s;
        // A finish off the hour keeps its minutes: 17:30 becomes "5:30".
        QTest::newRow("two left, till half past")
            << u"09:00"_s << QStringList{u"a 10:00 11:00"_s, u"b 16:30 17:30"_s} << QStringList{}
            << u"2 meetings · 2 to go"_s
            << u"2 meetings left · done by 5:30|2 meetings left · till 5:30|2 meetings left"_s
            << u"2 meetings, 2 still to come"_s;
        // The finish is the latest end among meetings and open tasks: t ends at 18:15, after the
        // meeting at 11:00. The completed x, ending at 20:30, doesn't count, and neither task
        // changes the number of meetings.
        QTest::newRow("a later task moves the finish")
            << u"09:00"_s << QStringList{u"a 10:00 11:00"_s} << QStringList{u"t 18:00 15"_s, u"x 20:00 30 done"_s}
            << u"1 meeting · 1 to go"_s << u"1 meeting left · done by 6:15|1 meeting left · till 6:15|1 meeting left"_s
            << u"1 meeting, 1 still to come"_s;
    }
    void dayTexts() {
        QFETCH(QString, now);
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        const menubar::Day d = day(now, events, tasks);
        QTEST(menubar::subtitle(d), "subtitle");
        QTEST(menubar::daySummaries(d).join(u'|'), "summaries");
        QTEST(menubar::ribbonSummary(d), "ribbon");
    }

    // The rows fit one rule: the suggested start is the first full or half hour more than 15
    // minutes away. From 10:10 that is 10:30, 20 minutes ahead.
    void newEventStart_data() {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("start");
        QTest::newRow("10:10") << u"10:10"_s << u"10:30"_s;
        // 10:30 is only ten minutes away, so the next mark, 11:00, is taken.
        QTest::newRow("10:20") << u"10:20"_s << u"11:00"_s;
        // 11:00 is 15 minutes and one second away, just enough. One second later, in the next row,
        // it is exactly 15 minutes away and the start moves on to 11:30.
        QTest::newRow("10:44:59") << u"10:44:59"_s << u"11:00"_s;
        QTest::newRow("10:45:00") << u"10:45:00"_s << u"11:30"_s;
        // Midnight is ten minutes away and skipped, so the start crosses into the next day. The
        // date must move with the clock, not just the hour.
        QTest::newRow("23:50") << u"23:50"_s << u"00:30+1"_s;
    }
    void newEventStart() {
        QFETCH(QString, clock);
        QFETCH(QString, start);
        QCOMPARE(menubar::newEventStart(at(clock)), at(start));
    }

    // AM or PM is written once, at the end, when both times fall in the same half of the day, and
    // after each time when they don't.
    void rangesAndLengths_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("range");
        QTest::newRow("morning") << u"09:00"_s << u"10:30"_s << u"9:00 – 10:30 AM"_s;
        QTest::newRow("across noon") << u"11:30"_s << u"12:15"_s << u"11:30 AM – 12:15 PM"_s;
        // Noon belongs to the afternoon, so 12:00 and 13:00 share one PM.
        QTest::newRow("afternoon") << u"12:00"_s << u"13:00"_s << u"12:00 – 1:00 PM"_s;
        QTest::newRow("across midnight") << u"23:00"_s << u"01:00+1"_s << u"11:00 PM – 1:00 AM"_s;
        // Only the halves of the day are compared, not the dates: a range ending 25 hours later
        // still shows a single PM and no hint of the next day.
        QTest::newRow("next day, same half") << u"22:00"_s << u"23:00+1"_s << u"10:00 – 11:00 PM"_s;
    }
    void rangesAndLengths() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTEST(menubar::menuRange(at(from), at(to)), "range");
    }

    // Three forms: minutes alone below an hour, words for whole hours with a singular for one, and
    // the compact "1h 30m" for the rest. 119 minutes stays "1h 59m" and isn't rounded to two
    // hours.
    void freeLength_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("30") << 30 << u"30m"_s;
        QTest::newRow("45") << 45 << u"45m"_s;
        QTest::newRow("60") << 60 << u"1 hour"_s;
        QTest::newRow("90") << 90 << u"1h 30m"_s;
        QTest::newRow("119") << 119 << u"1h 59m"_s;
        QTest::newRow("120") << 120 << u"2 hours"_s;
        QTest::newRow("180") << 180 << u"3 hours"_s;
    }
    void freeLength() {
        QFETCH(int, minutes);
        QTEST(menubar::menuFreeLength(minutes), "text");
    }

    // The two exact values fit a step of 0.04 for each place, counted from one: place 3 gives 4 ×
    // 0.04 = 0.16. The delay stops growing by place 10 at the latest, so a long list doesn't keep
    // its last rows waiting.
    void entranceDelays() {
        QCOMPARE(menubar::entranceDelay(0), 0.04);
        QCOMPARE(menubar::entranceDelay(3), 0.16);
        QCOMPARE(menubar::entranceDelay(10), menubar::entranceDelay(25));
    }

    // Before the start, progress is the time left as a share of one hour, capped at 1: 45 of 60
    // minutes is 0.75. During the meeting it is the time left as a share of the meeting's length.
    void ring_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("progress");
        QTest::newRow("45 minutes away") << u"09:15"_s << u"m 10:00 11:00"_s << u"45m"_s << 0.75;
        QTest::newRow("90 minutes away") << u"08:30"_s << u"m 10:00 11:00"_s << u"1:30"_s << 1.0;
        // From an hour and a half on, the rows show hours and minutes with a colon; the minutes
        // are padded to two digits, "2:05".
        QTest::newRow("125 minutes away") << u"07:55"_s << u"m 10:00 11:00"_s << u"2:05"_s << 1.0;
        // The label rounds 45.5 minutes up to 46, but progress uses the exact time: 45.5 / 60 =
        // 0.7583.
        QTest::newRow("seconds round up") << u"09:14:30"_s << u"m 10:00 11:00"_s << u"46m"_s << 0.7583333333;
        // The meeting has 30 of its 40 minutes left, hence 0.75. The ring empties as time passes
        // in both phases.
        QTest::newRow("10 minutes into 40") << u"10:10"_s << u"m 10:00 10:40"_s << u"30m"_s << 0.75;
        // Fifteen seconds are left, which the label rounds up to 1m. Progress is 15 / 60 = 0.25,
        // not 15 / 30, so the length it divides by is at least one minute.
        QTest::newRow("a 30-second meeting") << u"10:00:15"_s << u"m 10:00:00 10:00:30"_s << u"1m"_s << 0.25;
    }
    void ring() {
        QFETCH(QString, now);
        QFETCH(QString, meeting);
        QFETCH(double, progress);
        const menubar::Day d = day(now, {meeting});
        // The day holds a single event, so what heroIsNow reports is about that event.
        const bool isNow = menubar::heroIsNow(d);
        const CalendarEvent& e = d.agenda[0];
        // The ring counts down to the end of a running meeting and to the start of one still
        // ahead, so label and progress must be given the same phase.
        const int minutes = isNow ? menubar::minutesUntil(d.now, e.end) : menubar::minutesUntil(d.now, e.start);
        QTEST(menubar::ringLabel(minutes), "label");
        // The expected fraction is written with ten digits, too few for QCOMPARE's own tolerance
        // on doubles. The message prints the value actually computed.
        QVERIFY2(qAbs(menubar::ringProgress(e, isNow, d.now) - progress) < 1e-6,
                 qPrintable(QString::number(menubar::ringProgress(e, isNow, d.now))));
    }

    // Both lines start with the time range. The hero line adds the service and the number of
    // people, the clash line only the service.
    void serviceTexts_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("hero");
        QTest::addColumn<QString>("clash");
        QTest::newRow("no link") << u""_s << u"10:00 – 11:00 AM · 3 people"_s << u"10:00 – 11:00 AM"_s;
        QTest::newRow("meet") << u"https://meet.google.com/abc"_s << u"10:00 – 11:00 AM · Google Meet · 3 people"_s
                              << u"10:00 – 11:00 AM · Google Meet"_s;
        // The host is a subdomain of zoom.us, so the match can't require the bare domain.
        QTest::newRow("zoom") << u"https://acme.zoom.us/j/1"_s << u"10:00 – 11:00 AM · Zoom · 3 people"_s
                              << u"10:00 – 11:00 AM · Zoom"_s;
        QTest::newRow("teams") << u"https://teams.microsoft.com/l/1"_s << u"10:00 – 11:00 AM · Teams · 3 people"_s
                               << u"10:00 – 11:00 AM · Teams"_s;
        // The host begins with zoom.us but belongs to example.com, so it must not be named Zoom.
        // For an unknown service the hero line leaves the name out, while the clash line falls
        // back to "Join".
        QTest::newRow("other host") << u"https://zoom.us.example.com/x"_s << u"10:00 – 11:00 AM · 3 people"_s
                                    << u"10:00 – 11:00 AM · Join"_s;
    }
    void serviceTexts() {
        QFETCH(QString, link);
        // A link is appended as the fourth word makeEvent looks for. Without one, no trailing
        // space may be added, or the split would produce an empty fourth word and set a URL.
        CalendarEvent e = makeEvent(u"m 10:00 11:00"_s + (link.isEmpty() ? QString() : u' ' + link));
        // Five guests, of whom three count as people: accepted, not yet answered and tentative.
        // The one who declined and the room are left out. Naming std::pair on the first entry
        // gives the whole list its type.
        for (const auto& [status, resource] : {std::pair{u"accepted"_s, false},
                                               {u"needsAction"_s, false},
                                               {u"declined"_s, false},
                                               {u"accepted"_s, true},
                                               {u"tentative"_s, false}}) {
            Attendee a;
            a.responseStatus = status;
            a.isResource = resource;
            e.attendees << a;
        }
        QTEST(menubar::heroSubLine(e), "hero");
        QTEST(menubar::clashTimeLine(e), "clash");
        // Removes the guest who hasn't answered. The order is now accepted, declined, room,
        // tentative, so cutting to three next drops the tentative guest.
        e.attendees.remove(1);
        e.attendees.resize(3);  // one person, a declined guest and a room
        // With a single person left the count is omitted. Counting the declined guest or the room
        // would bring "people" back and fail here.
        QVERIFY(!menubar::heroSubLine(e).contains(u"people"_s));
    }

    // The shared time runs from the later start to the earlier end, is rounded to the nearest
    // minute, and is 0 when there is none.
    void overlapMinutes_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("minutes");
        QTest::newRow("half an hour") << u"p 10:00 11:00"_s << u"o 10:30 12:00"_s << 30;
        QTest::newRow("inside") << u"p 09:30 11:00"_s << u"o 10:00 10:30"_s << 30;
        // 10:30:30 to 11:00 is 29 minutes 30 seconds, and the half goes up. In the next row one
        // second less goes down to 29.
        QTest::newRow("29:30 rounds up") << u"p 10:00 11:00"_s << u"o 10:30:30 12:00"_s << 30;
        QTest::newRow("29:29 rounds down") << u"p 10:00 11:00"_s << u"o 10:30:31 12:00"_s << 29;
        QTest::newRow("touching") << u"p 10:00 11:00"_s << u"o 11:00 12:00"_s << 0;
        // The later start lies an hour after the earlier end. That must give 0, not a negative
        // length.
        QTest::newRow("apart") << u"p 10:00 11:00"_s << u"o 12:00 13:00"_s << 0;
    }
    void overlapMinutes() {
        QFETCH(QString, primary);
        QFETCH(QString, other);
        QTEST(menubar::overlapMinutes(makeEvent(primary), makeEvent(other)), "minutes");
    }

    // The eyebrow's wording depends on two facts: whether the other meeting has begun and whether
    // the primary is running. The since text depends only on the clock.
    void clashHeader_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("primaryIsNow");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<QString>("since");
        // Forty seconds before the start, less than a whole minute is left and the text says NOW.
        // The eyebrow still treats the meeting as not begun.
        QTest::newRow("10:29:20 same time") << u"10:29:20"_s << false << u"SAME TIME · 10:30"_s << u"NOW"_s;
        QTest::newRow("10:29:20 before done")
            << u"10:29:20"_s << true << u"STARTS BEFORE YOU'RE DONE · 10:30"_s << u"NOW"_s;
        // Whole minutes are counted and the rest dropped: 9 minutes 10 seconds gives 9, and the
        // next row's 8 minutes 50 seconds gives 8. The ring's label rounds up instead, so the two
        // can differ by one.
        QTest::newRow("10:20:50") << u"10:20:50"_s << false << u"SAME TIME · 10:30"_s << u"IN 9 MIN"_s;
        QTest::newRow("10:21:10") << u"10:21:10"_s << false << u"SAME TIME · 10:30"_s << u"IN 8 MIN"_s;
        // The start itself counts as begun, so the eyebrow switches to the live wording and the
        // countdown becomes JUST NOW at the same instant.
        QTest::newRow("10:30 live") << u"10:30"_s << false << u"ALSO LIVE · 10:30"_s << u"JUST NOW"_s;
        QTest::newRow("10:30 also started") << u"10:30"_s << true << u"ALSO STARTED · 10:30"_s << u"JUST NOW"_s;
        // 7 minutes 59 seconds after the start is still 7; the time since the start is cut to
        // whole minutes too.
        QTest::newRow("10:37:59") << u"10:37:59"_s << true << u"ALSO STARTED · 10:30"_s << u"7 MIN AGO"_s;
    }
    void clashHeader() {
        QFETCH(QString, now);
        QFETCH(bool, primaryIsNow);
        const CalendarEvent other = makeEvent(u"o 10:30 11:30"_s);
        QTEST(menubar::clashEyebrow(other, primaryIsNow, at(now)), "eyebrow");
        QTEST(menubar::clashSince(other, at(now)), "since");
        // An afternoon time in the eyebrow is in 12-hour form without PM: 14:05 becomes "2:05".
        QCOMPARE(menubar::clashEyebrow(makeEvent(u"o 14:05 15:00"_s), false, at(u"09:00"_s)), u"SAME TIME · 2:05"_s);
    }

    // A meeting begun last night and still running says until when, not its
    // start, wherever the machine is.
    void aMeetingBegunLastNightSaysUntilWhen_data() {
        QTest::addColumn<QByteArray>("zone");
        // Zones east and west of UTC, two of them with half-hour offsets. "Last night" has to be
        // judged by the local day; judged in UTC, the date could change at the wrong hour.
        for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Adelaide"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void aMeetingBegunLastNightSaysUntilWhen() {
        QFETCH(QByteArray, zone);
        // A named object declared first, so that it lives until the end of the function and covers
        // all the calls below.
        TimeZoneScope here(zone);
        const QTimeZone z(zone);
        // The clock times given here are placeholders. makeEvent works in UTC, so start and end
        // are replaced below with times in the tested zone.
        CalendarEvent deploy = makeEvent(u"d 10:00 11:00"_s);
        deploy.start = QDateTime(kDay.addDays(-1), QTime(22, 0), z);
        deploy.end = QDateTime(kDay, QTime(2, 0), z);
        // At 01:15 the meeting that began at 22:00 the day before has 45 minutes left. Its start
        // is on another date than now, which is what switches the text to "until".
        const QDateTime now(kDay, QTime(1, 15), z);
        QCOMPARE(menubar::clashEyebrow(deploy, true, now), u"ALSO STARTED · UNTIL 2:00"_s);
        const menubar::RibbonBlock block{u"e:d"_s, u"Night deploy"_s, deploy.start, deploy.end, false};
        QCOMPARE(menubar::ribbonTip(block, now), u"Night deploy · until 2:00"_s);
        // The evening before, it gives its start.
        const QDateTime evening(kDay.addDays(-1), QTime(22, 30), z);
        // At 22:30 the start is on the same date as now, so the plain start time is shown even
        // though the meeting ends after midnight.
        QCOMPARE(menubar::clashEyebrow(deploy, true, evening), u"ALSO STARTED · 10:00"_s);
        QCOMPARE(menubar::ribbonTip(block, evening), u"Night deploy · 10:00"_s);
    }

    // Positions are fractions of a window that runs from the earlier start to the later end. Each
    // lane is written as offset+width.
    void overlapTrack_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("expected");  // window, lanes, band, now
        // The window is 120 minutes. The other meeting starts 30 minutes in, 0.25, the shared half
        // hour is 0.25 wide, and 10:45 lies at 45 / 120 = 0.375.
        QTest::newRow("overlapping") << u"p 10:00 11:00"_s << u"o 10:30 12:00"_s << u"10:45"_s
                                     << u"10:00-12:00 p0+0.5 o0.25+0.75 band0.25+0.25 now0.375"_s;
        // The primary fills the whole 90-minute window, and the band equals the other meeting, 30
        // / 90. Now is 12:00, past the window, so no marker is shown.
        QTest::newRow("inside") << u"p 09:30 11:00"_s << u"o 10:00 10:30"_s << u"12:00"_s
                                << u"9:30-11:00 p0+1 o0.333+0.333 band0.333+0.333 now-"_s;
        // Meetings that only touch have no band, and a time before the window has no marker.
        QTest::newRow("touching, before")
            << u"p 10:00 11:00"_s << u"o 11:00 12:00"_s << u"09:00"_s << u"10:00-12:00 p0+0.5 o0.5+0.5 band- now-"_s;
        // The window lasts 30 seconds but is measured against a full minute: the first meeting's
        // 20 seconds are 0.333, and now, at 30 seconds, sits at 0.5. This keeps the divisor from
        // getting close to zero.
        QTest::newRow("shorter than a minute") << u"p 10:00:00 10:00:20"_s << u"o 10:00:10 10:00:30"_s << u"10:00:30"_s
                                               << u"10:00-10:00 p0+0.333 o0.167+0.333 band0.167+0.167 now0.5"_s;
    }
    void overlapTrack() {
        QFETCH(QString, primary);
        QFETCH(QString, other);
        QFETCH(QString, now);
        const menubar::OverlapTrack t = menubar::overlapTrack(makeEvent(primary), makeEvent(other), at(now));
        // Three significant digits turn 1/3 into "0.333", so rows can state fractions that have no
        // exact decimal form.
        const auto n = [](double v) { return QString::number(v, 'g', 3); };
        // The first arg() call fills %1 to %6 and the second fills the two markers left. A missing
        // band or marker is written as "-", so the flags are checked along with the numbers.
        const QString text =
            u"%1-%2 p%3+%4 o%5+%6 band%7 now%8"_s
                .arg(Fmt::shortTime().string(t.windowStart), Fmt::shortTime().string(t.windowEnd), n(t.primaryX),
                     n(t.primaryW), n(t.otherX), n(t.otherW))
                .arg(t.hasBand ? n(t.bandX) + u'+' + n(t.bandW) : u"-"_s, t.nowVisible ? n(t.nowX) : u"-"_s);
        QTEST(text, "expected");
    }

    void hatchLines() {
        // Offsets start at minus the height and go up in steps of 4 while below the width of 10.
        // Each line rises from the bottom edge to the top, moving right by the height.
        const QList<QLineF> lines = menubar::hatch(QRectF(5, 0, 10, 22));
        QCOMPARE(lines.size(), 8);  // offsets -22, -18 … 6
        QCOMPARE(lines.first(), QLineF(-17, 22, 5, 0));
        // The last offset is 6, so the line starts at 5 + 6 = 11 and ends 22 further right, at 33.
        // Lines run past the rectangle, which covers only 5 to 15, so drawing needs a clip.
        QCOMPARE(lines.last(), QLineF(11, 22, 33, 0));
        // Without width or height there is no offset to step through, so the list is empty.
        QVERIFY(menubar::hatch(QRectF(0, 0, 0, 0)).isEmpty());
    }

    // The span covers at least 8 to 20 and widens to full hours around the blocks. Hour labels
    // come every three hours from its start, and the current time, in brackets here, appears only
    // within the span.
    void ribbon_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("tasks");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("labels");

        QTest::newRow("empty day, before it opens") << u"07:00"_s << QStringList{} << QStringList{u"t 09:00 30 done"_s}
                                                    << 360.0 << u"8-20"_s << u"8 11 2 5 8"_s;
        // 06:40 is taken down to 6. The task ends at exactly 21:00, so no further hour is added.
        QTest::newRow("opens at six") << u"05:00"_s << QStringList{u"a 06:40 07:00"_s} << QStringList{u"t 20:30 30"_s}
                                      << 360.0 << u"6-21"_s << u"6 9 12 3 6 9"_s;
        QTest::newRow("ends at 20:00") << u"05:00"_s << QStringList{u"a 19:00 20:00"_s} << QStringList{} << 360.0
                                       << u"8-20"_s << u"8 11 2 5 8"_s;
        // One minute past 20:00 adds a whole hour. The labels don't change, because 21 isn't a
        // multiple of three hours from 8.
        QTest::newRow("ends at 20:01") << u"05:00"_s << QStringList{u"a 19:00 20:01"_s} << QStringList{} << 360.0
                                       << u"8-21"_s << u"8 11 2 5 8"_s;
        // The end at 23:30 goes up to midnight, the last label, written "12".
        QTest::newRow("ends at midnight") << u"05:00"_s << QStringList{u"a 06:00 07:00"_s, u"b 22:00 23:30"_s}
                                          << QStringList{} << 360.0 << u"6-24"_s << u"6 9 12 3 6 9 12"_s;
        // At 360 points for 12 hours an hour is 30 points wide, so the 11 stands exactly 30 from
        // noon and gives way. At 372 points, in the next row, it is 31 away and stays.
        QTest::newRow("30 points from now hides")
            << u"12:00"_s << QStringList{} << QStringList{} << 360.0 << u"8-20"_s << u"8 2 5 8 [12:00]"_s;
        QTest::newRow("31 points from now shows")
            << u"12:00"_s << QStringList{} << QStringList{} << 372.0 << u"8-20"_s << u"8 11 2 5 8 [12:00]"_s;
        QTest::newRow("after it closes") << u"21:00"_s << QStringList{} << QStringList{} << 360.0 << u"8-20"_s
                                         << u"8 11 2 5 8"_s;
    }
    void ribbon() {
        QFETCH(QString, now);
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);
        QFETCH(double, width);
        const menubar::Day d = day(now, events, tasks);
        const QList<menubar::RibbonBlock> blocks =
            menubar::ribbonBlocks(d, [](const CalendarEvent& e) { return e.title; });
        const menubar::RibbonSpan span = menubar::ribbonSpan(blocks, d.now);
        // Hours are counted from midnight instead of read off the clock, so a span that ends at
        // midnight prints as 24 and not 0.
        const QDateTime midnight = at(u"00:00"_s);
        QTEST(u"%1-%2"_s.arg(midnight.secsTo(span.start) / 3600).arg(midnight.secsTo(span.end) / 3600), "span");
        QStringList labels;
        // The box for the current time is recognised by its width of 40, so a change to that width
        // must be made here too.
        for (const menubar::RibbonLabel& l : menubar::ribbonLabels(span, d.now, width))
            labels << (l.width == 40 ? u'[' + l.text + u']' : l.text);
        QTEST(labels.join(u' '), "labels");
    }

    // Days whose clocks change: the window keeps its wall-clock hours and each
    // hour label sits where that hour really falls on the track.
    void ribbonOnChangingDays_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("labels");  // text@centre on a track 360 wide

        // On this day midnight doesn't exist, yet the window must still open at 08:00 by the
        // clock. The change is over by then, so the labels are evenly spaced, 90 points for three
        // hours.
        QTest::newRow("Havana, the day begins at 1:00")
            << QByteArray("America/Havana") << QDate(2027, 3, 14) << QStringList{} << u"08:00-20:00"_s
            << u"8@0 11@90 2@180 5@270 8@360"_s;
        // The end at 23:30 goes up to the end of the day, which is the instant the clock shows
        // 01:00. The window is 16 real hours long, 22.5 points each, so 11 o'clock lies at 67.5
        // and rounds to 68.
        QTest::newRow("Havana, to midnight before a day that begins at 1:00")
            << QByteArray("America/Havana") << QDate(2027, 3, 13) << QStringList{u"b 22:00 23:30"_s} << u"08:00-01:00"_s
            << u"8@0 11@68 2@135 5@203 8@270 11@338"_s;
        // The clock goes back 30 minutes inside the window, making it 19.5 hours long. From 1 to 4
        // o'clock takes 3.5 real hours: 3.5 / 19.5 × 360 = 64.6, hence 65.
        QTest::newRow("Lord Howe, half an hour back")
            << QByteArray("Australia/Lord_Howe") << QDate(2027, 4, 4) << QStringList{u"a 01:00 03:00"_s}
            << u"01:00-20:00"_s << u"1@0 4@65 7@120 10@175 1@231 4@286 7@342"_s;
        // The repeated hour makes the window 20 hours long, 18 points each. 4 o'clock is four real
        // hours after 1, so it lies at 72, and the later labels are 54 apart.
        QTest::newRow("Sydney, an hour back")
            << QByteArray("Australia/Sydney") << QDate(2027, 4, 4) << QStringList{u"a 01:00 03:00"_s}
            << u"01:00-20:00"_s << u"1@0 4@72 7@126 10@180 1@234 4@288 7@342"_s;
        // The skipped hour shortens the window to 18 hours, 20 points each. 4 o'clock comes two
        // real hours after 1 and lies at 40.
        QTest::newRow("St John's, an hour forward")
            << QByteArray("America/St_Johns") << QDate(2027, 3, 14) << QStringList{u"a 01:00 03:00"_s}
            << u"01:00-20:00"_s << u"1@0 4@40 7@100 10@160 1@220 4@280 7@340"_s;
        // A zone without a change on this date, with an offset of 5:45, checks that full hours are
        // found by the local clock rather than in UTC.
        QTest::newRow("Kathmandu, a plain day") << QByteArray("Asia/Kathmandu") << QDate(2027, 3, 14) << QStringList{}
                                                << u"08:00-20:00"_s << u"8@0 11@90 2@180 5@270 8@360"_s;
    }
    void ribbonOnChangingDays() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QStringList, events);
        const TimeZoneScope inZone(zone);
        // Created after inZone, so that it is the calendar of the tested zone.
        const Calendar calendar = Calendar::current();
        // Stands in for at(), which is tied to kDay and UTC. The calendar places the wall-clock
        // time on the row's date.
        const auto wall = [&](const QString& clock) {
            return calendar.date(date, QTime::fromString(clock, u"HH:mm"_s));
        };
        menubar::Day d;
        d.now = wall(u"00:30"_s);  // before every window: no current-time label
        for (const QString& e : events) {
            const QStringList f = e.split(u' ');
            CalendarEvent event;
            event.id = event.title = f[0];
            event.start = wall(f[1]);
            event.end = wall(f[2]);
            d.agenda << event;
        }
        const menubar::RibbonSpan span =
            menubar::ribbonSpan(menubar::ribbonBlocks(d, [](const CalendarEvent& e) { return e.title; }), d.now);
        // With no events the date can come only from d.now, and in Havana 00:30 is skipped on 14
        // March. This checks that the window still opens on the intended day.
        QCOMPARE(calendar.day(span.start), date);
        QTEST(calendar.wallTime(span.start).toString(u"HH:mm"_s) + u'-' +
                  calendar.wallTime(span.end).toString(u"HH:mm"_s),
              "span");
        QStringList labels;
        for (const menubar::RibbonLabel& l : menubar::ribbonLabels(span, d.now, 360)) {
            // The end labels are aligned to the track's edges, so their centre stands for the edge
            // itself. For the others x is the left side, and 12 leads to the middle.
            const double centre = l.align == Qt::AlignLeft ? 0 : l.align == Qt::AlignRight ? 360 : l.x + 12;
            labels << l.text + u'@' + QString::number(std::lround(centre));
        }
        QTEST(labels.join(u' '), "labels");
    }

    // Checks which items become blocks, how they are keyed and titled, and how times map to places
    // on the track.
    void ribbonBlocksAndPlaces() {
        // Four items give two blocks: the completed x and the unscheduled u are left out. a and t
        // both start at 10:00, and the event comes first.
        const menubar::Day d =
            day(u"12:00"_s, {u"a 10:00 11:00"_s}, {u"t 10:00 30"_s, u"x 13:00 30 done"_s, u"u - 30"_s});
        // The caller supplies the event's title. Upper-casing it here proves that the tip further
        // down uses the callback's result rather than the event's own title.
        const QList<menubar::RibbonBlock> blocks =
            menubar::ribbonBlocks(d, [](const CalendarEvent& e) { return e.title.toUpper(); });
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].id, u"e:a"_s);
        QCOMPARE(blocks[1].id, menubar::taskKey(d.scheduled[0]));
        QCOMPARE(menubar::ribbonTip(blocks[0], d.now), u"A · 10:00"_s);
        const menubar::RibbonSpan span = menubar::ribbonSpan(blocks, d.now);
        // The span is 8 to 20, so 14:00 is 6 of 12 hours in. Times outside it are held at 0 and 1
        // instead of running off the track.
        QCOMPARE(menubar::ribbonFraction(span, at(u"14:00"_s)), 0.5);
        QCOMPARE(menubar::ribbonFraction(span, at(u"06:00"_s)), 0.0);
        QCOMPARE(menubar::ribbonFraction(span, at(u"22:00"_s)), 1.0);
        // The current time's box stays within reach of the ends.
        const QList<menubar::RibbonLabel> early = menubar::ribbonLabels(span, at(u"08:05"_s), 360);
        // 08:05 lies 2.5 points in; centred there, the 40-wide box would start at -17.5. It is
        // held at -8, so it reaches at most 8 points past the edge.
        QCOMPARE(early.last().x, -8.0);
        const QList<menubar::RibbonLabel> late = menubar::ribbonLabels(span, at(u"19:55"_s), 360);
        // The same limit on the right: 360 + 8 - 40 = 328, where centring on 357.5 would give
        // 337.5. The current-time label is the last in the list.
        QCOMPARE(late.last().x, 328.0);
        QCOMPARE(late.first().align, Qt::AlignLeft);
    }

    // A Join button needs an event with a link and less than 15 minutes to its start. Exactly
    // 15:00 away is still too early, as the second row shows.
    void laterRows_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<bool>("join");
        QTest::newRow("14:59 away") << u"09:45:01"_s << u"e 10:00 10:30 https://meet.google.com/x"_s << u"Work"_s
                                    << u"10:00 – 10:30 AM · Work"_s << true;
        QTest::newRow("15:00 away") << u"09:45"_s << u"e 10:00 10:30 https://meet.google.com/x"_s << u"Work"_s
                                    << u"10:00 – 10:30 AM · Work"_s << false;
        // Join stays after the start. An empty calendar name leaves out the separator as well.
        QTest::newRow("begun") << u"10:10"_s << u"e 10:00 10:30 https://meet.google.com/x"_s << u""_s
                               << u"10:00 – 10:30 AM"_s << true;
        // A calendar whose name is an email address isn't shown. Without a link there is no Join,
        // however near the start is.
        QTest::newRow("no link") << u"09:59"_s << u"e 10:00 10:30"_s << u"me@example.com"_s << u"10:00 – 10:30 AM"_s
                                 << false;
        // A task shows "Task" in place of the calendar name, even when one is passed, and has no
        // Join.
        QTest::newRow("task") << u"09:59"_s << u"task"_s << u"Work"_s << u"10:00 – 10:45 AM · Task"_s << false;
    }
    void laterRows() {
        QFETCH(QString, now);
        QFETCH(QString, item);
        QFETCH(QString, calendar);
        // Both kinds of item go through the same functions. The task is fixed at 10:00 for 45
        // minutes, which gives the 10:45 in its row.
        const menubar::UpItem up =
            item == u"task"_s ? menubar::UpItem{task(u"t 10:00 45"_s)} : menubar::UpItem{makeEvent(item)};
        QTEST(menubar::laterMeta(up, calendar), "meta");
        QTEST(menubar::laterShowsJoin(up, at(now)), "join");
    }

    // A gap is passed as its length and its end, and its start is worked out from them: 45 minutes
    // before 11:00 is 10:15.
    void freeRows() {
        QCOMPARE(menubar::freeTitle(90), u"1h 30m free"_s);
        // Without a task to suggest, the text stops after the range, with no trailing separator.
        QCOMPARE(menubar::freeMeta(45, at(u"11:00"_s), {}), u"10:15 – 11:00 AM"_s);
        QCOMPARE(menubar::freeMeta(45, at(u"11:00"_s), u"Write notes"_s), u"10:15 – 11:00 AM · fits “Write notes”"_s);
        QCOMPARE(menubar::bookHelp(u"Write notes"_s, 45, at(u"11:00"_s)), u"Book “Write notes” at 10:15 AM"_s);
        QCOMPARE(menubar::planHelp(45, at(u"11:00"_s)), u"Plan something for 10:15 – 11:00 AM"_s);
        // The smaller of the two values wins in both orders, 45 of 45 and 60, then 30 of 90 and
        // 30, so a plan can't outgrow its gap.
        QCOMPARE(menubar::planMinutes(45, 60), 45);
        QCOMPARE(menubar::planMinutes(90, 30), 30);
    }

    // One row for each kind of origin, since the origin decides the title's prefix, the parts of
    // the meta line and the glyph.
    void taskTexts_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("glyph");

        // Neither a source nor a time is set, so the meta line is empty.
        TaskItem local = task(u"Plain - 30"_s);
        QTest::newRow("local, open") << local << u"Plain"_s << u""_s << u"circle"_s;
        TaskItem late = task(u"Late 09:00 30"_s);
        // Moves the start to the day before, while taskTexts() looks at noon on kDay. The meta
        // line gives the time but not the date.
        late.scheduledStart = at(u"09:00"_s).addDays(-1);
        QTest::newRow("overdue") << late << u"Late"_s << u"Overdue · 9:00 AM"_s << u"circle"_s;
        // The identifier goes in front of the title. The meta line takes the team's name from the
        // caller, because the reference holds only a teamId.
        TaskItem linear = task(u"Fix 14:00 30"_s);
        LinearRef ref;
        ref.identifier = u"ENG-12"_s;
        ref.teamId = u"t1"_s;
        linear.source = TaskSource::linear(ref);
        QTest::newRow("linear") << linear << u"ENG-12 · Fix"_s << u"Linear · Platform · 2:00 PM"_s
                                << u"square-kanban"_s;
        // The reason's underscore is shown as a space, and the kind "pull" selects the
        // pull-request glyph.
        TaskItem github = task(u"Review - 30"_s);
        GitHubRef gh;
        gh.kind = u"pull"_s;
        gh.reasons = {u"review_requested"_s};
        github.source = TaskSource::github(gh);
        QTest::newRow("github") << github << u"Review"_s << u"GitHub · review requested"_s << u"git-pull-request"_s;
        // The channel name is stored without its "#", which the meta line adds.
        TaskItem slack = task(u"Answer - 30"_s);
        SlackRef sl;
        sl.channelName = u"design"_s;
        slack.source = TaskSource::slack(sl);
        QTest::newRow("slack") << slack << u"Answer"_s << u"Slack · #design"_s << u"hash"_s;
        // This reference sits in a field of its own and source is left alone. The meta line is
        // then just the transcript's title, without the name of the service.
        TaskItem notes = task(u"Send - 30"_s);
        FirefliesRef ff;
        ff.transcriptTitle = u"Weekly sync"_s;
        notes.fireflies = std::optional<FirefliesRef>(ff);
        QTest::newRow("fireflies") << notes << u"Send"_s << u"Weekly sync"_s << u"file-text"_s;
    }
    void taskTexts() {
        // The fetched variable hides the helper function task() in this slot, so fixtures have to
        // be built in the data function.
        QFETCH(TaskItem, task);
        QTEST(menubar::taskTitle(task), "title");
        // The team name is passed only for tasks from Linear, as the other rows expect no such
        // part.
        QTEST(menubar::taskMeta(task, at(u"12:00"_s), task.isLinear() ? u"Platform"_s : QString()), "meta");
        QTEST(menubar::taskGlyph(task), "glyph");
    }

    // The strip shows one thing by priority: waiting items, then a follow-up, then the caught-up
    // text.
    void strip_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<bool>("canDraft");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("action");
        QTest::newRow("one item") << 1 << u"Reply to Ana"_s << u""_s << true << u"1 needs you · Reply to Ana"_s
                                  << u"Open"_s;
        // A follow-up is present and a draft is possible, but waiting items come first, so the
        // action remains Open. The verb changes with the count: "1 needs", "3 need".
        QTest::newRow("three items") << 3 << u"Reply to Ana"_s << u"Sync"_s << true << u"3 need you · Reply to Ana"_s
                                     << u"Open"_s;
        // With an empty title the line uses the meta text that strip() passes in, instead of
        // ending in a bare separator.
        QTest::newRow("empty title shows meta")
            << 1 << u""_s << u""_s << true << u"1 needs you · from #general"_s << u"Open"_s;
        QTest::newRow("follow-up") << 0 << u""_s << u"Sync"_s << true
                                   << u"Follow up on Sync? · Plenwick can draft the recap"_s << u"Draft"_s;
        // When no draft can be made the line stays the same and only the action falls back to
        // Open.
        QTest::newRow("follow-up, busy") << 0 << u""_s << u"Sync"_s << false
                                         << u"Follow up on Sync? · Plenwick can draft the recap"_s << u"Open"_s;
        QTest::newRow("caught up") << 0 << u""_s << u""_s << true << u"Plenwick · all caught up"_s << u"Open"_s;
    }
    void strip() {
        QFETCH(int, items);
        QFETCH(QString, firstTitle);
        QFETCH(QString, followUp);
        QFETCH(bool, canDraft);
        QFETCH(QString, action);
        // Fields are filled by position, so a change to the order of StripInput's members has to
        // be repeated here.
        menubar::StripInput in{items, firstTitle, u"from #general"_s, std::nullopt, canDraft};
        // The optional is set only for a non-empty title, so "no follow-up" is an empty optional
        // and not one holding an empty string.
        if (!followUp.isEmpty()) in.followUpTitle = followUp;
        QTEST(menubar::stripLine(in), "line");
        QCOMPARE(menubar::stripActionTitle(in), action);
        // The help must agree with the action: the drafting text goes only with Draft.
        QCOMPARE(menubar::stripHelp(in),
                 action == u"Draft"_s ? u"Plenwick drafts a recap for the attendees and lists your tasks from it"_s
                                      : u"Open Plenwick"_s);
        // The label names where the item opens; a conflict is settled in the calendar, and a
        // source without a place of its own gets the plain "Open".
        QCOMPARE(menubar::stripOpenLabel(PlenwickTriageSource::github), u"Open on GitHub"_s);
        QCOMPARE(menubar::stripOpenLabel(PlenwickTriageSource::conflict), u"Open in Calendar"_s);
        QCOMPARE(menubar::stripOpenLabel(PlenwickTriageSource::other), u"Open"_s);
    }
};

// This main sets up no GUI application, so the functions tested here have to work without windows
// or widgets.
QTEST_GUILESS_MAIN(TestMenuBarRules)
}  // namespace tst_MenuBarRules
#include "tst_MenuBarRules.moc"
