import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Today's meetings and planned tasks in time order, with the now marker at the
// current time and a closing line saying from when the day is free. Rows come
// in one after another; a minute that carries the marker past a row, a new
// event or a dropped task moves the rows into their new places. A task dropped
// anywhere on it is booked into today's next free slot.
Item {
    id: schedule
    objectName: "todaySchedule"

    required property TodayModel model
    readonly property bool dropTargeted: dropArea.containsDrag
    // How rows move and fade: a short ease-out when motion is reduced.
    readonly property int moveMs: Motion.reduceMotion ? 200 : V8.motion.glide.duration
    readonly property int moveEasing: Motion.reduceMotion ? Easing.BezierSpline : Easing.OutCubic

    implicitHeight: list.contentHeight

    // The drop highlight, 8 points past the list on every side.
    Rectangle {
        objectName: "dropHighlight"
        anchors.fill: list
        anchors.margins: -8
        radius: 10
        color: V8.accentSoft
        opacity: schedule.dropTargeted ? 0.6 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: V8.motion.hover } }
    }

    ListView {
        id: list
        objectName: "scheduleList"
        width: parent.width
        height: contentHeight
        interactive: false
        model: schedule.model
        // Every row is made: the page scrolls, not the list.
        cacheBuffer: 100000

        delegate: V8Reveal {
            id: entry
            required property todayLine item
            required property string key
            required property int index
            objectName: "entry." + key
            width: ListView.view.width
            height: row.item ? row.item.implicitHeight : 0
            delay: 0.14 + 0.035 * Math.min(index, 14)
            rise: 6
            blur: 6

            Loader {
                id: row
                width: entry.width
                sourceComponent: entry.item.kind === TodayRow.Event ? eventRow
                               : entry.item.kind === TodayRow.Task ? taskRow
                               : entry.item.kind === TodayRow.Now ? nowMarker : eveningLine
            }

            Component {
                id: eventRow
                TodayEventRow { item: entry.item; model: schedule.model }
            }
            Component {
                id: taskRow
                TodayTaskRow { item: entry.item; model: schedule.model }
            }
            Component {
                id: nowMarker
                Item {
                    objectName: "nowMarker"
                    implicitHeight: 28
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.item.label ?? ""
                    Accessible.ignored: false
                    Item {
                        width: 80
                        height: parent.height
                        RollingNumber {
                            objectName: "nowTime"
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.item.timeText ?? ""
                            font: Fonts.ui(12, Font.Medium, Fonts.Monospaced)
                            color: V8.accent
                            curve: V8.motion.snap
                        }
                    }
                    Rectangle {
                        x: 80
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: V8.accent
                        antialiasing: true
                    }
                    Rectangle {
                        x: 87
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x
                        height: 1
                        color: V8.accent
                    }
                }
            }
            Component {
                id: eveningLine
                Item {
                    objectName: "eveningLine"
                    implicitHeight: 16 + line.implicitHeight
                    Row {
                        id: line
                        x: 80
                        y: 16
                        spacing: 8
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "moon"
                            size: 14
                            color: V8.ink3
                        }
                        Text {
                            objectName: "eveningText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.item.text ?? ""
                            textFormat: Text.PlainText
                            font: Fonts.ui(13)
                            color: V8.ink3
                        }
                    }
                }
            }
        }

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: schedule.moveMs; easing.type: schedule.moveEasing; easing.bezierCurve: Motion.fade.bezierCurve }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: schedule.moveMs; easing.type: schedule.moveEasing; easing.bezierCurve: Motion.fade.bezierCurve }
        }
        // Timed eases over the spring's settling time: one spring state per
        // moved row would leave rows on top of each other after a quick second move.
        move: Transition {
            NumberAnimation { property: "y"; duration: schedule.moveMs; easing.type: schedule.moveEasing; easing.bezierCurve: Motion.fade.bezierCurve }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: schedule.moveMs; easing.type: schedule.moveEasing; easing.bezierCurve: Motion.fade.bezierCurve }
            NumberAnimation { property: "opacity"; to: 1; duration: schedule.moveMs }
        }
    }

    // A task dropped anywhere on the list; an event is not taken.
    DropArea {
        id: dropArea
        objectName: "scheduleDrop"
        anchors.fill: list
        anchors.margins: -8
        keys: ["app.plenwick.mac.task"]
        onDropped: (drop) => {
            if (schedule.model.drop(drop.getDataAsString("app.plenwick.mac.task")))
                drop.accept(Qt.MoveAction)
        }
    }
}
