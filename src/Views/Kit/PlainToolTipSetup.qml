import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// Sets the engine's shared tip plain, as wide as its longest line, in the kit's
// look, and places it beside the control it explains (see PlainToolTips.h).
// Made once per engine, and kept with it: the bindings live in its context.
Item {
    id: setup

    property bool plain: false

    // An unwrapped copy of the tip's text, never drawn, that measures its lines.
    Component {
        id: lineMeter
        Text {
            visible: false
            textFormat: Text.PlainText
        }
    }

    Component {
        id: card
        KitPopupSurface {
            radius: 6
            elevation: Elevation.E2
        }
    }

    // Where the tip goes in its control's coordinates: under the control, or
    // over it, never over the controls beside it (KitRules.toolTipPosition).
    // `shown` is not needed for the answer: a binding passes the tip's
    // visible so that it places the tip again each time it shows, as its
    // control may have moved in the window since.
    function place(control, size, shown, axis) {
        const window = control ? control.Window.window : null
        if (!window) return 0
        const at = control.mapToItem(null, 0, 0)
        const corner = KitRules.toolTipPosition(Qt.rect(at.x, at.y, control.width, control.height),
                                                size, Qt.size(window.width, window.height))
        const local = control.mapFromItem(null, corner.x, corner.y)
        return axis === "x" ? local.x : local.y
    }

    Component.onCompleted: {
        const text = QQC2.ToolTip.toolTip ? QQC2.ToolTip.toolTip.contentItem : null
        if (!text || text.textFormat === undefined) return
        text.textFormat = Text.PlainText
        plain = text.textFormat === Text.PlainText
        // The style sizes the tip by its text's implicit width, which for a
        // wrapped text of several lines is that of all its lines laid end to
        // end: the tip takes the width its lines really need.
        const tip = QQC2.ToolTip.toolTip
        const lines = lineMeter.createObject(text)
        lines.text = Qt.binding(() => text.text)
        lines.font = Qt.binding(() => text.font)
        tip.implicitWidth = Qt.binding(() => Math.max(tip.implicitBackgroundWidth + tip.leftInset + tip.rightInset,
                                                      Math.ceil(lines.implicitWidth) + tip.leftPadding + tip.rightPadding))
        // The kit's look, light and dark.
        // Made inside the tip's own item: the tip itself is no item, and a
        // drawing made under it would first stand outside any scene.
        tip.background = card.createObject(text.parent ?? null)
        tip.padding = 6
        tip.leftPadding = 8
        tip.rightPadding = 8
        text.font = Fonts.ui(12)
        text.color = Qt.binding(() => V8.ink)
        // Read again each time the tip shows, moves to another control or resizes.
        tip.x = Qt.binding(() => setup.place(tip.parent, Qt.size(tip.width, tip.height), tip.visible, "x"))
        tip.y = Qt.binding(() => setup.place(tip.parent, Qt.size(tip.width, tip.height), tip.visible, "y"))
    }
}
