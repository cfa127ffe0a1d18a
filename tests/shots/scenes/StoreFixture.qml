import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Shots

// What the fixture store holds, read from the store installed as Store: who is
// signed in, the store's moment, the published events of the week with their
// calendars' colours, and the tasks with their sources.
Rectangle {
    id: scene
    color: V8.canvas

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        Component.onCompleted: text = text.toUpperCase()
    }

    Column {
        x: 32
        y: 28
        width: parent.width - 64
        spacing: 6

        Text { text: "Store fixture"; font: Fonts.serif(30); color: V8.ink }
        Text {
            text: Store.isSignedIn ? Store.session.name + " · " + Store.session.email : "Nobody signed in"
            font: Fonts.ui(14, Font.Medium)
            color: V8.ink
        }
        Text { text: StoreRecords.moment; font: Fonts.ui(13); color: V8.ink2 }
        Item { width: 1; height: 14 }

        Row {
            spacing: 48

            Column {
                width: 520
                spacing: 2
                Title { text: "Published events" }
                Item { width: 1; height: 6 }
                Repeater {
                    model: StoreRecords.events
                    delegate: Row {
                        required property var modelData
                        readonly property var eventPalette: Palettes.derived(modelData.colorHex, Theme.dark)
                        height: 26
                        spacing: 10
                        Text {
                            width: 34
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.day
                            font: Fonts.ui(12, Font.Medium)
                            color: V8.ink3
                        }
                        Text {
                            width: 150
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.time
                            font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                            color: V8.ink2
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 4
                            height: 16
                            radius: 2
                            color: eventPalette.bar
                        }
                        Text {
                            width: 220
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            elide: Text.ElideRight
                            font: Fonts.ui(13)
                            color: V8.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.calendar
                            font: Fonts.ui(12)
                            color: V8.ink3
                        }
                    }
                }
            }

            Column {
                width: 420
                spacing: 2
                Title { text: "Tasks" }
                Item { width: 1; height: 6 }
                Repeater {
                    model: StoreRecords.tasks
                    delegate: Row {
                        required property var modelData
                        height: 26
                        spacing: 10
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: modelData.done ? "circle-check" : "circle"
                            size: 15
                            color: modelData.done ? V8.accent : V8.ink3
                        }
                        Text {
                            width: 230
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            elide: Text.ElideRight
                            font: Fonts.ui(13)
                            color: modelData.done ? V8.ink3 : V8.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.source
                            font: Fonts.ui(12)
                            color: V8.ink3
                        }
                    }
                }
            }
        }
    }
}
