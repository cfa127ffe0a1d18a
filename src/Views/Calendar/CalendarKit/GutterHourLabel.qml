import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The hour label of the time grid's gutter ("9 AM", "12 PM"), never cut.
Text {
    required property int hour

    text: Cards.hourLabel(hour)
    font: Fonts.ui(11, Font.Normal)
    color: V8.ink3
    wrapMode: Text.NoWrap
}
