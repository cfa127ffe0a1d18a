import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One calendar account of the calendars list: its header (avatar, e-mail, a
// chevron and, when the account must be signed in again, the "Reconnect" chip)
// and its calendars. The header shows with two or more accounts, or when the
// account needs reconnecting; a click on it folds or unfolds the group; its
// context menu hides or shows all of the account's calendars. Rows cascade in.
Column {
    id: group

    // The account's row of SidebarCalendarsModel.accounts.
    required property var account
    // The account's calendars (SidebarCalendarsModel.calendars(email)).
    required property var calendars
    property bool reconnectEnabled: true
    // The list's model, for its layout rule of the header.
    property SidebarCalendarsModel model: null
    readonly property alias contextMenu: contextMenu

    signal foldToggled()
    signal visibilityToggled()
    signal reconnectRequested()
    signal calendarToggled(string key)

    spacing: 0
    bottomPadding: account.grouped ? 4 : 0

    Item {
        id: header
        objectName: "accountHeader"
        visible: group.account.showsHeader
        width: group.width
        // The chip goes under the e-mail when both do not fit on one line.
        readonly property bool chipBelow: chip.visible && group.model !== null
            && group.model.reconnectChipBelow(width, email.implicitWidth, chip.implicitWidth)
        height: visible ? (chipBelow ? 26 + chip.height + 6 : 26) : 0

        HoverHandler { id: headerHover }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: contextMenu.popup()
        }

        KitButton {
            id: foldButton
            objectName: "accountFold"
            x: 9
            width: (chip.visible && !header.chipBelow ? chip.x - 8 : parent.width - 9) - x
            height: 26
            text: group.account.email
            onClicked: group.foldToggled()

            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: group.account.email
            QQC2.ToolTip.delay: 700

            contentItem: Item {
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    spacing: 8

                    AccountAvatar {
                        id: avatar
                        // Greyed while the account is hidden (only its opacity on the software renderer).
                        readonly property bool greyed: !group.account.isEnabled && GraphicsInfo.api !== GraphicsInfo.Software
                        property Component greyEffect: null

                        function makeGreyEffect() {
                            if (greyed && !greyEffect) greyEffect = Qt.createComponent("GreyedLayer.qml", avatar)
                        }
                        onGreyedChanged: makeGreyEffect()
                        Component.onCompleted: makeGreyEffect()

                        anchors.verticalCenter: parent.verticalCenter
                        size: 16
                        email: group.account.email
                        letter: group.account.letter
                        picture: group.account.picture
                        opacity: group.account.isEnabled ? 1 : 0.5
                        layer.enabled: greyed && greyEffect !== null
                        layer.effect: greyEffect
                    }
                    Text {
                        id: email
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - 16 - 8 - 10 - 8)
                        text: group.account.email
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Fonts.ui(11.5, Font.Medium)
                        color: group.account.isEnabled ? Theme.ink2 : Theme.ink3
                    }
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-right"
                        size: 10
                        color: Theme.ink3
                        rotation: group.account.expanded ? 90 : 0
                        opacity: headerHover.hovered ? 1 : 0
                        Behavior on rotation { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                        Behavior on opacity { MotionEase { curve: GK.hover } }
                    }
                }
            }
        }

        AmberChipStyle {
            id: chip
            objectName: "reconnectChip"
            visible: group.account.needId !== ""
            // Beside the e-mail at the right edge, or under it where the e-mail starts.
            x: header.chipBelow ? 9 + 16 + 8 : parent.width - 9 - width
            y: header.chipBelow ? 26 : (26 - height) / 2
            text: "Reconnect"
            enabled: group.reconnectEnabled
            onClicked: group.reconnectRequested()

            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: group.account.reconnectHelp
            QQC2.ToolTip.delay: 700
        }

        KitMenu {
            id: contextMenu
            KitMenuItem {
                text: group.account.visibilityAction
                onTriggered: group.visibilityToggled()
            }
        }
    }

    ListView {
        id: rows
        objectName: "calendarRows"
        width: group.width
        height: group.account.showsRows ? contentHeight : 0
        visible: height > 0
        clip: true
        interactive: false
        Behavior on height { MotionSpring { curve: GK.spring } }
        model: group.calendars
        spacing: 0

        delegate: SidebarCalendarRow {
            required property var item
            objectName: "calendarRow." + item.summary
            width: rows.width
            calendar: item
            onToggled: group.calendarToggled(item.key)
        }

        // Rows come in with a fade and a 4-point drop, one after another (at most
        // ten steps of delay); with reduce motion they only fade.
        add: Transition {
            id: addRow
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PropertyAction { property: "y"; value: addRow.ViewTransition.destination.y - (Motion.reduceMotion ? 0 : 4) }
                PauseAnimation { duration: Motion.reduceMotion ? 0 : 25 * Math.min(addRow.ViewTransition.index, 10) }
                ParallelAnimation {
                    MotionEase { property: "opacity"; to: 1; curve: GK.spring }
                    MotionEase { property: "y"; to: addRow.ViewTransition.destination.y; curve: GK.spring }
                }
            }
        }
        remove: Transition {
            ParallelAnimation {
                MotionEase { property: "opacity"; to: 0; curve: GK.spring }
            }
        }
        // Eased along the spring: Qt's SpringAnimation keeps one state for every
        // row a view transition moves, so a second shift before the first has
        // settled left rows lying on top of each other.
        displaced: Transition {
            MotionEase { property: "y"; curve: GK.spring }
        }
    }
}
