/*
 * Supplies the kit's colours as pairs for light and dark, plus the button measures. V8 holds the
 * base values, while Theme and GK mostly forward to them under names for particular uses and add a
 * few pairs of their own, so a change to a V8 value reaches the names that forward to it. Each
 * function returns a reference to an object that is built on the first call and then lives until
 * the program ends, so callers may keep the reference.
 */
#include "Support/Kit/Tokens.h"

using namespace Qt::Literals::StringLiterals;

namespace kit {

size_t qHash(const Hue& hue, size_t seed) { return qHashMulti(seed, hue.bg, hue.bar, hue.ink); }

// Function-local statics: built once on first use, thread-safe.
#define KIT_TOKEN(Type, name, ...)             \
    const Type& name() {                       \
        static const Type value = __VA_ARGS__; \
        return value;                          \
    }

namespace V8 {
// The light value comes first, the dark one second. A dark value may also be a colour with its own
// opacity, as in line, where it is white at 0.08 and lets the surface below show through.
KIT_TOKEN(ColorPair, side, hexPair(u"#F3F4F7", u"#101216"))
KIT_TOKEN(ColorPair, canvas, hexPair(u"#FBFCFD", u"#14161A"))
KIT_TOKEN(ColorPair, raised, hexPair(u"#FFFFFF", u"#1B1E24"))
KIT_TOKEN(ColorPair, desk, hexPair(u"#F3F4F7", u"#0B0C0F"))
KIT_TOKEN(ColorPair, line, hexPair(u"#E3E6EC", white(0.08)))
KIT_TOKEN(ColorPair, lineSoft, hexPair(u"#EDEFF3", white(0.04)))
KIT_TOKEN(ColorPair, hover, hexPair(u"#E8EBF0", white(0.05)))
KIT_TOKEN(ColorPair, press, hexPair(u"#DFE3EA", white(0.09)))
KIT_TOKEN(ColorPair, ink, hexPair(u"#0F1115", u"#ECEEF2"))
KIT_TOKEN(ColorPair, ink2, hexPair(u"#4E5563", u"#A3A9B6"))
KIT_TOKEN(ColorPair, ink3, hexPair(u"#8D94A1", u"#6B717D"))
KIT_TOKEN(ColorPair, accent, hexPair(u"#1F3B63", u"#93B3E0"))
KIT_TOKEN(ColorPair, accentSoft, hexPair(u"#E9EEF6", hex(u"#93B3E0", 0.14)))
KIT_TOKEN(ColorPair, onAccent, hexPair(u"#FFFFFF", u"#0A1424"))
const ColorPair& button() { return ink(); }
// Drawn on button(), which is ink(): white on #0F1115 in light, #0F1115 on #ECEEF2 in dark. A
// change to ink also changes the button's fill, so this pair has to keep its contrast with it.
KIT_TOKEN(ColorPair, onButton, hexPair(u"#FFFFFF", u"#0F1115"))
KIT_TOKEN(ColorPair, danger, hexPair(u"#D64545", u"#F2555A"))
KIT_TOKEN(ColorPair, shadow, ColorPair{hex(u"#0F1115", 0.08), black(0.4)})
KIT_TOKEN(ColorPair, logo, hexSame(u"#0F1B2D"))
KIT_TOKEN(ColorPair, logoGlyph, hexSame(u"#EDE6D6"))

KIT_TOKEN(Hue, slate,
          Hue{hexPair(u"#E6F4FB", hex(u"#38BDF8", 0.12)), hexPair(u"#1E9BD7", u"#5CC4F2"),
              hexPair(u"#0B4A6B", u"#BEE6F8")})
KIT_TOKEN(Hue, sage,
          Hue{hexPair(u"#E3F6F3", hex(u"#2DD4BF", 0.12)), hexPair(u"#12A39A", u"#3FD0C3"),
              hexPair(u"#0B5550", u"#B5EDE6")})
KIT_TOKEN(Hue, sand,
          Hue{hexPair(u"#FDF3DD", hex(u"#F5B532", 0.12)), hexPair(u"#E39B19", u"#F5BE4F"),
              hexPair(u"#7A4F00", u"#F8DFA6")})
KIT_TOKEN(Hue, plum,
          Hue{hexPair(u"#FDE9EE", hex(u"#F47296", 0.12)), hexPair(u"#E14B6E", u"#F38BA3"),
              hexPair(u"#8A1838", u"#F9CBD6")})

const std::array<Hue, 4>& hues() {
    // Copies the four hues. Calling their functions builds each one first, so it does not matter
    // which token is asked for earlier. The order is part of the result for callers that pick a
    // hue by index.
    static const std::array<Hue, 4> all{slate(), sage(), sand(), plum()};
    return all;
}
}  // namespace V8

namespace Theme {
const ColorPair& panel() { return V8::canvas(); }
// Unqualified names in this namespace find Theme's own functions, so this goes through panel() to
// V8::canvas(), and a change to panel() moves both.
const ColorPair& canvas() { return panel(); }
const ColorPair& inset() { return V8::lineSoft(); }
const ColorPair& chipBG() { return inset(); }
const ColorPair& ink() { return V8::ink(); }
const ColorPair& ink2() { return V8::ink2(); }
const ColorPair& ink3() { return V8::ink3(); }
const ColorPair& textPrimary() { return ink(); }
const ColorPair& textSecondary() { return ink2(); }
const ColorPair& textTertiary() { return ink3(); }
const ColorPair& accent() { return V8::accent(); }
// This name, accentText and accentLine return the same object as accent(), so they cannot be told
// apart on screen until one gets a value of its own.
const ColorPair& accentStrong() { return V8::accent(); }
const ColorPair& accentText() { return V8::accent(); }
const ColorPair& accentLine() { return V8::accent(); }
const ColorPair& accentSoft() { return V8::accentSoft(); }
const ColorPair& accentWash() { return V8::accentSoft(); }
const ColorPair& onAccent() { return V8::onAccent(); }
const ColorPair& hairline() { return V8::line(); }
const ColorPair& cardBorder() { return V8::line(); }
const ColorPair& divider() { return V8::lineSoft(); }
const ColorPair& nowCardBG() { return V8::raised(); }
const ColorPair& danger() { return V8::danger(); }
// A reference into the static Hue, valid because that object is never rebuilt. Returning a member
// of a temporary Hue here would dangle.
const ColorPair& green() { return V8::sage().bar; }
const ColorPair& ok() { return green(); }
const ColorPair& canvasWarn() { return V8::sand().bar; }
// The preprocessor does not treat braces as grouping, so the comma between the two colours splits
// the argument; the macro's variadic last parameter joins it again. In these tints press is
// stronger than hover: 0.08 against 0.04 in light, 0.1 against 0.06 in dark.
KIT_TOKEN(ColorPair, fieldBG, ColorPair{hex(u"#1D1D1F", 0.035), white(0.06)})
KIT_TOKEN(ColorPair, hoverTint, ColorPair{hex(u"#1D1D1F", 0.04), white(0.06)})
KIT_TOKEN(ColorPair, pressTint, ColorPair{hex(u"#1D1D1F", 0.08), white(0.1)})
KIT_TOKEN(ColorPair, onGlassCardStroke, ColorPair{black(0.07), white(0.1)})
KIT_TOKEN(ColorPair, onAccentHover, ColorPair::plain(black(0.1)))
KIT_TOKEN(ColorPair, onAccentPress, ColorPair::plain(black(0.2)))
namespace Source {
KIT_TOKEN(ColorPair, linear, hexSame(u"#5E6AD2"))
}
}  // namespace Theme

namespace GK {
const ColorPair& window() { return V8::canvas(); }
const ColorPair& content() { return V8::raised(); }
KIT_TOKEN(ColorPair, track, ColorPair{black(0.055), white(0.08)})
const ColorPair& hoverFill() { return V8::hover(); }
const ColorPair& pressFill() { return V8::press(); }
const ColorPair& selectedFill() { return V8::raised(); }
const ColorPair& stroke() { return V8::line(); }
// Two steps from its value: V8::button() and then V8::ink(). It belongs with onPrimary(), which
// forwards to the matching onButton().
const ColorPair& primary() { return V8::button(); }
const ColorPair& onPrimary() { return V8::onButton(); }
// Holds its own values, so it does not follow the accent.
KIT_TOKEN(ColorPair, blue, hexPair(u"#0A84FF", u"#409CFF"))
const ColorPair& onBrand() { return V8::onAccent(); }
// The gold names carry the accent colours, not a yellow: gold() is #1F3B63 in light and #93B3E0 in
// dark.
const ColorPair& gold() { return V8::accent(); }
const ColorPair& goldText() { return V8::accent(); }
const ColorPair& goldWash() { return V8::accentSoft(); }
const ColorPair& goldTop() { return V8::accent(); }
const ColorPair& goldInk() { return V8::onAccent(); }
// This pair and negative are separate from V8::sage and V8::danger. Changing V8::danger moves
// Theme::danger() but leaves negative as it is.
KIT_TOKEN(ColorPair, positive, hexPair(u"#1F9D55", u"#32D74B"))
KIT_TOKEN(ColorPair, negative, hexPair(u"#E5484D", u"#FF6369"))

ButtonMetrics buttonMetrics(ButtonSize size) {
    // Without a default label, compilers can warn when a new size has no case. The values fill
    // ButtonMetrics by position, so they depend on the order of its fields.
    switch (size) {
    case ButtonSize::small: return {12, 10, 26, 8};
    case ButtonSize::regular: return {13, 14, 30, 8};
    case ButtonSize::large: return {15, 20, 40, 10};
    }
    // Reached only by a value outside the named sizes; it repeats the numbers for regular, and the
    // two should change together.
    return {13, 14, 30, 8};
}
}  // namespace GK

namespace V8Pop {
// The shadows below are much stronger in dark, where a faint one would hardly show: deepShadow
// goes from 0.18 to 0.55. The palette's large shadow is a little heavier still, 0.20 and 0.60.
KIT_TOKEN(ColorPair, edge, ColorPair{black(0.10), white(0.08)})
KIT_TOKEN(ColorPair, deepShadow, ColorPair{hex(u"#0F1115", 0.18), black(0.55)})
KIT_TOKEN(ColorPair, nearShadow, ColorPair{hex(u"#0F1115", 0.07), black(0.35)})
KIT_TOKEN(ColorPair, paletteShadow, ColorPair{hex(u"#0F1115", 0.20), black(0.60)})
KIT_TOKEN(ColorPair, paletteNear, ColorPair{hex(u"#0F1115", 0.08), black(0.35)})
KIT_TOKEN(ColorPair, scrim, ColorPair{hex(u"#0F1115", 0.10), black(0.40)})
}  // namespace V8Pop

#undef KIT_TOKEN

}  // namespace kit
