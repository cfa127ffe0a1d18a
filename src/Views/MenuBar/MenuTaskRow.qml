import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task due today: its source glyph turning into a check, its title and meta.
// Completing draws the tick first and writes to the store 0.38 s later; the
// check ignores clicks until then, so a double click completes once.
Item {
    id: row
    required property var entry
    required property var model

    property bool checking: false
    readonly property bool done: entry.done || checking
    implicitHeight: content.implicitHeight + 14
    width: parent ? parent.width : 360

    Rectangle {
        x: 10
        width: row.width - 20
        height: row.height
        radius: 8
        color: hover.hovered ? V8.hover : "transparent"
        Behavior on color { ColorAnimation { duration: 140 } }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: row.model.selectTask(row.entry.task) }

    Timer {
        id: write
        interval: 380
        onTriggered: {
            row.model.toggleTask(row.entry.key)
            row.checking = false
        }
    }

    function toggle() {
        if (write.running) return
        if (row.entry.done) {
            row.model.toggleTask(row.entry.key)
            return
        }
        row.checking = true
        write.start()
    }

    Row {
        id: content
        x: 16
        y: 7
        width: row.width - 32
        spacing: 10
        Item {
            id: check
            objectName: "taskCheck"
            anchors.verticalCenter: parent.verticalCenter
            width: 14; height: 14
            Accessible.role: Accessible.CheckBox
            Accessible.name: row.done ? "Mark not done" : "Mark done"
            LucideIcon {
                anchors.centerIn: parent
                visible: !hover.hovered && !row.done
                name: row.entry.glyph
                size: 14
                color: V8.ink2
            }
            Rectangle {
                anchors.fill: parent
                visible: hover.hovered || row.done
                radius: 7
                color: row.done ? V8.accent : "transparent"
                border.width: row.done ? 0 : 1.5
                border.color: row.done ? V8.accent : MenuTone.hollow
                LucideIcon { anchors.centerIn: parent; visible: row.done; name: "check"; size: 10; color: V8.onAccent }
            }
            TapHandler { margin: 6; onTapped: row.toggle() }
        }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 24
            title: row.entry.title
            meta: row.entry.meta
            metaTint: row.entry.overdue ? V8.danger : V8.ink3
            done: row.done
        }
    }
}
