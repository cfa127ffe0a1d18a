import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A meeting that clashes with the hero: when it starts, by how much they
// overlap, both on one track, and joining or opening it.
Item {
    id: card
    required property var clash
    required property var model
    // The panel is the active window: the track ticks each second.
    property bool active: false
    readonly property real trackWidth: width - 16 - 28
    property var track: card.model.track(Store.now)

    implicitHeight: body.implicitHeight + 14 + 12 + 10
    Accessible.role: Accessible.Grouping
    Accessible.name: card.clash.spoken

    Timer {
        interval: 1000
        repeat: true
        running: card.active && card.visible
        onTriggered: card.track = card.model.track(new Date())
    }
    Connections {
        target: Store
        function onNowChanged() { if (!card.active) card.track = card.model.track(Store.now) }
    }

    Rectangle {
        id: plate
        x: 8
        y: 10
        width: card.width - 16
        height: card.height - 10
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, card.clash.started ? 0.35 : 0.22)
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: 13
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, card.clash.started ? 0.14 : 0.08) }
                GradientStop { position: 1; color: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, 0) }
            }
        }
        TapHandler { onTapped: Store.selection.openInGoogleCalendar(card.clash.other) }
        TapHandler { acceptedButtons: Qt.RightButton; onTapped: menu.popup() }
    }

    Column {
        id: body
        x: 8 + 14
        y: 10 + 14
        width: card.trackWidth
        spacing: 10

        Row {
            width: parent.width
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6; height: 6; radius: 3
                color: card.clash.started ? MenuTone.clash : "transparent"
                border.width: card.clash.started ? 0 : 1.2
                border.color: MenuTone.clash
            }
            Text {
                id: eyebrow
                width: parent.width - 12 - since.implicitWidth - 6
                text: card.clash.eyebrow
                elide: Text.ElideRight
                font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.7; return f }
                color: MenuTone.clash
            }
            Text {
                id: since
                text: card.clash.since
                font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.5; return f }
                color: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, 0.8)
            }
        }
        Column {
            width: parent.width
            spacing: 2
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: card.clash.title
                elide: Text.ElideRight
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: card.clash.timeLine
                elide: Text.ElideRight
                font: Fonts.ui(11.5)
                color: V8.ink2
            }
        }
        Column {
            width: parent.width
            spacing: 4
            Accessible.ignored: true
            Item {
                width: parent.width
                height: 22
                Rectangle {
                    visible: card.track.hasBand ?? false
                    x: card.trackWidth * (card.track.bandX ?? 0)
                    width: Math.max(2, card.trackWidth * (card.track.bandW ?? 0))
                    height: 22
                    radius: 3
                    clip: true
                    color: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, 0.10)
                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: Qt.rgba(MenuTone.clash.r, MenuTone.clash.g, MenuTone.clash.b, 0.35)
                            strokeWidth: 1
                            fillColor: "transparent"
                            PathMultiline { paths: card.model.hatch(parent.width, 22) }
                        }
                    }
                }
                Rectangle {
                    y: 4
                    x: card.trackWidth * (card.track.primaryX ?? 0)
                    width: Math.max(4, card.trackWidth * (card.track.primaryW ?? 0))
                    height: 5; radius: 2.5
                    color: V8.ink2
                }
                Rectangle {
                    y: 13
                    x: card.trackWidth * (card.track.otherX ?? 0)
                    width: Math.max(4, card.trackWidth * (card.track.otherW ?? 0))
                    height: 5; radius: 2.5
                    color: MenuTone.clash
                }
                Rectangle {
                    objectName: "overlapNow"
                    y: -2
                    x: card.trackWidth * (card.track.nowX ?? 0) - 0.75
                    width: 1.5; height: 26; radius: 0.75
                    color: V8.ink
                    opacity: card.track.nowVisible ? 1 : 0
                    Behavior on x { NumberAnimation { duration: 1000 } }
                }
            }
            Item {
                width: parent.width
                height: from.implicitHeight
                Text { id: from; text: card.track.from ?? ""; font: Fonts.ui(9.5); color: V8.ink3 }
                Text { anchors.right: parent.right; text: card.track.to ?? ""; font: Fonts.ui(9.5); color: V8.ink3 }
            }
        }
        Item {
            width: parent.width
            height: 30
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    visible: card.clash.hasLink
                    anchors.verticalCenter: parent.verticalCenter
                    width: clashJoin.implicitWidth + 24
                    height: 28
                    radius: 14
                    color: MenuTone.clash
                    Accessible.role: Accessible.Button
                    Accessible.name: "Join " + card.clash.rawTitle
                    Row {
                        id: clashJoin
                        anchors.centerIn: parent
                        spacing: 6
                        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "video"; size: 13; color: MenuTone.onClash }
                        Text { text: "Join"; font: Fonts.ui(12, Font.Bold); color: MenuTone.onClash }
                    }
                    TapHandler { onTapped: card.model.join(card.clash.other) }
                }
                Text {
                    visible: card.clash.more > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+" + card.clash.more + " more overlapping"
                    font: Fonts.ui(11)
                    color: V8.ink3
                }
            }
            Rectangle {
                anchors.right: parent.right
                width: 30; height: 30; radius: 15
                color: V8.hover
                LucideIcon { anchors.centerIn: parent; name: "calendar"; size: 12; color: V8.ink2 }
                Accessible.role: Accessible.Button
                Accessible.name: "Open in " + card.clash.webName
                TapHandler { onTapped: Store.selection.openInGoogleCalendar(card.clash.other) }
            }
        }
    }

    // The clasp on the card's top edge.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: clasp.implicitWidth + 18
        height: 20
        radius: 10
        color: MenuTone.clash
        border.width: 2
        border.color: V8.canvas
        Row {
            id: clasp
            anchors.centerIn: parent
            spacing: 5
            LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "zap"; size: 9; color: MenuTone.onClash }
            Text {
                text: "OVERLAP \u00B7 " + card.clash.overlap + " MIN"
                font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.6; return f }
                color: MenuTone.onClash
            }
        }
    }

    Menu {
        id: menu
        MenuItem { text: "Join " + card.clash.rawTitle; visible: card.clash.hasLink; height: visible ? implicitHeight : 0; onTriggered: card.model.join(card.clash.other) }
        MenuItem { text: "Open in " + card.clash.webName; onTriggered: Store.selection.openInGoogleCalendar(card.clash.other) }
    }
}
