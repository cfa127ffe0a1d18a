import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The settings window: it draws its own frame, as the main window does, unless
// the program hands it to the desktop (desktopFrame), and opens at 920 × 660
// the first time, then where the user left it. Where the desktop composites,
// its frame has a border and a shadow (shadowFrame gives the margins).
Window {
    id: window

    required property var updater
    property bool desktopFrame: false
    property QtObject shadowFrame: null

    objectName: "settings"
    title: "Plenwick Settings"
    width: 920
    height: 660
    minimumWidth: 760
    minimumHeight: 520
    flags: Qt.Window | Qt.FramelessWindowHint
    color: shadowFrame && shadowFrame.active ? "transparent" : V8.canvas
    palette.toolTipBase: V8.raised
    palette.toolTipText: V8.ink

    ShadowedFrame {
        frame: window.shadowFrame && window.shadowFrame.active ? window.shadowFrame : null

        SettingsView {
            anchors.fill: parent
            updater: window.updater
            drawsFrame: !window.desktopFrame
            pages: ({ general: generalPage, appearance: appearancePage, tasks: tasksPage,
                      notifications: notificationsPage, shortcuts: shortcutsPage, updates: updatesPage,
                      about: aboutPage, account: accountPage, calendars: calendarsPage,
                      integrations: integrationsPage, linear: linearPage, slack: slackPage, github: githubPage })
        }
    }

    Component {
        id: generalPage
        GeneralSettings {}
    }
    Component {
        id: appearancePage
        AppearanceSettings {}
    }
    Component {
        id: tasksPage
        TasksEventsSettings {}
    }
    Component {
        id: notificationsPage
        NotificationsSettings {}
    }
    Component {
        id: shortcutsPage
        ShortcutsSettings {}
    }
    Component {
        id: aboutPage
        AboutSettings {}
    }
    Component {
        id: calendarsPage
        CalendarsSettings {}
    }
    Component {
        id: integrationsPage
        IntegrationsView {}
    }
    Component {
        id: linearPage
        LinearSettings {}
    }
    Component {
        id: slackPage
        SlackSettings {}
    }
    Component {
        id: githubPage
        GitHubSettings {}
    }
    Component {
        id: accountPage
        AccountSettings {}
    }
    Component {
        id: updatesPage
        UpdatesSettings { updater: window.updater }
    }
}
