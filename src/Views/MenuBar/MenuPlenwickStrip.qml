import QtQuick
import QtQuick.Controls
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's line: what needs the user, a meeting to follow up, or all done.
Rectangle {
    id: strip
    required property var model
    readonly property var texts: model.strip
    signal openPanel(string tab)

    implicitHeight: line.implicitHeight + 22
    color: hover.hovered ? Qt.tint(V8.accentSoft, Qt.rgba(V8.accent.r, V8.accent.g, V8.accent.b, 0.05)) : V8.accentSoft
    Accessible.role: Accessible.Button
    Accessible.name: texts.line

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler {
        onTapped: {
            if (strip.texts.drafts) {
                strip.model.sendFollowUp()
                strip.openPanel("chat")
            } else {
                strip.openPanel("")
            }
        }
    }
    TapHandler { acceptedButtons: Qt.RightButton; onTapped: menu.popup() }
    ToolTip.visible: hover.hovered
    ToolTip.text: texts.help
    ToolTip.delay: 600

    Row {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: strip.width - 32
        spacing: 10
        LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "sparkles"; size: 13; color: V8.accent }
        Text {
            id: line
            objectName: "stripLine"
            width: parent.width - 23 - action.implicitWidth - 10
            textFormat: Text.PlainText
            text: strip.texts.line
            elide: Text.ElideRight
            font: Fonts.ui(12, Font.Medium)
            color: V8.ink
        }
        Text {
            id: action
            objectName: "stripAction"
            text: strip.texts.action
            font: Fonts.ui(12, Font.DemiBold)
            color: V8.accent
        }
    }

    Menu {
        id: menu
        MenuItem { text: "Open Plenwick"; onTriggered: strip.openPanel("") }
        MenuItem {
            text: strip.texts.openLabel
            visible: strip.texts.openLabel.length > 0
            height: visible ? implicitHeight : 0
            onTriggered: strip.model.openItemLink()
        }
        MenuSeparator { visible: strip.texts.hasItem || strip.texts.hasFollowUp; height: visible ? implicitHeight : 0 }
        MenuItem { text: "Skip for now"; visible: strip.texts.hasItem; height: visible ? implicitHeight : 0; onTriggered: strip.model.stripDismiss(false) }
        MenuItem { text: "Ignore \u2014 don't bring this up again"; visible: strip.texts.hasItem; height: visible ? implicitHeight : 0; onTriggered: strip.model.stripDismiss(true) }
        MenuItem { text: "Not this one"; visible: !strip.texts.hasItem && strip.texts.hasFollowUp; height: visible ? implicitHeight : 0; onTriggered: strip.model.dismissFollowUp() }
    }
}
