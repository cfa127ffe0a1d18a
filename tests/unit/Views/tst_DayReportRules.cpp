// The day report's lists, figures and rows, morning and evening.

#include "ReadModelFixtures.h"
#include "Support/Kit/KitText.h"
#include "TimeZoneScope.h"
#include "Views/Main/DayReport/DayReportRules.h"

#include <QTest>

namespace tst_DayReportRules {
using namespace Qt::StringLiterals;
using namespace readmodel;
using namespace dayreport;

namespace {

// Berlin wall-clock times of Tuesday 4 March 2025 (day 0), the days around it by offset.
QDateTime on(int day, int hour, int minute = 0, int second = 0) {
    // The time is built in Berlin and then turned into UTC, so on(0, 9) is 8:00 UTC. The offsets
    // used below run from -4 to 3 days, clear of the change of the clocks on 30 March, so each of
    // these days has 24 hours.
    return QDateTime(QDate(2025, 3, 4).addDays(day), QTime(hour, minute, second), QTimeZone("Europe/Berlin")).toUTC();
}

// The date is the moment the report speaks from, and attended meetings are cut off at it. Kinds
// other than morning share the evening title here, the invite kind included.
Notice reportOf(Notice::Kind kind, const QDateTime& date) {
    Notice n;
    n.kind = kind;
    n.title = kind == Notice::Kind::morning ? u"Good morning"_s : u"Done today"_s;
    n.date = date;
    return n;
}

// The id serves as the title too, which is what titlesOf() reads back. A response left out stays
// nullopt and counts as going: "standup" is listed, "declined" is not.
CalendarEvent meeting(const QString& id, const QDateTime& start, const QDateTime& end,
                      const std::optional<QString>& response = std::nullopt) {
    CalendarEvent e = event(u"ana@acme.com|primary|"_s + id, id, start, end);
    e.myResponse = response;
    return e;
}

// The id is a name-based UUID of the title, so it is the same on each run. Two tasks with the same
// title would share an id, so give the tasks of one test different titles.
TaskItem task(const QString& title) {
    TaskItem t;
    t.id = QUuid::createUuidV5(QUuid(), title);
    t.title = title;
    return t;
}

TaskItem scheduled(const QString& title, const QDateTime& at) {
    TaskItem t = task(title);
    t.scheduledStart = at;
    return t;
}

// The deadlines passed in are midnights, so they stand for a day and not a time. The plan is left
// unset; a test that needs both a deadline and a plan sets scheduledStart itself.
TaskItem linear(const QString& title, const QString& identifier, const std::optional<QDateTime>& due) {
    TaskItem t = task(title);
    LinearRef ref;
    ref.identifier = identifier;
    t.source = TaskSource::linear(ref);
    t.dueDate = due;
    return t;
}

// A nullopt time makes a task that is completed without saying when, which the finished list
// leaves out.
TaskItem done(const QString& title, const std::optional<QDateTime>& at) {
    TaskItem t = task(title);
    t.isCompleted = true;
    t.completedAt = at;
    return t;
}

QStringList titlesOf(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) out << e.title;
    return out;
}

}  // namespace

// Each test follows the same path: lists() sorts events and tasks into the day's lists, and
// stats() and blocks() then take the notice and those lists. A wrong figure can therefore come
// from the sorting or from the counting, and the first two tests check the sorting alone.
class TestDayReportRules : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;

private slots:
    // The zone has to be in place before a test asks for Calendar::current(). The scope sits in an
    // optional so that it can last from here to cleanupTestCase(). The locale settles the wording
    // of dates such as "Monday, March 3".
    void initTestCase() {
        m_zone.emplace("Europe/Berlin");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { m_zone.reset(); }

    void meetingsAndAttended() {
        const QList<CalendarEvent> events{
            meeting(u"standup"_s, on(0, 9), on(0, 9, 15)),
            meeting(u"declined"_s, on(0, 10), on(0, 11), u"declined"_s),
            meeting(u"tentative"_s, on(0, 11), on(0, 12), u"tentative"_s),
            meeting(u"ends at five"_s, on(0, 16), on(0, 17)),
            meeting(u"a second later"_s, on(0, 16), on(0, 17, 0, 1)),
            meeting(u"running"_s, on(0, 16, 30), on(0, 17, 30)),
        };
        // At 17:00:00 the meeting that ends at 17:00:00 counts as attended and the one that ends
        // at 17:00:01 does not. The meetings list has no such cut: it keeps the one still running
        // and drops just the declined one.
        const Lists l = lists(reportOf(Notice::Kind::eod, on(0, 17)), events, {}, Calendar::current());
        QCOMPARE(titlesOf(l.meetings),
                 (QStringList{u"standup"_s, u"tentative"_s, u"ends at five"_s, u"a second later"_s, u"running"_s}));
        QCOMPARE(titlesOf(l.attended), (QStringList{u"standup"_s, u"tentative"_s, u"ends at five"_s}));
    }

    void taskLists() {
        // The 15:00 task goes in before the two at 9:00, so the expected order can only come from
        // sorting by the planned start.
        const TaskItem bookedLate = scheduled(u"booked 15:00"_s, on(0, 15));
        const TaskItem bookedEarly = scheduled(u"booked 9:00"_s, on(0, 9));
        const TaskItem bookedTie = scheduled(u"booked 9:00 too"_s, on(0, 9));
        // Planned today and due today: it belongs to the booked list, and the due list must not
        // show it a second time.
        TaskItem bookedAndDue = linear(u"booked and due"_s, u"ENG-1"_s, on(0, 0));
        bookedAndDue.scheduledStart = on(0, 11);
        const TaskItem due = linear(u"due"_s, u"ENG-2"_s, on(0, 0));
        // Due today but planned three days ahead: the later plan takes it out of the due list, and
        // it is not overdue either.
        TaskItem dueButElsewhere = linear(u"due, planned Friday"_s, u"ENG-3"_s, on(0, 0));
        dueButElsewhere.scheduledStart = on(3, 9);
        // Due today, but the plan was yesterday: the missed plan makes it overdue although the
        // deadline has not passed.
        TaskItem dueButEarlier = linear(u"due, planned Monday"_s, u"ENG-4"_s, on(0, 0));
        dueButEarlier.scheduledStart = on(-1, 9);
        const TaskItem overdueDeadline = linear(u"due Friday last"_s, u"ENG-5"_s, on(-4, 0));
        // The lists are not exclusive: the missed deadline puts this task in the overdue list and
        // the plan for 14:00 in the booked one.
        TaskItem yesterdayDeadlineToday = linear(u"due yesterday, planned today"_s, u"ENG-6"_s, on(-1, 0));
        yesterdayDeadlineToday.scheduledStart = on(0, 14);
        const TaskItem scheduledYesterday = scheduled(u"planned yesterday"_s, on(-1, 10));
        // A date two days back on a Slack task puts it in none of the four lists, while a past
        // deadline on a linear task makes that one overdue.
        TaskItem slackDue = task(u"slack with a date"_s);
        slackDue.source = TaskSource::slack(SlackRef{});
        slackDue.dueDate = on(-2, 0);
        TaskItem deletedDone = done(u"deleted"_s, on(0, 9));
        deletedDone.deletedAt = on(0, 10);
        const TaskItem doneLate = done(u"done 16:05"_s, on(0, 16, 5));
        const TaskItem doneEarly = done(u"done 9:30"_s, on(0, 9, 30));
        const TaskItem doneYesterday = done(u"done yesterday"_s, on(-1, 18));
        const TaskItem doneUndated = done(u"done, no time"_s, std::nullopt);

        const QList<TaskItem> tasks{bookedLate,
                                    bookedEarly,
                                    bookedTie,
                                    bookedAndDue,
                                    due,
                                    dueButElsewhere,
                                    dueButEarlier,
                                    overdueDeadline,
                                    yesterdayDeadlineToday,
                                    scheduledYesterday,
                                    slackDue,
                                    deletedDone,
                                    doneLate,
                                    doneEarly,
                                    doneYesterday,
                                    doneUndated};
        // The report is from 8:00, yet the finished list below holds tasks done at 9:30 and 16:05.
        // That list goes by the calendar day, not by the report's moment as the attended meetings
        // do.
        const Lists l = lists(reportOf(Notice::Kind::morning, on(0, 8)), {}, tasks, Calendar::current());
        QCOMPARE(titles(l.booked), (QStringList{u"booked 9:00"_s, u"booked 9:00 too"_s, u"booked and due"_s,
                                                u"due yesterday, planned today"_s, u"booked 15:00"_s}));
        QCOMPARE(titles(l.due), QStringList{u"due"_s});
        // The overdue tasks come out in the order they went in, not by date: one planned for 3
        // March stands before one due on 28 February.
        QCOMPARE(titles(l.overdue), (QStringList{u"due, planned Monday"_s, u"due Friday last"_s,
                                                 u"due yesterday, planned today"_s, u"planned yesterday"_s}));
        QCOMPARE(titles(l.finished), (QStringList{u"done 9:30"_s, u"done 16:05"_s}));
    }

    void morningFiguresAndBlocks() {
        // 45 and 90 minutes make the 135 minutes shown as "2h 15m".
        const QList<CalendarEvent> events{meeting(u"Standup"_s, on(0, 9), on(0, 9, 45)),
                                          meeting(u"Review"_s, on(0, 13), on(0, 14, 30))};
        CalendarEvent withLink = events.first();
        withLink.meetingURL = QUrl(u"https://meet.example/abc"_s);
        TaskItem overdue = linear(u"Late"_s, u"ENG-9"_s, on(-1, 0));
        // The "tasks" figure of 2 is one booked task plus one due today. The late task and the
        // missed plan are counted apart, as the 2 overdue.
        const QList<TaskItem> tasks{scheduled(u"Write"_s, on(0, 14)), linear(u"Due one"_s, u"ENG-7"_s, on(0, 0)),
                                    overdue, scheduled(u"Planned Monday"_s, on(-1, 9))};
        const Notice morning = reportOf(Notice::Kind::morning, on(0, 8));
        const Lists l = lists(morning, {withLink, events.last()}, tasks, Calendar::current());

        QCOMPARE(stats(morning, l), (QList<Stat>{{u"2"_s, u"meetings"_s},
                                                 {u"2h 15m"_s, u"in meetings"_s},
                                                 {u"2"_s, u"tasks"_s},
                                                 {u"2"_s, u"overdue"_s}}));
        const QList<Block> b = blocks(morning, l);
        QStringList blockTitles;
        for (const Block& block : b) blockTitles << block.title;
        QCOMPARE(blockTitles, (QStringList{u"Meetings"_s, u"Booked"_s, u"Due today"_s, u"Overdue"_s}));
        QCOMPARE(b.at(0).rows.at(0).detail, u"9:00 am \u2013 9:45 am"_s);
        // The trailing word comes from the meeting link given to the copy above; the second
        // meeting has no link and gets an empty text.
        QCOMPARE(b.at(0).rows.at(0).trailing, u"video"_s);
        QVERIFY(b.at(0).rows.at(0).isEvent);
        QCOMPARE(b.at(0).rows.at(1).trailing, QString());
        QCOMPARE(b.at(1).rows.at(0).detail, u"2:00 pm"_s);
        QCOMPARE(b.at(2).rows.at(0).detail, u"ENG-7"_s);
        QCOMPARE(b.at(3).tint, Tint::danger);
        QCOMPARE(b.at(3).rows.at(0).detail, u"due Monday, March 3"_s);
        // An overdue task without a deadline shows its title alone.
        QCOMPARE(b.at(3).rows.at(1).detail, QString());

        // An empty day: the Meetings and Booked blocks stay, the others go.
        const Lists empty = lists(morning, {}, {}, Calendar::current());
        QCOMPARE(stats(morning, empty).first(), (Stat{u"0"_s, u"meetings"_s}));
        QCOMPARE(stats(morning, empty).at(1), (Stat{u"0m"_s, u"in meetings"_s}));
        const QList<Block> emptyBlocks = blocks(morning, empty);
        QCOMPARE(emptyBlocks.size(), 2);
        QCOMPARE(emptyBlocks.at(0).empty, u"No meetings."_s);
        QCOMPARE(emptyBlocks.at(1).empty, u"Nothing booked on the calendar."_s);
    }

    void eveningFiguresAndBlocks() {
        // Each meeting is cut to whole minutes before the sum, so 90 seconds twice is 1 + 1 = 2;
        // adding the 180 seconds first would give 3. The third meeting ends after the report's
        // 17:00 and is not counted.
        const QList<CalendarEvent> events{meeting(u"a"_s, on(0, 9), on(0, 9, 1, 30)),
                                          meeting(u"b"_s, on(0, 10), on(0, 10, 1, 30)),
                                          meeting(u"late"_s, on(0, 16, 30), on(0, 17, 30))};
        const QList<TaskItem> tasks{done(u"Shipped"_s, on(0, 16, 5)), scheduled(u"Carry"_s, on(0, 14))};
        const Notice evening = reportOf(Notice::Kind::eod, on(0, 17));
        const Lists l = lists(evening, events, tasks, Calendar::current());
        // Two meetings of 90 seconds make 2 minutes, not 3.
        QCOMPARE(stats(evening, l), (QList<Stat>{{u"1"_s, u"task done"_s},
                                                 {u"2"_s, u"meetings"_s},
                                                 {u"2m"_s, u"in meetings"_s},
                                                 {u"1"_s, u"carried over"_s}}));
        const QList<Block> b = blocks(evening, l);
        QCOMPARE(b.size(), 3);
        QCOMPARE(b.at(0).title, u"Finished"_s);
        QCOMPARE(b.at(0).tint, Tint::ok);
        QCOMPARE(b.at(0).rows.at(0).detail, u"4:05 pm"_s);
        QVERIFY(b.at(0).rows.at(0).filledIcon);
        // The end of 9:01:30 is shown as 9:01, and the evening row adds the length after a dot,
        // which the morning row does not.
        QCOMPARE(b.at(1).rows.at(0).detail, u"9:00 am \u2013 9:01 am \u00B7 1m"_s);
        QCOMPARE(b.at(2).title, u"Still open"_s);
        QCOMPARE(b.at(2).rows.at(0).detail, u"booked 2:00 pm"_s);

        // Nothing done and nothing left: "tasks done" for 0, no Still open block.
        const Lists quiet = lists(evening, {}, {}, Calendar::current());
        // The word follows the number: "task done" for 1 above, "tasks done" for 0.
        QCOMPARE(stats(evening, quiet).first(), (Stat{u"0"_s, u"tasks done"_s}));
        QCOMPARE(stats(evening, quiet).last(), (Stat{u"0"_s, u"carried over"_s}));
        QCOMPARE(blocks(evening, quiet).size(), 2);
        QCOMPARE(blocks(evening, quiet).first().empty, u"Nothing checked off."_s);

        // Every kind but the morning one gets the review.
        QVERIFY(!isMorning(reportOf(Notice::Kind::invite, on(0, 17))));
        QCOMPARE(blocks(reportOf(Notice::Kind::invite, on(0, 17)), quiet).first().title, u"Finished"_s);
    }

    void shortDurations_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // The first pair is spelled out so that its type, an int and a C string, also holds for
        // the bare braces after it. The expected text doubles as the name of the row.
        for (const auto& [m, t] : {std::pair{0, "0m"},
                                   {59, "59m"},
                                   {60, "1h"},
                                   {61, "1h 1m"},
                                   {90, "1h 30m"},
                                   {120, "2h"},
                                   {1500, "25h"},
                                   {1505, "25h 5m"}})
            QTest::newRow(t) << m << QString::fromLatin1(t);
    }

    // Hours do not roll over into days, so 1500 minutes is "25h". A part that is zero is left out,
    // as in "1h" for 60, except that 0 still gives "0m".
    void shortDurations() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(kit::KitText::shortDuration(minutes), text);
    }
};

// This main starts no GUI application, so the report rules tested here have to work without one.
QTEST_GUILESS_MAIN(TestDayReportRules)
}  // namespace tst_DayReportRules
#include "tst_DayReportRules.moc"
