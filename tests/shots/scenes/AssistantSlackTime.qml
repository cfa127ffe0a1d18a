import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The Slack reply to Maya and Sam sent at nine tomorrow in Sam's zone: the
// face says when, each recipient's line their local time; the custom picker
// is open under it with its month and time.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        AssistantSamples.forget()
        const items = reach.model.items
        for (let i = 0; i < items.length; ++i)
            if (items[i].label.indexOf("Sam's time") >= 0) reach.model.choose(i)
    }
    // Once the scene is in its window, which the picker opens in.
    Timer { interval: 100; running: true; onTriggered: reach.openCustom() }
    Component.onDestruction: AssistantSamples.forget()

    Column {
        x: 32
        y: 28
        width: 420
        spacing: 10
        Text {
            text: "Thanks Sam \u2014 I'll check the icon sizes right after the review."
            font: Fonts.ui(13)
            color: V8.ink
            wrapMode: Text.Wrap
            width: parent.width
        }
        SlackReach {
            id: reach
            width: parent.width
            actionId: "act-reply-sam"
        }
    }
}
