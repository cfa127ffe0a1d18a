import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One entry of "Later": an event or a scheduled task with its colour bar, time
// and calendar, and Join once a meeting with a link is less than 15 minutes away.
// A click opens the event in its web calendar or selects the task.
MenuRowChrome {
    id: row
    objectName: "laterRow"
    required property var line
    required property var model

    readonly property bool isEvent: line.kind === "event"
    width: parent ? parent.width : 360
    Accessible.role: Accessible.ListItem
    Accessible.name: line.title

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: row.isEvent ? Store.selection.openInGoogleCalendar(row.line.item) : row.model.selectTask(row.line.item)
    }
    TapHandler {
        enabled: row.isEvent
        acceptedButtons: Qt.RightButton
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: (point) => row.popupMenu(point.position.x, point.position.y)
    }

    Row {
        width: parent.width
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 28
            radius: 2
            color: MenuTone.pick(row.line.bar)
        }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 13 - (join.active ? join.implicitWidth + 10 : 0)
            title: row.line.title
            meta: row.line.meta
            fullTitle: row.line.fullTitle ?? ""
        }
        // Made only for a meeting about to start: most rows never show it.
        Loader {
            id: join
            anchors.verticalCenter: parent.verticalCenter
            active: row.line.join === true
            visible: active
            sourceComponent: MenuTextAction {
                objectName: "laterJoin"
                text: "Join"
                weight: Font.DemiBold
                help: row.line.joinHelp ?? ""
                Accessible.name: "Join " + (row.line.fullTitle ?? "")
                onClicked: row.model.join(row.line.item)
            }
        }
    }

    // Made the first time it is asked for.
    Loader {
        id: menuLoader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            KitMenu {
                objectName: "laterMenu"
                KitMenuItem { text: "Join meeting"; visible: row.line.hasLink ?? false; onTriggered: row.model.join(row.line.item) }
                KitMenuItem { text: "Open in " + (row.line.webName ?? ""); onTriggered: Store.selection.openInGoogleCalendar(row.line.item) }
                KitMenuItem { text: "Copy meeting link"; visible: row.line.hasLink ?? false; onTriggered: row.model.copyLink(row.line.item) }
            }
        }
    }
    function popupMenu(x, y) {
        menuLoader.active = true
        menuLoader.item.popup(x, y)
    }
}
