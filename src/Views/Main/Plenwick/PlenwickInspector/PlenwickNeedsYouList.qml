import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// What waits for the user (PlenwickNeedsYouList): a section label, then the
// entries as cards, the proposals first, items of one source gathered into a
// stack that shows its first card over a peek of the next and a plate behind;
// a click on the peek opens the stack under a header with "Show less". Each
// card leaves the way it reported (accepted, skipped, ignored). With nothing
// waiting, the empty orbit and, while the assistant listens, the quiet moves.
ListView {
    id: list

    property ShellState shell: ShellLink.shell
    // Entry id → "accepted" | "skipped" | "ignored", as each card reported.
    property var exits: ({})
    // The stack keys the user opened.
    property var expanded: ({})

    readonly property var groups: side.groups
    readonly property bool empty: Store.assistant.entries.needsYouCount === 0
    readonly property bool listening: Store.assistant.availability === AssistantAvailability.On || Store.assistant.availability === AssistantAvailability.Unknown

    function noteExit(id, exit) {
        const next = Object.assign({}, list.exits)
        next[id] = exit
        list.exits = next
    }
    function setExpanded(key, open) {
        const next = Object.assign({}, list.expanded)
        if (open) next[key] = true
        else delete next[key]
        list.expanded = next
    }
    // The removal of a card by what it reported: [x, scale].
    function exitMotion(id) {
        const exit = list.exits[id] ?? CardExit.Skipped
        return exit === CardExit.Accepted ? [30, 0.86] : exit === CardExit.Ignored ? [0, 0.94] : [-40, 1]
    }
    // The groups' card, made from its file as the first group is made (the
    // list keeps it; the cards' types compile only then). Kept outside any
    // property, so the groups' bindings that ask for it depend on nothing.
    readonly property var cardKept: ({ component: null })
    function cardComponent() {
        if (!cardKept.component)
            cardKept.component = Qt.createComponent(Qt.resolvedUrl("NeedsYouStackCard.qml"), list)
        return cardKept.component
    }
    readonly property var stackCurve: Motion.reduceMotion ? V8.motion.hover : ({ spring: 4.2, damping: 0.45, mass: 1 })

    objectName: "needsYouList"
    // No current card, so no highlight of the view's own gliding after each one.
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    spacing: 10
    topMargin: 14
    bottomMargin: 12
    leftMargin: 14
    rightMargin: 14
    readonly property real columnWidth: width - 28

    header: Item {
        width: list.columnWidth
        height: list.empty ? 0 : label.implicitHeight + 4 + 10
        Text {
            id: label
            objectName: "sectionLabel"
            visible: !list.empty
            x: 4
            y: 2
            width: parent.width - 8
            text: side.sectionLabel
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Medium)
            color: V8.ink3
        }
    }

    // A single card leaves by what it reported; a card that comes drops in.
    remove: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; to: 0; duration: 260; easing.type: Easing.OutCubic }
            NumberAnimation { property: "x"; to: ViewTransition.item ? list.exitMotion(ViewTransition.item.firstId)[0] : 0; duration: 300; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; to: ViewTransition.item ? list.exitMotion(ViewTransition.item.firstId)[1] : 1; duration: 300; easing.type: Easing.OutCubic }
        }
    }
    displaced: Transition {
        MotionEase { property: "y"; curve: V8.motion.glide }
    }

    model: KeyedRows { rows: list.groups }
    delegate: Item {
                id: group
                required property needsYouGroup item
                readonly property string firstId: item.ids[0]
                readonly property var ids: item.ids
                readonly property int n: ids.length
                readonly property bool open: n > 1 && list.expanded[item.key] === true
                readonly property bool stacked: n > 1 && !open
                // Where the peek and the plate stood as the stack opened (group
                // coordinates), and when: the second and third cards grow out of them.
                property var openedFrom: null
                property double openedAt: 0
                function noteOpening() {
                    group.openedFrom = { peek: Qt.rect(peek.x, peek.restY, peek.width, peek.height),
                                         plate: Qt.rect(plate.x, plate.y, plate.width, plate.height) }
                    group.openedAt = Date.now()
                }
                // The rect the card at `place` grows out of or folds into: the peek's
                // for the second, the plate's for the third, none for the others.
                function stackRect(place) {
                    if (place === 1)
                        return group.open ? (group.openedFrom ? group.openedFrom.peek : null)
                                          : Qt.rect(peek.x, peek.restY, peek.width, peek.height)
                    if (place === 2 && group.n >= 3)
                        return group.open ? (group.openedFrom ? group.openedFrom.plate : null)
                                          : Qt.rect(plate.x, plate.y, plate.width, plate.height)
                    return null
                }

                objectName: "group:" + item.key
                width: list.columnWidth
                height: groupColumn.implicitHeight + (stacked ? peek.height - 18 + (n >= 3 ? 16 : 0) + 4 : 0)
                Accessible.role: Accessible.Grouping
                Accessible.description: group.item.hint

                // Back plate and peek under the front card of a closed stack.
                Rectangle {
                    id: plate
                    objectName: "stackPlate"
                    visible: group.stacked && group.n >= 3
                    x: 26
                    width: parent.width - 52
                    height: 34
                    y: peek.restY + peek.height - 18
                    radius: 12
                    color: V8.canvas
                    border.width: 1
                    border.color: V8.line
                    // Fades back in after the peek as the stack closes.
                    opacity: visible ? 1 : 0
                    Behavior on opacity {
                        SequentialAnimation {
                            PauseAnimation { duration: Motion.reduceMotion ? 0 : 55 }
                            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                        }
                    }
                }
                KitButton {
                    id: peek
                    objectName: "stackPeek"
                    visible: group.stacked
                    x: 12
                    width: parent.width - 24
                    height: 58
                    // Its place under the front card, without the hover's lift.
                    readonly property real restY: groupColumn.implicitHeight - 18
                    y: restY + (hovering && !pressed ? 2 : 0)
                    scale: pressed ? 0.98 : 1
                    opacity: visible ? 1 : 0
                    text: group.item.tip
                    // Following the cards as they arrive, it lands with them where they land at once.
                    Behavior on y { enabled: !Motion.arrivalsAtOnce; MotionSpring { curve: GK.spring } }
                    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                    onClicked: {
                        group.noteOpening()
                        list.setExpanded(group.item.key, true)
                    }
                    contentItem: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: V8.raised
                            border.width: 1
                            border.color: V8.line
                        }
                        Row {
                            x: 14
                            y: parent.height - 38
                            width: parent.width - 28
                            height: 38
                            spacing: 8
                            PlenwickSourceLogo {
                                visible: group.item.source !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                source: group.item.source || "other"
                                size: 12
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - countPill.width - 20 - (group.item.source !== "" ? 20 : 0)
                                text: group.item.peekTitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Fonts.ui(12, Font.Medium)
                                color: V8.ink2
                            }
                            Rectangle {
                                id: countPill
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(20, countText.implicitWidth + 12)
                                height: 18
                                radius: 9
                                color: V8.lineSoft
                                Text {
                                    id: countText
                                    objectName: "stackCount"
                                    anchors.centerIn: parent
                                    text: group.item.count
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(11, Font.DemiBold, Fonts.Monospaced)
                                    color: V8.ink3
                                }
                            }
                        }
                    }
                    focusRadius: 12
                }

                Column {
                    id: groupColumn
                    width: parent.width
                    spacing: 10
                    z: 3

                    // The header of an open group.
                    Item {
                        objectName: "stackHeader"
                        visible: group.open
                        width: parent.width
                        height: visible ? 22 : 0
                        opacity: visible ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                        Row {
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            PlenwickSourceLogo {
                                visible: group.item.source !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                source: group.item.source || "other"
                                size: 11
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: group.item.header
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, Font.Medium)
                                color: V8.ink3
                            }
                        }
                        KitButton {
                            objectName: "showLess"
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Show less"
                            scale: pressed && !Motion.reduceMotion ? 0.96 : 1
                            implicitWidth: lessRow.implicitWidth
                            implicitHeight: 20
                            onClicked: list.setExpanded(group.item.key, false)
                            contentItem: Row {
                                id: lessRow
                                spacing: 4
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Show less"
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(12, Font.Medium)
                                    color: V8.ink2
                                }
                                LucideIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron-down"
                                    size: 10
                                    rotation: 180
                                    color: V8.ink2
                                }
                            }
                            focusRadius: 4
                        }
                    }

                    ListView {
                        id: cards
                        width: parent.width
                        height: contentHeight
                        interactive: false
                        currentIndex: -1
                        spacing: 10
                        // A card of a closing stack folds back into the peek or the
                        // plate, or fans out; one that left the list leaves as it reported.
                        remove: Transition {
                            ParallelAnimation {
                                NumberAnimation { property: "opacity"; to: 0; duration: 260; easing.type: Easing.OutCubic }
                                NumberAnimation { property: "x"; to: ViewTransition.item && ViewTransition.item.leave === "exit" ? list.exitMotion(ViewTransition.item.entryKey)[0] : 0; duration: 300; easing.type: Easing.OutCubic }
                                NumberAnimation { property: "scale"; to: !ViewTransition.item ? 1 : ViewTransition.item.leave === "exit" ? list.exitMotion(ViewTransition.item.entryKey)[1] : ViewTransition.item.leave === "fan" ? 0.94 : 1; duration: 300; easing.type: Easing.OutCubic }
                                NumberAnimation { property: "grown"; to: ViewTransition.item && ViewTransition.item.leave === "fold" && ViewTransition.item.stackRect ? 0 : 1; duration: 300; easing.type: Easing.OutCubic }
                                NumberAnimation { property: "fanY"; to: ViewTransition.item && ViewTransition.item.leave === "fold" && !ViewTransition.item.stackRect ? ViewTransition.item.fan.y : 0; duration: 300; easing.type: Easing.OutCubic }
                            }
                        }
                        displaced: Transition { MotionSpring { property: "y"; curve: list.stackCurve } }
                        model: KeyedRows {
                            rows: group.ids.map(id => ({ key: id, group: group, column: list, view: cards }))
                            limit: group.open ? -1 : 1
                        }
                        delegate: list.cardComponent()
                    }
                }
            }

    // Nothing waits: the orbit, and the quiet moves while the assistant listens.
    footer: Column {
        objectName: "needsYouEmpty"
        visible: list.empty
        width: list.columnWidth
        height: visible ? implicitHeight : 0
        spacing: 28
        leftPadding: 6
        rightPadding: 6
        PlenwickEmptyOrbit { anchors.horizontalCenter: parent.horizontalCenter }
        Loader {
            active: list.listening
            visible: active
            width: parent.width - 12
            sourceComponent: PlenwickQuietMoves {}
        }
    }

    SideColumnState {
        id: side
        store: Store
    }
}
