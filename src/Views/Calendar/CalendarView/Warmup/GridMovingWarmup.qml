import QtQuick
import Plenwick.Kit
import Plenwick.Views

// What a moving grid draws, drawn once: the cards as a moving column draws
// them, a carried card's image, and the outline its card leaves in its place,
// at rest and fading in, on the window and in a texture as a moving column
// holds it. A file of its own, so the grid's compile does not wait for what
// these need. Nothing of it is for the pointer.
Item {
    id: root

    // The frame that drew it is on screen.
    signal drawn()

    enabled: false

    MovingWarmup {
        id: moving
        onDrawn: root.drawn()
    }
    EventDragPreview {
        x: 260
        event: moving.carriedEvent
    }
    component Outline: DashedOutline {
        width: 120
        height: 48
        dashed: true
        fillColor: V8.canvas
        strokeColor: V8.ink3
    }
    Outline { x: 560 }
    // Fading in, as the outline a carried card leaves does: drawn with its
    // opacity, a pipeline of its own.
    Outline { x: 560; y: 56; opacity: 0.5 }
    Item {
        x: 700
        width: 120
        height: 104
        layer.enabled: true
        Outline {}
        Outline { y: 56; opacity: 0.5 }
    }
}
