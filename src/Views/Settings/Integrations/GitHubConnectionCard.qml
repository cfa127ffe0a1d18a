import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One GitHub account: its head and hidden items, the four switches of what
// becomes a task, its subscribed repositories (a filterable list of up to 500),
// and its removal after a confirmation.
Column {
    id: root

    required property string connectionID
    property bool numbered: false
    property bool confirmingRemove: false
    property bool reposExpanded: false
    readonly property GitHubCardModel model: card

    objectName: "githubCard_" + connectionID
    spacing: 26

    GitHubCardModel {
        id: card
        store: Store
        connectionID: root.connectionID
    }
    // Each time the card comes on screen: from the cache while it is fresh, else fetched.
    Component.onCompleted: card.load()
    readonly property int arrivals: SettingsArrival.count
    onArrivalsChanged: card.load()

    component FilterToggle: SettingsToggleRow {
        property string which
        objectName: "filter_" + which
        isOn: card.filters[which] === true
        onFlipped: on => card.setFilter(which, on)
    }

    SettingsGroup {
        label: root.numbered ? "Account · @" + card.login : "Account"
        ConnectionHead {
            objectName: "head"
            integration: "github"
            integrationName: "GitHub"
            name: card.name
            detail: card.subtitle
            enabled: card.enabled
            head: card.head
            onSyncNow: card.syncNow()
            onReconnect: card.reconnect()
            onSetEnabled: on => card.setEnabled(on)
            onDisconnect: root.confirmingRemove = true
        }
        SettingsRow {
            objectName: "hiddenRow"
            visible: card.hiddenCount > 0
            title: card.hiddenTitle
            detail: "Items you deleted here stay hidden"
            SettingsButtonStyle {
                objectName: "restore"
                kind: "secondary"
                text: "Restore"
                QQC2.ToolTip.visible: hovered
                QQC2.ToolTip.text: "Lets them sync back in."
                onClicked: card.restore()
            }
        }
    }

    Column {
        width: root.width
        spacing: 26
        opacity: card.enabled ? 1 : 0.55

        SettingsGroup {
            objectName: "filtersGroup"
            label: "What becomes a task"
            footnote: card.wantsNothing ? "Nothing is switched on, so nothing from this account becomes a task." : ""
            FilterToggle { which: "assigned"; title: "Issues and pull requests assigned to me" }
            FilterToggle { which: "reviewRequests"; title: "Pull requests waiting on my review" }
            FilterToggle { which: "authored"; title: "Pull requests I opened" }
            FilterToggle { which: "mentions"; title: "Issues and pull requests that mention me" }
        }

        SettingsGroup {
            objectName: "reposGroup"
            label: "Repositories"
            accessory: card.anySubscribed ? unsubscribeAll : null
            Component {
                id: unsubscribeAll
                SettingsButtonStyle {
                    objectName: "unsubscribeAll"
                    kind: "link"
                    text: "Unsubscribe all"
                    font: Fonts.ui(12, Font.Medium)
                    onClicked: card.unsubscribeAll()
                }
            }

            SettingsRow {
                objectName: "reposRow"
                title: "Subscribed repositories"
                detail: card.repoSummary
                Row {
                    spacing: 10
                    PulseDots {
                        visible: card.loadingRepos
                        active: visible
                        color: V8.ink3
                        dot: 3
                        period: 1.05
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    SettingsButtonStyle {
                        id: choose
                        objectName: "chooseRepos"
                        kind: "secondary"
                        text: root.reposExpanded ? "Done" : "Choose"
                        onClicked: root.reposExpanded = !root.reposExpanded
                        implicitWidth: chooseRow.implicitWidth + leftPadding + rightPadding
                        contentItem: Row {
                            id: chooseRow
                            spacing: 6
                            Text { text: choose.text; font: choose.font; color: choose.foreground; anchors.verticalCenter: parent.verticalCenter }
                            LucideIcon {
                                name: "chevron-down"
                                size: 12
                                color: V8.ink2
                                anchors.verticalCenter: parent.verticalCenter
                                rotation: root.reposExpanded ? 180 : 0
                                Behavior on rotation { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide } }
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "repoList"
                visible: root.reposExpanded
                width: parent.width

                Item {
                    objectName: "repoFilter"
                    visible: card.showsFilter
                    width: parent.width
                    height: visible ? 40 : 0
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        spacing: 8
                        LucideIcon { name: "search"; size: 13; color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
                        TextInput {
                            id: query
                            objectName: "repoQuery"
                            width: parent.width - 21
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.repoQuery
                            font: Fonts.ui(13)
                            color: V8.ink
                            clip: true
                            onTextEdited: card.repoQuery = text
                            Text {
                                visible: query.text === ""
                                text: "Filter repositories"
                                font: Fonts.ui(13)
                                color: V8.ink3
                            }
                        }
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: V8.lineSoft }
                }

                SettingsRow {
                    objectName: "reposEmpty"
                    visible: card.repos.count === 0
                    title: card.reposEmptyText
                }

                ListView {
                    objectName: "repoRows"
                    visible: card.repos.count > 0
                    width: parent.width
                    height: Math.min(contentHeight, 420)
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    model: card.repos
                    delegate: SettingsRow {
                        id: repo
                        required property var item
                        objectName: "repo_" + item.name
                        width: ListView.view.width
                        title: item.name
                        detail: item.detail
                        leading: Item {
                            width: 16
                            height: 16
                            LucideIcon {
                                anchors.centerIn: parent
                                name: repo.item.locked ? "lock" : "book-open"
                                size: 13
                                color: V8.ink3
                            }
                        }
                        SettingsSwitch {
                            objectName: "subscribe"
                            isOn: repo.item.subscribed
                            Accessible.name: "Subscribe to " + repo.item.name
                            onFlipped: on => card.setSubscribed(repo.item.name, on)
                        }
                    }
                }
            }
        }
    }

    SettingsGroup {
        SettingsRow {
            objectName: "disconnectRow"
            title: "Disconnect @" + card.login
            detail: "Plenwick forgets this account and asks GitHub to revoke its access"
            SettingsButtonStyle {
                objectName: "disconnect"
                kind: "secondary"
                text: "Disconnect…"
                onClicked: root.confirmingRemove = true
            }
        }
    }

    Loader {
        active: root.confirmingRemove
        sourceComponent: ShellPrompt {
            objectName: "removePrompt"
            shown: true
            title: "Disconnect " + card.login + "?"
            message: "Plenwick forgets this account and asks GitHub to revoke its access."
            answers: [{ text: "Disconnect", role: "destructive", action: () => { root.confirmingRemove = false; card.remove() } },
                      { text: "Cancel", role: "cancel", action: () => root.confirmingRemove = false }]
            onDismissed: root.confirmingRemove = false
        }
    }
}
