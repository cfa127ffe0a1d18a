import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Notifications page: a note when the desktop shows none of ours, then
// meetings, the two daily digests, new tasks from the connected tools and the
// way to the desktop's setting that keeps notifications on screen.
Column {
    id: root

    readonly property NotificationsSettingsModel model: notifications

    spacing: 26

    NotificationsSettingsModel {
        id: notifications
        store: Store
    }

    component SystemSettingsButton: SettingsButtonStyle {
        kind: "secondary"
        text: "Open System Settings"
        iconName: "arrow-up-right"
        onClicked: Store.notifier.openSystemSettings()
    }

    SettingsGroup {
        objectName: "notificationsOff"
        arrives: 0
        visible: notifications.notificationsOff
        SettingsRow {
            title: "Notifications are off"
            detail: "The desktop is not showing Plenwick’s notifications."
            leading: Rectangle { width: 10; height: 10; radius: 5; color: V8.accent }
            SystemSettingsButton { visible: Store.notifier.canOpenSystemSettings }
        }
    }

    SettingsGroup {
        arrives: 1
        label: "Meetings"
        SettingsToggleRow {
            objectName: "notifyEventStarts"
            title: "A minute before a meeting starts"
            detail: "With a Join button when there’s a link"
            isOn: Store.settings.notifyEventStarts
            onFlipped: on => notifications.setSwitch("notifyEventStarts", on)
        }
        SettingsToggleRow {
            objectName: "notifyInvites"
            title: "Invitations waiting on my reply"
            isOn: Store.settings.notifyInvites
            onFlipped: on => notifications.setSwitch("notifyInvites", on)
        }
        SettingsToggleRow {
            objectName: "remindInvites"
            title: "Remind me an hour before"
            detail: "If I still haven’t answered"
            enabled: Store.settings.notifyInvites
            isOn: Store.settings.remindUnansweredInvites
            onFlipped: on => notifications.setSwitch("remindUnansweredInvites", on)
        }
    }

    SettingsGroup {
        arrives: 2
        label: "Daily"
        footnote: "One banner each, on this computer’s clock. Click it to open Today."
        SettingsRow {
            title: "Daily brief"
            detail: "Your meetings today, when the first one starts, and how many tasks are waiting"
            SettingsSelect {
                objectName: "dailyBrief"
                options: notifications.briefOptions
                value: notifications.briefValue
                valueTitle: notifications.digestTitle(notifications.briefValue)
                onPicked: value => notifications.setBrief(value)
            }
        }
        SettingsRow {
            title: "Wrap-up"
            detail: "A short end-of-day summary: what you checked off, and the meetings you sat through"
            SettingsSelect {
                objectName: "wrapUp"
                options: notifications.wrapUpOptions
                value: notifications.wrapUpValue
                valueTitle: notifications.digestTitle(notifications.wrapUpValue)
                onPicked: value => notifications.setWrapUp(value)
            }
        }
    }

    SettingsGroup {
        arrives: 3
        label: "New tasks"
        footnote: "Whenever a sync brings in a task you didn’t add here. The first sync after connecting stays quiet."
        SettingsToggleRow {
            title: "New Linear issues"
            enabled: notifications.hasLinear
            isOn: Store.settings.notifyNewLinearTasks
            onFlipped: on => notifications.setSwitch("notifyNewLinearTasks", on)
        }
        SettingsToggleRow {
            title: "New Slack messages"
            enabled: notifications.hasSlack
            isOn: Store.settings.notifyNewSlackTasks
            onFlipped: on => notifications.setSwitch("notifyNewSlackTasks", on)
        }
        SettingsToggleRow {
            title: "New GitHub issues and reviews"
            enabled: notifications.hasGitHub
            isOn: Store.settings.notifyNewGitHubTasks
            onFlipped: on => notifications.setSwitch("notifyNewGitHubTasks", on)
        }
    }

    SettingsGroup {
        objectName: "stayingOnScreen"
        arrives: 4
        label: "Staying on screen"
        SettingsRow {
            title: "Keep notifications on screen"
            detail: "In the desktop’s notification settings, let Plenwick’s notifications stay until you act on them"
            SystemSettingsButton { visible: Store.notifier.canOpenSystemSettings }
        }
    }
}
