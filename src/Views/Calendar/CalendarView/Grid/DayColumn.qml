import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// One day of the time grid, as tall as the day lasts (23 or 25 hours on the
// days the clocks change: the column model's axis is real time): the hour
// lines, the day's events and scheduled tasks as cards where the overlap
// layout puts them, the sweep box,
// the prompt's marker, the drop preview and, on today, the now line. Clicks,
// double clicks and sweeps on empty grid and card resizes go to the column's
// model; each card takes its own clicks and hands a drag to the grid's drag
// layer and the drag controller (CardLayer).
Item {
    id: column

    required property var day
    required property real hourHeight
    // Where a dragged card's ghost travels (the grid's drag layer).
    property Item dragLayer

    readonly property alias model: columnModel
    readonly property real pixelRatio: Screen.devicePixelRatio
    // Whether the column shows in the grid's window. A column beside it makes its
    // cards once `besideCards` is set (the grid sets it after the launch, so a
    // scroll then finds them made): the launch makes only the columns it shows.
    property bool onScreen: true
    // Beside the window it draws nothing: the grid's clip would hide it, but
    // its cards would still cost every frame the scene graph draws.
    visible: onScreen
    // The grid scrolls or carries a card, or did so a moment ago, and has this
    // column draw its cards into a texture meanwhile.
    property bool moving: false
    property bool besideCards: false
    readonly property bool makesCards: onScreen || besideCards
    readonly property bool isToday: TimeGrid.isSameDay(day, Store.today)

    height: columnModel.columnHeight
    clip: false

    DayColumnModel {
        id: columnModel
        store: Store
        day: column.day
        hourHeight: column.hourHeight
        width: column.width
        active: column.makesCards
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

    // Layer 2: one hairline on every hour of the day's wall clock.
    HourLines {
        width: column.width
        height: column.height
        hourHeight: column.hourHeight
        lines: columnModel.hourLines
        color: V8.lineSoft
        enabled: false
    }

    // Beside several days, whose gutter shows an ordinary day's hours, a change
    // of the clocks is marked where it happens: a line under the cards, and
    // its text where no card covers it (the model finds the place).
    Repeater {
        model: Store.navigation.calendarMode === CalendarModes.Day ? [] : columnModel.clockMarks
        delegate: Item {
            required property dayColumnClockMark modelData
            objectName: "clockChange"
            width: column.width
            enabled: false
            Rectangle {
                y: parent.modelData.y
                width: parent.width
                height: 1
                color: V8.accent
                opacity: 0.45
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 6
                y: parent.modelData.labelY
                width: Math.min(implicitWidth, parent.width - 12)
                text: parent.modelData.text
                font: Fonts.ui(10, Font.Medium)
                color: V8.ink3
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Layer 3: the sweep's box, made while a sweep runs; it starts where the
    // sweep is and follows it from there.
    Loader {
        z: 1100
        active: columnModel.sweeping
        sourceComponent: SweepGhost {
            objectName: "sweepBox"
            x: 3
            y: columnModel.sweepBox.y
            width: column.width - 6
            height: columnModel.sweepBox.height
            boxHeight: height
            start: columnModel.sweepStart
            end: columnModel.sweepEnd
            Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.follow } }
            Behavior on height { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.follow } }
        }
    }

    // Layer 4: the cards, shallower before deeper and longer before shorter:
    // one C++ item per card at rest, the full card over it while it is live.
    Component {
        id: heightSpring
        MotionSpring { curve: Motion.snappy }
    }
    CardLayer {
        // Lists its cards to screen readers (CardAccessible).
        Accessible.role: Accessible.List
        width: column.width
        height: column.height
        // While the grid moves, drawn once into a texture of its own: a scroll
        // frame, or a change in another column, then costs one draw of the
        // texture instead of a few draws per card. At rest the cards draw
        // themselves, so the texture costs no memory and nothing at launch.
        layer.enabled: column.moving && column.onScreen && children.length > 0
        model: column.makesCards ? columnModel : null
        store: Store
        // Compiled apart from the window's content; see FullCards.
        eventCard: FullCards.eventCard
        taskCard: FullCards.taskCard
        heightMotion: heightSpring
        dragLayer: column.dragLayer
        day: column.day
        textScale: Store.settings.eventTextScale > 0 ? Store.settings.eventTextScale : 1.0
        dayView: Store.navigation.calendarMode === CalendarModes.Day
        dark: Theme.dark
        now: Store.now
        pixelRatio: column.pixelRatio
        reduceMotion: Motion.reduceMotion
        // The grip takes the card's bar colour.
        onGripWanted: (card) => card.gripColor = card.isEvent
                      ? Palettes.resolved(Store.events.paletteForEvent(card.block.event), Theme.dark).bar
                      : Palettes.task(Theme.dark).bar
    }

    // Layer 4b: the assistant's proposals as ghosts over every card.
    Repeater {
        model: column.makesCards ? ghostRows : null
        delegate: ProposalGhost {
            required property dayColumnGhost item
            ghostItem: item
            x: item.frame.x
            y: item.frame.y
            width: item.frame.width
            height: item.frame.height
            overlapping: item.overlapping
            leaving: item.leaving
        }
    }
    // A ghost whose proposal left stays a moment to play its exit.
    KeyedRows { id: ghostRows; rows: columnModel.ghosts; linger: 220 }

    // Layer 5: where a dragged item would land, made while it lands here.
    Loader {
        // Over every card (each card stacks by its place in the layout).
        z: 800
        active: Store.selection.dropPreview !== undefined
                && TimeGrid.isSameDay(Store.selection.dropPreview.day, column.day)
        sourceComponent: DropPreviewCard {
            objectName: "dropPreview"
            width: column.width
            height: column.height
            day: column.day
            hourHeight: column.hourHeight
        }
    }

    // Layer 7: the open prompt on its slot, made while it shows: a task's marker,
    // or the new item's preview block.
    Loader {
        z: 1000
        active: columnModel.promptShown
        sourceComponent: columnModel.promptSchedulesTask ? promptMarker : slotPreview
    }
    Component {
        id: promptMarker
        SweepGhost {
            objectName: "promptMarker"
            x: 3
            y: columnModel.promptY
            width: column.width - 6
            height: Math.max(column.hourHeight * columnModel.promptDuration / 60, 22)
            boxHeight: columnModel.promptDuration
            start: columnModel.promptStart
            end: columnModel.promptEnd
        }
    }
    Component {
        id: slotPreview
        QuickCreateSlotPreview {
            objectName: "slotPreview"
            x: 3
            y: columnModel.promptY + 1.5
            width: column.width - 6
            day: column.day
            start: columnModel.promptStart
            duration: columnModel.promptDuration
            hourHeight: column.hourHeight
        }
    }

    // Layer 8: now, on today's column only.
    Loader {
        z: 900
        active: column.isToday
        sourceComponent: NowLine {
            objectName: "nowLine"
            width: column.width
            day: column.day
            hourHeight: column.hourHeight
        }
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
