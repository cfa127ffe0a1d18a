import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The composer's kit: four cards arriving one after another, rows with their
// icons (centred, and at the top of a two-line field), the hairline dividers,
// and guest chips wrapping in the flow layout, the first of one row narrowed.
Rectangle {
    color: V8.canvas

    component Chip: Rectangle {
        property alias text: label.text
        implicitWidth: label.implicitWidth + 20
        implicitHeight: 26
        radius: 13
        color: V8.lineSoft
        border.color: V8.line
        Text {
            id: label
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            font: Fonts.ui(12)
            color: V8.ink
            elide: Text.ElideRight
        }
    }
    component Field: Text {
        width: parent ? parent.width : implicitWidth
        font: Fonts.ui(13)
        color: V8.ink
        wrapMode: Text.Wrap
    }

    Column {
        x: 40
        y: 32
        width: 380
        spacing: 12

        ComposerBeat {
            index: 0
            width: parent.width
            ComposerCard {
                width: parent.width
                Text { text: "Quarterly planning"; font: Fonts.ui(18, Font.DemiBold); color: V8.ink }
            }
        }
        ComposerBeat {
            index: 1
            width: parent.width
            ComposerCard {
                width: parent.width
                ComposerRow { symbol: "calendar"; Field { text: "Tue, Jan 14" } }
                CardDivider {}
                ComposerRow { symbol: "clock"; Field { text: "10:30 AM – 11:15 AM" } }
            }
        }
        ComposerBeat {
            index: 2
            width: parent.width
            ComposerCard {
                width: parent.width
                ComposerRow { symbol: "video"; Field { text: "Video call link added" } }
                CardDivider {}
                ComposerRow {
                    symbol: "map-pin"
                    topAligned: true
                    Field { text: "Meeting room 4, second floor, next to the kitchen at the end of the corridor" }
                }
            }
        }
        ComposerBeat {
            index: 3
            width: parent.width
            ComposerCard {
                width: parent.width
                ComposerRow {
                    symbol: "users"
                    topAligned: true
                    FlowLayout {
                        width: parent.width
                        spacing: 6
                        Chip { text: "Sam Rivera" }
                        Chip { text: "dana@example.com" }
                        Chip { text: "Jo" }
                        Chip { text: "Priya Raman" }
                        Chip { text: "Leo" }
                    }
                }
            }
        }
    }

    Column {
        x: 460
        y: 32
        width: 240
        spacing: 12
        Text { text: "A chip wider than its line"; font: Theme.F.meta; color: V8.ink3 }
        ComposerCard {
            width: parent.width
            FlowLayout {
                width: parent.width
                spacing: 6
                Chip { text: "a.very.long.address.for.someone@example.com" }
                Chip { text: "Sam" }
            }
        }
    }
}
