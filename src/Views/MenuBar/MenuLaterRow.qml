import QtQuick
import QtQuick.Controls
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One row of "Later": an event or a scheduled task with its colour bar, or a
// free gap offering to book a task that fits or to plan one.
Item {
    id: row
    required property var line
    required property var model
    signal plan(var line)

    readonly property bool free: line.kind === "free"
    implicitHeight: content.implicitHeight + 14
    width: parent ? parent.width : 360
    Accessible.name: free ? line.spoken : line.title

    Rectangle {
        x: 10
        width: row.width - 20
        height: row.height
        radius: 8
        color: hover.hovered && !row.free ? V8.hover : "transparent"
        Behavior on color { ColorAnimation { duration: 140 } }
    }
    HoverHandler { id: hover }
    TapHandler {
        enabled: !row.free
        onTapped: row.line.kind === "task" ? row.model.selectTask(row.line.item)
                                            : Store.selection.openInGoogleCalendar(row.line.item)
    }
    TapHandler {
        enabled: row.line.kind === "event"
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    Row {
        id: content
        x: 16
        y: 7
        width: row.width - 32
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3; height: 28; radius: 2
            color: row.free ? V8.line : MenuTone.pick(row.line.bar)
        }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 13 - (action.visible ? action.implicitWidth + 10 : 0)
            title: row.line.title
            meta: row.line.meta
            fullTitle: row.line.fullTitle ?? ""
        }
        MenuTextAction {
            id: action
            objectName: row.free ? "freeAction" : "laterJoin"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.free || row.line.join
            text: row.free ? row.line.action : "Join"
            weight: row.free ? Font.Medium : Font.DemiBold
            help: (row.free ? row.line.help : row.line.joinHelp) ?? ""
            onClicked: {
                if (!row.free) row.model.join(row.line.item)
                else if (row.line.fit !== undefined) row.model.book(row.line.key)
                else row.plan(row.line)
            }
        }
    }

    Menu {
        id: menu
        MenuItem { text: "Join meeting"; visible: row.line.hasLink ?? false; height: visible ? implicitHeight : 0; onTriggered: row.model.join(row.line.item) }
        MenuItem { text: "Open in " + (row.line.webName ?? ""); onTriggered: Store.selection.openInGoogleCalendar(row.line.item) }
        MenuItem { text: "Copy meeting link"; visible: row.line.hasLink ?? false; height: visible ? implicitHeight : 0; onTriggered: row.model.copyLink(row.line.item) }
    }
}
