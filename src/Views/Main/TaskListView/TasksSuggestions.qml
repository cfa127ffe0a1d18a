import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// "Plenwick found these" on the Tasks page's Today tab (TasksSuggestions):
// the tasks the assistant found in Slack and e-mail and proposes, one row each
// with Add (accepts the proposal, which creates the task) and Dismiss
// (declines it). A row that goes rises 10 points as it fades out.
Column {
    id: block

    // { id, title, origin, proposed, action } as the list model gives them.
    property var actions: []

    spacing: 0

    Item {
        width: block.width
        height: 25
        Row {
            x: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 8
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "plenwick"
                size: 13
                color: V8.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Plenwick found these"
                font: Fonts.ui(13, Font.DemiBold)
                color: V8.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "from Slack and email, not added yet"
                font: Fonts.ui(13)
                color: V8.ink3
            }
        }
    }

    ListView {
        width: block.width
        height: contentHeight
        interactive: false
        model: block.actions
        delegate: SuggestionRow {}
        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
        remove: Transition {
            ParallelAnimation {
                MotionEase { property: "opacity"; to: 0; curve: V8.motion.exit }
                MotionEase { property: "y"; to: ViewTransition.item ? ViewTransition.item.y - 10 : 0; curve: V8.motion.exit }
            }
        }
        displaced: Transition { MotionEase { property: "y"; curve: V8.motion.glide } }
    }

    component SuggestionRow: Item {
        id: suggestion
        required property var modelData
        readonly property bool proposed: modelData.proposed

        objectName: "suggestion-" + modelData.id
        width: block.width
        height: 52
        opacity: proposed ? 1 : 0.6

        Rectangle {
            width: parent.width
            height: 1
            color: V8.lineSoft
        }
        Row {
            x: 8
            width: parent.width - 16
            height: parent.height
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 5
                color: "transparent"
                border.width: 1.25
                border.color: V8.line
                antialiasing: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 16 - add.width - dismiss.width - 3 * parent.spacing
                spacing: 3
                Text {
                    width: parent.width
                    text: suggestion.modelData.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(14)
                    color: V8.ink2
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: suggestion.modelData.origin
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            GKScaleStyle {
                id: add
                objectName: "suggestionAdd"
                anchors.verticalCenter: parent.verticalCenter
                pressScale: 0.95
                text: "Add"
                enabled: suggestion.proposed
                QQC2.ToolTip.text: "Add it to your tasks"
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: if (Store.assistant) Store.assistant.accept(suggestion.modelData.action)
                contentItem: Rectangle {
                    implicitWidth: addRow.implicitWidth + 18
                    implicitHeight: 24
                    radius: 6
                    color: V8.accentSoft
                    antialiasing: true
                    Row {
                        id: addRow
                        anchors.centerIn: parent
                        spacing: 5
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plus"
                            size: 12
                            color: V8.accent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Add"
                            font: Fonts.ui(12, Font.Medium)
                            color: V8.accent
                        }
                    }
                }
            }
            KitButton {
                id: dismiss
                objectName: "suggestionDismiss"
                anchors.verticalCenter: parent.verticalCenter
                text: "Dismiss"
                implicitWidth: dismissLabel.implicitWidth
                implicitHeight: 24
                onClicked: if (Store.assistant) Store.assistant.decline(suggestion.modelData.action)
                contentItem: Text {
                    id: dismissLabel
                    text: "Dismiss"
                    verticalAlignment: Text.AlignVCenter
                    font: Fonts.ui(12)
                    color: dismiss.hovering ? V8.ink2 : V8.ink3
                }
                focusRadius: 4
            }
        }
    }
}
