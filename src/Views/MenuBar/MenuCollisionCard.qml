import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A meeting that clashes with the hero: whether it has started and when, by how
// much the two overlap, both on one track, and joining or opening it. When it
// starts while the card is shown, the card shakes once and the clasp's bolt
// bounces.
Item {
    id: card
    objectName: "collisionCard"
    required property menuClash clash
    required property var model
    // The panel window is the active one: the track ticks each second and the dot pings.
    property bool active: false
    // The panel is on screen.
    property bool shown: true

    readonly property bool started: clash.started
    readonly property bool still: Motion.reduceMotion
    readonly property real bodyWidth: width - 16 - 28
    property menuOverlapTrack track: model.track(Store.now)

    implicitHeight: 10 + plate.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: card.clash.spoken

    // Raised each time the clashing meeting starts while the card is shown.
    property int jolt: 0
    property real phase: 0
    CurveAnimation { id: shaking; target: card; propertyName: "phase" }
    onStartedChanged: {
        if (!started || still) return
        jolt += 1
        shaking.run(jolt, MenuOpenMotion.shake)
    }
    transform: Translate { x: card.still ? 0 : MenuOpenMotion.shakeOffset(3, card.phase) }

    // The lanes grow in once, a moment after the card first comes on screen.
    property real drawn: 0
    CurveAnimation { id: drawing; target: card; propertyName: "drawn" }
    Timer {
        id: drawSoon
        interval: 150
        onTriggered: drawing.run(1, MenuOpenMotion.drawIn)
    }
    function drawWhenShown() { if (shown && drawn === 0 && !drawSoon.running && !drawing.running) drawSoon.start() }
    onShownChanged: drawWhenShown()
    Component.onCompleted: drawWhenShown()

    Timer {
        interval: 1000
        repeat: true
        running: card.active && card.visible
        onTriggered: card.track = card.model.track(card.model.clockNow())
    }
    onActiveChanged: track = active ? model.track(model.clockNow()) : model.track(Store.now)
    Connections {
        target: Store
        function onNowChanged() { if (!card.active) card.track = card.model.track(Store.now) }
    }

    property real lift: hover.hovered ? -1 : 0
    Behavior on lift { MotionSpring { curve: V8.motion.glide } }

    Item {
        id: plate
        x: 8
        y: 10 + card.lift
        width: card.width - 16
        implicitHeight: body.implicitHeight + 14 + 12
        height: implicitHeight

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: V8.raised
            antialiasing: true
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            antialiasing: true
            gradient: Gradient {
                GradientStop { position: 0; color: MenuTone.clashAt(card.started ? 0.14 : 0.08) }
                GradientStop { position: 1; color: MenuTone.clashAt(0) }
            }
            border.width: 1
            border.color: MenuTone.clashAt(card.started ? 0.35 : 0.22)
        }
        HoverHandler { id: hover }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: Store.selection.openInGoogleCalendar(card.clash.other)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: (point) => card.popupMenu(point.position.x, point.position.y)
        }

        Column {
            id: body
            x: 14
            y: 14
            width: card.bodyWidth
            spacing: 10

            Item {
                width: parent.width
                height: Math.max(dot.height, eyebrow.implicitHeight)
                ClashDot {
                    id: dot
                    anchors.verticalCenter: parent.verticalCenter
                    live: card.started
                    pinging: card.active
                }
                Text {
                    id: eyebrow
                    objectName: "clashEyebrow"
                    x: dot.width + 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - 6 - since.width
                    textFormat: Text.PlainText
                    text: card.clash.eyebrow
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                    font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.7; return f }
                    color: MenuTone.clash
                }
                RollingNumber {
                    id: since
                    objectName: "clashSince"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.clash.since
                    curve: V8.motion.glide
                    font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.5; return f }
                    color: MenuTone.clashAt(0.8)
                }
            }
            Column {
                width: parent.width
                spacing: 2
                Text {
                    objectName: "clashTitle"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: card.clash.title
                    elide: Text.ElideRight
                    font: { const f = Fonts.ui(14, Font.DemiBold); f.letterSpacing = -0.2; return f }
                    color: V8.ink
                    HoverHandler { id: titleHover }
                    QQC2.ToolTip.visible: titleHover.hovered
                    QQC2.ToolTip.text: card.clash.rawTitle
                    QQC2.ToolTip.delay: 700
                }
                Text {
                    objectName: "clashTimeLine"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: card.clash.timeLine
                    elide: Text.ElideRight
                    font: Fonts.ui(11.5)
                    color: V8.ink2
                }
            }

            // Both meetings on one scale, their overlap hatched, a marker at now.
            Column {
                width: parent.width
                spacing: 4
                Accessible.ignored: true
                Item {
                    id: graph
                    width: parent.width
                    height: 22
                    Rectangle {
                        visible: card.track.hasBand ?? false
                        x: graph.width * (card.track.bandX ?? 0)
                        width: Math.max(2, graph.width * (card.track.bandW ?? 0))
                        height: 22
                        radius: 3
                        opacity: card.drawn
                        color: MenuTone.clashAt(0.10)
                        MenuHatch {
                            anchors.fill: parent
                            color: MenuTone.clashAt(0.35)
                        }
                    }
                    Rectangle {
                        y: 4
                        x: graph.width * (card.track.primaryX ?? 0)
                        width: 4 + (Math.max(4, graph.width * (card.track.primaryW ?? 0)) - 4) * card.drawn
                        height: 5
                        radius: 2.5
                        color: MenuTone.drainTo
                    }
                    Rectangle {
                        y: 13
                        x: graph.width * (card.track.otherX ?? 0)
                        width: 4 + (Math.max(4, graph.width * (card.track.otherW ?? 0)) - 4) * card.drawn
                        height: 5
                        radius: 2.5
                        color: MenuTone.clash
                    }
                    Rectangle {
                        objectName: "overlapNow"
                        y: -2
                        x: graph.width * (card.track.nowX ?? 0) - 0.75
                        width: 1.5
                        height: 26
                        radius: 0.75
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
                    // Made only for a meeting with a link: most clashes have none.
                    Loader {
                        active: card.clash.hasLink
                        visible: active
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: Component {
                            KitButton {
                                id: join
                                objectName: "clashJoin"
                                implicitWidth: joinRow.implicitWidth + 24
                                implicitHeight: 28
                                text: "Join"
                                Accessible.name: "Join " + card.clash.rawTitle
                                containmentMask: RoundedMask { target: join; radius: 14 }
                                QQC2.ToolTip.visible: hovering
                                QQC2.ToolTip.text: "Join " + card.clash.rawTitle + " as " + card.clash.other.accountEmail
                                QQC2.ToolTip.delay: 700
                                onClicked: card.model.join(card.clash.other)
                                PressScale {
                                    target: join
                                    pressed: join.pressing
                                    pressedScale: 0.95
                                    pressCurve: GK.press
                                    releaseCurve: GK.press
                                }
                                background: Item {
                                    KitShadow {
                                        radius: 14
                                        blurRadius: 5
                                        offsetY: 3
                                        color: MenuTone.clashAt(0.3)
                                    }
                                    // The gloss on the capsule's upper rim, under the fill.
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 14
                                        antialiasing: true
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.35) }
                                            GradientStop { position: 0.2; color: MenuTone.clash }
                                            GradientStop { position: 1; color: MenuTone.clash }
                                        }
                                    }
                                    Rectangle {
                                        anchors.fill: parent
                                        anchors.margins: 1
                                        radius: 13
                                        color: MenuTone.clash
                                        antialiasing: true
                                    }
                                }
                                contentItem: Item {
                                    Row {
                                        id: joinRow
                                        anchors.centerIn: parent
                                        spacing: 6
                                        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "video"; size: 13; color: MenuTone.onClash }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: "Join"
                                            font: Fonts.ui(12, Font.Bold)
                                            color: MenuTone.onClash
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "clashMore"
                        visible: card.clash.more > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+" + card.clash.more + " more overlapping"
                        font: Fonts.ui(11)
                        color: V8.ink3
                    }
                }
                RoundGlyph {
                    objectName: "clashOpen"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "calendar"
                    help: "Open in " + card.clash.webName
                    onClicked: Store.selection.openInGoogleCalendar(card.clash.other)
                }
            }
        }
    }

    // The clasp on the card's top edge, tying it to the hero above.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.lift - 1
        width: clasp.implicitWidth + 18
        height: 20
        radius: 10
        color: MenuTone.clash
        border.width: 2
        border.color: V8.canvas
        antialiasing: true
        KitShadow {
            z: -1
            radius: 10
            blurRadius: 6
            offsetY: 2
            color: MenuTone.clashAt(0.35)
        }
        Row {
            id: clasp
            anchors.centerIn: parent
            spacing: 5
            LucideIcon {
                id: bolt
                anchors.verticalCenter: parent.verticalCenter
                name: "zap"
                size: 9
                color: MenuTone.onClash
            }
            Text {
                objectName: "clashOverlap"
                anchors.verticalCenter: parent.verticalCenter
                text: "OVERLAP \u00B7 " + card.clash.overlap + " MIN"
                font: { const f = Fonts.ui(9, Font.Normal, Fonts.Monospaced); f.letterSpacing = 0.6; return f }
                color: MenuTone.onClash
            }
        }
    }
    // The bolt bounces with each shake.
    SequentialAnimation {
        id: bounce
        NumberAnimation { target: bolt; property: "scale"; to: 1.35; duration: 120; easing.type: Easing.OutQuad }
        SpringAnimation { target: bolt; property: "scale"; to: 1; spring: Motion.pop.spring; damping: Motion.pop.damping; mass: Motion.pop.mass; epsilon: Motion.epsilonScale }
    }
    onJoltChanged: bounce.restart()

    // Made the first time it is asked for.
    Loader {
        id: menuLoader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            KitMenu {
                objectName: "clashMenu"
                KitMenuItem { text: "Join " + card.clash.rawTitle; visible: card.clash.hasLink; onTriggered: card.model.join(card.clash.other) }
                KitMenuItem { text: "Open in " + card.clash.webName; onTriggered: Store.selection.openInGoogleCalendar(card.clash.other) }
            }
        }
    }
    function popupMenu(x, y) {
        menuLoader.active = true
        menuLoader.item.popup(x, y)
    }

    // The clashing meeting's state: solid and glowing once it has started (with a
    // ping while the panel is active), a hollow ring before.
    component ClashDot: Item {
        id: clashDot
        property bool live: false
        property bool pinging: false
        readonly property bool pings: live && pinging && !Motion.reduceMotion
        width: 10
        height: 10
        Rectangle {
            id: ping
            anchors.centerIn: parent
            visible: clashDot.pings
            width: 6
            height: 6
            radius: 3
            color: "transparent"
            border.width: 1.2
            border.color: MenuTone.clash
            antialiasing: true
            property real amount: 0
            scale: 1 + 1.8 * amount
            opacity: 0.8 * (1 - amount)
            NumberAnimation on amount {  // qmllint disable property
                running: clashDot.pings
                // A few pings, then the dot alone: an idle panel draws nothing.
                loops: Motion.ambientPlays
                from: 0
                to: 1
                duration: MenuOpenMotion.ping.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: MenuOpenMotion.ping.bezierCurve
            }
        }
        KitShadow {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 3
            blurRadius: 3
            offsetY: 0
            color: MenuTone.clashAt(0.6)
            visible: clashDot.live
        }
        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            radius: 3
            color: clashDot.live ? MenuTone.clash : "transparent"
            border.width: clashDot.live ? 0 : 1.2
            border.color: MenuTone.clash
            antialiasing: true
        }
    }

    // A round symbol button on a soft disc; the symbol darkens on hover unless it
    // has a tint of its own.
    component RoundGlyph: GKScaleStyle {
        id: control
        property string symbol: "circle"
        property color tint: "transparent"
        property string help: ""

        pressScale: 0.9
        focusRadius: 15
        implicitWidth: 30
        implicitHeight: 30
        Accessible.name: help
        containmentMask: RoundedMask { target: control; radius: 15 }
        QQC2.ToolTip.visible: hovering && help !== ""
        QQC2.ToolTip.text: help
        QQC2.ToolTip.delay: 700

        property real hoverLevel: hovering ? 1 : 0
        Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

        contentItem: Item {
            implicitWidth: 30
            implicitHeight: 30
            Rectangle {
                anchors.fill: parent
                radius: 15
                color: MenuTone.rowHover
                antialiasing: true
            }
            LucideIcon {
                anchors.centerIn: parent
                name: control.symbol
                size: 11.5
                color: control.tint.a > 0 ? control.tint
                                          : Qt.tint(V8.ink2, Qt.rgba(V8.ink.r, V8.ink.g, V8.ink.b, control.hoverLevel))
            }
        }
    }
}
