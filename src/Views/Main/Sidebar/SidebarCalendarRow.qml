import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One calendar of an account: its colour check and name. A click hides a shown
// calendar everywhere in the program, or shows a hidden one (`toggled`).
SidebarRowStyle {
    id: row

    // A SidebarCalendarRow of SidebarCalendarsModel.
    required property var calendar
    signal toggled()

    pressScale: 0.985
    implicitHeight: 26
    text: calendar.summary
    Accessible.selected: calendar.shown
    onClicked: toggled()

    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.text: calendar.help
    QQC2.ToolTip.delay: 700

    contentItem: Item {
        Row {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 20
            spacing: 10

            SidebarColorCheck {
                anchors.verticalCenter: parent.verticalCenter
                isOn: row.calendar.shown
                color: Palettes.resolved(row.calendar.palette, Theme.dark).solid
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                text: row.calendar.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fonts.ui(12.5)
                color: row.calendar.shown ? Theme.ink2 : Theme.ink3
            }
        }
    }
}
