#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace pw {

using PlenwickMarkdown::Styled;
using PlenwickMarkdown::StyledRun;

void StreamingInline::absorb(qsizetype count, double now, bool reduceMotion) {
    if (m_settled < 1 && m_tails.isEmpty()) {
        m_settled = count;
        return;
    }
    if (m_settled < count && !reduceMotion) {
        m_tails.removeIf([&](const Tail& t) { return now - t.at >= m_fade; });
        m_tails.append({m_settled, count, now});
        m_settled = count;
        return;
    }
    m_settled = count;
    m_tails.clear();
}

void StreamingInline::drop(qsizetype count) {
    if (count <= 0) return;
    m_settled = std::max<qsizetype>(0, m_settled - count);
    for (Tail& t : m_tails) {
        t.start = std::max<qsizetype>(0, t.start - count);
        t.end = std::max<qsizetype>(0, t.end - count);
    }
    m_tails.removeIf([](const Tail& t) { return t.end <= t.start; });
}

bool StreamingInline::fading(double at) const {
    return std::any_of(m_tails.cbegin(), m_tails.cend(), [&](const Tail& t) { return at - t.at < m_fade; });
}

double StreamingInline::cursorOpacity(double at, bool reduceMotion) {
    if (reduceMotion) return 0.55;
    return 0.55 * (0.35 + 0.65 * (0.5 + 0.5 * std::cos(2 * std::numbers::pi * at)));
}

namespace {

// A boundary moved off the low half of a surrogate pair.
qsizetype safeCut(const Styled& runs, qsizetype at) {
    qsizetype base = 0;
    for (const StyledRun& r : runs) {
        if (at < base + r.text.size()) {
            const qsizetype i = at - base;
            return i > 0 && r.text.at(i).isLowSurrogate() && r.text.at(i - 1).isHighSurrogate() ? at - 1 : at;
        }
        base += r.text.size();
    }
    return at;
}

// Characters [from, to) to be drawn at opacity p.
struct Span {
    qsizetype from = 0, to = 0;
    double p = 1;
};

// The runs with each span's characters scaled to its opacity (spans in order,
// apart), cut where a span starts or ends inside a run; `ink` stands in for
// runs without a colour. One pass, however many spans.
Styled scaled(const Styled& runs, const std::vector<Span>& spans, const QColor& ink) {
    Styled out;
    out.reserve(runs.size() + 2 * qsizetype(spans.size()));
    size_t k = 0;
    qsizetype base = 0;
    for (const StyledRun& r : runs) {
        const qsizetype end = base + r.text.size();
        while (k < spans.size() && spans[k].to <= base) ++k;
        if (k >= spans.size() || spans[k].from >= end) {
            out.append(r);
            base = end;
            continue;
        }
        for (qsizetype at = base; at < end;) {
            while (k < spans.size() && spans[k].to <= at) ++k;
            const bool inside = k < spans.size() && spans[k].from <= at;
            const qsizetype next = k >= spans.size() ? end : std::min(end, inside ? spans[k].to : spans[k].from);
            StyledRun piece = r;
            if (next - at < r.text.size()) piece.text = r.text.mid(at - base, next - at);
            if (inside) {
                QColor c = r.color.isValid() ? r.color : ink;
                c.setAlphaF(float(c.alphaF() * spans[k].p));
                piece.color = c;
            }
            out.append(std::move(piece));
            at = next;
        }
        base = end;
    }
    return out;
}

}  // namespace

// The fades of the arrivals applied to `out`, the runs from character `offset` of the block on.
void StreamingInline::fadeRuns(Styled& out, qsizetype offset, qsizetype count, double at, bool reduceMotion,
                               const QColor& ink) const {
    if (reduceMotion) return;
    std::vector<Span> spans;
    const qsizetype length = PlenwickMarkdown::length(out);
    for (const Tail& t : m_tails) {
        if (t.end > count) continue;
        const double p = std::clamp((at - t.at) / m_fade, 0.0, 1.0);
        if (p >= 1) continue;
        const qsizetype from = std::clamp(safeCut(out, t.start - offset), qsizetype(0), length);
        const qsizetype to = std::clamp(safeCut(out, t.end - offset), qsizetype(0), length);
        if (from < to) spans.push_back({from, to, p});
    }
    if (!spans.empty()) out = scaled(out, spans, ink);
}

StyledRun StreamingInline::cursor(double at, bool reduceMotion, const QColor& ink) {
    QColor color = ink;
    color.setAlphaF(float(cursorOpacity(at, reduceMotion)));
    StyledRun caret;
    caret.text = u" \u258D"_s;
    caret.color = color;
    return caret;
}

Styled StreamingInline::composedRuns(const Styled& runs, double at, bool reduceMotion, const QColor& ink) const {
    Styled out = runs;
    fadeRuns(out, 0, PlenwickMarkdown::length(runs), at, reduceMotion, ink);
    out.append(cursor(at, reduceMotion, ink));
    return out;
}

QString StreamingInline::composed(const Styled& runs, double at, bool reduceMotion, const QColor& ink,
                                  const PlenwickMarkdown::InlineStyle& style, qsizetype unchanged) const {
    Cache& c = m_cache;
    if (c.ink != ink || c.gold != style.gold || c.codeFamily != style.codeFamily ||
        c.codePixelSize != style.codePixelSize) {
        c = Cache{ink, style.gold, style.codeFamily, style.codePixelSize, {}, {}, {}, {}};
    }
    if (c.html.isEmpty()) c.html = PlenwickMarkdown::kRichTextOpen.toString();
    const auto same = [](const StyledRun& a, const StyledRun& b) {
        return a.color == b.color && a.bold == b.bold && a.italic == b.italic && a.strike == b.strike &&
               a.code == b.code && a.underline == b.underline && a.link == b.link && a.text.size() == b.text.size() &&
               (a.text.constData() == b.text.constData() || a.text == b.text);
    };
    // The runs the caller knows to be those of the last call are not compared; the cache
    // holds where each of them ends, so nothing before the first change is walked again.
    qsizetype kept = std::clamp<qsizetype>(unchanged, 0, std::min(c.runs.size(), runs.size()));
    while (kept < c.runs.size() && kept < runs.size() && same(c.runs.at(kept), runs.at(kept))) ++kept;
    const qsizetype keptChars = kept > 0 ? c.chars[size_t(kept - 1)] : 0;
    qsizetype count = keptChars;
    for (qsizetype i = kept; i < runs.size(); ++i) count += runs.at(i).text.size();
    // The run holding character `pos`, and where it starts.
    const auto runAt = [&](qsizetype pos) -> std::pair<qsizetype, qsizetype> {
        if (pos < keptChars) {
            const auto end = c.chars.begin() + kept;
            const qsizetype i = std::upper_bound(c.chars.begin(), end, pos) - c.chars.begin();
            return {i, i > 0 ? c.chars[size_t(i - 1)] : 0};
        }
        qsizetype i = kept, base = keptChars;
        while (i < runs.size() && pos >= base + runs.at(i).text.size()) base += runs.at(i++).text.size();
        return {i, base};
    };
    // The runs that end before the first arrival still fading are drawn as they
    // are: their rich text is kept from the last call, and only what follows is written again.
    qsizetype fadeFrom = count;
    if (!reduceMotion)
        for (const Tail& t : m_tails)
            if (t.end <= count && (at - t.at) / m_fade < 1) fadeFrom = std::min(fadeFrom, t.start);
    if (fadeFrom < count) {
        // Off the low half of a surrogate pair.
        const auto [i, base] = runAt(fadeFrom);
        const qsizetype j = fadeFrom - base;
        if (i < runs.size() && j > 0 && runs.at(i).text.at(j).isLowSurrogate() &&
            runs.at(i).text.at(j - 1).isHighSurrogate())
            --fadeFrom;
    }
    qsizetype steady = 0, offset = 0;
    if (fadeFrom < keptChars) {
        steady = std::upper_bound(c.chars.begin(), c.chars.begin() + kept, fadeFrom) - c.chars.begin();
        offset = steady > 0 ? c.chars[size_t(steady - 1)] : 0;
    } else {
        steady = kept;
        offset = keptChars;
        while (steady < runs.size() && offset + runs.at(steady).text.size() <= fadeFrom)
            offset += runs.at(steady++).text.size();
    }
    kept = std::min(kept, steady);
    c.runs.resize(kept);
    c.ends.resize(size_t(kept));
    c.chars.resize(size_t(kept));
    c.html.truncate(kept > 0 ? c.ends.back() : PlenwickMarkdown::kRichTextOpen.size());
    for (qsizetype i = kept; i < steady; ++i) {
        PlenwickMarkdown::appendRichRun(c.html, runs.at(i), ink, style);
        c.runs.append(runs.at(i));
        c.ends.push_back(c.html.size());
        c.chars.push_back((c.chars.empty() ? 0 : c.chars.back()) + runs.at(i).text.size());
    }
    Styled rest = runs.mid(steady);
    fadeRuns(rest, offset, count, at, reduceMotion, ink);
    rest.append(cursor(at, reduceMotion, ink));
    // The rest is written after the steady part, and cut off again at the next call.
    for (const StyledRun& r : std::as_const(rest)) PlenwickMarkdown::appendRichRun(c.html, r, ink, style);
    c.html += PlenwickMarkdown::kRichTextClose;
    return c.html;
}

}  // namespace pw
