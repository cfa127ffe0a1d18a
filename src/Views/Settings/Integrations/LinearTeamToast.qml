import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The reminder at the foot of the settings window to finish a new Linear
// workspace's setup, shown while the store names it and another page shows:
// "Set up" goes to the Linear page, the cross drops the reminder. It comes in
// from the bottom on the landing spring.
Item {
    id: root

    readonly property LinearTeamToastModel model: toast

    LinearTeamToastModel {
        id: toast
        store: Store
    }

    implicitHeight: card.height

    Rectangle {
        id: card
        objectName: "linearToast"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(560, root.width)
        height: row.implicitHeight + 20
        radius: 12
        color: V8.raised
        border.width: 1
        border.color: V8.line
        visible: opacity > 0.01
        opacity: toast.shown ? 1 : 0
        y: toast.shown || Motion.reduceMotion ? 0 : 40
        Behavior on opacity { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonOpacity } }
        Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.land } }

        KitShadow { z: -1; radius: 12; blurRadius: 16; offsetY: 6; color: V8.shadow }

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: card.width - 22
            spacing: 12
            SettingsLogoTile { integration: "linear"; size: 30; anchors.verticalCenter: parent.verticalCenter }
            Column {
                width: row.width - 30 - setUp.width - close.width - 48
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "toastTitle"
                    width: parent.width
                    text: toast.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: V8.ink
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    text: "Pick your teams, the columns that count, and what completing does."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                    wrapMode: Text.WordWrap
                }
            }
            SettingsButtonStyle {
                id: setUp
                objectName: "toastSetUp"
                kind: "primary"
                text: "Set up"
                anchors.verticalCenter: parent.verticalCenter
                onClicked: toast.setUp()
            }
            GKScaleStyle {
                id: close
                objectName: "toastClose"
                anchors.verticalCenter: parent.verticalCenter
                pressScale: 0.94
                QQC2.ToolTip.visible: hovered
                QQC2.ToolTip.text: "Dismiss — you can pick teams any time on the Linear page"
                onClicked: toast.dismiss()
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    LucideIcon { anchors.centerIn: parent; name: "x"; size: 13; color: V8.ink3 }
                }
            }
        }
    }
}
