#pragma once

// The five shadow levels of raised surfaces. Each level casts two shadows: a
// tight one that outlines the surface and a wide ambient one under it.

#include <QColor>

#include <optional>

namespace kit {

enum class Elevation { e0 = 0, e1 = 1, e2 = 2, e3 = 3, e4 = 4 };

namespace Elevations {

// The level of a raw value 0…4; none for anything else.
std::optional<Elevation> fromRaw(int raw);

// The light appearance's shadow colour, #0B1A14.
const QColor& shade();

struct Shadow {
    QColor color;        // with its opacity
    double radius = 0;   // blur radius, points
    double offsetY = 0;  // points, positive moves it down
    bool operator==(const Shadow&) const = default;
};

struct Shadows {
    Shadow tight;
    Shadow ambient;
};

// The two shadows of a level in the light or the dark appearance: the dark one is
// black, its tight shadow three quarters as strong and its ambient one stronger
// and tighter (opacity × 0.75 × 1.4, radius × 0.85).
Shadows shadows(Elevation level, bool dark);

}  // namespace Elevations

}  // namespace kit
