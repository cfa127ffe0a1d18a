import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Integrations page: every calendar account, then the Slack workspaces, the
// Linear and GitHub connections and the Fireflies accounts, each group followed
// by its add control; the store's error line on top and the privacy note at the
// foot. Rows that landed since the page came into view play their ring; the
// Fireflies key sheet opens over the window.
Column {
    id: root

    readonly property IntegrationsModel model: integrations

    spacing: 0

    IntegrationsModel {
        id: integrations
        store: Store
    }

    // The page comes into view each time its slot turns on: what it lists then is not new.
    readonly property int arrivals: SettingsArrival.count
    onArrivalsChanged: integrations.recordKnown()
    Component.onCompleted: integrations.recordKnown()

    ErrorLine {
        objectName: "pageError"
        message: integrations.lastError !== "" ? integrations.lastError : undefined
        bottomPadding: 12
    }

    component RowList: Column {
        id: list
        property string group
        width: root.width
        Repeater {
            model: integrations.rows
            delegate: Loader {
                required property var item
                width: list.width
                active: item.group === list.group
                visible: active
                sourceComponent: IntegrationRow {
                    row: item
                    onOpened: integrations.open(row.id)
                    onReconnected: integrations.reconnect(row.id)
                    onPausedSet: paused => integrations.setPaused(row.id, paused)
                    onSyncRequested: integrations.syncNow(row.id)
                }
            }
        }
    }

    component AddControl: Row {
        id: add
        property string title
        property string waiting
        property var menuItems: []
        signal picked(int index)
        spacing: 12
        SettingsAddLabel {
            id: addLabel
            objectName: "addLabel"
            text: add.waiting !== "" ? add.waiting : add.title
            busy: add.waiting !== ""
            enabled: add.waiting === "" && !integrations.isSigningIn
            onClicked: add.menuItems.length > 1 ? addMenu.popup(addLabel, 0, addLabel.height) : add.picked(0)
            KitMenu {
                id: addMenu
                objectName: "addMenu"
                Repeater {
                    model: add.menuItems
                    KitMenuItem {
                        required property var modelData
                        required property int index
                        text: modelData
                        onTriggered: add.picked(index)
                    }
                }
            }
        }
        SettingsButtonStyle {
            objectName: "addCancel"
            visible: add.waiting !== ""
            anchors.verticalCenter: addLabel.verticalCenter
            kind: "link"
            text: "Cancel"
            onClicked: integrations.cancelConnect()
        }
    }

    RowList { objectName: "calendarRows"; group: "calendar" }
    AddControl {
        objectName: "addCalendar"
        title: "Add Google or Outlook account"
        waiting: integrations.calendarWaiting
        menuItems: ["Google Calendar…", "Outlook…"]
        onPicked: index => index === 0 ? integrations.connectGoogle() : integrations.connectMicrosoft()
    }
    RowList { objectName: "slackRows"; group: "slack" }
    AddControl {
        objectName: "addSlack"
        title: "Add Slack workspace"
        waiting: integrations.slackWaiting
        onPicked: integrations.connectSlack()
    }
    RowList { objectName: "toolRows"; group: "tools" }
    AddControl {
        objectName: "addTool"
        title: "Add Linear or GitHub"
        waiting: integrations.toolWaiting
        menuItems: ["Linear workspace…", "GitHub account…"]
        onPicked: index => index === 0 ? integrations.connectLinear() : integrations.connectGitHub()
    }
    RowList { objectName: "firefliesRows"; group: "fireflies" }
    SettingsAddLabel {
        objectName: "addFireflies"
        text: integrations.firefliesAddTitle
        onClicked: integrations.addFireflies()
    }

    Text {
        objectName: "privacyNote"
        width: root.width
        topPadding: 14
        text: "Everything stays private to you. Sign-in is brokered by our server — no client secrets live on this Mac."
        textFormat: Text.PlainText
        font: Fonts.ui(12)
        lineHeightMode: Text.FixedHeight
        lineHeight: Fonts.pixelSize(Fonts.ui(12)) + 2 + 2
        color: V8.ink3
        wrapMode: Text.WordWrap
    }

    // Escape ends a wait for the browser.
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && (integrations.calendarWaiting !== "" || integrations.slackWaiting !== ""
                                  || integrations.toolWaiting !== "")
        onActivated: integrations.cancelConnect()
    }

    Loader {
        active: Store.integrations.showFirefliesKey
        sourceComponent: FirefliesKeySheet {
            managing: integrations.firefliesManaging
            onClosed: Store.integrations.showFirefliesKey = false
        }
    }
}
