import QtQuick
import QtQuick.Controls

// Sets the engine's shared tip plain, as wide as its longest line (see
// PlainToolTips.h). Made once per engine, and kept with it: the width's
// bindings live in its context.
Item {
    property bool plain: false

    // An unwrapped copy of the tip's text, never drawn, that measures its lines.
    Component {
        id: lineMeter
        Text {
            visible: false
            textFormat: Text.PlainText
        }
    }

    Component.onCompleted: {
        const text = ToolTip.toolTip ? ToolTip.toolTip.contentItem : null
        if (!text || text.textFormat === undefined) return
        text.textFormat = Text.PlainText
        plain = text.textFormat === Text.PlainText
        // The style sizes the tip by its text's implicit width, which for a
        // wrapped text of several lines is that of all its lines laid end to
        // end: the tip takes the width its lines really need.
        const tip = ToolTip.toolTip
        const lines = lineMeter.createObject(text)
        lines.text = Qt.binding(() => text.text)
        lines.font = Qt.binding(() => text.font)
        tip.implicitWidth = Qt.binding(() => Math.max(tip.implicitBackgroundWidth + tip.leftInset + tip.rightInset,
                                                      Math.ceil(lines.implicitWidth) + tip.leftPadding + tip.rightPadding))
    }
}
