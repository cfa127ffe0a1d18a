import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The card of one timed event in a day or week column. The column gives it its
// place and size, the event, its day, whether it is being resized and whether
// the assistant holds the event. It shows the title and time (or the held and
// waiting labels), and on tall day cards the detail line and the assistant's
// note; a click opens the event's popover, a second click within the
// double-click interval opens the event in its web calendar; the pointer over a
// meeting that has not ended brings up the join button; a right click opens the
// menu. While the event is dragged the card is a dashed placeholder; an event
// that is over is drawn at half opacity.
Item {
    id: root

    required property var event
    // The card's context menu (EventBlockMenu), made on its first opening (a week
    // holds hundreds of cards), from its file, so it compiles then too.
    property KitMenu contextMenu: null
    // Clicks, the menu and drags of the card (the grid carries what it drags):
    // the pointer given by the grid's card, or the card's own.
    property CardPointer givenPointer: null
    readonly property CardPointer pointerArea: givenPointer ? givenPointer : ownPointer.item
    // The column's day (a date), or undefined.
    property var day
    property bool resizing: false
    property bool isHeld: false
    // The user's event text scale and the block's nesting depth in the column.
    property real textScale: 1.0
    property int blockDepth: 0
    // The event was just dropped on the grid / placed where an assistant
    // proposal was accepted / is new and selected: the arrival effects.
    property bool justLanded: false
    property bool solidified: false
    // The assistant's side column points at this event: it glimmers.
    property bool glimmering: false
    property bool newlyCreated: false
    // The assistant's note about the event (a text), or undefined.
    property var note

    readonly property bool dayView: Store.navigation.calendarMode === CalendarModes.Day
    readonly property bool compact: Cards.isCompact(height, textScale)
    readonly property bool selected: Store.selection.selectedEventID === event.id
    readonly property bool isDragSource: {
        const dragged = Store.selection.draggingEvent
        return dragged !== undefined && dragged !== null && dragged.id === event.id
    }
    readonly property bool declined: Cards.isDeclined(event)
    // Whether its tooltip may come up (not over a drag or right after a click).
    readonly property alias showsHelp: tipGate.shows
    // The pointer rests on the card (a scene may set it to draw the state).
    property bool hover: pointer.hovered
    // The pointer is over the card, for its tooltip.
    property bool pointerHovered: pointer.hovered
    readonly property bool hovered: (hover || resizing) && !isDragSource
    readonly property var hue: Cards.eventHue(event, Theme.dark)
    readonly property int emphasis: Cards.emphasis(event, isHeld)
    readonly property bool hasNote: note !== undefined && note !== null && note !== ""
    readonly property bool noteAsChip: Cards.noteAsChip(note, declined, isHeld)
    readonly property color titleInk: declined ? V8.ink3 : emphasis === Cards.Held ? V8.ink : hue.ink
    readonly property color timeInk: declined || emphasis === Cards.Held ? V8.ink3 : Theme.withOpacity(hue.ink, 0.7)
    readonly property string anchorId: Cards.anchorId(day)
    readonly property bool showsJoin: Cards.showsJoin(event, hover, Store.now)
    readonly property var detail: Cards.cardDetail(event)
    // The chip gives way to the join button in the same corner.
    readonly property real joinRoom: showsJoin && joinLoader.item ? joinLoader.item.implicitWidth + 4 : 0
    // Set once the card is made: what comes later on demand (the join button,
    // the drag placeholder) comes in with its motion, what the card is born
    // with shows at once.
    property bool made: false
    Component.onCompleted: made = true
    // Nothing happens to the card and every motion of it has finished: the grid
    // may draw it by its plain face again.
    readonly property bool atRest: !hovered && !selected && !isDragSource && !resizing && !justLanded
                                   && !solidified && !glimmering && !newlyCreated && background.settled && burst.settled
                                   && !burst.showBurst && burst.settleLevel >= 1 && placeholder.gone && joinLoader.gone
                                   && !(contextMenu?.visible ?? false) && !(pointerArea?.pressed ?? false)

    z: Cards.stackingOrder(blockDepth, hovered || selected || justLanded)
    opacity: !selected && !isDragSource && event.end < Store.now ? 0.5 : 1


    // ---- the pieces ----

    // The title, led by the assistant's mark on held events; at most `maxWidth` wide.
    component TitleRow: Item {
        id: titleRow
        property real size: 12
        property int lines: 1
        property real maxWidth: 100
        readonly property bool marked: root.isHeld && !root.declined
        readonly property real markWidth: marked ? 11 * root.textScale + 5 : 0
        readonly property real naturalWidth: markWidth + titleText.implicitWidth
        width: Math.max(0, Math.min(naturalWidth, maxWidth))
        implicitHeight: titleText.height
        baselineOffset: titleText.baselineOffset
        LucideIcon {
            visible: titleRow.marked
            y: Math.max(0, (titleText.baselineOffset - height) * 0.8)
            name: "plenwick"
            size: 11 * root.textScale
            color: V8.accent
        }
        Text {
            id: titleText
            textFormat: Text.PlainText
            x: titleRow.markWidth
            width: Math.max(0, titleRow.width - titleRow.markWidth)
            // A text of no width is drawn whole, over the time beside it.
            visible: width > 0
            text: Cards.displayTitle(root.event)
            font: {
                const f = Fonts.card(titleRow.size, root.textScale, Font.DemiBold)
                f.strikeout = root.declined
                return f
            }
            color: root.titleInk
            maximumLineCount: titleRow.lines
            wrapMode: titleRow.lines > 1 ? Text.Wrap : Text.NoWrap
            elide: Text.ElideRight
        }
    }

    // The note as a chip: shown only when it fits whole in the width left for it.
    component NoteChip: TintChip {
        id: chip
        property real room: 0
        property bool wanted: false
        visible: wanted && room >= implicitWidth
        text: root.hasNote ? root.note : ""
        hue: root.hue
        sparkle: true
        HoverHandler { id: chipHover }
        QQC2.ToolTip.visible: chipHover.hovered && visible
        QQC2.ToolTip.delay: 600
        QQC2.ToolTip.text: chip.text
    }

    // ---- the card ----

    LandingBurst {
        id: burst
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        active: root.justLanded || root.solidified
        color: root.solidified ? V8.accent : root.hue.bar
        cornerRadius: 6

        CreatedFlash {
            anchors.fill: parent
            implicitWidth: 0
            implicitHeight: 0
            active: root.newlyCreated
            cornerRadius: 6

            TintedCardBackground {
                id: background
                anchors.fill: parent
                hue: root.hue
                radius: 6
                hover: root.hovered
                outlined: root.declined
                dashed: false
                emphasis: root.emphasis
                selected: root.selected
                compact: root.compact
                Behavior on opacity { MotionEase { curve: V8.motion.hover } }
            }

            Item {
                id: content
                anchors.fill: parent
                anchors.leftMargin: 13
                anchors.rightMargin: root.dayView ? 10 : 8
                anchors.topMargin: root.compact ? 0 : root.dayView ? 8 : 5
                anchors.bottomMargin: root.compact ? 0 : root.dayView ? 8 : 6
                clip: true

                // Only the layout the card's size and view call for is made
                // (a week holds hundreds of cards).

                // Compact: one centred row.
                Loader {
                    active: root.compact
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: compactLayout
                }
                Component {
                    id: compactLayout
                    Item {
                        id: compactRow
                        implicitHeight: Math.max(compactTitle.implicitHeight, compactChip.visible ? compactChip.height : 0)
                        readonly property real timeWidth: compactTime.visible ? compactTime.implicitWidth + 6 : 0
                        TitleRow {
                            id: compactTitle
                            anchors.verticalCenter: parent.verticalCenter
                            size: root.dayView ? 13 : 12
                            maxWidth: compactRow.width - compactRow.timeWidth
                        }
                        Text {
                            id: compactTime
                            visible: root.dayView
                            x: compactTitle.width + 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: Cards.timeText(root.event, root.emphasis)
                            font: Fonts.card(12, root.textScale)
                            color: root.timeInk
                            maximumLineCount: 1
                        }
                        NoteChip {
                            id: compactChip
                            anchors.right: parent.right
                            anchors.rightMargin: root.joinRoom
                            anchors.verticalCenter: parent.verticalCenter
                            compact: true
                            wanted: root.dayView && root.hasNote && !root.declined
                            room: compactRow.width - compactTitle.width - compactRow.timeWidth - 6 - root.joinRoom
                        }
                }
                }

                // Day view, tall: header, detail line, note.
                Loader {
                    active: !root.compact && root.dayView
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    sourceComponent: dayLayout
                }
                Component {
                    id: dayLayout
                    ColumnLayout {
                        spacing: 3
                        Item {
                            id: header
                            Layout.fillWidth: true
                            implicitHeight: Math.max(dayTitle.implicitHeight, dayTime.implicitHeight)
                            readonly property real timeWidth: dayTime.implicitWidth + 8
                            TitleRow {
                                id: dayTitle
                                size: 14
                                maxWidth: header.width - header.timeWidth
                            }
                            Text {
                                id: dayTime
                                x: dayTitle.width + 8
                                y: dayTitle.baselineOffset - baselineOffset
                                text: Cards.dayTimeText(root.event, root.emphasis)
                                font: Fonts.card(12, root.textScale)
                                color: root.timeInk
                                maximumLineCount: 1
                            }
                            NoteChip {
                                anchors.right: parent.right
                                anchors.rightMargin: root.joinRoom
                                y: dayTitle.baselineOffset - height / 2 - 4
                                compact: false
                                wanted: root.noteAsChip
                                room: header.width - dayTitle.width - header.timeWidth - 8 - root.joinRoom
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: root.detail !== undefined && root.height >= 44 * root.textScale
                            text: root.detail !== undefined ? root.detail : ""
                            font: Fonts.card(12, root.textScale)
                            color: root.timeInk
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        RowLayout {
                            id: noteRow
                            Layout.fillWidth: true
                            visible: root.hasNote && !root.noteAsChip && !root.declined && root.height > 70 * root.textScale
                            spacing: 4
                            LucideIcon { name: "plenwick"; size: 11; color: V8.accent; Layout.alignment: Qt.AlignTop; Layout.topMargin: 2 }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: root.hasNote ? root.note : ""
                                font: Fonts.card(12, root.textScale)
                                color: root.timeInk
                                maximumLineCount: root.height > 100 * root.textScale ? 2 : 1
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                HoverHandler { id: noteHover }
                                QQC2.ToolTip.visible: noteHover.hovered
                                QQC2.ToolTip.delay: 600
                                QQC2.ToolTip.text: text
                            }
                        }
                }
                }

                // Week view, tall: title lines and the time.
                Loader {
                    active: !root.compact && !root.dayView
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    sourceComponent: weekLayout
                }
                Component {
                    id: weekLayout
                    ColumnLayout {
                        spacing: 2
                        TitleRow {
                            size: 12
                            lines: Cards.weekTitleLines(root.height, root.textScale)
                            maxWidth: content.width
                            Layout.preferredWidth: width
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: Cards.weekShowsTime(root.height, root.textScale)
                            text: Cards.timeText(root.event, root.emphasis)
                            font: Fonts.card(11, root.textScale)
                            color: root.timeInk
                            maximumLineCount: 1
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: Math.floor(Fonts.pixelSize(font) * 0.85)
                            elide: Text.ElideRight
                        }
                }
                }
            }

            // The dashed placeholder while the event is dragged, made for the
            // drag and kept until it has faded out.
            Loader {
                anchors.fill: parent
                id: placeholder
                // Set by the placeholder as it fades out (read from a flag: the
                // loader's own item goes as it turns inactive).
                property bool gone: true
                active: root.isDragSource || !gone
                sourceComponent: DashedOutline {
                    radius: 6
                    fillColor: V8.canvas
                    strokeColor: Theme.withOpacity(root.hue.ink, 0.7)
                    strokeWidth: 1.5
                    dashed: true
                    opacity: root.isDragSource && !root.made ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                    onOpacityChanged: placeholder.gone = opacity === 0
                    Component.onCompleted: {
                        opacity = Qt.binding(() => root.isDragSource ? 1 : 0)
                        placeholder.gone = opacity === 0
                    }
                }
            }

            // The join button, made while it shows and until it has faded out.
            Loader {
                id: joinLoader
                // Inside the selection ring, and on a short card no taller than it leaves.
                readonly property cardJoinPlace place: Cards.joinPlace(root.height, root.compact, root.dayView)
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: place.top
                anchors.rightMargin: place.trailing
                property bool gone: true
                active: root.showsJoin || !gone
                sourceComponent: EventJoinButton {
                    event: root.event
                    shown: root.showsJoin && !root.made
                    iconOnly: root.compact || !root.dayView
                    pillHeight: joinLoader.place.height
                    onOpacityChanged: joinLoader.gone = opacity === 0
                    Component.onCompleted: {
                        shown = Qt.binding(() => root.showsJoin)
                        joinLoader.gone = opacity === 0
                    }
                }
            }
        }
    }

    HoverHandler { id: pointer }

    // Publishes the card's bounds while its event's details are open beside it.
    EventPopoverModifier {
        anchors.fill: parent
        store: Store
        eventID: root.event.id
        anchor: root.anchorId
    }

    // A card standing alone makes its own pointer; the grid's card gives the one
    // it keeps while at rest.
    Loader {
        id: ownPointer
        anchors.fill: parent
        z: -1
        active: root.givenPointer === null
        sourceComponent: CardPointer {
            // Who may move it depends on the calendar's access too.
            draggable: DragController.canDrag(root.event, blockLook.calendar)

            EventLook {
                id: blockLook
                source: Store.events
                event: root.event
            }
        }
    }
    Connections {
        target: root.pointerArea
        function onSingleClick() { Cards.showPopover(root.event, root.anchorId) }
        function onDoubleClick() { Cards.openInWeb(root.event) }
        function onMenuRequested(x, y) {
            if (!root.contextMenu) {
                root.contextMenu = Qt.createComponent(Qt.resolvedUrl("EventBlockMenu.qml")).createObject(root, { event: root.event })
                root.contextMenu.event = Qt.binding(() => root.event)
            }
            const at = root.pointerArea.mapToItem(root, x, y)
            root.contextMenu.popup(root, at.x, at.y)
        }
    }

    // The tip stays away while anything is dragged, this card is pressed,
    // resized or landing, and until the pointer comes back to it afterwards.
    HoverTipGate {
        id: tipGate
        hovered: root.pointerHovered
        busy: Store.selection.isDraggingItem || (root.pointerArea?.pressed ?? false) || (root.pointerArea?.carrying ?? false)
              || root.resizing || root.justLanded || (root.contextMenu?.visible ?? false)
    }

    // Shown only once its text is written: a tip opened in the same step as its
    // text changes would keep the old, empty text.
    QQC2.ToolTip.visible: tipGate.shows && QQC2.ToolTip.text !== ""
    QQC2.ToolTip.delay: 900
    // Written only while the tip may show: a week's cards need no help texts.
    QQC2.ToolTip.text: tipGate.shows ? Cards.helpText(root.event) : ""

    // Made only while the side column points here.
    Loader {
        anchors.fill: parent
        z: 10
        active: root.glimmering
        sourceComponent: CalendarGlimmer { glowParent: root; active: true; radius: 6 }
    }
}
