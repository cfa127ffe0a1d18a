import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Templates as T
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The quiet moves (PlenwickQuietMoves): under "Use the quiet", up to three
// one-click suggestions worked out here: hold the longest free stretch for
// focus, prepare the next meeting, tidy the stale tasks. A taken move leaves the
// list at once; hold and prep send their sentence to the assistant and open the
// side panel's chat, tidy opens its "to schedule" tab. With nothing to offer it
// draws nothing.
Column {
    id: root

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: quiet

    width: parent ? parent.width : implicitWidth
    visible: quiet.moves.length > 0
    spacing: 0

    PlenwickQuietModel {
        id: quiet
        store: Store
    }

    function take(id) {
        const move = quiet.take(id)
        if (move === null || !root.shell) return
        root.shell.panelTab = move.kind === QuietMove.Tidy ? ShellState.ToSchedule : ShellState.Chat
        root.shell.panelOpen = true
    }

    // One move as a row: its icon, title and detail, and an arrow that nudges
    // right under the pointer.
    component QuietMoveRow: T.AbstractButton {
        id: row
        property quietMoveFace move
        hoverEnabled: true
        width: root.width
        topPadding: 12
        bottomPadding: 12
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        text: move.title
        QQC2.ToolTip.visible: hovered
        QQC2.ToolTip.delay: 700
        QQC2.ToolTip.text: move.title
        background: Item {
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: V8.lineSoft
            }
        }
        contentItem: Row {
            spacing: 12
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: row.move.icon
                size: 15
                color: V8.ink2
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 15 - 14 - 24 - 2
                spacing: 3
                Text {
                    width: parent.width
                    text: row.move.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(14, Font.Medium)
                    color: V8.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: row.move.detail
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow-right"
                size: 14
                color: row.hovered ? V8.ink2 : V8.ink3
                transform: Translate {
                    x: row.hovered && !Motion.reduceMotion ? 2 : 0
                    Behavior on x { MotionEase { curve: V8.motion.hover } }
                }
            }
        }
    }

    V8Reveal {
        delay: 0.5
        rise: 8
        Text {
            text: "Use the quiet"
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Medium)
            color: V8.ink3
        }
    }

    ListView {
        id: list
        objectName: "quietMovesList"
        width: root.width
        height: contentHeight
        interactive: false
        // No current row: a current row brings the view's own highlight, an
        // empty item that grows to each row at 400 px/s, and every step of it
        // redraws the window for a second after the rows arrive.
        currentIndex: -1
        model: quiet.rows
        // A taken move fades out; the rows below glide up.
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: V8.motion.exit.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.exit.bezierCurve }
        }
        removeDisplaced: Transition {
            MotionEase { property: "y"; curve: V8.motion.glide }
        }
        delegate: V8Reveal {
            id: reveal
            required property quietMoveFace item
            required property int index
            objectName: "quietMove." + item.kindName
            width: list.width
            delay: 0.5 + 0.035 * Math.min(index + 1, 14)
            rise: 8
            QuietMoveRow {
                move: reveal.item
                onClicked: root.take(reveal.item.id)
            }
        }
    }
}
