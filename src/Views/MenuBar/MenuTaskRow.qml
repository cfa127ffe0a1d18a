import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task due today: its source glyph turning into a check on hover, its title
// and meta. Completing draws the tick first and writes to the store 0.38 s
// later; the check ignores clicks until then, so a double click completes once.
// A click on the row selects the task.
MenuRowChrome {
    id: row
    objectName: "taskRow"
    required property var entry
    required property var model

    property bool checking: false
    readonly property bool done: entry.done || checking
    width: parent ? parent.width : 360

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: row.model.selectTask(row.entry.task)
    }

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
        width: parent.width
        height: text.implicitHeight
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
                    property bool made: false
                    active: made || row.hovered || row.done
                    onLoaded: made = true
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
