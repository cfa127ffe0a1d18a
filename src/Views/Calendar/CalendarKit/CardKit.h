#pragma once

// The rules behind the small pieces every calendar card is made of: the hue a
// card is painted with, how strongly it is drawn, its one-line detail, the
// gutter's hour labels and the stagger of cards arriving in a column.
//
// A card is never painted in its calendar's own colour: it takes one of the
// design system's four hues, the one nearest to the palette's solid colour,
// or the fixed task hue.

#include "Models/CalendarEvent.h"
#include "Support/Kit/Palettes.h"
#include "Support/Kit/Tokens.h"

#include <QColor>
#include <QString>

#include <optional>

namespace cards {

// How strongly a card is drawn: `held` marks time the assistant holds for the
// user, `waiting` an invitation that still waits for the user's answer.
enum class CardEmphasis { normal, held, waiting };

namespace CalHues {

// The hue for a card of this palette: the task hue for the task palette, else
// the hue nearest to the palette's solid colour, computed once per palette.
// Main thread only.
const kit::Hue& hue(const kit::EventPalette& palette);
// The design-system hue nearest to one colour: grey-ish colours (saturation
// below 0.18) and colours that cannot be read are slate; the rest by hue angle.
const kit::Hue& nearest(const QColor& color);
// The hue of a saturated colour at this angle in degrees (0 up to 360):
// [18, 72) sand, [72, 185) sage, [185, 280) slate, else plum.
const kit::Hue& forAngle(double degrees);
// Palettes remembered so far (tests).
qsizetype cacheSize();

}  // namespace CalHues

// The hue of task cards: the accent's soft fill, the accent and the ink.
const kit::Hue& calTaskHue();

// The detail line of an event card: the first line of its place, its other
// guests counted ("1 guest", "3 guests") and its meeting service, joined by
// " · "; nothing when there is nothing to say.
std::optional<QString> cardDetail(const CalendarEvent& event);

// "12 AM", "9 AM", "12 PM", "1 PM" for an hour 0 to 23.
QString gutterHourLabel(int hour);

// Seconds a card at `index` in its column waits before it arrives: 0.035 s a
// place, at most 14 places; none with reduced motion.
double arrivalDelay(int index, bool reduceMotion);

}  // namespace cards
