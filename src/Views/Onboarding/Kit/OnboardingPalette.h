#pragma once

// The first-run palette `OB`: thirty light/dark colours shared by every sign-in
// and first-run surface, the hex reader they are built with, and the line
// height rule of the first-run type. About two thirds of the colours are the
// design tokens themselves (the very pairs, so a token change carries over);
// the rest are translucent pairs read from hex texts.

#include "Support/Kit/ColorPair.h"

#include <QColor>
#include <QList>
#include <QStringView>

namespace ob {

// An sRGB colour from hex digits: six (red, green, blue) or eight (with opacity
// last), after trimming spaces and tabs (not line breaks) and one leading "#".
// Never fails: no digits give black (transparent black for an eight-character
// text); only the low 24 bits (or 32 for exactly eight characters) are used.
QColor hex(QStringView text);

// How a block of text of `size` is spaced so each line is `lineHeight` tall:
// the spacing added between lines and the padding above and below.
struct LineHeight {
    double spacing = 0;
    double padding = 0;
    bool operator==(const LineHeight&) const = default;
};
LineHeight lineHeight(double lineHeight, double size);
// The fixed line height (Text.FixedHeight) of that text: the face's normal
// line, 1.2 × `size` rounded up, and the spacing.
double fixedLine(double lineHeight, double size);

namespace OB {
const kit::ColorPair& floor();
const kit::ColorPair& ink();
const kit::ColorPair& ink2();
const kit::ColorPair& ink3();
const kit::ColorPair& gold();
const kit::ColorPair& accent();
const kit::ColorPair& hairline();
const kit::ColorPair& edge();
const kit::ColorPair& controlEdge();
const kit::ColorPair& line();
const kit::ColorPair& card();
const kit::ColorPair& ghost();
const kit::ColorPair& field();
const kit::ColorPair& well();
const kit::ColorPair& wellEdge();
const kit::ColorPair& rowFocus();
const kit::ColorPair& keyFill();
const kit::ColorPair& keyEdge();
const kit::ColorPair& keyInk();
const kit::ColorPair& onPrimary();
const kit::ColorPair& primaryShadow();
const kit::ColorPair& primaryKeyFill();
const kit::ColorPair& primaryKeyEdge();
const kit::ColorPair& primaryKeyInk();
const kit::ColorPair& cardShadow();
const kit::ColorPair& goldWash();
const kit::ColorPair& goldChip();
const kit::ColorPair& goldChipEdge();
const kit::ColorPair& connected();
const kit::ColorPair& connectedInk();

// The border of a hovered text field (not one of the thirty).
const kit::ColorPair& fieldHoverEdge();

struct Named {
    const char* name;
    const kit::ColorPair& (*pair)();
};
// The thirty, in declaration order.
const QList<Named>& all();
}  // namespace OB

}  // namespace ob
