import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The word for an answer in its colour: a guest's ("Yes", "No", "Maybe",
// "Awaiting"), or with `mine` the user's own ("Going", "Declined", "Maybe",
// "Not responded").
Text {
    id: badge

    property string status
    property bool mine: false
    readonly property responseFace look: EventDetails.responseLook(status, mine)

    text: look.word
    textFormat: Text.PlainText
    font: Fonts.ui(11, Font.Medium)
    color: look.tone === ResponseTone.Accent ? V8.accent
         : look.tone === ResponseTone.Danger ? V8.danger
         : look.tone === ResponseTone.Sand ? V8.sand.ink : V8.ink3
}
