import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One busy stretch on a person's track (BusyBar): a soft grey bar with an
// edge that grows out from its leading edge `delay` seconds after it appears.
Rectangle {
    id: bar

    property real delay: 0
    property real grown: Motion.reduceMotion ? 1 : 0

    radius: 4
    border.width: 1
    border.color: PaletteTokens.busyEdge
    antialiasing: true
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: PaletteTokens.busyFillEnd }
        GradientStop { position: 1; color: PaletteTokens.busyFillStart }
    }
    opacity: Motion.reduceMotion ? 1 : Math.min(1, grown)
    transform: Scale { origin.x: 0; xScale: Motion.reduceMotion ? 1 : Math.max(0.001, bar.grown) }

    CurveAnimation { id: grow; target: bar; propertyName: "grown"; epsilon: Motion.epsilonScale }
    Component.onCompleted: if (!Motion.reduceMotion) grow.run(1, FindTimeText.barSpring, Math.round((delay + 0.08) * 1000))
}
