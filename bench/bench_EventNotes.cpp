// The event details' notes as plain text: 100 KB of HTML (a mail-client
// invitation's description) should take well under 10 ms, and hostile input
// (unclosed tags, entity runs, a lone "<" repeated) should stay linear.

#include "Views/Main/EventInspector/EventCardRules.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

// About 100 KB: paragraphs, lists, links, entities and the markup mail editors write.
QString invitationHtml(qsizetype bytes) {
    const QString piece =
        u"<div style=\"font-family:Arial\"><p>Join the <b>quarterly planning</b> &amp; review &mdash; agenda:</p>"
        u"<ul><li>Roadmap &ldquo;bets&rdquo;</li><li>Hiring&nbsp;plan</li></ul>"
        u"<p>Dial-in: <a href=\"https://meet.example.com/abc?pwd=1&amp;x=2\">meet.example.com/abc</a><br>"
        u"Passcode&#58; 4821 <!-- tracking --> <span class=\"x\" data-a='1 > 0'>thanks</span></p></div>\n"_s;
    QString html;
    while (html.size() * 2 < bytes) html += piece;
    return html;
}

void BM_NotesOfHtml(benchmark::State& state) {
    const std::optional<QString> notes = invitationHtml(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(eventcard::descriptionText(notes));
    state.SetBytesProcessed(state.iterations() * notes->size() * 2);
}
BENCHMARK(BM_NotesOfHtml)->Arg(100 * 1024)->Unit(benchmark::kMillisecond);

void BM_NotesHostile(benchmark::State& state) {
    const QStringList pieces{u"<b"_s, u"&amp"_s, u"< "_s, u"<!--"_s, u"<script>"_s};
    const std::optional<QString> notes = u"<p>"_s + pieces[state.range(1)].repeated(state.range(0)) + u">"_s;
    for (auto _ : state) benchmark::DoNotOptimize(eventcard::descriptionText(notes));
    state.SetBytesProcessed(state.iterations() * notes->size() * 2);
}
BENCHMARK(BM_NotesHostile)->ArgsProduct({{1024, 65536}, {0, 1, 2, 3, 4}});

}  // namespace

BENCHMARK_MAIN();
