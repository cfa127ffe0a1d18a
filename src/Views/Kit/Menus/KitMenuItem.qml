import QtQuick
import QtQuick.Templates as T
import Plenwick.Kit

// A row of a KitMenu: its text after a slot for the check (shown when it is
// checked), so every row's text starts at one edge; the key combination
// (`hint`) at the right; an arrow when it opens a sub-menu. A `destructive`
// row reads in the danger colour, a disabled one in the faint ink. A hidden
// row takes no room and the keys pass over it. `separator` draws it as a
// dividing line instead, for menus built from a list.
T.MenuItem {
    id: control

    property bool destructive: false
    property string hint: ""
    property bool separator: false
    // A colour chip in the check's place (a calendar's colour); transparent: none.
    property color swatch: "transparent"

    implicitWidth: leftPadding + contentItem.implicitWidth + rightPadding
    implicitHeight: !visible ? 0 : separator ? 9 : 26
    height: implicitHeight
    enabled: !separator

    // The keys pass over a hidden row.
    focusPolicy: visible ? Qt.TabFocus : Qt.NoFocus

    leftPadding: 28
    rightPadding: subMenu ? 28 : 12
    hoverEnabled: true

    indicator: Item {
        x: 8
        y: (control.height - height) / 2
        width: 13
        height: 13
        visible: !control.separator && (control.checked || control.swatch.a > 0)
        LucideIcon {
            visible: control.swatch.a === 0
            name: "check"
            size: 13
            color: V8.ink
        }
        // 10 × 10 with a point free on every side.
        Rectangle {
            objectName: "menuItemSwatch"
            visible: control.swatch.a > 0
            x: 2.5
            y: 2.5
            width: 8
            height: 8
            radius: 2
            color: control.swatch
            antialiasing: true
        }
    }

    arrow: LucideIcon {
        x: control.width - width - 8
        y: (control.height - height) / 2
        visible: control.subMenu !== null
        name: "chevron-right"
        size: 13
        color: control.enabled ? V8.ink2 : V8.ink3
    }

    contentItem: Item {
        implicitWidth: control.separator ? 0 : label.implicitWidth + (keys.text !== "" ? keys.implicitWidth + 24 : 0)
        implicitHeight: label.implicitHeight
        visible: !control.separator

        Text {
            id: label
            objectName: "menuItemText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (keys.text !== "" ? keys.implicitWidth + 24 : 0)
            text: control.text
            elide: Text.ElideRight
            font: Fonts.ui(13)
            color: !control.enabled ? V8.ink3 : control.destructive ? V8.danger : V8.ink
        }
        Text {
            id: keys
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: control.hint
            font: Fonts.ui(12)
            color: V8.ink3
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            visible: !control.separator
            radius: 5
            color: control.highlighted && control.enabled ? V8.hover : "transparent"
        }
        Rectangle {
            visible: control.separator
            anchors.verticalCenter: parent.verticalCenter
            x: 6
            width: parent.width - 12
            height: 1
            color: V8.line
        }
    }
}
