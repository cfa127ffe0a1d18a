import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A burst of notices from one tool. Closed: one card summing it up (the
// count and the tool's name, the time of the newest, the first two titles)
// with two thinner cards peeking out beneath; a click opens it. Open: a header
// with the tool, how many are new, a button that marks those read and a
// chevron that closes it, then each notice as a compact, swipeable row.
Item {
    id: stack
    objectName: "noticeStack"

    // The stack's entry record (NotificationCenterModel's entryMap).
    required property var entry
    required property NotificationCenterModel model

    readonly property bool opened: entry.expanded
    readonly property real wantedHeight: opened ? openCard.implicitHeight + 4 : closedCard.implicitHeight

    // Opening and closing move the list with the spring (a short ease-out with reduce motion).
    property real shownHeight: 0
    implicitHeight: shownHeight
    clip: grow.running
    onWantedHeightChanged: if (ready) grow.run(wantedHeight, Motion.reduceMotion ? model.reducedEase : GK.spring)
    property bool ready: false
    Component.onCompleted: {
        shownHeight = wantedHeight
        ready = true
    }
    CurveAnimation {
        id: grow
        target: stack
        propertyName: "shownHeight"
        epsilon: Motion.epsilonPixels
    }

    // ---- closed ----------------------------------------------------------------------------
    GKScaleStyle {
        id: closedCard
        objectName: "closedStack"
        visible: !stack.opened
        width: parent.width
        pressScale: 0.99
        focusPolicy: Qt.NoFocus
        implicitHeight: label.implicitHeight + 20 + 10
        Accessible.name: stack.entry.title
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.text: stack.entry.help
        QQC2.ToolTip.delay: 700
        onClicked: stack.model.expand(stack.entry.key)

        contentItem: Item {
            // The peeking cards, furthest back first, below the card.
            Rectangle {
                x: 16
                width: parent.width - 32
                y: card.height - 12 + 9
                height: 12
                radius: 12
                color: GK.track
                opacity: 0.5
                antialiasing: true
            }
            Rectangle {
                x: 8
                width: parent.width - 16
                y: card.height - 12 + 5
                height: 12
                radius: 12
                color: GK.track
                opacity: 0.8
                antialiasing: true
            }
            Rectangle {
                id: card
                width: parent.width
                height: label.implicitHeight + 20
                radius: 12
                color: Theme.withOpacity(GK.hoverFill, 0.6)
                antialiasing: true
                // Opaque under the see-through fill, so the peeking cards stay beneath.
                Rectangle {
                    anchors.fill: parent
                    z: -1
                    radius: 12
                    color: GK.content
                    antialiasing: true
                }
            }
            Row {
                id: label
                x: 6
                y: 10
                width: parent.width - 18
                spacing: 10
                Item {
                    width: 6
                    height: 19
                    Rectangle {
                        y: 13
                        width: 6
                        height: 6
                        radius: 3
                        color: GK.gold
                        opacity: stack.entry.anyUnread ? 1 : 0
                    }
                }
                NoticeTile {
                    source: stack.entry.source
                    tool: stack.entry.tool
                    kind: NoticeKind.NewTask
                    size: 30
                }
                Column {
                    width: parent.width - 6 - 30 - 20
                    spacing: 3
                    Item {
                        width: parent.width
                        height: title.implicitHeight
                        Text {
                            id: title
                            objectName: "stackTitle"
                            width: parent.width - time.implicitWidth - 6
                            text: stack.entry.title
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, stack.entry.anyUnread ? Font.DemiBold : Font.Medium)
                            color: stack.entry.anyUnread ? Theme.ink : Theme.ink2
                            elide: Text.ElideRight
                        }
                        Text {
                            id: time
                            anchors.right: parent.right
                            anchors.baseline: title.baseline
                            text: stack.entry.when
                            textFormat: Text.PlainText
                            font: Fonts.ui(11)
                            color: Theme.ink3
                        }
                    }
                    Text {
                        objectName: "stackPreview"
                        width: parent.width
                        text: stack.entry.preview
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: stack.entry.anyUnread ? Theme.ink2 : Theme.ink3
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                }
            }
        }
    }

    // ---- open ------------------------------------------------------------------------------
    Rectangle {
        id: openCard
        objectName: "openStack"
        visible: stack.opened
        y: 2
        width: parent.width
        implicitHeight: openColumn.implicitHeight + 6
        radius: 14
        color: Theme.withOpacity(GK.hoverFill, 0.6)
        antialiasing: true

        Column {
            id: openColumn
            x: 4
            width: parent.width - 8

            Item {
                width: parent.width
                height: 40
                Row {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    NoticeTile {
                        anchors.verticalCenter: parent.verticalCenter
                        source: stack.entry.source
                        tool: stack.entry.tool
                        kind: NoticeKind.NewTask
                        size: 22
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: stack.entry.sourceName
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.DemiBold)
                        color: Theme.ink
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: stack.entry.anyUnread
                        text: stack.entry.newLabel
                        font: Fonts.ui(11.5, Font.Medium)
                        color: GK.goldText
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    KitButton {
                        id: markRead
                        objectName: "stackMarkRead"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: stack.entry.anyUnread
                        focusPolicy: Qt.NoFocus
                        implicitWidth: markText.implicitWidth
                        implicitHeight: markText.implicitHeight
                        text: stack.entry.markLabel
                        contentItem: Text {
                            id: markText
                            text: markRead.text
                            font: Fonts.ui(12)
                            color: markRead.hovering ? Theme.ink2 : Theme.ink3
                        }
                        onClicked: stack.model.markStackRead(stack.entry.key)
                    }
                    KitButton {
                        objectName: "stackCollapse"
                        anchors.verticalCenter: parent.verticalCenter
                        focusPolicy: Qt.NoFocus
                        implicitWidth: 20
                        implicitHeight: 20
                        Accessible.name: "Collapse"
                        QQC2.ToolTip.visible: hovering
                        QQC2.ToolTip.text: "Collapse"
                        QQC2.ToolTip.delay: 700
                        contentItem: Item {
                            LucideIcon {
                                anchors.centerIn: parent
                                name: "chevron-down"
                                size: 13
                                rotation: 180
                                color: Theme.ink3
                            }
                        }
                        onClicked: stack.model.collapse(stack.entry.key)
                    }
                }
            }
            Repeater {
                model: KeyedRows { rows: stack.entry.items }
                delegate: SwipeableNotice {
                    required property var item
                    width: openColumn.width
                    row: item
                    model: stack.model
                    compact: true
                }
            }
        }
    }
}
