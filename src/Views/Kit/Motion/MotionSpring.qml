import QtQuick
import Plenwick.Kit

// A SpringAnimation that moves as a named spring: `curve` is one of Motion.*,
// V8.motion.* or GK.*. Set `epsilon` by what moves: Motion.epsilonScale for scale
// and opacity, Motion.epsilonPixels (the default) for positions and sizes.
SpringAnimation {
    property var curve: Motion.snappy

    spring: curve.spring
    damping: curve.damping
    mass: curve.mass
    epsilon: Motion.epsilonPixels
}
