import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Controls.Basic as Basic
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Today page: the date, the greeting and the day in one sentence over
// today's schedule, at a fixed left margin and at most 840 points wide, with
// a New button in the top-right corner that stays while the page scrolls.
// Empty parts of the page move the window.
Item {
    id: page
    objectName: "todayPage"

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: today

    TodayModel {
        id: today
        objectName: "todayModel"
        store: Store
    }

    Flickable {
        id: scroller
        objectName: "todayScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, stack.height + 64 + 40)
        interactive: stack.height + 64 + 40 > height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }

        WindowDragArea {
            width: scroller.contentWidth
            height: scroller.contentHeight
        }

        Column {
            id: stack
            x: 72
            y: 64
            width: Math.max(0, Math.min(840, scroller.width - 72 - 64))
            spacing: 44

            TodayGreeting {
                width: parent.width
                model: today
            }
            TodaySchedule {
                width: parent.width
                model: today
            }
        }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        // Clear of the window's menu button, and of the button that brings a folded side panel back.
        anchors.rightMargin: page.shell.panelOpen ? 44 : 84
        spacing: 8
        TodayNewButton {
            objectName: "todayNewButton"
            onClicked: page.shell.openNew("event")
        }
    }

    component TodayNewButton: GKScaleStyle {
        id: newButton
        text: "New"
        pressScale: 0.97
        focusRadius: 8
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.delay: 600
        QQC2.ToolTip.text: KeyGlyphs.hint("New event, task or note", "\u2318N")
        contentItem: Rectangle {
            implicitWidth: label.implicitWidth + 10 + 12
            implicitHeight: 30
            radius: 8
            color: newButton.hovering ? V8.hover : "transparent"
            border.width: 1
            border.color: V8.line
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
            Row {
                id: label
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                LucideIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 14
                    color: V8.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "New"
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: V8.ink
                }
            }
        }
    }
}
