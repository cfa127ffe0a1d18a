import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The General page: opening at login, the next meeting in the menu bar with a
// replica of the item, the first day of the week, the time zone, how often
// calendars refresh and a refresh now, and the diagnostics panel for support.
Column {
    id: root

    property bool showDiagnostics: false
    readonly property GeneralSettingsModel model: general

    spacing: 26

    GeneralSettingsModel {
        id: general
        store: Store
    }

    SettingsGroup {
        arrives: 0

        SettingsToggleRow {
            objectName: "openAtLogin"
            title: "Open at login"
            detail: "Start Plenwick quietly in the menu bar"
            isOn: general.launchAtLogin
            onFlipped: on => general.launchAtLogin = on
        }

        SettingsRow {
            objectName: "menuBarRow"
            title: "Next meeting in the menu bar"
            detail: "Counts down to your next meeting and opens your day in one click"

            Row {
                spacing: 12
                MenuBarPreview {
                    id: preview
                    objectName: "menuBarPreview"
                    anchors.verticalCenter: parent.verticalCenter
                    title: Store.events.menuBarTitle ?? ""
                }
                SettingsSwitch {
                    objectName: "menuBarSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Next meeting in the menu bar"
                    isOn: Store.settings.menuBarShowsNextMeeting
                    onFlipped: on => general.setMenuBarShowsNextMeeting(on)
                }
            }
        }

        SettingsRow {
            title: "Week starts on"
            detail: "Orders your work days under Tasks & Events. Calendar weeks follow your computer's regional settings"
            SettingsSelect {
                objectName: "weekStart"
                options: [{ value: false, title: "Sunday" }, { value: true, title: "Monday" }]
                value: Store.settings.weekStartsOnMonday
                onPicked: value => general.setWeekStartsOnMonday(value)
            }
        }

        SettingsRow {
            title: "Time zone"
            detail: "Follows your computer"
            Text {
                objectName: "timeZone"
                text: general.timeZoneName
                textFormat: Text.PlainText
                font: Fonts.ui(13)
                color: V8.ink3
                maximumLineCount: 1
            }
        }
    }

    SettingsGroup {
        arrives: 1
        label: "Refresh"

        SettingsRow {
            title: "Refresh every"
            detail: "Calendars also update the moment they change, when the provider tells us"
            SettingsSelect {
                objectName: "refreshEvery"
                options: general.refreshOptions
                value: Store.settings.refreshIntervalMinutes
                valueTitle: general.refreshTitle(Store.settings.refreshIntervalMinutes)
                onPicked: value => general.setRefreshIntervalMinutes(value)
            }
        }

        SettingsRow {
            objectName: "refreshNowRow"
            title: "Refresh now"
            detail: general.lastRefreshedText
            Row {
                spacing: 12
                SettingsKeys {
                    keys: "⌘R"
                    anchors.verticalCenter: parent.verticalCenter
                }
                SettingsButtonStyle {
                    objectName: "refreshNow"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Store.isRefreshing ? "Refreshing" : "Refresh"
                    busy: Store.isRefreshing
                    enabled: !Store.isRefreshing
                    onClicked: general.refreshNow()
                }
            }
        }
    }

    SettingsGroup {
        arrives: 2
        label: "Support"

        SettingsRow {
            title: "Diagnostics"
            detail: "Granted scopes, calendars and the recent log, for support"
            SettingsButtonStyle {
                objectName: "diagnosticsToggle"
                text: root.showDiagnostics ? "Hide" : "Show"
                onClicked: root.showDiagnostics = !root.showDiagnostics
            }
        }

        // Opens and closes on the glide spring; built only while it shows or closes.
        Loader {
            id: diagnostics
            objectName: "diagnosticsPanel"
            width: parent.width
            height: root.showDiagnostics ? 260 : 0
            clip: true
            active: root.showDiagnostics || height > 0.5
            Behavior on height { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.glide } }
            // The panel keeps its full height while the loader opens or closes over it.
            sourceComponent: Item {
                opacity: 0
                Component.onCompleted: opacity = Qt.binding(() => root.showDiagnostics ? 1 : 0)
                Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                DiagnosticsSettings {
                    width: parent.width
                    height: 260
                }
            }
        }
    }

    // A small replica of the menu-bar item, shrinking and fading away when it has no title.
    component MenuBarPreview: Rectangle {
        id: replica
        property string title
        readonly property bool shows: title !== ""
        implicitWidth: shows ? previewRow.implicitWidth + 5 + 9 : 0
        implicitHeight: 24
        radius: 6
        color: V8.lineSoft
        antialiasing: true
        opacity: shows ? 1 : 0
        scale: shows ? 1 : 0.9
        visible: opacity > 0
        Accessible.role: Accessible.StaticText
        Accessible.name: "Menu bar now reads " + title
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
        Behavior on scale { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }
        Row {
            id: previewRow
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            V8LogoMark { size: 14; anchors.verticalCenter: parent.verticalCenter }
            RollingDigits {
                objectName: "menuBarPreviewTitle"
                text: replica.title
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
