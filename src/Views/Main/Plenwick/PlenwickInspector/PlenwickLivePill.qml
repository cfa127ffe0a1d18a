import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's state in the column's header (PlenwickLivePill): a dot and
// "Listening", "Paused" or "Offline", or a shimmering "Thinking" while a chat
// turn runs, on a soft capsule; its tooltip says what it watches.
Rectangle {
    id: pill

    readonly property sideLivePill state: side.livePill
    readonly property bool sending: Store.assistant.chat.isSending
    readonly property color dotColor: state.dot === LiveDot.Accent ? V8.accent
                                    : state.dot === LiveDot.Sage ? V8.sage.bar
                                    : state.dot === LiveDot.Sand ? V8.sand.bar : V8.ink3

    objectName: "livePill"
    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 2
    radius: height / 2
    color: V8.lineSoft
    Accessible.role: Accessible.StaticText
    Accessible.name: state.subtitle

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: pill.dotColor
            Behavior on color { ColorAnimation { duration: 300 } }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: pill.sending ? thinking.implicitWidth : label.implicitWidth
            height: label.implicitHeight
            Behavior on width { MotionSpring { curve: V8.motion.glide } }
            Text {
                id: label
                objectName: "livePillLabel"
                text: pill.state.label
                textFormat: Text.PlainText
                font: Fonts.ui(11, Font.Medium)
                color: V8.ink3
                opacity: pill.sending ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
            ShimmerText {
                id: thinking
                text: "Thinking"
                size: 11
                font: Fonts.ui(11, Font.Medium)
                color: Theme.ink3
                light: Qt.alpha(Theme.ink, 0.9)
                period: 1.3
                rest: 0
                opacity: pill.sending ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
    }

    HoverHandler { id: hover }
    QQC2.ToolTip.visible: hover.hovered
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: state.subtitle

    SideColumnState {
        id: side
        store: Store
    }
}
