/*
 * Turns times and column sizes into rectangles for the day grid. Vertical positions come from
 * minutes times the hour height, horizontal ones from fractions of the column's width less a 4
 * point margin. Callers first get frames from cardFrame; besideGhosts and clockLabelY then work on
 * finished frames, so they need the cards placed already. The create card has its own path:
 * slotCardFor finds the prompt's column and minutes, and placeSlotCard does the arithmetic.
 * Nothing here keeps state, so the same input gives the same box.
 */
#include "GridGeometry.h"

#include "DayAxis.h"
#include "Support/Calendar.h"

#include <algorithm>
#include <numeric>

namespace gridgeo {

// At an hour height of 56 this is 24 / 56 * 3600, about 1543 seconds or just under 26 minutes. The
// hour height must be above 0.
double minDuration(double hourHeight) { return kMinCardPoints / hourHeight * 3600; }

// In day view a column 400 points wide gives 96; below about 58 points the lower limit of 14 takes
// over.
double nestIndent(double columnWidth, bool dayMode) {
    if (!dayMode) return 14;
    return std::clamp(0.24 * columnWidth, 14.0, 160.0);
}

// With an hour height of 56, a card from minute 60 to 120 has its top at 57 and a height of 53, so
// it ends at 110, 2 points before the hour line. A live edge replaces only the end time; the same
// 2 points and the minimum of 20 still apply to it.
QRectF cardFrame(const CardInput& card, double columnWidth, double hourHeight, double indent) {
    const double top = hourHeight * card.startMinutes / 60 + 1;
    const double bottom = card.edgeY ? *card.edgeY : hourHeight * card.endMinutes / 60;
    const double height = std::max(bottom - top - 2, 20.0);
    const double depthIndent = indent * card.depth;
    const double band = (columnWidth - 4) * card.span;
    const double room = band - depthIndent;
    // A card that starts with its parent moves right by 40 percent of its room, so the parent's
    // left part stays visible, but in a narrow band by only as much as leaves 16 points: room 100
    // shifts by 40, room 20 by 4.
    const double shift = card.atParentTop ? std::min(std::max(room - 16, 0.0), 0.4 * room) : 0.0;
    const double width = std::max(band - depthIndent - shift - 4, 10.0);
    const double x = 4 + (columnWidth - 4) * card.lead + depthIndent + shift;
    return {x, top, width, height};
}

// Sorts the cards by top, walks them once to gather runs that overlap in time, and narrows a whole
// run when any ghost meets its range. The result keeps the input's order, so index i is still the
// same card.
QList<QRectF> besideGhosts(const QList<QRectF>& cards, const QList<QRectF>& ghosts, double columnWidth) {
    QList<QRectF> out = cards;
    if (ghosts.isEmpty() || cards.isEmpty()) return out;
    QList<qsizetype> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices rather than cards, because the frames are written back through them into their
    // old places.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return cards[a].top() < cards[b].top(); });
    // The left half's share of the width cards take from 4 to the column's width less 4.
    const double scale = std::max(0.0, (columnWidth / 2 - 8) / std::max(columnWidth - 8, 1.0));
    const auto narrow = [&](qsizetype first, qsizetype last, double top, double bottom) {
        const bool meets = std::any_of(ghosts.cbegin(), ghosts.cend(),
                                       [&](const QRectF& g) { return g.top() < bottom && g.bottom() > top; });
        if (!meets) return;
        for (qsizetype i = first; i < last; ++i) {
            QRectF& card = out[order[i]];
            // Position and width shrink by the same factor around the margin at 4, which keeps
            // neighbours and nesting in proportion. In a column of 208 the factor is 96 / 200 =
            // 0.48, so a full card of 200 becomes 96 wide and ends at 100, 4 short of the middle.
            card = QRectF(4 + (card.x() - 4) * scale, card.y(), std::max(card.width() * scale, 10.0), card.height());
        }
    };
    qsizetype first = 0;
    double top = cards[order[0]].top();
    double bottom = cards[order[0]].bottom();
    for (qsizetype i = 1; i < order.size(); ++i) {
        const QRectF& card = cards[order[i]];
        // The bottom is the lowest of the run so far, not of the previous card, so a long card
        // holds later ones in its run. A card that starts exactly at that bottom opens a new run.
        if (card.top() < bottom) {
            bottom = std::max(bottom, card.bottom());
            continue;
        }
        narrow(first, i, top, bottom);
        first = i;
        top = card.top();
        bottom = card.bottom();
    }
    // The loop closes a run only when the next one begins, so the last is closed here.
    narrow(first, order.size(), top, bottom);
    return out;
}

// Tries downwards from the line first, then upwards, jumping past the blocking cards each time.
// For a line at 100, a label 12 tall and a card from 90 to 150, the first try at 102 is blocked
// and the next, 152, is free. In a column 160 tall that would overrun the foot, so the upward
// search goes from 86 to 76.
double clockLabelY(double lineY, double labelHeight, const QList<QRectF>& cards, double columnHeight) {
    constexpr double gap = 2;
    // The lowest bottom of the cards the band from y meets, or none.
    const auto blocked = [&](double y) -> std::optional<double> {
        std::optional<double> bottom;
        for (const QRectF& card : cards)
            if (card.top() < y + labelHeight && card.bottom() > y)
                bottom = std::max(bottom.value_or(card.bottom()), card.bottom());
        return bottom;
    };
    const auto topOfBlocking = [&](double y) {
        double top = y + labelHeight;
        for (const QRectF& card : cards)
            if (card.top() < y + labelHeight && card.bottom() > y) top = std::min(top, card.top());
        return top;
    };
    for (double y = lineY + gap; y + labelHeight <= columnHeight;) {
        const std::optional<double> bottom = blocked(y);
        if (!bottom) return y;
        // A blocking card's bottom lies below y, so y grows on each pass and the loop ends.
        y = *bottom + gap;
    }
    for (double y = lineY - gap - labelHeight; y >= 0;) {
        if (!blocked(y)) return y;
        y = topOfBlocking(y) - gap - labelHeight;
    }
    return lineY + gap;
}

// The anchor may be the later time: from 600 back to 540 at an hour height of 56 gives y 504 and
// height 56.
Box sweepBox(int anchor, int current, double hourHeight) {
    const int lo = std::min(anchor, current);
    const int hi = std::max(anchor, current);
    return {hourHeight * lo / 60, std::max(hourHeight * (hi - lo) / 60, 18.0)};
}

// Uses the same 1 point above and 2 below as cardFrame, so the preview lines up with a card of
// that range.
Box dropPreviewBox(double startMinutes, double endMinutes, double hourHeight) {
    const double top = hourHeight * startMinutes / 60 + 1;
    return {top, std::max(hourHeight * endMinutes / 60 - top - 2, 22.0)};
}

double slotMarkerHeight(double durationMinutes, double hourHeight) {
    return std::max(hourHeight * durationMinutes / 60, 22.0);
}

// A card at 100 that grows from 300 to 360 stays at 100 with the pointer at 50, and moves to 40
// with the pointer at 250, which keeps its bottom at 400.
std::optional<double> keptSlotCardY(double y, double oldHeight, double newHeight, std::optional<double> pointerY,
                                    double minY, double maxBottom) {
    if (!pointerY || *pointerY < 0 || *pointerY > oldHeight) return std::nullopt;
    const double kept = *pointerY < oldHeight / 2 ? y : y + oldHeight - newHeight;
    return std::max(std::min(kept, maxBottom - newHeight), minY);
}

SlotCardPlacement placeSlotCard(const SlotCardInput& in) {
    // Until the card has been measured, an assumed 400 by 360 stands in, so a first placement is
    // possible.
    const double cardW = in.cardWidth > 1 ? in.cardWidth : 400;
    const double cardH = in.cardHeight > 1 ? in.cardHeight : 360;
    const double inset = std::max(0.0, in.panelCover - 16);
    const double rightLimit = in.width - inset - 8;
    const double colW = std::max(1.0, in.width - in.cover) / std::max(in.visible, 1.0);
    const double colLeft = (in.column - in.lead - in.offset) * colW;
    const double colRight = colLeft + colW;

    SlotCardPlacement p;
    p.x = colRight + 12;
    // With five days across 1000 points and no cover, the column from 600 to 800 would put a 400
    // wide card at 812, past the limit of 992, so it flips to 188. A single day across the full
    // width has no room on either side, and the card lands inside at 590.
    if (p.x + cardW > rightLimit) {
        p.flipped = true;
        p.x = colLeft - cardW - 12;
        if (p.x < 8) p.x = std::max(8.0, std::min(colRight - cardW - 10, rightLimit - cardW));
    }
    const double slotY = in.slotMinutes / 60 * in.hourHeight;
    double y = slotY + in.hourHeight / 2 - 190;
    // The order of these limits decides who wins: the visible top is applied after the visible
    // foot, so a card taller than the view keeps its head in sight, and the day's end comes last.
    y = std::min(y, in.scrollY + in.viewportHeight - 24 - cardH);
    y = std::max(y, in.scrollY + in.topInset + 8);
    y = std::max(y, 0.0);
    y = std::min(y, std::max(0.0, in.dayMinutes / 60 * in.hourHeight - cardH));
    p.y = y;
    return p;
}

std::optional<SlotCardPlacement> slotCardFor(const SlotPrompt& prompt, const DayStripSpec& strip, SlotCardInput area,
                                             const Calendar& cal) {
    if (prompt.docked || !(area.width > 1)) return std::nullopt;
    const auto day = std::find_if(strip.days.cbegin(), strip.days.cend(),
                                  [&](const QDateTime& d) { return cal.isSameDay(d, prompt.day); });
    if (day == strip.days.cend()) return std::nullopt;
    area.lead = strip.lead;
    area.visible = strip.visible;
    area.offset = strip.offset;
    area.cover = strip.cover;
    area.column = int(day - strip.days.cbegin());
    const DayAxis axis(cal, *day, area.hourHeight);
    area.slotMinutes = axis.minutes(prompt.start);
    area.dayMinutes = axis.lengthMinutes();
    // placeSlotCard takes 16 off again, so its inset equals the strip's cover.
    area.panelCover = strip.cover > 0 ? strip.cover + 16 : 0;
    return placeSlotCard(area);
}

}  // namespace gridgeo
