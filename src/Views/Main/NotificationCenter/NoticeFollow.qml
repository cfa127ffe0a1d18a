import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Moves a property to `value` along `curve` whenever the value changes;
// at once on the first value, and without a curve.
CurveAnimation {
    property real value
    property var curve: null
    property bool started: false
    epsilon: Motion.epsilonPixels
    onValueChanged: {
        if (!started) return
        if (curve) {
            run(value, curve)
        } else {
            stop()
            Properties.write(target, propertyName, value)
        }
    }
    Component.onCompleted: {
        Properties.write(target, propertyName, value)
        started = true
    }
}
