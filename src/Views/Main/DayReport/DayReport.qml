import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The page a morning or end-of-day notice opens in the notices centre: a back
// button, the kind's glyph, the notice's title and its day; below, scrolling,
// a strip of four figures and the day's blocks: in the morning the meetings
// and the tasks booked, due and overdue; in the evening what was finished, the
// meetings attended and the booked tasks still open. A meeting row selects its
// event in the calendar, a task row reveals its task; the page stays.
Item {
    id: report
    objectName: "dayReport"

    // The report notice (a notice value).
    property var notice: null
    // The most the page may grow to; its scrolling part keeps at least 360 points.
    property real maxHeight: 592
    signal back()

    readonly property alias model: m

    implicitWidth: 364
    implicitHeight: header.height + 12 + scroller.height

    DayReportModel {
        id: m
        store: Store
        notice: report.notice
    }

    Row {
        id: header
        width: parent.width
        height: Math.max(22, titles.implicitHeight)
        spacing: 8

        MacControl {
            objectName: "reportBack"
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            cornerRadius: 6
            restFill: "transparent"
            hoverTint: Theme.hoverTint
            pressTint: Theme.pressTint
            pressScale: Motion.reduceMotion ? 1.0 : 0.9
            leftPadding: 0
            rightPadding: 0
            implicitWidth: 22
            implicitHeight: 22
            Accessible.name: "Back"
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: "Back"
            QQC2.ToolTip.delay: 700
            contentItem: Item {
                LucideIcon {
                    anchors.centerIn: parent
                    name: "chevron-left"
                    size: 12
                    color: Theme.textSecondary
                }
            }
            onClicked: report.back()
        }
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: m.kindIcon
            size: 13
            color: Theme.accentText
        }
        Column {
            id: titles
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - 22 - 13 - 16
            spacing: 1
            Text {
                objectName: "reportTitle"
                width: parent.width
                text: m.title
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.DemiBold)
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                objectName: "reportDay"
                text: m.dayText
                font: Theme.F.caption
                color: Theme.textTertiary
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "reportScroll"
        y: header.height + 12
        width: parent.width
        height: Math.max(360, Math.min(content.implicitHeight, report.maxHeight - header.height - 12))
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        readonly property bool scrolls: contentHeight > height + 0.5
        // A slim indicator, always shown while there is more to scroll to.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar {
            policy: scroller.scrolls ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AlwaysOff
            width: 6
            padding: 0
            background: Item {}
            contentItem: Rectangle {
                implicitWidth: 4
                radius: 2
                color: Theme.textTertiary
                opacity: 0.5
            }
        }

        Column {
            id: content
            width: scroller.width - (scroller.scrolls ? 10 : 0)
            spacing: 14
            bottomPadding: 4

            // The strip of four figures, each fading in after the one before.
            Rectangle {
                objectName: "reportStats"
                width: parent.width
                height: statsRow.implicitHeight + 16
                radius: 10
                color: Theme.nowCardBG
                border.width: 1
                border.color: Theme.cardBorder
                antialiasing: true
                Row {
                    id: statsRow
                    y: 8
                    width: parent.width
                    Repeater {
                        model: m.stats
                        delegate: BlurStagger {
                            id: statCell
                            required property var modelData
                            required property int index
                            width: statsRow.width / Math.max(1, m.stats.length)
                            implicitHeight: cell.implicitHeight
                            index: index
                            beat: 0.05
                            cap: 8
                            Column {
                                id: cell
                                width: parent.width
                                spacing: 1
                                Text {
                                    objectName: "statValue"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: statCell.modelData.value
                                    font: Fonts.ui(15, Font.DemiBold)
                                    color: Theme.textPrimary
                                }
                                Text {
                                    objectName: "statLabel"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: statCell.modelData.label
                                    font: Theme.F.tiny
                                    color: Theme.textTertiary
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
            }

            Repeater {
                model: m.blocks
                delegate: Column {
                    id: block
                    required property var modelData
                    objectName: "reportBlock"
                    readonly property color tint: modelData.tint === DayReportTint.Danger ? Theme.danger
                                                : modelData.tint === DayReportTint.Ok ? Theme.ok : Theme.textTertiary
                    width: content.width
                    spacing: 6

                    Item {
                        width: parent.width
                        height: blockTitle.implicitHeight
                        Text {
                            id: blockTitle
                            objectName: "blockTitle"
                            text: block.modelData.title.toUpperCase()
                            font: Theme.F.sectionLabel
                            color: block.tint
                            Component.onCompleted: font.letterSpacing = 0.4
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.baseline: blockTitle.baseline
                            text: String(block.modelData.count)
                            font: Theme.F.caption
                            color: Theme.textTertiary
                        }
                    }
                    Text {
                        objectName: "blockEmpty"
                        visible: block.modelData.count === 0
                        leftPadding: 2
                        rightPadding: 2
                        text: block.modelData.empty
                        font: Theme.F.caption
                        color: Theme.textTertiary
                    }
                    Rectangle {
                        visible: block.modelData.count > 0
                        width: parent.width
                        height: rows.implicitHeight
                        radius: 10
                        color: Theme.nowCardBG
                        border.width: 1
                        border.color: Theme.cardBorder
                        antialiasing: true
                        Column {
                            id: rows
                            width: parent.width
                            Repeater {
                                model: block.modelData.rows
                                delegate: Column {
                                    id: rowItem
                                    required property var modelData
                                    required property int index
                                    width: rows.width
                                    // The hairline above every row but the first, past the glyph column.
                                    Rectangle {
                                        visible: rowItem.index > 0
                                        x: 32
                                        width: parent.width - 32
                                        height: 1
                                        color: Theme.onGlassCardStroke
                                    }
                                    ReportRow {
                                        width: parent.width
                                        row: rowItem.modelData
                                        onClicked: m.activate(rowItem.modelData.key, rowItem.modelData.isEvent)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // One clickable row of a block, tinted edge to edge under the pointer.
    component ReportRow: MacControl {
        id: rowControl
        objectName: "reportRow"
        required property var row
        readonly property color tint: row.tint === DayReportTint.Danger ? Theme.danger
                                    : row.tint === DayReportTint.Ok ? Theme.ok
                                    : row.tint === DayReportTint.Tertiary ? Theme.textTertiary : Theme.textSecondary
        readonly property color dot: row.isEvent && row.event ? Palettes.resolved(rowLook.palette, Theme.dark).bar
                                                              : "transparent"
        focusPolicy: Qt.NoFocus
        cornerRadius: 0
        restFill: "transparent"
        hoverTint: Theme.hoverTint
        pressTint: Theme.pressTint
        pressScale: 1.0
        nudge: 0
        leftPadding: 10
        rightPadding: 10
        topPadding: 7
        bottomPadding: 7
        implicitHeight: rowLabel.implicitHeight + 14
        Accessible.name: row.title

        EventLook {
            id: rowLook
            source: Store.events
            event: rowControl.row.isEvent ? rowControl.row.event : undefined
        }

        contentItem: Item {
            implicitHeight: rowLabel.implicitHeight
            Row {
                id: rowLabel
                width: parent.width
                spacing: 8
                Item {
                    width: 16
                    height: texts.implicitHeight
                    Rectangle {
                        visible: rowControl.row.isEvent
                        anchors.centerIn: parent
                        width: 7
                        height: 7
                        radius: 3.5
                        color: rowControl.dot
                        antialiasing: true
                    }
                    // A check in a disc for what was finished.
                    Rectangle {
                        visible: !rowControl.row.isEvent && rowControl.row.filledIcon
                        anchors.centerIn: parent
                        width: 12
                        height: 12
                        radius: 6
                        color: rowControl.tint
                        antialiasing: true
                        LucideIcon {
                            anchors.centerIn: parent
                            name: "check"
                            size: 8
                            color: Theme.nowCardBG
                        }
                    }
                    LucideIcon {
                        visible: !rowControl.row.isEvent && !rowControl.row.filledIcon && rowControl.row.icon !== ""
                        anchors.centerIn: parent
                        name: rowControl.row.icon !== "" ? rowControl.row.icon : "clock"
                        size: 12
                        color: rowControl.tint
                    }
                }
                Column {
                    id: texts
                    width: rowLabel.width - 16 - 8 - (trailing.visible ? trailing.width + 8 : 0) - 4
                    spacing: 1
                    Text {
                        objectName: "rowTitle"
                        width: parent.width
                        text: rowControl.row.title
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, Font.Medium)
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "rowDetail"
                        width: parent.width
                        visible: rowControl.row.detail !== ""
                        text: rowControl.row.detail
                        textFormat: Text.PlainText
                        font: Theme.F.caption
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            LucideIcon {
                id: trailing
                objectName: "rowTrailing"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: rowControl.row.trailing !== ""
                name: visible ? rowControl.row.trailing : "video"
                size: 11
                color: Theme.textTertiary
            }
        }
    }
}
