import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task planned for today: its times, a grey bar (the accent when the
// assistant placed it), its title and where it came from; dimmed once done or
// over. A click opens its details; it drags like a task anywhere else.
TodayItemFrame {
    id: row

    required property todayLine item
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
        TaskDragModifier { task: row.item.task }
    ]

    LucideIcon {
        id: heldMark
        visible: row.item.held
        anchors.verticalCenter: parent.verticalCenter
        name: "sparkles"
        size: 14
        color: V8.accent
    }
    TodayItemTitle {
        objectName: "taskTitle"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, row.titleRoom - (heldMark.visible ? heldMark.width + 8 : 0)))
        text: row.item.title
    }
}
