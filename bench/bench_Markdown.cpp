// The markdown reader of task notes on long and hostile texts: time per
// character should stay flat as the text grows (linear work).

#include "Support/Markdown/InlineMarkdown.h"
#include "Support/Markdown/MarkdownBlocks.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

// Each copy closes its code fence and ends with a blank line, so the next one starts at a heading
// with no fence left open, and the number of blocks grows in step with the repeat count.
QString notes(int64_t paragraphs) {
    const QString one =
        u"## Context\nThe **sync** retry `backoff` is *too* eager; see [the issue](https://linear.example/PLN-142).\n"
        u"- first item with ~~old~~ text\n  - nested `code`\n1. numbered\n> a quote\n"
        u"![chart](https://uploads.example/chart.png \"Chart\")\n```\nlet x = 1\n```\n\n"_s;
    return one.repeated(paragraphs);
}

void BM_BlocksOfNotes(benchmark::State& state) {
    const QString text = notes(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(markdown::parseBlocks(text));
    // A QString holds two-byte UTF-16 units, hence the factor 2. Linear work shows as a flat
    // bytes-per-second rate across the sizes.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_BlocksOfNotes)->RangeMultiplier(8)->Range(1, 4096);

void BM_BlocksOfUnclosedImages(benchmark::State& state) {
    // Many openers share one unfinished ending, so no image is ever completed. A reader that
    // searched the rest of the text again from each opener would take quadratic time here.
    const QString text = u"!["_s.repeated(state.range(0)) + u"](x"_s;
    for (auto _ : state) benchmark::DoNotOptimize(markdown::parseBlocks(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_BlocksOfUnclosedImages)->RangeMultiplier(8)->Range(64, 262144);

void BM_InlineHostile(benchmark::State& state) {
    // The second benchmark argument indexes this list, so a piece added here needs its index in
    // the ArgsProduct below.
    const QStringList pieces{u"*a "_s, u"[a]("_s, u"`a``b"_s, u"<ab:"_s, u"_a_b "_s};
    const QString text = pieces[state.range(1)].repeated(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(markdown::parseInline(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_InlineHostile)->ArgsProduct({{1024, 16384, 131072}, {0, 1, 2, 3, 4}});

// The repeated text has no line break, so one inline run grows, not the number of blocks.
void BM_InlineParagraph(benchmark::State& state) {
    const QString text =
        u"The **sync** retry `backoff` is *too* eager; see [the issue](https://linear.example/PLN-142). "_s.repeated(
            state.range(0));
    markdown::InlineStyle style;
    style.codeFamily = u"Geist Mono"_s;
    for (auto _ : state) benchmark::DoNotOptimize(markdown::renderInline(text, style));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_InlineParagraph)->RangeMultiplier(8)->Range(1, 4096);

}  // namespace

BENCHMARK_MAIN();
