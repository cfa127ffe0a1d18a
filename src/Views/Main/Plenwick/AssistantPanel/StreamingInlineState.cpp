/*
 * Turns a markdown model's live runs and a frame time into the rich text QML draws. New runs come
 * in through the source's signal to setRuns, which works out how many characters arrived or left
 * at the front, tells m_state and then calls compose; the setters for time, spacing and motion
 * only recompose. m_unchanged links the two halves: setRuns lowers it to the prefix that still
 * holds, and compose raises it to the whole list.
 */
#include "Views/Main/Plenwick/AssistantPanel/StreamingInlineState.h"

#include "Support/Kit/Tokens.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitClock.h"

StreamingInlineState::StreamingInlineState(QObject* parent) : QObject(parent) {
    // Starts on the clock, since against a time of 0 an arrival stamped by the clock would lie in
    // the future and be drawn transparent.
    m_time = KitClock::instance().now();
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, &StreamingInlineState::compose);
}

void StreamingInlineState::setSource(PlenwickMarkdownModel* source) {
    if (source == m_source) return;
    disconnect(m_sourceConnection);
    m_source = source;
    if (source) {
        m_sourceConnection = connect(source, &PlenwickMarkdownModel::liveRunsChanged, this,
                                     [this, source] { setRuns(source->liveRuns(), source->liveUnchanged()); });
        setRuns(source->liveRuns());
    }
    emit sourceChanged();
}

void StreamingInlineState::setRuns(const PlenwickMarkdown::Styled& runs, qsizetype unchanged) {
    // Characters that moved into the settled pieces above leave the runs' front.
    const qsizetype offset = m_source ? m_source->liveOffset() : 0;
    qsizetype moved = 0;
    if (offset != m_offset) {
        // Only growth after a first absorb counts as moved text; a smaller offset gives 0, for
        // which drop does nothing.
        moved = offset > m_offset && m_absorbed ? offset - m_offset : 0;
        m_offset = offset;
        m_state.drop(moved);
        // The front runs may have shifted, so the caller's prefix can't be matched by index any
        // more.
        unchanged = 0;
    }
    // The first `unchanged` runs are those held: only what follows them is compared and taken.
    unchanged = std::clamp<qsizetype>(unchanged, 0, std::min(runs.size(), m_runs.size()));
    // The sizes are compared first because std::equal reads as many new runs as there are old ones
    // left.
    if (m_absorbed && moved == 0 && m_runs.size() == runs.size() &&
        std::equal(m_runs.cbegin() + unchanged, m_runs.cend(), runs.cbegin() + unchanged))
        return;
    // With 100 characters held, 40 moved and 65 now left, this is 60, so only the last 5 fade in.
    const qsizetype before = m_length - moved;
    if (unchanged > 0) {
        // Patched rather than shared, so the source's next change copies nothing.
        for (qsizetype i = unchanged; i < m_runs.size(); ++i) m_length -= m_runs.at(i).text.size();
        m_runs.resize(unchanged);
        for (qsizetype i = unchanged; i < runs.size(); ++i) {
            m_runs.append(runs.at(i));
            m_length += runs.at(i).text.size();
        }
    } else {
        m_runs = runs;
        m_length = PlenwickMarkdown::length(m_runs);
    }
    m_unchanged = std::min(m_unchanged, unchanged);
    const qsizetype after = m_length;
    // The first text, and every change of the count, is an arrival.
    if (!m_absorbed || after != before) m_state.absorb(after, KitClock::instance().now(), m_reduceMotion);
    m_absorbed = true;
    emit runsChanged();
    compose();
}

void StreamingInlineState::setFade(double fade) {
    if (fade == m_state.fade()) return;
    // A new state has no settled count and no tails, so with m_absorbed cleared the held text
    // counts as a first text and shows at once.
    m_state = pw::StreamingInline(fade);
    m_absorbed = false;
    emit fadeChanged();
    setRuns(PlenwickMarkdown::Styled(m_runs));
}

void StreamingInlineState::setLineSpacing(double spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    emit lineSpacingChanged();
    compose();
}

void StreamingInlineState::setTime(double time) {
    if (time == m_time) return;
    m_time = time;
    emit timeChanged();
    compose();
}

void StreamingInlineState::setReduceMotion(bool reduce) {
    if (reduce == m_reduceMotion) return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
    compose();
}

void StreamingInlineState::compose() {
    const QColor ink = kit::Theme::ink().resolve(KitAppearance::instance().dark());
    static const QString family = PlenwickMarkdownModel::codeFamily();
    const PlenwickMarkdown::InlineStyle style{kit::GK::goldText().resolve(KitAppearance::instance().dark()), family,
                                              12};
    QString next =
        ChatText::block(m_state.composed(m_runs, m_time, m_reduceMotion, ink, style, m_unchanged), m_lineSpacing);
    // Set before the early return, so a frame that changes only the time compares no runs.
    m_unchanged = m_runs.size();
    if (next == m_composed) return;
    m_composed = std::move(next);
    emit composedChanged();
}
