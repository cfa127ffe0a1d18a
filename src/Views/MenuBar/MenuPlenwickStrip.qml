import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's line: how many items need the user, a meeting to follow up,
// or all caught up. A click opens the main window's assistant panel (on the
// chat once it has asked for a recap); the context menu acts on the first item
// or the follow-up offer.
Item {
    id: strip
    objectName: "plenwickStrip"
    required property var model
    readonly property menuStrip texts: model.strip

    implicitHeight: line.implicitHeight + 22
    Accessible.role: Accessible.Button
    Accessible.name: texts.line

    property real hoverLevel: hover.hovered ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: V8.motion.hover } }

    Rectangle { anchors.fill: parent; color: V8.accentSoft }
    Rectangle { anchors.fill: parent; color: V8.accent; opacity: 0.05 * strip.hoverLevel }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: strip.primary()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: (point) => strip.popupMenu(point.position.x, point.position.y)
    }
    QQC2.ToolTip.visible: hover.hovered
    QQC2.ToolTip.text: texts.help
    QQC2.ToolTip.delay: 700

    function primary() {
        if (strip.texts.drafts) {
            strip.model.sendFollowUp()
            strip.model.openAssistant("chat")
        } else {
            strip.model.openAssistant("")
        }
    }

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: strip.width - 32
        spacing: 10
        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 13; color: V8.accent }
        RollingNumber {
            id: line
            objectName: "stripLine"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 23 - action.implicitWidth - 10
            elide: Text.ElideRight
            curve: V8.motion.glide
            text: strip.texts.line
            font: Fonts.ui(12, Font.Medium)
            color: V8.ink
        }
        Text {
            id: action
            objectName: "stripAction"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: strip.texts.action
            font: Fonts.ui(12, Font.DemiBold)
            color: GK.brightened(V8.accent, -0.08 * strip.hoverLevel)
        }
    }

    // Made the first time it is asked for.
    Loader {
        id: menuLoader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            KitMenu {
                objectName: "stripMenu"
                KitMenuItem { text: "Open Plenwick"; onTriggered: strip.model.openAssistant("") }
                KitMenuItem {
                    text: strip.texts.openLabel
                    visible: strip.texts.openLabel.length > 0
                    onTriggered: strip.model.openItemLink()
                }
                KitMenuItem { separator: true; visible: strip.texts.hasItem || strip.texts.hasFollowUp }
                KitMenuItem { text: "Skip for now"; visible: strip.texts.hasItem; onTriggered: strip.model.stripDismiss(false) }
                KitMenuItem {
                    text: "Ignore \u2014 don't bring this up again"
                    visible: strip.texts.hasItem
                    onTriggered: strip.model.stripDismiss(true)
                }
                KitMenuItem { text: "Not this one"; visible: !strip.texts.hasItem && strip.texts.hasFollowUp; onTriggered: strip.model.dismissFollowUp() }
            }
        }
    }
    function popupMenu(x, y) {
        menuLoader.active = true
        menuLoader.item.popup(x, y)
    }
}
