import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The trailing slot of a connect tile or tool row (ProviderTile, ToolRow):
// "Connected" (growing in from 80 %), Cancel with pulsing dots while the
// browser waits, or Connect, each fading in and out; the slot's hover text
// says what a click does. Both buttons run the row's tap, which ignores a
// Cancel that comes within 0.8 s of the row turning busy.
Item {
    id: root

    required property ConnectRowState row

    implicitWidth: Math.max(connectButton.visible ? connectButton.implicitWidth : 0,
                            cancelButton.visible ? cancelButton.implicitWidth : 0,
                            connectedLabel.visible ? connectedLabel.implicitWidth : 0)
    implicitHeight: 30
    QQC2.ToolTip.text: root.row.help
    QQC2.ToolTip.visible: hover.hovered
    QQC2.ToolTip.delay: 600
    HoverHandler { id: hover }

    OBConnectedLabel {
        id: connectedLabel
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Connected")
        readonly property bool on: root.row.connected
        visible: opacity > 0
        opacity: on ? 1 : 0
        scale: on ? 1 : 0.8
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
        Behavior on scale { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }
    }
    OBGhostStyle {
        id: cancelButton
        objectName: "tileCancel"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool on: root.row.busy && !root.row.connected
        visible: opacity > 0
        enabled: on
        opacity: on ? 1 : 0
        styleHeight: 30
        text: qsTr("Cancel")
        Accessible.name: root.row.accessibleName
        onClicked: root.row.tap()
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
        contentItem: Row {
            spacing: 7
            PulseDots {
                anchors.verticalCenter: parent.verticalCenter
                active: cancelButton.on
                color: OB.ink2
                dot: 4
                period: 1.05
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: cancelButton.text
                font: cancelButton.font
                color: OB.ink
            }
        }
    }
    OBGhostStyle {
        id: connectButton
        objectName: "tileConnect"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool on: !root.row.busy && !root.row.connected
        visible: opacity > 0
        enabled: on
        opacity: on ? 1 : 0
        styleHeight: 30
        text: qsTr("Connect")
        Accessible.name: root.row.accessibleName
        onClicked: root.row.tap()
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
    }
}
