import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A free stretch between two entries of "Later": its length and times, and a
// button that books a task that fits it or plans something there.
MenuRowChrome {
    id: row
    objectName: "freeRow"
    required property var line
    required property var model

    readonly property bool fits: line.fit !== undefined
    width: parent ? parent.width : 360

    Row {
        width: parent.width
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 28
            radius: 2
            color: V8.line
        }
        MenuRowText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 13 - action.implicitWidth - 10
            title: row.line.title
            meta: row.line.meta
            Accessible.role: Accessible.StaticText
            Accessible.name: row.line.spoken
        }
        MenuTextAction {
            id: action
            objectName: "freeAction"
            anchors.verticalCenter: parent.verticalCenter
            text: row.line.action
            weight: Font.Medium
            help: row.line.help
            onClicked: row.fits ? row.model.book(row.line.key) : row.model.plan(row.line.key)
        }
    }
}
