import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The settings sidebar: the sections in four titled groups, one tile that
// slides to the selected row, a faint tile under the row the pointer is on,
// and badges on the rows that need the user. A click reports the row's
// section through `picked`.
Rectangle {
    id: root

    required property SettingsNavModel model
    // The row drawn as selected.
    property string selection
    signal picked(string id)

    // Headers and rows in one list, so the tile and the rows share one column.
    readonly property var entries: {
        const list = []
        for (const group of model.groups) {
            list.push({ header: true, title: group.title, first: list.length === 0 })
            for (const row of group.rows) list.push({ header: false, id: row.id, title: row.title, icon: row.icon })
        }
        return list
    }
    property Item selectedRow: null

    implicitWidth: 220
    width: 220
    color: V8.side

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: V8.line
    }

    // The selection tile, behind the rows, moving from row to row.
    Rectangle {
        id: tile
        objectName: "navTile"
        visible: root.selectedRow !== null
        x: column.x
        y: column.y + (root.selectedRow ? root.selectedRow.parent.y : 0)
        width: column.width
        height: 30
        radius: 7
        color: V8.hover
        antialiasing: true
        property bool placed: false
        Behavior on y { enabled: tile.placed && !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }
        onVisibleChanged: Qt.callLater(() => tile.placed = tile.visible)
        Component.onCompleted: Qt.callLater(() => tile.placed = tile.visible)
    }

    Column {
        id: column
        x: 10
        y: 14
        width: parent.width - 20
        spacing: 1

        Item { width: 1; height: 34 }

        Repeater {
            model: root.entries
            delegate: Loader {
                required property var modelData
                width: column.width
                sourceComponent: modelData.header ? headerEntry : rowEntry
                onLoaded: item.entry = modelData
            }
        }
    }


    Component {
        id: headerEntry
        Text {
            property var entry: ({})
            leftPadding: 10
            rightPadding: 10
            topPadding: entry.first ? 0 : 14
            bottomPadding: 6
            text: entry.title ?? ""
            textFormat: Text.PlainText
            font.family: Fonts.ui(11, Font.Medium).family
            font.pixelSize: Fonts.pixelSize(Fonts.ui(11))
            font.weight: Font.Medium
            font.letterSpacing: 0.3
            color: V8.ink3
        }
    }

    Component {
        id: rowEntry
        KitButton {
            id: row
            property var entry: ({})
            readonly property bool on: entry.id === root.selection
            readonly property var badge: root.model.badges[entry.id]

            objectName: "navRow_" + (entry.id ?? "")
            text: entry.title ?? ""
            opacity: 1
            implicitHeight: 30
            focusPolicy: Qt.TabFocus
            Accessible.selected: on
            onClicked: root.picked(entry.id)
            onOnChanged: if (on) root.selectedRow = row
            Component.onCompleted: if (on) root.selectedRow = row

            background: Rectangle {
                radius: 7
                color: V8.hover
                opacity: !row.on && row.hovering ? 0.55 : 0
                Behavior on opacity { NumberAnimation { duration: V8.motion.hover.duration } }
            }
            contentItem: Item {
                LucideIcon {
                    id: glyph
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.entry.icon ?? "settings"
                    size: 15
                    color: row.on ? V8.ink : V8.ink2
                }
                Text {
                    x: glyph.x + glyph.width + 10
                    width: badgeBox.x - x - 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.text
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: row.on ? V8.ink : V8.ink2
                    elide: Text.ElideRight
                }
                Item {
                    id: badgeBox
                    objectName: "badge"
                    x: parent.width - 10 - width
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.badge !== undefined
                    width: !visible ? 0 : row.badge.kind === SettingsBadge.Dot ? 6 : Math.max(18, count.implicitWidth + 10)
                    height: !visible ? 0 : row.badge.kind === SettingsBadge.Dot ? 6 : 16
                    HoverHandler { id: badgeHover }
                    QQC2.ToolTip.visible: badgeHover.hovered
                    QQC2.ToolTip.text: row.badge ? row.badge.help : ""
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: V8.accent
                        antialiasing: true
                    }
                    // A changed count rolls up.
                    RollingNumber {
                        id: count
                        objectName: "badgeCount"
                        anchors.centerIn: parent
                        visible: row.badge !== undefined && row.badge.kind === SettingsBadge.Count
                        text: visible ? String(row.badge.count) : ""
                        font: Fonts.ui(11, Font.DemiBold)
                        color: V8.onAccent
                    }
                }
            }
        }
    }
}
