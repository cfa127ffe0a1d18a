import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The card beside the slot while a task is being placed: the task's title, the
// slot's day and time, "Click any slot to move it" and Schedule. Return or
// Schedule books the task at the prompt's start; Escape gives up. It follows
// the prompt as the user clicks other slots, and changes nothing itself but
// through the store.
FocusScope {
    id: card
    objectName: "placeTaskCard"

    // Set by the host: the card stands left of its slot, so it grows in from its right edge.
    property bool flipped: false

    readonly property var prompt: Store.selection.slotPrompt
    readonly property var task: lookup.task
    readonly property var start: prompt !== undefined ? prompt.start : Store.now
    readonly property int duration: prompt !== undefined ? prompt.duration : 30
    readonly property var end: new Date(start.getTime() + duration * 60000)
    readonly property string whenText: QC.dayFormat(start) + " · " + QC.range(start, end)

    function confirm() {
        if (Store.selection.confirmPromptSchedule())
            Haptics.perform("alignment")
    }
    function dismiss() {
        Store.selection.slotPrompt = undefined
    }

    width: 320
    implicitWidth: 320
    implicitHeight: body.implicitHeight + foot.implicitHeight

    Keys.onReturnPressed: (event) => { card.confirm(); event.accepted = true }
    Keys.onEnterPressed: (event) => { card.confirm(); event.accepted = true }
    Keys.onEscapePressed: (event) => { card.dismiss(); event.accepted = true }
    // Focus once the card is in the window, so Return and Escape reach it without a click.
    Component.onCompleted: Qt.callLater(() => card.forceActiveFocus())

    TaskLookup {
        id: lookup
        source: Store.taskStore
        taskID: card.prompt !== undefined && card.prompt.taskID !== undefined ? card.prompt.taskID : ""
    }

    V8GrowOnAppear {
        id: grow
        anchors.fill: parent
        anchor: card.flipped ? Qt.point(1, 0.5) : Qt.point(0, 0.5)

        KitCardFrame {
            width: card.width
            height: card.height

            // A click on the card stays on it rather than moving the prompt underneath.
            MouseArea {
                anchors.fill: parent
                onPressed: card.forceActiveFocus()
            }

            Column {
                id: body
                width: parent.width
                topPadding: 14
                leftPadding: 16
                rightPadding: 16
                bottomPadding: 12
                spacing: 6

                Text {
                    objectName: "placeTaskTitle"
                    width: body.width - body.leftPadding - body.rightPadding
                    text: card.task !== undefined ? card.task.title : "Task"
                    textFormat: Text.PlainText
                    font: Fonts.ui(16, Font.Medium)
                    // Tracking −0.2.
                    Component.onCompleted: font.letterSpacing = -0.2
                    color: V8.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                RollingNumber {
                    objectName: "placeTaskWhen"
                    text: card.whenText
                    font: Fonts.ui(13)
                    color: V8.ink2
                    curve: V8.motion.snap
                }
            }

            // The foot, on the canvas colour down to the card's rounded bottom.
            Item {
                y: body.height
                width: parent.width
                height: foot.height
                clip: true
                Rectangle {
                    y: -14
                    width: parent.width
                    height: parent.height + 14
                    radius: 14
                    color: V8.canvas
                }
                V8PopoverFoot {
                    id: foot
                    leading: 16
                    color: "transparent"
                    Item {
                        width: foot.contentWidth
                        height: schedule.implicitHeight
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - schedule.width - 8)
                            text: "Click any slot to move it"
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, Font.Medium)
                            color: V8.ink3
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        V8KeyButtonStyle {
                            id: schedule
                            objectName: "scheduleButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Schedule"
                            key: "⏎"
                            focusPolicy: Qt.NoFocus
                            onClicked: card.confirm()
                        }
                    }
                }
            }
        }
    }
}
