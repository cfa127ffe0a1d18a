import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// "Another time" at the end of a work hold's time line (AnotherTimeButton): a
// small gold capsule whose arrows turn while the assistant looks for another
// free time for the proposal, disabled meanwhile.
KitButton {
    id: control

    property string actionId
    readonly property bool busy: Store.assistant.retiming.indexOf(actionId) >= 0

    objectName: "anotherTime"
    text: "Another time"
    enabled: !busy
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 4
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: "Suggest another free time for this"

    contentItem: Item {
        implicitWidth: row.implicitWidth + 14
        implicitHeight: row.implicitHeight + 4
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.alpha(GK.goldText, 0.1)
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            LucideIcon {
                id: arrows
                anchors.verticalCenter: parent.verticalCenter
                name: "refresh-cw"
                size: 10
                color: GK.goldText
                RotationAnimator on rotation {
                    running: control.busy
                    from: 0
                    to: 360
                    duration: 800
                    loops: Animation.Infinite
                }
                Connections {
                    target: control
                    function onBusyChanged() { if (!control.busy) settle.start() }
                }
                NumberAnimation { id: settle; target: arrows; property: "rotation"; to: 0; duration: 250 }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Another time"
                textFormat: Text.PlainText
                font: Fonts.ui(11.5, Font.Medium)
                color: GK.goldText
            }
        }
    }
    background: null
}
