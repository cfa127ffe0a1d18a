import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The detail card of one task, looked up by id: where it comes from, its title
// with a completion check, its facts, its notes as markdown and the actions.
// 380 wide in a popover, 520 in a sheet (which adds "Close", on Escape too).
// It draws nothing when no task has the id. It closes only through `dismiss`.
Item {
    id: root

    required property string taskID
    property bool asSheet: false
    signal dismiss()

    readonly property var task: lookup.task
    readonly property bool found: task !== undefined
    readonly property var notes: found ? Cards.detailNotes(task) : undefined
    readonly property bool hasNotes: notes !== undefined
    readonly property real notesLimit: asSheet ? 460 : 320
    readonly property var sourceURL: found ? Cards.sourceURL(task) : undefined

    implicitWidth: found ? (asSheet ? 520 : 380) : 0
    implicitHeight: found ? column.implicitHeight : 0
    width: implicitWidth
    height: implicitHeight
    visible: found

    TaskLookup {
        id: lookup
        source: Store.taskStore
        taskID: root.taskID
    }

    // The task store's completing and trashing.
    function toggleComplete() {
        const tasks = Store.taskStore
        tasks.toggleComplete(root.task, true)
    }
    function deleteTask(task) {
        const tasks = Store.taskStore
        tasks.deleteTask(task, true, "Deleted")
    }

    component Chip: Rectangle {
        property string text
        property string icon: ""
        property color tint: Theme.textSecondary
        implicitWidth: chipRow.implicitWidth + 14
        implicitHeight: 20
        radius: 10
        color: Theme.fieldBG
        border.width: 1
        border.color: Theme.hairline
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: parent.parent.icon !== ""
                name: parent.parent.icon !== "" ? parent.parent.icon : "circle"
                size: 10
                color: parent.parent.tint
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: parent.parent.text
                font: Fonts.ui(11, Font.Medium)
                color: Theme.textSecondary
                maximumLineCount: 1
            }
        }
    }

    component SecondaryPill: MacControl {
        id: pill
        property string label
        cornerRadius: 16
        restFill: "transparent"
        hoverTint: Theme.hoverTint
        pressTint: Theme.pressTint
        pressScale: Motion.reduceMotion ? 1 : 0.95
        nudge: 0
        contentItem: Rectangle {
            implicitWidth: pillText.implicitWidth + 24
            implicitHeight: 28
            radius: 14
            color: Theme.canvas
            border.width: 1
            border.color: Theme.hairline
            Text {
                id: pillText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: pill.label
                font: Fonts.ui(12, Font.Medium)
                color: Theme.textPrimary
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.canvas
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        // Header: source bar, title, facts.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 12

            // The source bar.
            RowLayout {
                id: sourceBar
                // A default bar stands for a task not found: a local one with no label.
                property taskSourceBar notFound
                readonly property taskSourceBar bar: root.found ? Cards.sourceBar(root.task) : notFound
                Layout.fillWidth: true
                spacing: 6
                BrandMark {
                    visible: sourceBar.bar.kind !== TaskSourceKind.Local
                    integration: Integrations.byId(sourceBar.bar.integration, Theme.dark)
                    size: 18
                }
                Rectangle {
                    visible: sourceBar.bar.kind === TaskSourceKind.Local
                    implicitWidth: 18
                    implicitHeight: 18
                    radius: 4
                    color: Palettes.task(Theme.dark).fill
                    LucideIcon {
                        anchors.centerIn: parent
                        name: "list-checks"
                        size: 11
                        color: Palettes.task(Theme.dark).bar
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    text: sourceBar.bar.label
                    font: Fonts.ui(11.5, Font.DemiBold)
                    color: Theme.textSecondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: 24
                }
                Repeater {
                    model: sourceBar.bar.chips
                    Chip {
                        required property sourceChip modelData
                        text: modelData.text
                        icon: modelData.icon
                        tint: modelData.danger ? Theme.danger : Theme.textSecondary
                    }
                }
                Item { Layout.fillWidth: true }
            }

            // The title with its check.
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Pressable {
                    pressScale: 0.88
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    implicitWidth: check.implicitWidth
                    implicitHeight: check.implicitHeight
                    CheckCircle {
                        id: check
                        isOn: root.found && root.task.isCompleted
                        size: 17
                        offColor: Palettes.task(Theme.dark).bar
                    }
                    MouseArea {
                        objectName: "detailCheck"
                        anchors.fill: parent
                        anchors.margins: -3
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            root.toggleComplete()
                        }
                        HoverHandler { id: checkHover }
                        QQC2.ToolTip.visible: checkHover.hovered
                        QQC2.ToolTip.delay: 600
                        QQC2.ToolTip.text: root.found && root.task.isCompleted ? "Mark incomplete" : "Complete"
                    }
                }
                TextEdit {
                    textFormat: TextEdit.PlainText
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    text: root.found ? root.task.title : ""
                    font: {
                        const f = Fonts.ui(15, Font.DemiBold)
                        f.strikeout = root.found && root.task.isCompleted
                        return f
                    }
                    color: root.found && root.task.isCompleted ? Theme.textTertiary : Theme.textPrimary
                }
            }

            // The facts.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                visible: facts.count > 0
                Repeater {
                    id: facts
                    model: root.found ? Cards.facts(root.task, Store.now, Store.today) : []
                    RowLayout {
                        id: fact
                        required property taskFactLine modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Item {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 16
                            implicitHeight: 16
                            LucideIcon {
                                anchors.centerIn: parent
                                name: fact.modelData.icon
                                size: 12
                                color: fact.modelData.alarm ? Theme.danger : Theme.textSecondary
                            }
                        }
                        Flow {
                            visible: fact.modelData.isLabels
                            Layout.fillWidth: true
                            spacing: 5
                            Repeater {
                                model: fact.modelData.isLabels ? Cards.labels(root.task) : []
                                Rectangle {
                                    required property taskLabelChip modelData
                                    implicitWidth: labelRow.implicitWidth + 16
                                    implicitHeight: 20
                                    radius: 10
                                    color: Theme.withOpacity(modelData.color, 0.12)
                                    border.width: 1
                                    border.color: Theme.withOpacity(modelData.color, 0.3)
                                    Row {
                                        id: labelRow
                                        anchors.centerIn: parent
                                        spacing: 5
                                        Rectangle {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 7; height: 7; radius: 3.5
                                            color: parent.parent.modelData.color
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: parent.parent.modelData.name
                                            font: Fonts.ui(11, Font.Medium)
                                            color: Theme.textPrimary
                                        }
                                    }
                                }
                            }
                        }
                        RowLayout {
                            visible: !fact.modelData.isLabels
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                textFormat: Text.PlainText
                                Layout.preferredWidth: implicitWidth
                                Layout.minimumWidth: 40
                                text: fact.modelData.text
                                font: Fonts.ui(12.5, Font.Medium)
                                color: fact.modelData.alarm ? Theme.danger : Theme.textPrimary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: fact.modelData.hasDetail
                                Layout.fillWidth: true
                                text: fact.modelData.detail
                                font: Fonts.ui(12.5, Font.Normal)
                                color: fact.modelData.alarm ? Theme.danger : Theme.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }

        // The notes.
        Rectangle {
            visible: root.hasNotes
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }
        Flickable {
            id: notesArea
            objectName: "notesArea"
            visible: root.hasNotes
            Layout.fillWidth: true
            readonly property bool fixed: root.hasNotes && Cards.notesHaveImage(root.notes)
            Layout.preferredHeight: fixed ? root.notesLimit : Math.min(root.notesLimit, contentHeight)
            contentHeight: notesBlock.implicitHeight + 28
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: QQC2.ScrollBar.AsNeeded }
            MarkdownBlock {
                id: notesBlock
                x: 18
                y: 14
                width: notesArea.width - 36
                text: root.hasNotes ? root.notes : ""
                linearConnectionID: root.found ? Cards.linearConnectionID(root.task) : undefined
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        // The actions.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: actions.implicitHeight + 24
            color: Theme.fieldBG
            RowLayout {
                id: actions
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 8

                MacControl {
                    objectName: "openSource"
                    visible: root.sourceURL !== undefined
                    cornerRadius: 16
                    restFill: "transparent"
                    hoverTint: Theme.hoverTint
                    pressTint: Theme.pressTint
                    pressScale: Motion.reduceMotion ? 1 : 0.95
                    nudge: 0
                    onClicked: Cards.openLink(root.sourceURL)
                    contentItem: Rectangle {
                        implicitWidth: openRow.implicitWidth + 24
                        implicitHeight: 28
                        radius: 14
                        color: Theme.accent
                        Row {
                            id: openRow
                            anchors.centerIn: parent
                            spacing: 5
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.found ? Cards.sourceVerb(root.task) : ""
                                font: Fonts.ui(12, Font.DemiBold)
                                color: Theme.onAccent
                            }
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow-up-right"
                                size: 11
                                color: Theme.onAccent
                            }
                        }
                    }
                }
                SecondaryPill {
                    objectName: "unschedule"
                    visible: root.found && root.task.scheduledStart !== undefined
                    label: "Unschedule"
                    onClicked: {
                        const task = root.task
                        root.dismiss()
                        Cards.unschedule(task)
                    }
                    HoverHandler { id: unscheduleHover }
                    QQC2.ToolTip.visible: unscheduleHover.hovered
                    QQC2.ToolTip.delay: 600
                    QQC2.ToolTip.text: "Take it off the calendar and back into the list"
                }
                Item { Layout.fillWidth: true }
                MacControl {
                    objectName: "deleteTask"
                    cornerRadius: 16
                    restFill: "transparent"
                    hoverTint: Theme.hoverTint
                    pressTint: Theme.pressTint
                    pressScale: Motion.reduceMotion ? 1 : 0.95
                    nudge: 0
                    Accessible.name: "Delete"
                    onClicked: {
                        const task = root.task
                        root.dismiss()
                        root.deleteTask(task)
                    }
                    contentItem: Rectangle {
                        implicitWidth: 28
                        implicitHeight: 28
                        radius: 14
                        color: Theme.canvas
                        border.width: 1
                        border.color: Theme.hairline
                        LucideIcon {
                            anchors.centerIn: parent
                            name: "trash"
                            size: 12
                            color: Theme.danger
                        }
                    }
                    HoverHandler { id: deleteHover }
                    QQC2.ToolTip.visible: deleteHover.hovered
                    QQC2.ToolTip.delay: 600
                    QQC2.ToolTip.text: "Delete"
                }
                SecondaryPill {
                    visible: root.asSheet
                    label: "Close"
                    onClicked: root.dismiss()
                }
            }
        }
    }

    Shortcut {
        enabled: root.asSheet && root.found
        // Qt 6.4's qmllint does not know the key names as a type.
        sequence: StandardKey.Cancel // qmllint disable unqualified
        onActivated: root.dismiss()
    }
}
