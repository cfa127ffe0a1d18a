import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The scrolling column of one tab of the Tasks page: the trash banner, the
// empty state, the dated sections with their rows, the assistant's
// suggestions, the add field and the trash link. It keeps the selected task
// in view, renames it on Return, goes to today's section when today's tasks
// are asked for, and feeds the scroll tracker behind the page's thumb and the
// pointer pause while it moves. The page makes a new one for every tab.
// Holding the keys, it ticks the selected task off on Space and shows the
// kit's ring on that row (around itself while no row of it is selected)
// unless a click gave it the keys; the row the palette opened takes them.
FocusScope {
    id: list

    // A TasksPageModel.Tab, set once when the list is made (-1 until then).
    property int tab: -1
    property TasksPageModel page: null
    // The page's tracker; a list standing alone keeps its own.
    property ScrollTracker tracker: ScrollTracker {}
    // The trash banner asks the page to confirm emptying the trash.
    signal emptyTrashRequested()

    readonly property alias model: sections
    readonly property alias flickable: flick
    readonly property bool hasSuggestions: sections.suggestions.length > 0
    readonly property bool isEmpty: sections.total === 0 && !hasSuggestions
    // The selected task's row in this list, while it is on screen.
    property Item selectedRow: null
    // A click gave the list the keys: no ring.
    property bool pointerKeys: false
    readonly property bool keysShown: flick.activeFocus && !pointerKeys
    // The tab on show, not one leaving.
    readonly property bool current: page === null || page.tab === tab

    function noteRow(row) {
        if (row.isSelected) selectedRow = row
        else if (selectedRow === row) selectedRow = null
    }
    function forgetRow(row) {
        if (selectedRow === row) selectedRow = null
    }
    // The palette opened this row's task: the keys come here, shown.
    function takeKeysFor(row) {
        if (!current) return
        pointerKeys = false
        flick.forceActiveFocus(Qt.OtherFocusReason)
        const shell = ShellLink.shell
        if (shell) Qt.callLater(() => shell.taskFocusTaken())
    }
    function tickSelected(event) {
        if (selectedRow === null || selectedRow.inTrash) {
            event.accepted = false
            return
        }
        selectedRow.complete()
        event.accepted = true
    }

    TasksListModel {
        id: sections
        store: Store
        tab: list.tab
    }

    // The y of a task's row in the column's content, or -1 when no row shows it.
    function rowY(taskId) {
        for (let i = 0; i < sectionRepeater.count; ++i) {
            const section = sectionRepeater.itemAt(i)
            if (!section) continue
            const index = section.rowsModel.indexOf(taskId)
            if (index >= 0) return column.y + section.y + section.rowsTop + index * 44
        }
        return -1
    }
    function sectionY(key) {
        for (let i = 0; i < sectionRepeater.count; ++i) {
            const section = sectionRepeater.itemAt(i)
            if (section && section.key === key) return column.y + section.y
        }
        return -1
    }
    function scrollTo(y, animated) {
        const target = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
        if (animated && !Motion.reduceMotion) scroller.run(target, V8.motion.glide)
        else if (animated) scroller.run(target, PK.easeOut(0.15))
        else flick.contentY = target
    }
    // Brings the row into view with the least movement.
    function reveal(taskId, animated) {
        const y = rowY(taskId)
        if (y < 0) return
        if (y < flick.contentY) scrollTo(y, animated)
        else if (y + 44 > flick.contentY + flick.height) scrollTo(y + 44 - flick.height, animated)
    }
    function centre(taskId) {
        const y = rowY(taskId)
        if (y >= 0) scrollTo(y + 22 - flick.height / 2, false)
    }

    CurveAnimation { id: scroller; target: flick; propertyName: "contentY"; epsilon: Motion.epsilonPixels }

    // The selection stays in view; on appearing the selected row is centred.
    Connections {
        target: Store.selection
        function onSelectedTaskIDChanged() {
            const id = Store.selection.selectedTaskID
            if (id !== undefined) list.reveal(id, true)
        }
    }
    property string centring: ""
    Component.onCompleted: {
        const id = Store.selection.selectedTaskID
        if (id !== undefined) {
            centring = id
            centreSoon.start()
        }
    }
    Timer {
        id: centreSoon
        interval: 120
        onTriggered: list.centre(list.centring)
    }
    // Today's tasks were asked for: the Today tab, its section at the top.
    Connections {
        target: AppEvents
        function onPosted(name) {
            if (name !== AppEvents.revealToday) return
            list.page.go(TasksPageModel.Today, true)
            revealSoon.start()
        }
    }
    Timer {
        id: revealSoon
        interval: 80
        onTriggered: {
            const y = list.sectionY("today")
            if (y >= 0) list.scrollTo(y, true)
        }
    }

    Flickable {
        id: flick
        objectName: "tasksScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        focus: true
        activeFocusOnTab: true

        onMovingChanged: list.tracker.flickMoving = moving
        onContentYChanged: {
            if (!moving) list.tracker.wheel()
            list.tracker.setMetrics(contentY, contentHeight, height)
        }
        onContentHeightChanged: list.tracker.setMetrics(contentY, contentHeight, height)
        onHeightChanged: list.tracker.setMetrics(contentY, contentHeight, height)

        Keys.onReturnPressed: (event) => list.renameSelected(event)
        Keys.onEnterPressed: (event) => list.renameSelected(event)
        Keys.onSpacePressed: (event) => list.tickSelected(event)
        onActiveFocusChanged: if (!activeFocus) list.pointerKeys = false

        // A click on the column's empty space clears the selection.
        TapHandler {
            onTapped: (point) => {
                const at = point.position
                const hit = column.childAt(at.x - column.x, at.y - column.y)
                if (hit === null || hit === endSpace) Store.selection.selectedTaskID = undefined
            }
        }

        Column {
            id: column
            objectName: "tasksColumn"
            x: 32
            y: 24
            width: flick.width - 64
            spacing: 28

            // 1. The trash banner.
            Item {
                objectName: "trashBanner"
                visible: list.tab === TasksPageModel.Trash
                width: column.width
                height: 36
                Row {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "trash-2"
                        size: 13
                        color: V8.ink3
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Deleted tasks are kept for 30 days")
                        font: Fonts.ui(13)
                        color: V8.ink2
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    V8Button {
                        objectName: "backToDone"
                        kind: V8.Quiet
                        small: true
                        text: qsTr("Back to Done")
                        onClicked: list.page.go(TasksPageModel.Done, true)
                    }
                    V8Button {
                        objectName: "emptyTrash"
                        kind: V8.Secondary
                        small: true
                        text: qsTr("Empty Trash")
                        enabled: sections.trashCount > 0
                        onClicked: list.emptyTrashRequested()
                    }
                }
            }

            // 2. The empty state.
            Item {
                objectName: "emptyState"
                visible: list.isEmpty
                width: column.width
                height: visible ? empty.implicitHeight + 48 : 0
                Column {
                    id: empty
                    y: 48
                    width: parent.width
                    spacing: 0
                    Item {
                        width: parent.width
                        height: Store.taskStore.searchQuery === "" ? illustration.height + 22 : 0
                        visible: height > 0
                        Loader {
                            id: illustration
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 280
                            height: 132
                            active: list.isEmpty && Store.taskStore.searchQuery === ""
                            sourceComponent: TasksEmptyIllustration {}
                        }
                    }
                    V8Reveal {
                        anchors.horizontalCenter: parent.horizontalCenter
                        delay: 0.25
                        rise: 8
                        Text {
                            objectName: "emptyTitle"
                            text: sections.emptyTitle
                            textFormat: Text.PlainText
                            font: Fonts.serif(26)
                            color: V8.ink
                        }
                    }
                    V8Reveal {
                        anchors.horizontalCenter: parent.horizontalCenter
                        delay: 0.285
                        rise: 8
                        Item {
                            implicitWidth: Math.min(emptyText.implicitWidth, empty.width)
                            implicitHeight: emptyText.implicitHeight + 6
                            Text {
                                id: emptyText
                                objectName: "emptyText"
                                y: 6
                                width: Math.min(implicitWidth, empty.width)
                                text: sections.emptyText
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                font: Fonts.ui(13)
                                color: V8.ink3
                            }
                        }
                    }
                    V8Reveal {
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: sections.canAdd
                        delay: 0.32
                        rise: 8
                        Item {
                            implicitWidth: Math.min(460, empty.width)
                            implicitHeight: sections.canAdd ? 62 : 0
                            AddTaskField {
                                y: 22
                                width: parent.width
                                item: sections.addList
                            }
                        }
                    }
                }
            }

            // 3. The sections.
            Repeater {
                id: sectionRepeater
                model: sections
                delegate: Column {
                    id: section
                    required property var item
                    readonly property string key: item.key
                    readonly property var rowsModel: item.rows
                    readonly property real rowsTop: header.height

                    objectName: "section-" + key
                    width: column.width
                    spacing: 0

                    Item {
                        id: header
                        visible: section.item.title !== ""
                        width: parent.width
                        height: visible ? 25 : 0
                        Accessible.role: Accessible.Heading
                        Accessible.name: KitRules.spoken([section.item.title, section.item.detail])
                        Row {
                            x: 8
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 8
                            spacing: 8
                            Text {
                                id: sectionTitle
                                text: section.item.title
                                textFormat: Text.PlainText
                                font: Fonts.ui(13, Font.DemiBold)
                                color: V8.ink
                            }
                            Text {
                                visible: text !== ""
                                anchors.baseline: sectionTitle.baseline
                                text: section.item.detail
                                textFormat: Text.PlainText
                                font: Fonts.ui(13)
                                color: V8.ink3
                            }
                        }
                    }
                    RowStack {
                        width: parent.width
                        lazy: section.item.lazy
                        model: section.rowsModel
                        viewport: flick
                        contentTop: column.y + section.y + header.height
                        delegate: Item {
                            id: slot
                            required property var item
                            required property string key
                            width: ListView.view ? ListView.view.width : 600
                            height: 44
                            TaskRow {
                                id: taskRow
                                task: slot.item
                                pointerPaused: list.tracker.moving
                                keysShown: isSelected && list.keysShown
                                readonly property bool wantsKeys: ShellLink.shell !== null
                                                                  && ShellLink.shell.taskToFocus === task.id
                                onWantsKeysChanged: if (wantsKeys) list.takeKeysFor(taskRow)
                                onIsSelectedChanged: list.noteRow(taskRow)
                                Component.onCompleted: {
                                    list.noteRow(taskRow)
                                    if (wantsKeys) list.takeKeysFor(taskRow)
                                }
                                Component.onDestruction: list.forgetRow(taskRow)
                                onClicked: {
                                    list.pointerKeys = true
                                    flick.forceActiveFocus()
                                }
                                showsDone: list.tab !== TasksPageModel.Done && list.tab !== TasksPageModel.Trash
                                draggable: list.tab !== TasksPageModel.Trash
                            }
                        }
                        ReorderDropDelegate {
                            anchors.fill: parent
                            rows: section.rowsModel
                            item: sections.dropList
                            onMoved: sections.refresh()
                        }
                    }
                }
            }

            // 4. The assistant's suggestions.
            TasksSuggestions {
                width: column.width
                visible: opacity > 0
                opacity: list.hasSuggestions ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                actions: sections.suggestions
            }

            // 5. The add field.
            AddTaskField {
                visible: sections.canAdd && !list.isEmpty
                width: column.width
                item: sections.addList
            }

            // 6. The way to the trash.
            GKScaleStyle {
                id: trashLink
                objectName: "trashLink"
                visible: list.tab === TasksPageModel.Done && sections.trashCount > 0
                pressScale: 0.97
                text: sections.trashLinkText
                onClicked: list.page.go(TasksPageModel.Trash, true)
                contentItem: Item {
                    implicitWidth: linkRow.implicitWidth + 16
                    implicitHeight: 28
                    Row {
                        id: linkRow
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "trash-2"
                            size: 13
                            color: V8.ink3
                        }
                        RollingNumber {
                            anchors.verticalCenter: parent.verticalCenter
                            text: sections.trashLinkText
                            font: Fonts.ui(13)
                            color: V8.ink3
                        }
                    }
                }
            }

            // 7. Room at the end.
            Item { id: endSpace; width: column.width; height: 60 }
        }

        // No clicks while the list moves (the rows drop their hover themselves).
        MouseArea {
            x: column.x
            y: column.y
            width: column.width
            height: column.height
            z: 10
            visible: list.tracker.moving
            acceptedButtons: Qt.AllButtons
        }
    }

    function renameSelected(event) {
        if (Store.selection.selectedTaskID === undefined) {
            event.accepted = false
            return
        }
        AppEvents.post(AppEvents.renameSelectedTask)
        event.accepted = true
    }

    // The list holds the keys and none of its rows is selected: the ring goes
    // round it (on the list itself, not on its scrolling content).
    Item {
        parent: flick
        anchors.fill: parent
        anchors.margins: 6
        FocusRing {
            radius: 8
            isFocused: list.keysShown && list.selectedRow === null
        }
    }

    // The page's own scroll indicator.
    ScrollThumb {
        anchors.fill: parent
        tracker: list.tracker
    }
}
