import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The first-run kit in the appearance the tool sets: the thirty palette
// colours, the type, the buttons, cards, chips, toggles and footer pieces, the
// sign-in chrome in its states and the product mark, at rest.
Rectangle {
    id: gallery
    color: OB.floor

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        Component.onCompleted: text = text.toUpperCase()
    }

    Row {
        x: 32
        y: 28
        spacing: 44

        // ---- palette and type -------------------------------------------------------------
        Column {
            spacing: 12
            width: 300
            Title { text: "OB palette" }
            Grid {
                columns: 2
                columnSpacing: 10
                rowSpacing: 5
                Repeater {
                    model: OB.names()
                    Row {
                        id: tone
                        required property string modelData
                        spacing: 6
                        width: 145
                        Rectangle {
                            width: 18
                            height: 18
                            radius: 4
                            color: OB[tone.modelData]
                            border.width: 1
                            border.color: V8.line
                        }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: tone.modelData; font: Fonts.ui(11); color: V8.ink2 }
                    }
                }
            }
            Title { text: "Type" }
            OBTitle { width: 300; text: "A serif title, tracked in"; size: 30; titleLineHeight: 32 }
            OBHeader { width: 300; title: "Header"; subtitle: "The subtitle in fifteen points with eighteen-point lines, wrapping when long."; alignment: Qt.AlignLeft; titleSize: 24; titleLineHeight: 26 }
            Row {
                spacing: 8
                OBKeycap { text: "esc" }
                OBKeycap { text: "⏎" }
                OBTextButton { text: "Back" }
                OBTextButton { text: "Skip for now"; hovering: true }
            }
            OBStepper { titles: ["a", "b", "c", "d", "e", "f", "g"]; index: 2 }
            OBStepper { titles: ["a", "b", "c"]; index: 5 }
        }

        // ---- controls -----------------------------------------------------------------------
        Column {
            spacing: 12
            width: 400
            Title { text: "Buttons" }
            Row {
                spacing: 12
                OBPrimaryStyle { text: "Continue"; arrow: true }
                OBPrimaryStyle { text: "Hovered"; arrow: true; hovering: true }
                OBPrimaryStyle { text: "Disabled"; arrow: true; enabled: false }
            }
            Row {
                spacing: 12
                OBPrimaryStyle { text: "Busy"; busy: true; arrow: true }
                OBGhostStyle { text: "Ghost" }
                OBGhostStyle { text: "Hovered"; hovering: true }
            }
            OBPrimaryStyle { width: 400; fullWidth: true; styleHeight: 44; text: "Full width, 44 tall" }
            Title { text: "Option cards" }
            OBOptionCard {
                width: 400
                OBBrandTile { icon: "calendar"; fill: "#4285F4" }
                OBOptionText { title: "Google Calendar"; detail: "ana@example.com · two calendars" }
                OBConnectedLabel { text: "Connected" }
            }
            OBOptionCard {
                width: 400
                hovering: true
                OBBrandTile { icon: "square-kanban"; fill: Theme.sourceLinear }
                OBOptionText { title: "Linear (hovered)"; detail: "" }
                OBToggle { isOn: false }
            }
            OBOptionCard {
                width: 400
                selected: true
                OBBrandTile { icon: "hash"; fill: "#4A154B" }
                OBOptionText { title: "Slack (selected)"; detail: "A very long detail line that is cut in the middle when it does not fit" }
                OBToggle { isOn: true }
            }
            OBOptionCard {
                width: 400
                chrome: false
                OBBrandMark { size: 30 }
                OBOptionText { title: "Without chrome"; detail: "Padding and width stay" }
            }
            Title { text: "Chips, notes, pills" }
            Row {
                spacing: 8
                OBChip { text: "Engineering"; isOn: true }
                OBChip { text: "Design"; isOn: false }
                OBChip { text: "Hovered"; isOn: false; hovering: true }
                OBNewPill { anchors.verticalCenter: parent.verticalCenter; text: "New in Plenwick" }
            }
            OBNote { width: 400; icon: "info"; text: "A note line with an icon, wrapping onto a second line when the text is longer than the row." }
        }

        // ---- sign-in chrome -----------------------------------------------------------------
        Column {
            spacing: 12
            width: 440
            Title { text: "Sign-in chrome" }
            AuthField { width: 440; placeholder: "you@example.com"; isEmpty: true }
            AuthField {
                width: 440
                placeholder: "you@example.com"
                isEmpty: false
                isFocused: true
                TextInput { anchors.verticalCenter: parent.verticalCenter; text: "ana@example.com"; font: Fonts.ui(14); color: OB.ink }
                accessory: LucideIcon { name: "check"; size: 14; color: OB.gold }
            }
            AuthField {
                width: 440
                placeholder: "you@example.com"
                isEmpty: false
                isFocused: true
                isInvalid: true
                message: "That doesn’t look like an email address yet."
                TextInput { anchors.verticalCenter: parent.verticalCenter; text: "ana@example"; font: Fonts.ui(14); color: OB.ink }
            }
            AuthField {
                width: 440
                placeholder: "Choose a password"
                isEmpty: false
                message: "A hint under a field that is not invalid."
                TextInput { anchors.verticalCenter: parent.verticalCenter; text: "secret"; echoMode: TextInput.Password; font: Fonts.ui(13, Font.Normal, Fonts.Monospaced); color: OB.ink }
                accessory: Text { text: "9 more to go"; font: Fonts.ui(11.5); color: OB.ink3 }
            }
            AuthErrorLine { width: 440; message: "Invalid email or password." }
            AuthErrorLine { width: 440; message: "A long error wraps onto as many lines as it needs while the warning icon stays on the first line of the message." }
            AuthTextLink { anchors.horizontalCenter: parent.horizontalCenter; prompt: "New to Plenwick?"; action: "Create an account" }
            Title { text: "Product mark" }
            Row {
                spacing: 24
                PlenwickMark { size: 44; gutter: OB.floor; back: Theme.withOpacity(Theme.accent, 0.32); front: Theme.accent; spread: 0 }
                PlenwickMark { size: 44; gutter: OB.floor; back: Theme.withOpacity(Theme.accent, 0.32); front: Theme.accent; spread: 1.15 }
                PlenwickMark { size: 96; gutter: OB.floor; back: Theme.withOpacity(Theme.accent, 0.32); front: Theme.accent; spread: 0 }
            }
        }
    }
}
