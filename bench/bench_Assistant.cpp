// The assistant's payloads and turn stream.
// Goals: reading a day payload of 300 actions, 100 triage items and 400 thread
// messages costs at most 3x parsing the same bytes as plain JSON; the turn
// reader (line splitting and block framing) gets through a 2 MB stream at
// 50 MB/s or more.

#include "Services/AssistantAPI.h"
#include "Services/SyncStream.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <deque>

namespace {

QByteArray dayPayload() {
    QJsonArray actions;
    for (int i = 0; i < 300; ++i)
        actions.append(QJsonObject{
            {"id", QStringLiteral("act-%1").arg(i)},
            {"kind", i % 3 == 0 ? "hold_time" : i % 3 == 1 ? "create_task" : "reply_slack"},
            {"scope", i % 2 ? "own" : "shared"},
            {"status", "proposed"},
            {"summary", QStringLiteral("Focus on the launch plan, part %1").arg(i)},
            {"threadId", "thread-1"},
            {"createdAt", "2026-03-04T09:00:00.250Z"},
            {"payload", QJsonObject{{"start", "2026-03-04T10:00:00Z"},
                                    {"end", "2026-03-04T11:00:00Z"},
                                    {"title", QStringLiteral("Focus %1").arg(i)},
                                    {"work", QJsonObject{{"source", "linear"}, {"id", QStringLiteral("iss-%1").arg(i)}}}}}});
    QJsonArray items;
    for (int i = 0; i < 100; ++i)
        items.append(QJsonObject{
            {"id", QStringLiteral("item-%1").arg(i)},
            {"source", "slack"},
            {"title", QStringLiteral("Can you look at the rollout doc %1?").arg(i)},
            {"meta", "#eng \u00b7 Bo"},
            {"at", "2026-03-04T08:15:00Z"},
            {"url", QStringLiteral("https://slack.example.com/archives/C1/p%1").arg(1000 + i)},
            {"suggestion", "Reply that you'll look this afternoon."},
            {"choices", QJsonArray{QJsonObject{{"label", "Reply"}, {"kind", "accept"}, {"actionId", QStringLiteral("act-%1").arg(i)}},
                                   QJsonObject{{"label", "Open"}, {"kind", "open"}}}},
            {"ref", QStringLiteral("slack:C1:%1").arg(i)}});
    QJsonArray messages;
    for (int i = 0; i < 400; ++i)
        messages.append(QJsonObject{{"id", QStringLiteral("msg-%1").arg(i)},
                                    {"role", i % 2 ? "assistant" : "user"},
                                    {"text", QStringLiteral("Message %1: could you move my afternoon so I can finish the review?").arg(i)},
                                    {"actions", QJsonArray{QStringLiteral("act-%1").arg(i % 300)}},
                                    {"choices", QJsonArray{QJsonObject{{"label", "Yes"}}, QJsonObject{{"label", "No"}}}},
                                    {"at", "2026-03-04T09:30:00Z"}});
    const QJsonObject today{{"enabled", true},
                            {"brief", QJsonObject{{"date", "2026-03-04"}, {"headline", "Busy"}, {"summary", "A full day."}}},
                            {"triage", QJsonObject{{"needsYou", items}, {"handledCount", 4}, {"scannedCount", 104}}},
                            {"actions", actions},
                            {"thread", QJsonObject{{"id", "thread-1"}, {"messages", messages}}}};
    return QJsonDocument(today).toJson(QJsonDocument::Compact);
}

void BM_DecodeToday(benchmark::State& state) {
    const QByteArray bytes = dayPayload();
    for (auto _ : state) {
        PlenwickToday today = AssistantAPI::decodeToday(bytes);
        benchmark::DoNotOptimize(today);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeToday)->Unit(benchmark::kMillisecond);

void BM_TodayAsPlainJson(benchmark::State& state) {
    const QByteArray bytes = dayPayload();
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TodayAsPlainJson)->Unit(benchmark::kMillisecond);

// About 2 MB of turn events: mostly text deltas, some actions, CR LF endings.
QByteArray turnStream() {
    QByteArray out;
    int i = 0;
    while (out.size() < 2 * 1024 * 1024) {
        if (i % 50 == 49)
            out += "event: action\r\ndata: {\"id\":\"act-" + QByteArray::number(i) +
                   "\",\"kind\":\"hold_time\",\"scope\":\"own\",\"payload\":{\"start\":\"2026-03-04T10:00:00Z\",\"end\":\"2026-03-04T11:00:00Z\"}}\r\n\r\n";
        else
            out += "event: text\r\ndata: {\"delta\":\"the next few words of the reply, number " + QByteArray::number(i) +
                   "\"}\r\n\r\n";
        ++i;
    }
    return out;
}

void BM_TurnReader(benchmark::State& state) {
    const QByteArray bytes = turnStream();
    std::int64_t events = 0;
    for (auto _ : state) {
        SyncStream::LineSplitter splitter;
        AssistantTurn::Reader reader;
        std::deque<QString> lines;
        for (qsizetype at = 0; at < bytes.size(); at += SyncStream::readChunkBytes) {
            splitter.feed(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(SyncStream::readChunkBytes, bytes.size() - at)),
                          lines);
            for (; !lines.empty(); lines.pop_front())
                if (reader.line(lines.front())) ++events;
        }
    }
    benchmark::DoNotOptimize(events);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TurnReader)->Unit(benchmark::kMillisecond);

// The line splitting alone, for comparison.
void BM_TurnLinesOnly(benchmark::State& state) {
    const QByteArray bytes = turnStream();
    std::int64_t count = 0;
    for (auto _ : state) {
        SyncStream::LineSplitter splitter;
        std::deque<QString> lines;
        for (qsizetype at = 0; at < bytes.size(); at += SyncStream::readChunkBytes) {
            splitter.feed(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(SyncStream::readChunkBytes, bytes.size() - at)),
                          lines);
            count += qsizetype(lines.size());
            lines.clear();
        }
    }
    benchmark::DoNotOptimize(count);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TurnLinesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
