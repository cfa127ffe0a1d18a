import QtQuick
import Plenwick.Kit
import Plenwick.Views

// An inline text button in the accent colour ("Book it", "Plan a task").
Text {
    id: action
    property int weight: Font.Medium
    property string help: ""
    signal clicked()
    textFormat: Text.PlainText
    font: Fonts.ui(12, action.weight)
    color: hover.hovered ? Qt.darker(V8.accent, 1.12) : V8.accent
    scale: tap.pressed ? 0.95 : 1
    Behavior on scale { NumberAnimation { duration: 80 } }
    Accessible.role: Accessible.Button
    Accessible.name: text
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: action.clicked() }
}
