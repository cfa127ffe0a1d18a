import QtQuick
import QtQuick.Layouts
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task planned for today: its times, a grey bar (the accent when the
// assistant placed it), its title and where it came from; dimmed once done or
// over. A click opens its details; it drags like a task anywhere else.
TodayItemFrame {
    id: row

    required property var item
    required property TodayModel model

    startText: item.startText
    endText: item.endText
    bar: item.held ? V8.accent : V8.ink3
    meta: item.meta
    past: item.past
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title

    underlay: [
        MouseArea {
            objectName: "taskRowArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.model.revealTask(row.item.taskId)
        },
        TaskDragSource { task: row.item.task }
    ]

    LucideIcon {
        visible: row.item.held
        name: "sparkles"
        size: 14
        color: V8.accent
        Layout.alignment: Qt.AlignVCenter
    }
    TodayItemTitle {
        objectName: "taskTitle"
        text: row.item.title
        Layout.alignment: Qt.AlignVCenter
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
    }
    Item { Layout.fillWidth: true }
}
