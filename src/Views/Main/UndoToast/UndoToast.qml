import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One undo toast: a ring that empties over the offer's lifetime, what happened,
// "Undo" (also Ctrl+Z when this toast claims it) and, unless the offer cannot
// be kept early, a close button that keeps the change. A newer offer in the
// same slot makes it fresh again: the ring restarts and the arrow straightens.
Item {
    id: toast
    objectName: "undoToast"

    required property string slot
    required property string offerId
    required property string message
    required property real lifetime
    required property bool claimsShortcut
    required property bool dismissable
    required property bool undone
    // Runs the slot's undo once; true when it ran.
    property var undoAction: null
    property var dismissAction: null

    property bool spin: false
    readonly property color ink: V8.onButton
    readonly property alias monitor: keyMonitor

    implicitWidth: row.implicitWidth + 16 + 6
    implicitHeight: row.implicitHeight + 12
    Accessible.role: Accessible.Grouping
    Accessible.name: message

    onOfferIdChanged: spin = false

    function performUndo() {
        if (toast.undoAction && toast.undoAction(toast.slot) && !Motion.reduceMotion)
            toast.spin = true
    }

    UndoShortcutMonitor {
        id: keyMonitor
        active: toast.claimsShortcut && !toast.undone
        offerId: toast.offerId
        onTriggered: toast.performUndo()
    }

    ToastGlass {}

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        // Keyed by the offer: a new one starts a full ring.
        Repeater {
            model: [toast.offerId]
            CountdownRing {
                anchors.verticalCenter: parent.verticalCenter
                duration: toast.lifetime
                size: 16
                lineWidth: 2
                color: toast.ink
                track: Theme.withOpacity(toast.ink, 0.18)
            }
        }
        Text {
            id: messageText
            objectName: "undoToastMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 320)
            text: toast.message
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Fonts.ui(13, Font.Medium)
            color: toast.ink
        }
        UndoCapsuleButton {
            objectName: "undoToastUndo"
            anchors.verticalCenter: parent.verticalCenter
            spin: toast.spin
            ink: toast.ink
            Accessible.name: "Undo: " + toast.message
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 700
            QQC2.ToolTip.text: KeyGlyphs.hint("Undo", "\u2318Z")
            onClicked: toast.performUndo()
        }
        KitButton {
            id: closeButton
            objectName: "undoToastDismiss"
            visible: toast.dismissable
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 22
            implicitHeight: 22
            text: "Dismiss"
            containmentMask: RoundedMask { target: closeButton; radius: 11 }
            PressScale { target: closeButton; pressed: closeButton.pressing; pressedScale: 0.97 }
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 700
            QQC2.ToolTip.text: "Keep it"
            onClicked: if (toast.dismissAction) toast.dismissAction(toast.slot)
            contentItem: Item {
                LucideIcon {
                    anchors.centerIn: parent
                    name: "x"
                    size: 11
                    color: Theme.withOpacity(toast.ink, 0.6)
                }
            }
            focusRadius: 11
        }
    }
}
