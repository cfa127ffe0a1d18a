import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The grey caption saying where a task came from (TaskSourceLabel): an icon
// and "Linear", "GitHub · app", "Slack · #design", "Fireflies" or "Yours" on
// one line, with the detail as its tooltip.
Item {
    id: label

    required property var task
    readonly property var source: TaskListKit.sourceLabel(task)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    clip: true

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, label.width > 0 ? label.width : implicitWidth)
        spacing: 6
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: label.source.icon
            size: 13
            color: V8.ink3
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, (label.width > 0 ? label.width : implicitWidth + 19) - 19)
            text: label.source.text
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    HoverHandler { id: pointer }
    QQC2.ToolTip.text: source.help
    QQC2.ToolTip.visible: pointer.hovered && source.help !== ""
    QQC2.ToolTip.delay: 600
}
