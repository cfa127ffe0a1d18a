/*
 * Builds colours and light/dark pairs, with the pair helpers all going through hex().
 */
#include "Support/Kit/ColorPair.h"

#include "Support/Color.h"

namespace kit {

size_t qHash(const ColorPair& pair, size_t seed) {
    // Hashes both colours as 64-bit RGBA values; the order matters, so swapped pairs generally
    // differ.
    return qHashMulti(seed, quint64(pair.light.rgba64()), quint64(pair.dark.rgba64()));
}

QColor hex(QStringView text, double opacity) {
    QColor c = Color::fromHex(text);
    // Replaces the parsed colour's alpha rather than scaling it.
    c.setAlphaF(float(opacity));
    return c;
}

QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

ColorPair hexPair(QStringView light, QStringView dark) { return {hex(light), hex(dark)}; }
ColorPair hexPair(QStringView light, const QColor& dark) { return {hex(light), dark}; }
ColorPair hexSame(QStringView both) { return ColorPair::plain(hex(both)); }

}  // namespace kit
