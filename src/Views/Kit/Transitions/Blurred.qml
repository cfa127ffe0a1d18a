import QtQuick
import Plenwick.Kit

// Content blurred by `radius` and drawn at its opacity: the pair callers animate
// between for blur-and-fade entrances and exits (for example radius 6, opacity 0
// to radius 0, opacity 1). Sharp at radius 0, with no offscreen layer.
KitEffectFrame {
    property real radius: 0
    blur: radius
}
