import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The invitations awaiting Ana's answer as the notices centre lists them: a
// timed one on Thursday with its organiser, an all-day one tomorrow, and an
// occurrence of a series ("· repeats"); the second drawn under the pointer.
Rectangle {
    id: scene
    color: V8.canvas

    property var invitations: []
    Component.onCompleted: {
        EventSamples.dress()
        invitations = EventSamples.invitations()
    }
    Component.onDestruction: EventSamples.restore()

    Column {
        x: 32
        y: 28
        spacing: 10
        Repeater {
            model: scene.invitations
            InviteCard {
                required property var modelData
                required property int index
                width: 368
                event: modelData
                hover: index === 1
            }
        }
    }
}
