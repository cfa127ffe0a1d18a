import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// The picture above an empty task list (TasksEmptyIllustration): a card of
// three task rows that tick themselves off one after another, and the Slack,
// Linear and GitHub marks popping in around it, then floating gently while the
// window is active. It replays each time it comes on screen; with reduce
// motion the pieces only fade in and the rows show done at once. Decoration
// only: it takes no input and is hidden from accessibility.
Item {
    id: picture

    property bool arrived: false
    property int ticked: 0
    readonly property bool still: Motion.reduceMotion
    readonly property bool windowActive: Window.active

    implicitWidth: 280
    implicitHeight: 132
    width: 280
    height: 132
    enabled: false
    Accessible.ignored: true

    function play() {
        arrived = false
        ticked = 0
        tick.stop()
        Qt.callLater(() => picture.arrived = true)
        if (still) ticked = 3
        else tick.start()
    }
    Component.onCompleted: play()

    // The rows tick off about 0.65, 0.89 and 1.13 s after it shows.
    Timer {
        id: tick
        interval: picture.ticked === 0 ? 650 : 240
        repeat: true
        onTriggered: {
            picture.ticked += 1
            if (picture.ticked >= 3) stop()
        }
    }

    component PieceMotion: MotionSpring { epsilon: Motion.epsilonScale }

    // The card.
    Rectangle {
        id: card
        anchors.centerIn: parent
        width: 168
        height: rows.implicitHeight + 30
        radius: 12
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        opacity: picture.arrived ? 1 : 0
        scale: picture.arrived || picture.still ? 1 : 0.92
        transform: Translate { y: picture.arrived || picture.still ? 0 : 10; Behavior on y { MotionSpring { curve: V8.motion.land } } }
        Behavior on opacity { PieceMotion { curve: picture.still ? V8.motion.snap : V8.motion.land } }
        Behavior on scale { PieceMotion { curve: V8.motion.land } }
        KitShadow {
            z: -1
            radius: 12
            blurRadius: 12
            offsetY: 5
            color: V8.shadow
        }

        Column {
            id: rows
            x: 16
            y: 15
            spacing: 11
            Repeater {
                model: [92, 70, 82]
                delegate: Row {
                    id: taskRow
                    required property int index
                    required property int modelData
                    readonly property bool done: index < picture.ticked
                    spacing: 9
                    opacity: arrived ? 1 : 0
                    property bool arrived: false
                    Timer {
                        interval: picture.still ? 0 : 120 + 60 * taskRow.index
                        running: picture.arrived && !taskRow.arrived
                        onTriggered: taskRow.arrived = true
                    }
                    Connections {
                        target: picture
                        function onArrivedChanged() { if (!picture.arrived) taskRow.arrived = false }
                    }
                    transform: Translate {
                        x: taskRow.arrived || picture.still ? 0 : -6
                        Behavior on x { MotionSpring { curve: V8.motion.glide } }
                    }
                    Behavior on opacity { PieceMotion { curve: V8.motion.glide } }

                    // The check box.
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        scale: taskRow.done && !picture.still ? 1 : 0.94
                        Behavior on scale { PieceMotion { curve: V8.motion.land } }
                        Rectangle {
                            anchors.fill: parent
                            radius: 4
                            color: Theme.withOpacity(V8.accent, taskRow.done ? 1 : 0)
                            border.width: 1.5
                            border.color: taskRow.done ? V8.accent : V8.line
                            antialiasing: true
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        Shape {
                            id: tickMark
                            property real trim: taskRow.done ? 1 : 0
                            Behavior on trim { NumberAnimation { duration: picture.still ? 200 : 420; easing.type: Easing.OutCubic } }
                            anchors.fill: parent
                            anchors.margins: 3.5
                            visible: trim > 0.001
                            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                            layer.samples: 4
                            ShapePath {
                                fillColor: "transparent"
                                strokeColor: V8.onAccent
                                strokeWidth: 1.7
                                capStyle: ShapePath.RoundCap
                                joinStyle: ShapePath.RoundJoin
                                PathSvg { path: TaskListKit.tickPath(7, 7, Math.min(1, tickMark.trim)) || "M 0 0" }
                            }
                        }
                    }
                    // The bar, struck through once done.
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: taskRow.modelData
                        height: 6
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: taskRow.done ? V8.lineSoft : V8.line
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: taskRow.done ? parent.width : 0
                            height: 1.5
                            radius: 0.75
                            color: Theme.withOpacity(V8.ink3, 0.35)
                            Behavior on width { MotionSpring { curve: V8.motion.land } }
                        }
                    }
                }
            }
        }
    }

    // The marks around the card.
    Repeater {
        model: [
            { asset: "brand-slack", x: -118, y: -30, phase: 0 },
            { asset: "brand-linear", x: 112, y: -40, phase: 2.1 },
            { asset: "brand-github", x: 106, y: 36, phase: 4.2 }
        ]
        delegate: Item {
            id: chip
            required property var modelData
            required property int index
            property bool arrived: false
            property real lift: 0
            readonly property bool floating: chip.arrived && !picture.still && picture.windowActive
            readonly property int period: Math.round((2.6 + 0.25 * modelData.phase) * 1000)
            readonly property int floatDelay: Math.round((0.9 + 0.3 * modelData.phase) * 1000)

            x: picture.width / 2 + modelData.x - 15
            y: picture.height / 2 + modelData.y - 15 - lift
            width: 30
            height: 30
            opacity: arrived ? 1 : 0
            scale: arrived || picture.still ? 1 : 0.4
            Behavior on opacity { PieceMotion { curve: picture.still ? V8.motion.snap : V8.motion.land } }
            Behavior on scale { PieceMotion { curve: V8.motion.land } }

            Timer {
                interval: picture.still ? 0 : 350 + 80 * chip.index
                running: picture.arrived && !chip.arrived
                onTriggered: chip.arrived = true
            }
            Connections {
                target: picture
                function onArrivedChanged() { if (!picture.arrived) chip.arrived = false }
            }
            // Floating: up 3 points and back a few times after its delay, then at rest.
            onFloatingChanged: {
                drift.stop()
                if (floating) {
                    drift.start()
                } else {
                    settleDown.start()
                }
            }
            SequentialAnimation {
                id: drift
                PauseAnimation { duration: chip.floatDelay }
                SequentialAnimation {
                    loops: Motion.ambientPlays
                    NumberAnimation { target: chip; property: "lift"; to: 3; duration: chip.period; easing.type: Easing.InOutSine }
                    NumberAnimation { target: chip; property: "lift"; to: 0; duration: chip.period; easing.type: Easing.InOutSine }
                }
            }
            NumberAnimation { id: settleDown; target: chip; property: "lift"; to: 0; duration: 600; easing.type: Easing.OutQuad }

            Rectangle {
                anchors.fill: parent
                radius: 15
                color: V8.raised
                border.width: 1
                border.color: V8.line
                antialiasing: true
            }
            Image {
                anchors.centerIn: parent
                width: 13
                height: 13
                source: Icons.brand(chip.modelData.asset, V8.ink2)
                sourceSize: Qt.size(Math.ceil(13 * Screen.devicePixelRatio), Math.ceil(13 * Screen.devicePixelRatio))
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }
    }
}
