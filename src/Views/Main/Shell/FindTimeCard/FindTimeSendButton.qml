import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The find-time card's send button (FindTimeSendButton): a dark capsule with
// its label and a return cap; "Sending…" with a spinner while the event is
// made; then a check that draws itself beside "Sent" while a ring and sparks
// burst out. It keeps the width of its idle label throughout.
GKScaleStyle {
    id: button

    property string label
    // FindTimeSend.Idle, .Sending or .Sent.
    property int sending: FindTimeSend.Idle
    property real tick: 0
    property real burst: 0

    objectName: "findTimeSend"
    pressScale: 0.94
    focusRadius: 18
    enabled: sending === FindTimeSend.Idle
    Accessible.name: label

    onSendingChanged: {
        if (sending !== FindTimeSend.Sent) return
        tickMotion.run(1, PK.easeOut(0.32), 50)
        burstMotion.run(1, PK.easeOut(0.6))
    }
    CurveAnimation { id: tickMotion; target: button; propertyName: "tick"; epsilon: Motion.epsilonScale }
    CurveAnimation { id: burstMotion; target: button; propertyName: "burst"; epsilon: Motion.epsilonScale }

    contentItem: GoldPill {
        implicitWidth: idle.implicitWidth + 24
        implicitHeight: 36
        Row {
            id: idle
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            opacity: button.sending === FindTimeSend.Idle ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.DemiBold)
                color: V8.onButton
            }
            ReturnCap { anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: opacity > 0
            opacity: button.sending === FindTimeSend.Sending ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            InkSpinner {
                anchors.verticalCenter: parent.verticalCenter
                color: GK.goldInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Sending\u2026"
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.DemiBold)
                color: V8.onButton
            }
        }
        Row {
            id: sent
            objectName: "findTimeSent"
            anchors.centerIn: parent
            spacing: 7
            visible: opacity > 0
            opacity: button.sending === FindTimeSend.Sent ? 1 : 0
            scale: Motion.reduceMotion ? 1 : 0.8 + 0.2 * opacity
            Behavior on opacity { NumberAnimation { duration: 200 } }
            CheckShape {
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                trim: button.tick
                color: GK.goldInk
                lineWidth: 2.2
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Sent"
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.DemiBold)
                color: V8.onButton
            }
        }
        SparkBurst {
            anchors.centerIn: parent
            visible: button.sending === FindTimeSend.Sent
            progress: button.burst
        }
    }
}
