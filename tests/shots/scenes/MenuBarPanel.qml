import QtQuick
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Shots

// The menu-bar panel on the fixture's day, hosted in plain windows: with two
// tasks planned earlier today and an overdue issue due, and an assistant with
// two items for the strip. On the left as it opens, on the right scrolled to
// the end of its list. Both on the panel's opaque glass, as its own square
// window clears to it.
Rectangle {
    id: scene
    color: MenuTone.solidGlass
    Component.onCompleted: MenuBarShots.layDueTasks()
    Component.onDestruction: MenuBarShots.release()

    Row {
        spacing: 0
        MenuBarView {
            id: top
            windowIsGlass: true
            width: 360
            height: implicitHeight
            Component.onCompleted: MenuBarShots.attach(model)
        }
        MenuBarView {
            id: end
            windowIsGlass: true
            width: 360
            height: implicitHeight
            Component.onCompleted: MenuBarShots.attach(model)
            // The list's end, once the entrance has laid it out.
            Timer {
                interval: 900
                running: true
                onTriggered: {
                    const scroller = scene.find(end, "menuScroller")
                    if (scroller) scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
                }
            }
        }
    }

    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }
}
