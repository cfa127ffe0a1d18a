import QtQuick
import Plenwick.Kit
import Plenwick.Shots

// The product picture of the assistant beside the sign-in form: the fixture's
// Tuesday as the assistant lays it out, its tasks, and a short exchange.
// Redrawn with `plenwick-shots --showcase src/Views/Main/Resources`.
Rectangle {
    id: picture
    color: V8.canvas

    component Card: Rectangle {
        default property alias content: body.data
        property string title
        width: picture.width - 48
        x: 24
        height: body.implicitHeight + 56
        radius: 14
        color: V8.raised
        border.color: V8.line
        Text { x: 18; y: 16; text: parent.title; font: Fonts.ui(11, Font.DemiBold); color: V8.ink3 }
        Column { id: body; x: 18; y: 40; width: parent.width - 36; spacing: 10 }
    }

    Column {
        width: parent.width
        spacing: 22

        Item { width: 1; height: 12 }
        Row {
            x: 24
            spacing: 10
            V8LogoMark { size: 30 }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "Plenwick"; font: Fonts.ui(17, Font.DemiBold); color: V8.ink }
        }
        Column {
            x: 24
            width: parent.width - 48
            spacing: 8
            Text { text: "Tuesday, 14 January"; font: Fonts.ui(13, Font.Medium); color: V8.ink3 }
            Text { width: parent.width; text: "Good morning, " + ShowcaseData.person.split(" ")[0] + "."; font: Fonts.serif(38); color: V8.ink; wrapMode: Text.Wrap }
            Text {
                width: parent.width
                text: "Design review is on now. Three meetings overlap until 11:15 — I kept your focus block at 2 PM and moved nothing."
                font: Fonts.ui(15)
                color: V8.ink2
                wrapMode: Text.Wrap
                lineHeight: 1.25
            }
        }

        Card {
            title: "TODAY"
            Repeater {
                model: ShowcaseData.agenda()
                Row {
                    id: agendaRow
                    required property var modelData
                    spacing: 12
                    readonly property var look: Palettes.derived(modelData.colour, Theme.dark)
                    Rectangle { width: 3; height: 34; radius: 1.5; color: agendaRow.look.bar }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { text: agendaRow.modelData.title; font: Fonts.ui(14, Font.Medium); color: V8.ink }
                        Text { text: agendaRow.modelData.time + " · " + agendaRow.modelData.minutes + " min"; font: Fonts.ui(12); color: V8.ink3 }
                    }
                }
            }
        }

        Card {
            title: "NEEDS YOU"
            Repeater {
                model: ShowcaseData.tasks
                Row {
                    id: taskRow
                    required property var modelData
                    spacing: 12
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16; height: 16; radius: 8
                        color: taskRow.modelData.done ? V8.accent : "transparent"
                        border.width: 1.5
                        border.color: taskRow.modelData.done ? V8.accent : V8.ink3
                        LucideIcon { anchors.centerIn: parent; visible: taskRow.modelData.done; name: "check"; size: 11; color: V8.onAccent }
                    }
                    Column {
                        Text {
                            text: taskRow.modelData.title
                            font: {
                                const f = Fonts.ui(14, Font.Medium)
                                f.strikeout = taskRow.modelData.done
                                return f
                            }
                            color: taskRow.modelData.done ? V8.ink3 : V8.ink
                        }
                        Text { text: taskRow.modelData.source + (taskRow.modelData.time !== "" ? " · " + taskRow.modelData.time : ""); font: Fonts.ui(12); color: V8.ink3 }
                    }
                }
            }
        }

        // A short exchange.
        Rectangle {
            anchors.right: parent.right
            anchors.rightMargin: 24
            width: ask.implicitWidth + 28
            height: ask.implicitHeight + 20
            radius: 16
            color: V8.accentSoft
            Text { id: ask; anchors.centerIn: parent; text: "Find me an hour for the release notes"; font: Fonts.ui(14); color: V8.ink }
        }
        Column {
            x: 24
            width: parent.width - 48
            spacing: 12
            Text {
                width: parent.width
                text: "Held 4:00–5:00 PM today for “Write the release notes”, right after your focus block. The plumber call stays where it is."
                font: Fonts.ui(14)
                color: V8.ink
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
            Rectangle {
                width: parent.width
                height: 54
                radius: 12
                color: V8.raised
                border.color: V8.line
                Row {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "calendar-check"; size: 18; color: V8.sage.bar }
                    Column {
                        Text { text: "Write the release notes"; font: Fonts.ui(13, Font.Medium); color: V8.ink }
                        Text { text: "Today · 4:00 – 5:00 PM · Work"; font: Fonts.ui(12); color: V8.ink3 }
                    }
                }
            }
        }
    }

    // The composer at the foot.
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        x: 24
        width: parent.width - 48
        height: 52
        radius: 14
        color: V8.raised
        border.color: V8.line
        Text { x: 18; anchors.verticalCenter: parent.verticalCenter; text: "Ask Plenwick to plan, move or reply…"; font: Fonts.ui(14); color: V8.ink3 }
        Rectangle {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32; radius: 16
            color: V8.button
            LucideIcon { anchors.centerIn: parent; name: "arrow-up"; size: 16; color: V8.onButton }
        }
    }
}
