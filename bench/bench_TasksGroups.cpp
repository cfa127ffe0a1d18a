// The Tasks page's Today sections.
// Goal: under 5 ms for 5,000 open tasks (booked across two months, due from
// Linear, undated, some overdue, some ticked off), beside the same over 50.

#include "Support/Calendar.h"
#include "Views/Main/TaskListView/TasksRules.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times the grouping of a made-up inbox into the Today tab's groups, at 50 and 5,000 tasks. A
// fixed seed and a fixed current time feed the task builder, whose list is made once before the
// timed loop and only read inside it. Dates go through one shared calendar, fetched on first use.
const Calendar& calendar() {
    static const Calendar cal = Calendar::current();
    return cal;
}
// Tuesday 14 January 2025, 10:12.
QDateTime now() { return calendar().date(QDate(2025, 1, 14), QTime(10, 12)); }

tasks::GroupLists openTasks(int n) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> kind(0, 9), day(-30, 30), quarter(8 * 4, 18 * 4);
    tasks::GroupLists lists;
    lists.inbox.reserve(n);
    for (int i = 0; i < n; ++i) {
        TaskItem t;
        t.id = QUuid::createUuid();
        t.title = QStringLiteral("Task %1").arg(i);
        t.createdAt = now().addDays(-40);
        t.sortOrder = i;
        const QDate date = QDate(2025, 1, 14).addDays(day(random));
        // Of ten equally likely kinds, four are booked, two come from Linear, one is someday, one
        // is ticked off and two carry no date.
        switch (kind(random)) {
        case 0:
        case 1:
        case 2:
        // The draw counts quarters of an hour from midnight: 38 adds 34,200 seconds, which is
        // 09:30 on a day without a clock change.
        case 3: t.scheduledStart = calendar().date(date, QTime(0, 0)).addSecs(qint64(quarter(random)) * 900); break;
        case 4:
        case 5: {
            LinearRef ref;
            ref.identifier = QStringLiteral("PLN-%1").arg(i);
            t.source = TaskSource::linear(ref);
            t.dueDate = calendar().date(date, QTime(0, 0));
            break;
        }
        case 6: t.isSomeday = true; break;
        case 7:
            t.scheduledStart = calendar().date(date, QTime(9, 0));
            t.isCompleted = true;
            // Completion is at 09:12 on the fixed day, whichever day the task was booked for.
            t.completedAt = now().addSecs(-3600);
            break;
        default: break;  // undated
        }
        lists.inbox.append(t);
    }
    return lists;
}

void BM_TodayGroups(benchmark::State& state) {
    const tasks::GroupLists lists = openTasks(int(state.range(0)));
    const QDateTime at = now();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        QList<tasks::TaskGroup> groups = tasks::groups(tasks::TasksTab::today, lists, at, calendar(), locale);
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_TodayGroups)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
