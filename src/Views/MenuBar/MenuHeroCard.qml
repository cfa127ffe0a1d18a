import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The meeting in progress or next: its countdown ring, title, time line and
// Join. A click opens it in the web calendar; the context menu joins it, mails
// the others that the user runs late, copies the link or reveals it.
Item {
    id: card
    required property menuHero hero
    required property var model
    // The panel is on screen: the ring sweeps up to its value at each opening.
    property bool shown: true

    implicitHeight: row.implicitHeight + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: card.hero.spoken

    property real hoverLevel: hover.hovered ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    KitShadow {
        radius: 11
        blurRadius: 8
        offsetY: 2
        color: V8.shadow
        opacity: card.hoverLevel
        visible: opacity > 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 11
        color: V8.raised
        border.width: 1
        border.color: Qt.tint(V8.line, Qt.rgba(V8.press.r, V8.press.g, V8.press.b, card.hoverLevel))
        antialiasing: true
    }

    HoverHandler { id: hover }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: Store.selection.openInGoogleCalendar(card.hero.event)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: (point) => card.popupMenu(point.position.x, point.position.y)
    }

    Row {
        id: row
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12

        TimeRing {
            objectName: "heroRing"
            anchors.verticalCenter: parent.verticalCenter
            label: card.hero.ringLabel
            progress: card.shown ? card.hero.ringProgress : 0
            live: card.hero.isNow
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 40 - 12 - (join.visible ? join.width + 12 : 0)
            spacing: 3
            Text {
                objectName: "heroTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: card.hero.title
                elide: Text.ElideRight
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
                HoverHandler { id: titleHover }
                QQC2.ToolTip.visible: titleHover.hovered
                QQC2.ToolTip.text: card.hero.rawTitle
                QQC2.ToolTip.delay: 700
            }
            Text {
                objectName: "heroSubLine"
                width: parent.width
                textFormat: Text.PlainText
                text: card.hero.subLine
                elide: Text.ElideRight
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
        KitButton {
            id: join
            objectName: "heroJoin"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.hero.hasLink
            implicitWidth: joinRow.implicitWidth + 24
            implicitHeight: 30
            text: "Join"
            Accessible.name: "Join " + card.hero.rawTitle
            containmentMask: RoundedMask { target: join; radius: 8 }
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: card.hero.joinHelp
            QQC2.ToolTip.delay: 700
            onClicked: card.model.join(card.hero.event)
            PressScale {
                target: join
                pressed: join.pressing
                pressedScale: 0.96
                pressCurve: Motion.press
                releaseCurve: V8.motion.snap
            }
            property real hoverLevel: hovering ? 1 : 0
            Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }
            background: Rectangle {
                radius: 8
                color: Qt.rgba(V8.button.r, V8.button.g, V8.button.b, 1 - 0.14 * join.hoverLevel)
                antialiasing: true
            }
            contentItem: Item {
                Row {
                    id: joinRow
                    anchors.centerIn: parent
                    spacing: 6
                    LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "video"; size: 13; color: V8.onButton }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Join"
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.onButton
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318J")
        enabled: card.visible && card.hero.hasLink
        onActivated: card.model.join(card.hero.event)
    }

    // Made the first time it is asked for.
    Loader {
        id: menuLoader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            KitMenu {
                objectName: "heroMenu"
                KitMenuItem { text: "Join meeting"; visible: card.hero.hasLink; onTriggered: card.model.join(card.hero.event) }
                KitMenuItem {
                    text: "Running late \u2014 email the others"
                    visible: card.hero.canRunLate
                    onTriggered: card.model.openRunningLate(card.hero.event)
                }
                KitMenuItem { text: "Copy meeting link"; visible: card.hero.hasLink; onTriggered: card.model.copyLink(card.hero.event) }
                KitMenuItem { text: "Open in Plenwick"; onTriggered: card.model.revealEvent(card.hero.event) }
                KitMenuItem { text: "Open in " + card.hero.webName; onTriggered: Store.selection.openInGoogleCalendar(card.hero.event) }
            }
        }
    }
    function popupMenu(x, y) {
        menuLoader.active = true
        menuLoader.item.popup(x, y)
    }

    // The hero's countdown: a track, an arc from twelve o'clock running clockwise
    // to `progress`, and the time left in the middle, rolling down as it changes.
    component TimeRing: Item {
        id: ring
        property string label: ""
        property real progress: 0
        property bool live: false
        property real size: 40
        readonly property real lineWidth: 0.07 * size
        // The arc as drawn, moving to `progress` along the ring's curve.
        property real shownProgress: 0
        width: size
        height: size
        Accessible.ignored: true

        CurveAnimation { id: sweep; target: ring; propertyName: "shownProgress" }
        Timer { id: wait; interval: 100; onTriggered: sweep.run(ring.progress, MenuOpenMotion.ring) }
        onProgressChanged: {
            sweep.stop()
            wait.restart()
        }
        Component.onCompleted: wait.restart()

        MenuRingFace {
            anchors.fill: parent
            progress: ring.shownProgress
            lineWidth: ring.lineWidth
            trackColor: V8.lineSoft
            arcColor: V8.accent
        }
        RollingNumber {
            objectName: "ringLabel"
            anchors.centerIn: parent
            direction: -1
            text: ring.label
            font: Fonts.ui(11, Font.DemiBold)
            color: ring.live ? V8.accent : V8.ink
        }
    }
}
