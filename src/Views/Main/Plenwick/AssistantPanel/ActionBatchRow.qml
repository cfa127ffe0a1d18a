import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Four or more like actions of a reply as one row (ActionBatchRow): a glyph
// with the count, a title and a preview of what is in it, bulk buttons
// ("Decline all" and "Accept all" while any waits, "Undo all" or "Undo n" once
// done), and a chevron that unfolds the single rows. The bulk runs go one
// action after another; a small spinner stands in for the buttons meanwhile.
Column {
    id: root

    property var ids: []
    property real undoSpin: 0
    readonly property alias model: batch

    spacing: 0

    ActionBatchModel {
        id: batch
        store: Store
        ids: root.ids
    }
    CurveAnimation { id: spin; target: root; propertyName: "undoSpin"; epsilon: Motion.epsilonPixels }

    function toggle() { batch.toggle() }

    Item {
        id: header
        objectName: "batchHeader"
        width: root.width
        implicitHeight: Math.max(24, texts.implicitHeight) + 22

        // A tap anywhere that is not a button folds or unfolds the rows.
        TapHandler { onTapped: root.toggle() }

        Item {
            id: glyph
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: batch.glyph === BatchGlyph.Sparkle ? V8.accentSoft : V8.lineSoft
                antialiasing: true
            }
            LucideIcon {
                anchors.centerIn: parent
                name: batch.glyph === BatchGlyph.Sparkle ? "sparkle" : batch.glyph === BatchGlyph.Undone ? "undo-2" : "check"
                size: 11
                color: batch.glyph === BatchGlyph.Sparkle ? V8.accent : batch.glyph === BatchGlyph.Undone ? V8.ink3 : V8.ink2
            }
            Rectangle {
                objectName: "batchBadge"
                x: 12 + 11 - width / 2
                y: 12 - 11 - height / 2
                width: Math.max(15, badgeText.implicitWidth + 8)
                height: 15
                radius: 7.5
                color: V8.button
                antialiasing: true
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: batch.total
                    textFormat: Text.PlainText
                    font: Fonts.ui(9, Font.DemiBold, Fonts.Monospaced)
                    color: V8.onButton
                }
            }
        }

        Column {
            id: texts
            x: glyph.x + 24 + 12
            anchors.verticalCenter: parent.verticalCenter
            width: trailing.x - x - 12
            spacing: 2
            RollingNumber {
                objectName: "batchTitle"
                width: parent.width
                height: Fonts.ui(13, Font.Medium).pointSize * 1.45
                text: batch.title
                font: Fonts.ui(13, Font.Medium)
                color: Theme.ink
                elide: Text.ElideRight
            }
            Text {
                objectName: "batchPreview"
                width: parent.width
                text: batch.preview
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: Theme.ink3
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Row {
            id: trailing
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            QQC2.BusyIndicator {
                objectName: "batchWorking"
                visible: batch.trailing === BatchTrailing.Working
                running: visible
                width: 16
                height: 16
            }
            PlenwickPillStyle {
                objectName: "batchDeclineAll"
                visible: batch.trailing === BatchTrailing.Waiting
                kind: "ghost"
                text: "Decline all"
                onClicked: batch.declineAll()
            }
            PlenwickPillStyle {
                objectName: "batchAcceptAll"
                visible: batch.trailing === BatchTrailing.Waiting
                kind: "ink"
                text: "Accept all"
                onClicked: batch.acceptAll()
            }
            GKScaleStyle {
                objectName: "batchUndo"
                visible: batch.trailing === BatchTrailing.Undo
                pressScale: 0.95
                text: batch.undoLabel
                contentItem: Row {
                    spacing: 4
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "undo-2"
                        size: 10
                        color: V8.ink2
                        rotation: root.undoSpin
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: batch.undoLabel
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, Font.Medium)
                        color: V8.ink2
                    }
                }
                onClicked: {
                    if (!Motion.reduceMotion) spin.run(root.undoSpin - 360, PK.timingCurve(0.42, 0, 0.58, 1, 0.45))
                    batch.undoAll()
                }
            }
        }

        GKScaleStyle {
            id: chevron
            objectName: "batchChevron"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            pressScale: 0.9
            Accessible.name: batch.chevronHelp
            QQC2.ToolTip.text: batch.chevronHelp
            QQC2.ToolTip.visible: hovered
            QQC2.ToolTip.delay: 600
            contentItem: Item {
                implicitWidth: 22
                implicitHeight: 22
                LucideIcon {
                    anchors.centerIn: parent
                    name: "chevron-down"
                    size: 12
                    color: Theme.ink3
                    rotation: batch.open ? 180 : 0
                    Behavior on rotation { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonPixels } }
                }
            }
            onClicked: root.toggle()
        }
    }

    // The single rows, unfolded.
    Column {
        objectName: "batchRows"
        width: root.width
        visible: batch.open
        Repeater {
            model: batch.open ? batch.known : []
            delegate: BlurStagger {
                id: unfolded
                required property string modelData
                required property int index
                width: root.width
                implicitHeight: single.implicitHeight
                index: unfolded.index
                beat: 0.025
                cap: 12
                ActionRow {
                    id: single
                    width: root.width
                    actionId: unfolded.modelData
                }
                Rectangle {
                    x: 46
                    width: parent.width - 46
                    height: 1
                    color: PK.divider
                }
            }
        }
    }
}
