import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The tasks still to schedule (InboxTray), the assistant panel's "To
// schedule" tab: a hint with "Place all", the source chips (the choice kept
// in the user defaults) and one row per waiting task, or an empty state. Rows
// are dragged onto the week or booked from their own offers; "Place all" asks
// the assistant to propose a time for each shown task. A task dropped back on
// the tray changes nothing.
Item {
    id: tray
    objectName: "inboxTray"

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: inbox

    InboxTrayModel {
        id: inbox
        store: Store
    }
    Component.onCompleted: inbox.glanceAtSlack()

    // A task dragged out of the tray and let go over it: the drag just ends.
    DropArea {
        anchors.fill: parent
        keys: ["app.plenwick.mac.task"]
        onDropped: (drop) => {
            Store.selection.draggingTask = undefined
            Store.selection.dropPreview = undefined
            drop.accept(Qt.MoveAction)
        }
    }

    Column {
        id: stack
        width: parent.width
        spacing: 0

        // The hint and "Place all".
        V8Reveal {
            delay: 0
            rise: 8
            width: stack.width
            Item {
                implicitWidth: stack.width
                implicitHeight: hint.implicitHeight + 12
                Text {
                    id: hint
                    x: 20
                    y: 12
                    width: parent.width - 40 - (placeAll.visible ? placeAll.width + 8 : 0)
                    text: "Drag onto the week, or let Plenwick place it"
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                GKScaleStyle {
                    id: placeAll
                    objectName: "placeAll"
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: hint.verticalCenter
                    pressScale: 0.95
                    text: "Place all"
                    enabled: !inbox.sending
                    visible: opacity > 0
                    opacity: inbox.shownIds.length > 0 ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    QQC2.ToolTip.text: "Plenwick proposes a time for each, on the calendar for you to accept"
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.delay: 600
                    onClicked: inbox.placeAll(tray.shell)
                    contentItem: Text {
                        text: placeAll.text
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, Font.DemiBold)
                        color: V8.accent
                    }
                }
            }
        }

        // The source chips, while any task waits.
        V8Reveal {
            visible: inbox.count > 0
            delay: 0.035
            rise: 8
            width: stack.width
            Item {
                implicitWidth: stack.width
                implicitHeight: 24 + 12
                Item {
                    id: chipRow
                    x: 20 - 8
                    y: 12
                    width: chips.implicitWidth
                    height: 24
                    // The highlight slides to the chip picked.
                    Rectangle {
                        id: highlight
                        readonly property Item target: {
                            for (let i = 0; i < chipRepeater.count; ++i) {
                                const chip = chipRepeater.itemAt(i)
                                if (chip && chip.selected) return chip
                            }
                            return null
                        }
                        visible: target !== null
                        x: target ? target.x : 0
                        width: target ? target.width : 0
                        height: 24
                        radius: 6
                        color: V8.lineSoft
                        Behavior on x { MotionSpring { curve: V8.motion.snap } }
                        Behavior on width { MotionSpring { curve: V8.motion.snap } }
                    }
                    Row {
                        id: chips
                        spacing: 4
                        Repeater {
                            id: chipRepeater
                            model: inbox.chips
                            delegate: GKScaleStyle {
                                id: chip
                                required property inboxChip modelData
                                readonly property bool selected: modelData.selected
                                objectName: "chip-" + modelData.raw
                                pressScale: 0.95
                                text: modelData.title
                                Accessible.selected: selected
                                onClicked: inbox.pick(modelData.raw)
                                contentItem: Item {
                                    implicitWidth: chipLabel.implicitWidth + 16
                                    implicitHeight: 24
                                    Text {
                                        id: chipLabel
                                        anchors.centerIn: parent
                                        text: chip.text
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(12, Font.Medium)
                                        color: chip.selected ? V8.ink : V8.ink3
                                        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // Nothing waiting (for this filter).
        V8Reveal {
            visible: inbox.shownIds.length === 0
            delay: 0.07
            rise: 8
            width: stack.width
            Item {
                implicitWidth: stack.width
                implicitHeight: empty.implicitHeight + 28
                Column {
                    id: empty
                    objectName: "inboxEmpty"
                    x: 20
                    y: 28
                    width: parent.width - 40
                    spacing: 4
                    Text {
                        objectName: "inboxEmptyTitle"
                        width: parent.width
                        text: inbox.emptyTitle
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink2
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: "Saved Slack messages, Linear issues, GitHub reviews and tasks without a time land here."
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font: Fonts.ui(12)
                        color: V8.ink3
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    // The waiting tasks.
    ListView {
        id: rows
        objectName: "inboxRows"
        visible: inbox.shownIds.length > 0
        anchors.top: stack.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        leftMargin: 12
        rightMargin: 12
        topMargin: 8
        bottomMargin: 12
        spacing: 2
        clip: true
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        model: inbox.rows
        delegate: V8Reveal {
            id: entry
            required property var item
            required property int index
            width: rows.width - rows.leftMargin - rows.rightMargin
            delay: 0.06 + Math.min(index, 14) * 0.035
            rise: 8
            InboxRow {
                width: entry.width
                task: entry.item
                offersSlot: entry.index === 0
            }
        }
        add: Transition {
            onRunningChanged: if (!running) rows.layOutAgain()
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
                NumberAnimation { property: "y"; from: ViewTransition.destination.y - (Motion.reduceMotion ? 0 : 6); duration: 260; easing.type: Easing.OutCubic }
            }
        }
        remove: Transition { MotionEase { property: "opacity"; to: 0; curve: V8.motion.exit } }
        displaced: Transition {
            onRunningChanged: if (!running) rows.layOutAgain()
            MotionEase { property: "y"; curve: Motion.reduceMotion ? V8.motion.snap : V8.motion.glide }
        }

        // A row that grows while the others glide (the new first row's offer, once the
        // calendar has caught up with the booking) leaves them where their glide was
        // headed, over the offer: the view drops a new place given mid-glide. Once the
        // glides end, the rows are laid out again from their heights.
        function layOutAgain() {
            const gap = spacing
            spacing = gap + 1
            spacing = gap
            forceLayout()
        }
    }
}
