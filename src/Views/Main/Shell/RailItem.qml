import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One entry of the icon rail: a glyph in a 40-point square and, while the rail
// is open, its title and an optional count. A collapsed entry with a count shows
// a dot on the glyph instead. The rail draws the selection tile of its page
// entries (`tiled`); an entry without the tile shows only a hover fill.
GKScaleStyle {
    id: item

    // A Lucide icon name ("sun"); the name "plenwick" draws the assistant's glyph.
    property string iconName
    property string title
    // A key combination for the tooltip only, in glyphs ("⌘K").
    property string shortcut: ""
    // The badge; 0 shows none.
    property int count: 0
    // The badge is drawn in the accent colour and medium weight.
    property bool countIsSignal: false
    property bool open: true
    property bool selected: false
    // The glyph stays subdued even under the pointer.
    property bool quiet: false
    // The rail's selection tile sits behind this entry while it is selected.
    property bool tiled: false

    readonly property color tint: selected ? V8.ink : quiet ? V8.ink3 : hovering ? V8.ink : V8.ink2

    pressScale: 0.94
    focusRadius: 10
    implicitWidth: open ? 172 : 40
    implicitHeight: 40
    text: title
    containmentMask: RoundedMask { target: item; radius: 10 }
    Accessible.name: title
    Accessible.selected: selected

    // A click (or a new title, as when the rail opens) closes the tip, or keeps a
    // pending one from coming up with the old text; it comes back on the next hover.
    HoverTipGate {
        id: tipGate
        hovered: item.hovering
        busy: item.pressing
    }
    onTitleChanged: tipGate.pressed()
    readonly property alias showsHelp: tipGate.shows

    QQC2.ToolTip.visible: tipGate.shows
    QQC2.ToolTip.text: KeyGlyphs.hint(title, shortcut)
    QQC2.ToolTip.delay: 700

    // The hover fill, unless the rail's tile is behind the entry.
    Rectangle {
        anchors.fill: parent
        z: -1
        radius: 10
        color: V8.hover
        opacity: item.hovering && !(item.selected && item.tiled) ? 0.7 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: V8.motion.hover } }
    }

    contentItem: Item {
        clip: false

        Item {
            id: glyphArea
            width: 40
            height: 40

            LucideIcon {
                anchors.centerIn: parent
                name: item.iconName
                size: 18
                color: item.tint
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }

            // The collapsed badge: a dot ringed in the rail's colour on the glyph's upper right.
            Rectangle {
                readonly property bool shown: !item.open && item.count > 0
                x: parent.width - 9 - width + 1.5
                y: 10 - 1.5
                width: 9
                height: 9
                radius: 4.5
                color: V8.side
                antialiasing: true
                scale: shown ? 1 : 0.2
                opacity: shown ? 1 : 0
                visible: opacity > 0
                Behavior on scale { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }
                Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }

                Rectangle {
                    anchors.centerIn: parent
                    width: 6
                    height: 6
                    radius: 3
                    color: item.countIsSignal ? V8.accent : V8.ink3
                    antialiasing: true
                }
            }
        }

        Text {
            id: label
            x: glyphArea.width + 12 + (item.open ? 0 : -6)
            anchors.verticalCenter: parent.verticalCenter
            text: item.title
            textFormat: Text.PlainText
            font: Fonts.ui(13, Font.Medium)
            color: item.selected ? V8.ink : V8.ink2
            opacity: item.open ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { MotionEase { curve: Motion.fade } }
            Behavior on x { MotionEase { curve: Motion.fade } }
        }

        RollingNumber {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: item.count > 0 ? String(item.count) : ""
            font: Fonts.ui(12, item.countIsSignal ? Font.Medium : Font.Normal, Fonts.Monospaced)
            color: item.countIsSignal ? V8.accent : V8.ink3
            curve: V8.motion.snap
            opacity: item.open && item.count > 0 ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { MotionEase { curve: Motion.fade } }
        }
    }
}
