import QtQuick
import QtQuick.Controls
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The meeting in progress or next: its ring, title, time line and Join.
Rectangle {
    id: card
    required property var hero
    required property var model
    property bool shown: true
    signal openMain()

    implicitHeight: row.implicitHeight + 24
    radius: 11
    color: V8.raised
    border.width: 1
    border.color: hover.hovered ? V8.press : V8.line
    Behavior on border.color { ColorAnimation { duration: 140 } }
    Accessible.role: Accessible.Grouping
    Accessible.name: card.hero.spoken

    HoverHandler { id: hover }
    TapHandler { onTapped: Store.selection.openInGoogleCalendar(card.hero.event) }
    TapHandler { acceptedButtons: Qt.RightButton; onTapped: menu.popup() }

    Row {
        id: row
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12

        MenuTimeRing {
            anchors.verticalCenter: parent.verticalCenter
            label: card.hero.ringLabel
            progress: card.shown ? card.hero.ringProgress : 0
            live: card.hero.isNow
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 52 - (join.visible ? join.width + 12 : 0)
            spacing: 3
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: card.hero.title
                elide: Text.ElideRight
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: card.hero.subLine
                elide: Text.ElideRight
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
        Rectangle {
            id: join
            objectName: "heroJoin"
            visible: card.hero.hasLink
            anchors.verticalCenter: parent.verticalCenter
            width: joinRow.implicitWidth + 24
            height: 30
            radius: 8
            color: joinHover.hovered ? Qt.rgba(V8.button.r, V8.button.g, V8.button.b, 0.86) : V8.button
            scale: joinTap.pressed ? 0.96 : 1
            Accessible.role: Accessible.Button
            Accessible.name: "Join " + card.hero.rawTitle
            Row {
                id: joinRow
                anchors.centerIn: parent
                spacing: 6
                LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "video"; size: 13; color: V8.onButton }
                Text { text: "Join"; font: Fonts.ui(13, Font.Medium); color: V8.onButton }
            }
            HoverHandler { id: joinHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { id: joinTap; onTapped: card.model.join(card.hero.event) }
            ToolTip.visible: joinHover.hovered
            ToolTip.text: card.hero.joinHelp
        }
    }

    Menu {
        id: menu
        objectName: "heroMenu"
        MenuItem { text: "Join meeting"; visible: card.hero.hasLink; height: visible ? implicitHeight : 0; onTriggered: card.model.join(card.hero.event) }
        MenuItem { text: "Running late \u2014 email the others"; visible: card.hero.canRunLate; height: visible ? implicitHeight : 0; onTriggered: card.model.openRunningLate(card.hero.event) }
        MenuItem { text: "Copy meeting link"; visible: card.hero.hasLink; height: visible ? implicitHeight : 0; onTriggered: card.model.copyLink(card.hero.event) }
        MenuItem { text: "Open in Plenwick"; onTriggered: { card.openMain(); Store.selection.revealEvent(card.hero.event.id) } }
        MenuItem { text: "Open in " + card.hero.webName; onTriggered: Store.selection.openInGoogleCalendar(card.hero.event) }
    }
}
