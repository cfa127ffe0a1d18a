import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One entry of "Later". An event or a scheduled task shows its colour bar, time
// and calendar, and Join once a meeting with a link is less than 15 minutes
// away; a click opens the event in its web calendar or selects the task. A free
// stretch between two entries shows its length and times, and a button that
// books a task that fits it or plans something there. One row type for both
// keeps the list's rows to one delegate.
MenuRowChrome {
    id: row
    objectName: isFree ? "freeRow" : "laterRow"
    required property menuLaterLine line
    required property var model

    readonly property bool isFree: line.kind === MenuRow.Free
    readonly property bool isEvent: line.kind === MenuRow.Event
    readonly property bool fits: isFree && line.fit !== undefined
    width: parent ? parent.width : 360
    Accessible.role: isFree ? Accessible.NoRole : Accessible.ListItem
    Accessible.name: isFree ? "" : line.title

    implicitHeight: body.implicitHeight + 14

    Row {
        id: body
        x: row.inset
        y: 7
        width: row.width - 2 * row.inset
        spacing: 10
        TapHandler {
            enabled: !row.isFree
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: row.isEvent ? Store.selection.openInGoogleCalendar(row.line.item) : row.model.selectTask(row.line.item)
        }
        TapHandler {
            enabled: row.isEvent
            acceptedButtons: Qt.RightButton
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: (point) => row.popupMenu(point.position.x, point.position.y)
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 28
            radius: 2
            color: row.isFree ? V8.line : MenuTone.pick(row.line.bar)
        }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 13 - (action.active ? action.implicitWidth + 10 : 0)
            title: row.line.title
            meta: row.line.meta
            fullTitle: row.line.fullTitle ?? ""
            Accessible.role: row.isFree ? Accessible.StaticText : Accessible.NoRole
            Accessible.name: row.isFree ? row.line.spoken : ""
        }
        // A free stretch always has its button; a meeting only its Join while
        // about to start, so most event rows never make one.
        Loader {
            id: action
            anchors.verticalCenter: parent.verticalCenter
            active: row.isFree || row.line.join === true
            visible: active
            sourceComponent: MenuTextAction {
                objectName: row.isFree ? "freeAction" : "laterJoin"
                text: row.isFree ? row.line.action : "Join"
                weight: row.isFree ? Font.Medium : Font.DemiBold
                help: (row.isFree ? row.line.help : row.line.joinHelp) ?? ""
                Accessible.name: row.isFree ? text : "Join " + (row.line.fullTitle ?? "")
                onClicked: {
                    if (!row.isFree) row.model.join(row.line.item)
                    else if (row.fits) row.model.book(row.line.key)
                    else row.model.plan(row.line.key)
                }
            }
        }
    }

    // The row's menu, made the first time it is asked for.
    property QtObject menu: null
    Component {
        id: menuMaker
        KitMenu {
            objectName: "laterMenu"
            KitMenuItem { text: "Join meeting"; visible: row.line.hasLink ?? false; onTriggered: row.model.join(row.line.item) }
            KitMenuItem { text: "Open in " + (row.line.webName ?? ""); onTriggered: Store.selection.openInGoogleCalendar(row.line.item) }
            KitMenuItem { text: "Copy meeting link"; visible: row.line.hasLink ?? false; onTriggered: row.model.copyLink(row.line.item) }
        }
    }
    function popupMenu(x, y) {
        if (!menu) menu = menuMaker.createObject(body)
        menu.popup(x, y)
    }
}
