#pragma once

// The halftone dot field behind the first-run screens: the values its fragment
// shader reads, the smoothing that glides it between positions, and a CPU
// reference of the shader's per-pixel function, against which the GPU's output
// is checked.

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>

namespace ob {

// The shader's inputs (a 64-byte block: sixteen 32-bit floats in this order).
struct HalftoneUniforms {
    float width = 0;  // drawable size in pixels
    float height = 0;
    float time = 0;   // animation clock, seconds
    float pitch = 0;  // grid cell, pixels: 12 points
    std::array<float, 4> ink{};
    std::array<float, 4> accent{};
    float step = 0;  // the smoothed progress
    float strength = 0;
    float scale = 0;   // backing scale factor
    float layout = 0;  // 0 centred to 1 split

    std::array<float, 16> packed() const;
    bool operator==(const HalftoneUniforms&) const = default;
};

// The colours and strength of an appearance, and the grid for a backing scale
// (2 when the view has no window yet).
HalftoneUniforms halftoneUniforms(QSizeF pixels, float time, float step, float layout, bool dark,
                                  std::optional<double> scale);
inline constexpr double kHalftonePitchPoints = 12;

// The field's smoothed state, moved one frame at a time.
class HalftoneMotion {
public:
    // What the field glides to: a step position and 0 (centred) or 1 (split).
    void setTargets(float progress, float layout) {
        m_target = progress;
        m_layoutTarget = layout;
    }
    // One frame at media time `now` (seconds). A paused field stands still at its
    // targets and its clock stops; moving again, the first step is 0.
    void frame(double now, bool paused);

    float target() const { return m_target; }
    float layoutTarget() const { return m_layoutTarget; }
    float progress() const { return m_progress; }
    float layout() const { return m_layout; }
    float clock() const { return m_clock; }
    bool seeded() const { return m_seeded; }

private:
    float m_target = 0;
    float m_layoutTarget = 0;
    float m_progress = 0;
    float m_layout = 0;
    bool m_seeded = false;
    float m_clock = 0;
    std::optional<double> m_last;
};
// The longest step one frame takes, seconds.
inline constexpr double kHalftoneMaxFrameStep = 0.05;

// The fragment function for the pixel whose centre is `f` (pixels, origin top
// left): premultiplied red, green, blue and alpha, each 0 to 1.
std::array<float, 4> halftoneFragment(const HalftoneUniforms& u, QPointF f);
// The dot radius of the cell around `f`, pixels (for checks of the grid).
float halftoneDotRadius(const HalftoneUniforms& u, QPointF f);

}  // namespace ob
