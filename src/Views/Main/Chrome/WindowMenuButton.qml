import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The window's main menu, as applications on this desktop keep it: a round
// button in the title area whose menu holds the program's menus ("Plenwick",
// "File", "View", "Help") with their commands and key combinations. F10 opens
// it too. `menus` are the application's command menus (AppMenu objects).
KitButton {
    id: control

    required property var menus
    // Built the first time it opens, from its file: most launches never open
    // it, so its types compile then too, not with the window.
    property QtObject menu: null
    readonly property bool menuShown: menu !== null && menu.visible

    function toggleMenu() {
        if (!menu) {
            menu = Qt.createComponent(Qt.resolvedUrl("WindowMenu.qml")).createObject(control, { menus: control.menus })
            menu.menus = Qt.binding(() => control.menus)
        }
        if (menu.visible) menu.close()
        else menu.popup(control, control.width - menu.width, control.height + 4)
    }

    implicitWidth: 28
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    containmentMask: RoundedMask { target: control; radius: 14 }
    Accessible.name: "Main Menu"

    QQC2.ToolTip.visible: hovering && !menuShown
    QQC2.ToolTip.text: KeyGlyphs.hint("Main Menu", "F10")
    QQC2.ToolTip.delay: 700

    onClicked: toggleMenu()

    Shortcut {
        sequence: "F10"
        onActivated: control.clicked()
    }

    background: Rectangle {
        radius: width / 2
        color: Theme.withOpacity(V8.ink, control.pressing || control.menuShown ? 0.14 : control.hovering ? 0.08 : 0)
        antialiasing: true
        Behavior on color { ColorAnimation { duration: Motion.hover.duration } }
    }
    // Three lines, the desktop's sign for the main menu.
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 3
            Repeater {
                model: 3
                Rectangle {
                    width: 13
                    height: 1.5
                    radius: 0.75
                    color: V8.ink2
                    antialiasing: true
                }
            }
        }
    }
}
