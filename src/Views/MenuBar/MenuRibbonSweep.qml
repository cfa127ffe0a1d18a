import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The ribbon's entrance: it wipes in from the leading edge while it fades in,
// after its order's delay. With reduce motion nothing is cut and it only fades.
Item {
    id: sweep
    property int order: 0
    property bool shown: true
    default property alias content: holder.data

    readonly property bool still: Motion.reduceMotion
    property real wipe: 1
    property real fade: 1
    // The ribbon has come in once: from then on it stays in the window.
    property bool entered: false

    implicitHeight: holder.childrenRect.height
    opacity: fade
    onFadeChanged: if (fade > 0) entered = true

    CurveAnimation { id: wiping; target: sweep; propertyName: "wipe" }
    CurveAnimation { id: fading; target: sweep; propertyName: "fade" }

    function follow() {
        if (!shown) {
            wiping.stop()
            fading.stop()
            wipe = still ? 1 : 0.001
            fade = 0
            return
        }
        const delay = MenuOpenMotion.entranceDelay(order)
        if (still) wipe = 1
        else wiping.run(1, MenuOpenMotion.sweep, delay)
        fading.run(1, MenuOpenMotion.sweepFade, delay)
    }
    onShownChanged: follow()
    Component.onCompleted: {
        wipe = shown || still ? 1 : 0.001
        fade = shown ? 1 : 0
        entered = fade > 0
        holder.layOut()
    }

    Item {
        id: cut
        width: sweep.width * sweep.wipe
        height: sweep.height
        clip: sweep.wipe < 1
        // Not drawn at all while it waits, so the opening's first frame makes nothing of it.
        visible: sweep.fade > 0
    }
    // Until its first entrance the ribbon is laid out but kept out of the window.
    property Item holderItem: MenuStage {
        id: holder
        parent: sweep.entered ? cut : null
        width: sweep.width
        height: sweep.height
    }
    Connections {
        target: sweep.entered ? null : sweep.Window.window
        function onAfterAnimating() { holder.layOut() }
    }
}
