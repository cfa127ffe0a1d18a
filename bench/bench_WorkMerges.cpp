// The Linear and GitHub merges over a large task list.
// Goal: a merge of 2,000 items into 10,000 tasks (half of them the connection's)
// under 20 ms; a second merge of the same items assigns nothing.

#include "Store/Integrations/WorkMerges.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Times merging 2,000 fetched items into 10,000 tasks, once for Linear and once for GitHub. Each
// benchmark builds items and starting tasks with matching ids, merges them, then merges the result
// again and aborts if that reports a change. The timed loop goes back to the untouched starting
// list on each pass, so it measures a first merge and not a repeat. One fixed time and one
// connection id run through the tasks, the connection and the merge.
const QDateTime kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());
const QString kConn = QStringLiteral("conn");
constexpr int kTasks = 10000;
constexpr int kItems = 2000;

QList<LinearIssue> issues() {
    QList<LinearIssue> out;
    for (int i = 0; i < kItems; ++i) {
        LinearIssue issue;
        issue.id = QStringLiteral("iss_%1").arg(i);
        issue.identifier = QStringLiteral("ENG-%1").arg(i);
        issue.title = QStringLiteral("Issue number %1").arg(i);
        issue.url = QUrl(QStringLiteral("https://linear.example/i/%1").arg(i));
        issue.stateName = QStringLiteral("Todo");
        issue.stateType = i % 5 == 0 ? QStringLiteral("completed") : QStringLiteral("unstarted");
        issue.teamId = QStringLiteral("team");
        out << issue;
    }
    return out;
}

QList<GitHubItem> githubItems() {
    QList<GitHubItem> out;
    for (int i = 0; i < kItems; ++i) {
        GitHubItem item;
        item.id = QStringLiteral("gh_%1").arg(i);
        item.number = i;
        item.title = QStringLiteral("Pull request %1").arg(i);
        item.url = QUrl(QStringLiteral("https://github.example/p/%1").arg(i));
        item.repo = QStringLiteral("acme/web");
        // The 400 closed items meet task references that say open, so the merge is given differing
        // states as well as equal ones.
        item.state = i % 5 == 0 ? QStringLiteral("closed") : QStringLiteral("open");
        item.reasons = {QStringLiteral("review_requested")};
        out << item;
    }
    return out;
}

// 10,000 tasks: local ones and the connection's, linked to half the items and to items long gone.
template <class MakeSource>
QList<TaskItem> tasks(MakeSource source) {
    QList<TaskItem> out;
    for (int i = 0; i < kTasks; ++i) {
        TaskItem t = TaskItem::created(kNow.addSecs(-i));
        t.title = QStringLiteral("Task %1").arg(i);
        // Odd positions get a source and even ones stay local. Halving numbers the linked tasks
        // from 0 to 4,999 without gaps: task 1 gets 0, task 3 gets 1, task 9,999 gets 4,999. Each
        // of the 2,000 items therefore has one linked task, and 3,000 linked tasks have no item.
        if (i % 2) source(t, i / 2);
        out << t;
    }
    return out;
}

workmerge::MergeContext context() {
    workmerge::MergeContext c;
    // Both merges of the repeat check get the same time, so a clock reading cannot make them
    // differ.
    c.now = kNow;
    return c;
}

void BM_MergeLinear(benchmark::State& state) {
    const QList<LinearIssue> input = issues();
    LinearConnection connection;
    connection.id = kConn;
    const QList<TaskItem> start = tasks([](TaskItem& t, int i) {
        // The values go by position and several neighbours are strings, so a swapped pair would
        // still compile. The id patterns must stay the same as in issues(), or tasks and issues
        // would no longer pair up.
        t.source = TaskSource::linear(LinearRef{QStringLiteral("iss_%1").arg(i),
                                                QStringLiteral("ENG-%1").arg(i),
                                                QUrl(),
                                                QStringLiteral("team"),
                                                QStringLiteral("Todo"),
                                                {},
                                                0,
                                                kConn});
        // Index 2,000, held by task 4,001, is the first without an issue; it and those after it
        // start ticked off.
        if (i >= kItems) t.isCompleted = true;
    });
    const workmerge::MergeResult first = workmerge::mergeLinear(start, input, connection, kConn, context());
    // This runs before the timed loop, so its cost stays out of the figure.
    if (workmerge::mergeLinear(first.tasks, input, connection, kConn, context()).changed) {
        std::fputs("a second Linear merge of the same issues changed the tasks\n", stderr);
        std::abort();
    }
    for (auto _ : state) {
        workmerge::MergeResult result = workmerge::mergeLinear(start, input, connection, kConn, context());
        benchmark::DoNotOptimize(result.tasks.data());
    }
}
BENCHMARK(BM_MergeLinear)->Unit(benchmark::kMillisecond);

void BM_MergeGitHub(benchmark::State& state) {
    const QList<GitHubItem> input = githubItems();
    GitHubConnection connection;
    connection.id = kConn;
    const QList<TaskItem> start = tasks([](TaskItem& t, int i) {
        t.source = TaskSource::github(GitHubRef{QStringLiteral("gh_%1").arg(i),
                                                i,
                                                QStringLiteral("acme/web"),
                                                QStringLiteral("pull"),
                                                QUrl(),
                                                QStringLiteral("open"),
                                                {QStringLiteral("review_requested")},
                                                kConn});
        if (i >= kItems) t.isCompleted = true;
    });
    const workmerge::MergeResult first = workmerge::mergeGitHub(start, input, connection, context());
    if (workmerge::mergeGitHub(first.tasks, input, connection, context()).changed) {
        std::fputs("a second GitHub merge of the same items changed the tasks\n", stderr);
        std::abort();
    }
    for (auto _ : state) {
        workmerge::MergeResult result = workmerge::mergeGitHub(start, input, connection, context());
        benchmark::DoNotOptimize(result.tasks.data());
    }
}
BENCHMARK(BM_MergeGitHub)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
