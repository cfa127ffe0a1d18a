import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The chrome of a sign-in text field (AuthField): the caller's field (`content`)
// and an optional trailing accessory in a 44-tall box of radius 10, the
// placeholder over it while empty, a 3-point halo while focused (red when
// invalid), a border that is red when invalid, dark when focused, deeper on
// hover; under it, when there is one, the message (a hint, or red when invalid).
// The caller owns the text, the focus and the validation.
Column {
    id: root

    property string placeholder
    property bool isEmpty: true
    property bool isFocused: false
    property bool isInvalid: false
    property string message: ""
    // The field view, and what sits at its trailing end.
    default property alias content: fieldHolder.data
    property alias accessory: accessoryHolder.data
    readonly property bool hovering: hover.hovered
    readonly property font fieldFont: Fonts.ui(14)
    // The room the message takes under the box, with the spacing it brings.
    readonly property real messageRoom: messageLine.height > 0 ? messageLine.height + spacing : 0

    spacing: 6

    Item {
        id: box
        width: root.width
        height: 44

        HoverHandler { id: hover }

        // The focus halo, 3 outside the box.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 13
            color: root.isInvalid ? Theme.withOpacity(GK.negative, 0.12) : V8.accentSoft
            opacity: root.isFocused ? 1 : 0
            antialiasing: true
            Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: OB.field
            antialiasing: true
        }
        Item {
            id: fieldHolder
            x: 14
            width: parent.width - 28 - (accessoryHolder.implicitWidth > 0 ? accessoryHolder.implicitWidth + 10 : 0)
            height: parent.height
            clip: true
        }
        Text {
            x: 14
            width: fieldHolder.width
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isEmpty
            text: root.placeholder
            font: root.fieldFont
            color: OB.ink3
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Row {
            id: accessoryHolder
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            antialiasing: true
            border.width: 1
            border.color: root.isInvalid ? Theme.withOpacity(GK.negative, 0.7)
                        : root.isFocused ? Theme.withOpacity(OB.ink, 0.55)
                        : root.hovering ? OB.fieldHoverEdge : OB.controlEdge
            Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
        }
    }

    TransitionLoader {
        id: messageLine
        width: root.width
        height: implicitHeight
        clip: true
        active: root.message !== ""
        key: root.message !== ""
        transition: AuthChrome.fieldMessageTransition()
        animation: GK.spring
        sourceComponent: Text {
            leftPadding: 4
            // A leaving line keeps its text.
            Component.onCompleted: text = root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fonts.ui(12)
            color: root.isInvalid ? GK.negative : OB.ink3
        }
        property bool settled: false
        Timer { interval: 0; running: true; onTriggered: messageLine.settled = true }
        Behavior on height { enabled: messageLine.settled; MotionSpring { curve: GK.spring } }
    }
}
