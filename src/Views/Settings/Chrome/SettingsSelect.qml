import QtQuick
import Plenwick.Kit

// A pop-up select: its face shows the chosen option (its short title when it
// has one) and a click opens a menu of every option with the chosen one
// marked. `options` are settingsOption values (or objects with a value, title
// and shortTitle); a choice is reported
// through `picked`, and the owner stores it and hands it back as `value`,
// with `valueTitle` naming it.
KitButton {
    id: control

    property var options: []
    property var value
    // The face's text for a value that is none of the options (one synced from
    // elsewhere): the face still says what is set, and the menu marks nothing.
    property string valueTitle: ""
    signal picked(var value)

    readonly property var current: {
        for (const option of options) if (option.value === value) return option
        return null
    }

    text: current ? (current.shortTitle ?? current.title) : valueTitle
    implicitWidth: face.implicitWidth
    implicitHeight: 28
    opacity: 1
    onClicked: menu.open()

    background: SettingsPopUpFace {
        id: face
        text: control.text
        hovered: control.hovering
    }
    contentItem: Item {}

    KitMenu {
        id: menu
        objectName: "selectMenu"
        y: control.height + 4
        Repeater {
            model: control.options
            KitMenuItem {
                required property var modelData
                text: modelData.title
                checkable: true
                checked: modelData.value === control.value
                onTriggered: control.picked(modelData.value)
            }
        }
    }
}
