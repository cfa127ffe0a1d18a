import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The notices centre with the reconnect request swiped 150 points to the left
// under the pointer: the row springs open on its Read and Delete buttons and
// stands raised with a shadow; the rest of the list in place. Below it, the
// Unread tab with an opened Linear stack whose second notice is hovered.
Rectangle {
    id: scene
    color: V8.canvas

    Component.onCompleted: NoticeSamples.setGesturesUsed(3)
    // Once the centres are in the window, which the swipe's events go through.
    Timer {
        interval: 50
        running: true
        onTriggered: scene.arrange()
    }
    function arrange() {
        const reauth = NoticeSamples.noticeId("Outlook needs reconnecting")
        swiped.model.hovered = reauth
        NoticeSamples.swipe(swiped, -150)
        opened.model.tab = NotificationCenterModel.Unread
        opened.model.expand(opened.model.newEntries[0].key)
        opened.model.hovered = NoticeSamples.noticeId("New task from Linear")
    }
    Component.onDestruction: NoticeSamples.restore()

    component Card: Rectangle {
        default property alias content: holder.data
        width: 392
        height: holder.childrenRect.height
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        KitShadow {
            z: -1
            radius: 14
            blurRadius: 24
            offsetY: 12
            color: Theme.withOpacity(V8.shadow, 1.4)
        }
        Item {
            id: holder
            anchors.fill: parent
        }
    }

    Row {
        x: 32
        y: 28
        spacing: 40
        Card {
            NotificationCenterPopover { id: swiped }
        }
        Card {
            NotificationCenterPopover { id: opened }
        }
    }
}
