#pragma once

#include <QPainterPath>
#include <QStringList>
#include <QStringView>

// A reader of the SVG path subset the logo data uses: M/m, L/l, C/c and Z/z.
// Other commands are skipped with their numbers; it never fails, unusable input
// just draws less. A command whose numbers run out stops the reading there.
namespace SVGPath {

QPainterPath parse(QStringView data);

// The tokens of the data: command letters and number texts (for tests).
QStringList tokens(QStringView data);
// A number token read in the C locale; anything not wholly a number is 0.
double number(QStringView token);

}  // namespace SVGPath
