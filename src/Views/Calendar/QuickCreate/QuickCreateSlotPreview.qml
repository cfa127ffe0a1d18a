import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The new item's block in the open quick-create prompt's slot: a raised card
// with an ink outline showing what the card has typed ("New event" until then)
// and its time. Clicks on it reach the grid underneath; its bottom edge
// stretches the prompt in quarter hours, live, one haptic tick a step. The day
// column places it 1.5 points below the slot's top; it makes itself 3 points
// shorter than the slot, 20 at least.
Item {
    id: preview

    // The column's day, which bounds a stretch at its end.
    required property var day
    required property var start
    // Minutes.
    required property int duration
    required property real hourHeight
    // The prompt's length as the running stretch began; -1 while none runs.
    property int dragBase: -1

    readonly property var end: new Date(start.getTime() + duration * 60000)
    readonly property bool tall: height >= 36
    readonly property string title: QC.previewTitle
    readonly property alias edge: edge

    height: QC.previewHeight(duration, hourHeight)

    // Each step of a stretch is measured from where the drag began.
    function resize(dy) {
        if (dragBase < 0)
            dragBase = duration
        QC.stretchPrompt(dragBase, dy, hourHeight, start, day)
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + (tall ? TimeGrid.gridRange(start, end) : TimeGrid.shortTime(start))

    KitShadow {
        radius: 6
        blurRadius: 6
        offsetY: 4
        color: V8.shadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: V8.raised
        border.color: V8.ink
        border.width: 1.5
        antialiasing: true
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        // A block just tall enough for two lines gives the top padding up to them.
        anchors.topMargin: preview.tall ? (preview.height >= 48 ? 6 : 3) : 0
        anchors.bottomMargin: preview.tall ? 6 : 0
        // No clip: a block just tall enough for two lines lets the range run
        // into its bottom padding rather than cut it; widths elide instead.

        Text {
            id: titleText
            objectName: "previewTitle"
            width: preview.tall ? content.width : Math.min(implicitWidth, content.width - startText.implicitWidth - 5)
            y: preview.tall ? 0 : (content.height - height) / 2
            text: preview.title
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.DemiBold)
            color: V8.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            CurveAnimation { id: titleFade; target: titleText; propertyName: "opacity"; epsilon: Motion.epsilonOpacity }
            onTextChanged: {
                opacity = 0
                titleFade.run(1, QC.titleFade)
            }
        }
        // Tall: the range under the title.
        Text {
            objectName: "previewRange"
            visible: preview.tall
            y: titleText.height + 2
            width: content.width
            text: TimeGrid.gridRange(preview.start, preview.end)
            textFormat: Text.PlainText
            font: Fonts.ui(11)
            color: V8.ink3
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        // Short: the start beside the title.
        Text {
            id: startText
            objectName: "previewStart"
            visible: !preview.tall
            x: titleText.width + 5
            y: (content.height - height) / 2
            text: TimeGrid.shortTime(preview.start)
            textFormat: Text.PlainText
            font: Fonts.ui(11)
            color: V8.ink3
            maximumLineCount: 1
        }
    }

    ResizeEdge {
        id: edge
        objectName: "previewEdge"
        color: V8.ink
        onChanged: (dy) => preview.resize(dy)
        onEnded: preview.dragBase = -1
    }
}
