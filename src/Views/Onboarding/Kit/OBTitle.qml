import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A first-run screen's title (OBTitle): the serif face at `size`, ink, its
// lines `lineHeight` apart (never closer than the face's own spacing), wrapped
// and never cut. `solidFrom`, `darkTop` and `darkSolidFrom` are carried with
// the value and change nothing: the title is one solid colour.
Text {
    id: root
    textFormat: Text.PlainText

    property real size: 36
    property real titleLineHeight: 36
    property real tracking: -0.6
    property real solidFrom: 0.7
    property var darkTop: null
    property var darkSolidFrom: null

    font: {
        const f = Fonts.serif(size)
        f.letterSpacing = tracking
        return f
    }
    color: OB.ink
    wrapMode: Text.Wrap
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.height + Math.max(0, titleLineHeight - size)
    Accessible.role: Accessible.Heading
    Accessible.name: text

    FontMetrics { id: metrics; font: root.font }
}
