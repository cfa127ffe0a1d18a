import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Shapes
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One assistant action in a reply's card (ActionRow): a round glyph whose
// symbol and colours follow the action's state, its summary (struck through
// once skipped or undone), a second line that says where it stands or links to
// what was made, and exactly the controls that fit: stop a step about to run,
// confirm the calendar, skip or accept a proposal, dismiss or retry a failure
// here, connect Slack when a reply cannot go anywhere without it, undo what
// this machine did. Below it the calendar pick and the Slack
// draft. When the action turns done the glyph's ring draws itself around it.
Column {
    id: root

    property string actionId
    // How far the confirmation ring is drawn, and how visible it is.
    property real drawn: 0
    property real ringOpacity: 0
    // Degrees the undo arrow is turned; each press turns it half a turn back.
    property real undoSpin: 0
    readonly property alias model: row

    spacing: 0

    ActionRowModel {
        id: row
        store: Store
        actionId: root.actionId
        onCompleted: {
            Haptics.perform("alignment")
            if (Motion.reduceMotion) return
            root.drawn = 0
            root.ringOpacity = 1
            drawRing.run(1, PK.easeOut(0.28))
            fadeRing.run(0, PK.easeOut(0.3), 340)
        }
    }
    CurveAnimation { id: drawRing; target: root; propertyName: "drawn" }
    CurveAnimation { id: fadeRing; target: root; propertyName: "ringOpacity" }
    CurveAnimation { id: spin; target: root; propertyName: "undoSpin"; epsilon: Motion.epsilonPixels }

    readonly property color discColor: row.tone === ActionTone.Accent ? V8.accentSoft
                                     : row.tone === ActionTone.Failed ? Theme.withOpacity(V8.danger, 0.12) : V8.lineSoft
    readonly property color symbolColor: row.tone === ActionTone.Accent ? V8.accent
                                       : row.tone === ActionTone.Done ? V8.ink2
                                       : row.tone === ActionTone.Failed ? V8.danger : V8.ink3

    // The line.
    Item {
        id: header
        objectName: "actionHeader"
        width: root.width
        // Buttons that name whom they reach can be long: past a share of the width they
        // go under the words, which would otherwise be squeezed out of sight.
        readonly property bool controlsBelow: trailing.implicitWidth > width * 0.42
        readonly property real lineHeight: Math.max(24, texts.implicitHeight)
        implicitHeight: lineHeight + 22 + (controlsBelow ? trailing.implicitHeight + 8 : 0)

        Item {
            id: glyph
            x: 14
            y: header.controlsBelow ? 11 + (header.lineHeight - height) / 2 : (header.height - height) / 2
            width: 24
            height: 24

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: root.discColor
                antialiasing: true
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Item {
                id: symbol
                anchors.centerIn: parent
                width: 12
                height: 12
                LucideIcon {
                    objectName: "actionIcon"
                    anchors.centerIn: parent
                    visible: row.icon !== ""
                    name: row.icon !== "" ? row.icon : "check"
                    size: 11
                    color: root.symbolColor
                }
                Text {
                    anchors.centerIn: parent
                    visible: row.icon === ""
                    text: "!"
                    textFormat: Text.PlainText
                    font: Fonts.ui(11, Font.Bold)
                    color: root.symbolColor
                }
                // A bounce each time the action turns live or stops being live.
                SequentialAnimation on scale {
                    id: bounce
                    running: false
                    NumberAnimation { to: 1.3; duration: 115; easing.type: Easing.OutQuad }
                    NumberAnimation { to: 1; duration: 190; easing.type: Easing.OutBack }
                }
            }
            Connections {
                target: row
                property bool wasLive: row.isLive
                function onChanged() {
                    if (row.isLive !== wasLive && !Motion.reduceMotion) bounce.restart()
                    wasLive = row.isLive
                }
            }
            // The ring that draws itself clockwise from the top when the action is done.
            Shape {
                objectName: "actionRing"
                anchors.centerIn: parent
                width: 30
                height: 30
                opacity: root.ringOpacity
                visible: root.ringOpacity > 0.001
                layer.enabled: visible
                layer.samples: 4
                ShapePath {
                    strokeColor: V8.accent
                    strokeWidth: 1.5
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 15
                        centerY: 15
                        radiusX: 14.25
                        radiusY: 14.25
                        startAngle: -90
                        sweepAngle: 360 * root.drawn
                    }
                }
            }
        }

        Column {
            id: texts
            x: glyph.x + 24 + 10
            y: header.controlsBelow ? 11 + (header.lineHeight - height) / 2 : (header.height - height) / 2
            width: header.controlsBelow ? header.width - x - 14 : trailing.x - x - 4
            spacing: 2

            Text {
                objectName: "actionTitle"
                width: parent.width
                text: row.summary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: { const f = Fonts.ui(13, Font.Medium); f.strikeout = row.struck; return f }
                color: row.struck ? Theme.ink3 : Theme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                id: linkLine
                objectName: "actionLink"
                visible: row.line === ActionLine.Link
                text: row.subline
                textFormat: Text.PlainText
                font: Fonts.ui(11, Font.Medium)
                color: GK.goldText
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: ChatText.open(row.link) }
            }
            Text {
                objectName: "actionSubline"
                visible: row.line === ActionLine.Text || row.line === ActionLine.Error
                width: parent.width
                text: row.subline
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: row.line === ActionLine.Error ? GK.negative : Theme.ink3
                wrapMode: Text.Wrap
                // Under the buttons' own line there is room for every guest it names.
                maximumLineCount: header.controlsBelow ? 4 : 2
                elide: Text.ElideRight
            }
        }

        // The controls at the end of the line.
        Row {
            id: trailing
            objectName: "actionControls"
            x: header.width - 14 - width
            y: header.controlsBelow ? 11 + header.lineHeight + 8 : (header.height - height) / 2
            spacing: row.controls === ActionControls.Waiting ? 6 : 2

            PulseDots {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.controls === ActionControls.Waiting
                active: visible
                color: Theme.ink3
                dot: 4
                period: 1.05
            }
            KitButton {
                id: cancelButton
                objectName: "actionCancel"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.controls === ActionControls.Waiting && row.showsCancel
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: "Cancel"
                QQC2.ToolTip.text: "Cancel this step"
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                contentItem: Item {
                    LucideIcon { anchors.centerIn: parent; name: "x"; size: 11; color: Theme.ink3 }
                }
                onClicked: row.cancel()
            }
            PlenwickCapsuleStyle {
                id: skipButton
                objectName: "actionSkip"
                visible: row.controls === ActionControls.ConfirmCalendar || row.controls === ActionControls.Proposal
                kind: "text"
                size: "sm"
                tint: Theme.ink3
                text: "Skip"
                enabled: row.buttonsEnabled
                onClicked: row.skip()
            }
            PlenwickCapsuleStyle {
                objectName: "actionAdd"
                visible: row.controls === ActionControls.ConfirmCalendar
                kind: "solid"
                size: "sm"
                tint: GK.goldText
                text: "Add"
                onClicked: row.confirm()
            }
            PlenwickCapsuleStyle {
                objectName: "actionAccept"
                visible: row.controls === ActionControls.Proposal && row.acceptOffered
                // Never wider than the card leaves it beside Skip.
                width: Math.min(implicitWidth, Math.max(60, header.width - 28 - skipButton.width - trailing.spacing))
                kind: "solid"
                size: "sm"
                tint: GK.goldText
                text: row.acceptLabel
                enabled: row.buttonsEnabled
                onClicked: row.accept()
            }
            PlenwickCapsuleStyle {
                objectName: "actionConnect"
                visible: row.connectLabel !== ""
                kind: "solid"
                size: "sm"
                tint: GK.goldText
                text: row.connectLabel
                enabled: !Store.isSigningIn
                onClicked: row.connectTool()
            }
            PlenwickCapsuleStyle {
                objectName: "actionDismiss"
                visible: row.controls === ActionControls.Failed
                kind: "text"
                size: "sm"
                tint: Theme.ink3
                text: "Dismiss"
                enabled: row.buttonsEnabled
                onClicked: row.dismiss()
            }
            PlenwickCapsuleStyle {
                objectName: "actionRetry"
                visible: row.controls === ActionControls.Failed
                kind: "text"
                size: "sm"
                tint: GK.goldText
                text: "Retry"
                enabled: row.buttonsEnabled
                onClicked: row.retry()
            }
            // Undo: its arrow turns half a turn back on every press.
            KitButton {
                id: undoButton
                objectName: "actionUndo"
                visible: row.controls === ActionControls.Undo
                enabled: row.undoEnabled
                text: "Undo"
                opacity: enabled ? 1 : 0.4
                implicitWidth: undoRow.implicitWidth + 16
                implicitHeight: 24
                PressScale {
                    target: undoButton.contentItem
                    pressed: undoButton.pressing
                    pressedScale: 0.96
                    pressCurve: GK.press
                    releaseCurve: GK.press
                }
                contentItem: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: undoButton.pressing ? GK.pressFill : undoButton.hovering ? GK.hoverFill : "transparent"
                        antialiasing: true
                    }
                    Row {
                        id: undoRow
                        anchors.centerIn: parent
                        spacing: 3
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "undo-2"
                            size: 10
                            color: V8.ink2
                            rotation: root.undoSpin
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Undo"
                            textFormat: Text.PlainText
                            font: Fonts.ui(11.5, Font.DemiBold)
                            color: V8.ink2
                        }
                    }
                }
                onClicked: {
                    if (Motion.reduceMotion) root.undoSpin -= 180
                    else spin.run(root.undoSpin - 180, PK.easeOut(0.24))
                    row.undo()
                }
            }
        }
    }

    // The calendar it goes on.
    Item {
        width: root.width
        height: pickLoader.item ? pickLoader.item.implicitHeight + 10 : 0
        visible: row.showsPicker
        Loader {
            id: pickLoader
            x: 46
            width: root.width - 46 - 12
            active: row.showsPicker
            sourceComponent: PlenwickCalendarPick { actionId: root.actionId }
        }
    }

    // The Slack reply's draft.
    Item {
        width: root.width
        height: draftLoader.item ? draftLoader.item.implicitHeight + 12 : 0
        visible: row.showsSlackDraft
        Loader {
            id: draftLoader
            x: 46
            width: root.width - 46 - 12
            active: row.showsSlackDraft
            sourceComponent: SlackDraft { actionId: root.actionId }
        }
    }
}
