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

    required property var block
    required property bool isEvent
    required property bool compact
    required property bool dayView
    required property real textScale

    readonly property var event: isEvent ? block.event : undefined
    readonly property var task: isEvent ? undefined : block.task
    readonly property var hue: isEvent ? Cards.eventHue(event, Theme.dark) : Cards.taskHue(Theme.dark)
    readonly property int emphasis: isEvent ? Cards.emphasis(event, false) : Cards.Normal
    readonly property bool waiting: emphasis === Cards.Waiting
    readonly property var taskTime: isEvent ? undefined : Cards.taskTimeText(task, compact, dayView)
    // A day card's detail line, shown when the card is tall enough for it.
    readonly property var detail: isEvent && dayView && !compact && height >= 44 * textScale
                                  ? Cards.cardDetail(event) : undefined

    opacity: isEvent ? (event.end < Store.now ? 0.5 : 1) : (task.isCompleted ? 0.5 : 1)

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.withOpacity(face.hue.bg, face.waiting ? 0.5 : 1)
    }
    Rectangle {
        x: 4
        width: 2
        radius: 1
        y: face.compact ? (face.height - height) / 2 : 5
        height: face.compact ? 16 : Math.max(0, face.height - 11)
        color: face.hue.bar
        opacity: face.waiting ? 0.5 : 1
    }

    Item {
        id: content
        x: 13
        y: face.compact ? 0 : face.dayView ? 8 : 5
        width: face.width - 13 - (face.dayView ? 10 : 8)
        height: face.height - (face.compact ? 0 : face.dayView ? 16 : 11)
        clip: true

        // One centred row on a compact card, the top of the content otherwise.
        Item {
            id: row
            // Centred as an anchor centres: on whole pixels.
            y: face.compact ? Math.round(content.height / 2) - Math.round(height / 2) : 0
            width: parent.width
            height: face.compact ? Math.max(title.implicitHeight, face.isEvent ? 0 : Math.max(check.height, time.visible ? time.implicitHeight : 0))
                                 : 0

            // A task's completion circle.
            Image {
                id: check
                readonly property real size: face.dayView ? 14 : 12
                visible: !face.isEvent
                y: face.compact ? Math.round((row.height - height) / 2) : 1
                width: size
                height: size
                source: face.isEvent ? "" : Icons.lucide(face.task.isCompleted ? "circle-check" : "circle", V8.accent)
                sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
                fillMode: Image.Stretch
                smooth: true
            }

            Text {
                id: title
                readonly property real room: face.isEvent
                                             ? content.width - (face.compact && face.dayView ? time.implicitWidth + 6
                                                                : !face.compact && face.dayView ? time.implicitWidth + 8 : 0)
                                             : face.compact ? content.width - check.width - 12 - (time.visible ? time.implicitWidth + 6 : 0)
                                             : content.width - check.width - 4
                readonly property int lines: face.compact || face.dayView ? 1
                                             : face.isEvent ? Cards.weekTitleLines(face.height, face.textScale) : 3
                x: face.isEvent ? 0 : check.width + (face.compact ? 6 : 4)
                y: face.compact && !face.isEvent ? Math.round((row.height - height) / 2) : 0
                width: Math.min(implicitWidth, room)
                text: face.isEvent ? Cards.displayTitle(face.event) : face.task.title
                font: {
                    const size = face.isEvent ? (face.compact ? (face.dayView ? 13 : 12) : face.dayView ? 14 : 12)
                                              : (face.dayView ? 13 : 12)
                    const f = Fonts.card(size, face.textScale, Font.DemiBold)
                    f.strikeout = face.isEvent ? false : face.task.isCompleted
                    return f
                }
                color: face.isEvent ? face.hue.ink : V8.ink
                maximumLineCount: lines
                wrapMode: lines > 1 ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
            }

            Text {
                id: time
                readonly property bool beside: face.compact || (face.isEvent && face.dayView)
                visible: face.isEvent ? (face.compact ? face.dayView
                                         : face.dayView || Cards.weekShowsTime(face.height, face.textScale))
                                      : face.taskTime !== undefined
                                        && (face.compact ? !face.task.isCompleted && face.width > 104 * face.textScale
                                                         : face.height >= 36 * face.textScale)
                // A task's row is laid out on whole pixels.
                x: !beside ? title.x : face.isEvent ? title.x + title.width + (face.compact ? 6 : 8)
                                     : title.x + Math.ceil(title.width) + 6
                y: face.compact ? (face.isEvent ? Math.round(row.height / 2) - Math.round(height / 2)
                                                : Math.round((row.height - height) / 2))
                   : beside ? title.baselineOffset - baselineOffset
                   : title.height + 2
                width: beside ? implicitWidth : content.width - x
                text: face.isEvent ? (!face.compact && face.dayView ? Cards.dayTimeText(face.event, face.emphasis)
                                                                    : Cards.timeText(face.event, face.emphasis))
                                   : face.taskTime !== undefined ? face.taskTime : ""
                font: Fonts.card(beside && (face.dayView || face.isEvent) ? 12 : 11, face.textScale)
                color: face.isEvent ? Theme.withOpacity(face.hue.ink, 0.7) : V8.ink2
                maximumLineCount: 1
                fontSizeMode: beside ? Text.FixedSize : Text.HorizontalFit
                minimumPixelSize: Math.floor(Fonts.pixelSize(font) * 0.85)
                elide: beside ? Text.ElideNone : Text.ElideRight
            }
        }

        // A tall day card's detail line.
        Loader {
            active: face.detail !== undefined
            y: Math.max(title.implicitHeight, time.implicitHeight) + 3
            width: parent.width
            sourceComponent: Text {
                text: face.detail
                font: Fonts.card(12, face.textScale)
                color: Theme.withOpacity(face.hue.ink, 0.7)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
