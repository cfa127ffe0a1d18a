import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The cover over the main window at start-up (WelcomeCurtain): the product
// lockup assembles, the letters of the name fill with a rising liquid while the
// first data loads, top up once it is there (or after 10 s), and the cover
// fades out and emits `finished` once; the owner then removes it. It reads
// nothing from the store: `waitsForData` and `isReady` come from the owner.
Item {
    id: root

    property bool waitsForData: false
    property bool isReady: false
    readonly property alias model: curtain
    signal finished()

    WelcomeCurtainModel {
        id: curtain
        waitsForData: root.waitsForData
        isReady: root.isReady
        onFinished: root.finished()
    }

    Component.onCompleted: curtain.run(Motion.reduceMotion)

    readonly property bool animated: !curtain.reduceMotion

    opacity: curtain.leaving ? 0 : 1
    scale: curtain.leaving ? 1.06 : 1
    Behavior on opacity { MotionSpring { curve: Motion.panel; epsilon: Motion.epsilonOpacity } }
    Behavior on scale { MotionSpring { curve: Motion.panel; epsilon: Motion.epsilonScale } }

    Accessible.role: Accessible.StaticText
    Accessible.name: curtain.accessibleName

    // The curtain takes every click while it covers the window.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.canvas
    }

    Row {
        id: lockup
        anchors.centerIn: parent
        spacing: 2.8
        opacity: curtain.marksIn ? 1 : 0
        scale: curtain.marksIn ? 1 : 0.94
        Behavior on opacity { enabled: root.animated; MotionSpring { curve: Motion.panelContent; epsilon: Motion.epsilonOpacity } }
        Behavior on scale { enabled: root.animated; MotionSpring { curve: Motion.panelContent; epsilon: Motion.epsilonScale } }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 47
            PlenwickMark {
                id: mark
                size: 44
                gutter: Theme.canvas
                back: Theme.withOpacity(Theme.accent, 0.32)
                front: Theme.accent
                spread: curtain.spread
                Behavior on spread { enabled: root.animated; MotionSpring { curve: Motion.popIn; epsilon: 0.001 } }
                transform: Scale {
                    origin.x: 22
                    origin.y: 22
                    xScale: curtain.impact ? 1.06 : 1
                    yScale: curtain.impact ? 0.94 : 1
                    Behavior on xScale { enabled: root.animated; MotionSpring { curve: Motion.snappy; epsilon: Motion.epsilonScale } }
                    Behavior on yScale { enabled: root.animated; MotionSpring { curve: Motion.snappy; epsilon: Motion.epsilonScale } }
                }
            }
        }

        KitEffectFrame {
            id: wordmark
            anchors.verticalCenter: parent.verticalCenter
            width: name.implicitWidth
            height: name.implicitHeight
            opacity: curtain.named ? 1 : 0
            offsetX: curtain.named ? 0 : -14
            blur: curtain.named ? 0 : 3
            Behavior on opacity { enabled: root.animated; MotionSpring { curve: Motion.panelContent; epsilon: Motion.epsilonOpacity } }
            Behavior on offsetX { enabled: root.animated; MotionSpring { curve: Motion.panelContent } }
            Behavior on blur { enabled: root.animated; MotionSpring { curve: Motion.panelContent; epsilon: 0.05 } }

            LiquidWordmark {
                id: name
                width: implicitWidth
                height: implicitHeight
                text: "Plenwick"
                font: {
                    const f = Fonts.ui(40, Font.Bold)
                    f.letterSpacing = -1.16
                    return f
                }
                color: Theme.textPrimary
                surfaceColor: Theme.accent
            }
        }
    }

    // The fill clock, at most 60 frames a second: the liquid rises and waves
    // until the departure begins.
    FrameAnimation {
        property real sinceFrame: 1
        running: !curtain.departed && root.visible
        onTriggered: {
            sinceFrame += frameTime
            if (sinceFrame < 1 / 60 - 0.001) return
            sinceFrame = 0
            name.level = curtain.level()
            name.phase = curtain.phase()
        }
    }
}
