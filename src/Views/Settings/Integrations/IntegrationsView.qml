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

    // One group's rows: a row that comes fades in from 4 points above its place, one
    // that goes fades out moving 4 points up.
    component RowList: ListView {
        id: list
        width: root.width
        height: contentHeight
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        readonly property int fadeMs: Motion.reduceMotion ? 0 : 250
        delegate: Component {
            IntegrationRow {
                required property integrationListRow item
                width: ListView.view.width
                row: item
                onOpened: integrations.open(row.id)
                onReconnected: integrations.reconnect(row.id)
                onPausedSet: paused => integrations.setPaused(row.id, paused)
                onSyncRequested: integrations.syncNow(row.id)
            }
        }
        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: list.fadeMs; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; from: ViewTransition.destination.y - 4; duration: list.fadeMs; easing.type: Easing.OutCubic }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: list.fadeMs; easing.type: Easing.OutCubic }
            NumberAnimation { property: "y"; to: ViewTransition.item ? ViewTransition.item.y - 4 : 0; duration: list.fadeMs }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: list.fadeMs; easing.type: Easing.OutCubic }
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

    RowList { objectName: "calendarRows"; model: integrations.calendarRows }
    AddControl {
        objectName: "addCalendar"
        title: "Add Google or Outlook account"
        waiting: integrations.calendarWaiting
        menuItems: ["Google Calendar…", "Outlook…"]
        onPicked: index => index === 0 ? integrations.connectGoogle() : integrations.connectMicrosoft()
    }
    RowList { objectName: "slackRows"; model: integrations.slackRows }
    AddControl {
        objectName: "addSlack"
        title: "Add Slack workspace"
        waiting: integrations.slackWaiting
        onPicked: integrations.connectSlack()
    }
    RowList { objectName: "toolRows"; model: integrations.toolRows }
    AddControl {
        objectName: "addTool"
        title: "Add Linear or GitHub"
        waiting: integrations.toolWaiting
        menuItems: ["Linear workspace…", "GitHub account…"]
        onPicked: index => index === 0 ? integrations.connectLinear() : integrations.connectGitHub()
    }
    RowList { objectName: "firefliesRows"; model: integrations.firefliesRows }
    SettingsAddLabel {
        objectName: "addFireflies"
        text: integrations.firefliesAddTitle
        onClicked: integrations.addFireflies()
    }

    Text {
        objectName: "privacyNote"
        width: root.width
        topPadding: 14
        text: "Everything stays private to you. Sign-in is brokered by our server — no client secrets live on this computer."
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
        enabled: root.visible && root.enabled && (integrations.calendarWaiting !== "" || integrations.slackWaiting !== ""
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
