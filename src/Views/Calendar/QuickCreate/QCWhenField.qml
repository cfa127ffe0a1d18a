import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One clickable part of the quick-create card's when line (its day, start or
// end): the caller's label, lit softly under the pointer and while its popover
// is open, the light reaching 3 points beyond the label's sides and 2 beyond its
// top and bottom without moving the text around it. A click opens its popover
// under it, or closes it when it is open. The fields of one card share one
// value naming the open field (`openState.open`), so at most one popover is
// open; a popover that goes away by itself clears that value only while it
// still names its field. A screen reader meets it as a button named by
// `name`; with the keys, Space or Return opens it.
Item {
    id: whenField

    // An object whose `open` names the open field ("" for none); one per card.
    required property QtObject openState
    // "day", "start" or "end".
    required property string field
    // The chip's content, and what the popover shows (made anew at each opening).
    property alias label: labelLoader.sourceComponent
    property Component popover
    // The card the popover keeps within (8 points inside its sides); none: centred under the field.
    property Item keepWithin: null
    // What it is called, with what it shows: "Starts 9:00 AM".
    property string name
    readonly property bool active: openState.open === whenField.field
    readonly property bool hovered: hover.hovered
    readonly property alias popup: popup

    implicitWidth: labelLoader.implicitWidth
    implicitHeight: labelLoader.implicitHeight

    function toggle() { openState.open = active ? "" : field }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: toggle()
    Keys.onSpacePressed: (event) => { toggle(); event.accepted = true }
    Keys.onReturnPressed: (event) => { toggle(); event.accepted = true }
    Keys.onEnterPressed: (event) => { toggle(); event.accepted = true }

    Rectangle {
        objectName: "whenFieldHighlight"
        x: -3
        y: -2
        width: whenField.width + 6
        height: whenField.height + 4
        radius: 5
        color: whenField.active || whenField.hovered || whenField.activeFocus ? V8.lineSoft : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }

        HoverHandler { id: hover }
        MouseArea {
            anchors.fill: parent
            onClicked: whenField.toggle()
        }
    }
    Loader {
        id: labelLoader
    }

    onActiveChanged: {
        if (!active) {
            popup.close()
            return
        }
        popup.open()
        place()
    }
    // Across from the field, once the popover knows its width.
    function place() {
        if (!keepWithin) return
        popup.x = QC.popoverX(whenField.mapToItem(keepWithin, 0, 0).x, whenField.width, popup.width, keepWithin.width, 8)
    }

    QQC2.Popup {
        id: popup
        objectName: "whenFieldPopover"
        x: Math.round((whenField.width - width) / 2)
        onWidthChanged: if (visible) whenField.place()
        y: whenField.height + 6
        padding: 0
        margins: 8
        // Takes the keys while open, so its list is worked with them and Escape closes it.
        focus: true
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
        background: KitPopupSurface {
            edge: V8Pop.edge
        }
        contentItem: Loader {
            active: popup.visible
            focus: true
            sourceComponent: whenField.popover
        }
        // Gone by itself (a click outside, Escape): the field is no longer open,
        // unless another one has been opened meanwhile. Keys the popover left on
        // the bare window go back to the field.
        onClosed: {
            if (whenField.openState.open === whenField.field) whenField.openState.open = ""
            const keys = whenField.Window.activeFocusItem
            const bare = keys === null || keys === whenField.Window.contentItem
                || (whenField.Window.window !== null && keys === whenField.Window.window.contentItem)
            if (bare && !whenField.openState.open) whenField.forceActiveFocus()
        }
    }
}
