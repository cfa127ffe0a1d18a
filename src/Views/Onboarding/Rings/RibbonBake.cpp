/*
 * Paints a stippled arc into an image, one pixel at a time, and supplies the palettes and hash
 * noise it uses. bakeRibbon first settles the pixel size, then tests each pixel cheaply against
 * the band's rows, angles and radii before computing any noise. What remains gets a density, which
 * a hash turns into a yes or no, and a colour mixed from the palette. The result depends on the
 * arguments alone, with no state kept between calls, so equal arguments give an equal picture.
 */
#include "Views/Onboarding/Rings/RibbonBake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ob::Rings {

namespace {

float fract(float z) { return z - std::floor(z); }
float smooth(float z) {
    z = std::clamp(z, 0.0f, 1.0f);
    return z * z * (3 - 2 * z);
}
Palette::RGB rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

}  // namespace

const Palette& Palette::light() {
    static const Palette p{rgb(242, 244, 247), rgb(152, 160, 174), rgb(47, 79, 127)};
    return p;
}

const Palette& Palette::dark() {
    static const Palette p{rgb(16, 18, 22), rgb(107, 113, 125), rgb(147, 179, 224)};
    return p;
}

// The two coordinates have different factors, so swapping them gives another value. The result is
// at least 0 and below 1.
float cellHash(float a, float b, float seed) {
    const float p = fract(a * 123.34f + seed);
    const float q = fract(b * 456.21f + seed);
    const float d = p * (p + 45.32f) + q * (q + 45.32f);
    return fract((p + d) * (q + d));
}

float valueNoise(float radial, float angular, float seed) {
    const float ir = std::floor(radial), ia = std::floor(angular);
    const float fr = radial - ir, fa = angular - ia;
    // The angular lattice coordinate is always the hash's first argument.
    const float h00 = cellHash(ia, ir, seed);
    const float h10 = cellHash(ia, ir + 1, seed);
    const float h01 = cellHash(ia + 1, ir, seed);
    const float h11 = cellHash(ia + 1, ir + 1, seed);
    const float wr = smooth(fr), wa = smooth(fa);
    const float alongRadial0 = h00 + (h10 - h00) * wr;
    const float alongRadial1 = h01 + (h11 - h01) * wr;
    return alongRadial0 + (alongRadial1 - alongRadial0) * wa;
}

std::optional<Baked> bakeRibbon(double width, double height, double scale, const Palette& palette,
                                const Params& params) {
    // NaN has to be caught here: std::max(1.0, NaN) gives 1, and the size tests below would let it
    // through.
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(scale)) return std::nullopt;
    const double wPixels = std::round(width * scale), hPixels = std::round(height * scale);
    const double W = std::max(1.0, wPixels), H = std::max(1.0, hPixels);
    // The image's own limits (QImage refuses a buffer past 2 GiB).
    if (W > 32767 || H > 32767 || W * H * 4 > double(std::numeric_limits<int>::max())) return std::nullopt;
    const int w = int(W), h = int(H);

    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return std::nullopt;
    // A new QImage holds undefined pixels, and the loops skip most tests' failures without
    // writing, so the clearing must come first.
    image.fill(Qt::transparent);

    const float Wf = float(w), Hf = float(h);
    const float seed = params.seed;
    const float centerY = float(params.centerY);
    const float startAngle = float(params.startAngle);
    constexpr float kDegrees = float(180.0 / std::numbers::pi);

    // No wobble moves a pixel into the band when its distance from the band's
    // centre exceeds this (the band's weight is then 0.02 or less whatever the
    // noise says), so such pixels, and rows that lie wholly beyond it, are skipped
    // before any noise is computed: the picture is the same.
    const float reach = (std::sqrt(0.022f * std::log(1 / 0.02f)) + 0.06f + 1e-3f) / params.radialScale;
    const float inner = params.ringRadius / params.radialScale - reach;
    const float outer = params.ringRadius / params.radialScale + reach;

    for (int j = 0; j < h; ++j) {
        // Rows are stored from the top, but yf counts from the bottom, to the pixel's centre: the
        // last row gives 0.5.
        const float yf = Hf - 1 - float(j) + 0.5f;
        const float v = yf / Hf;
        const float bottomFade = smooth((v - 0.09f) / 0.11f);
        if (bottomFade <= 0) continue;
        const float y = v - centerY;
        if (std::abs(y) > outer) continue;
        uchar* row = image.scanLine(j);
        for (int c = 0; c < w; ++c) {
            // Measured in image heights from the middle, like y, so the ring stays a circle
            // whatever the image's shape.
            const float x = (Wf / Hf) * ((float(c) + 0.5f) / Wf - 0.5f);
            const float theta = std::atan2(y, x) * kDegrees;
            // The share of the arc covered, from left to right: with a start of 124 degrees, 124
            // gives 0, straight up at 90 gives 0.5 and 56 gives 1.
            const float u = (startAngle - theta) / 68.0f;
            if (!(u > -0.02f && u < 1.02f)) continue;
            const float r = std::sqrt(x * x + y * y);
            if (r < inner || r > outer) continue;
            const float wobble = valueNoise(2 * r, 0.05f * theta, seed);
            const float e = params.radialScale * r + 0.12f * (wobble - 0.5f) - params.ringRadius;
            const float g = std::exp(-e * e / 0.022f);
            if (g <= 0.02f) continue;
            const float grain = valueNoise(9 * r, 0.4f * theta, seed);
            const float density =
                0.9f * bottomFade * g * smooth(u / 0.18f) * (1 - smooth((u - 0.72f) / 0.28f)) * (0.75f + 0.25f * grain);
            const float cx = std::floor((float(c) + 0.5f) / params.cellSize);
            const float cy = std::floor(yf / params.cellSize);
            // Density sets how many cells are filled, not how opaque they are: at 0.5, a cell with
            // a hash up to 0.425 is painted and the others stay transparent.
            if (cellHash(cx, cy, seed) > 0.85f * std::min(density, 1.0f)) continue;

            const float k = smooth((u - 0.15f) / 0.75f);
            // The cells that got this far have low hashes, so reusing that hash would bias the
            // shade; the offset of 7 picks another cell's value.
            const float h2 = cellHash(cx + 7, cy + 7, seed);
            const float mixAmount = (1 - 0.35f * k) * (0.55f + 0.35f * h2);
            uchar* px = row + 4 * c;
            for (int ch = 0; ch < 3; ++ch) {
                const float ribbon = palette.accent[ch] + (palette.ink[ch] - palette.accent[ch]) * k;
                const float value = (palette.bg[ch] + (ribbon - palette.bg[ch]) * mixAmount) * 255.0f;
                px[ch] = uchar(std::clamp(value, 0.0f, 255.0f));
            }
            // The colour was already blended with the background, so the pixel is opaque and its
            // bytes need no premultiplying.
            px[3] = 255;
        }
    }
    return Baked{std::move(image), scale};
}

// The turn is 0 at a sweep of 6 and changes sign there: 0 gives 0.48 degrees, 10 gives -0.32.
double sweepRotation(double sweep, bool reduceMotion) { return reduceMotion ? 0.0 : -0.08 * (sweep - 6); }

}  // namespace ob::Rings
