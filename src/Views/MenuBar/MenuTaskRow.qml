import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task due today: its source glyph turning into a check on hover, its title
// and meta. Completing draws the tick first and writes to the store 0.38 s
// later; the check ignores clicks until then, so a double click completes once.
// A click on the row selects the task.
//
// As a row of the due list it comes in fading when made after the list was
// first drawn (`arrives`), and leaves sliding out to the left while fading,
// giving up its room at once. It glides to a new place as rows above it come
// and go: the list puts it there at once and the drawing follows from where it
// was along the glide spring; a second shift before the first has settled picks
// up from where the row is drawn. Its first place, every place it takes before
// it was first drawn, and every move with reduce motion are taken at once.
MenuRowChrome {
    id: row
    objectName: "taskRow"
    required property menuDueTask entry
    required property var model
    property bool arrives: false

    property bool checking: false
    readonly property bool done: entry.done || checking
    readonly property bool leaving: entry.leaving
    // 0 in place; 1 gone to the left.
    property real away: 0
    property real arrival: 1
    width: parent ? parent.width : 360
    implicitHeight: body.implicitHeight + 14
    height: leaving ? 0 : implicitHeight
    enabled: !leaving
    z: leaving ? -1 : 0
    opacity: Math.max(0, Math.min(1, arrival) - Math.max(0, away))
    x: -width * away
    transform: Translate { y: row.shift }

    // The arrival, the leaving and the glide, each made the first time it runs.
    Component {
        id: motionMaker
        CurveAnimation { target: row }
    }
    property QtObject arriving: null
    property QtObject going: null
    property QtObject mover: null
    function motion(name) {
        return motionMaker.createObject(row, name === "shift" ? { propertyName: name, epsilon: Motion.epsilonPixels }
                                                              : { propertyName: name })
    }
    function arrive(to, curve) {
        if (!arriving) arriving = motion("arrival")
        arriving.run(to, curve)
    }
    Component.onCompleted: {
        checkMade = done
        if (!arrives) return
        arrival = 0
        arrive(1, Motion.reduceMotion ? Motion.fade : V8.motion.glide)
    }
    // With reduce motion it only fades.
    onLeavingChanged: {
        if (!leaving) {
            if (going) going.stop()
            away = 0
            arrive(1, Motion.reduceMotion ? Motion.fade : V8.motion.glide)
        } else if (Motion.reduceMotion) {
            arrive(0, Motion.fade)
        } else {
            if (!going) going = motion("away")
            going.run(1, V8.motion.glide)
        }
    }

    property real shift: 0
    property bool placed: false
    property real placedY: 0
    onYChanged: {
        if (placed && !Motion.reduceMotion && Window.window && Window.window.visible) {
            shift += placedY - y
            if (!mover) mover = motion("shift")
            mover.run(0, V8.motion.glide)
        }
        placedY = y
    }
    // The first frame after the row was made shows it in its laid-out place.
    Connections {
        target: row.placed ? null : row.Window.window
        function onAfterAnimating() {
            row.placedY = row.y
            row.placed = true
        }
    }

    // The drawn check is made the first time the pointer comes or the task is
    // done, then kept (latched here: the loader's own state would feed its binding).
    property bool checkMade: false
    onHoveredChanged: if (hovered) checkMade = true
    onDoneChanged: if (done) checkMade = true

    Timer {
        id: write
        interval: 380
        onTriggered: {
            row.model.toggleTask(row.entry.key)
            row.checking = false
        }
    }

    function toggle() {
        if (write.running) return
        if (row.entry.done) {
            row.model.toggleTask(row.entry.key)
            return
        }
        Haptics.perform("alignment")
        row.checking = true
        write.start()
    }

    Item {
        id: body
        x: row.inset
        y: 7
        width: row.width - 2 * row.inset
        implicitHeight: text.implicitHeight
        height: implicitHeight
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: row.model.selectTask(row.entry.task)
        }
        // The check's hit area reaches 6 points past its 14-point box on every side.
        GKScaleStyle {
            id: check
            objectName: "taskCheck"
            x: -6
            anchors.verticalCenter: parent.verticalCenter
            pressScale: 0.82
            focusRadius: 7
            implicitWidth: 26
            implicitHeight: 26
            text: row.done ? "Mark not done" : "Mark done"
            Accessible.role: Accessible.CheckBox
            Accessible.checked: row.done
            onClicked: row.toggle()
            contentItem: Item {
                implicitWidth: 26
                implicitHeight: 26
                LucideIcon {
                    anchors.centerIn: parent
                    name: row.entry.glyph
                    size: 14
                    color: V8.ink2
                    opacity: !row.hovered && !row.done ? 1 : 0
                    Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                }
                // Made the first time the pointer comes or the task is done, then kept.
                Loader {
                    anchors.centerIn: parent
                    active: row.checkMade
                    opacity: row.hovered || row.done ? 1 : 0
                    Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                    sourceComponent: DrawnCheck {
                        size: 14
                        isOn: row.done
                    }
                }
            }
        }
        MenuRowText {
            id: text
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            title: row.entry.title
            meta: row.entry.meta
            metaTint: row.entry.overdue ? V8.danger : V8.ink3
            done: row.done
        }
    }

    // A round check box whose tick draws itself: turning on fills the disc from a
    // fifth of its size and draws the tick from its start to its end.
    component DrawnCheck: Item {
        id: check
        property bool isOn: false
        property real size: 14
        width: size
        height: size

        property real amount: isOn ? 1 : 0
        Behavior on amount { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale } }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 1.5
            border.color: Qt.tint(MenuTone.hollow, Qt.rgba(V8.accent.r, V8.accent.g, V8.accent.b, Math.min(1, check.amount)))
            antialiasing: true
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: V8.accent
            scale: 0.2 + 0.8 * check.amount
            opacity: Math.max(0, Math.min(1, check.amount))
            antialiasing: true
        }
        // The tick, drawn with the painter as far as it has come.
        Canvas {
            id: tick
            anchors.fill: parent
            antialiasing: true
            visible: check.amount > 0.01
            readonly property color ink: V8.onAccent
            onInkChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const points = MenuOpenMotion.tick(check.size, Math.max(0, Math.min(1, check.amount)))
                if (points.length < 2) return
                ctx.strokeStyle = ink
                ctx.lineWidth = 1.8
                ctx.lineCap = "round"
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(points[0].x, points[0].y)
                for (let i = 1; i < points.length; ++i) ctx.lineTo(points[i].x, points[i].y)
                ctx.stroke()
            }
        }
        onAmountChanged: tick.requestPaint()
    }
}
