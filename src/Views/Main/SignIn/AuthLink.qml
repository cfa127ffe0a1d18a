import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A text link of the sign-in screens (AuthLink): the title in the given size,
// weight and colour, underlined at half strength under the pointer, shrinking
// to 0.96 while pressed, with the pointing hand.
GKScaleStyle {
    id: control

    property real size: 12.5
    property int weight: Font.Medium
    property color color: OB.ink
    property var perform: null

    pressScale: 0.96
    Accessible.role: Accessible.Link
    // A link offers no press to screen readers of its own.
    Accessible.onPressAction: control.clicked()
    onClicked: if (perform) perform()

    contentItem: Text {
        text: control.text
        font: Fonts.ui(control.size, control.weight)
        color: control.color

        Rectangle {
            visible: control.hovering
            anchors.left: parent.left
            anchors.right: parent.right
            y: parent.baselineOffset + 1.5
            height: 1
            color: Theme.withOpacity(control.color, 0.5)
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
