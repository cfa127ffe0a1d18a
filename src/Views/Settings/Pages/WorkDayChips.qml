import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The seven weekday chips: a filled circle for a working day, a soft one for
// the others. `chips` are workDayChip values in the week's order; a
// click reports the chip's weekday through `toggled`.
Row {
    id: root

    property var chips: []
    signal toggled(int day)

    spacing: 4

    Repeater {
        // A fixed count, so a toggle updates the chips instead of making them anew.
        model: root.chips.length
        GKScaleStyle {
            id: chip
            required property int index
            readonly property workDayChip modelData: root.chips[index]
            objectName: "dayChip_" + modelData.day
            readonly property bool on: modelData.on
            pressScale: 0.9
            focusRadius: 13
            hoverEnabled: true
            Accessible.name: modelData.name
            Accessible.selected: on
            QQC2.ToolTip.visible: hovered
            QQC2.ToolTip.text: modelData.name
            onClicked: root.toggled(modelData.day)
            contentItem: Rectangle {
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                antialiasing: true
                color: chip.on ? V8.ink : V8.lineSoft
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                Text {
                    anchors.centerIn: parent
                    text: chip.modelData.symbol
                    font: Fonts.ui(12, Font.Medium)
                    color: chip.on ? V8.onButton : V8.ink3
                }
            }
        }
    }
}
