// The Tasks page's rules: the dated sections of each tab (with weeks that
// start on Monday and on Sunday), the tab counts, the tab and sidebar link,
// the empty and dialog texts and what a drop on a tab does.

#include "Support/Calendar.h"
#include "Views/Main/TaskListView/TasksRules.h"

#include <QTest>

namespace tst_TasksRules {
using namespace Qt::StringLiterals;
using tasks::TasksTab;

namespace {

// Berlin is one hour ahead of UTC on these January dates, so a local midnight falls on the
// previous UTC date. That makes the time zone matter in the fixtures below.
const QTimeZone kBerlin("Europe/Berlin");
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
// Tuesday 14 January 2025, 10:12 in Berlin.
const QDate kToday(2025, 1, 14);

// Builds the moment from a Berlin wall time and hands it over in UTC. dayAt(0, 0) is 13 January
// 23:00 UTC, so grouping that read the UTC date instead of the calendar's would put a task due
// today on yesterday.
QDateTime dayAt(int offset, int hour = 10, int minute = 0) {
    return QDateTime(kToday.addDays(offset), QTime(hour, minute), kBerlin).toUTC();
}
// Must stay below kToday and kBerlin: globals in one source file are initialised in order of
// definition, and dayAt reads both.
const QDateTime kNow = dayAt(0, 10, 12);

// "name" then fields: "s<offset>" booked that day at 10:00, "d<offset>" a
// Linear issue due that day, "l<offset>" a local task with that due date,
// "c<offset>" completed that day at 09:00 ("c0@11": at 11:00; "c" alone: no
// completion time),
// "someday"; "o<n>" its manual order.
TaskItem taskFrom(const QString& desc) {
    // The description needs at least one word, since f[0] is read without a check.
    const QStringList f = desc.split(u' ', Qt::SkipEmptyParts);
    TaskItem t;
    // A version 5 UUID is computed from the name, so equal names give equal ids. A "b" in both the
    // inbox and the completed list is therefore one task, and tabHolding can rebuild an id from
    // the name alone.
    t.id = QUuid::createUuidV5(QUuid(), f[0]);
    t.title = f[0];
    // Every task gets the same creation time, so creation order cannot explain the order of rows
    // in an expected result.
    t.createdAt = dayAt(-10);
    for (qsizetype i = 1; i < f.size(); ++i) {
        const QString& field = f[i];
        // Drops the letter and anything from the "@" on: "d-1" gives -1 and "c0@11" gives 0. For
        // whole words such as "someday" the result is 0 and goes unused.
        const int n = field.mid(1).section(u'@', 0, 0).toInt();
        // The whole-word tests come before the prefix tests. Otherwise "someday" would match 's'
        // and be booked today, and a bare "c" would be given a completion time.
        if (field == u"someday"_s) t.isSomeday = true;
        else if (field == u"c"_s) t.isCompleted = true;
        else if (field.startsWith(u's')) t.scheduledStart = dayAt(n);
        else if (field.startsWith(u'd')) {
            // The Linear source is what separates "d" from "l": both store local midnight of the
            // due day, but the rows below expect only the Linear date to act as a deadline.
            LinearRef ref;
            ref.identifier = u"PLN-1"_s;
            t.source = TaskSource::linear(ref);
            t.dueDate = dayAt(n, 0);
        } else if (field.startsWith(u'l')) t.dueDate = dayAt(n, 0);
        else if (field.startsWith(u'c')) {
            t.isCompleted = true;
            // Without "@" the hour is 9, which is before kNow. "c0@11" lies after kNow's 10:12 but
            // still on the same day.
            t.completedAt = dayAt(n, field.contains(u'@') ? field.section(u'@', 1).toInt() : 9);
        } else if (field.startsWith(u'o')) t.sortOrder = n;
    }
    return t;
}

// Keeps the order of the text, which the expected row orders rely on. An empty string gives an
// empty list.
QList<TaskItem> tasksFrom(const QString& descs) {
    QList<TaskItem> out;
    for (const QString& desc : descs.split(u',', Qt::SkipEmptyParts)) out << taskFrom(desc.trimmed());
    return out;
}

// "overdue: a b | today: c" (each section's key and row titles).
QString describe(const QList<tasks::TaskGroup>& groups) {
    // A section without rows would still print its key, so comparing with an exact string also
    // proves that no empty section was returned. Titles and details are left out here;
    // sectionTitles checks those.
    QStringList out;
    for (const tasks::TaskGroup& g : groups) {
        QStringList titles;
        for (const TaskItem& t : g.rows) titles << t.title;
        out << g.key + u": "_s + titles.join(u' ');
    }
    return out.join(u" | "_s);
}

Calendar calendarStarting(Qt::DayOfWeek first) { return Calendar(kBerlin, first); }

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// test of the same name.
class TestTasksRules : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests and pins the default locale, so text formatted without an
    // explicit locale does not follow the machine's settings.
    void initTestCase() { QLocale::setDefault(kEnglish); }

    void todayAndUpcoming_data() {
        QTest::addColumn<QString>("inbox");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("upcoming");
        const int mon = Qt::Monday, sun = Qt::Sunday;
        // The earlier of deadline and booking decides: "a" is booked for Thursday the 16th but due
        // today, so it leaves the week section that "b" stays in.
        QTest::newRow("due today, booked Thursday: Today")
            << u"a s2 d0, b s2"_s << u""_s << mon << u"today: a | week: b"_s << u""_s;
        // A deadline that has passed outranks a booking for today, so "a" is overdue along with
        // "b", whose booking has passed.
        QTest::newRow("booked today, due yesterday: overdue")
            << u"a s0 d-1, b s-1, c s0"_s << u""_s << mon << u"overdue: a b | today: c"_s << u""_s;
        QTest::newRow("unbooked Linear due next week") << u"a d7"_s << u""_s << mon << u""_s << u"next-week: a"_s;
        // Monday-first: the week ends with Sunday the 19th; Sunday-first: with Saturday the 18th.
        QTest::newRow("week end, Monday first") << u"sat s4, sun s5, mon s6, far s13"_s << u""_s << mon
                                                << u"week: sat sun"_s << u"next-week: mon | later: far"_s;
        // "far" is the first day after next week in both rows: s13 is Monday the 27th, and s12 is
        // Sunday the 26th. Each pins the border between next-week and later.
        QTest::newRow("week end, Sunday first") << u"sat s4, sun s5, mon s6, far s12"_s << u""_s << sun
                                                << u"week: sat"_s << u"next-week: sun mon | later: far"_s;
        // The task is in both lists and must show once. Its completion today outranks yesterday's
        // booking, which would make an open task overdue.
        QTest::newRow("a lingering done task booked yesterday is today's")
            << u"a s-1 c0"_s << u"a s-1 c0"_s << mon << u"today: a"_s << u""_s;
        // "b" is in both lists and keeps its place after "a", though it was finished later than
        // "early". Tasks found only in the completed list follow by completion time, 08:00 before
        // 11:00, and yesterday's "old" is left out.
        QTest::newRow("finished today once, after the open ones")
            << u"a s0, b s0 c0"_s << u"late c0@11, b s0 c0, early c0@8, old c-1"_s << mon << u"today: a b early late"_s
            << u""_s;
        QTest::newRow("nothing open, nothing finished today") << u""_s << u"old c-1"_s << mon << u""_s << u""_s;
        // "done" was finished today but is placed by its booking, nine days on, so it lands in
        // next-week and not in today.
        QTest::newRow("someday: skipped, unless done and lingering")
            << u"aside someday, done someday s9 c0, undated"_s << u""_s << mon << u"undated: undated"_s
            << u"next-week: done"_s;
        QTest::newRow("a local due date is no deadline")
            << u"a l0, b l7"_s << u""_s << mon << u"undated: a b"_s << u""_s;
    }
    void todayAndUpcoming() {
        QFETCH(QString, inbox);
        QFETCH(QString, completed);
        QFETCH(int, firstDay);
        QFETCH(QString, today);
        QFETCH(QString, upcoming);
        // The third list, the trash, is empty here. Both tabs are built from the same lists, so a
        // task showing up in the wrong tab breaks one of the two comparisons.
        const tasks::GroupLists lists{tasksFrom(inbox), tasksFrom(completed), {}};
        const Calendar calendar = calendarStarting(Qt::DayOfWeek(firstDay));
        QCOMPARE(describe(tasks::groups(TasksTab::today, lists, kNow, calendar, kEnglish)), today);
        QCOMPARE(describe(tasks::groups(TasksTab::upcoming, lists, kNow, calendar, kEnglish)), upcoming);
    }

    void sectionTitles() {
        // The offsets give each section of Today, Upcoming and Done at least one row, as sections
        // without rows are not returned. No task is set aside, so the Someday tab adds no heading.
        const tasks::GroupLists lists{tasksFrom(u"a s-1, b s0, c s2, d, e s7, f s20"_s),
                                      tasksFrom(u"g c0, h c-1, i c-5, j c"_s), tasksFrom(u"t"_s)};
        const Calendar calendar = calendarStarting(Qt::Monday);
        QStringList heads;
        for (TasksTab tab : tasks::kAllTabs)
            for (const tasks::TaskGroup& g : tasks::groups(tab, lists, kNow, calendar, kEnglish))
                heads << g.title + u'/' + g.detail;
        // The slash separates title from detail. Today's heading appears twice, once from the
        // Today tab and once from Done, and the last entry is a bare slash because the trash
        // section has neither title nor detail.
        QCOMPARE(heads, QStringList({u"Overdue/"_s, u"Today/Tue 14"_s, u"This week/"_s, u"No date/not planned yet"_s,
                                     u"Next week/"_s, u"Later/"_s, u"Today/Tue 14"_s, u"Yesterday/"_s, u"Earlier/"_s,
                                     u"/"_s}));
    }

    void someDoneAndTrash() {
        const Calendar calendar = calendarStarting(Qt::Monday);
        // "b" is set aside but completed, so Someday must leave it out. "n" has no completion time
        // and belongs with the earlier ones, after "e".
        const tasks::GroupLists lists{tasksFrom(u"a someday, b someday c0, c"_s),
                                      tasksFrom(u"t c0, y c-1, e c-3, n c"_s), tasksFrom(u"x, w"_s)};
        QCOMPARE(describe(tasks::groups(TasksTab::someday, lists, kNow, calendar, kEnglish)), u"someday: a"_s);
        QCOMPARE(describe(tasks::groups(TasksTab::done, lists, kNow, calendar, kEnglish)),
                 u"done-today: t | done-yesterday: y | done-earlier: e n"_s);
        QCOMPARE(describe(tasks::groups(TasksTab::trash, lists, kNow, calendar, kEnglish)), u"trash: x w"_s);
        // Empty lists give no section at all, not one section without rows.
        QCOMPARE(tasks::groups(TasksTab::trash, {}, kNow, calendar, kEnglish).size(), 0);
    }

    void counts() {
        const Calendar calendar = calendarStarting(Qt::Monday);
        // Today counts "o" and "t" but not the finished "td", this week's "w" or the undated "u".
        // Upcoming counts "n" and also the finished "nd".
        const tasks::GroupLists lists{tasksFrom(u"o s-1, t s0, td s0 c0, w s2, u, n s7, nd s8 c0"_s), {}, {}};
        // Open rows of Overdue and Today only; every row of Upcoming.
        QCOMPARE(tasks::todayCount(tasks::groups(TasksTab::today, lists, kNow, calendar, kEnglish)), 2);
        QCOMPARE(tasks::upcomingCount(tasks::groups(TasksTab::upcoming, lists, kNow, calendar, kEnglish)), 2);
    }

    void tabHolding() {
        const Calendar calendar = calendarStarting(Qt::Monday);
        const tasks::GroupLists lists{tasksFrom(u"a s0, b s9, c someday"_s), tasksFrom(u"d c-3"_s), tasksFrom(u"e"_s)};
        QList<QList<tasks::TaskGroup>> byTab;
        for (TasksTab tab : tasks::kAllTabs) byTab << tasks::groups(tab, lists, kNow, calendar, kEnglish);
        // Looks a task up by id alone. taskFrom(name) builds a new task, but its id matches the
        // one in the lists because it is derived from the name.
        const auto holding = [&](const QString& name) { return tasks::tabHolding(taskFrom(name).id, byTab); };
        QCOMPARE(holding(u"a"_s), TasksTab::today);
        QCOMPARE(holding(u"b"_s), TasksTab::upcoming);
        QCOMPARE(holding(u"c"_s), TasksTab::someday);
        QCOMPARE(holding(u"d"_s), TasksTab::done);
        QCOMPARE(holding(u"e"_s), TasksTab::trash);
        QVERIFY(!holding(u"nowhere"_s));
    }

    void tabsAndLists() {
        QCOMPARE(tasks::tabFrom(SidebarItem::someday, TasksTab::today), TasksTab::someday);
        QCOMPARE(tasks::tabFrom(SidebarItem::completed, TasksTab::upcoming), TasksTab::done);
        QCOMPARE(tasks::tabFrom(SidebarItem::trashed, TasksTab::today), TasksTab::trash);
        // The inbox stands for both Today and Upcoming, so the tab passed in is kept when it is
        // Upcoming. Linear and no selection fall back to Today.
        QCOMPARE(tasks::tabFrom(SidebarItem::inbox, TasksTab::upcoming), TasksTab::upcoming);
        QCOMPARE(tasks::tabFrom(SidebarItem::linear, TasksTab::done), TasksTab::today);
        QCOMPARE(tasks::tabFrom(std::nullopt, TasksTab::someday), TasksTab::today);
        QCOMPARE(tasks::sidebarItem(TasksTab::upcoming), SidebarItem::inbox);
        QCOMPARE(tasks::sidebarItem(TasksTab::done), SidebarItem::completed);
        QCOMPARE(tasks::addList(TasksTab::someday), SidebarItem::someday);
        QVERIFY(!tasks::addList(TasksTab::trash));
        // Raw values run from 0 to 4, so 5 is the first one without a tab.
        QVERIFY(!tasks::tabFromRaw(5));
        QCOMPARE(tasks::tabDrop(TasksTab::upcoming), tasks::TabDrop::none);
        QCOMPARE(tasks::tabDrop(TasksTab::done), tasks::TabDrop::complete);
        QVERIFY(!tasks::takesDrops(TasksTab::upcoming));
    }

    void texts_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << 0 << u""_s << u"A clear day"_s
                               << u"Add a task below, or let Plenwick bring them in from Slack, Linear and GitHub."_s;
        QTest::newRow("upcoming") << 1 << u""_s << u"Nothing further out"_s
                                  << u"Tasks booked or due after this week land here."_s;
        QTest::newRow("trash") << 4 << u""_s << u"Trash is empty"_s << u"Deleted tasks wait here for 30 days."_s;
        QTest::newRow("a search") << 3 << u"zz"_s << u"No matches"_s << u"Nothing here matches \u201Czz\u201D."_s;
        // The search text is not trimmed: two spaces are a search and are quoted back unchanged.
        // Only the empty string selects a tab's own texts.
        QTest::newRow("spaces count as a search")
            << 2 << u"  "_s << u"No matches"_s << u"Nothing here matches \u201C  \u201D."_s;
    }
    void texts() {
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The optional is dereferenced unchecked, so the table may only hold raw values that have
        // a tab. The parentheses around EmptyTexts keep the macro from splitting its arguments at
        // the comma inside the braces.
        QCOMPARE(tasks::emptyTexts(*tasks::tabFromRaw(tab), search), (tasks::EmptyTexts{title, text}));
    }

    void trashTexts() {
        QCOMPARE(tasks::emptyTrashTitle(1), u"Permanently delete 1 task?"_s);
        QCOMPARE(tasks::emptyTrashTitle(3), u"Permanently delete 3 tasks?"_s);
        // Zero takes the plural; only 1 has the singular form.
        QCOMPARE(tasks::emptyTrashTitle(0), u"Permanently delete 0 tasks?"_s);
        QCOMPARE(tasks::trashLinkText(3), u"Trash \u00B7 3"_s);
    }
};

QTEST_MAIN(TestTasksRules)
}  // namespace tst_TasksRules
#include "tst_TasksRules.moc"
