import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The join button in an event card's top trailing corner: the camera symbol,
// and on tall day cards "Join" and the meeting service's short name, on a dark
// capsule. It comes in scaling up from its corner on the bouncy spring and
// leaves with a quick fade (a plain fade both ways with reduce motion).
Item {
    id: root

    required property var event
    property bool shown: false
    property bool iconOnly: true
    // The capsule's height: 18 with the symbol alone, 24 with the label.
    property real pillHeight: iconOnly ? 18 : 24

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    width: implicitWidth
    height: implicitHeight
    visible: opacity > 0
    opacity: shown ? 1 : 0
    scale: shown || Motion.reduceMotion ? 1 : 0.6
    transformOrigin: Item.TopRight

    Behavior on opacity {
        NumberAnimation { duration: root.shown ? 200 : 120; easing.type: Easing.OutCubic }
    }
    Behavior on scale {
        enabled: root.shown
        MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale }
    }

    GKScaleStyle {
        id: button
        objectName: "joinButton"
        pressScale: 0.9
        focusRadius: height / 2
        Accessible.name: root.iconOnly ? "Join meeting" : label.text
        onClicked: Cards.join(root.event)

        contentItem: Rectangle {
            implicitWidth: row.implicitWidth + 2 * (root.iconOnly ? 6 : 9)
            implicitHeight: root.pillHeight
            radius: height / 2
            color: V8.button
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 4
                LucideIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "video"
                    size: 10
                    color: V8.onButton
                }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.iconOnly
                    text: Cards.joinText(root.event)
                    font: Fonts.ui(11, Font.DemiBold)
                    color: V8.onButton
                }
            }
        }

        HoverHandler { id: hover }
        QQC2.ToolTip.visible: hover.hovered
        QQC2.ToolTip.delay: 600
        QQC2.ToolTip.text: Cards.joinHelp(root.event)
    }
}
