// A reply streamed one character at a time into one long paragraph (lines of
// 80, some bold, code and links among the words), followed as the store keeps
// its running reply, with the live block's fade composed at every delta.
// Counters are microseconds per delta around the 1st, the 10,000th and the
// 100,000th delta (the mean and the median of 200 deltas from there), and the
// ratio of the last mean to the first: work that grows with the reply shows
// there. The first deltas' mean also carries what the first delta sets up once.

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

constexpr qsizetype kDeltaCount = 100000;
constexpr qsizetype kWindow = 200;

// 100,000 characters of one paragraph, in lines of 79 characters and a line break.
QString longParagraph() {
    const QString words =
        u"The **design review** moves to `10:30` so Sam can join; see [the notes](https://docs.example/q3) and "
        u"bring the *icon sizes* with you. Lunch stays at noon, and the focus block after it keeps the sync fix "_s;
    QString text;
    qsizetype at = 0;
    while (text.size() < kDeltaCount) {
        QString line;
        while (line.size() < 79) {
            line += words.at(at % words.size());
            ++at;
        }
        text += line.trimmed().leftJustified(79, u'x') + u'\n';
    }
    return text.left(kDeltaCount);
}

double meanOf(const std::vector<double>& v, size_t from) {
    return std::accumulate(v.begin() + qsizetype(from), v.begin() + qsizetype(from + kWindow), 0.0) / double(kWindow);
}

double medianOf(const std::vector<double>& v, size_t from) {
    std::vector<double> window(v.begin() + qsizetype(from), v.begin() + qsizetype(from + kWindow));
    std::nth_element(window.begin(), window.begin() + kWindow / 2, window.end());
    return window[kWindow / 2];
}

void BM_OneCharacterDeltas(benchmark::State& state) {
    const QString text = longParagraph();
    const QColor ink(0x1c, 0x1c, 0x1e);
    const PlenwickMarkdown::InlineStyle style{.gold = QColor(0xa8, 0x7b, 0x2c), .codeFamily = u"monospace"_s};
    std::vector<double> micros;
    micros.reserve(size_t(kDeltaCount));
    for (auto _ : state) {
        micros.clear();
        PlenwickMarkdownModel model;
        model.setColor(ink);
        model.setStreaming(true);
        pw::StreamingInline fade;
        QString running;
        QElapsedTimer clock;
        for (qsizetype d = 1; d <= kDeltaCount; ++d) {
            const double now = double(d) * 0.01;
            clock.start();
            running += text.at(d - 1);
            model.followText(running, 1);
            const PlenwickMarkdown::Styled& live = model.liveRuns();
            fade.absorb(PlenwickMarkdown::length(live), now, false);
            benchmark::DoNotOptimize(fade.composed(live, now + 0.005, false, ink, style));
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    const double first = meanOf(micros, 0);
    state.counters["delta1_us"] = first;
    state.counters["delta10k_us"] = meanOf(micros, 10000 - 1);
    state.counters["delta100k_us"] = meanOf(micros, size_t(kDeltaCount - kWindow));
    state.counters["delta1_median_us"] = medianOf(micros, 0);
    state.counters["delta10k_median_us"] = medianOf(micros, 10000 - 1);
    state.counters["delta100k_median_us"] = medianOf(micros, size_t(kDeltaCount - kWindow));
    state.counters["last_over_first"] = meanOf(micros, size_t(kDeltaCount - kWindow)) / first;
}
BENCHMARK(BM_OneCharacterDeltas)->Unit(benchmark::kSecond)->Iterations(1);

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
