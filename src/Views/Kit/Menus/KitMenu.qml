import QtQuick
import QtQuick.Templates as T
import Plenwick.Kit

// The kit's menu: a raised card of KitMenuItem rows (KitMenuSeparator between
// groups), as wide as its widest shown row. A KitMenu inside it is a sub-menu,
// opened from a row with an arrow.
T.Menu {
    id: control

    // The narrowest the rows get.
    property real minimumWidth: 160
    // The widest shown row's own width.
    readonly property real widestItem: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.visible) widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }

    implicitWidth: Math.max(minimumWidth, widestItem) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    padding: 5
    margins: 8
    overlap: 6

    delegate: KitMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        boundsBehavior: Flickable.StopAtBounds
    }

    background: KitPopupSurface {
        implicitWidth: 160
        implicitHeight: 20
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: V8.motion.hover.duration }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: V8.motion.hover.duration }
    }
}
