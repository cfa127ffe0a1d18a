import QtQuick
import QtQml.Models
import QtQuick.Controls as QC
import Plenwick.Kit
import Plenwick.Views

// The window's main menu, as applications on this desktop keep it: a round
// button in the title area whose menu holds the program's menus ("Plenwick",
// "File", "View", "Help") with their commands and key combinations. F10 opens
// it too. `menus` are the application's command menus (AppMenu objects).
KitButton {
    id: control

    required property var menus
    // Built the first time it opens: most launches never open it.
    property QC.Menu menu: null
    readonly property bool menuShown: menu !== null && menu.visible

    function toggleMenu() {
        if (!menu) menu = menuComponent.createObject(control)
        if (menu.visible) menu.close()
        else menu.popup(control, control.width - menu.width, control.height + 4)
    }

    implicitWidth: 28
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    containmentMask: RoundedMask { target: control; radius: 14 }
    Accessible.name: "Main Menu"

    QC.ToolTip.visible: hovering && !menuShown
    QC.ToolTip.text: KeyGlyphs.hint("Main Menu", "F10")
    QC.ToolTip.delay: 700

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

    Component {
        id: menuComponent
        QC.Menu {
            id: mainMenu
            objectName: "windowMenu"

            Instantiator {
                model: control.menus
                delegate: CommandMenu {
                    required property var modelData
                    menu: modelData
                }
                onObjectAdded: (index, object) => mainMenu.insertMenu(index, object)
                onObjectRemoved: (index, object) => mainMenu.removeMenu(object)
            }
        }
    }

    // One of the program's menus and its commands.
    component CommandMenu: QC.Menu {
        id: commandMenu
        required property var menu

        title: menu.title
        width: 320

        Repeater {
            model: commandMenu.menu.items
            delegate: QC.MenuItem {
                id: item
                required property var modelData
                readonly property bool isSeparator: modelData.separator

                text: isSeparator ? "" : modelData.title
                enabled: !isSeparator && modelData.enabled
                height: isSeparator ? 9 : implicitHeight
                onTriggered: modelData.trigger()

                contentItem: Item {
                    implicitWidth: title.implicitWidth + keys.implicitWidth + 24
                    implicitHeight: title.implicitHeight

                    Text {
                        id: title
                        textFormat: Text.PlainText
                        visible: !item.isSeparator
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.text
                        font: item.font
                        color: item.palette.windowText
                        opacity: item.enabled ? 1 : 0.4
                    }
                    Text {
                        id: keys
                        visible: !item.isSeparator
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.shortcutText
                        font: item.font
                        color: item.palette.windowText
                        opacity: item.enabled ? 0.6 : 0.3
                    }
                    Rectangle {
                        visible: item.isSeparator
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: item.palette.mid
                    }
                }
            }
        }
    }
}
