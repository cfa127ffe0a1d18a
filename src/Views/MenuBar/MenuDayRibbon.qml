import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Today at a glance: a block per meeting and open scheduled task, the past
// dimmed, a marker at now, and the hour labels with the current time at its place.
Column {
    id: ribbon
    objectName: "dayRibbon"
    required property var model
    readonly property real trackWidth: width - 32
    spacing: 5
    bottomPadding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: model.ribbonSummary

    Item {
        x: 16
        width: ribbon.trackWidth
        height: 10
        Rectangle { anchors.fill: parent; radius: 3; color: V8.lineSoft; antialiasing: true }
        Repeater {
            model: ribbon.model.ribbonBlocks
            Rectangle {
                id: block
                required property menuRibbonBlock modelData
                x: ribbon.trackWidth * modelData.x + 0.5
                width: Math.max(3, ribbon.trackWidth * modelData.w - 1)
                height: 10
                radius: 2
                color: MenuTone.pick(modelData.bar)
                opacity: modelData.dimmed ? 0.4 : 1
                antialiasing: true
                Behavior on x { MotionSpring { curve: V8.motion.glide } }
                Behavior on width { MotionSpring { curve: V8.motion.glide } }
                HoverHandler { id: tip }
                QQC2.ToolTip.visible: tip.hovered
                QQC2.ToolTip.text: modelData.tip
                QQC2.ToolTip.delay: 500
            }
        }
        Rectangle {
            objectName: "ribbonNow"
            visible: ribbon.model.ribbonShowsNow
            x: ribbon.trackWidth * ribbon.model.ribbonNow - 1
            y: -2
            width: 2
            height: 14
            color: V8.accent
        }
    }
    Item {
        x: 16
        width: ribbon.trackWidth
        height: 13
        Repeater {
            model: ribbon.model.ribbonLabels(ribbon.trackWidth)
            Text {
                required property menuRibbonLabel modelData
                x: modelData.x
                width: modelData.width
                horizontalAlignment: modelData.align === Qt.AlignLeft ? Text.AlignLeft
                                   : modelData.align === Qt.AlignRight ? Text.AlignRight : Text.AlignHCenter
                textFormat: Text.PlainText
                text: modelData.text
                font: Fonts.ui(10, modelData.isNow ? Font.DemiBold : Font.Normal)
                color: modelData.isNow ? V8.accent : V8.ink3
            }
        }
    }
}
