import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A meeting on the Today schedule: its times, its calendar's bar (the accent
// when the assistant holds it), its title with the minutes left while it runs,
// and a Join button from ten minutes before it starts. A click shows it in the
// calendar; the right button offers Join, Show in calendar and Prep with Plenwick.
TodayItemFrame {
    id: row

    // The row as TodayModel gives it.
    required property todayLine item
    required property TodayModel model
    readonly property ShellState shell: ShellLink.shell

    function reveal() { row.model.reveal(row.shell, row.item.key) }

    startText: item.startText
    endText: item.endText
    bar: item.held ? V8.accent : Palettes.resolved(Store.events.paletteForEvent(item.event), Theme.dark).bar
    meta: item.meta
    past: item.past
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title

    underlay: [
        MouseArea {
            objectName: "eventRowArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: Qt.PointingHandCursor
            onClicked: (mouse) => {
                if (mouse.button === Qt.RightButton) menu.popup()
                else row.reveal()
            }
        },
        KitMenu {
            id: menu
            objectName: "eventRowMenu"
            KitMenuItem {
                objectName: "joinItem"
                text: "Join"
                visible: row.item.hasLink
                onTriggered: row.model.join(row.item.key)
            }
            KitMenuItem {
                objectName: "showInCalendarItem"
                text: "Show in calendar"
                onTriggered: row.reveal()
            }
            KitMenuItem {
                objectName: "prepItem"
                text: "Prep with Plenwick"
                enabled: row.model.canPrep
                onTriggered: row.model.prep(row.shell, row.item.key)
            }
        }
    ]

    LucideIcon {
        id: heldMark
        visible: row.item.held
        anchors.verticalCenter: parent.verticalCenter
        name: "sparkles"
        size: 14
        color: V8.accent
    }
    // The title gives way to the mark and the chip, which keep their size.
    TodayItemTitle {
        objectName: "eventTitle"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, row.titleRoom - (heldMark.visible ? heldMark.width + 8 : 0)
                                                   - (chip.visible ? chip.width + 8 : 0)))
        text: row.item.title
        help: row.item.rawTitle
    }
    TodayTimeLeftChip {
        id: chip
        objectName: "timeLeftChip"
        visible: row.item.live
        anchors.verticalCenter: parent.verticalCenter
        minutes: row.item.chipMinutes
        text: row.item.chipText
    }

    trailing: [
        TodayJoinButton {
            objectName: "joinButton"
            readonly property bool shown: row.item.joinShown
            visible: opacity > 0.01
            enabled: shown
            opacity: shown ? 1 : 0
            help: row.item.joinTip
            Behavior on opacity { MotionEase { curve: Motion.fade } }
            onClicked: row.model.join(row.item.key)
        }
    ]
}
