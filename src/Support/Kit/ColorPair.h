#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QStringView>

namespace kit {

// A colour with a light and a dark value. Views pick one each time they draw
// (see KitAppearance), so a change of appearance recolours without rebuilding.
struct ColorPair {
    QColor light;
    QColor dark;

    // The same colour in both appearances.
    static ColorPair plain(const QColor& c) { return {c, c}; }

    const QColor& resolve(bool isDark) const { return isDark ? dark : light; }
    bool isPlain() const { return light == dark; }

    bool operator==(const ColorPair&) const = default;
};

size_t qHash(const ColorPair& pair, size_t seed = 0);

// An opaque colour from a six-digit hex text (Color::fromHex), with an opacity.
QColor hex(QStringView text, double opacity = 1.0);
// Black or white at an opacity.
QColor black(double opacity = 1.0);
QColor white(double opacity = 1.0);
// A pair from a light and a dark hex text (or colour), and one hex text for both.
ColorPair hexPair(QStringView light, QStringView dark);
ColorPair hexPair(QStringView light, const QColor& dark);
ColorPair hexSame(QStringView both);

}  // namespace kit
