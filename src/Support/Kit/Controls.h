#pragma once

// Metrics and colours of the kit's buttons: the base button, the V8 button and
// the popover key button. Colours are light/dark pairs; views resolve them.

#include "Support/Kit/ColorPair.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

namespace kit {

namespace PLButton {

enum class Variant { primary, accent, secondary, ghost, danger, outline, icon };
enum class Size { sm, md, lg };

struct Metrics {
    double height = 0;
    double horizontalPadding = 0;  // 0 for the icon variant, which is centred instead
    double cornerRadius = 0;
    double fontSize = 0;
    double iconFontSize = 0;
    double focusRingRadius = 0;
};
Metrics metrics(Size size);

// The interaction state the chrome is drawn from.
struct State {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
    bool operator==(const State&) const = default;
};

// Everything the chrome draws for one state, resolved for one appearance.
struct Look {
    QColor fill;
    QColor foreground;
    QColor tint;                   // over the fill; transparent at rest and when disabled
    std::optional<QColor> border;  // 1 pt inside the edge (outline only)
    bool semibold = false;         // the label's weight: semibold, else medium
    bool focusRing = false;
    double opacity = 1;
    double scale = 1;  // while pressed
};
Look look(Variant variant, const State& state, bool dark, bool reduceMotion);

// The ring drawn around a focused control: 2 pt wide, 3 pt outside its edge, with
// a corner radius 2 more than the control's, in the accent at 0.7.
inline constexpr double kFocusRingWidth = 2;
inline constexpr double kFocusRingOutset = 3;
inline constexpr double kFocusRingOpacity = 0.7;

}  // namespace PLButton

namespace V8Button {

enum class Kind { primary, secondary, quiet, accent };

struct Metrics {
    double height = 0;
    double horizontalPadding = 0;
    double fontSize = 0;
    double cornerRadius = 7;
};
Metrics metrics(Kind kind, bool small);

struct Look {
    QColor fill;
    QColor foreground;
    std::optional<QColor> border;  // 1 pt V8.line inside the edge (secondary only)
};
Look look(Kind kind, bool hovered, bool dark);

}  // namespace V8Button

// The primary button of a popover card.
namespace V8KeyButton {

struct Metrics {
    double height = 0;
    double cornerRadius = 0;
    double fontSize = 0;
    double leadingPadding = 12;
    double trailingPadding = 10;
    double spacing = 8;
    double keyFontSize = 11;
    double keyOpacity = 0.55;
};
Metrics metrics(bool small);
// V8.button, at 0.86 while hovered and enabled.
QColor fill(bool hovered, bool enabled, bool dark);

}  // namespace V8KeyButton

// Whether `point` (in the shape's own coordinates) lies inside a rounded rectangle
// of `size` with corner `radius` (clamped to half the shorter side).
bool roundedRectContains(QSizeF size, double radius, QPointF point);

}  // namespace kit
