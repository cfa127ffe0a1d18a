// The assistant's reply as it streams in: a 20,000-character reply in 2,000
// deltas, each delta parsed from its last group on, the reply's rows changed
// and the live block composed with its fade, the text given whole at every
// delta or followed as the store's running reply, beside a full parse of the
// whole text at every delta. Counters are microseconds per delta: the median, the
// means of the first and the last 200 deltas and their ratio (work that grows
// with the text shows there).

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"
#include "chat/LongReply.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace chatbench;

// Per delta: the incremental parse and the rows' change, then the live block's
// fade composed. `feed` hands the model the text shown after a delta.
template <class Feed>
void streamReply(benchmark::State& state, Feed feed) {
    const QString text = longReply();
    const QColor ink(0x1c, 0x1c, 0x1e);
    const PlenwickMarkdown::InlineStyle style{.gold = QColor(0xa8, 0x7b, 0x2c), .codeFamily = u"monospace"_s};
    Runs runs;
    for (auto _ : state) {
        std::vector<double>& micros = runs.emplace_back();
        PlenwickMarkdownModel model;
        model.setColor(ink);
        model.setStreaming(true);
        pw::StreamingInline fade;
        QString running;
        QElapsedTimer clock;
        for (qsizetype d = 1; d <= kDeltas; ++d) {
            const QString shown = shownAfter(text, d);
            const double now = double(d) * 0.01;
            clock.start();
            feed(model, running, shown);
            if (!model.rows().isEmpty()) {
                const PlenwickMarkdown::Styled& live = model.liveRuns();
                fade.absorb(PlenwickMarkdown::length(live), now, false);
                benchmark::DoNotOptimize(fade.composed(live, now + 0.005, false, ink, style));
            }
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    report(state, runs, "us", 0.95);
}

// The whole text given at every delta, as a binding gives it.
void BM_StreamedReplyPerDelta(benchmark::State& state) {
    streamReply(state, [](PlenwickMarkdownModel& model, QString&, const QString& shown) { model.setText(shown); });
}
BENCHMARK(BM_StreamedReplyPerDelta)->Unit(benchmark::kMillisecond)->Iterations(5);

// The running reply followed as the store keeps it: one buffer the delta is appended to.
void BM_FollowedReplyPerDelta(benchmark::State& state) {
    streamReply(state, [](PlenwickMarkdownModel& model, QString& running, const QString& shown) {
        running += QStringView(shown).mid(running.size());
        model.followText(running, 1);
    });
}
BENCHMARK(BM_FollowedReplyPerDelta)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the whole text parsed afresh at every delta.
void BM_FullParsePerDelta(benchmark::State& state) {
    const QString text = longReply();
    Runs runs;
    for (auto _ : state) {
        std::vector<double>& micros = runs.emplace_back();
        QElapsedTimer clock;
        for (qsizetype d = 1; d <= kDeltas; ++d) {
            const QString shown = shownAfter(text, d);
            clock.start();
            benchmark::DoNotOptimize(PlenwickMarkdown::grouped(PlenwickMarkdown::blocks(shown)));
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    report(state, runs, "us", 0.95);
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
