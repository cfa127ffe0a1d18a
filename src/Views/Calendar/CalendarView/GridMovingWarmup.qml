import QtQuick
import Plenwick.Kit
import Plenwick.Views

// What a moving grid draws, drawn once: the cards as a moving column draws
// them, a carried card's image, and the outline its card leaves in its place.
// A file of its own, so the grid's compile does not wait for what these need
// (the shapes module among them). Nothing of it is for the pointer.
Item {
    id: root

    // The frame that drew it is on screen.
    signal drawn()

    enabled: false

    MovingWarmup { onDrawn: root.drawn() }
    EventDragPreview { x: 260 }
    DashedOutline {
        x: 560
        width: 120
        height: 48
        dashed: true
        strokeColor: V8.ink3
    }
}
