import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One invitation awaiting the user's answer: its calendar's colour bar, title,
// day and time, and who invites (" · repeats" for a series); a click there
// opens the event in the calendar. Below, "Yes", "Maybe" and "No" answer it at
// once; while an answer is sent its button pulses and all three wait. The card
// lifts a point under the pointer. The notices centre makes one per
// invitation and brings them in and out.
Item {
    id: card
    objectName: "inviteCard"

    required property var event
    property bool hover: pointer.hovered
    readonly property alias model: m

    readonly property color bar: Palettes.resolved(eventLook.palette, Theme.dark).bar

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24

    EventLook {
        id: eventLook
        source: Store.events
        event: card.event
    }

    InviteCardModel {
        id: m
        store: Store
        event: card.event
    }

    HoverHandler { id: pointer }

    Item {
        id: body
        width: card.width
        height: card.height
        property real lift: card.hover && !Motion.reduceMotion ? -1 : 0
        property real shadowLevel: card.hover ? 1 : 0
        Behavior on lift { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonPixels } }
        Behavior on shadowLevel { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
        transform: Translate { y: body.lift }

        KitShadow {
            anchors.fill: parent
            radius: 12
            blurRadius: 3
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.04)
            opacity: 1 - body.shadowLevel
        }
        KitShadow {
            anchors.fill: parent
            radius: 12
            blurRadius: 10
            offsetY: 5
            color: Qt.rgba(0, 0, 0, 0.1)
            opacity: body.shadowLevel
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: GK.content
            border.width: 1
            border.color: GK.stroke
            antialiasing: true
        }

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10

            // The invitation: a click opens it in the calendar.
            GKScaleStyle {
                id: headButton
                objectName: "inviteHead"
                width: parent.width
                pressScale: 0.985
                focusPolicy: Qt.NoFocus
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.text: "Open in the calendar"
                QQC2.ToolTip.delay: 700
                onClicked: m.reveal()
                contentItem: Item {
                    implicitWidth: column.width
                    implicitHeight: texts.implicitHeight
                    Rectangle {
                        width: 3
                        height: parent.height
                        radius: 1.5
                        color: card.bar
                        antialiasing: true
                    }
                    Column {
                        id: texts
                        x: 13
                        width: parent.width - x - 20
                        spacing: 3
                        Text {
                            objectName: "inviteTitle"
                            width: parent.width
                            text: m.title
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, Font.DemiBold)
                            color: Theme.ink
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Row {
                            spacing: 5
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "clock"
                                size: 10
                                color: Theme.ink2
                            }
                            Text {
                                objectName: "inviteWhen"
                                anchors.verticalCenter: parent.verticalCenter
                                text: m.when
                                textFormat: Text.PlainText
                                font: Fonts.ui(11.5)
                                color: Theme.ink2
                                maximumLineCount: 1
                            }
                        }
                        Row {
                            objectName: "inviteOrganizer"
                            visible: m.organizerLine !== ""
                            width: parent.width
                            spacing: 5
                            GKAvatar {
                                anchors.verticalCenter: parent.verticalCenter
                                name: m.organizerName
                                color: GK.blue
                                size: 15
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 20
                                text: m.organizerLine
                                textFormat: Text.PlainText
                                font: Fonts.ui(11.5)
                                color: Theme.ink3
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                    // Slides in along the diagonal as the pointer comes.
                    LucideIcon {
                        anchors.right: parent.right
                        name: "arrow-up-right"
                        size: 10
                        color: Theme.ink3
                        opacity: card.hover ? 1 : 0
                        transform: Translate { x: card.hover ? 0 : -3; y: card.hover ? 0 : 3 }
                        Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                    }
                }
            }

            // The answers, sharing the row.
            Row {
                id: answers
                width: parent.width
                spacing: 6
                Repeater {
                    model: m.answers
                    GKButton {
                        id: answerButton
                        required property inviteAnswerButton modelData
                        readonly property bool busy: m.sending === modelData.status
                        objectName: "answer." + modelData.status
                        width: (answers.width - 2 * answers.spacing) / 3
                        kind: modelData.primary ? GK.Primary : GK.Secondary
                        buttonSize: GK.Small
                        text: modelData.label
                        enabled: m.sending === ""
                        focusPolicy: Qt.NoFocus
                        QQC2.ToolTip.visible: hovered
                        QQC2.ToolTip.text: modelData.help
                        QQC2.ToolTip.delay: 700
                        onClicked: m.answer(modelData.status)
                        contentItem: Item {
                            implicitWidth: label.implicitWidth
                            implicitHeight: label.implicitHeight
                            Row {
                                id: label
                                anchors.centerIn: parent
                                spacing: 4
                                opacity: answerButton.busy ? 0 : 1
                                Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: answerButton.modelData.glyph
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(9.5, Font.Bold)
                                    color: answerButton.labelColor
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: answerButton.text
                                    textFormat: Text.PlainText
                                    font: answerButton.font
                                    color: answerButton.labelColor
                                }
                            }
                            PulseDots {
                                anchors.centerIn: parent
                                active: answerButton.busy
                                visible: opacity > 0
                                opacity: answerButton.busy ? 1 : 0
                                Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                                dot: 3
                                period: 1.05
                                color: answerButton.modelData.primary ? GK.onPrimary : Theme.ink2
                            }
                        }
                    }
                }
            }
        }
    }
}
