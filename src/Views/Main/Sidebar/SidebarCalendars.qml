import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The calendar accounts in the open rail: a "Calendars" section with a refresh
// button and, where accounts can be connected from here, an add menu; a line
// while a Google or Outlook account is being connected or after that failed;
// a "Connect a calendar" row while there is no account; and one group per
// account with its calendars, each a switch that shows or hides the calendar
// everywhere. The section's fold is kept on this machine
// ("shell.sidebar.calendarsCollapsed").
Column {
    id: list

    readonly property alias model: sidebar
    readonly property bool connecting: sidebar.calendarConnect !== ""

    spacing: 0

    // The buttons that start or stop a calendar connect let go of the keyboard
    // when it ends, shown or not (a hidden one takes it back when shown again):
    // a Return pressed later must not start another.
    onConnectingChanged: {
        if (connecting) return
        for (const button of [connectRow, addAccount, cancel])
            if (button.focus) button.focus = false
    }

    SidebarCalendarsModel {
        id: sidebar
        store: Store
    }
    UserDefaultFlag {
        id: collapsed
        key: "shell.sidebar.calendarsCollapsed"
    }

    SidebarSection {
        id: section
        width: list.width
        title: "Calendars"
        collapsed: collapsed.value
        onToggled: collapsed.toggle()

        // Refresh: the sync arrows, shown while the header is hovered or a round
        // runs; 12 points in the row, 20 to click.
        Item {
            width: 12
            height: 12
            opacity: section.hovering || sidebar.isRefreshing ? 1 : 0.0001

            KitButton {
                id: refresh
                objectName: "refreshCalendars"
                anchors.fill: parent
                anchors.margins: -4
                enabled: !sidebar.isRefreshing
                Accessible.name: sidebar.isRefreshing ? "Syncing" : "Refresh calendars"
                onClicked: sidebar.refresh()

                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.text: sidebar.syncHelp
                QQC2.ToolTip.delay: 700

                contentItem: Item {
                    SyncShuttle {
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        active: sidebar.isRefreshing
                        idleColor: Theme.textSecondary
                        activeColor: Theme.accentStrong
                        period: 0.85
                        travel: 7
                    }
                }
            }
        }

        // Add an account: Google Calendar or Outlook; 12 points in the row, 20 to click.
        Item {
            visible: sidebar.canConnect
            width: 12
            height: 12

            SidebarIconStyle {
                id: addAccount
                objectName: "addCalendarAccount"
                anchors.fill: parent
                anchors.margins: -4
                circle: 20
                enabled: sidebar.calendarConnect === ""
                Accessible.name: "Add a calendar account"
                // Built the first time it opens.
                property KitMenu addMenu: null
                onClicked: {
                    if (!addMenu) addMenu = addMenuComponent.createObject(addAccount)
                    addMenu.popup(addAccount, 0, addAccount.height + 4)
                }

                QQC2.ToolTip.visible: hovering && !(addMenu && addMenu.visible)
                QQC2.ToolTip.text: "Add a calendar account"
                QQC2.ToolTip.delay: 700

                contentItem: Item {
                    SectionGlyph {
                        anchors.centerIn: parent
                        name: "plus"
                        color: addAccount.tint
                    }
                }

                Component {
                    id: addMenuComponent
                    KitMenu {
                        objectName: "addCalendarMenu"
                        KitMenuItem {
                            text: "Google Calendar"
                            onTriggered: sidebar.connectGoogle()
                        }
                        KitMenuItem {
                            text: "Outlook"
                            onTriggered: sidebar.connectMicrosoft()
                        }
                    }
                }
            }
        }
    }

    // Everything under the header, folded away with the section.
    Column {
        id: body
        objectName: "calendarsBody"
        width: list.width
        spacing: 0
        visible: opacity > 0.01
        opacity: collapsed.value ? 0 : 1
        height: collapsed.value ? 0 : implicitHeight
        clip: true
        transform: Translate { y: collapsed.value ? -4 : 0; Behavior on y { MotionSpring { curve: GK.spring } } }
        Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }

        // Waiting for the browser during a calendar connect. In a narrow rail
        // the text takes a second line rather than losing its end.
        Item {
            objectName: "connectWaiting"
            width: list.width
            height: visible ? Math.max(26, waiting.height + 10) : 0
            visible: sidebar.calendarConnect !== ""

            Row {
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                PulseDots {
                    id: dots
                    anchors.verticalCenter: parent.verticalCenter
                    active: true
                    color: Theme.ink2
                    dot: 4
                    period: 1.05
                }
                Text {
                    id: waiting
                    objectName: "connectWaiting.text"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - dots.width - 7 - cancel.implicitWidth - 8
                    text: sidebar.waitingText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fonts.ui(12)
                    color: Theme.ink2
                }
            }
            KitButton {
                id: cancel
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "Cancel"
                implicitWidth: cancelLabel.implicitWidth
                implicitHeight: cancelLabel.implicitHeight
                onClicked: sidebar.cancelConnect()
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.text: "Stop waiting for the browser"
                QQC2.ToolTip.delay: 700
                contentItem: Text {
                    id: cancelLabel
                    text: "Cancel"
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.DemiBold)
                    color: GK.goldText
                }
            }
        }

        // A failed calendar connect, until dismissed or the next one begins.
        Item {
            objectName: "connectFailure"
            width: list.width
            height: visible ? failure.implicitHeight + 10 : 0
            visible: sidebar.connectFailure !== ""

            Row {
                id: failure
                x: 10
                y: 5
                width: parent.width - 20
                spacing: 6
                // A filled warning circle.
                Rectangle {
                    y: 2
                    width: 11
                    height: 11
                    radius: 5.5
                    color: GK.negative
                    antialiasing: true
                    Text {
                        anchors.centerIn: parent
                        text: "!"
                        textFormat: Text.PlainText
                        font: Fonts.ui(8.5, Font.Bold)
                        color: GK.onBrand
                    }
                }
                // At most three lines, ending in an ellipsis when the message is
                // longer; the whole message is its tooltip then.
                Text {
                    id: failureText
                    objectName: "connectFailure.text"
                    width: parent.width - 11 - dismiss.width - 12
                    text: sidebar.connectFailure
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: Fonts.ui(11.5)
                    color: GK.negative

                    HoverHandler { id: failureHover }
                    QQC2.ToolTip.visible: failureHover.hovered && failureText.truncated
                    QQC2.ToolTip.text: failureText.text
                    QQC2.ToolTip.delay: 500
                }
                KitButton {
                    id: dismiss
                    implicitWidth: 14
                    implicitHeight: 14
                    Accessible.name: "Dismiss"
                    onClicked: sidebar.dismissFailure()
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.text: "Dismiss"
                    QQC2.ToolTip.delay: 700
                    contentItem: Item {
                        LucideIcon {
                            anchors.centerIn: parent
                            name: "x"
                            size: 11
                            color: GK.negative
                        }
                    }
                }
            }
        }

        // No account yet.
        SidebarRowStyle {
            id: connectRow
            objectName: "connectCalendar"
            visible: sidebar.showsConnectRow
            width: list.width
            implicitHeight: 26
            text: "Connect a calendar"
            onClicked: sidebar.connectGoogle()

            contentItem: Item {
                Row {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus"
                        size: 14
                        color: GK.goldText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Connect a calendar"
                        textFormat: Text.PlainText
                        font: Fonts.ui(12.5, Font.Medium)
                        color: GK.goldText
                    }
                }
            }
        }

        Repeater {
            model: sidebar.accounts
            delegate: SidebarAccountGroup {
                required property var item
                required property string key
                width: list.width
                model: sidebar
                account: item
                calendars: sidebar.calendars(key)
                reconnectEnabled: !sidebar.isSigningIn
                onFoldToggled: sidebar.toggleAccountFold(key)
                onVisibilityToggled: sidebar.toggleAccountEnabled(key)
                onReconnectRequested: sidebar.reconnect(item.needId)
                onCalendarToggled: calendarKey => sidebar.toggleCalendar(calendarKey)
            }
        }
    }
}
