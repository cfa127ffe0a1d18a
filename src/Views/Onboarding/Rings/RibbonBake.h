#pragma once

// The ribbon behind the first-run screens where the halftone field cannot run:
// a stippled arc of colour near the bottom of the window, baked pixel by pixel
// off the main thread for one size, appearance and display scale.

#include <QImage>
#include <QSizeF>

#include <array>
#include <optional>

namespace ob::Rings {

struct Palette {
    using RGB = std::array<float, 3>;
    RGB bg;
    RGB ink;
    RGB accent;
    static const Palette& light();
    static const Palette& dark();
};

struct Params {
    double centerY = -0.95;  // the ring's centre above the bottom edge, in image heights
    float radialScale = 9;
    float ringRadius = 10;
    double startAngle = 124;  // degrees; the arc runs 68 degrees clockwise from here
    float cellSize = 1;       // pixels per stipple cell
    float seed = 11;
};

struct Baked {
    QImage image;
    double scale = 1;
};

// The ribbon for a view of `width` × `height` points at `scale`; none when the
// image cannot be made (a size that is not finite or too large).
std::optional<Baked> bakeRibbon(double width, double height, double scale, const Palette& palette,
                                const Params& params);

// The arc's hash of a stipple cell (0 to 1) and its smooth value noise.
float cellHash(float a, float b, float seed);
float valueNoise(float radial, float angular, float seed);

// The extra turn of the ribbon for the backdrop's sweep, degrees (positive
// turns clockwise on screen); none with reduce motion.
double sweepRotation(double sweep, bool reduceMotion);
// The sway: ±2.4 degrees about the ring's centre, 9 s each way.
inline constexpr double kSwayDegrees = 2.4;
inline constexpr double kSwaySeconds = 9.0;
inline constexpr double kSwayRestSeconds = 1.2;
// The ring's centre as a unit point of the view, which both turns keep fixed.
inline constexpr double kAnchorX = 0.5;
inline constexpr double kAnchorY = 1.95;
// A re-bake waits this long, so a live resize bakes once when it pauses.
inline constexpr int kRebakeDelayMs = 180;

}  // namespace ob::Rings
