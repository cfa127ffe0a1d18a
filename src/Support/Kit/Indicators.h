#pragma once

// The looks of the continuous indicators (pulse dots, sync shuttle, breathing) as
// functions of the clock. Every frame is computed from the time alone, so an
// indicator that resumes is in phase with the wall clock, and two indicators of
// the same period move in step.

#include <QtGlobal>

namespace kit::Indicators {

// Seconds since 1 January 2001 UTC of a time given in milliseconds since the Unix epoch.
double referenceSeconds(qint64 msecsSinceEpoch);

// The fastest the indicators redraw: 30 frames a second.
inline constexpr int kFrameIntervalMs = 33;

struct Look {
    double scale = 1;
    double opacity = 1;
};

// Dot `index` (0, 1, 2) of the pulse dots at time `t`: a wave travelling left to
// right, each dot 0.18 of a cycle behind the one before; resting dots are at 0.8
// and 0.4. A period that is not positive holds the wave still at the cycle's start.
Look pulseDot(double t, double period, int index, bool active);

// The shuttle's position in its pass, 0…1 (0.5, the middle, while idle).
double shuttlePhase(double t, double period, bool active);

struct Arrow {
    double shift = 0;  // horizontal, points
    double opacity = 1;
};
// An arrow of the sync shuttle at phase `p`: direction +1 travels left to right,
// −1 right to left, `travel` points either side of the centre, fading to 0.15 at
// the ends of a pass.
Arrow shuttleArrow(double phase, double travel, int direction, bool active);

// A breathing view at time `t`: full size and opacity at the ends of each period,
// exactly `minScale` and `minOpacity` at its middle; at rest while not running.
Look breath(double t, double period, bool running, double minScale, double minOpacity);

}  // namespace kit::Indicators
