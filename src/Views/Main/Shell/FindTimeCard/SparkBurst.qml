import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The burst when an invitation has gone (SparkBurst): a gold ring that grows
// from 30 to 120 points as it fades, and ten sparks flying out on an ellipse,
// shrinking and fading. `on` false draws its start, true its end; the owner
// animates the change.
Item {
    id: burst

    property real progress: 0

    width: 0
    height: 0
    enabled: false

    Rectangle {
        readonly property real side: 30 + 90 * burst.progress
        x: -side / 2
        y: -side / 2
        width: side
        height: side
        radius: side / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.withOpacity(GK.gold, 0.6 * (1 - burst.progress))
        antialiasing: true
    }
    Repeater {
        model: 10
        delegate: Rectangle {
            required property int index
            readonly property real angle: 2 * Math.PI * index / 10
            x: Math.cos(angle) * 70 * burst.progress - 2.5
            y: Math.sin(angle) * 34 * burst.progress - 2.5
            width: 5
            height: 5
            radius: 2.5
            color: index % 2 === 1 ? GK.goldTop : GK.gold
            opacity: 1 - burst.progress
            scale: 1 - 0.6 * burst.progress
            antialiasing: true
        }
    }
}
