import QtQuick
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Views

// The footer of a first-run screen (OBFooterBar), 72 tall: the left slot, then
// the primary button at the right edge (28 in from either side); behind them
// the key hints, shortcuts without a look. A disabled footer (a screen on its
// way out) takes no keys.
Item {
    id: root

    property OBFooterLeft leftSlot: null
    property OBFooterPrimary primary: null
    property var hints: []
    // The screen answers Escape itself; the Back button then leaves it alone.
    property bool escapeTaken: false

    readonly property int leftKind: leftSlot ? leftSlot.kind : OBFooterLeft.None
    readonly property bool primaryLive: primary !== null && primary.enabled && !primary.busy

    implicitHeight: 72
    height: 72

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        spacing: 0

        OBTextButton {
            objectName: "footerLeft"
            visible: root.leftKind !== OBFooterLeft.None
            text: root.leftKind === OBFooterLeft.Back ? qsTr("Back") : (root.leftSlot ? root.leftSlot.title : "")
            size: 13
            onClicked: if (root.leftSlot && root.leftSlot.action) root.leftSlot.action()
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 16
        }
        OBPrimaryStyle {
            objectName: "footerPrimary"
            visible: root.primary !== null
            text: root.primary ? root.primary.title : ""
            Accessible.name: text
            enabled: root.primaryLive
            busy: root.primary ? root.primary.busy : false
            styleHeight: 40
            arrow: true
            onClicked: if (root.primaryLive && root.primary.action) root.primary.action()
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.enabled && root.primaryLive && root.primary.isDefault
        onActivated: root.primary.action()
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.enabled && root.leftKind === OBFooterLeft.Back && !root.escapeTaken
        onActivated: if (root.leftSlot.action) root.leftSlot.action()
    }

    // The hints: shortcuts only, in a frame of no size that draws nothing.
    Item {
        width: 0
        height: 0
        opacity: 0
        Accessible.ignored: true
        Repeater {
            model: root.hints
            Item {
                id: hint
                required property var modelData
                Shortcut {
                    sequence: hint.modelData.shortcut
                    enabled: root.enabled && hint.modelData.enabled && hint.modelData.shortcut !== ""
                             && typeof hint.modelData.action === "function"
                    onActivated: hint.modelData.action()
                }
            }
        }
    }
}
