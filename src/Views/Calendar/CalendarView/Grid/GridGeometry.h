#pragma once

// Where things sit in the time grid, in points: cards in a day column, the
// sweep and drop-preview boxes, and the create card beside its slot.

#include "Models/DayStripSpec.h"
#include "Models/SlotPrompt.h"

#include <QList>
#include <QRectF>

#include <optional>

class Calendar;

namespace gridgeo {

// The hour gutter left of the columns, and the spacer left of the day headings.
constexpr double kGutter = 64;
// The smallest card height, in points; the layout's minimum duration is the time it stands for.
constexpr double kMinCardPoints = 24;

// Seconds that the smallest card stands for at an hour height.
double minDuration(double hourHeight);

// The indent of one nesting level: 14 points, in day view a quarter of the column within 14...160.
double nestIndent(double columnWidth, bool dayMode);

// A placed card: its band (fractions of the column), its nesting and its time
// range as wall minutes of the column's day; `edgeY` is the live bottom edge
// while a resize holds it.
struct CardInput {
    double lead = 0;
    double span = 1;
    int depth = 0;
    bool atParentTop = false;
    double startMinutes = 0;
    double endMinutes = 0;
    std::optional<double> edgeY;
};
// 1 point above and 2 below the range, at least 20 tall; 4 points from the column's
// edges and between neighbours; a nested card indented, and pushed right when it
// starts at its parent's top.
QRectF cardFrame(const CardInput& card, double columnWidth, double hourHeight, double indent);

// The cards of a column beside the assistant's ghosts drawn in its right half
// (`ghosts`, their frames): each run of cards stacked over one another that
// meets such a ghost is narrowed into the left half, so no card lies hidden
// under the ghost. The others keep their frames.
QList<QRectF> besideGhosts(const QList<QRectF>& cards, const QList<QRectF>& ghosts, double columnWidth);

// Where the label of a change of the clocks goes in a column: just under its
// line at lineY, or, where cards cover that, under the cards that do (and above
// the line when they reach the column's foot), so no card hides it; under the
// cards at the line when the column has no free place for it.
double clockLabelY(double lineY, double labelHeight, const QList<QRectF>& cards, double columnHeight);

struct Box {
    double y = 0;
    double height = 0;
    bool operator==(const Box&) const = default;
};
// The sweep's box from anchor to current (either order), 18 points at least.
Box sweepBox(int anchor, int current, double hourHeight);
// The drop preview's box, 22 points at least.
Box dropPreviewBox(double startMinutes, double endMinutes, double hourHeight);
// A schedule prompt's marker: as tall as its minutes, 22 points at least.
double slotMarkerHeight(double durationMinutes, double hourHeight);

// The create card beside its slot, in the columns area's coordinates.
struct SlotCardInput {
    // The strip.
    double lead = 0;
    double visible = 1;
    double offset = 0;
    double cover = 0;
    // The prompt's column (index into the strip's days), its slot (real minutes
    // from the day's start) and how long that day lasts.
    int column = 0;
    double slotMinutes = 0;
    double dayMinutes = 1440;
    // The columns area's width and the side panel's cover of the content.
    double width = 0;
    double panelCover = 0;
    // The card's last measured size; 1 point or less counts as not yet measured.
    double cardWidth = 0;
    double cardHeight = 0;
    double hourHeight = 56;
    double scrollY = 0;
    double viewportHeight = 0;
    double topInset = 0;
};
struct SlotCardPlacement {
    double x = 0;
    double y = 0;
    // The card did not fit right of its column.
    bool flipped = false;
    bool operator==(const SlotCardPlacement&) const = default;
};
// Right of the column when it fits, else left of it, else inside it; near the
// slot vertically but within the visible part, and never past the day's end.
SlotCardPlacement placeSlotCard(const SlotCardInput& in);

// The card's top after its own height changed while its prompt stayed: with the
// pointer over the card (`pointerY` from its top), what is under the pointer stays
// where it is: its top in the card's upper half, its bottom (the foot's buttons)
// in the lower half; never with its bottom past `maxBottom` (the visible part's
// foot, so a card grown downwards keeps its buttons in sight) nor its top above
// `minY`, which wins. Without the pointer over it, none: the card is placed by
// its rule again.
std::optional<double> keptSlotCardY(double y, double oldHeight, double newHeight, std::optional<double> pointerY,
                                    double minY, double maxBottom);

// The open prompt's card over the strip's columns: `area` gives the columns
// area's width, the card's size, the hour height and the scroll; the strip and
// the prompt give the rest. The strip carries the page's cover of a side
// panel, max(0, panelCover − 16). Nothing for a docked prompt, a day not in the
// strip, or an area 1 point wide or less.
std::optional<SlotCardPlacement> slotCardFor(const SlotPrompt& prompt, const DayStripSpec& strip, SlotCardInput area,
                                             const Calendar& calendar);

}  // namespace gridgeo
