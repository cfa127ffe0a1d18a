import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The assistant's kit on the fixture's day: pills and capsules in every state,
// source tiles and marks, the glyph and the self-drawing check, the card
// surface with shimmering text, the day agenda card, card reads loaded, failed
// and loading, the Slack send-time control proposed and handled, the empty
// orbit listening, paused and out of reach, the quiet moves and an auto-note.
Rectangle {
    id: sheet
    color: V8.canvas

    component Heading: Text {
        font: Fonts.ui(11, Font.DemiBold)
        color: V8.ink3
        textFormat: Text.PlainText
    }
    component Caption: Text {
        font: Fonts.ui(10.5)
        color: V8.ink3
        textFormat: Text.PlainText
    }

    Component.onCompleted: {
        AssistantSamples.forget()
        summaryRead.model.request()
        AssistantSamples.finishRead("slack-icons", "summary")
        threadRead.model.request()
        AssistantSamples.finishRead("slack-icons", "full")
        failedRead.model.request()
        AssistantSamples.failRead("slack-roadmap", "summary", "Reconnect Slack to read this.")
        linearRead.model.request()
        AssistantSamples.finishRead("linear-150", "full")
        loadingRead.model.request()
    }
    Component.onDestruction: AssistantSamples.forget()

    Row {
        x: 32
        y: 28
        spacing: 36

        // ---- column 1: buttons, marks, surface -------------------------------------------------
        Column {
            width: 430
            spacing: 14

            Heading { text: "PILLS" }
            Grid {
                columns: 5
                columnSpacing: 10
                rowSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter
                Caption { text: "ink" }
                PlenwickPillStyle { kind: "ink"; text: "Accept" }
                PlenwickPillStyle { kind: "ink"; text: "Accept"; hovering: true }
                PlenwickPillStyle { kind: "ink"; text: "Accept"; key: "\u2318\u21a9" }
                PlenwickPillStyle { kind: "ink"; text: "Accept"; enabled: false }
                Caption { text: "ghost" }
                PlenwickPillStyle { kind: "ghost"; text: "Skip" }
                PlenwickPillStyle { kind: "ghost"; text: "Skip"; hovering: true }
                PlenwickPillStyle { kind: "ghost"; text: "Skip"; key: "S" }
                PlenwickPillStyle { kind: "ghost"; text: "Skip"; enabled: false }
                Caption { text: "text" }
                PlenwickPillStyle { kind: "text"; text: "Later" }
                PlenwickPillStyle { kind: "text"; text: "Later"; hovering: true }
                PlenwickPillStyle { kind: "text"; text: "Later"; key: "L" }
                PlenwickPillStyle { kind: "text"; text: "Later"; enabled: false }
            }

            Heading { text: "CAPSULES" }
            Grid {
                columns: 5
                columnSpacing: 10
                rowSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter
                Caption { text: "solid" }
                PlenwickCapsuleStyle { kind: "solid"; size: "sm"; text: "Schedule" }
                PlenwickCapsuleStyle { kind: "solid"; size: "md"; text: "Schedule"; hovering: true }
                PlenwickCapsuleStyle { kind: "solid"; size: "lg"; text: "Schedule" }
                PlenwickCapsuleStyle { kind: "solid"; size: "md"; text: "Schedule"; enabled: false }
                Caption { text: "outline" }
                PlenwickCapsuleStyle { kind: "outline"; size: "sm"; text: "Not now" }
                PlenwickCapsuleStyle { kind: "outline"; size: "md"; text: "Not now"; hovering: true }
                PlenwickCapsuleStyle { kind: "outline"; size: "lg"; text: "Not now" }
                PlenwickCapsuleStyle { kind: "outline"; size: "md"; text: "Not now"; enabled: false }
                Caption { text: "text" }
                PlenwickCapsuleStyle { kind: "text"; size: "sm"; text: "Cancel"; tint: Theme.ink3 }
                PlenwickCapsuleStyle { kind: "text"; size: "md"; text: "Open"; tint: GK.goldText; hovering: true }
                PlenwickCapsuleStyle { kind: "text"; size: "lg"; text: "Open"; tint: GK.goldText; pressing: true }
                PlenwickCapsuleStyle { kind: "text"; size: "md"; text: "Open"; tint: GK.goldText; enabled: false }
            }

            Heading { text: "SOURCES, TILES AND GLYPHS" }
            Row {
                spacing: 12
                Repeater {
                    model: ["slack", "linear", "github", "fireflies", "invite", "conflict", "calendar", "other"]
                    Column {
                        id: sourceMarks
                        required property string modelData
                        spacing: 6
                        PlenwickSourceLogo { anchors.horizontalCenter: parent.horizontalCenter; source: sourceMarks.modelData; size: 16 }
                        PlenwickSourceTile { anchors.horizontalCenter: parent.horizontalCenter; source: sourceMarks.modelData; size: 24 }
                        Caption { anchors.horizontalCenter: parent.horizontalCenter; text: sourceMarks.modelData }
                    }
                }
            }
            Row {
                spacing: 16
                PlenwickSourceTile { source: ""; size: 28 }
                PlenwickSourceTile { source: ""; size: 16 }
                PlenwickGlyph { size: 16; color: V8.ink }
                PlenwickGlyph { size: 28; color: V8.accent }
                PlenwickSparkle { size: 44; color: GK.goldText }
                LucideIcon { name: "plenwick"; size: 20; color: V8.ink2 }
                PlenwickMoreMenu { size: 24; KitMenuItem { text: "Ignore Sam" } }
                PlenwickMoreMenu { size: 24; hovering: true; KitMenuItem { text: "Ignore Sam" } }
            }

            Heading { text: "CHECK DRAWING" }
            Row {
                spacing: 18
                Repeater {
                    model: [0, 0.25, 0.5, 0.625, 0.8, 1]
                    Column {
                        id: drawing
                        required property real modelData
                        spacing: 4
                        CheckDrawOn { progress: drawing.modelData; size: 28; color: GK.positive }
                        Caption { text: drawing.modelData.toFixed(3).replace(/0+$/, "").replace(/\.$/, "") }
                    }
                }
                CheckShape { width: 28; height: 28; color: V8.ink2; lineWidth: 2 }
            }

            Heading { text: "CARD SURFACE AND SHIMMER" }
            PlenwickCardSurface {
                width: parent.width
                radius: 12
                padding: 12
                Column {
                    width: parent.width
                    spacing: 8
                    Row {
                        spacing: 8
                        PlenwickSourceTile { source: "slack"; size: 24 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Can you look at the icon sizes before the review?"
                            font: Fonts.ui(13, Font.Medium)
                            color: V8.ink
                        }
                    }
                    Row {
                        spacing: 7
                        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 11; color: V8.ink3 }
                        ShimmerText { text: "Reading the conversation\u2026"; size: 12; color: V8.ink3; light: Theme.ink }
                    }
                    PlenwickCardReadButtons { open: CardReads.Summary }
                    PlenwickCardReadButtons { width: 60; open: CardReads.Full }
                }
            }

            Heading { text: "AUTO-NOTE" }
            PlenwickAutoNoteRow {
                width: parent.width
                text: "Connected ana@example.com. Showing Work and Home; Birthdays stays hidden."
            }
        }

        // ---- column 2: agenda, reads, Slack ---------------------------------------------------
        Column {
            width: 400
            spacing: 14

            Heading { text: "DAY AGENDA" }
            PlenwickAgendaCard {
                width: parent.width
                day: Store.now
                inboxCount: 3
            }
            PlenwickAgendaCard {
                width: parent.width
                day: new Date(2025, 0, 18, 12)
            }

            Heading { text: "CARD READS" }
            PlenwickCardReadPanel { id: summaryRead; width: parent.width; itemId: "slack-icons"; read: CardReads.Summary }
            PlenwickCardReadPanel { id: threadRead; width: parent.width; itemId: "slack-icons"; read: CardReads.Full }
            PlenwickCardReadPanel { id: failedRead; width: parent.width; itemId: "slack-roadmap"; read: CardReads.Summary }
            PlenwickCardReadPanel { id: linearRead; width: parent.width; itemId: "linear-150"; read: CardReads.Full }
            PlenwickCardReadPanel { id: loadingRead; width: parent.width; itemId: "slack-notes"; read: CardReads.Full }

            Heading { text: "SLACK SEND TIME" }
            Caption { text: "Proposed" }
            SlackReach { width: parent.width; actionId: "act-reply-sam" }
            Caption { text: "Handled" }
            SlackReach { width: parent.width; actionId: "act-reply-jo" }
        }

        // ---- column 3: the quiet moment ------------------------------------------------------
        Column {
            width: 400
            spacing: 10

            Heading { text: "EMPTY ORBIT" }
            PlenwickEmptyOrbit { width: parent.width }
            PlenwickEmptyOrbit { width: parent.width; availability: AssistantAvailability.Off }
            PlenwickEmptyOrbit { width: parent.width; availability: AssistantAvailability.Unreachable }

            Heading { text: "QUIET MOVES" }
            PlenwickQuietMoves { width: parent.width }
        }
    }
}
