// A reply streamed one character at a time, 100,000 characters, followed as
// the store keeps its running reply, with the live block's fade composed at
// every delta (told, as the view is, how many live runs the delta left as they
// were). The texts: one paragraph in lines of 80 (some bold, code and
// links among the words); plain words in one line without a break; "ab *c"
// repeated in one line (emphasis openers that never close); a mix of every
// kind of block the assistant writes, with markup left open; a code fence
// never closed; and one long list.
// Counters are microseconds per delta around the 1,000th, 10,000th, 40,000th
// and 100,000th delta (the mean, the median and the worst of the 500 deltas up
// to there), the worst delta of the whole reply (and of all but the first) and
// the ratio of the last mean to the first: work that grows with the reply shows
// there. The first deltas' mean also carries what the first delta sets up once.

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdownModel.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kDeltaCount = 100000;
constexpr qsizetype kWindow = 500;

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

QString repeated(const QString& piece) {
    QString text;
    while (text.size() < kDeltaCount) text += piece;
    return text.left(kDeltaCount);
}

// Words without a line break.
QString plainLine() {
    return repeated(u"Lunch stays at noon and the focus block after it keeps the sync fix clear of calls "_s);
}

// Every kind of block, with now and then markup that is never closed.
QString mixedReply() {
    QRandomGenerator random(7);
    const QStringList words{
        u"review"_s, u"moves"_s, u"**bold**"_s, u"`10:30`"_s,    u"*it*"_s,     u"[notes](https://docs.example/q3)"_s,
        u"and"_s,    u"the"_s,   u"ab *c"_s,    u"snake_case"_s, u"~~gone~~"_s, u"<https://a.example>"_s};
    const QStringList open{u"**"_s, u"*"_s, u"_"_s, u"`"_s, u"["_s, u"]("_s};
    const auto sentence = [&](int count) {
        QString s;
        for (int i = 0; i < count; ++i) {
            if (i > 0) s += u' ';
            s += random.bounded(30) == 0 ? open.at(random.bounded(qsizetype(open.size())))
                                         : words.at(random.bounded(qsizetype(words.size())));
        }
        return s;
    };
    QString text;
    while (text.size() < kDeltaCount) {
        switch (random.bounded(7)) {
        case 0: text += u"## "_s + sentence(4) + u"\n"_s; break;
        case 1:
            for (int i = 0, n = 2 + int(random.bounded(6)); i < n; ++i)
                text += (random.bounded(2) ? u"- "_s : u"%1. "_s.arg(i + 1)) + sentence(8) + u"\n"_s;
            text += u"\n"_s;
            break;
        case 2:
            text += u"```\n"_s;
            for (int i = 0, n = 2 + int(random.bounded(6)); i < n; ++i)
                text += u"    let x = "_s + sentence(3) + u"\n"_s;
            text += u"```\n"_s;
            break;
        case 3: text += u"| a | b |\n|---|---|\n| "_s + sentence(2) + u" | 1 |\n\n"_s; break;
        case 4: text += sentence(400) + u"\n\n"_s; break;
        default:
            for (int i = 0, n = 1 + int(random.bounded(8)); i < n; ++i) text += sentence(12) + u"\n"_s;
            text += u"\n"_s;
            break;
        }
    }
    return text.left(kDeltaCount);
}

// A fence opened and never closed.
QString openFence() { return u"```\n"_s + repeated(u"for attempt in 1...3 { if try sync() { break } }\n"_s); }

// One list of short items.
QString longList() { return repeated(u"- **Stand-up** at 9:30, fifteen minutes\n"_s); }

double meanOf(const std::vector<double>& v, size_t from) {
    return std::accumulate(v.begin() + qsizetype(from), v.begin() + qsizetype(from + kWindow), 0.0) / double(kWindow);
}

double medianOf(const std::vector<double>& v, size_t from) {
    std::vector<double> window(v.begin() + qsizetype(from), v.begin() + qsizetype(from + kWindow));
    std::nth_element(window.begin(), window.begin() + kWindow / 2, window.end());
    return window[kWindow / 2];
}

double worstOf(const std::vector<double>& v, size_t from, size_t to) {
    return *std::max_element(v.begin() + qsizetype(from), v.begin() + qsizetype(to));
}

void streamDeltas(benchmark::State& state, const QString& text) {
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
            benchmark::DoNotOptimize(fade.composed(live, now + 0.005, false, ink, style, model.liveUnchanged()));
            micros.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
    }
    for (const qsizetype mark : {qsizetype(1000), qsizetype(10000), qsizetype(40000), kDeltaCount}) {
        const std::string name = "delta" + std::to_string(mark / 1000) + "k_";
        const size_t from = size_t(mark - kWindow);
        state.counters[name + "mean_us"] = meanOf(micros, from);
        state.counters[name + "median_us"] = medianOf(micros, from);
        state.counters[name + "worst_us"] = worstOf(micros, from, size_t(mark));
    }
    state.counters["worst_us"] = worstOf(micros, 0, micros.size());
    // The first delta also sets up what the view needs once (fonts among it).
    state.counters["worst_after_first_us"] = worstOf(micros, 1, micros.size());
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / double(micros.size());
    state.counters["last_over_first"] = meanOf(micros, size_t(kDeltaCount - kWindow)) / meanOf(micros, 0);
}

void BM_OneCharacterDeltas(benchmark::State& state) { streamDeltas(state, longParagraph()); }
BENCHMARK(BM_OneCharacterDeltas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PlainLineDeltas(benchmark::State& state) { streamDeltas(state, plainLine()); }
BENCHMARK(BM_PlainLineDeltas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenEmphasisDeltas(benchmark::State& state) { streamDeltas(state, repeated(u"ab *c"_s)); }
BENCHMARK(BM_OpenEmphasisDeltas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_MixedReplyDeltas(benchmark::State& state) { streamDeltas(state, mixedReply()); }
BENCHMARK(BM_MixedReplyDeltas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenFenceDeltas(benchmark::State& state) { streamDeltas(state, openFence().left(kDeltaCount)); }
BENCHMARK(BM_OpenFenceDeltas)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LongListDeltas(benchmark::State& state) { streamDeltas(state, longList()); }
BENCHMARK(BM_LongListDeltas)->Unit(benchmark::kSecond)->Iterations(1);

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
