#pragma once

// The colour tokens every view draws with: `V8` (the current set), `Theme`
// (mostly aliases of V8 under the names the base controls use) and the glass
// kit's `GK`. Each token is built once on first use; an alias returns the very
// pair it names, so the two can never drift apart.

#include "Support/Kit/ColorPair.h"

#include <array>

namespace kit {

// A hue family for tinted content: wash, saturated mark, and text on the wash.
struct Hue {
    ColorPair bg;
    ColorPair bar;
    ColorPair ink;

    bool operator==(const Hue&) const = default;
};

size_t qHash(const Hue& hue, size_t seed = 0);

namespace V8 {
const ColorPair& side();
const ColorPair& canvas();
const ColorPair& raised();
const ColorPair& desk();
const ColorPair& line();
const ColorPair& lineSoft();
const ColorPair& hover();
const ColorPair& press();
const ColorPair& ink();
const ColorPair& ink2();
const ColorPair& ink3();
const ColorPair& accent();
const ColorPair& accentSoft();
const ColorPair& onAccent();
const ColorPair& button();
const ColorPair& onButton();
const ColorPair& danger();
const ColorPair& shadow();
const ColorPair& logo();
const ColorPair& logoGlyph();

const Hue& slate();
const Hue& sage();
const Hue& sand();
const Hue& plum();
// slate, sage, sand, plum.
const std::array<Hue, 4>& hues();
}  // namespace V8

namespace Theme {
const ColorPair& panel();
const ColorPair& canvas();
const ColorPair& inset();
const ColorPair& chipBG();
const ColorPair& ink();
const ColorPair& ink2();
const ColorPair& ink3();
const ColorPair& textPrimary();
const ColorPair& textSecondary();
const ColorPair& textTertiary();
const ColorPair& accent();
const ColorPair& accentStrong();
const ColorPair& accentText();
const ColorPair& accentLine();
const ColorPair& accentSoft();
const ColorPair& accentWash();
const ColorPair& onAccent();
const ColorPair& hairline();
const ColorPair& cardBorder();
const ColorPair& divider();
const ColorPair& nowCardBG();
const ColorPair& danger();
const ColorPair& green();
const ColorPair& ok();
const ColorPair& canvasWarn();
const ColorPair& fieldBG();
const ColorPair& hoverTint();
const ColorPair& pressTint();
const ColorPair& onGlassCardStroke();
const ColorPair& onAccentHover();
const ColorPair& onAccentPress();
namespace Source {
const ColorPair& linear();
}
}  // namespace Theme

namespace GK {
const ColorPair& window();
const ColorPair& content();
const ColorPair& track();
const ColorPair& hoverFill();
const ColorPair& pressFill();
const ColorPair& selectedFill();
const ColorPair& stroke();
const ColorPair& primary();
const ColorPair& onPrimary();
const ColorPair& blue();
const ColorPair& onBrand();
const ColorPair& gold();
const ColorPair& goldText();
const ColorPair& goldWash();
const ColorPair& goldTop();
const ColorPair& goldInk();
const ColorPair& positive();
const ColorPair& negative();

// The glass kit's text button: metrics of its three sizes.
enum class ButtonSize { small, regular, large };
enum class ButtonKind { primary, secondary, ghost, glass, accent, destructive };
struct ButtonMetrics {
    double fontSize;
    double horizontalPadding;
    double height;
    double cornerRadius;
};
ButtonMetrics buttonMetrics(ButtonSize size);
}  // namespace GK

// Floating cards: their hairline, their two pairs of shadows and the dimming layer
// under a modal card.
namespace V8Pop {
const ColorPair& edge();
const ColorPair& deepShadow();
const ColorPair& nearShadow();
const ColorPair& paletteShadow();
const ColorPair& paletteNear();
const ColorPair& scrim();
}  // namespace V8Pop

}  // namespace kit
