// The assistant's payloads and turn stream.
// Goals: reading a day payload of 300 actions, 100 triage items and 400 thread
// messages costs at most 3x parsing the same bytes as plain JSON; the turn
// reader (line splitting and block framing) gets through a 2 MB stream at
// 50 MB/s or more; the store applies such a day in under 5 ms (its needs-you
// and done lists worked out again included), and skips the same bytes coming
// back in under 0.2 ms; the needs-you list of such a day, a fifth of its items
// invitations looked up among 2,000 events, takes under 1 ms.

#include "ReadModelFixtures.h"

#include "Services/Server/AssistantAPI.h"
#include "Services/Server/SyncStream.h"
#include "Store/AppStoreSetup.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"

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
            {"kind", i % 3 == 0   ? "hold_time"
                     : i % 3 == 1 ? "create_task"
                                  : "reply_slack"},
            {"scope", i % 2 ? "own" : "shared"},
            {"status", "proposed"},
            {"summary", QStringLiteral("Focus on the launch plan, part %1").arg(i)},
            {"threadId", "thread-1"},
            {"createdAt", "2026-03-04T09:00:00.250Z"},
            {"payload",
             QJsonObject{{"start", "2026-03-04T10:00:00Z"},
                         {"end", "2026-03-04T11:00:00Z"},
                         {"title", QStringLiteral("Focus %1").arg(i)},
                         {"work", QJsonObject{{"source", "linear"}, {"id", QStringLiteral("iss-%1").arg(i)}}}}}});
    QJsonArray items;
    for (int i = 0; i < 100; ++i)
        items.append(QJsonObject{{"id", QStringLiteral("item-%1").arg(i)},
                                 {"source", "slack"},
                                 {"title", QStringLiteral("Can you look at the rollout doc %1?").arg(i)},
                                 {"meta", "#eng \u00b7 Bo"},
                                 {"at", "2026-03-04T08:15:00Z"},
                                 {"url", QStringLiteral("https://slack.example.com/archives/C1/p%1").arg(1000 + i)},
                                 {"suggestion", "Reply that you'll look this afternoon."},
                                 {"choices", QJsonArray{QJsonObject{{"label", "Reply"},
                                                                    {"kind", "accept"},
                                                                    {"actionId", QStringLiteral("act-%1").arg(i)}},
                                                        QJsonObject{{"label", "Open"}, {"kind", "open"}}}},
                                 {"ref", QStringLiteral("slack:C1:%1").arg(i)}});
    QJsonArray messages;
    for (int i = 0; i < 400; ++i)
        messages.append(QJsonObject{
            {"id", QStringLiteral("msg-%1").arg(i)},
            {"role", i % 2 ? "assistant" : "user"},
            {"text", QStringLiteral("Message %1: could you move my afternoon so I can finish the review?").arg(i)},
            {"actions", QJsonArray{QStringLiteral("act-%1").arg(i % 300)}},
            {"choices", QJsonArray{QJsonObject{{"label", "Yes"}}, QJsonObject{{"label", "No"}}}},
            {"at", "2026-03-04T09:30:00Z"}});
    const QJsonObject today{
        {"enabled", true},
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
            out +=
                "event: action\r\ndata: {\"id\":\"act-" + QByteArray::number(i) +
                "\",\"kind\":\"hold_time\",\"scope\":\"own\",\"payload\":{\"start\":\"2026-03-04T10:00:00Z\",\"end\":\"2026-03-04T11:00:00Z\"}}\r\n\r\n";
        else
            out += "event: text\r\ndata: {\"delta\":\"the next few words of the reply, number " +
                   QByteArray::number(i) + "\"}\r\n\r\n";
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
            splitter.feed(
                QByteArrayView(bytes).sliced(at, std::min<qsizetype>(SyncStream::readChunkBytes, bytes.size() - at)),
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
            splitter.feed(
                QByteArrayView(bytes).sliced(at, std::min<qsizetype>(SyncStream::readChunkBytes, bytes.size() - at)),
                lines);
            count += qsizetype(lines.size());
            lines.clear();
        }
    }
    benchmark::DoNotOptimize(count);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TurnLinesOnly)->Unit(benchmark::kMillisecond);

// A signed-out store on a scratch folder and its assistant part; the day is
// the payload's, and its time on the store's clock.
struct AssistantWorld {
    readmodel::ScratchData data;
    async::ManualClock clock{QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<AppStore> store = std::make_unique<AppStore>(AppStore::Setup{.clock = &clock});
    AssistantStore& assistant = *store->assistantPart();
    QByteArray bytes = dayPayload();

    AssistantAPI::TodayResult answer(const QByteArray& raw) const {
        return {false, AssistantAPI::decodeToday(raw), raw, QStringLiteral("\"tag\"")};
    }
};

// A changed day arrives: merge 300 actions into the day's 300, lay out 100
// items and 400 messages. The answers alternate between two days that differ
// in every action's summary and message's text, so each one is a real change.
void BM_ApplyChangedDay(benchmark::State& state) {
    AssistantWorld world;
    QByteArray other = world.bytes;
    other.replace("Focus on the launch plan", "Focus on the launch doc").replace("could you move", "could you shift");
    const AssistantAPI::TodayResult answers[2] = {world.answer(world.bytes), world.answer(other)};
    const QString day = QStringLiteral("2026-03-04");
    world.assistant.takeToday(answers[1], day);
    std::size_t i = 0;
    for (auto _ : state) {
        const bool applied = world.assistant.takeToday(answers[i++ % 2], day);
        benchmark::DoNotOptimize(applied);
    }
}
BENCHMARK(BM_ApplyChangedDay)->Unit(benchmark::kMillisecond);

// The same bytes again under the same tag: compared and skipped.
void BM_SameDayAgain(benchmark::State& state) {
    AssistantWorld world;
    const AssistantAPI::TodayResult answer = world.answer(world.bytes);
    const QString day = QStringLiteral("2026-03-04");
    world.assistant.takeToday(answer, day);
    for (auto _ : state) {
        const bool applied = world.assistant.takeToday(answer, day);
        benchmark::DoNotOptimize(applied);
    }
}
BENCHMARK(BM_SameDayAgain)->Unit(benchmark::kMicrosecond);

// The needs-you list of the day: 300 proposals (a third offered by items),
// 100 items of which 20 are invitations to events among 2,000 held by key.
void BM_NeedsYouEntries(benchmark::State& state) {
    const PlenwickToday today = AssistantAPI::decodeToday(dayPayload());
    PlenwickTriage triage = today.triage;
    for (int i = 0; i < triage.needsYou.size(); i += 5) {
        triage.needsYou[i].source = PlenwickTriageSource::invite;
        triage.needsYou[i].ref = QStringLiteral("invite:cal|ev-%1").arg(i * 7);
    }
    QHash<QString, CalendarEvent> events;
    for (int i = 0; i < 2000; ++i) {
        CalendarEvent e;
        e.id = QStringLiteral("cal|ev-%1").arg(i);
        Attendee me;
        me.isSelf = true;
        e.attendees << me;
        if (i % 2) e.myResponse = QStringLiteral("accepted");
        events.insert(e.id, e);
    }
    const assistant::EventByKey lookup = [&events](const QString& key) -> std::optional<CalendarEvent> {
        const auto it = events.constFind(key);
        return it == events.cend() ? std::nullopt : std::optional(*it);
    };
    const QSet<QString> lingering{QStringLiteral("act-3")};
    const QSet<QString> failedHere;
    for (auto _ : state) {
        const QList<PlenwickNeedsEntry> entries =
            assistant::needsYouEntries(triage, today.actions, lingering, failedHere, lookup);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_NeedsYouEntries)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
