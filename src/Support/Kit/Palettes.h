#pragma once

// Colours derived from calendar colours and from people's names.

#include "Support/Kit/ColorPair.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace kit {

// An sRGB colour as three channels 0…1.
struct RGB {
    double red = 0;
    double green = 0;
    double blue = 0;

    // Spaces and tabs trimmed, one leading "#" dropped, at most six characters
    // read, and only hex digits accepted; anything else reads as #4285F4. A short
    // text is a number, not a short form: "fff" is 0x000FFF.
    static RGB fromHex(QStringView text);
    // "#RRGGBB", each channel rounded to the nearest byte (halves away from zero).
    QString hex() const;
    // Relative luminance (WCAG 2.0).
    double luminance() const;
    // Each channel moved toward `target` by the fraction t.
    RGB mixed(const RGB& target, double t) const;
    // The colour as drawn: through its hex text, so 8 bits a channel.
    QColor color() const;
};

// The colours of one calendar's cards and marks.
struct EventPalette {
    ColorPair bar;
    ColorPair fill;
    ColorPair title;
    ColorPair time;
    ColorPair solid;
    ColorPair ink;
    ColorPair inkSoft;
    ColorPair chip;

    bool operator==(const EventPalette&) const = default;

    // The palette of a calendar colour; pure (callers cache it).
    static EventPalette derived(QStringView hex);
    // For a calendar without a palette of its own.
    static const EventPalette& blue();
    // For tasks placed on the calendar.
    static const EventPalette& task();
    // Contrast ink for light base colours.
    static QColor darkInk();
};

size_t qHash(const EventPalette& palette, size_t seed = 0);

namespace GoogleCalendarColors {
// The current form of an older calendar colour; any other text unchanged.
QString current(const QString& hex);
}  // namespace GoogleCalendarColors

namespace AvatarPalette {
const std::array<QColor, 6>& colors();
// 32-bit FNV-1a of the UTF-8 bytes.
uint32_t hash(QByteArrayView bytes);
// Index into colors() of a lower-cased name or address.
int index(QStringView text);
QColor color(QStringView text);
}  // namespace AvatarPalette

}  // namespace kit
