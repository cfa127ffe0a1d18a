import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The assistant's page on the fixture's day with the morning's conversation:
// the toolbar with its tabs and New chat, the chat in its roomier layout, and
// the page's composer with its three quick prompts.
PlenwickPage {
    Component.onCompleted: AssistantSamples.showChat()
    Component.onDestruction: AssistantSamples.forget()
}
