import QtQuick
import Plenwick.Kit

// A person as a round picture: the photo (`image`, cropped to fill the circle)
// when there is one, else the initials of `name` (at most two, upper case; "?"
// when it has none) in `color` on a disc of that colour at 0.14. A 0.5 pt
// GK.stroke ring lines the edge.
KitRoundPhoto {
    id: root

    property string name
    property color color: V8.ink2
    // An image address; empty: no photo.
    property url image: ""

    readonly property string initials: KitRules.initials(name)

    source: image
    fallbackColor: Theme.withOpacity(root.color, 0.14)
    ringWidth: 0.5
    ringColor: GK.stroke

    Text {
        anchors.centerIn: parent
        text: root.initials !== "" ? root.initials : "?"
        textFormat: Text.PlainText
        font: Fonts.ui(root.size * 0.38, Font.DemiBold)
        color: root.color
    }
}
