import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The scrolling day or week grid: the hour gutter with the now pill and the
// drop guide, one DayColumn per day of the strip laid out by the strip, and the
// loading veil. It opens at the hour before now and scrolls to a date the store
// asks it to reveal.
Item {
    id: grid

    // The days to lay out (a dayStripSpec).
    required property var strip
    // What covers the top of the grid; its content starts below it.
    property real topInset: 0
    // The hour row the grid opens at: the hour before now, by the system clock.
    property int startHour: TimeGrid.startHour()

    readonly property real gutter: 64
    // Room above midnight: half an hour, so an hour row scrolled to the top
    // leaves its line well under the chrome's edge, never a second line hugging it.
    readonly property real topPad: Math.round(hourHeight / 2)
    readonly property real hourHeight: Store.settings.hourHeight
    // The tallest visible column's height: 25 hours on the day the clocks go back.
    readonly property real dayHeight: TimeGrid.contentHeight(grid.strip, grid.hourHeight)
    // The day whose own hours the gutter shows beside a single day, -1 beside several.
    readonly property real gutterDay: TimeGrid.gutterDay(grid.strip)
    readonly property alias flickable: flick
    readonly property alias dragLayer: dragLayer
    readonly property bool showLoading: visibleContent.showsLoading

    DayContent {
        id: visibleContent
        store: Store
        days: grid.strip.visibleDays
    }

    // The grid scrolls or carries a card, and stays so for a moment after,
    // so a pause between wheel steps keeps the columns as they are.
    property bool moving: false
    readonly property bool movingNow: flick.moving || Store.selection.isDraggingItem
    onMovingNowChanged: if (movingNow) moving = true
    Timer {
        running: grid.moving && !grid.movingNow
        interval: 1000
        onTriggered: grid.moving = false
    }
    // While it moves, the columns on screen draw their cards into textures of
    // their own, one more column each frame: drawing them all at once would
    // make the movement's first frame take several frames' time.
    property int texturedColumns: 0
    onMovingChanged: texturedColumns = moving ? 1 : 0
    Connections {
        target: grid.Window.window
        enabled: grid.moving && grid.texturedColumns < grid.strip.visible
        function onFrameSwapped() { if (grid.moving) ++grid.texturedColumns }
    }

    // Scrolls so the row of `hour` sits at the top of the content.
    function scrollToHour(hour, animated) {
        const target = Math.max(0, Math.min(hour * hourHeight, flick.contentHeight - flick.height))
        if (animated && !Motion.reduceMotion) {
            scrollAnimation.to = target
            scrollAnimation.restart()
        } else {
            flick.contentY = target
        }
    }

    Flickable {
        id: flick
        objectName: "gridScroll"

        anchors.fill: parent
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: grid.topInset + grid.topPad + grid.dayHeight + 20

        NumberAnimation on contentY {
            id: scrollAnimation
            running: false
            duration: 260
            easing.type: Easing.OutCubic
        }

        Item {
            id: content
            y: grid.topInset + grid.topPad
            width: flick.width - 16
            height: grid.dayHeight

            // The hour gutter: a single day's own hours (1 AM then 3 AM the night
            // the clocks go forward, 2 AM twice with the zone's names the night
            // they go back), several days' an ordinary day's.
            Item {
                id: gutterColumn
                width: grid.gutter
                height: grid.dayHeight
                Repeater {
                    model: TimeGrid.gutterHours(grid.gutterDay, grid.hourHeight)
                    Item {
                        required property gutterHour modelData
                        objectName: "hour-" + modelData.hour
                        y: modelData.y
                        width: grid.gutter
                        height: grid.hourHeight
                        // The hour under the now pill or the drop guide gives way to it.
                        readonly property bool covered: (nowPill.visible
                                                         && TimeGrid.labelCovered(modelData.y, nowPill.centreY))
                                                        || (dropGuide.visible
                                                            && TimeGrid.labelCovered(modelData.y, dropGuide.centreY))
                        Text {
                            id: hourText
                            visible: parent.modelData.text !== "" && !parent.covered
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            y: -7
                            text: parent.modelData.text
                            font: Fonts.ui(11)
                            color: V8.ink3
                        }
                        // Which of the two: the zone's name under the hour.
                        Text {
                            objectName: "hourZone"
                            visible: hourText.visible && parent.modelData.zone !== ""
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            y: hourText.y + hourText.height - 2
                            text: parent.modelData.zone
                            font: Fonts.ui(9, Font.Medium)
                            color: V8.ink3
                        }
                    }
                }
            }

            // The now pill in the gutter.
            Rectangle {
                id: nowPill
                // On today's column, where its now line is.
                readonly property real centreY: TimeGrid.timeY(Store.now, grid.hourHeight)
                visible: TimeGrid.showsToday(grid.strip)
                enabled: false
                z: 2
                x: grid.gutter - 15 - width
                y: centreY - 8.5
                width: nowText.implicitWidth + 8
                height: 17
                radius: 4
                color: V8.accent
                // The minute's step lands in one frame where every frame costs a software redraw.
                Behavior on y { enabled: !Motion.stillTicks; MotionSpring { curve: Motion.follow } }
                Text {
                    id: nowText
                    anchors.centerIn: parent
                    text: TimeGrid.shortTime(Store.now)
                    font: Fonts.ui(10, Font.DemiBold, Fonts.Monospaced)
                    color: V8.onAccent
                }
            }

            // The columns.
            Item {
                id: columnsArea
                x: grid.gutter
                width: content.width - grid.gutter
                height: content.height
                clip: true

                DayStrip {
                    id: dayStrip
                    anchors.fill: parent
                    lead: grid.strip.lead
                    visibleColumns: Math.max(grid.strip.visible, 1)
                    offset: grid.strip.offset
                    cover: grid.strip.cover
                    Behavior on visibleColumns { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.modeSwitch } }

                    Repeater {
                        model: DayListModel { days: grid.strip.days }
                        delegate: DayColumn {
                            required property var item
                            required property int index
                            day: item
                            onScreen: dayStrip.inWindow(index, dayStrip.lead, dayStrip.offset, dayStrip.visibleColumns)
                            hourHeight: grid.hourHeight
                            dragLayer: grid.dragLayer
                            moving: grid.moving && index - dayStrip.lead < grid.texturedColumns
                            besideCards: grid.madeForMoving
                            Rectangle {
                                width: 1
                                height: parent.height
                                color: V8.lineSoft
                                enabled: false
                                z: 950
                            }
                        }
                    }
                }

                // The open prompt's card beside its slot, over the columns.
                GridSlotCard {
                    anchors.fill: parent
                    z: 40
                    strip: grid.strip
                    hourHeight: grid.hourHeight
                    topInset: grid.topInset
                    scrollY: flick.contentY - content.y
                    viewportHeight: flick.height
                }
            }

            // The start time of an item dragged over the grid, over the gutter.
            Rectangle {
                id: dropGuide
                readonly property var preview: Store.selection.dropPreview
                // On the column the item would land in, where its box starts.
                readonly property real centreY: visible ? TimeGrid.timeY(preview.start, grid.hourHeight) : 0
                visible: preview !== undefined
                enabled: false
                z: 3
                x: grid.gutter - 15 - width
                y: centreY - 8.5
                width: guideText.implicitWidth + 8
                height: 17
                radius: 4
                color: V8.accentSoft
                Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.follow } }
                Text {
                    id: guideText
                    anchors.centerIn: parent
                    text: parent.visible ? TimeGrid.shortTime(parent.preview.start) : ""
                    font: Fonts.ui(10, Font.DemiBold, Fonts.Monospaced)
                    color: V8.accent
                }
            }
        }
    }

    // The veil over empty days while data is on its way.
    Column {
        anchors.centerIn: parent
        spacing: 9
        enabled: false
        opacity: grid.showLoading ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        PulseDots {
            anchors.horizontalCenter: parent.horizontalCenter
            active: grid.showLoading
            color: Theme.accent
            dot: 5
            period: 1.05
        }
        Text {
            text: "Loading your week…"
            font: Fonts.ui(12, Font.Medium)
            color: Theme.textTertiary
        }
    }

    // Carries a dragged card's ghost; its hot spot is the pointer.
    Item {
        id: dragLayer

        // What is carried: an event, or a scheduled task.
        property var event
        property var task
        property point grab
        property bool active: false

        anchors.fill: parent
        z: 10000
        enabled: false

        function begin(event, grab, at) {
            carry(event, undefined, grab, at)
        }
        function beginTask(task, grab, at) {
            carry(undefined, task, grab, at)
        }
        function carry(event, task, grab, at) {
            dragLayer.event = event
            dragLayer.task = task
            dragLayer.grab = grab
            moveTo(at)
            active = true
        }
        function moveTo(at) {
            DragController.pointer = dragLayer.mapToItem(null, at.x, at.y)
            proxy.x = at.x
            proxy.y = at.y
        }
        function finish() {
            if (!active)
                return
            if (DragController.overTrash)
                DragController.releaseOverTrash()
            else
                proxy.Drag.drop()
            active = false
            DragController.release()
        }
        // The carried card went away under the pointer (its block left the day):
        // nothing will release the drag, so it ends here without a drop.
        function abandon() {
            if (!active)
                return
            active = false
            DragController.release()
        }

        Item {
            id: proxy
            objectName: "dragProxy"
            Drag.active: dragLayer.active
            Drag.keys: dragLayer.task !== undefined ? ["app.plenwick.mac.task"] : ["app.plenwick.mac.event"]
            Drag.hotSpot: Qt.point(0, 0)

            Loader {
                active: dragLayer.active && (dragLayer.event !== undefined || dragLayer.task !== undefined)
                x: -24 - Math.min(dragLayer.grab.x, 200)
                y: -24 - Math.min(dragLayer.grab.y, 30)
                sourceComponent: EventDragPreview {
                    event: dragLayer.event
                    task: dragLayer.task
                }
            }
        }
    }

    // What the grid draws while it moves is drawn once out of sight, so its
    // first scroll or drag does not wait for that drawing to be set up: as the
    // pointer first comes over the grid, or a few seconds after the grid has
    // drawn its week, so the launch itself makes none of it. The columns beside
    // the window make their cards then too.
    readonly property bool madeForMoving: movingWarmup.active || movingWarmup.done
    Connections {
        target: grid.Window.window
        enabled: !movingWarmup.done && !movingWarmup.active && !movingWarmupDelay.running
        function onFrameSwapped() { movingWarmupDelay.start() }
    }
    Timer {
        id: movingWarmupDelay
        objectName: "movingWarmupDelay"
        interval: 3000
        onTriggered: movingWarmup.active = !movingWarmup.done
    }
    HoverHandler {
        enabled: !movingWarmup.done && !movingWarmup.active
        onHoveredChanged: if (hovered) movingWarmup.active = true
    }
    Loader {
        id: movingWarmup
        objectName: "movingWarmup"
        property bool done: false
        parent: grid.Window.window ? grid.Window.window.contentItem : grid
        active: false
        // Compiled when it is first made, not with the grid.
        source: active ? "../Warmup/GridMovingWarmup.qml" : ""
        // Well above the window's top edge: nothing of it, shadows included,
        // reaches into the window.
        y: -400
        Connections {
            target: movingWarmup.item
            function onDrawn() {
                movingWarmup.done = true
                movingWarmup.active = false
            }
        }
    }

    // Opens at the hour before now, and holds it while the layout settles.
    Timer {
        id: settle
        objectName: "openingSettle"
        property int round: 0
        interval: 80
        onTriggered: {
            grid.scrollToHour(grid.startHour, false)
            if (++round < 3) {
                interval = round === 1 ? 250 : 600
                restart()
            }
        }
    }
    Component.onCompleted: {
        scrollToHour(startHour, false)
        settle.start()
    }

    // A date another part of the program asks the calendar to show.
    Connections {
        target: Store.selection
        function onRevealDateChanged() {
            const date = Store.selection.revealDate
            if (date === undefined)
                return
            // The asked-for hour wins over the opening one the grid still holds.
            settle.stop()
            Qt.callLater(() => {
                grid.scrollToHour(TimeGrid.revealHour(date), true)
                Store.selection.revealDate = undefined
            })
        }
    }
}
