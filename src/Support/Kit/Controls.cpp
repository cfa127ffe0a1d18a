/*
 * Works out sizes and colours for three families of buttons, and tests whether a point falls
 * inside a rounded rectangle. The functions keep no interaction state: the caller passes in the
 * kind, the hover or press state and the appearance, and gets back plain values to draw with.
 * Colours are held as light and dark pairs and resolved last, so a caller has to ask again when
 * the state or appearance changes.
 */
#include "Support/Kit/Controls.h"

#include "Support/Kit/Tokens.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace PLButton {

Metrics metrics(Size size) {
    switch (size) {
    // The values are positional and have to follow the field order of Metrics.
    case Size::sm: return {24, 9, 6, 11.5, 11.5, 8};
    case Size::md: return {28, 11, 6, 12, 13, 8};
    case Size::lg: return {32, 14, 8, 13, 14.5, 10};
    }
    // Reached only by a value outside the enum. The medium case returns above, so the call does
    // not recurse further.
    return metrics(Size::md);
}

namespace {

// The unresolved colours of one variant; look() picks the light or dark side and at most one of
// the two tints.
struct Colors {
    ColorPair fill;
    ColorPair foreground;
    ColorPair hoverTint;
    ColorPair pressTint;
};

const ColorPair& clear() {
    static const ColorPair c = ColorPair::plain(QColor(0, 0, 0, 0));
    return c;
}

// The primary variant's tints lighten a dark fill in the light appearance and
// darken a light fill in the dark one.
const ColorPair& primaryHover() {
    static const ColorPair c{white(0.12), black(0.10)};
    return c;
}
const ColorPair& primaryPress() {
    static const ColorPair c{white(0.20), black(0.18)};
    return c;
}

Colors colors(Variant variant) {
    switch (variant) {
    case Variant::primary: return {Theme::ink(), Theme::panel(), primaryHover(), primaryPress()};
    case Variant::accent: return {Theme::accent(), Theme::onAccent(), Theme::onAccentHover(), Theme::onAccentPress()};
    case Variant::secondary: return {Theme::inset(), Theme::ink(), Theme::hoverTint(), Theme::pressTint()};
    case Variant::ghost: return {clear(), Theme::ink2(), Theme::hoverTint(), Theme::pressTint()};
    case Variant::danger: return {Theme::danger(), Theme::onAccent(), Theme::onAccentHover(), Theme::onAccentPress()};
    case Variant::outline: return {Theme::panel(), Theme::ink(), Theme::hoverTint(), Theme::pressTint()};
    case Variant::icon: return {clear(), Theme::ink3(), Theme::hoverTint(), Theme::pressTint()};
    }
    return colors(Variant::secondary);
}

QColor withOpacity(QColor c, double opacity) {
    // Scales the alpha the colour already has: 0.5 at an opacity of 0.55 becomes 0.275.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

}  // namespace

// Starts from the variant's resting colours and lays the state on top. Being disabled overrides
// hover, press and focus, so those flags may stay set while a button is disabled.
Look look(Variant variant, const State& state, bool dark, bool reduceMotion) {
    const Colors c = colors(variant);
    const bool live = state.enabled;
    Look out;
    out.fill = c.fill.resolve(dark);
    out.foreground = c.foreground.resolve(dark);
    // The icon variant has no fill at rest, so hovering also strengthens its glyph from ink3 to
    // ink2.
    if (variant == Variant::icon && state.hovered && live) out.foreground = Theme::ink2().resolve(dark);
    // Press wins over hover; a disabled control shows neither.
    if (!live) out.tint = clear().resolve(dark);
    else if (state.pressed) out.tint = c.pressTint.resolve(dark);
    else if (state.hovered) out.tint = c.hoverTint.resolve(dark);
    else out.tint = clear().resolve(dark);
    // Only the outline variant sets a border; for the others the field keeps its default.
    if (variant == Variant::outline)
        out.border = withOpacity(Theme::accentLine().resolve(dark), state.hovered && live ? 0.55 : 0.35);
    out.semibold = variant == Variant::primary || variant == Variant::accent;
    out.focusRing = state.focused && live;
    out.opacity = live ? 1.0 : 0.45;
    // The shrink is the only part that reduced motion turns off; the press tint still shows.
    out.scale = state.pressed && live && !reduceMotion ? 0.97 : 1.0;
    return out;
}

}  // namespace PLButton

namespace V8Button {

Metrics metrics(Kind kind, bool small) {
    Metrics m;
    m.height = small ? 26 : 30;
    m.fontSize = small ? 12 : 13;
    // The quiet kind has the same narrow padding in both sizes.
    m.horizontalPadding = kind == Kind::quiet ? 6 : (small ? 10 : 12);
    return m;
}

Look look(Kind kind, bool hovered, bool dark) {
    Look out;
    switch (kind) {
    case Kind::primary: {
        QColor fill = V8::button().resolve(dark);
        // Hover fades the fill by scaling its alpha, so a colour that is already translucent stays
        // in proportion.
        if (hovered) fill.setAlphaF(float(fill.alphaF() * 0.86));
        out.fill = fill;
        out.foreground = V8::onButton().resolve(dark);
        break;
    }
    case Kind::secondary:
        out.fill = (hovered ? V8::hover() : V8::raised()).resolve(dark);
        out.foreground = V8::ink().resolve(dark);
        out.border = V8::line().resolve(dark);
        break;
    case Kind::quiet:
        // At rest the fill is fully transparent, so whatever lies behind the button shows through.
        out.fill = hovered ? V8::hover().resolve(dark) : QColor(0, 0, 0, 0);
        out.foreground = (hovered ? V8::ink() : V8::ink2()).resolve(dark);
        break;
    case Kind::accent: {
        QColor fill = V8::accent().resolve(dark);
        if (hovered) fill.setAlphaF(float(fill.alphaF() * 0.88));
        out.fill = fill;
        out.foreground = V8::onAccent().resolve(dark);
        break;
    }
    }
    return out;
}

}  // namespace V8Button

namespace V8KeyButton {

Metrics metrics(bool small) {
    Metrics m;
    m.height = small ? 28 : 30;
    m.cornerRadius = small ? 7 : 8;
    m.fontSize = small ? 12 : 13;
    return m;
}

QColor fill(bool hovered, bool enabled, bool dark) {
    QColor c = V8::button().resolve(dark);
    // A disabled button ignores hover and keeps its resting fill.
    if (hovered && enabled) c.setAlphaF(float(c.alphaF() * 0.86));
    return c;
}

}  // namespace V8KeyButton

bool roundedRectContains(QSizeF size, double radius, QPointF p) {
    const double w = size.width(), h = size.height();
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(w > 0 && h > 0)) return false;
    if (p.x() < 0 || p.y() < 0 || p.x() > w || p.y() > h) return false;
    // A radius above half the shorter side is cut to that half, which gives a pill shape; a
    // negative one becomes 0, a plain rectangle.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // Distance past the inner rectangle the corners are drawn around.
    const double dx = std::max({r - p.x(), p.x() - (w - r), 0.0});
    const double dy = std::max({r - p.y(), p.y() - (h - r), 0.0});
    // Along the straight edges one distance is 0 and the test passes; only the corners can fail.
    // With a radius of 8, the point (1, 1) has distances 7 and 7, and 98 exceeds 64, so it is
    // outside; (3, 3) gives 50 and is inside.
    return dx * dx + dy * dy <= r * r;
}

}  // namespace kit
