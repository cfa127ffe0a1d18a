import QtQuick
import Plenwick.Kit

// A row of text tabs with optional count badges and one thin underline that
// glides (V8.motion.snap) to the selected tab and takes its width. `tabs` is a
// list of { value, title, count, urgent }; `selection` is the caller's, and a
// click reports the tab's value through `select` (also for the selected tab).
// Each tab is a button: Tab focus, Space or Return to choose it.
Item {
    id: strip

    property var tabs: []
    property var selection
    property real spacing: 16

    signal select(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < tabs.length; ++i)
            if (tabs[i].value === selection) return i
        return -1
    }

    // The height of every tab.
    implicitHeight: 32
    implicitWidth: row.implicitWidth

    // Placed once the row has laid out its items.
    NextTurn { id: placeSoon; onTriggered: strip.placeUnderline() }

    Row {
        id: row
        height: strip.height
        spacing: strip.spacing

        Repeater {
            id: repeater
            model: strip.tabs
            onItemAdded: placeSoon.restart()
            onItemRemoved: placeSoon.restart()
            KitButton {
                id: tab
                required property var modelData
                required property int index
                readonly property bool selected: strip.selectedIndex === index
                readonly property bool hasBadge: modelData.count !== undefined && modelData.count !== null && modelData.count >= 1

                text: modelData.title
                height: strip.height
                implicitWidth: label.implicitWidth
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                // A tab offers no press to screen readers of its own.
                Accessible.onPressAction: strip.select(modelData.value)
                onClicked: strip.select(modelData.value)

                background: FocusRing {
                    radius: 4
                    isFocused: tab.focusShown
                }
                contentItem: Item {
                    Row {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.text
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, Font.Medium)
                            color: tab.selected ? V8.ink : V8.ink3
                            Behavior on color {
                                ColorAnimation {
                                    duration: V8.motion.hover.duration
                                    easing.type: Easing.BezierSpline
                                    easing.bezierCurve: V8.motion.hover.bezierCurve
                                }
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tab.hasBadge
                            width: Math.max(20, count.implicitWidth + 12)
                            height: 18
                            radius: height / 2
                            color: tab.modelData.urgent ? V8.accent : V8.lineSoft
                            antialiasing: true
                            RollingNumber {
                                id: count
                                anchors.centerIn: parent
                                text: tab.hasBadge ? String(tab.modelData.count) : ""
                                font: Fonts.ui(11, Font.DemiBold)
                                color: tab.modelData.urgent ? V8.onAccent : V8.ink3
                            }
                        }
                    }
                }
            }
        }
    }

    // The underline: one bar per strip that follows the selected tab.
    Rectangle {
        id: underline
        property bool shown: false
        property bool placed: false
        y: strip.height - height
        height: 2
        color: V8.ink
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { MotionEase { curve: V8.motion.hover } }
        Behavior on x { enabled: underline.placed; MotionSpring { curve: V8.motion.snap } }
        Behavior on width { enabled: underline.placed; MotionSpring { curve: V8.motion.snap } }
    }

    // Follow the selected tab; the first placement (or one after no tab was
    // selected) jumps there instead of gliding.
    function placeUnderline() {
        const tab = selectedIndex >= 0 && selectedIndex < repeater.count ? repeater.itemAt(selectedIndex) : null
        underline.shown = tab !== null
        if (!tab) {
            underline.placed = false
            return
        }
        underline.x = tab.x
        underline.width = tab.width
        underline.placed = true
    }
    onSelectedIndexChanged: placeUnderline()
    // Tabs move and resize when titles or badges change.
    Connections {
        target: row
        function onImplicitWidthChanged() { strip.placeUnderline() }
    }
    Component.onCompleted: placeUnderline()
}
