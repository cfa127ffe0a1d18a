import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// A small capsule with the cards' text scale, shown for 1.5 s after each zoom.
Rectangle {
    id: indicator

    readonly property real scaleValue: Store.settings.eventTextScale
    property bool shown: false

    width: row.implicitWidth + 20
    height: 24
    radius: 12
    color: Theme.chipBG
    border.color: Theme.hairline
    border.width: 1
    enabled: false

    opacity: shown ? 1 : 0
    transform: Translate { x: indicator.shown || Motion.reduceMotion ? 0 : 6 }
    Behavior on opacity { NumberAnimation { duration: indicator.shown ? 150 : 350; easing.type: Easing.OutQuad } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Aa"
            font: Fonts.ui(10.5, Font.DemiBold)
            color: Theme.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: TimeGrid.zoomLabel(indicator.scaleValue)
            font: Fonts.ui(11.5, Font.DemiBold, Fonts.Monospaced)
            color: Theme.textPrimary
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Repeater {
                model: TimeGrid.zoomSteps()
                Rectangle {
                    required property real modelData
                    readonly property var look: TimeGrid.zoomStep(modelData, indicator.scaleValue)
                    anchors.verticalCenter: parent.verticalCenter
                    width: look.width
                    height: look.height
                    radius: width / 2
                    color: look.kind === ZoomStepKind.Current ? Theme.accent
                         : look.kind === ZoomStepKind.Normal ? Theme.textTertiary : Theme.hairline
                    Behavior on width { MotionSpring { curve: Motion.snappy } }
                }
            }
        }
    }

    Timer {
        id: hide
        interval: 1500
        onTriggered: indicator.shown = false
    }
    Connections {
        target: Store.navigation
        function onEventTextZoomPulseChanged() {
            indicator.shown = true
            hide.restart()
        }
    }
}
