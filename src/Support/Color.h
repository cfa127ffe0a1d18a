#pragma once

// Colours from the hex texts that calendars and events carry.

#include <QColor>
#include <QStringView>

namespace Color {

// An opaque sRGB colour from six hex digits ("#1A2B3C", white space around it
// and one leading "#" ignored). Any other length, or any character that is not
// a hex digit, gives the fallback colour (0.4, 0.5, 0.9). Never fails.
QColor fromHex(QStringView hex);

}  // namespace Color
