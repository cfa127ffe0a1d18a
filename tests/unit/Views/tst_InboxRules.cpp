// The inbox tray's rules: which tasks wait and in what order, the source
// filters with their chips and empty titles, the "Place all" request, and a
// row's texts (second line, relative days, slot labels, drag card) and menu.

#include "Models/Orderings.h"
#include "Support/Calendar.h"
#include "Views/Main/Shell/InboxTray/InboxRules.h"
#include "Views/Main/TaskListView/TaskRowRules.h"

#include <QTest>

namespace tst_InboxRules {
using namespace Qt::StringLiterals;
using inbox::InboxFilter;

namespace {

const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QDate kToday(2025, 1, 14);  // a Tuesday
const Calendar kCalendar(kBerlin, Qt::Monday);

// Takes a wall-clock time in Berlin and hands it over in UTC, one hour behind in January: dayAt(1,
// 0) is midnight on the 15th in Berlin but 23:00 on the 14th in UTC. A rule that took the day from
// the UTC date instead of the calendar's zone would be a day off.
QDateTime dayAt(int offset, int hour = 10, int minute = 0) {
    return QDateTime(kToday.addDays(offset), QTime(hour, minute), kBerlin).toUTC();
}
// Built from kToday and kBerlin during static initialisation, so it has to stay below them in this
// file.
const QDateTime kNow = dayAt(0, 10, 12);

// The base of the other task helpers: no source, no due date, created yesterday. The id is derived
// from the title, so two tasks with the same title share an id.
TaskItem waiting(const QString& title, double order = 0) {
    TaskItem t;
    t.id = QUuid::createUuidV5(QUuid(), title);
    t.title = title;
    t.createdAt = dayAt(-1);
    t.sortOrder = order;
    return t;
}

// An empty `dueIn` leaves the task without a due date; otherwise it is due at Berlin midnight,
// that many days from kToday.
TaskItem linearTask(const QString& title, std::optional<int> dueIn, double order = 0) {
    TaskItem t = waiting(title, order);
    LinearRef ref;
    ref.identifier = u"PLN-7"_s;
    ref.url = QUrl(u"https://linear.example/PLN-7"_s);
    t.source = TaskSource::linear(ref);
    if (dueIn) t.dueDate = dayAt(*dueIn, 0);
    return t;
}

TaskItem slackTask(const QString& title, const QString& channel, bool link) {
    TaskItem t = waiting(title);
    SlackRef ref;
    ref.channelName = channel;
    if (link) ref.permalink = QUrl(u"https://acme.slack.example/archives/C1/p1"_s);
    t.source = TaskSource::slack(ref);
    return t;
}

TaskItem githubTask(const QString& title) {
    TaskItem t = waiting(title);
    GitHubRef ref;
    ref.repo = u"owner/app"_s;
    ref.number = 42;
    ref.url = QUrl(u"https://github.example/owner/app/pull/42"_s);
    t.source = TaskSource::github(ref);
    return t;
}

// Adds the call beside the task's source instead of replacing it, so a Linear task with a call
// carries both. The task is taken by value, and the caller's own stays unchanged.
TaskItem withCall(TaskItem t) {
    FirefliesRef call;
    call.transcriptTitle = u"Weekly sync"_s;
    t.fireflies = call;
    return t;
}

QStringList titles(const QList<TaskItem>& tasks) {
    QStringList out;
    for (const TaskItem& t : tasks) out << t.title;
    return out;
}

QStringList raw(const QList<InboxFilter>& filters) {
    QStringList out;
    for (InboxFilter f : filters) out << inbox::rawValue(f);
    return out;
}

}  // namespace

class TestInboxRules : public QObject {
    Q_OBJECT

private slots:
    // The expected texts hold English weekday and month names, so the default locale is fixed
    // before the first test instead of being taken from the machine.
    void initTestCase() { QLocale::setDefault(kEnglish); }

    void waitingTasksInTheirOrder() {
        TaskItem booked = waiting(u"booked"_s, 1);
        booked.scheduledStart = dayAt(1);
        TaskItem done = waiting(u"lingering done"_s, 1);
        done.isCompleted = true;
        TaskItem aside = waiting(u"aside"_s, 9);
        aside.isSomeday = true;
        // Due today, yet expected by its manual order 7, after "order 5": a due date moves a task
        // to the front for Linear tasks, not for GitHub ones.
        TaskItem githubDue = githubTask(u"github due"_s);
        githubDue.dueDate = dayAt(0, 0);
        githubDue.sortOrder = 7;
        // The inbox list as the store orders it: Linear deadlines, then the manual order.
        QList<TaskItem> inboxList{waiting(u"order 5"_s, 5), linearTask(u"due 3rd"_s, 2), booked, done,
                                  waiting(u"order 2"_s, 2), linearTask(u"due 1st"_s, 0), aside,  githubDue};
        // The sort works on the list in place and must run first, since the expected titles check
        // the order as well as the choice. Both Linear tasks have order 0, so their due dates
        // decide between them. The booked and the completed task drop out, while the someday task
        // stays.
        Orderings::sortOpenTasks(inboxList, kCalendar);
        QCOMPARE(titles(inbox::items(inboxList)),
                 QStringList({u"due 1st"_s, u"due 3rd"_s, u"order 2"_s, u"order 5"_s, u"github due"_s, u"aside"_s}));
    }

    void filters_data() {
        QTest::addColumn<TaskItem>("task");
        // The raw names of the matching filters, joined by spaces in the order of kAllFilters.
        QTest::addColumn<QString>("kept");
        QTest::newRow("local") << waiting(u"a"_s) << u"all mine"_s;
        QTest::newRow("Linear") << linearTask(u"a"_s, std::nullopt) << u"all linear"_s;
        QTest::newRow("GitHub") << githubTask(u"a"_s) << u"all github"_s;
        QTest::newRow("Slack") << slackTask(u"a"_s, u"general"_s, false) << u"all slack"_s;
        // A call takes a local task out of "mine", while a Linear task keeps its own filter and
        // gains the calls one, as the next row shows.
        QTest::newRow("a call's item") << withCall(waiting(u"a"_s)) << u"all fireflies"_s;
        QTest::newRow("Linear with a call") << withCall(linearTask(u"a"_s, std::nullopt)) << u"all linear fireflies"_s;
    }
    void filters() {
        QFETCH(TaskItem, task);
        QFETCH(QString, kept);
        QStringList matched;
        // Every filter is tried, so one that matches when it should not fails the row just like
        // one that is missing.
        for (InboxFilter f : inbox::kAllFilters)
            if (inbox::matches(f, task)) matched << inbox::rawValue(f);
        QCOMPARE(matched.join(u' '), kept);
    }

    void chipsAndEmptyTitles() {
        const QList<TaskItem> items{linearTask(u"l"_s, std::nullopt), waiting(u"m"_s)};
        // A chip needs at least one matching task, so GitHub, Slack and the calls get none here;
        // "all" is there even for an empty list, as checked below.
        QCOMPARE(raw(inbox::visibleFilters(items, InboxFilter::all)), QStringList({u"all"_s, u"linear"_s, u"mine"_s}));
        // A filter whose source ran dry stays while it is chosen.
        QCOMPARE(raw(inbox::visibleFilters(items, InboxFilter::slack)),
                 QStringList({u"all"_s, u"linear"_s, u"slack"_s, u"mine"_s}));
        QCOMPARE(raw(inbox::visibleFilters({}, InboxFilter::all)), QStringList({u"all"_s}));
        QCOMPARE(titles(inbox::shown(items, InboxFilter::linear)), QStringList({u"l"_s}));
        QCOMPARE(titles(inbox::shown(items, InboxFilter::github)), QStringList());

        QCOMPARE(inbox::emptyTitle(InboxFilter::all), u"Nothing waiting for a time."_s);
        QCOMPARE(inbox::emptyTitle(InboxFilter::linear), u"Nothing from Linear waiting."_s);
        // The title names this filter "Calls", though its raw value is "fireflies".
        QCOMPARE(inbox::emptyTitle(InboxFilter::fireflies), u"Nothing from Calls waiting."_s);
        QCOMPARE(inbox::emptyTitle(InboxFilter::mine), u"Nothing from Mine waiting."_s);
        // A stored value that names no filter reads as "all".
        QCOMPARE(inbox::selectedFilter(u"bogus"_s), InboxFilter::all);
        QCOMPARE(inbox::selectedFilter(u"slack"_s), InboxFilter::slack);
        // Raw names are matched with their case: "Slack" gives no filter, where "slack" does.
        // selectedFilter() is the one that falls back to "all".
        QVERIFY(!inbox::filterFromRaw(u"Slack"_s));
    }

    void placeAllRequest() {
        QList<TaskItem> shown;
        // One length for each form of the text: zero, minutes alone, whole hours, and hours with
        // minutes (135 becomes "2h 15m"). The tasks after the fourth take 30 minutes.
        const qint64 lengths[] = {0, 45, 120, 135};
        for (int i = 1; i <= 14; ++i) {
            TaskItem t = waiting(u"Task "_s + QString::number(i));
            t.durationMinutes = i <= 4 ? lengths[i - 1] : 30;
            shown << t;
        }
        const QStringList lines = inbox::planText(shown).split(u'\n');
        // One opening line and twelve tasks. Of the 14 tasks given, the last two are left out, and
        // no line mentions them.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(),
                 u"Find times for these unscheduled tasks and propose them on my calendar, around my "
                 u"meetings and within my working hours:"_s);
        QCOMPARE(lines.mid(1, 4),
                 QStringList({u"- Task 1 (0m)"_s, u"- Task 2 (45m)"_s, u"- Task 3 (2h)"_s, u"- Task 4 (2h 15m)"_s}));
        QCOMPARE(lines.last(), u"- Task 12 (30m)"_s);
    }

    void relativeDay_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << 0 << u"today"_s;
        QTest::newRow("yesterday") << -1 << u"yesterday"_s;
        QTest::newRow("tomorrow") << 1 << u"tomorrow"_s;
        // Today is Tuesday the 14th, so six days back is Wednesday the 8th and a weekday name is
        // still clear. Seven days back is a Tuesday again, which is why the next row expects a
        // date.
        QTest::newRow("six days ago") << -6 << u"Wednesday"_s;
        QTest::newRow("seven days ago") << -7 << u"Jan 7"_s;
        QTest::newRow("in three days") << 3 << u"Friday"_s;
    }
    void relativeDay() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        // The hour 23 separates calendar days from elapsed time: yesterday at 23:00 is just over
        // 11 hours before kNow, and tomorrow at 23:00 is almost 37 hours after it.
        QCOMPARE(inbox::relativeDay(dayAt(offset, 23), kNow, kCalendar), text);
    }

    void detail_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("detail");
        // The channel name "direct message" stands for a DM, as does an empty name in the next
        // row.
        QTest::newRow("a DM") << slackTask(u"a"_s, u"direct message"_s, false) << u"Slack \u00B7 DM"_s;
        QTest::newRow("no channel") << slackTask(u"a"_s, u""_s, false) << u"Slack \u00B7 DM"_s;
        QTest::newRow("a channel") << slackTask(u"a"_s, u"general"_s, false) << u"Slack \u00B7 #general"_s;
        QTest::newRow("a channel with its #") << slackTask(u"a"_s, u"#general"_s, false) << u"Slack \u00B7 #general"_s;
        QTest::newRow("Linear due tomorrow") << linearTask(u"a"_s, 1) << u"Linear \u00B7 due tomorrow"_s;
        // Without a due date the line falls back to the issue's identifier.
        QTest::newRow("Linear without a due date") << linearTask(u"a"_s, std::nullopt) << u"Linear \u00B7 PLN-7"_s;
        QTest::newRow("GitHub") << githubTask(u"a"_s) << u"GitHub \u00B7 app#42"_s;
        QTest::newRow("a call's item") << withCall(waiting(u"a"_s)) << u"Fireflies \u00B7 Weekly sync"_s;
        TaskItem mine = waiting(u"a"_s);
        mine.dueDate = dayAt(3, 0);
        QTest::newRow("yours, a due date ignored") << mine << u"Yours \u00B7 added yesterday"_s;
        // The row above holds its own copy of the task, so this change reaches the next row alone.
        mine.createdAt = dayAt(-6);
        QTest::newRow("yours, six days ago") << mine << u"Yours \u00B7 added Wednesday"_s;
    }
    void detail() {
        QFETCH(TaskItem, task);
        QFETCH(QString, detail);
        QCOMPARE(inbox::toScheduleDetail(task, kNow, kCalendar), detail);
    }

    void slotLabels() {
        QCOMPARE(inbox::slotLabel(dayAt(0, 15, 30), kNow, kCalendar), u"3:30"_s);
        QCOMPARE(inbox::slotLabel(dayAt(3, 9), kNow, kCalendar), u"Fri 9:00"_s);
        // Six days ahead is the last day named by its weekday; the seventh would be another
        // Tuesday and gets its date.
        QCOMPARE(inbox::slotLabel(dayAt(6, 9), kNow, kCalendar), u"Mon 9:00"_s);
        QCOMPARE(inbox::slotLabel(dayAt(7, 9), kNow, kCalendar), u"Jan 21 9:00"_s);
    }

    void dragCardAndMarks() {
        TaskItem mine = waiting(u"a"_s);
        mine.durationMinutes = 90;
        QCOMPARE(inbox::ghostLine(mine), u"Yours \u00B7 1h 30m"_s);
        // linearTask() sets no length, so the 30 minutes here are what a task has when none was
        // chosen.
        QCOMPARE(inbox::ghostLine(linearTask(u"b"_s, std::nullopt)), u"Linear \u00B7 30m"_s);
        QCOMPARE(inbox::sourceIcon(mine), u"circle"_s);
        // The task's own source wins over the call; the call's icon appears when the task has no
        // other source, as in the next line.
        QCOMPARE(inbox::sourceIcon(withCall(linearTask(u"b"_s, std::nullopt))), u"square-kanban"_s);
        QCOMPARE(inbox::sourceIcon(withCall(mine)), u"notebook-pen"_s);
        QCOMPARE(inbox::sourceIcon(slackTask(u"c"_s, u""_s, false)), u"message-square"_s);
    }

    void menu_data() {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QString>("menu");
        // The menu is written as one string: "|" between entries, " - " for a separator and "!"
        // after a destructive entry. An open action sits in a group of its own between head and
        // tail, and is absent when the task has no link.
        const QString head = u"Complete - Schedule in the next free slot|Schedule\u2026|Move to Someday|Skip"_s;
        const QString tail = u" - Show in Tasks|Delete!"_s;
        QTest::newRow("yours") << waiting(u"a"_s) << head + tail;
        QTest::newRow("Slack without a link") << slackTask(u"a"_s, u"general"_s, false) << head + tail;
        QTest::newRow("Slack") << slackTask(u"a"_s, u"general"_s, true) << head + u" - Open in Slack"_s + tail;
        QTest::newRow("Linear") << linearTask(u"a"_s, std::nullopt) << head + u" - Open in Linear"_s + tail;
        QTest::newRow("GitHub") << githubTask(u"a"_s) << head + u" - Open on GitHub"_s + tail;
    }
    void menu() {
        QFETCH(TaskItem, task);
        QFETCH(QString, menu);
        // A "|" goes before an entry unless the text is empty or ends in a space, which is the
        // case right after a separator.
        QString got;
        for (const inbox::MenuEntry& e : inbox::menu(task)) {
            if (e.action.isEmpty()) got += u" - "_s;
            else
                got += (got.isEmpty() || got.endsWith(u' ') ? QString() : u"|"_s) + e.title +
                       (e.destructive ? u"!"_s : QString());
        }
        QCOMPARE(got, menu);
        // Index 5 counts the separator after "Complete" too: Complete, separator, the two schedule
        // entries, Move to Someday, then Skip.
        QCOMPARE(inbox::menu(task).at(5).help,
                 u"Not doing this one: it leaves the list and won't come back on the next sync"_s);
    }

    // The menu's open actions reach their links through the task row's.
    void links() {
        QCOMPARE(taskrow::link(githubTask(u"a"_s), u"openGitHub"_s),
                 QUrl(u"https://github.example/owner/app/pull/42"_s));
        // A missing link comes back as an empty optional, both for a source without a permalink
        // and for an action that does not fit the task's source.
        QVERIFY(!taskrow::link(slackTask(u"a"_s, u"x"_s, false), u"openSlack"_s));
        QVERIFY(!taskrow::link(waiting(u"a"_s), u"openLinear"_s));
    }
};

QTEST_MAIN(TestInboxRules)
}  // namespace tst_InboxRules
#include "tst_InboxRules.moc"
