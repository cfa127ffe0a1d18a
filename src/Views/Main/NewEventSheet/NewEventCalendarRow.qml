import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The calendar menu's button: the calendar's dot, its name (and account), the chevrons.
MacControl {
    id: calendarButton
    required property NewEventSheetModel sheetModel
    objectName: "composerCalendar"
    cornerRadius: 6
    restFill: "transparent"
    pressScale: 0.94
    leftPadding: 4
    rightPadding: 4
    topPadding: 3
    bottomPadding: 3
    onClicked: {
        const menu = calendarMenuComponent.createObject(calendarButton)
        menu.closed.connect(() => menu.destroy())
        menu.popup(calendarButton, 0, calendarButton.height + 4)
    }
    contentItem: Item {
        implicitHeight: Math.max(20, names.implicitHeight)
        Rectangle {
            id: dot
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            radius: 4.5
            color: calendarButton.sheetModel.calendarColor
            antialiasing: true
        }
        Column {
            id: names
            x: dot.width + 7
            width: parent.width - x - 18
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "composerCalendarName"
                width: parent.width
                text: calendarButton.sheetModel.calendarName
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                visible: calendarButton.sheetModel.accountLine !== ""
                width: parent.width
                text: calendarButton.sheetModel.accountLine
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: Theme.textTertiary
                elide: Text.ElideRight
            }
        }
        LucideIcon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevrons-up-down"
            size: 10
            color: Theme.textTertiary
        }
    }
    Component {
        id: calendarMenuComponent
        KitMenu {
            id: calendarMenu
            objectName: "composerCalendarMenu"
            Instantiator {
                model: {
                    const rows = []
                    for (const group of calendarButton.sheetModel.calendarGroups) {
                        if (group.account !== "") rows.push({ header: group.account })
                        for (const c of group.calendars) rows.push(c)
                    }
                    return rows
                }
                delegate: KitMenuItem {
                    id: item
                    required property var modelData
                    readonly property bool header: modelData.header !== undefined
                    text: header ? modelData.header : modelData.summary
                    enabled: !header
                    indicator: Rectangle {
                        x: 10
                        y: (item.height - height) / 2
                        visible: !item.header
                        width: 8
                        height: 8
                        radius: 4
                        color: item.header ? "transparent" : item.modelData.color
                        antialiasing: true
                    }
                    onTriggered: calendarButton.sheetModel.chooseCalendar(modelData.key)
                }
                onObjectAdded: (index, object) => calendarMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => calendarMenu.removeItem(object)
            }
        }
    }
}
