import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Which calendar an event or hold the assistant proposes goes on
// (PlenwickCalendarPick): a full-width pill with the chosen calendar's colour,
// name and account, opening a menu of every calendar the assistant may write
// to, by account, the chosen one checked. The pick lives in the store.
KitButton {
    id: root

    property string actionId
    readonly property alias model: pick

    implicitHeight: 26
    Accessible.name: pick.accessibleName
    QQC2.ToolTip.text: "The calendar this goes on"
    QQC2.ToolTip.visible: hovering && !menu.visible
    QQC2.ToolTip.delay: 600

    PlenwickCalendarPickModel {
        id: pick
        store: Store
        actionId: root.actionId
    }

    contentItem: Item {
        implicitHeight: 26
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: PK.ghost
            antialiasing: true
        }
        LucideIcon {
            id: icon
            x: 9
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar"
            size: 11
            color: Theme.ink3
        }
        Row {
            x: icon.x + icon.width + 7
            width: chevrons.x - x - 7
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
            visible: pick.hasChosen
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: pick.hasChosen ? pick.chosenColor : "transparent"
            }
            Text {
                id: name
                objectName: "calendarPickName"
                anchors.verticalCenter: parent.verticalCenter
                text: pick.chosenSummary
                textFormat: Text.PlainText
                font: Fonts.ui(11.5, Font.Medium)
                color: Theme.ink
                maximumLineCount: 1
            }
            Text {
                objectName: "calendarPickAccount"
                anchors.verticalCenter: parent.verticalCenter
                visible: pick.showsAccount
                width: Math.max(0, Math.min(implicitWidth, parent.width - name.width - 22))
                text: pick.chosenAccount
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: Theme.ink3
                maximumLineCount: 1
                elide: Text.ElideMiddle
            }
        }
        LucideIcon {
            id: chevrons
            anchors.right: parent.right
            anchors.rightMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            name: "chevrons-up-down"
            size: 10
            color: Theme.ink3
        }
    }

    onClicked: menu.visible ? menu.close() : menu.popup(root, 0, root.height + 4)

    KitMenu {
        id: menu
        objectName: "calendarPickMenu"
        Instantiator {
            // A heading row per account, then its calendars.
            model: {
                const rows = []
                pick.sections.forEach(section => {
                    rows.push({ heading: true, label: section.account, key: "", chosen: false })
                    section.calendars.forEach(c => rows.push({ heading: false, label: c.summary, key: c.key, chosen: c.chosen }))
                })
                return rows
            }
            delegate: KitMenuItem {
                required property var modelData
                text: modelData.label
                enabled: !modelData.heading
                checkable: !modelData.heading
                checked: modelData.chosen
                onTriggered: pick.pick(modelData.key)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
