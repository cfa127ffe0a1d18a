import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// One day of the time grid, 24 hours tall: the hour lines, the day's events and
// scheduled tasks as cards where the overlap layout puts them, the sweep box,
// the prompt's marker, the drop preview and, on today, the now line. Clicks,
// double clicks and sweeps on empty grid and card resizes go to the column's
// model; each card takes its own clicks and hands a drag to the grid's drag
// layer and the drag controller.
Item {
    id: column

    required property var day
    required property real hourHeight
    // Where a dragged card's ghost travels (the grid's drag layer).
    property Item dragLayer

    readonly property alias model: columnModel
    readonly property real pixelRatio: Screen.devicePixelRatio
    // Whether the column shows in the grid's window. A column beside it makes its
    // cards once the window has drawn a frame: the first drawn week waits only
    // for the columns it shows.
    property bool onScreen: true
    property bool framed: false
    readonly property bool makesCards: onScreen || framed
    Connections {
        target: column.Window.window
        enabled: !column.framed
        function onFrameSwapped() { column.framed = true }
    }
    readonly property bool isToday: TimeGrid.isSameDay(day, Store.today)

    height: 24 * hourHeight
    clip: false

    DayColumnModel {
        id: columnModel
        store: Store
        day: column.day
        hourHeight: column.hourHeight
        width: column.width
    }

    // Layer 1: empty grid takes clicks and sweeps.
    MouseArea {
        id: hitArea

        property real pressX: 0
        property real pressY: 0
        property bool sweepOn: false

        anchors.fill: parent
        // A sweep is not a scroll: the grid scrolls with the wheel.
        preventStealing: true
        onPressed: (mouse) => {
            pressX = mouse.x
            pressY = mouse.y
            sweepOn = false
        }
        onPositionChanged: (mouse) => {
            if (!pressed)
                return
            if (!sweepOn && Math.hypot(mouse.x - pressX, mouse.y - pressY) < 6)
                return
            sweepOn = true
            columnModel.updateSweep(pressY, mouse.y)
        }
        onReleased: (mouse) => {
            if (sweepOn)
                columnModel.commitSweep()
            else
                columnModel.handleGridTap(mouse.x, mouse.y)
            sweepOn = false
        }
        onCanceled: {
            if (sweepOn)
                columnModel.commitSweep()
            sweepOn = false
        }
    }

    // Layer 2: one hairline on every hour.
    Repeater {
        model: 24
        Rectangle {
            required property int index
            y: index * column.hourHeight
            width: column.width
            height: 1
            color: V8.lineSoft
            enabled: false
        }
    }

    // Layer 3: the sweep's box.
    SweepGhost {
        x: 3
        z: 1100
        y: columnModel.sweepBox.y
        width: column.width - 6
        height: columnModel.sweepBox.height
        boxHeight: height
        visible: columnModel.sweeping
        start: columnModel.sweepStart
        end: columnModel.sweepEnd
        Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.follow } }
        Behavior on height { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.follow } }
    }

    // Layer 4: the cards, shallower before deeper and longer before shorter.
    Component {
        id: nestedOutline
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.margins: -2
            radius: 8
            color: V8.canvas
        }
    }
    Repeater {
        model: column.makesCards ? columnModel : null
        // The card itself is the delegate: one item per card at rest.
        delegate: CalendarCard {
            id: wrapper

            required property var item
            required property string key
            required property int index
            readonly property rect frame: item.frame
            // The card drawn (the delegate itself).
            readonly property Item view: wrapper

            objectName: "card:" + key
            x: frame.x
            y: frame.y
            // Raised cards over their neighbours, nested ones over their parents,
            // and otherwise the layout's order (shorter over longer).
            z: Cards.columnZ(stackingOrder, index)
            width: frame.width
            height: frame.height
            Behavior on height {
                enabled: !wrapper.item.live && !Motion.reduceMotion
                MotionSpring { curve: Motion.snappy }
            }

            block: item.block
            day: column.day
            resizing: item.resizing
            depth: item.depth
            canResize: item.canResize
            pixelRatio: column.pixelRatio

            // A nested card stands out of its parent on the canvas colour; only
            // nested cards make the outline.
            property Item outline: null
            function nestOutline() {
                if (depth >= 1 && !outline)
                    outline = nestedOutline.createObject(wrapper)
                else if (depth < 1 && outline) {
                    outline.destroy()
                    outline = null
                }
            }
            onDepthChanged: nestOutline()

            // A card carried past the drag threshold travels on the grid's drag
            // layer; a press released in place stays the card's own click.
            property bool carrying: false
            Component.onDestruction: {
                if (carrying && column.dragLayer)
                    column.dragLayer.abandon()
            }
            function startDrag(press, at) {
                if (!column.dragLayer)
                    return
                const block = wrapper.item.block
                const where = wrapper.pointerArea.mapToItem(column.dragLayer, at.x, at.y)
                wrapper.carrying = true
                if (block.isEvent) {
                    DragController.beginEventDrag(block.event)
                    column.dragLayer.begin(block.event, press, where)
                } else {
                    DragController.beginTaskDrag(block.task)
                    column.dragLayer.beginTask(block.task, press, where)
                }
            }
            function moveDrag(at) {
                if (column.dragLayer)
                    column.dragLayer.moveTo(wrapper.pointerArea.mapToItem(column.dragLayer, at.x, at.y))
            }
            function endDrag() {
                // Cleared first: the drop may take this card away.
                wrapper.carrying = false
                if (column.dragLayer)
                    column.dragLayer.finish()
            }
            Component.onCompleted: {
                nestOutline()
                pointerArea.dragStarted.connect(startDrag)
                pointerArea.dragMoved.connect(moveDrag)
                pointerArea.dragEnded.connect(endDrag)
            }

            onResizeMoved: (dy) => columnModel.updateResize(wrapper.key, dy)
            onResizeEnded: columnModel.commitResize()
        }
    }

    // Layer 5: where a dragged item would land.
    DropPreviewCard {
        // Over every card (each card stacks by its place in the layout).
        z: 800
        width: column.width
        height: column.height
        day: column.day
        hourHeight: column.hourHeight
    }

    // Layer 7: the open prompt's marker on its slot.
    SweepGhost {
        objectName: "promptMarker"
        x: 3
        z: 1000
        y: columnModel.promptY
        width: column.width - 6
        height: Math.max(column.hourHeight * columnModel.promptDuration / 60, 22)
        boxHeight: columnModel.promptDuration
        visible: columnModel.promptShown
        start: columnModel.promptStart
        end: columnModel.promptEnd
    }

    // Layer 8: now.
    NowLine {
        z: 900
        width: column.width
        day: column.day
        hourHeight: column.hourHeight
        visible: column.isToday
    }

    // The whole column takes dropped tasks and events.
    DropArea {
        anchors.fill: parent
        keys: ["app.plenwick.mac.task", "app.plenwick.mac.event"]
        onEntered: (drag) => over(drag.y)
        onPositionChanged: (drag) => over(drag.y)
        // Under the trash the column lets go of the drag.
        function over(y) {
            if (DragController.overTrash)
                DragController.dragExit(column.day)
            else
                DragController.dragOver(column.day, y, column.hourHeight)
        }
        onExited: DragController.dragExit(column.day)
        onDropped: (drop) => {
            if (DragController.drop(column.day, drop.y, column.hourHeight))
                drop.accept(Qt.MoveAction)
        }
    }
}
