import QtQuick
import Plenwick.Kit

// The kit's buttons and interaction modifiers in every state, in the appearance
// the tool sets: the base button (seven variants, three sizes), the V8 button,
// the quiet desktop control, the glass kit's small controls, the press, hover,
// reveal and focus modifiers and the five elevation levels.
Rectangle {
    id: gallery
    color: V8.canvas

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        Component.onCompleted: text = text.toUpperCase()
    }
    component Caption: Text {
        font: Theme.F.meta
        color: V8.ink3
        width: 74
        elide: Text.ElideRight
    }
    // The states every button row shows, left to right.
    readonly property var states: [{ name: "rest" }, { name: "hover", hovering: true }, { name: "pressed", pressed: true },
                                   { name: "focus", focusShown: true }, { name: "disabled", enabled: false }]


    Column {
        x: 32
        y: 28
        width: parent.width - 64
        spacing: 16

        Text { text: "Buttons and interaction"; font: Fonts.serif(30); color: V8.ink }

        Title { text: "Base button — variants × states (md)" }
        Row {
            spacing: 0
            Caption { text: ""; width: 90 }
            Repeater { model: gallery.states; Caption { required property var modelData; text: modelData.name; width: 110 } }
        }
        Repeater {
            model: [{ v: PLButton.Primary, t: "Primary" }, { v: PLButton.Accent, t: "Accent" }, { v: PLButton.Secondary, t: "Secondary" },
                    { v: PLButton.Ghost, t: "Ghost" }, { v: PLButton.Danger, t: "Delete" }, { v: PLButton.Outline, t: "Outline" },
                    { v: PLButton.Icon, t: "" }]
            Row {
                id: variantRow
                required property var modelData
                spacing: 0
                Caption { text: variantRow.modelData.t !== "" ? variantRow.modelData.t : "Icon"; width: 90; anchors.verticalCenter: parent.verticalCenter }
                Repeater {
                    model: gallery.states
                    Item {
                        required property var modelData
                        width: 110
                        height: 34
                        PLButtonStyle {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 4
                            variant: variantRow.modelData.v
                            text: variantRow.modelData.t
                            icon.name: variantRow.modelData.v === PLButton.Icon ? "trash" : ""
                            // Drawn in that state from the start, without the pointer.
                            hovering: !!parent.modelData.hovering
                            pressing: !!parent.modelData.pressed
                            focusShown: !!parent.modelData.focusShown
                            enabled: parent.modelData.enabled !== false
                        }
                    }
                }
            }
        }

        Title { text: "Base button — sizes, icon and text, a cut label" }
        Row {
            spacing: 12
            Repeater {
                model: [PLButton.Sm, PLButton.Md, PLButton.Lg]
                Row {
                    required property int modelData
                    spacing: 8
                    PLButtonStyle { variant: PLButton.Primary; size: parent.modelData; text: "Save" }
                    PLButtonStyle { variant: PLButton.Secondary; size: parent.modelData; text: "New event"; icon.name: "calendar-plus" }
                    PLButtonStyle { variant: PLButton.Icon; size: parent.modelData; icon.name: "x"; text: "" }
                }
            }
            PLButtonStyle { variant: PLButton.Outline; text: "A label far longer than its button"; width: 150 }
        }

        Title { text: "V8 button — kinds × states, regular and small" }
        Repeater {
            model: [{ k: V8.Primary, t: "Join" }, { k: V8.Secondary, t: "Reschedule" }, { k: V8.Quiet, t: "Later" }, { k: V8.Accent, t: "Accept" }]
            Row {
                id: v8Row
                required property var modelData
                spacing: 0
                Repeater {
                    model: gallery.states
                    Item {
                        required property var modelData
                        width: 110
                        height: 32
                        V8Button {
                            anchors.verticalCenter: parent.verticalCenter
                            kind: v8Row.modelData.k
                            text: v8Row.modelData.t
                            // Drawn in that state from the start, without the pointer.
                            hovering: !!parent.modelData.hovering
                            pressing: !!parent.modelData.pressed
                            focusShown: !!parent.modelData.focusShown
                            enabled: parent.modelData.enabled !== false
                        }
                    }
                }
                Item { width: 20; height: 1 }
                Repeater {
                    model: gallery.states
                    Item {
                        required property var modelData
                        width: 124
                        height: 32
                        V8Button {
                            anchors.verticalCenter: parent.verticalCenter
                            kind: v8Row.modelData.k
                            small: true
                            text: v8Row.modelData.t
                            icon.name: "video"
                            // Drawn in that state from the start, without the pointer.
                            hovering: !!parent.modelData.hovering
                            pressing: !!parent.modelData.pressed
                            focusShown: !!parent.modelData.focusShown
                            enabled: parent.modelData.enabled !== false
                        }
                    }
                }
            }
        }

        Title { text: "Quiet desktop control — states, with and without a border" }
        Row {
            spacing: 0
            Repeater {
                model: gallery.states
                Item {
                    required property var modelData
                    width: 110
                    height: 30
                    MacControl {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Today"
                        icon.name: "calendar"
                        restFill: V8.lineSoft
                        pressScale: 0.96
                        nudge: -1
                        // Drawn in that state from the start, without the pointer.
                            hovering: !!parent.modelData.hovering
                            pressing: !!parent.modelData.pressed
                            focusShown: !!parent.modelData.focusShown
                            enabled: parent.modelData.enabled !== false
                    }
                }
            }
            MacControl { text: "Bordered"; border: V8.line; restFill: V8.raised; anchors.verticalCenter: parent.verticalCenter }
        }

        Title { text: "Glass kit controls" }
        Row {
            spacing: 24
            Column {
                spacing: 6
                Caption { text: "icon buttons" ; width: 200 }
                Row {
                    spacing: 14
                    GKIconButton { systemName: "bell"; help: "Notifications" }
                    GKIconButton { systemName: "bell"; badge: 3; hovering: true }
                    GKIconButton { systemName: "inbox"; badge: 12 }
                    GKIconButton { systemName: "search"; size: 34; focusShown: true }
                    GKIconButton { systemName: "plus"; enabled: false }
                }
            }
            Column {
                spacing: 6
                Caption { text: "avatars"; width: 200 }
                Row {
                    spacing: 10
                    GKAvatar { name: "Ada Lovelace"; color: V8.slate.bar; size: 32 }
                    GKAvatar { name: "grace.hopper@example.com"; color: V8.plum.bar; size: 32 }
                    GKAvatar { name: "Sam"; color: V8.sage.bar; size: 32 }
                    GKAvatar { name: ""; color: V8.sand.bar; size: 32 }
                    GKAvatar { name: "Photo"; color: V8.ink2; size: 32; image: Icons.lucide("user-round", V8.accent) }
                }
            }
            Column {
                spacing: 6
                Caption { text: "colour checks"; width: 140 }
                Row {
                    spacing: 10
                    GKColorCheck { isOn: false; color: V8.slate.bar; size: 16 }
                    GKColorCheck { isOn: true; color: V8.slate.bar; size: 16 }
                    GKColorCheck { isOn: true; color: V8.plum.bar; size: 16 }
                    GKColorCheck { isOn: false; color: V8.sand.bar; size: 16 }
                }
            }
            Column {
                spacing: 6
                Caption { text: "key caps"; width: 140 }
                Row {
                    spacing: 6
                    GKKeyCap { text: "K" }
                    GKKeyCap { text: "/" }
                    GKKeyCap { text: "Ctrl K" }
                }
            }
            Column {
                spacing: 6
                Caption { text: "hover highlight, active row"; width: 200 }
                Row {
                    spacing: 8
                    GKHover {
                        isActive: true
                        Text { text: "Selected row"; font: Theme.F.row; color: V8.ink; leftPadding: 10; rightPadding: 10; topPadding: 6; bottomPadding: 6 }
                    }
                    GKScaleStyle {
                        text: "Rail item"
                        focusShown: true
                        focusRadius: 8
                        contentItem: Rectangle {
                            implicitWidth: 34; implicitHeight: 34; radius: 8; color: GK.hoverFill
                            LucideIcon { anchors.centerIn: parent; name: "calendar"; size: 16; color: V8.ink }
                        }
                    }
                }
            }
        }

        Title { text: "Modifiers: press, hover, lift, reveal, focus" }
        Row {
            spacing: 22
            Pressable {
                pressScale: 0.88
                Rectangle { width: 110; height: 36; radius: 8; color: V8.raised; border.color: V8.line
                    Text { anchors.centerIn: parent; text: "Pressable"; font: Theme.F.row; color: V8.ink } }
            }
            HoverHighlight {
                isHovering: true
                tint: Theme.hoverTint
                radius: 8
                Text { text: "Hover tint"; font: Theme.F.row; color: V8.ink; leftPadding: 12; rightPadding: 12; topPadding: 9; bottomPadding: 9 }
            }
            HoverHighlight {
                isHovering: true
                lift: true
                radius: 8
                Text { text: "Lifted card"; font: Theme.F.row; color: V8.ink; leftPadding: 12; rightPadding: 12; topPadding: 9; bottomPadding: 9 }
            }
            Rectangle {
                width: 230; height: 36; radius: 8; color: V8.raised; border.color: V8.line
                Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: "Row, hovered"; font: Theme.F.row; color: V8.ink }
                RevealOnHover {
                    isHovering: true
                    x: parent.width - 40; anchors.verticalCenter: parent.verticalCenter
                    PLButtonStyle { variant: PLButton.Icon; size: PLButton.Sm; icon.name: "ellipsis"; text: "" }
                }
            }
            Rectangle {
                width: 230; height: 36; radius: 8; color: V8.raised; border.color: V8.line
                Text { x: 12; anchors.verticalCenter: parent.verticalCenter; text: "Row at rest (hidden action)"; font: Theme.F.row; color: V8.ink2 }
                RevealOnHover {
                    isHovering: false
                    x: parent.width - 40; anchors.verticalCenter: parent.verticalCenter
                    PLButtonStyle { variant: PLButton.Icon; size: PLButton.Sm; icon.name: "ellipsis"; text: "" }
                }
            }
            Rectangle {
                width: 110; height: 36; radius: 6; color: V8.raised; border.color: V8.line
                Text { anchors.centerIn: parent; text: "Focused"; font: Theme.F.row; color: V8.ink }
                FocusRing { radius: 6; isFocused: true }
            }
        }

        Title { text: "Elevation e0 … e4" }
        Row {
            spacing: 34
            topPadding: 6
            bottomPadding: 30
            Repeater {
                model: [Elevation.E0, Elevation.E1, Elevation.E2, Elevation.E3, Elevation.E4]
                Rectangle {
                    required property int modelData
                    width: 150; height: 70; radius: 12; color: V8.raised
                    ElevationModifier { level: parent.modelData }
                    Text { anchors.centerIn: parent; text: "e" + parent.modelData; font: Fonts.ui(15, Font.DemiBold); color: V8.ink2 }
                }
            }
        }
    }
}
