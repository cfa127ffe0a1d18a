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

// The runs with characters [from, to) scaled to opacity p; `ink` stands in for runs without a colour.
Styled scaled(const Styled& runs, qsizetype from, qsizetype to, double p, const QColor& ink) {
    Styled out;
    out.reserve(runs.size() + 2);
    qsizetype base = 0;
    for (const StyledRun& r : runs) {
        const qsizetype end = base + r.text.size();
        const qsizetype a = std::clamp(from - base, qsizetype(0), r.text.size());
        const qsizetype b = std::clamp(to - base, qsizetype(0), r.text.size());
        if (a >= b) {
            out.append(r);
        } else {
            if (a > 0) {
                StyledRun head = r;
                head.text = r.text.left(a);
                out.append(std::move(head));
            }
            StyledRun mid = r;
            mid.text = r.text.mid(a, b - a);
            QColor c = r.color.isValid() ? r.color : ink;
            c.setAlphaF(float(c.alphaF() * p));
            mid.color = c;
            out.append(std::move(mid));
            if (b < r.text.size()) {
                StyledRun tail = r;
                tail.text = r.text.mid(b);
                out.append(std::move(tail));
            }
        }
        base = end;
    }
    return out;
}

}  // namespace

Styled StreamingInline::composedRuns(const Styled& runs, double at, bool reduceMotion, const QColor& ink) const {
    Styled out = runs;
    if (!reduceMotion) {
        const qsizetype count = PlenwickMarkdown::length(runs);
        for (const Tail& t : m_tails) {
            if (t.end > count) continue;
            const double p = std::clamp((at - t.at) / m_fade, 0.0, 1.0);
            if (p >= 1) continue;
            out = scaled(out, safeCut(out, t.start), safeCut(out, t.end), p, ink);
        }
    }
    QColor cursor = ink;
    cursor.setAlphaF(float(cursorOpacity(at, reduceMotion)));
    StyledRun caret;
    caret.text = u" \u258D"_s;
    caret.color = cursor;
    out.append(std::move(caret));
    return out;
}

QString StreamingInline::composed(const Styled& runs, double at, bool reduceMotion, const QColor& ink,
                                  const PlenwickMarkdown::InlineStyle& style) const {
    return PlenwickMarkdown::richText(composedRuns(runs, at, reduceMotion, ink), ink, style);
}

}  // namespace pw
