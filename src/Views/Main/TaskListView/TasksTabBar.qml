import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Tasks page's tabs (TasksTabBar): Today, Upcoming, Someday and Done as
// text buttons, Today and Upcoming with their counts, a thin line under the
// selected one that slides to the next. Each tab takes dropped tasks: Today
// books them into today's next free slot, Someday sets them aside, Done ticks
// them off; Upcoming refuses them and never lights up as a target.
Item {
    id: bar

    // A TasksPageModel.Tab.
    property int selection: TasksPageModel.Today
    // { tab: count }; a tab without an entry shows none.
    property var counts: ({})
    property var titleOf: (tab) => ""

    signal pick(int tab)
    // A task was dropped on a tab; the handler says whether the tab took it.
    property var dropOn: (tab) => false

    readonly property var tabs: [TasksPageModel.Today, TasksPageModel.Upcoming, TasksPageModel.Someday, TasksPageModel.Done]

    implicitWidth: row.implicitWidth
    implicitHeight: 56

    Row {
        id: row
        height: parent.height
        spacing: 20
        Repeater {
            id: buttons
            model: bar.tabs
            delegate: TabButton {}
        }
    }

    // The one line under the selected tab, moving and stretching to the next.
    Rectangle {
        id: underline
        objectName: "tabUnderline"
        readonly property Item target: buttons.count > 0 ? buttons.itemAt(bar.tabs.indexOf(bar.selection)) : null
        x: target ? target.x + target.labelX : 0
        width: target ? target.labelWidth : 0
        height: 1.5
        y: bar.height - height
        color: V8.ink
        visible: target !== null
        Behavior on x { MotionSpring { curve: V8.motion.snap } }
        Behavior on width { MotionSpring { curve: V8.motion.snap } }
    }

    component TabButton: Item {
        id: button
        required property int modelData
        readonly property int tab: modelData
        readonly property bool isOn: bar.selection === tab
        readonly property int count: bar.counts[tab] !== undefined ? bar.counts[tab] : 0
        readonly property bool hover: pointer.hovered
        readonly property bool targeted: drops.containsDrag && tab !== TasksPageModel.Upcoming
        readonly property real labelX: 0
        readonly property real labelWidth: label.implicitWidth

        objectName: "tab-" + bar.titleOf(tab)
        width: label.implicitWidth
        height: bar.height
        Accessible.role: Accessible.PageTab
        Accessible.name: bar.titleOf(tab)
        Accessible.selected: isOn
        Accessible.onPressAction: bar.pick(button.tab)

        Row {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: bar.titleOf(button.tab)
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: button.isOn || button.hover || button.targeted ? V8.ink : V8.ink3
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
            RollingNumber {
                objectName: "tabCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.count >= 1
                text: String(button.count)
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
        // The accent line while a task is over a tab that is not selected.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1.5
            color: V8.accent
            opacity: button.targeted && !button.isOn ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: V8.motion.hover.duration } }
        }

        HoverHandler { id: pointer }
        TapHandler { onTapped: bar.pick(button.tab) }
        DropArea {
            id: drops
            anchors.fill: parent
            keys: ["app.plenwick.mac.task"]
            onDropped: (drop) => {
                if (bar.dropOn(button.tab)) drop.accept(Qt.MoveAction)
            }
        }
    }
}
