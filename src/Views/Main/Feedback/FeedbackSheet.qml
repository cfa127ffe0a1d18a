import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The feedback form as a sheet over the main window, shown while the store
// asks for it: the kind, the message, the details line, the send; after a
// send the server took, a thank-you. Every opening starts a fresh form.
QQC2.Popup {
    id: sheet
    objectName: "feedbackSheet"

    readonly property FeedbackSheetModel model: feedback
    readonly property var session: Store.session
    readonly property bool shows: visible

    visible: Store.selection.showFeedback
    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    width: 460
    modal: true
    dim: true
    focus: true
    padding: 22
    closePolicy: QQC2.Popup.CloseOnEscape
    onAboutToShow: {
        feedback.reset()
        Qt.callLater(() => editor.forceActiveFocus())
    }
    onClosed: {
        feedback.reset()
        if (Store.selection.showFeedback) Store.selection.showFeedback = false
    }

    FeedbackSheetModel {
        id: feedback
        store: Store
    }

    QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("#000000", Theme.dark ? 0.45 : 0.22) }
    background: Rectangle {
        radius: 14
        color: Theme.canvas
        border.width: 1
        border.color: Theme.hairline
        antialiasing: true
    }

    contentItem: Item {
        implicitHeight: feedback.sent ? thanks.implicitHeight : form.implicitHeight
        Behavior on implicitHeight { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.spring } }

        Column {
            id: form
            objectName: "feedbackForm"
            width: parent.width
            spacing: 16
            visible: !feedback.sent

            Column {
                spacing: 4
                width: parent.width
                Text {
                    text: "Send feedback"
                    font: Fonts.ui(17, Font.DemiBold)
                    color: Theme.ink
                }
                Text {
                    width: parent.width
                    text: "It goes straight to the people who build Plenwick. We read all of it."
                    wrapMode: Text.WordWrap
                    font: Fonts.ui(12.5)
                    color: Theme.ink2
                }
            }

            // The kind picker: three segments and a highlight that slides to the chosen one.
            Rectangle {
                id: picker
                width: parent.width
                height: 34
                radius: height / 2
                color: GK.track
                readonly property real segmentWidth: (width - 6 - 4) / 3
                readonly property int chosen: Math.max(0, feedback.kinds.findIndex(k => k.id === feedback.kind))

                Rectangle {
                    objectName: "kindHighlight"
                    x: 3 + picker.chosen * (picker.segmentWidth + 2)
                    y: 3
                    width: picker.segmentWidth
                    height: 28
                    radius: 14
                    color: GK.selectedFill
                    border.width: 1
                    border.color: GK.stroke
                    antialiasing: true
                    Behavior on x { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.bouncy } }
                }
                Row {
                    x: 3
                    y: 3
                    spacing: 2
                    Repeater {
                        model: feedback.kinds
                        GKScaleStyle {
                            id: segment
                            required property feedbackKindChoice modelData
                            readonly property bool chosen: modelData.id === feedback.kind
                            objectName: "kind_" + modelData.id
                            width: picker.segmentWidth
                            height: 28
                            pressScale: 0.97
                            focusRadius: 14
                            Accessible.name: modelData.title
                            Accessible.selected: chosen
                            onClicked: feedback.kind = modelData.id
                            contentItem: Item {
                                implicitWidth: segmentRow.implicitWidth
                                implicitHeight: 28
                                Row {
                                    id: segmentRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    LucideIcon {
                                        name: segment.modelData.icon
                                        size: 12
                                        color: segment.chosen ? GK.goldText : Theme.ink3
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        text: segment.modelData.title
                                        font: Fonts.ui(12, segment.chosen ? Font.DemiBold : Font.Medium)
                                        color: segment.chosen ? Theme.ink : Theme.ink2
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The message.
            Rectangle {
                width: parent.width
                height: 150
                radius: 12
                color: GK.track
                border.width: editor.activeFocus ? 1.5 : 1
                border.color: editor.activeFocus ? Theme.withOpacity(GK.gold, 0.7) : GK.stroke
                antialiasing: true
                Behavior on border.color { ColorAnimation { duration: GK.hover.duration } }

                Text {
                    objectName: "placeholder"
                    x: 13
                    y: 11
                    width: parent.width - 26
                    visible: feedback.message === ""
                    text: feedback.placeholder
                    wrapMode: Text.WordWrap
                    font: Fonts.ui(13)
                    color: Theme.ink3
                }
                QQC2.ScrollView {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    QQC2.TextArea {
                        id: editor
                        objectName: "feedbackMessage"
                        text: feedback.message
                        onTextChanged: if (text !== feedback.message) feedback.message = text
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font: Fonts.ui(13)
                        color: Theme.ink
                        background: null
                        leftPadding: 5
                        topPadding: 5
                    }
                }
            }

            // Whether the details line goes along.
            Item {
                width: parent.width
                implicitHeight: detailsRow.implicitHeight
                Row {
                    id: detailsRow
                    width: parent.width
                    spacing: 8
                    GKColorCheck {
                        objectName: "includeDetails"
                        isOn: feedback.includeDetails
                        color: Theme.accent
                        y: 2
                    }
                    Column {
                        spacing: 1
                        width: parent.width - 22
                        Text {
                            text: "Include app and system details"
                            font: Fonts.ui(12.5, Font.Medium)
                            color: Theme.ink
                        }
                        Text {
                            objectName: "detailsLine"
                            width: parent.width
                            text: feedback.details
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                            color: Theme.ink3
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: feedback.includeDetails = !feedback.includeDetails
                }
                Accessible.role: Accessible.CheckBox
                Accessible.checked: feedback.includeDetails
                Accessible.name: "Include app and system details"
            }

            Text {
                objectName: "feedbackError"
                visible: feedback.errorText !== ""
                width: parent.width
                text: feedback.errorText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Fonts.ui(12)
                color: GK.negative
            }

            Row {
                objectName: "replyLine"
                visible: sheet.session !== undefined
                width: parent.width
                spacing: 6
                LucideIcon { name: "mail"; size: 12; color: Theme.ink3; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width - 18
                    text: "We’ll reply to " + (sheet.session ? sheet.session.email : "")
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Fonts.ui(12)
                    color: Theme.ink3
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 10
                GKButton {
                    objectName: "feedbackCancel"
                    kind: GK.Secondary
                    text: "Cancel"
                    onClicked: sheet.close()
                }
                GKButton {
                    objectName: "feedbackSend"
                    kind: GK.Primary
                    text: feedback.sending ? "Sending…" : "Send"
                    enabled: feedback.canSend
                    onClicked: feedback.send()
                }
            }
        }

        Column {
            id: thanks
            objectName: "feedbackThanks"
            width: parent.width
            topPadding: 12
            bottomPadding: 12
            spacing: 12
            visible: feedback.sent

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 56
                radius: 28
                color: GK.goldWash
                scale: thanks.visible ? 1 : 0.6
                opacity: thanks.visible ? 1 : 0
                Behavior on scale { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.spring } }
                Behavior on opacity { NumberAnimation { duration: 200 } }
                LucideIcon { anchors.centerIn: parent; name: "check"; size: 24; color: GK.goldText }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Thanks — we’ve got it."
                font: Fonts.ui(17, Font.DemiBold)
                color: Theme.ink
            }
            Text {
                objectName: "thanksLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: sheet.session ? "If we have questions, we’ll write to " + sheet.session.email + "."
                                    : "If we have questions, we’ll write back."
                font: Fonts.ui(12.5)
                color: Theme.ink2
            }
            Item { width: 1; height: 6 }
            GKButton {
                objectName: "feedbackDone"
                anchors.horizontalCenter: parent.horizontalCenter
                kind: GK.Primary
                text: "Done"
                onClicked: sheet.close()
            }
        }
    }

    // Return sends (or closes the thank-you); Escape closes the sheet.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: sheet.visible
        onActivated: feedback.sent ? sheet.close() : feedback.send()
    }
}
