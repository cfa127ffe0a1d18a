import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The return-key cap on the find-time card's capsules (FindTimeSendButton.returnCap).
PaletteKeyCap {
    text: KeyGlyphs.text("\u23CE")
    fill: Qt.rgba(0, 0, 0, 0.1)
    edge: Qt.rgba(0, 0, 0, 0.122)
    ink: Theme.withOpacity(GK.goldInk, 0.7)
}
