import QtQuick
import Plenwick.Kit

// An item that has just landed (`active`) settles from 0.8 scale and half opacity
// to full, while a ring in `color` grows from its outline and fades, a wash of
// `color` fades, and eight sparkles fly off its outline; the burst is gone after
// 0.8 s and a 0.15 s fade. It never takes clicks. With reduce motion the item only
// fades in. It acts once, when the item comes on screen.
Item {
    id: root

    property bool active: false
    property color color: V8.accent
    property real cornerRadius: 6
    property bool settled: false
    property bool showBurst: false
    property real progress: 0
    // 0 landing … 1 settled.
    property real settleLevel: 0
    property real burstOpacity: 1
    default property alias content: holder.data

    readonly property bool still: Motion.reduceMotion

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: still ? 1 : 0.8 + 0.2 * settleLevel
    opacity: 0.5 + 0.5 * Math.min(1, settleLevel)

    Item {
        id: holder
        anchors.fill: parent
    }

    // Made only while the burst shows: a grid of cards is mostly cards that never burst.
    Loader {
        id: burstLoader
        anchors.fill: parent
        active: root.showBurst
        sourceComponent: burstComponent
    }

    Component {
        id: burstComponent
        Item {
            id: burst
            anchors.fill: parent
            opacity: root.burstOpacity

            function start() {
                for (let i = 0; i < sparkles.count; ++i) sparkles.itemAt(i).start()
            }

            Rectangle {
                x: -4
                y: -4
                width: parent.width + 8
                height: parent.height + 8
                radius: root.cornerRadius + 4
                color: "transparent"
                border.width: 2
                border.color: Theme.withOpacity(root.color, 0.9)
                opacity: Math.max(0, 1 - root.progress)
                antialiasing: true
                transform: Scale {
                    readonly property point factor: Entrances.ringScale(root.progress)
                    origin.x: (burst.width + 8) / 2
                    origin.y: (burst.height + 8) / 2
                    xScale: factor.x
                    yScale: factor.y
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: root.cornerRadius
                color: Theme.withOpacity(root.color, Math.max(0, 1 - root.progress) * 0.3)
                antialiasing: true
            }
            Repeater {
                id: sparkles
                model: Entrances.sparkles
                Item {
                    id: sparkle
                    required property var modelData
                    required property int index
                    property real p: 0
                    readonly property point center: Entrances.sparkleCenter(index, burst.width, burst.height, p)
                    width: modelData.size
                    height: modelData.size
                    x: center.x - width / 2
                    y: center.y - height / 2
                    scale: 1.2 - 0.9 * p
                    opacity: Math.max(0, 1 - p)

                    KitShadow {
                        radius: sparkle.width / 2
                        blurRadius: 2
                        offsetY: 0
                        color: Theme.withOpacity(root.color, 0.5)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: sparkle.modelData.tint === 0 ? "white"
                             : sparkle.modelData.tint === 2 ? Theme.withOpacity(root.color, 0.7) : root.color
                        antialiasing: true
                    }
                    CurveAnimation { id: fly; target: sparkle; propertyName: "p" }
                    function start() { fly.run(1, KitCurves.sparkleFly, modelData.delay) }
                }
            }
        }
    }

    // The animations, made only for an item that lands.
    property QtObject motion: null

    Component {
        id: motionComponent
        QtObject {
            readonly property CurveAnimation settle: CurveAnimation { target: root; propertyName: "settleLevel" }
            readonly property CurveAnimation run: CurveAnimation { id: run; target: root; propertyName: "progress" }
            readonly property CurveAnimation leave: CurveAnimation {
                id: leave
                target: root
                propertyName: "burstOpacity"
                onFinished: root.showBurst = false
            }
            // The ring and sparkles start on the next turn, once the item is laid out;
            // a timer of the item's own goes away with it when it leaves at once.
            readonly property Timer fly: Timer {
                interval: 0
                onTriggered: {
                    run.run(1, KitCurves.burstRun)
                    if (burstLoader.item) burstLoader.item.start()
                }
            }
            readonly property Timer linger: Timer {
                interval: 800
                onTriggered: leave.run(0, KitCurves.burstFade)
            }
        }
    }

    Component.onCompleted: {
        if (!active) {
            settled = true
            settleLevel = 1
            progress = 1
            return
        }
        settled = true
        motion = motionComponent.createObject(root)
        if (still) {
            motion.settle.run(1, Motion.fade)
            return
        }
        showBurst = true
        motion.settle.run(1, KitCurves.burstSettle)
        motion.fly.start()
        motion.linger.start()
    }
}
