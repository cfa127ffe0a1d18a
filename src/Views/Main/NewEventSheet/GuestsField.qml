import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The composer's people row (GuestsField): the chosen guests as chips with
// their free/busy dots and a text box after them, then a line saying whether
// everyone is free at the draft's time (and, while someone is busy, up to four
// times that suit everyone), then, while the box has the keyboard, the people
// to add: the typed text's matches, or the account's colleagues. Up and Down
// move the highlight, Return and Tab add the highlighted person or a typed
// address, and Tab with nothing listed moves the keyboard on.
ComposerRow {
    id: field
    objectName: "guestsField"

    // The sheet's model: its draft's guests, time and calendar.
    property var sheet: null
    property bool compact: true
    readonly property alias state: fieldState
    readonly property alias input: input
    readonly property bool dropdownShown: input.activeFocus && fieldState.rows.length > 0

    symbol: "users"
    topAligned: true

    GuestsFieldState {
        id: fieldState
        sheet: field.sheet
        focused: input.activeFocus
        onFocusRequested: input.forceActiveFocus()
    }

    Column {
        width: parent.width
        spacing: 8

        // The chips and the text box.
        Rectangle {
            id: box
            objectName: "guestsBox"
            width: parent.width
            height: flow.implicitHeight + 14
            radius: 8
            color: input.activeFocus ? GK.content : Theme.withOpacity(GK.content, 0.7)
            border.width: input.activeFocus ? 1.5 : 1
            border.color: input.activeFocus ? Theme.withOpacity(GK.blue, 0.55) : GK.stroke
            antialiasing: true
            Behavior on color { ColorAnimation { duration: Motion.hover.duration } }
            Behavior on height { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.snappy } }

            MouseArea {
                anchors.fill: parent
                onClicked: input.forceActiveFocus()
            }
            FlowLayout {
                id: flow
                x: 7
                y: 7
                width: box.width - 14
                spacing: 6
                Repeater {
                    model: KeyedRows { rows: fieldState.chips }
                    delegate: GuestChip {
                        required property var item
                        guest: item
                        onRemove: fieldState.removeGuest(item.email)
                    }
                }
                Item {
                    implicitWidth: Math.max(120, input.contentWidth + 4)
                    implicitHeight: 24
                    TextInput {
                        id: input
                        objectName: "guestsInput"
                        anchors.fill: parent
                        verticalAlignment: TextInput.AlignVCenter
                        text: fieldState.query
                        font: Fonts.ui(12.5)
                        color: Theme.ink
                        selectionColor: Theme.accentSoft
                        selectedTextColor: Theme.ink
                        selectByMouse: true
                        clip: true
                        onTextEdited: fieldState.query = text
                        Keys.onDownPressed: fieldState.moveHighlight(1)
                        Keys.onUpPressed: fieldState.moveHighlight(-1)
                        Keys.onTabPressed: (event) => { event.accepted = fieldState.tab() }
                        Keys.onReturnPressed: fieldState.submit()
                        Keys.onEnterPressed: fieldState.submit()
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: input.text === "" && !input.preeditText
                            text: fieldState.placeholder
                            textFormat: Text.PlainText
                            font: input.font
                            color: Theme.ink3
                        }
                    }
                }
            }
        }

        // Whether everyone is free, and the times that suit everyone while someone is busy.
        Column {
            id: availabilityBlock
            visible: field.sheet !== null && field.sheet.guestCount > 0
            width: parent.width
            spacing: 6

            Item {
                objectName: "availabilitySummary"
                width: parent.width
                height: summaryRow.implicitHeight
                Row {
                    id: summaryRow
                    spacing: 6
                    width: parent.width - guestCount.width - 6
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: fieldState.summaryTone === GuestsFieldState.Everyone ? "circle-check"
                            : fieldState.summaryTone === GuestsFieldState.Busy ? "triangle-exclamation-point" : "circle-question-mark"
                        size: 12
                        color: fieldState.summaryTone === GuestsFieldState.Everyone ? Theme.ok
                             : fieldState.summaryTone === GuestsFieldState.Busy ? Theme.accentText : Theme.textSecondary
                    }
                    Text {
                        objectName: "availabilityText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: fieldState.summaryText
                        textFormat: Text.PlainText
                        font: Theme.F.caption
                        color: fieldState.summaryTone === GuestsFieldState.Checking ? Theme.textSecondary : Theme.ink
                    }
                    Text {
                        visible: fieldState.summaryUnknown !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: fieldState.summaryUnknown
                        textFormat: Text.PlainText
                        font: Theme.F.caption
                        color: Theme.textSecondary
                    }
                }
                Text {
                    id: guestCount
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: fieldState.guestCountText
                    textFormat: Text.PlainText
                    font: Theme.F.caption
                    color: Theme.textSecondary
                }
            }

            Rectangle {
                id: slotsBox
                objectName: "suggestedSlots"
                visible: fieldState.showsSlots
                width: parent.width
                height: slotsColumn.implicitHeight + 18
                radius: 8
                color: Theme.accentWash
                border.width: 1
                border.color: Theme.accentSoft
                antialiasing: true
                Column {
                    id: slotsColumn
                    x: 9
                    y: 9
                    width: parent.width - 18
                    spacing: 6
                    Item {
                        width: parent.width
                        height: Math.max(slotsTitle.implicitHeight, 12)
                        Row {
                            spacing: 5
                            anchors.verticalCenter: parent.verticalCenter
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "sparkles"
                                size: 10
                                color: Theme.accentText
                            }
                            Text {
                                id: slotsTitle
                                objectName: "slotsTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: fieldState.slotsTitle
                                textFormat: Text.PlainText
                                font: Fonts.ui(11, Font.DemiBold)
                                color: Theme.textSecondary
                            }
                            PulseDots {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: fieldState.findingSlots
                                active: fieldState.findingSlots
                                color: Theme.accent
                                dot: 3
                                period: 1.05
                            }
                        }
                        Text {
                            visible: fieldState.notSharedText !== ""
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: fieldState.notSharedText
                            textFormat: Text.PlainText
                            font: Fonts.ui(10.5)
                            color: Theme.textTertiary
                            HoverHandler { id: notSharedHover }
                            QQC2.ToolTip.visible: notSharedHover.hovered
                            QQC2.ToolTip.delay: 600
                            QQC2.ToolTip.text: "Google doesn't share free/busy for these guests, so their time isn't counted."
                        }
                    }
                    FlowLayout {
                        visible: fieldState.slotChips.length > 0
                        width: parent.width
                        spacing: 5
                        Repeater {
                            model: KeyedRows { rows: fieldState.slotChips }
                            delegate: MacControl {
                                id: slotChip
                                required property var item
                                required property int index
                                readonly property var modelData: item
                                objectName: "slotChip" + index
                                cornerRadius: 12
                                restFill: "transparent"
                                pressScale: 0.95
                                leftPadding: 0
                                rightPadding: 0
                                topPadding: 0
                                bottomPadding: 0
                                QQC2.ToolTip.visible: hovering
                                QQC2.ToolTip.delay: 600
                                QQC2.ToolTip.text: modelData.help
                                onClicked: fieldState.pickSlot(modelData.date)
                                contentItem: Rectangle {
                                    implicitWidth: slotLabel.implicitWidth + 18
                                    implicitHeight: 24
                                    radius: 12
                                    color: Theme.accentSoft
                                    border.width: 1
                                    border.color: Theme.withOpacity(Theme.accent, 0.3)
                                    antialiasing: true
                                    Text {
                                        id: slotLabel
                                        anchors.centerIn: parent
                                        text: slotChip.modelData.label
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(11.5, Font.Medium)
                                        color: Theme.accentText
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The people to add, while the box has the keyboard.
        Rectangle {
            id: dropdown
            objectName: "guestsDropdown"
            visible: field.dropdownShown
            width: parent.width
            height: dropdownColumn.implicitHeight + 2 * inset
            readonly property real inset: field.compact ? 3 : 4
            radius: 8
            color: field.compact ? Theme.fieldBG : Theme.panel
            border.width: 1
            border.color: field.compact ? Theme.divider : Theme.hairline
            antialiasing: true
            ElevationModifier { level: field.compact ? Elevation.E0 : Elevation.E3; radius: 8 }
            opacity: visible ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }

            Column {
                id: dropdownColumn
                x: dropdown.inset
                y: dropdown.inset
                width: dropdown.width - 2 * dropdown.inset
                Item {
                    visible: fieldState.showsHeader
                    width: parent.width
                    height: headerText.implicitHeight + 12
                    Text {
                        id: headerText
                        x: 10
                        y: 8
                        text: "Suggested from your workspace"
                        textFormat: Text.PlainText
                        font: Fonts.ui(11, Font.DemiBold)
                        color: Theme.textSecondary
                    }
                    PLButtonStyle {
                        objectName: "showAllColleagues"
                        visible: fieldState.showAllLabel !== ""
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: headerText.verticalCenter
                        variant: PLButton.Ghost
                        size: PLButton.Sm
                        text: fieldState.showAllLabel
                        focusPolicy: Qt.NoFocus
                        onClicked: fieldState.toggleShowAll()
                    }
                }
                Flickable {
                    id: rowsScroll
                    width: parent.width
                    height: Math.min(rowsColumn.implicitHeight,
                                     fieldState.showAllColleagues ? 260 : field.compact ? 96 : 176)
                    contentHeight: rowsColumn.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: QQC2.ScrollBar.AsNeeded }
                    Column {
                        id: rowsColumn
                        width: rowsScroll.width
                        Repeater {
                            model: KeyedRows { rows: fieldState.rows }
                            delegate: SuggestionRow {
                                required property var item
                                required property int index
                                width: rowsColumn.width
                                person: item
                                highlighted: index === fieldState.highlighted
                                compact: field.compact
                                HoverHandler {
                                    onHoveredChanged: if (hovered) fieldState.hoverRow(index)
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: fieldState.addRow(index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
