// The quick-add parser, run on every keystroke of a create field.
// Goals: a 60-character line under 20 µs; a 100 KB paste under 50 ms.

#include "Support/Calendar.h"
#include "Support/QuickAddParser.h"

#include <QLocale>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-06T10:00:00-05:00"), Qt::ISODate);

void line(benchmark::State& state, const QString& text) {
    const Calendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
    const QLocale locale(QStringLiteral("en_US"));
    for (auto _ : state) benchmark::DoNotOptimize(QuickAddParser::parse(text, kNow, calendar, locale));
}

// A typed line with a day, a time, a guest and a place (60 characters).
void BM_TypedLine(benchmark::State& state) {
    line(state, QStringLiteral("Lunch with Maya Chen next Friday 1pm at Corner Cafe upstairs"));
}
BENCHMARK(BM_TypedLine);

// The same through the user's current calendar and locale, as the card calls it.
void BM_TypedLineCurrentCalendar(benchmark::State& state) {
    const QString text = QStringLiteral("Lunch with Maya Chen next Friday 1pm at Corner Cafe upstairs");
    for (auto _ : state) benchmark::DoNotOptimize(QuickAddParser::parse(text, kNow));
}
BENCHMARK(BM_TypedLineCurrentCalendar);

// A line without any date: every word is looked at.
void BM_LineWithoutDate(benchmark::State& state) {
    line(state, QStringLiteral("Send the team a note about the summary and the next steps ok"));
}
BENCHMARK(BM_LineWithoutDate);

// 100 KB of prose pasted in, with look-alikes (numbers, month-ish words) and a
// date near the end.
void BM_Paste100KB(benchmark::State& state) {
    QString text;
    const QString filler =
        QStringLiteral("Marching on, the 3 teams may sit at 12 desks in room 4/B with mon-ami notes; ");
    while (text.size() < 100 * 1024) text += filler;
    text += QStringLiteral("tomorrow at 9am");
    line(state, text);
}
BENCHMARK(BM_Paste100KB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
