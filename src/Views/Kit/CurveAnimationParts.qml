pragma Singleton
import QtQuick

// The animations a CurveAnimation makes on its first run, shared by all of them,
// so a CurveAnimation that never runs costs no components of its own.
QtObject {
    readonly property Component spring: Component { SpringAnimation {} }
    readonly property Component ease: Component { NumberAnimation { easing.type: Easing.BezierSpline } }
    readonly property Component delay: Component { Timer { repeat: false } }
}
