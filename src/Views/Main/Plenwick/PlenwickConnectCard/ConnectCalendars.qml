import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Which calendars of one account show (ConnectCalendars), under its row on the
// connect card: a switch row per calendar that writes the settings at once,
// the count and "Done", which hands the choice to the card. For an account
// the card just added, calendars shared with the user start off, once. Its
// rules are ConnectCalendarsModel's.
Column {
    id: root
    objectName: "connectCalendars"

    property alias card: calendars.card
    property alias email: calendars.email
    property alias appliesDefaults: calendars.appliesDefaults
    readonly property alias model: calendars
    signal done(var shown, var hidden)

    spacing: 6

    ConnectCalendarsModel {
        id: calendars
        store: Store
    }
    Component.onCompleted: calendars.show()

    Text {
        text: "Which calendars should show?"
        font: Fonts.ui(11.5, Font.DemiBold)
        color: Theme.ink2
    }

    Row {
        objectName: "calendarsWaiting"
        visible: calendars.waiting
        height: 28
        spacing: 6
        PulseDots {
            anchors.verticalCenter: parent.verticalCenter
            active: calendars.waiting
            color: Theme.ink3
            dot: 4
            period: 1.05
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Bringing in your calendars\u2026"
            font: Fonts.ui(11.5)
            color: Theme.ink3
        }
    }

    Column {
        visible: !calendars.waiting
        width: root.width
        Repeater {
            model: calendars.rows
            delegate: GKScaleStyle {
                id: row
                required property connectCalendarRow item
                required property string key
                objectName: "calendarRow:" + item.name
                width: root.width
                pressScale: 0.98
                focusPolicy: Qt.NoFocus
                Accessible.name: item.accessibleName
                Accessible.checkable: true
                Accessible.checked: item.isOn
                onClicked: calendars.toggle(key)
                contentItem: Item {
                    implicitWidth: root.width
                    implicitHeight: 28
                    GKColorCheck {
                        id: check
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        isOn: row.item.isOn
                        color: Palettes.resolved(row.item.palette, Theme.dark).solid
                        size: 15
                    }
                    Text {
                        anchors.left: check.right
                        anchors.leftMargin: 9
                        anchors.right: shared.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.item.name
                        textFormat: Text.PlainText
                        font: Fonts.ui(12.5, Font.Medium)
                        color: row.item.isOn ? Theme.ink : Theme.ink2
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        id: shared
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.item.shared
                        width: row.item.shared ? implicitWidth : 0
                        text: "Shared with you"
                        font: Fonts.ui(10.5)
                        color: Theme.ink3
                    }
                }
            }
        }
    }

    Item {
        visible: !calendars.waiting
        width: root.width
        height: done.implicitHeight + 2
        Text {
            objectName: "calendarsCount"
            anchors.verticalCenter: done.verticalCenter
            text: calendars.countText
            font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
            color: Theme.ink3
        }
        PlenwickPillStyle {
            id: done
            objectName: "calendarsDone"
            anchors.right: parent.right
            y: 2
            kind: "ink"
            text: "Done"
            onClicked: {
                const choice = calendars.choice()
                root.done(choice.shown, choice.hidden)
            }
        }
    }
}
