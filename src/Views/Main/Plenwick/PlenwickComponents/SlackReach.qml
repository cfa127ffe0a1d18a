import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Templates as T
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Under a Slack reply the assistant proposes or has handled (SlackReach): when
// it goes out, with a menu to send it now, in an hour, tomorrow at nine here or
// in a distant recipient's zone, or at a custom time; then, for each recipient
// at another UTC offset, the local time it reaches them. A handled reply says
// what happened instead. The time lives in the store; every choice goes there.
Column {
    id: root

    // The reply's action id.
    property string actionId
    // Whether the custom picker is open.
    property bool customOpen: false
    readonly property alias model: reach
    readonly property alias timeMenu: menu
    readonly property alias customPicker: picker

    spacing: 3

    SlackReachModel {
        id: reach
        store: Store
        actionId: root.actionId
        now: Store.now
    }

    // A row of a symbol and a text, the text wrapping; runs set medium stay medium.
    component Line: Row {
        id: line
        property string symbol
        property string before
        property string medium
        property string after
        spacing: 5
        width: root.width > 0 ? root.width : implicitWidth
        Item {
            width: 11
            height: lineText.font.pixelSize * 1.2
            LucideIcon {
                anchors.centerIn: parent
                name: line.symbol
                size: 10
                color: Theme.ink3
            }
        }
        Text {
            id: lineText
            width: Math.min(implicitWidth, line.width - 16)
            textFormat: Text.RichText
            // Names and times come from outside data: escaped, only the medium run is markup.
            text: PK.mediumRun(line.before, line.medium, line.after)
            font: Fonts.ui(11)
            color: Theme.ink3
            wrapMode: Text.Wrap
        }
    }

    // The menu's face: when the reply goes, and the chevron.
    T.AbstractButton {
        id: face
        objectName: "slackReachMenu"
        visible: reach.valid && reach.proposed
        enabled: reach.canChoose
        hoverEnabled: true
        implicitWidth: faceRow.implicitWidth
        implicitHeight: faceRow.implicitHeight + 2
        QQC2.ToolTip.visible: hovered && !menu.visible
        QQC2.ToolTip.delay: 700
        QQC2.ToolTip.text: "Change when this message is sent"
        Accessible.name: reach.labelText
        onClicked: menu.visible ? menu.close() : menu.popup(face, 0, face.height + 4)

        contentItem: Row {
            id: faceRow
            spacing: 5
            readonly property color ink: face.hovered ? Theme.ink2 : Theme.ink3
            Item {
                width: 11
                height: faceText.implicitHeight
                LucideIcon {
                    anchors.centerIn: parent
                    name: reach.labelSymbol === "clock" ? "clock" : "send"
                    size: 10
                    color: faceRow.ink
                }
            }
            Text {
                id: faceText
                text: reach.labelText
                textFormat: Text.PlainText
                font: Fonts.ui(11, reach.labelScheduled ? Font.Medium : Font.Normal)
                color: faceRow.ink
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: faceText; property: "opacity"; to: 0; duration: 90 }
                        PropertyAction {}
                        NumberAnimation { target: faceText; property: "opacity"; to: 1; duration: 120 }
                    }
                }
            }
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-down"
                size: 9
                color: faceRow.ink
            }
        }

        KitMenu {
            id: menu
            Instantiator {
                // Each item, with a divider row before "Custom…".
                model: {
                    const rows = []
                    reach.items.forEach((item, index) => {
                        if (item.divider) rows.push({ separator: true, label: "", index: -1 })
                        rows.push({ separator: false, label: item.label, index: index })
                    })
                    return rows
                }
                delegate: KitMenuItem {
                    required property var modelData
                    separator: modelData.separator
                    text: modelData.label
                    onTriggered: {
                        const chosen = modelData.index
                        // A choice rebuilds the items, this one too, before the menu would close itself.
                        menu.dismiss()
                        if (chosen === reach.items.length - 1) root.openCustom()
                        else reach.choose(chosen)
                    }
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }

    // A handled reply: what became of it.
    Line {
        visible: reach.valid && !reach.proposed && reach.doneText !== ""
        symbol: "clock"
        before: reach.doneText
    }

    Repeater {
        model: reach.valid ? reach.lines : []
        Line {
            required property var modelData
            symbol: "globe"
            before: modelData.before
            medium: modelData.time
            after: modelData.after
        }
    }

    function openCustom() {
        picker.builtAt = reach.currentTime()
        picker.custom = reach.customStart()
        customOpen = true
    }

    QQC2.Popup {
        id: picker
        objectName: "slackReachCustom"
        parent: face
        y: face.height + 6
        visible: root.customOpen
        onClosed: root.customOpen = false
        padding: 14
        width: 260 + 2 * padding - 28
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent

        property date builtAt: new Date()
        property date custom: new Date()
        readonly property date earliest: reach.customEarliest(builtAt)
        readonly property date latest: reach.customLatest(builtAt)
        // The month the calendar shows.
        property int shownMonth: custom.getMonth()
        property int shownYear: custom.getFullYear()
        onCustomChanged: { shownMonth = custom.getMonth(); shownYear = custom.getFullYear() }

        function withDay(day) {
            const d = new Date(custom)
            d.setFullYear(day.getFullYear(), day.getMonth(), day.getDate())
            custom = d
        }
        function withTime(hours, minutes) {
            const d = new Date(custom)
            d.setHours(hours, minutes, 0, 0)
            custom = d
        }

        background: Rectangle {
            radius: 12
            color: V8.raised
            border.width: 1
            border.color: V8.line
            KitShadow { anchors.fill: parent; radius: 12; blurRadius: 12; offsetY: 4; z: -1 }
        }

        contentItem: Column {
            spacing: 10
            width: 232

            Text {
                text: "Send at"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.DemiBold)
                color: Theme.ink
            }

            // The month, with its arrows.
            Item {
                width: parent.width
                height: 22
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Qt.locale().standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: Theme.ink
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Repeater {
                        model: [{ icon: "chevron-left", step: -1, name: "Previous month" },
                                { icon: "chevron-right", step: 1, name: "Next month" }]
                        GKIconButton {
                            required property var modelData
                            systemName: modelData.icon
                            help: modelData.name
                            size: 22
                            onClicked: {
                                let m = picker.shownMonth + modelData.step, y = picker.shownYear
                                if (m < 0) { m = 11; --y } else if (m > 11) { m = 0; ++y }
                                picker.shownMonth = m
                                picker.shownYear = y
                            }
                        }
                    }
                }
            }
            QQC2.DayOfWeekRow {
                width: parent.width
                locale: Qt.locale()
                delegate: Text {
                    required property string shortName
                    text: shortName
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Fonts.ui(10, Font.Medium)
                    color: Theme.ink3
                }
            }
            QQC2.MonthGrid {
                id: grid
                width: parent.width
                // The grid shares its size out among six weeks of cells.
                height: 6 * 26
                month: picker.shownMonth
                year: picker.shownYear
                locale: Qt.locale()
                spacing: 0
                delegate: Item {
                    id: dayCell
                    required property var model
                    // Noon of the cell's own day: the grid's date is midnight UTC (the
                    // day before west of UTC), and local midnight is no time where the
                    // clocks skip it.
                    readonly property date day: new Date(model.year, model.month, model.day, 12)
                    readonly property bool inRange: {
                        const start = new Date(model.year, model.month, model.day)
                        const end = new Date(model.year, model.month, model.day + 1)
                        return end > picker.earliest && start <= picker.latest
                    }
                    readonly property bool chosen: day.getFullYear() === picker.custom.getFullYear()
                                                   && day.getMonth() === picker.custom.getMonth()
                                                   && day.getDate() === picker.custom.getDate()
                    objectName: "customDay-" + model.year + "-" + (model.month + 1) + "-" + model.day
                    implicitWidth: 32
                    implicitHeight: 26
                    opacity: model.month === grid.month ? 1 : 0.35
                    Rectangle {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        radius: 12
                        color: dayCell.chosen ? GK.goldText : dayArea.containsMouse && dayCell.inRange ? V8.hover : "transparent"
                    }
                    Text {
                        anchors.centerIn: parent
                        text: dayCell.model.day
                        textFormat: Text.PlainText
                        font: Fonts.ui(11.5, dayCell.chosen ? Font.DemiBold : Font.Normal)
                        color: dayCell.chosen ? V8.onAccent : dayCell.inRange ? Theme.ink : Theme.ink3
                    }
                    MouseArea {
                        id: dayArea
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: dayCell.inRange
                        onClicked: picker.withDay(dayCell.day)
                    }
                }
            }

            // The time, as hour and minute fields.
            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Time"
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: Theme.ink2
                }
                Rectangle {
                    width: timeRow.implicitWidth + 12
                    height: 26
                    radius: 6
                    color: V8.canvas
                    border.width: 1
                    border.color: V8.line
                    Row {
                        id: timeRow
                        anchors.centerIn: parent
                        spacing: 2
                        component Field: TextInput {
                            id: field
                            property int value
                            property int low
                            property int high
                            signal chose(int value)
                            width: 20
                            horizontalAlignment: TextInput.AlignHCenter
                            text: value < 10 && low === 0 ? "0" + value : String(value)
                            font: Fonts.ui(12, Font.Medium)
                            color: Theme.ink
                            selectByMouse: true
                            validator: IntValidator { bottom: field.low; top: field.high }
                            onEditingFinished: chose(Math.max(low, Math.min(high, parseInt(text) || low)))
                            Keys.onUpPressed: chose(value >= high ? low : value + 1)
                            Keys.onDownPressed: chose(value <= low ? high : value - 1)
                        }
                        Field {
                            objectName: "customHour"
                            value: picker.custom.getHours() % 12 === 0 ? 12 : picker.custom.getHours() % 12
                            low: 1
                            high: 12
                            onChose: v => picker.withTime((v % 12) + (picker.custom.getHours() >= 12 ? 12 : 0),
                                                          picker.custom.getMinutes())
                        }
                        Text { text: ":"; font: Fonts.ui(12, Font.Medium); color: Theme.ink }
                        Field {
                            objectName: "customMinute"
                            value: picker.custom.getMinutes()
                            low: 0
                            high: 59
                            onChose: v => picker.withTime(picker.custom.getHours(), v)
                        }
                        T.AbstractButton {
                            objectName: "customHalf"
                            implicitWidth: halfText.implicitWidth + 8
                            implicitHeight: 20
                            onClicked: picker.withTime((picker.custom.getHours() + 12) % 24, picker.custom.getMinutes())
                            contentItem: Text {
                                id: halfText
                                text: picker.custom.getHours() < 12 ? Qt.locale().amText : Qt.locale().pmText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: Fonts.ui(12, Font.Medium)
                                color: Theme.ink
                            }
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 6
                PlenwickCapsuleStyle {
                    objectName: "customCancel"
                    text: "Cancel"
                    kind: "text"
                    size: "sm"
                    tint: Theme.ink3
                    onClicked: root.customOpen = false
                }
                PlenwickCapsuleStyle {
                    objectName: "customSchedule"
                    text: "Schedule"
                    kind: "solid"
                    size: "sm"
                    tint: GK.goldText
                    onClicked: {
                        reach.schedule(picker.custom, picker.builtAt)
                        root.customOpen = false
                    }
                }
            }
        }
    }
}
