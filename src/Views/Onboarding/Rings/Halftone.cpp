/*
 * Works out the colour of one pixel of an animated halftone field on the CPU, and the state that
 * moves it. halftoneUniforms gathers size, clock, colours and grid into one value; dotAt turns
 * that value and a pixel into an intensity, a dot radius and a distance, and halftoneFragment
 * makes a premultiplied colour of them. halftoneDotRadius goes through the same dotAt, so the
 * radius it reports is the one drawn. HalftoneMotion keeps the clock and the smoothed positions
 * between frames; its targets must be set before the first frame, which jumps to them.
 */
#include "Views/Onboarding/Rings/Halftone.h"

#include <algorithm>
#include <cmath>

namespace ob {

namespace {

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator*(V2 a, V2 b) { return {a.x * b.x, a.y * b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float fract(float v) { return v - std::floor(v); }
V2 fract(V2 v) { return {fract(v.x), fract(v.y)}; }
V2 floor2(V2 v) { return {std::floor(v.x), std::floor(v.y)}; }
float mix(float a, float b, float s) { return a + (b - a) * s; }
float smoothstep(float e0, float e1, float v) {
    const float s = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return s * s * (3 - 2 * s);
}

// The fraction is taken with floor, so negative lattice points also land in 0 to 1; dotAt reaches
// them as its second noise coordinate falls with time.
float hash21(V2 q) {
    q = fract(q * V2{123.34f, 456.21f});
    const float d = dot(q, q + V2{45.32f, 45.32f});
    q = q + V2{d, d};
    return fract(q.x * q.y);
}

float noise(V2 q) {
    const V2 i = floor2(q);
    const V2 g = fract(q);
    // These weights have zero slope at 0 and 1, so neighbouring lattice squares join without a
    // crease.
    const V2 u{g.x * g.x * (3 - 2 * g.x), g.y * g.y * (3 - 2 * g.y)};
    const float a = hash21(i);
    const float b = hash21(i + V2{1, 0});
    const float c = hash21(i + V2{0, 1});
    const float d = hash21(i + V2{1, 1});
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

std::array<float, 4> rgba(const QColor& c) { return {float(c.redF()), float(c.greenF()), float(c.blueF()), 1.0f}; }

// What the fragment function works out for one pixel.
struct Dot {
    float v = 0;       // intensity after the quiet zones
    float radius = 0;  // pixels
    float distance = 0;
};

Dot dotAt(const HalftoneUniforms& u, QPointF fp) {
    const V2 f{float(fp.x()), float(fp.y())};
    const float h = u.height;
    const float aspect = u.width / h;
    // Intensity and radius depend on the cell's centre alone, so all pixels of a cell agree on one
    // dot. With a pitch of 24, pixel (30.5, 10.5) falls in cell (1, 0), whose centre is (36, 12),
    // about 5.7 away.
    const V2 cell = floor2(V2{f.x / u.pitch, f.y / u.pitch});
    const V2 ctr = (cell + V2{0.5f, 0.5f}) * u.pitch;
    // Both axes are now in image heights, with y growing upwards; x below is a share of the width
    // instead.
    const V2 c{ctr.x / h, (h - ctr.y) / h};
    const float x = c.x / aspect;
    const float t = u.time + 1.4f * u.step;

    const float centre =
        0.12f + 0.62f * x + 0.10f * std::sin(4.2f * x + 0.55f * t) + 0.04f * std::sin(9.0f * x - 0.8f * t);
    // Stays between 0.12 and 0.22, so the division below never meets 0.
    const float width = 0.17f + 0.05f * std::sin(0.45f * t + 2.0f * x);
    const float d = (c.y - centre) / width;
    const float crest = std::exp(-1.3f * d * d);
    const float ripple = 0.5f + 0.5f * std::sin(11.0f * x - 2.2f * t + 1.5f * d);
    const float drift = noise(c * 3.2f + V2{0.12f * t, -0.08f * t});
    float v = crest * mix(0.55f, 1.0f, ripple) * mix(0.8f, 1.1f, drift);

    const float l = u.layout;
    const float edge = smoothstep(0, 0.06f, x) * (1 - smoothstep(0.94f, 1.0f, x));
    // The aspect turns a share of the width back into heights, which keeps this quiet zone round
    // in a window of any shape.
    const V2 m{(x - mix(0.5f, 0.25f, l)) * aspect, c.y - mix(0.62f, 0.55f, l)};
    const float words = mix(0.3f, 1.0f, smoothstep(mix(0.12f, 0.2f, l), mix(0.5f, 0.42f, l), std::sqrt(dot(m, m))));
    const float centred = mix(0.22f, 1.0f, smoothstep(0.3f, 0.62f, std::abs(x - 0.5f) * aspect));
    const float split = mix(0.18f, 1.0f, smoothstep(0.24f, 0.36f, std::abs(x - 0.25f) * aspect));
    const float side = mix(centred, split, l);
    const float footer = smoothstep(0.08f, 0.2f, c.y);
    v = v * edge * words * side * footer;

    const float base = 0.45f * u.scale * footer;
    Dot out;
    out.v = v;
    // At scale 2 and pitch 24 the radius runs from 0.9 to 7.92 pixels, short of the 12 at which
    // neighbours would touch. The clamp holds that limit, as drift can lift v to 1.1.
    out.radius = mix(base, 0.33f * u.pitch, std::clamp(v, 0.0f, 1.0f));
    const V2 off{f.x - ctr.x, f.y - ctr.y};
    out.distance = std::sqrt(dot(off, off));
    return out;
}

}  // namespace

std::array<float, 16> HalftoneUniforms::packed() const {
    return {width,     height,    time,      pitch,     ink[0], ink[1],   ink[2], ink[3],
            accent[0], accent[1], accent[2], accent[3], step,   strength, scale,  layout};
}

HalftoneUniforms halftoneUniforms(QSizeF pixels, float time, float step, float layout, bool dark,
                                  std::optional<double> scale) {
    HalftoneUniforms u;
    u.width = float(pixels.width());
    u.height = float(pixels.height());
    u.time = time;
    u.scale = float(scale.value_or(2.0));
    u.pitch = float(kHalftonePitchPoints) * u.scale;
    u.ink = rgba(dark ? QColor(0x6B, 0x71, 0x7D) : QColor(0x9A, 0xA1, 0xAE));
    u.accent = rgba(dark ? QColor(0x93, 0xB3, 0xE0) : QColor(0x1F, 0x3B, 0x63));
    u.step = step;
    u.strength = dark ? 0.6f : 0.42f;
    u.layout = layout;
    return u;
}

void HalftoneMotion::frame(double now, bool paused) {
    // A first frame, or one after a pause, has no earlier time and steps by 0. A gap of 2 s counts
    // as 0.05, which makes k 0.16, so a stall doesn't make the field leap.
    const double dt = m_last ? std::clamp(now - *m_last, 0.0, kHalftoneMaxFrameStep) : 0.0;
    m_last = now;
    if (!paused) m_clock += float(dt);
    if (!m_seeded) {
        m_progress = m_target;
        m_layout = m_layoutTarget;
        m_seeded = true;
    }
    const float k = float(std::min(3.2 * dt, 1.0));
    m_progress += k * (m_target - m_progress);
    m_layout += k * (m_layoutTarget - m_layout);
    if (paused) {
        m_progress = m_target;
        m_layout = m_layoutTarget;
        // Forgetting the time keeps the length of the pause out of the next step.
        m_last.reset();
    }
}

float halftoneDotRadius(const HalftoneUniforms& u, QPointF f) { return dotAt(u, f).radius; }

std::array<float, 4> halftoneFragment(const HalftoneUniforms& u, QPointF f) {
    const Dot dot = dotAt(u, f);
    // The rim is 1.5 pixels wide, with half cover exactly at the radius.
    const float cover = 1 - smoothstep(dot.radius - 0.75f, dot.radius + 0.75f, dot.distance);
    if (cover <= 0) return {0, 0, 0, 0};
    const float s = smoothstep(0.25f, 0.9f, dot.v);
    const float a = cover * u.strength * mix(0.45f, 1.0f, smoothstep(0.0f, 0.6f, dot.v));
    return {mix(u.ink[0], u.accent[0], s) * a, mix(u.ink[1], u.accent[1], s) * a, mix(u.ink[2], u.accent[2], s) * a, a};
}

}  // namespace ob
