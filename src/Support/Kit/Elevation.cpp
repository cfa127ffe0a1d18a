/*
 * Turns an elevation level into two ready-to-draw shadows. The table holds the light values, and
 * shadows() scales them for the dark appearance, so a level is tuned in one place.
 */
#include "Support/Kit/Elevation.h"

#include "Support/Kit/ColorPair.h"

namespace kit::Elevations {

namespace {

struct Base {
    double tightOpacity, tightRadius, tightOffset;
    double ambientOpacity, ambientRadius, ambientOffset;
};

Base base(Elevation level) {
    switch (level) {
    case Elevation::e0: return {0, 0, 0, 0, 0, 0};
    case Elevation::e1: return {0.05, 1, 0.5, 0.07, 6, 2};
    case Elevation::e2: return {0.05, 1.5, 1, 0.06, 14, 4};
    case Elevation::e3: return {0.07, 2, 1, 0.13, 26, 10};
    case Elevation::e4: return {0.09, 3, 2, 0.20, 38, 18};
    }
    // Reached only by a value outside the enumerators; e0 has its own case, so the recursion ends
    // there.
    return base(Elevation::e0);
}

QColor at(QColor c, double opacity) {
    c.setAlphaF(float(opacity));
    return c;
}

}  // namespace

std::optional<Elevation> fromRaw(int raw) {
    // The cast below does no check of its own, so the range must match the enumerators.
    if (raw < 0 || raw > 4) return std::nullopt;
    return Elevation(raw);
}

const QColor& shade() {
    static const QColor c = hex(u"#0B1A14");
    return c;
}

Shadows shadows(Elevation level, bool dark) {
    const Base b = base(level);
    const QColor colour = dark ? QColor(Qt::black) : shade();
    const double k = dark ? 0.75 : 1.0;
    Shadows s;
    s.tight = {at(colour, b.tightOpacity * k), b.tightRadius, b.tightOffset};
    // For example, e4 in dark gets opacity 0.20 × 0.75 × 1.4 = 0.21 and radius 38 × 0.85 = 32.3.
    s.ambient = {at(colour, b.ambientOpacity * k * (dark ? 1.4 : 1.0)), b.ambientRadius * (dark ? 0.85 : 1.0),
                 b.ambientOffset};
    return s;
}

}  // namespace kit::Elevations
