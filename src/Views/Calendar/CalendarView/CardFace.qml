import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The picture of a grid card at rest, in as few items as it takes: the body in
// the card's hue, the accent bar, the title and the time (and a task's check),
// placed and inked exactly as the full event or task card draws them while
// nothing happens to it. The full card takes over as soon as anything does; the
// looks this face lacks are always the full card's (Cards.restFaceDraws).
Item {
    id: face

    // What the face shows of the block (Cards.restLook).
    required property var look
    required property bool isEvent
    required property bool compact
    required property bool dayView
    required property real textScale
    property real pixelRatio: 1

    readonly property real checkSize: isEvent ? 0 : dayView ? 14 : 12
    // The height of a compact card's row, and where it sits (centred as an
    // anchor centres: on whole pixels).
    readonly property real rowHeight: Math.max(title.implicitHeight, isEvent ? 0
                                               : Math.max(checkSize, time.visible ? time.implicitHeight : 0))
    readonly property real rowY: compact ? Math.round(content.height / 2) - Math.round(rowHeight / 2) : 0

    opacity: look.past ? 0.5 : 1

    CardSurface {
        look: face.look
        compact: face.compact
    }

    Item {
        id: content
        x: 13
        y: face.compact ? 0 : face.dayView ? 8 : 5
        width: face.width - 13 - (face.dayView ? 10 : 8)
        height: face.height - (face.compact ? 0 : face.dayView ? 16 : 11)
        clip: true

        Text {
            id: title
            readonly property real room: face.isEvent
                                         ? content.width - (face.compact && face.dayView ? time.implicitWidth + 6
                                                            : !face.compact && face.dayView ? time.implicitWidth + 8 : 0)
                                         : face.compact ? content.width - face.checkSize - 12 - (time.visible ? time.implicitWidth + 6 : 0)
                                         : content.width - face.checkSize - 4
            readonly property int lines: face.compact || face.dayView ? 1
                                         : face.isEvent ? Cards.weekTitleLines(face.height, face.textScale) : 3
            x: face.isEvent ? 0 : face.checkSize + (face.compact ? 6 : 4)
            y: face.compact && !face.isEvent ? face.rowY + Math.round((face.rowHeight - height) / 2) : face.rowY
            width: Math.min(implicitWidth, room)
            text: face.look.title
            font: {
                const size = face.isEvent ? (face.compact ? (face.dayView ? 13 : 12) : face.dayView ? 14 : 12)
                                          : (face.dayView ? 13 : 12)
                const f = Fonts.card(size, face.textScale, Font.DemiBold)
                f.strikeout = face.look.struck
                return f
            }
            color: face.isEvent ? face.look.hue.ink : V8.ink
            maximumLineCount: lines
            wrapMode: lines > 1 ? Text.Wrap : Text.NoWrap
            elide: Text.ElideRight
        }

        Text {
            id: time
            // Beside the title on one row, or under it.
            readonly property bool beside: face.compact || (face.isEvent && face.dayView)
            visible: face.isEvent ? (face.compact ? face.dayView
                                     : face.dayView || Cards.weekShowsTime(face.height, face.textScale))
                                  : face.look.time !== undefined
                                    && (face.compact ? !face.look.struck && face.width > 104 * face.textScale
                                                     : face.height >= 36 * face.textScale)
            // A task's row is laid out on whole pixels.
            x: !beside ? title.x : face.isEvent ? title.x + title.width + (face.compact ? 6 : 8)
                                 : title.x + Math.ceil(title.width) + 6
            y: face.compact ? (face.isEvent ? face.rowY + Math.round(face.rowHeight / 2) - Math.round(height / 2)
                                            : face.rowY + Math.round((face.rowHeight - height) / 2))
               : beside ? title.baselineOffset - baselineOffset
               : title.height + 2
            width: beside ? implicitWidth : content.width - x
            text: visible ? face.look.time : ""
            font: Fonts.card(beside && (face.dayView || face.isEvent) ? 12 : 11, face.textScale)
            color: face.isEvent ? Theme.withOpacity(face.look.hue.ink, 0.7) : V8.ink2
            maximumLineCount: 1
            fontSizeMode: beside ? Text.FixedSize : Text.HorizontalFit
            minimumPixelSize: Math.floor(Fonts.pixelSize(font) * 0.85)
            elide: beside ? Text.ElideNone : Text.ElideRight
        }
    }

    // A task's completion circle and a tall day card's detail line are made
    // only on the cards that show them.
    readonly property bool hasDetail: look.detail !== undefined && look.detail !== null
    readonly property bool hasCheck: look.check !== undefined
    property Item check: null
    property Item detail: null
    function makeParts() {
        if (hasCheck && !check)
            check = checkCircle.createObject(content)
        if (hasDetail && !detail)
            detail = detailLine.createObject(content)
    }
    onHasDetailChanged: makeParts()
    onHasCheckChanged: makeParts()
    Component.onCompleted: makeParts()
    Component {
        id: checkCircle
        Image {
            y: face.compact ? face.rowY + Math.round((face.rowHeight - face.checkSize) / 2) : 1
            width: face.checkSize
            height: face.checkSize
            source: Icons.lucide(face.look.check, V8.accent)
            sourceSize: Qt.size(Math.ceil(face.checkSize * face.pixelRatio), Math.ceil(face.checkSize * face.pixelRatio))
            fillMode: Image.Stretch
            smooth: true
        }
    }
    Component {
        id: detailLine
        Text {
            visible: face.height >= 44 * face.textScale
            y: Math.max(title.implicitHeight, time.implicitHeight) + 3
            width: content.width
            text: visible && face.hasDetail ? face.look.detail : ""
            font: Fonts.card(12, face.textScale)
            color: Theme.withOpacity(face.look.hue.ink, 0.7)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
