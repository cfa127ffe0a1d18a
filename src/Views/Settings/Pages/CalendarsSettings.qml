import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Calendars page: a group per calendar account (its calendars with their
// switches, a reconnect row when it needs one, a menu of account actions), and
// the add row, which waits with a busy "Cancel" while the browser has a sign-in.
// Removing an account asks first.
Column {
    id: root

    readonly property CalendarsSettingsModel model: calendars
    // The e-mail of the account the removal dialog asks about; empty while none.
    property string removing: ""

    spacing: 26

    CalendarsSettingsModel {
        id: calendars
        store: Store
    }

    component CalendarRow: SettingsRow {
        id: calendarRow
        required property calendarsCalendarRow calendar
        objectName: "calendar_" + calendar.summary
        title: calendar.summary
        leading: Rectangle {
            objectName: "swatch"
            width: 10
            height: 10
            radius: 3
            color: calendarRow.calendar.shown ? calendarRow.calendar.colour : V8.line
            antialiasing: true
            Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : V8.motion.snap.duration } }
        }
        Row {
            spacing: 12
            Text {
                objectName: "role"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: calendarRow.calendar.role
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
            }
            SettingsSwitch {
                objectName: "toggle"
                anchors.verticalCenter: parent.verticalCenter
                isOn: calendarRow.calendar.shown
                text: calendarRow.calendar.switchName
                onFlipped: on => calendars.setCalendar(calendarRow.calendar.key, on)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: calendarMenu.popup()
        }
        KitMenu {
            id: calendarMenu
            KitMenuItem {
                text: calendarRow.calendar.shown ? "Hide from My Week" : "Show in My Week"
                onTriggered: calendars.setCalendar(calendarRow.calendar.key, !calendarRow.calendar.shown)
            }
            KitMenuSeparator {}
            KitMenuItem {
                text: calendarRow.calendar.linkItem
                onTriggered: calendars.openCalendarPage(calendarRow.calendar.key)
            }
        }
    }

    SettingsGroup {
        objectName: "noCalendars"
        arrives: 0
        visible: calendars.accounts.count === 0
        SettingsRow {
            title: "No calendars yet"
            detail: "Connect a Google or Outlook account to bring its calendars into your week."
        }
    }

    Repeater {
        model: calendars.accounts
        delegate: SettingsGroup {
            id: group
            required property calendarsAccountRow item
            required property int index
            objectName: "account_" + item.email
            arrives: index
            label: item.label
            accessory: Row {
                spacing: 10
                Text {
                    objectName: "count"
                    anchors.verticalCenter: parent.verticalCenter
                    text: group.item.count
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                }
                SettingsMoreMenu {
                    objectName: "more"
                    anchors.verticalCenter: parent.verticalCenter
                    help: group.item.moreHelp
                    KitMenuItem {
                        visible: group.item.visibilityItem !== ""
                        text: group.item.visibilityItem
                        onTriggered: calendars.setAllShown(group.item.email)
                    }
                    KitMenuItem {
                        text: group.item.pauseItem
                        onTriggered: calendars.togglePause(group.item.email)
                    }
                    KitMenuItem {
                        text: "Reconnect…"
                        enabled: !calendars.isSigningIn
                        onTriggered: calendars.reconnect(group.item.email)
                    }
                    KitMenuItem {
                        text: group.item.manageItem
                        onTriggered: calendars.openManage(group.item.email)
                    }
                    KitMenuSeparator {}
                    KitMenuItem {
                        text: "Remove Account…"
                        destructive: true
                        onTriggered: root.removing = group.item.email
                    }
                }
            }

            SettingsRow {
                objectName: "reconnectRow"
                visible: group.item.hasReconnect
                title: group.item.reconnect.title
                detail: group.item.reconnect.detail
                leading: Rectangle { width: 10; height: 10; radius: 5; color: V8.accent }
                SettingsButtonStyle {
                    objectName: "reconnect"
                    kind: group.item.reconnect.primary ? "primary" : "secondary"
                    text: "Reconnect"
                    enabled: !calendars.isSigningIn
                    onClicked: calendars.reconnect(group.item.email)
                }
            }

            Column {
                objectName: "calendarList"
                width: group.width
                // A paused account's switches still work.
                opacity: group.item.enabled ? 1 : 0.55
                SettingsRow {
                    visible: group.item.total === 0
                    title: "No calendars came back for this account"
                }
                Repeater {
                    model: calendars.calendars(group.item.email)
                    delegate: CalendarRow {
                        required property calendarsCalendarRow item
                        calendar: item
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: listMenu.popup()
                }
                KitMenu {
                    id: listMenu
                    KitMenuItem {
                        text: "Remove Account…"
                        destructive: true
                        onTriggered: root.removing = group.item.email
                    }
                }
            }
        }
    }

    SettingsGroup {
        id: addGroup
        objectName: "addGroup"
        readonly property bool hasAccounts: calendars.accounts.count > 0
        arrives: calendars.accounts.count
        label: hasAccounts ? "Accounts" : undefined
        footnote: hasAccounts ? "Calendars you switch off stay connected — they just don’t appear in your week. "
                                + "To unsubscribe from one, right-click it and manage it in Google Calendar or Outlook."
                              : ""

        SettingsRow {
            objectName: "addRow"
            title: calendars.addTitle
            detail: calendars.addDetail

            // A row sizes itself to the control shown.
            Row {
                SettingsButtonStyle {
                    objectName: "cancelConnect"
                    visible: calendars.waitingFor !== ""
                    kind: "secondary"
                    text: "Cancel"
                    busy: true
                    onClicked: calendars.cancelConnect()
                }
                KitButton {
                    id: addButton
                    objectName: "addAccount"
                    visible: calendars.waitingFor === ""
                    enabled: !calendars.isSigningIn
                    implicitWidth: face.implicitWidth
                    implicitHeight: 28
                    // Its face draws its words: the button's own text is empty.
                    Accessible.name: "Add account"
                    onClicked: addMenu.popup(addButton, 0, addButton.height + 4)
                    containmentMask: RoundedMask { target: addButton; radius: 7 }
                    contentItem: Item {}
                    background: Rectangle {
                        radius: 7
                        color: addButton.hovering && addButton.enabled ? V8.hover : V8.raised
                        border.width: 1
                        border.color: V8.line
                        antialiasing: true
                        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                        Row {
                            id: face
                            anchors.centerIn: parent
                            leftPadding: 12
                            rightPadding: 12
                            spacing: 6
                            LucideIcon { name: "plus"; size: 13; color: V8.ink2; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: "Add account"
                                font: Fonts.ui(13, Font.Medium)
                                color: V8.ink
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    KitMenu {
                        id: addMenu
                        objectName: "addMenu"
                        KitMenuItem {
                            objectName: "addGoogle"
                            text: "Google Calendar…"
                            onTriggered: calendars.connectGoogle()
                        }
                        KitMenuItem {
                            objectName: "addOutlook"
                            text: "Outlook…"
                            onTriggered: calendars.connectMicrosoft()
                        }
                    }
                }
            }
        }

        Text {
            objectName: "addError"
            visible: calendars.lastError !== ""
            width: addGroup.width
            topPadding: 10
            text: calendars.lastError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.ui(12)
            color: V8.danger
        }
    }

    // Escape cancels a connect waiting in the browser. Only on the page shown: the
    // Integrations page answers the same key, and two live ones cancel each other.
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.enabled && calendars.waitingFor !== ""
        onActivated: calendars.cancelConnect()
    }

    // Made only while it asks, as the shell makes its prompts.
    Loader {
        active: root.removing !== ""
        sourceComponent: ShellPrompt {
            objectName: "removePrompt"
            shown: true
            title: calendars.removeTitle(root.removing)
            message: calendars.removeMessage(root.removing)
            answers: [{ text: "Remove account", role: "destructive", action: () => root.removeHeld() },
                      { text: "Cancel", role: "cancel", action: () => root.removing = "" }]
            onDismissed: root.removing = ""
        }
    }

    function removeHeld() {
        const email = removing
        removing = ""
        if (email !== "") calendars.remove(email)
    }
}
