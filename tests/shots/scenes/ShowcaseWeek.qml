import QtQuick
import Plenwick.Kit
import Plenwick.Shots

// The product picture of the week beside the sign-in form: the fixture's week
// (a Tuesday at 10:12) in a calendar drawn from the kit's tokens. Redrawn with
// `plenwick-shots --showcase src/Views/Main/Resources`.
Rectangle {
    id: picture
    color: V8.canvas

    readonly property real gutter: 58
    readonly property real gridTop: 118
    readonly property int firstHour: 8
    readonly property int lastHour: 19
    readonly property real hourHeight: (height - gridTop - 8) / (lastHour - firstHour)
    readonly property real columnWidth: (width - gutter - 16) / 7

    function yOf(minutes) { return gridTop + (minutes - firstHour * 60) / 60 * hourHeight }

    // Toolbar.
    Row {
        x: 24
        y: 18
        spacing: 14
        Text { text: ShowcaseData.monthTitle; font: Fonts.serif(26); color: V8.ink; anchors.verticalCenter: parent.verticalCenter }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: ["chevron-left", "chevron-right"]
                Rectangle {
                    required property string modelData
                    width: 26; height: 26; radius: 7
                    color: V8.raised
                    border.color: V8.line
                    LucideIcon { anchors.centerIn: parent; name: modelData; size: 14; color: V8.ink2 }
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 24
        y: 18
        spacing: 10
        Rectangle {
            width: segments.implicitWidth + 6; height: 30; radius: 8
            color: V8.lineSoft
            Row {
                id: segments
                anchors.centerIn: parent
                Repeater {
                    model: ["Day", "Week", "Month"]
                    Rectangle {
                        required property string modelData
                        width: 58; height: 24; radius: 6
                        color: modelData === "Week" ? V8.raised : "transparent"
                        Text { anchors.centerIn: parent; text: modelData; font: Fonts.ui(12, Font.Medium); color: modelData === "Week" ? V8.ink : V8.ink3 }
                    }
                }
            }
        }
        Rectangle {
            width: 70; height: 30; radius: 8
            color: V8.button
            Text { anchors.centerIn: parent; text: "New"; font: Fonts.ui(12, Font.Medium); color: V8.onButton }
        }
    }

    // Day headers.
    Repeater {
        model: ShowcaseData.days
        Item {
            required property var modelData
            required property int index
            x: picture.gutter + index * picture.columnWidth
            y: 62
            width: picture.columnWidth
            height: 30
            readonly property bool today: index === ShowcaseData.today
            Row {
                anchors.centerIn: parent
                spacing: 6
                Text { anchors.verticalCenter: parent.verticalCenter; text: modelData.name; font: Fonts.ui(12, Font.Medium); color: today ? V8.accent : V8.ink3 }
                Rectangle {
                    width: 26; height: 26; radius: 13
                    color: today ? V8.accent : "transparent"
                    Text { anchors.centerIn: parent; text: modelData.date; font: Fonts.ui(13, Font.DemiBold); color: today ? V8.onAccent : V8.ink }
                }
            }
        }
    }
    // All-day lane.
    Repeater {
        model: ShowcaseData.allDay
        Rectangle {
            required property var modelData
            readonly property var look: Palettes.derived("#039BE5", Theme.dark)
            x: picture.gutter + modelData.day * picture.columnWidth + 3
            y: 94
            width: picture.columnWidth - 6
            height: 18
            radius: 5
            color: look.fill
            Text { x: 7; anchors.verticalCenter: parent.verticalCenter; text: modelData.title; font: Fonts.ui(11, Font.Medium); color: look.title }
        }
    }

    // Hour lines and labels.
    Repeater {
        model: picture.lastHour - picture.firstHour + 1
        Item {
            required property int index
            readonly property int hour: picture.firstHour + index
            y: picture.yOf(hour * 60)
            Rectangle { x: picture.gutter; width: picture.width - picture.gutter - 16; height: 1; color: V8.lineSoft }
            Text {
                x: picture.gutter - width - 8
                y: -height / 2
                text: (hour % 12 === 0 ? 12 : hour % 12) + (hour < 12 ? " AM" : " PM")
                font: Fonts.ui(10.5)
                color: V8.ink3
            }
        }
    }
    Repeater {
        model: 8
        Rectangle {
            required property int index
            x: picture.gutter + index * picture.columnWidth
            y: picture.gridTop
            width: 1
            height: picture.height - picture.gridTop
            color: V8.lineSoft
        }
    }

    // Events, side by side where they overlap.
    Repeater {
        model: ShowcaseData.events
        Rectangle {
            required property var modelData
            readonly property var look: Palettes.derived(modelData.colour, Theme.dark)
            readonly property real laneWidth: (picture.columnWidth - 6) / modelData.lanes
            readonly property bool past: modelData.day < ShowcaseData.today
                                         || (modelData.day === ShowcaseData.today && modelData.start + modelData.minutes <= ShowcaseData.nowMinutes)
            x: picture.gutter + modelData.day * picture.columnWidth + 3 + modelData.lane * laneWidth
            y: picture.yOf(modelData.start) + 1
            width: laneWidth - 2
            height: Math.max(16, modelData.minutes / 60 * picture.hourHeight - 2)
            radius: 6
            color: look.fill
            opacity: past ? 0.6 : 1
            clip: true
            Rectangle { width: 3; height: parent.height; color: look.bar }
            Column {
                x: 9
                y: 4
                width: parent.width - 12
                spacing: 1
                Text { width: parent.width; text: modelData.title; font: Fonts.ui(11.5, Font.DemiBold); color: look.title; elide: Text.ElideRight }
                Text {
                    visible: parent.parent.height > 34
                    text: {
                        const h = Math.floor(modelData.start / 60), m = modelData.start % 60
                        return (h % 12 === 0 ? 12 : h % 12) + ":" + (m < 10 ? "0" + m : m) + (h < 12 ? " AM" : " PM")
                    }
                    font: Fonts.ui(10.5)
                    color: look.time
                }
            }
        }
    }

    // Now.
    Item {
        x: picture.gutter + ShowcaseData.today * picture.columnWidth
        y: picture.yOf(ShowcaseData.nowMinutes)
        Rectangle { x: -4; y: -4; width: 8; height: 8; radius: 4; color: V8.danger }
        Rectangle { y: -1; width: picture.columnWidth; height: 2; color: V8.danger }
    }
}
