import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A triage card's two read buttons (PlenwickCardReadButtons): "Summarize" and
// "Read full", side by side. A press reports its read to the host, which opens,
// closes and loads it; the open one is drawn on. Where the labelled pair does
// not fit the width given, both show their icons only.
Item {
    id: root

    // The host's open read, a CardReads value.
    property int open: CardReads.None
    // Labels while the labelled pair fits (or no width is given).
    readonly property bool labels: width <= 0 || width >= measure.implicitWidth

    signal toggle(int read)

    implicitWidth: labels ? measure.implicitWidth : row.implicitWidth
    implicitHeight: row.implicitHeight

    readonly property var reads: [
        { read: CardReads.Summary, name: "summary", icon: "sparkles", label: "Summarize", closedHelp: "Summarize this", openHelp: "Hide the summary" },
        { read: CardReads.Full, name: "full", icon: "book-open", label: "Read full", closedHelp: "Read the whole conversation", openHelp: "Hide the conversation" }
    ]

    component ReadFace: GKScaleStyle {
        id: face
        property var entry
        property bool labelled: true
        readonly property bool on: root.open === entry.read
        readonly property string help: on ? entry.openHelp : entry.closedHelp
        pressScale: 0.96
        focusRadius: 7
        text: entry.label
        implicitWidth: Math.max(labelled ? 0 : 24, faceRow.implicitWidth + (labelled ? 12 : 0))
        implicitHeight: Math.max(26, faceRow.implicitHeight)
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.delay: 700
        QQC2.ToolTip.text: help
        Accessible.name: entry.label
        Accessible.description: help
        Accessible.selected: on
        onClicked: root.toggle(entry.read)
        contentItem: Item {
            implicitWidth: faceRow.implicitWidth + (face.labelled ? 12 : 0)
            implicitHeight: 26
            Rectangle {
                anchors.fill: parent
                radius: 7
                antialiasing: true
                color: face.on ? V8.lineSoft : face.hovering ? V8.hover : "transparent"
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
            Row {
                id: faceRow
                anchors.centerIn: parent
                spacing: 4
                readonly property color ink: face.on ? V8.ink : face.hovering ? V8.ink2 : V8.ink3
                LucideIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: face.entry.icon
                    size: 11
                    color: faceRow.ink
                }
                Text {
                    visible: face.labelled
                    anchors.verticalCenter: parent.verticalCenter
                    text: face.entry.label
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: faceRow.ink
                    maximumLineCount: 1
                }
            }
        }
    }

    // The labelled pair, only measured.
    Row {
        id: measure
        visible: false
        Repeater {
            model: root.reads
            ReadFace { required property var modelData; entry: modelData; labelled: true }
        }
    }

    Row {
        id: row
        Repeater {
            model: root.reads
            ReadFace {
                required property var modelData
                objectName: "read." + modelData.name
                entry: modelData
                labelled: root.labels
            }
        }
    }
}
