import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The card of one scheduled task in a day or week column: a completion check,
// the title, the time, where the task comes from and how long it is, as far as
// the card's size allows. A click selects the task and opens its detail card
// beside the card; a double click renames it in place (Return keeps the new
// title, Escape the old one, leaving the field keeps it too); a right click
// opens the menu. Completed tasks are drawn at half opacity unless selected.
Item {
    id: root

    required property var task
    // The card's context menu (TaskBlockMenu), made on its first opening (a week
    // holds hundreds of cards), from its file, so it compiles then too.
    property KitMenu contextMenu: null
    // Clicks, the menu and drags of the card (the grid carries what it drags):
    // the pointer given by the grid's card, or the card's own.
    property CardPointer givenPointer: null
    readonly property CardPointer pointerArea: givenPointer ? givenPointer : ownPointer.item
    property bool resizing: false
    property bool isHeld: false
    property real textScale: 1.0
    property int blockDepth: 0
    // The task takes the place of an assistant proposal accepted a moment ago.
    property bool solidified: false

    property bool editing: false
    property string draft: ""
    property bool showingDetails: false

    readonly property bool dayView: Store.navigation.calendarMode === CalendarModes.Day
    readonly property bool compact: Cards.isCompact(height, textScale)
    readonly property bool isSelected: Store.selection.selectedTaskID === task.id
    readonly property bool isDragSource: {
        const dragged = Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === task.id
    }
    readonly property bool justLanded: Store.taskStore.landedTaskID === task.id
    property bool hover: pointer.hovered
    // The pointer is over the card, for its tooltip.
    property bool pointerHovered: pointer.hovered
    readonly property var hue: Cards.taskHue(Theme.dark)
    readonly property var timeString: Cards.taskTimeText(task, compact, dayView)
    readonly property var sourceLine: Cards.taskSourceLine(task)
    readonly property bool hasTime: timeString !== undefined
    readonly property bool hasSource: sourceLine !== undefined
    // Set once the card is made: a drag placeholder made later fades in.
    property bool made: false
    Component.onCompleted: made = true
    // Nothing happens to the card and every motion of it has finished: the grid
    // may draw it by its plain face again.
    readonly property bool atRest: !hover && !resizing && !isSelected && !isDragSource && !justLanded && !solidified
                                   && !editing && !showingDetails && !activeFocus && background.settled
                                   && burst.settled && !burst.showBurst && burst.settleLevel >= 1 && placeholder.gone
                                   && Math.abs(opacity - (task.isCompleted ? 0.5 : 1)) < Motion.epsilonOpacity
                                   && !(contextMenu?.visible ?? false) && !(pointerArea?.pressed ?? false)

    z: Cards.stackingOrder(blockDepth, hover || resizing || isSelected || justLanded)
    opacity: task.isCompleted && !isSelected && !isDragSource ? 0.5 : 1
    Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }

    // The check's hit area, and whether a point of the card's pointer lies on it.
    property Item checkArea: null
    function onCheck(point) {
        if (!checkArea || !checkArea.visible || !pointerArea) return false
        const at = pointerArea.mapToItem(checkArea, point.x, point.y)
        return at.x >= 0 && at.y >= 0 && at.x <= checkArea.width && at.y <= checkArea.height
    }

    // The task store's completing and trashing.
    function toggleComplete() {
        const tasks = Store.taskStore
        tasks.toggleComplete(root.task, true)
    }
    function deleteTask() {
        const tasks = Store.taskStore
        tasks.deleteTask(root.task, true, "Deleted")
    }

    function beginEdit() {
        showingDetails = false
        draft = task.title
        editing = true
        Cards.selectTask(task)
        Qt.callLater(() => { if (root.editing) editor.forceActiveFocus() })
    }
    function commitEdit() {
        if (!editing) return
        Cards.rename(task, draft)
        editing = false
    }
    function cancelEdit() {
        editing = false
    }

    // ---- the pieces ----

    component Check: Pressable {
        pressScale: 0.88
        implicitWidth: checkMark.implicitWidth
        implicitHeight: checkMark.implicitHeight
        CardCheck {
            id: checkMark
            isOn: root.task.isCompleted
            color: V8.accent
            size: root.dayView ? 14 : 12
        }
        // The hit area reaches 2 points around the circle.
        MouseArea {
            id: checkArea
            objectName: "taskCheck"
            Component.onCompleted: root.checkArea = checkArea
            anchors.fill: parent
            anchors.margins: -2
            cursorShape: Qt.PointingHandCursor
            onClicked: root.toggleComplete()
            HoverHandler { id: checkHover }
            QQC2.ToolTip.visible: checkHover.hovered
            QQC2.ToolTip.delay: 600
            QQC2.ToolTip.text: root.task.isCompleted ? "Mark incomplete" : "Complete"
        }
    }

    component Title: Item {
        id: title
        property int lines: 1
        readonly property real size: root.editing ? (root.dayView ? 13 : 12)
                                                  : (!root.dayView ? 12 : root.compact ? 13 : 14)
        implicitWidth: root.editing ? 60 : titleRow.implicitWidth
        implicitHeight: root.editing ? editor.implicitHeight : titleRow.implicitHeight
        baselineOffset: titleRow.y + titleLabel.y + titleLabel.baselineOffset
        Layout.fillWidth: true
        Layout.maximumWidth: root.editing ? Number.POSITIVE_INFINITY : implicitWidth

        RowLayout {
            id: titleRow
            visible: !root.editing
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 5
            LucideIcon {
                visible: root.isHeld
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                name: "plenwick"
                size: 11 * root.textScale
                color: V8.accent
            }
            Text {
                id: titleLabel
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.task.title
                font: {
                    const f = Fonts.card(title.size, root.textScale, Font.DemiBold)
                    f.strikeout = root.task.isCompleted
                    return f
                }
                color: V8.ink
                maximumLineCount: title.lines
                wrapMode: title.lines > 1 ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
            }
        }
    }

    component TimeText: Text {
        property real size: 12
        font: Fonts.card(size, root.textScale)
        color: V8.ink2
        maximumLineCount: 1
    }

    // ---- the card ----

    LandingBurst {
        id: burst
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        active: root.justLanded || (root.task.scheduledStart !== undefined && root.solidified)
        color: V8.accent
        cornerRadius: 6

        TintedCardBackground {
            id: background
            anchors.fill: parent
            hue: root.hue
            radius: 6
            hover: (root.hover || root.resizing) && !root.isDragSource
            emphasis: root.isHeld ? Cards.Held : Cards.Normal
            selected: root.isSelected
            compact: root.compact
        }

        Item {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 13
            anchors.rightMargin: root.dayView ? 10 : 8
            anchors.topMargin: root.compact ? 0 : root.dayView ? 8 : 5
            anchors.bottomMargin: root.compact ? 0 : root.dayView ? 8 : 6
            clip: true

            // Only the layout the card's size calls for is made (a week holds
            // hundreds of cards).
            Loader {
                active: root.compact
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: RowLayout {
                    spacing: 6
                    Check {}
                    Title { lines: 1 }
                    TimeText {
                        visible: !root.task.isCompleted && root.width > 104 * root.textScale && root.hasTime
                        text: root.hasTime ? root.timeString : ""
                        size: root.dayView ? 12 : 11
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            Loader {
                active: !root.compact
                anchors.fill: parent
                sourceComponent: RowLayout {
                    spacing: root.dayView ? 8 : 4
                    Check {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                    }
                    ColumnLayout {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        spacing: root.dayView ? 3 : 2
                        RowLayout {
                            visible: root.dayView && root.hasTime
                            Layout.fillWidth: true
                            spacing: 8
                            Title { lines: 1; Layout.alignment: Qt.AlignBaseline }
                            TimeText {
                                Layout.alignment: Qt.AlignBaseline
                                text: root.hasTime ? root.timeString : ""
                                size: 12
                            }
                            Item { Layout.fillWidth: true }
                        }
                        TimeText {
                            visible: root.dayView && root.hasTime && root.hasSource && root.height >= 50 * root.textScale
                            text: root.hasSource ? root.sourceLine : ""
                            size: 12
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                        }
                        Title {
                            visible: !(root.dayView && root.hasTime)
                            lines: root.dayView ? 1 : 3
                        }
                        TimeText {
                            visible: !(root.dayView && root.hasTime) && root.hasTime && root.height >= 36 * root.textScale
                            text: root.hasTime ? root.timeString : ""
                            size: 11
                            Layout.fillWidth: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.floor(Fonts.pixelSize(font) * 0.85)
                            elide: Text.ElideRight
                        }
                    }
                    TintChip {
                        visible: root.dayView && root.height >= 44 && !root.isHeld
                        Layout.alignment: Qt.AlignTop
                        text: Cards.durationText(root.task.durationMinutes)
                        hue: root.hue
                    }
                }
            }

            // The rename field, over the title's place.
            TextInput {
                id: editor
                objectName: "renameField"
                visible: root.editing
                x: (root.dayView ? 14 : 12) + 6 + 4
                anchors.verticalCenter: root.compact ? parent.verticalCenter : undefined
                y: root.compact ? 0 : 0
                width: parent.width - x
                text: root.draft
                onTextEdited: root.draft = text
                font: Fonts.card(root.dayView ? 13 : 12, root.textScale, Font.DemiBold)
                color: V8.ink
                selectByMouse: true
                clip: true
                onAccepted: root.commitEdit()
                Keys.onEscapePressed: root.cancelEdit()
                onActiveFocusChanged: if (!activeFocus && root.editing) root.commitEdit()
                Text {
                    visible: editor.text === ""
                    text: "Task"
                    font: editor.font
                    color: V8.ink3
                }
            }
        }

        // The dashed placeholder while the task is dragged, made for the drag
        // and kept until it has faded out.
        Loader {
            anchors.fill: parent
            id: placeholder
            // Set by the placeholder as it fades out (read from a flag: the
            // loader's own item goes as it turns inactive).
            property bool gone: true
            active: root.isDragSource || !gone
            sourceComponent: DashedOutline {
                radius: 6
                fillColor: V8.canvas
                strokeColor: Theme.withOpacity(V8.accent, 0.7)
                strokeWidth: 1.5
                dashed: true
                opacity: root.isDragSource && !root.made ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                onOpacityChanged: placeholder.gone = opacity === 0
                Component.onCompleted: {
                    opacity = Qt.binding(() => root.isDragSource ? 1 : 0)
                    placeholder.gone = opacity === 0
                }
            }
        }
    }

    HoverHandler { id: pointer }

    // A card standing alone makes its own pointer; the grid's card gives the one
    // it keeps while at rest.
    Loader {
        id: ownPointer
        anchors.fill: parent
        z: -1
        active: root.givenPointer === null
        sourceComponent: CardPointer { draggable: true }
    }
    Connections {
        target: root.pointerArea
        function onSingleClick() {
            if (root.editing) return
            // A press the card's pointer took on the check (a touch brings no
            // hover, so the card was at rest when it began) ticks the task.
            if (root.onCheck(root.pointerArea.pressPoint)) {
                root.toggleComplete()
                return
            }
            Cards.selectTask(root.task)
            root.showingDetails = true
        }
        function onDoubleClick() { root.beginEdit() }
        function onMenuRequested(x, y) {
            if (!root.contextMenu) {
                const menu = Qt.createComponent(Qt.resolvedUrl("TaskBlockMenu.qml")).createObject(root, { task: root.task })
                menu.task = Qt.binding(() => root.task)
                menu.complete.connect(root.toggleComplete)
                menu.rename.connect(root.beginEdit)
                menu.remove.connect(root.deleteTask)
                root.contextMenu = menu
            }
            const at = root.pointerArea.mapToItem(root, x, y)
            root.contextMenu.popup(root, at.x, at.y)
        }
    }


    // The detail card, made when it first opens.
    property QQC2.Popup detailsPopover: null
    onShowingDetailsChanged: {
        if (showingDetails && !detailsPopover) detailsPopover = detailsComponent.createObject(root)
    }

    Component {
        id: detailsComponent
        QQC2.Popup {
            objectName: "taskDetailsPopover"
            parent: root
            x: root.width + 8
            y: 0
            padding: 0
            visible: root.showingDetails
            closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
            onClosed: root.showingDetails = false
            background: Rectangle {
                radius: 12
                color: Theme.canvas
                border.width: 1
                border.color: Theme.hairline
            }
            contentItem: Item {
                implicitWidth: card.implicitWidth
                implicitHeight: card.implicitHeight
                clip: true
                // Named by its file, so the card compiles when details first open, not with the week.
                Loader {
                    id: card
                    Component.onCompleted: setSource(Qt.resolvedUrl("TaskDetailCard.qml"), { taskID: root.task.id, asSheet: false })
                    onLoaded: {
                        item.taskID = Qt.binding(() => root.task.id)
                        item.dismiss.connect(() => { root.showingDetails = false })
                    }
                }
            }
        }
    }

    // As on event cards: no tip over a drag, a press or a landing, until the pointer comes back.
    HoverTipGate {
        id: tipGate
        hovered: root.pointerHovered
        busy: Store.selection.isDraggingItem || (root.pointerArea?.pressed ?? false) || (root.pointerArea?.carrying ?? false)
              || root.resizing || root.justLanded
    }

    QQC2.ToolTip.visible: tipGate.shows && root.isHeld
    QQC2.ToolTip.delay: 900
    QQC2.ToolTip.text: "Held by Plenwick"
}
