import QtQuick
import QtQuick.Controls as QQC2
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 500
    height: 400

    Component {
        id: menuComponent
        KitMenu {
            property var picked: []
            KitMenuItem { text: "Join meeting"; onTriggered: picked.push(text) }
            KitMenuItem { text: "Show weekends"; checkable: true; checked: true }
            KitMenuItem { text: "Show declined events"; checkable: true }
            KitMenuSeparator {}
            KitMenuItem { objectName: "hidden"; text: "Copy meeting link"; visible: false }
            KitMenuItem { text: "Cancel event"; destructive: true; onTriggered: picked.push(text) }
            KitMenuItem { text: "Refresh"; hint: "Ctrl+R"; enabled: false }
            KitMenu {
                title: "Duration"
                KitMenuItem { text: "15 min" }
            }
        }
    }

    // Three buttons side by side, the way a toolbar holds them.
    Component {
        id: rowComponent
        Row {
            property alias middle: middle
            spacing: 2
            V8HeadIconButton { icon.name: "chevron-left"; help: "Previous" }
            V8HeadIconButton { id: middle; icon.name: "chevron-right"; help: "Next, and the rest of a long explanation" }
            V8HeadIconButton { icon.name: "x"; help: "Close" }
        }
    }

    TestCase {
        name: "KitMenus"
        when: windowShown

        function cleanup() {
            KitTest.setAppearance("system")
            mouseMove(root, 495, 395)
        }

        function textX(item) {
            return item.contentItem.children[0].mapToItem(root, 0, 0).x
        }

        // Every item's text starts at the same place: checked, unchecked,
        // plain, destructive, disabled and the one opening a sub-menu alike.
        function test_itemsShareOneTextEdge() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 20, 20)
            tryCompare(menu, "opened", true)
            const first = menu.itemAt(0)
            compare(first.contentItem.children[0].objectName, "menuItemText")
            for (let i = 1; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (!item.visible || item.text === undefined || item.text === "") continue
                compare(textX(item), textX(first), item.text)
            }
            // The check shows only on the checked item, inside the slot before the text.
            const checked = menu.itemAt(1)
            verify(checked.indicator.visible)
            verify(checked.indicator.x + checked.indicator.width <= checked.leftPadding)
            verify(!menu.itemAt(2).indicator.visible)
            verify(!first.indicator.visible)
            // The sub-menu's row shows its arrow.
            verify(menu.itemAt(menu.count - 1).arrow.visible)
            menu.close()
        }

        // The menu is as wide as its widest item; a hidden item takes no room.
        function test_menuSizesToItsItems() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 20, 20)
            tryCompare(menu, "opened", true)
            let widest = 0
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).visible) widest = Math.max(widest, menu.itemAt(i).implicitWidth)
            compare(menu.width, Math.max(menu.minimumWidth, widest) + menu.leftPadding + menu.rightPadding)
            const before = menu.width
            menu.itemAt(0).text = "Join the meeting with the whole design team"
            verify(menu.width > before)
            for (let i = 0; i < menu.count; ++i)
                verify(menu.itemAt(i).width <= menu.availableWidth)
            const hidden = menu.itemAt(4)
            compare(hidden.objectName, "hidden")
            compare(hidden.height, 0)
            compare(menu.itemAt(5).y, hidden.y)
            menu.close()
        }

        function test_destructiveAndDisabledInk() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 20, 20)
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(5).contentItem.children[0].color, V8.danger)
            compare(menu.itemAt(6).contentItem.children[0].color, V8.ink3)
            compare(menu.itemAt(0).contentItem.children[0].color, V8.ink)
            KitTest.setAppearance("dark")
            compare(menu.itemAt(0).contentItem.children[0].color, V8.ink)
            compare(menu.background.color, V8.raised)
            menu.close()
        }

        // The keys choose: down to an item, Return triggers it once and closes.
        function test_keyboard() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 20, 20)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            compare(menu.currentIndex, 0)
            keyClick(Qt.Key_Return)
            compare(menu.picked, ["Join meeting"])
            tryCompare(menu, "visible", false)
        }

        // A hidden row is never the current one: Return never triggers what
        // the menu does not show.
        function test_keysSkipHiddenRows() {
            const menu = createTemporaryObject(menuComponent, root)
            menu.popup(root, 20, 20)
            tryCompare(menu, "opened", true)
            for (let i = 0; i < 4; ++i) keyClick(Qt.Key_Down)
            compare(menu.itemAt(menu.currentIndex).text, "Cancel event")
            keyClick(Qt.Key_Return)
            compare(menu.picked, ["Cancel event"])
        }

        // A tool tip opens under the button it explains, clear of the buttons
        // beside it, in the kit's plain text.
        function test_toolTipKeepsClearOfItsNeighbours_data() {
            return [{ tag: "top of the window", y: 10 }, { tag: "bottom of the window", y: 360 }]
        }
        function test_toolTipKeepsClearOfItsNeighbours(data) {
            const row = createTemporaryObject(rowComponent, root, { x: 200, y: data.y })
            verify(waitForRendering(row))
            mouseMove(row.middle, 14, 14)
            const tip = row.middle.QQC2.ToolTip.toolTip
            tryVerify(() => tip.visible && tip.parent === row.middle && tip.opened, 5000, "the tip shows")
            compare(tip.contentItem.textFormat, Text.PlainText)
            const placed = tip.contentItem.mapToItem(root, -tip.leftPadding, -tip.topPadding)
            const box = Qt.rect(placed.x, placed.y, tip.width, tip.height)
            const window = root.Window.window
            verify(box.x >= 8 && box.x + box.width <= window.width - 8, "inside the window")
            verify(box.y >= 8 && box.y + box.height <= window.height - 8, "inside the window")
            for (let i = 0; i < row.children.length; ++i) {
                const button = row.children[i]
                const at = button.mapToItem(root, 0, 0)
                const clear = box.x + box.width <= at.x || at.x + button.width <= box.x
                              || box.y + box.height <= at.y || at.y + button.height <= box.y
                verify(clear, "the tip is clear of button " + i)
            }
            // Under the button near the top, over it near the bottom.
            const middle = row.middle.mapToItem(root, 0, 0)
            if (data.y < 100) verify(box.y >= middle.y + row.middle.height)
            else verify(box.y + box.height <= middle.y)
            mouseMove(root, 495, 395)
            tryVerify(() => !tip.visible)
        }
    }
}
