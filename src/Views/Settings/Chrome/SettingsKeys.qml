import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A row of key caps, 4 points apart: from a combination written with the Mac
// glyphs (`keys: "⌘R"` gives "Ctrl" and "R"), or from `caps` as they are. It
// reads as one element, the caps joined.
Row {
    id: root

    property string keys
    property var caps: null

    readonly property var shown: caps !== null ? SettingsKit.capsOf(caps) : SettingsKit.keyCaps(keys)

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: shown.map(cap => cap.text).join("+")

    Repeater {
        model: root.shown
        SettingsKeyCap {
            required property var modelData
            text: modelData.text
            systemFont: modelData.systemFont
        }
    }
}
