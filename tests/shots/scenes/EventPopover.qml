import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The main window on the fixture's week with an event's details open beside
// its card: by default Tuesday's design review (the meeting under way, its
// join button, the assistant's note, six guests, the place and notes, the
// answer in the foot). `unfold` opens the guest list, `reconnect` asks for
// the account again for guest photos, `edit` opens the inline editor.
ShellCalendar {
    id: scene
    mode: CalendarModes.Week

    property string title: "Design review"
    property bool unfold: false
    property bool reconnect: false
    property bool edit: false

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    Component.onCompleted: {
        EventSamples.dress()
        EventSamples.setPhotosNeedReconnect(reconnect)
        const event = EventSamples.event(title)
        Cards.showPopover(event, Cards.anchorId(EventSamples.dayOf(event)))
        settle.start()
    }
    Component.onDestruction: EventSamples.restore()

    Timer {
        id: settle
        interval: 400
        onTriggered: {
            const card = scene.find(scene, "eventCard")
            if (!card) return
            if (scene.unfold) card.toggleGuests()
            if (scene.edit) card.beginEditing()
        }
    }
}
