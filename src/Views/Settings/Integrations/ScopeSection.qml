import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A block of chips that choose what syncs: a header with the attention dot, the
// title, the live count, busy dots while loading and All / None; the help line
// when there is no title; then the chips wrapping onto lines, or a text in their
// place while there are none. A hairline closes it.
Item {
    id: root

    property string title
    property string help
    // From the card model: hasCount, countText, noneSelected, loading, emptyText,
    // allOn, noneOn, attention, chips.
    property var section: ({})
    default property alias chips: flow.data
    signal selectAll()
    signal selectNone()

    readonly property bool hasCount: section.hasCount === true
    readonly property int selected: section.selected ?? 0
    property int rollDirection: 1
    property int countedBefore: 0
    Component.onCompleted: countedBefore = selected
    onSelectedChanged: {
        rollDirection = selected >= countedBefore ? 1 : -1
        countedBefore = selected
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + 22

    Column {
        id: column
        y: 11
        width: root.width
        spacing: 10

        Item {
            width: root.width
            height: Math.max(18, headRow.implicitHeight, bulk.implicitHeight)
            Row {
                id: headRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "attentionDot"
                    visible: opacity > 0
                    opacity: root.section.attention === true ? 1 : 0
                    width: 6
                    height: 6
                    radius: 3
                    color: V8.accent
                    anchors.verticalCenter: parent.verticalCenter
                    Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                }
                Text {
                    visible: root.title !== ""
                    text: root.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(14)
                    color: V8.ink
                    anchors.verticalCenter: parent.verticalCenter
                }
                // The digits roll to a new count: up as it grows, down as it shrinks.
                RollingDigits {
                    objectName: "scopeCount"
                    visible: root.hasCount
                    text: root.section.countText ?? ""
                    equalDigits: true
                    direction: root.rollDirection
                    font: Fonts.ui(12)
                    color: root.section.noneSelected === true ? V8.accent : V8.ink3
                    anchors.verticalCenter: parent.verticalCenter
                }
                PulseDots {
                    visible: root.section.loading === true
                    active: visible
                    color: V8.ink3
                    dot: 3
                    period: 1.05
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Row {
                id: bulk
                visible: root.hasCount
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                SettingsButtonStyle {
                    objectName: "selectAll"
                    kind: "link"
                    text: "All"
                    enabled: root.section.allOn !== true
                    onClicked: root.selectAll()
                }
                SettingsButtonStyle {
                    objectName: "selectNone"
                    kind: "link"
                    text: "None"
                    enabled: root.section.noneOn !== true
                    onClicked: root.selectNone()
                }
            }
        }

        Text {
            visible: root.title === ""
            width: root.width
            text: root.help
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
            wrapMode: Text.WordWrap
        }

        Text {
            objectName: "scopeEmpty"
            visible: !root.hasCount
            width: root.width
            text: root.section.emptyText ?? ""
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
            wrapMode: Text.WordWrap
        }

        FlowLayout {
            id: flow
            objectName: "scopeChips"
            visible: root.hasCount
            width: root.width
            height: visible ? implicitHeight : 0
            spacing: 6
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: V8.lineSoft
    }
}
