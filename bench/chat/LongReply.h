// The long reply the chat's benchmarks stream: 20,000 characters with every
// kind of block the assistant writes, in 2,000 deltas.
#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace chatbench {

inline constexpr qsizetype kReplyLength = 20000;
inline constexpr qsizetype kDeltas = 2000;
// The first and the last deltas compared, to show work that grows with the text.
inline constexpr int kEnds = 200;

inline QString longReply() {
    using namespace Qt::StringLiterals;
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

// The text shown after delta `d` of kDeltas.
inline QString shownAfter(const QString& reply, qsizetype d) { return reply.left(reply.size() * d / kDeltas); }

// One figure per delta, one row per streamed reply.
using Runs = std::vector<std::vector<double>>;

// The counters of `runs` in `unit`, named after `prefix`: the median and the
// given percentile over every delta, the means of the first and the last
// deltas, and their ratio.
inline void report(benchmark::State& state, const Runs& runs, const std::string& unit, double percentile,
                   const std::string& prefix = {}) {
    std::vector<double> all, first, last;
    for (const std::vector<double>& run : runs) {
        if (run.size() < size_t(2 * kEnds)) continue;
        all.insert(all.end(), run.begin(), run.end());
        first.insert(first.end(), run.begin(), run.begin() + kEnds);
        last.insert(last.end(), run.end() - kEnds, run.end());
    }
    if (all.empty()) return;
    const auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    std::sort(all.begin(), all.end());
    const auto at = [&](double p) { return all[std::min(all.size() - 1, size_t(p * double(all.size() - 1) + 0.5))]; };
    state.counters[prefix + "median_" + unit] = at(0.5);
    state.counters[prefix + "p" + std::to_string(int(percentile * 100)) + "_" + unit] = at(percentile);
    state.counters[prefix + "first200_" + unit] = mean(first);
    state.counters[prefix + "last200_" + unit] = mean(last);
    state.counters[prefix + "last_over_first"] = mean(last) / mean(first);
}

}  // namespace chatbench
