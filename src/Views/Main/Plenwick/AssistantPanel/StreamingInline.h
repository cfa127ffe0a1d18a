#pragma once

// The fade of a block that is still arriving (StreamingInline): every time the
// block's styled text grows, the new characters ramp from transparent to their
// own colour over `fade` seconds from their arrival, and a pulsing block cursor
// follows the end. The first text, and text already there when the view came,
// shows at once; a text that shrinks (markup closing up) shows whole at once.
//
// Times are seconds on the kit's clock (since 1 January 2001 UTC). Characters
// are counted in UTF-16 units as the store counts them; a boundary never
// splits a surrogate pair.

#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"

#include <QColor>
#include <QList>
#include <QString>

#include <vector>

namespace pw {

class StreamingInline {
public:
    struct Tail {
        qsizetype start = 0;
        qsizetype end = 0;
        double at = 0;
        bool operator==(const Tail&) const = default;
    };

    explicit StreamingInline(double fade = 0.2) : m_fade(fade) {}

    // The block's character count changed (or the view first shows it).
    void absorb(qsizetype count, double now, bool reduceMotion);

    // The block's first `count` characters left it (they are drawn elsewhere now):
    // what is still fading moves back with the rest.
    void drop(qsizetype count);

    // The runs as drawn at `at`: fading arrivals scaled in opacity, then the cursor.
    PlenwickMarkdown::Styled composedRuns(const PlenwickMarkdown::Styled& runs, double at, bool reduceMotion,
                                          const QColor& ink) const;
    // As rich text; what no fade touches is written once and kept for the next call.
    // `unchanged`: how many leading runs the caller knows to be those of the last call.
    QString composed(const PlenwickMarkdown::Styled& runs, double at, bool reduceMotion, const QColor& ink,
                     const PlenwickMarkdown::InlineStyle& style, qsizetype unchanged = 0) const;
    // Whether any arrival is still fading at `at` (frames are needed for it).
    bool fading(double at) const;

    // The cursor's opacity at `at`: pulsing once a second between 0.1925 and 0.55, still at 0.55.
    static double cursorOpacity(double at, bool reduceMotion);

    qsizetype settled() const { return m_settled; }
    const QList<Tail>& tails() const { return m_tails; }
    double fade() const { return m_fade; }

private:
    void fadeRuns(PlenwickMarkdown::Styled& out, qsizetype offset, qsizetype count, double at, bool reduceMotion,
                  const QColor& ink) const;
    static PlenwickMarkdown::StyledRun cursor(double at, bool reduceMotion, const QColor& ink);

    double m_fade;
    qsizetype m_settled = 0;
    QList<Tail> m_tails;
    // The rich text of the runs last composed that no fade touched, kept for
    // the next call, and the runs it was written from (`ends`: its length after each;
    // `chars`: the characters up to the end of each).
    struct Cache {
        QColor ink, gold;
        QString codeFamily;
        double codePixelSize = 0;
        QString html = {};
        PlenwickMarkdown::Styled runs = {};
        std::vector<qsizetype> ends = {};
        std::vector<qsizetype> chars = {};
    };
    mutable Cache m_cache;
};

}  // namespace pw
