import QtQuick
import Qt5Compat.GraphicalEffects
import Plenwick.Kit

// The V8 kit and the popover kit (tabs, segmented picker, duration pills, field
// rows, footer, key buttons, quiet buttons, key caps, header buttons, initials)
// on a card with the popover shadows, then the animated indicators at a fixed
// time and the transitions' states held still, in the appearance the tool sets.
Rectangle {
    id: gallery
    color: V8.desk

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        Component.onCompleted: text = text.toUpperCase()
    }
    component Caption: Text {
        font: Theme.F.meta
        color: V8.ink3
    }
    component Sample: Rectangle {
        implicitWidth: 120
        implicitHeight: 30
        radius: 7
        color: V8.raised
        border.color: V8.line
        property alias label: sampleText.text
        Text { id: sampleText; anchors.centerIn: parent; text: "Standup"; font: Fonts.ui(12, Font.Medium); color: V8.ink }
    }

    Row {
        x: 32
        y: 28
        spacing: 48

        // A popover card assembled from the kit.
        Column {
            spacing: 14
            Text { text: "Popover kit"; font: Fonts.serif(30); color: V8.ink }

            Item {
                width: 420
                height: card.height + 40
                // The two shadows of a popover and its hairline.
                Item {
                    width: card.width
                    height: card.height
                    KitShadow { radius: 14; blurRadius: 24; offsetY: 12; color: V8Pop.deepShadow }
                    KitShadow { radius: 14; blurRadius: 2; offsetY: 1; color: V8Pop.nearShadow }
                }
                Rectangle {
                    id: card
                    width: 420
                    height: cardColumn.height
                    radius: 14
                    color: V8.raised
                    // Rounds the footer's corners with the card's.
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle { width: card.width; height: card.height; radius: 14 }
                    }
                    Column {
                        id: cardColumn
                        width: parent.width
                        Item {
                            width: parent.width
                            height: 52
                            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "New event"; font: Fonts.ui(15, Font.DemiBold); color: V8.ink }
                            Row {
                                anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                V8HeadIconButton { icon.name: "maximize-2"; help: "Open the full editor" }
                                V8HeadIconButton { icon.name: "x"; hovering: true }
                            }
                        }
                        Item {
                            width: parent.width; height: 40
                            V8Segmented {
                                x: 16
                                items: [{ value: "event", title: "Event", icon: "calendar" }, { value: "task", title: "Task", icon: "square-check" },
                                        { value: "focus", title: "Focus" }]
                                selection: "event"
                            }
                        }
                        V8FieldRow {
                            icon: "clock"
                            minHeight: 44
                            rule: true
                            Column {
                                spacing: 8
                                Text { text: "Tue 14 May · 10:30 – 12:00"; font: Fonts.ui(13, Font.Medium); color: V8.ink }
                                V8DurationPills { choices: [15, 30, 45, 60, 90]; selected: 90 }
                            }
                        }
                        V8FieldRow {
                            icon: "users"
                            minHeight: 44
                            rule: true
                            Row {
                                spacing: -4
                                V8Initials { name: "Ada Lovelace"; email: "ada@example.com"; ring: true }
                                V8Initials { name: ""; email: "grace.hopper@example.com"; ring: true }
                                V8Initials { name: "Sam"; email: "sam@example.com"; ring: true }
                                V8Initials { name: ""; email: ""; ring: true }
                                Text { leftPadding: 12; text: "4 guests"; font: Fonts.ui(13); color: V8.ink2; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                        V8FieldRow {
                            icon: "map-pin"
                            minHeight: 44
                            rule: true
                            Text { text: "A place name long enough to need the whole row of the card to show"; width: parent.width; elide: Text.ElideRight; font: Fonts.ui(13); color: V8.ink3 }
                        }
                        V8PopoverFoot {
                            leading: 16
                            Row {
                                width: parent.parent.contentWidth
                                spacing: 8
                                V8QuietTextButton { id: more; text: "More options"; anchors.verticalCenter: parent.verticalCenter }
                                Item { width: parent.width - more.width - esc.width - create.width - 3 * 8; height: 1 }
                                V8KeyCap { id: esc; text: "Esc"; anchors.verticalCenter: parent.verticalCenter }
                                V8KeyButtonStyle { id: create; text: "Create"; key: "⏎"; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                    }
                }
                // The card's hairline.
                Rectangle { width: card.width; height: card.height; radius: 14; color: "transparent"; border.color: V8Pop.edge }
            }
            Title { text: "Key buttons: plain, hint, busy, hovered, small, disabled" }
            Row {
                spacing: 10
                V8KeyButtonStyle { text: "Save" }
                V8KeyButtonStyle { text: "Send"; key: "Ctrl ⏎" }
                V8KeyButtonStyle { text: "Saving"; busy: true }
                V8KeyButtonStyle { text: "Hover"; hovering: true }
                V8KeyButtonStyle { text: "Small"; small: true; key: "⏎" }
                V8KeyButtonStyle { text: "Disabled"; enabled: false }
            }
            Title { text: "Quiet text buttons and key caps" }
            Row {
                spacing: 14
                V8QuietTextButton { text: "Cancel" }
                V8QuietTextButton { text: "Hovered"; hovering: true }
                V8QuietTextButton { text: "Pressed"; pressing: true }
                V8QuietTextButton { text: "Focused"; focusShown: true }
                V8KeyCap { text: "⌘K" }
                V8KeyCap { text: "Ctrl Shift N" }
            }
            Title { text: "Tabs" }
            V8Tabs {
                tabs: [{ value: "needs", title: "Needs you", count: 3, urgent: true }, { value: "plans", title: "Plans", count: 12 },
                       { value: "done", title: "Done" }]
                selection: "plans"
            }
            Title { text: "Initials: hues from the address" }
            Row {
                spacing: 8
                Repeater {
                    model: ["ada.lovelace@example.com", "grace@example.com", "sam.o@example.com", "lin.wu@example.com", "jo@example.org",
                            "priya.k@example.com", "", "tomas.r@example.com"]
                    V8Initials { required property string modelData; email: modelData; size: 28 }
                }
            }
        }

        Column {
            spacing: 14
            width: 520
            Text { text: "Indicators and entrances"; font: Fonts.serif(30); color: V8.ink }

            Title { text: "Check circle, pulse dots, sync shuttle, countdown" }
            Row {
                spacing: 24
                Row { spacing: 8; CheckCircle { isOn: false; size: 18 } CheckCircle { isOn: true; size: 18 } }
                Row { spacing: 12; PulseDots { active: true; dot: 6; color: V8.ink2 } PulseDots { active: false; dot: 6; color: V8.ink2 }
                      anchors.verticalCenter: parent.verticalCenter }
                Row { spacing: 8; SyncShuttle { active: true } SyncShuttle { active: false } }
                CountdownRing { duration: 600; size: 18; lineWidth: 2; color: V8.accent; track: V8.line }
                Breathing {
                    active: true
                    minScale: 0.9
                    minOpacity: 0.6
                    period: 2.4
                    Text { text: "Breathing"; font: Fonts.ui(13, Font.Medium); color: V8.ink2 }
                }
            }

            Title { text: "Transitions held at their start and end" }
            Grid {
                columns: 3
                columnSpacing: 24
                rowSpacing: 10
                Caption { text: "grow in (0.96, blur 6, 0.6)" }
                Caption { text: "shrink out (0.97, 0.5)" }
                Caption { text: "swap from below (10, blur 8, 0.6)" }
                V8GrowState { scale: 0.96; blur: 6; opacity: 0.6; anchor: AnyTransition.top; Sample { label: "Card" } }
                V8GrowState { scale: 0.97; blur: 0; opacity: 0.5; anchor: AnyTransition.top; Sample { label: "Card" } }
                V8SwapState { offsetY: 10; blur: 8; opacity: 0.6; Sample { label: "Swapped" } }
                Caption { text: "blurred (radius 6)" }
                Caption { text: "sleeve shift (8, 0.5)" }
                Caption { text: "at rest" }
                Blurred { radius: 6; Sample { label: "Blurred" } }
                SleeveShift { offsetY: 8; opacity: 0.5; Sample { label: "Sleeve" } }
                V8SwapState { Sample { label: "Rest" } }
            }

            Title { text: "A landing burst and a created flash" }
            Row {
                spacing: 30
                height: 90
                LandingBurst {
                    active: false
                    color: V8.slate.bar
                    cornerRadius: 7
                    anchors.verticalCenter: parent.verticalCenter
                    Sample { label: "Landed"; color: V8.slate.bg; border.color: V8.slate.bar }
                }
                // The burst drawn part-way (progress 0.5), as the gallery cannot wait for it.
                Item {
                    width: 120
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    Sample { label: "Burst, half way"; color: V8.plum.bg; border.color: V8.plum.bar }
                    Rectangle {
                        x: -4; y: -4; width: parent.width + 8; height: parent.height + 8; radius: 11
                        color: "transparent"; border.width: 2; border.color: Theme.withOpacity(V8.plum.bar, 0.9); opacity: 0.5
                        transform: Scale { origin.x: 64; origin.y: 19; xScale: Entrances.ringScale(0.5).x; yScale: Entrances.ringScale(0.5).y }
                    }
                    Repeater {
                        model: Entrances.sparkles
                        Rectangle {
                            required property var modelData
                            required property int index
                            readonly property point c: Entrances.sparkleCenter(index, 120, 30, 0.5)
                            width: modelData.size; height: modelData.size; radius: width / 2
                            x: c.x - width / 2; y: c.y - height / 2
                            scale: 1.2 - 0.9 * 0.5; opacity: 0.5
                            color: modelData.tint === 0 ? "white" : modelData.tint === 2 ? Theme.withOpacity(V8.plum.bar, 0.7) : V8.plum.bar
                        }
                    }
                }
                Item {
                    width: 120
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    // The flash's wash as it starts.
                    Rectangle { anchors.fill: parent; anchors.margins: -4; radius: 10; color: V8.accentSoft }
                    Sample { label: "Just created" }
                }
            }

        }
    }
}
