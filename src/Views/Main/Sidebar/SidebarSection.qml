import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A collapsible section header of the calendars list: the title in small
// upper-case letters with a chevron that points down while the section is open,
// and the section's controls at the trailing end (its children), which can
// follow `hovering`. A click on the title folds or unfolds it (`toggled`).
Item {
    id: section

    property string title
    property bool collapsed: false
    readonly property bool hovering: hover.hovered
    default property alias trailing: trailingRow.data

    signal toggled()

    implicitHeight: 14 + Math.max(toggle.implicitHeight, trailingRow.implicitHeight) + 6

    HoverHandler { id: hover }

    KitButton {
        id: toggle
        objectName: "sectionToggle"
        x: 10
        y: 14
        implicitWidth: label.implicitWidth + 6 + 10
        implicitHeight: Math.max(label.implicitHeight, 12)
        Accessible.name: (section.collapsed ? "Show " : "Hide ") + section.title
        onClicked: section.toggled()

        contentItem: Item {
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: section.title
                textFormat: Text.PlainText
                font.family: Fonts.ui(10, Font.Normal, Fonts.Monospaced).family
                font.pixelSize: Fonts.pixelSize(Fonts.ui(10, Font.Normal, Fonts.Monospaced))
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 0.8
                color: Theme.ink3
            }
            LucideIcon {
                x: label.implicitWidth + 6
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-right"
                size: 10
                color: Theme.ink3
                rotation: section.collapsed ? 0 : 90
                opacity: section.hovering || section.collapsed ? 1 : 0
                Behavior on rotation { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                Behavior on opacity { MotionEase { curve: GK.hover } }
            }
        }
    }

    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: toggle.verticalCenter
        spacing: 10
    }
}
