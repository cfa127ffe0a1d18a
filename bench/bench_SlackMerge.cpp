// The Slack merge over a list already holding the tasks of 1,000 marked messages.
// Goal: a second pass over the same unchanged messages under 10 ms, with no
// name looked up and nothing written.

#include "Store/Integrations/SlackMerge.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QDateTime kNow = QDateTime(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::utc());
const QString kConn = QStringLiteral("T1|U1");
constexpr int kMessages = 1000;
constexpr int kOtherTasks = 2000;

class ListHost final : public slackmerge::Host {
public:
    QList<TaskItem> list;
    int writes = 0;
    QList<TaskItem> tasks() const override { return list; }
    void setTasks(const QList<TaskItem>& tasks) override {
        list = tasks;
        ++writes;
    }
    QSet<QString> dismissed() const override { return {}; }
    void setDismissed(const QSet<QString>&) override {}
    QDateTime now() const override { return kNow; }
    qint64 defaultDuration() const override { return 30; }
    bool stillWanted() const override { return true; }
};

class CountingNames final : public slackmerge::NameSource {
public:
    int lookups = 0;
    QCoro::Task<QString> channel(QString) override {
        ++lookups;
        co_return QStringLiteral("#general");
    }
    QCoro::Task<QString> user(QString) override {
        ++lookups;
        co_return QStringLiteral("Maya");
    }
    QCoro::Task<std::optional<QUrl>> link(QString, QString, std::optional<QUrl> own) override { co_return own; }
};

QList<SlackAPI::SavedMessage> messages() {
    QList<SlackAPI::SavedMessage> out;
    for (int i = 0; i < kMessages; ++i) {
        SlackAPI::SavedMessage m;
        m.channelId = QStringLiteral("C%1").arg(i % 20);
        m.ts = QStringLiteral("17000%1.000100").arg(i, 5, 10, QLatin1Char('0'));
        m.text = QStringLiteral("Message number %1 about the release").arg(i);
        m.authorId = QStringLiteral("U%1").arg(i % 30);
        m.emoji = {QStringLiteral("bookmark")};
        m.permalink = QUrl(QStringLiteral("https://acme.slack.example/archives/%1/p%2").arg(m.channelId).arg(i));
        out << m;
    }
    return out;
}

QCoro::Task<> mergeInto(ListHost* host, CountingNames* names, QList<SlackAPI::SavedMessage> list,
                        QList<TaskItem>* created) {
    *created = co_await slackmerge::merge(*host, *names, std::move(list), kConn, true);
}

// Runs a merge whose name source answers at once, so it is done on return.
QList<TaskItem> runMerge(ListHost& host, CountingNames& names, const QList<SlackAPI::SavedMessage>& list) {
    QList<TaskItem> created;
    QCoro::Task<> task = mergeInto(&host, &names, list, &created);
    if (!task.isReady()) std::abort();
    return created;
}

void BM_SecondSlackPass(benchmark::State& state) {
    const QList<SlackAPI::SavedMessage> list = messages();
    ListHost host;
    for (int i = 0; i < kOtherTasks; ++i) {
        TaskItem t = TaskItem::created(kNow);
        t.title = QStringLiteral("Local task %1").arg(i);
        host.list << t;
    }
    CountingNames names;
    runMerge(host, names, list);
    if (host.list.size() != kOtherTasks + kMessages) std::abort();
    host.writes = 0;
    names.lookups = 0;
    for (auto _ : state) benchmark::DoNotOptimize(runMerge(host, names, list));
    if (host.writes != 0 || names.lookups != 0) std::abort();
}
BENCHMARK(BM_SecondSlackPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
