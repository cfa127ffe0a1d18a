import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Under a triage card's title, the read that is open (PlenwickCardReadPanel):
// the assistant's summary, or the whole source conversation with a link back to
// it, each loading, loaded or failed as the assistant has it. It starts no load
// of its own and follows the store's as it changes.
Item {
    id: root

    property string itemId
    // CardReads.Summary or CardReads.Full.
    property int read: CardReads.Summary
    readonly property alias model: reads

    implicitWidth: 320
    implicitHeight: box.height + 2

    PlenwickCardReadModel {
        id: reads
        store: Store
        itemId: root.itemId
        read: root.read
        now: Store.now
    }

    // Fades between the states.
    component StatePane: Item {
        property int shows
        // A pane of the read that is not open never shows.
        property bool open: true
        readonly property bool current: open && reads.state === shows
        width: parent.width
        opacity: current ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { MotionEase { curve: Motion.fade } }
    }

    Rectangle {
        id: box
        y: 2
        width: parent.width
        height: content.height + 18
        radius: 8
        color: V8.canvas
        border.width: 1
        border.color: V8.lineSoft
        antialiasing: true

        Item {
            id: content
            x: 10
            y: 9
            width: parent.width - 20
            height: reads.state === CardReadState.Loaded ? (root.read === CardReads.Full ? thread.height : summary.height)
                  : reads.state === CardReadState.Failed ? failed.height : loading.height
            Behavior on height { MotionSpring { curve: V8.motion.snap } }

            StatePane {
                id: loading
                objectName: "readLoading"
                shows: CardReadState.Loading
                height: loadingRow.implicitHeight
                Row {
                    id: loadingRow
                    spacing: 7
                    Accessible.role: Accessible.StaticText
                    Accessible.name: reads.loadingText
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sparkles"
                        size: 11
                        color: V8.ink3
                    }
                    ShimmerText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: reads.loadingText
                        size: 12
                        color: V8.ink3
                        light: Theme.withOpacity(Theme.ink, 0.9)
                        period: 1.3
                        rest: 0
                        Accessible.ignored: true
                    }
                }
            }

            StatePane {
                id: failed
                objectName: "readFailed"
                shows: CardReadState.Failed
                height: failedRow.implicitHeight
                Row {
                    id: failedRow
                    width: parent.width
                    spacing: 7
                    LucideIcon {
                        y: 2
                        name: "info"
                        size: 11
                        color: V8.ink3
                    }
                    Text {
                        objectName: "readFailedText"
                        width: parent.width - 18
                        text: reads.state === CardReadState.Failed ? reads.text : ""
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: V8.ink2
                        wrapMode: Text.Wrap
                    }
                }
            }

            StatePane {
                id: summary
                objectName: "readSummary"
                shows: CardReadState.Loaded
                open: root.read === CardReads.Summary
                height: summaryRow.implicitHeight
                Row {
                    id: summaryRow
                    width: parent.width
                    spacing: 7
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "Summary: " + summaryText.text
                    LucideIcon {
                        y: 3
                        name: "sparkles"
                        size: 11
                        color: V8.accent
                    }
                    TextEdit {
                        id: summaryText
                        objectName: "readSummaryText"
                        width: parent.width - 18
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        text: reads.state === CardReadState.Loaded && root.read === CardReads.Summary ? reads.text : ""
                        font: Fonts.ui(12)
                        color: V8.ink
                        selectionColor: Theme.withOpacity(V8.accent, 0.3)
                        selectedTextColor: V8.ink
                        wrapMode: TextEdit.Wrap
                    }
                }
            }

            StatePane {
                id: thread
                objectName: "readThread"
                shows: CardReadState.Loaded
                open: root.read === CardReads.Full
                height: threadColumn.implicitHeight
                Column {
                    id: threadColumn
                    width: parent.width
                    spacing: 8

                    Flickable {
                        id: scroller
                        width: parent.width
                        height: Math.min(messages.implicitHeight, 280)
                        contentHeight: messages.implicitHeight
                        clip: true
                        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                        QQC2.ScrollBar.vertical: QQC2.ScrollBar {
                            policy: scroller.contentHeight > scroller.height ? QQC2.ScrollBar.AsNeeded
                                                                            : QQC2.ScrollBar.AlwaysOff
                        }
                        Column {
                            id: messages
                            width: scroller.width
                            spacing: 10
                            Text {
                                visible: reads.truncated
                                text: "Earlier messages not shown"
                                textFormat: Text.PlainText
                                font: Fonts.ui(11)
                                color: V8.ink3
                            }
                            Text {
                                objectName: "readNothingMore"
                                visible: reads.state === CardReadState.Loaded && reads.messages.length === 0
                                text: "Nothing more to read here."
                                textFormat: Text.PlainText
                                font: Fonts.ui(12)
                                color: V8.ink3
                            }
                            Repeater {
                                model: reads.messages
                                Column {
                                    id: readMessage
                                    required property cardReadMessage modelData
                                    width: messages.width
                                    spacing: 2
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.name + ", " + modelData.age + ": " + modelData.text
                                    Row {
                                        spacing: 6
                                        Text {
                                            text: readMessage.modelData.name
                                            textFormat: Text.PlainText
                                            font: Fonts.ui(12, readMessage.modelData.you ? Font.Bold : Font.Medium)
                                            color: V8.ink
                                            maximumLineCount: 1
                                        }
                                        Text {
                                            visible: readMessage.modelData.age !== ""
                                            anchors.baseline: parent.children[0].baseline
                                            text: readMessage.modelData.age
                                            textFormat: Text.PlainText
                                            font: Fonts.ui(11)
                                            color: V8.ink3
                                            HoverHandler { id: ageHover }
                                            QQC2.ToolTip.visible: ageHover.hovered
                                            QQC2.ToolTip.delay: 700
                                            QQC2.ToolTip.text: readMessage.modelData.stamp
                                        }
                                    }
                                    TextEdit {
                                        width: parent.width
                                        readOnly: true
                                        selectByMouse: true
                                        textFormat: TextEdit.PlainText
                                        text: readMessage.modelData.text
                                        font: Fonts.ui(12)
                                        color: V8.ink2
                                        selectionColor: Theme.withOpacity(V8.accent, 0.3)
                                        selectedTextColor: V8.ink
                                        wrapMode: TextEdit.Wrap
                                    }
                                }
                            }
                        }
                    }

                    // The link back to where the conversation lives.
                    GKScaleStyle {
                        id: openLink
                        objectName: "readOpenLink"
                        visible: reads.linkLabel !== ""
                        pressScale: 0.97
                        text: reads.linkLabel
                        Accessible.name: reads.linkLabel
                        onClicked: reads.openLink()
                        contentItem: Row {
                            spacing: 4
                            readonly property color ink: openLink.hovering ? V8.ink : V8.ink2
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: reads.linkLabel
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, Font.Medium)
                                color: parent.ink
                            }
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow-up-right"
                                size: 11
                                color: parent.ink
                            }
                        }
                    }
                }
            }
        }
    }
}
