// The assistant's reply as it streams in: a 20,000-character reply in 2,000
// deltas, each delta parsed from its last group on, the reply's rows changed
// and the live block composed with its fade, beside a full parse of the whole
// text at every delta. Counters are microseconds per delta: the median, the
// means of the first and the last 200 deltas and their ratio (work that grows
// with the text shows there).

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kReplyLength = 20000;
constexpr qsizetype kDeltas = 2000;
constexpr int kEnds = 200;

// A long reply with every kind of block the assistant writes.
QString reply() {
    const QString part =
        u"## Tuesday\nHere's what I'd move, with **why** and a [link](https://docs.example/q3) or two.\n\n"
        u"1. **Stand-up** at 9:30 — fifteen minutes, nothing to prepare.\n"
        u"2. **Design review** at 10:00: bring the `icon sizes` Sam asked about.\n"
        u"3. Focus from 2 to 4 PM for the *sync* fix; I'd keep it clear.\n\n"
        u"- Lunch with the team at 12:30, booked for eight.\n- A free hour at 4 PM if anything slips.\n\n"
        u"```\nfor attempt in 1...3 {\n    if try sync() { break }\n}\n```\n\n"
        u"| Day | Meetings | Free |\n|---|---|---|\n| Tue | 3 | 3 h |\n\n"
        u"That leaves most of the afternoon open, so the release notes fit there without moving anyone else.\n\n"_s;
    QString text;
    while (text.size() < kReplyLength) text += part;
    return text.left(kReplyLength);
}

// Microseconds per delta, one row per streamed reply.
using Runs = std::vector<std::vector<double>>;

void report(benchmark::State& state, const Runs& runs) {
    std::vector<double> all, first, last;
    for (const std::vector<double>& run : runs) {
        if (run.size() < size_t(2 * kEnds)) continue;
        all.insert(all.end(), run.begin(), run.end());
        first.insert(first.end(), run.begin(), run.begin() + kEnds);
        last.insert(last.end(), run.end() - kEnds, run.end());
    }
    if (all.empty()) return;
    const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    std::nth_element(all.begin(), all.begin() + long(all.size() / 2), all.end());
    state.counters["median_us"] = all[all.size() / 2];
    state.counters["first200_us"] = mean(first);
    state.counters["last200_us"] = mean(last);
    state.counters["last_over_first"] = mean(last) / mean(first);
}

// The live block's styled runs: the last list row's live part, or the block's own.
const PlenwickMarkdown::Styled& liveRuns(const PlenwickMarkdownModel::Row& row) {
    static const PlenwickMarkdown::Styled none;
    if (!row.live) return none;
    if (!row.group.isList) return row.runs;
    if (row.items.isEmpty()) return none;
    const PlenwickMarkdownModel::ListRow& item = row.items.last();
    return item.live == u"lead"_s ? item.leadRuns : item.bodyRuns;
}

// Per delta: the incremental parse and the rows' change, then the live block's fade composed.
void BM_StreamedReplyPerDelta(benchmark::State& state) {
    const QString text = reply();
    const QColor ink(0x1c, 0x1c, 0x1e);
    const PlenwickMarkdown::InlineStyle style{.gold = QColor(0xa8, 0x7b, 0x2c), .codeFamily = u"monospace"_s};
    Runs runs;
    for (auto _ : state) {
        std::vector<double>& micros = runs.emplace_back();
        PlenwickMarkdownModel model;
        model.setColor(ink);
        model.setStreaming(true);
        pw::StreamingInline fade;
        QElapsedTimer clock;
        for (qsizetype d = 1; d <= kDeltas; ++d) {
            const QString shown = text.left(text.size() * d / kDeltas);
            const double now = double(d) * 0.01;
            clock.start();
            model.setText(shown);
            if (!model.rows().isEmpty()) {
                const PlenwickMarkdown::Styled& live = liveRuns(model.rows().last());
                fade.absorb(PlenwickMarkdown::length(live), now, false);
                benchmark::DoNotOptimize(fade.composed(live, now + 0.005, false, ink, style));
            }
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    report(state, runs);
}
BENCHMARK(BM_StreamedReplyPerDelta)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the whole text parsed afresh at every delta.
void BM_FullParsePerDelta(benchmark::State& state) {
    const QString text = reply();
    Runs runs;
    for (auto _ : state) {
        std::vector<double>& micros = runs.emplace_back();
        QElapsedTimer clock;
        for (qsizetype d = 1; d <= kDeltas; ++d) {
            const QString shown = text.left(text.size() * d / kDeltas);
            clock.start();
            benchmark::DoNotOptimize(PlenwickMarkdown::grouped(PlenwickMarkdown::blocks(shown)));
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    report(state, runs);
}
BENCHMARK(BM_FullParsePerDelta)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // The rows' code face comes from the font database.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
