import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The dimming behind the find-time card (PaletteScrim): a near-black tint at
// 10 % in the light appearance, black at 35 % in the dark; fully clear while
// not `shown`, so it fades with the card.
Rectangle {
    property bool shown: false
    color: PaletteTokens.scrim
    opacity: shown ? 1 : 0
}
