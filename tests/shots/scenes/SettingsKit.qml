import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The settings control kit in its states: page heads, groups and rows, the
// switch, the three button kinds, the add line, the pop-up select, the
// segmented control, key caps, status chips, the more menu, scope chips, the
// logo tiles and the fields.
Rectangle {
    color: V8.canvas

    component Caption: Text {
        font: Fonts.ui(11, Font.Medium)
        color: V8.ink3
        width: 110
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    Row {
        x: 32
        y: 28
        spacing: 48

        Column {
            width: 560
            spacing: 22

            SettingsPageHead {
                width: parent.width
                title: "GitHub"
                subtitle: "Issues assigned to you and reviews waiting on you, as tasks."
                crumb: "Integrations"
            }

            SettingsGroup {
                label: "Rows"
                footnote: "A footnote sits 10 points under the group's last hairline."
                accessory: Component { SettingsMoreMenu { help: "More" } }

                SettingsRow { title: "A row with a detail"; detail: "Loose metrics: 11 above and below, 16 between." }
                SettingsToggleRow { title: "A switch that is on"; detail: "Only the track toggles"; isOn: true }
                SettingsToggleRow { title: "A switch that is off"; isOn: false }
                SettingsToggleRow { title: "A disabled switch"; isOn: true; enabled: false }
                SettingsRow {
                    title: "A row with a leading tile"
                    detail: "Tight metrics"
                    leading: SettingsLogoTile { integration: "linear" }
                    SettingsStatus { status: ConnectionStatuses.Connected }
                }
                SettingsRow {
                    title: "A title long enough to run onto a second line and then be cut off at the end of that second line, never a third"
                    SettingsSelect {
                        options: [{ value: 1, title: "1 minute" }, { value: 5, title: "5 minutes" }]
                        value: 5
                    }
                }
            }

            SettingsGroup {
                label: ""
                SettingsRow { title: "A group whose label is empty keeps its heading line" }
            }

            SettingsGroup {
                SettingsAddLabel { text: "Add Slack workspace" }
                SettingsAddLabel { text: "Connecting…"; busy: true }
            }

            SettingsPanel {
                Text { text: "A raised panel behind a block of content"; font: Fonts.ui(13); color: V8.ink2 }
            }
        }

        Column {
            spacing: 18

            Repeater {
                model: ["secondary", "primary", "link"]
                Row {
                    id: kindRow
                    required property string modelData
                    spacing: 12
                    Caption { text: kindRow.modelData }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Rest" }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Hover"; hovering: true }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Pressed"; pressing: true }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Disabled"; enabled: false }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Icon"; iconName: "refresh-cw" }
                    SettingsButtonStyle { kind: kindRow.modelData; text: "Refreshing"; busy: true }
                }
            }

            Row {
                spacing: 12
                Caption { text: "select" }
                SettingsSelect { options: [{ value: false, title: "Sunday" }, { value: true, title: "Monday" }]; value: true }
                SettingsSelect { options: [{ value: "a", title: "A long option title widens the face" }]; value: "a" }
                SettingsPopUpFace { text: "Hovered"; hovered: true }
            }

            Row {
                spacing: 12
                Caption { text: "segmented" }
                SettingsSegmented {
                    items: [{ value: 0, title: "Compact" }, { value: 1, title: "Default" }, { value: 2, title: "Roomy" }]
                    value: 1
                }
                SettingsSegmented {
                    items: [{ value: 0, title: "None" }, { value: 1, title: "chosen" }]
                    value: undefined
                }
            }

            Row {
                spacing: 12
                Caption { text: "key caps" }
                SettingsKeys { keys: "⌘R" }
                SettingsKeys { keys: "⌘⇧K" }
                SettingsKeys { keys: "⌥⌃P" }
                SettingsKeys { caps: ["Ctrl", "[", "]"] }
            }

            Row {
                spacing: 16
                Caption { text: "status" }
                SettingsStatus { status: ConnectionStatuses.Connected }
                SettingsStatus { status: ConnectionStatuses.ActionNeeded; clickable: true }
                SettingsStatus { status: ConnectionStatuses.Failed }
                SettingsStatus { status: ConnectionStatuses.Paused }
                SettingsStatus { status: ConnectionStatuses.ActionNeeded; clickable: true; hovering: true; label: "Hovered" }
            }

            Row {
                spacing: 8
                Caption { text: "scope chips" }
                ScopeChip { title: "Engineering"; on: true }
                ScopeChip { title: "Design"; on: false }
                ScopeChip { title: "Hovered"; on: false; hovering: true }
                ScopeChip { title: "In review"; detail: "ENG"; on: true }
            }

            Row {
                spacing: 10
                Caption { text: "logo tiles" }
                Repeater {
                    model: ["gcal", "outlook", "linear", "slack", "github", "fireflies"]
                    SettingsLogoTile { required property string modelData; integration: modelData }
                }
                SettingsLogoTile { integration: "github"; size: 60 }
            }

            Row {
                spacing: 10
                Caption { text: "fields" }
                SettingsField { prompt: "Personal API key"; fixedWidth: 180 }
                SettingsField { text: "lin_api_8f2c"; mono: true; fixedWidth: 160 }
                SettingsField { text: "secret"; secure: true; fixedWidth: 120 }
            }

            Row {
                spacing: 12
                Caption { text: "more menu" }
                SettingsMoreMenu { help: "Account actions" }
            }
        }
    }
}
