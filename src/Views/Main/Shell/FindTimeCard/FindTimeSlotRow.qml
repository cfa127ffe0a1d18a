import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One suggested time under the timeline (FindTimeSlotRow): a radio mark, the
// slot's label with "Best" on the server's pick, why it suits, and its number.
GKScaleStyle {
    id: row

    required property findTimeSlotLine slot
    property bool selected: slot.selected

    objectName: "slotRow" + slot.index
    pressScale: 0.985
    focusRadius: 12
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected
    Accessible.name: slot.label

    property real lit: selected ? 1 : 0
    Behavior on lit { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
    property real hoverLevel: hovering ? 1 : 0
    Behavior on hoverLevel { MotionEase { curve: GK.hover } }

    contentItem: Item {
        implicitWidth: 600
        implicitHeight: Math.max(46, texts.implicitHeight + 12)

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: row.selected ? PaletteTokens.highlightFill : Theme.withOpacity(GK.hoverFill, row.hoverLevel)
            antialiasing: true
        }
        Rectangle {
            anchors.fill: parent
            visible: row.selected
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: PaletteTokens.highlightEdge
            antialiasing: true
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            visible: row.selected
            radius: 11
            color: "transparent"
            border.width: 1
            border.color: Theme.withOpacity(GK.gold, 0.4)
            antialiasing: true
        }

        Item {
            id: radio
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: 1.5
                border.color: row.selected ? GK.goldText : PaletteTokens.divider
                antialiasing: true
            }
            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: GK.goldText
                scale: 0.2 + 0.8 * row.lit
                opacity: row.lit
                antialiasing: true
            }
        }
        Column {
            id: texts
            x: radio.x + radio.width + 12
            width: parent.width - x - hint.width - 10 - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.slot.label
                    textFormat: Text.PlainText
                    font: Fonts.ui(13.5, Font.DemiBold)
                    color: Theme.ink
                    maximumLineCount: 1
                }
                Rectangle {
                    visible: row.slot.best
                    anchors.verticalCenter: parent.verticalCenter
                    width: bestText.implicitWidth + 12
                    height: bestText.implicitHeight + 2
                    radius: 5
                    color: GK.goldWash
                    Text {
                        id: bestText
                        anchors.centerIn: parent
                        text: "Best"
                        textFormat: Text.PlainText
                        font: Fonts.ui(10, Font.DemiBold)
                        color: GK.goldText
                    }
                }
            }
            Text {
                visible: row.slot.reason !== ""
                width: parent.width
                text: row.slot.reason
                textFormat: Text.PlainText
                font: Fonts.ui(11.5)
                color: Theme.ink3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: hint
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: row.slot.hint
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
            color: Theme.ink3
        }
    }
}
