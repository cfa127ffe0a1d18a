import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The morning's conversation on the fixture's day, in the side column's
// layout with its composer (left) and in the page's roomier layout (right):
// the day caption, the user's bubbles, a reply with a caption line, a lead
// line, a heading, numbered rows with lead phrases, a link, code, a day agenda
// card, its actions card (two proposals, a batch of four moves and a Slack
// draft) and chips; an automatic note; quick replies with context.
Rectangle {
    id: sheet
    color: V8.canvas

    Component.onCompleted: AssistantSamples.showChat()
    Component.onDestruction: AssistantSamples.forget()

    Rectangle {
        id: side
        x: 24
        y: 24
        width: 400
        height: sheet.height - 48
        color: V8.canvas
        border.width: 1
        border.color: V8.line
        PlenwickChatView {
            anchors.fill: parent
            anchors.bottomMargin: composer.height
            large: false
        }
        PlenwickComposerArea {
            id: composer
            anchors.bottom: parent.bottom
            width: parent.width
            context: "chat"
        }
    }

    PlenwickChatView {
        x: side.x + side.width + 32
        y: 24
        width: 680
        height: sheet.height - 48
        large: true
    }
}
