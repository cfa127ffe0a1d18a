import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The full "New event" form in the right-hand panel (NewEventSheet): the title,
// the when card, the calendar and video call, the guests with their free/busy
// state, the place and the description, over a footer with the draft's
// summary (or the store's create error), Cancel and Create. It edits its own
// copy of the store's composer draft, read once when it is made, and hands the
// whole copy to the store's create. Escape and Cancel close it; Ctrl+Return,
// Return in the title and Create make the event.
Item {
    id: sheet
    objectName: "newEventSheet"

    readonly property bool still: Motion.reduceMotion
    // Room kept free at the header's trailing end (the window's menu button sits over it).
    property real trailingClearance: 0
    readonly property alias model: composer
    readonly property alias guests: guestsField
    readonly property alias titleField: titleInput
    // The when chip whose popover is open: "day", "start", "end" or "".
    property string picking: ""
    // 0 → 1 as the sheet arrives; 0 → 1 as it leaves after a create.
    property real arrival: 0
    property real departure: 0

    scale: still ? 1 : (0.96 + 0.04 * arrival) * (1 - 0.02 * departure)
    opacity: arrival * (1 - departure)

    NewEventSheetModel {
        id: composer
        store: Store
        onCreated: leave.run(1, Motion.panel)
    }
    CurveAnimation { id: arrive; target: sheet; propertyName: "arrival"; epsilon: Motion.epsilonOpacity }
    CurveAnimation { id: leave; target: sheet; propertyName: "departure"; epsilon: Motion.epsilonOpacity }

    Component.onCompleted: {
        arrive.run(1, still ? PK.easeOut(0.18) : Motion.pop)
        Qt.callLater(() => { if (titleInput) titleInput.forceActiveFocus() })
    }

    Shortcut {
        sequence: "Escape"
        enabled: sheet.visible && sheet.picking === ""
        onActivated: composer.close()
    }
    Shortcut {
        sequences: [KeyGlyphs.sequence("\u2318\u21A9"), "Ctrl+Enter"]
        enabled: sheet.visible
        onActivated: composer.create()
    }

    Rectangle {
        anchors.fill: parent
        color: GK.content
    }

    // ---- header -------------------------------------------------------------------------------

    Column {
        id: header
        x: 16
        y: 10
        width: sheet.width - 26 - sheet.trailingClearance
        spacing: 10
        bottomPadding: 14

        Item {
            width: parent.width
            height: 26
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                LucideIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar-plus"
                    size: 11.5
                    color: GK.blue
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "New event"
                    textFormat: Text.PlainText
                    font: Fonts.ui(11.5, Font.DemiBold)
                    color: Theme.ink2
                }
            }
            GKIconButton {
                objectName: "composerClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                systemName: "x"
                size: 26
                help: "Cancel (esc)"
                onClicked: composer.close()
            }
        }
        Row {
            width: parent.width + sheet.trailingClearance
            spacing: 10
            Rectangle {
                y: 2
                width: 4
                height: 24
                radius: 2
                color: composer.calendarColor
                antialiasing: true
                Behavior on color { ColorAnimation { duration: 220 } }
            }
            // Up to three lines; past them it scrolls, keeping the caret in view.
            Flickable {
                id: titleScroll
                objectName: "composerTitleScroll"
                width: parent.width - 14
                height: Math.min(titleInput.contentHeight, titleInput.lineHeight * 3)
                contentWidth: width
                contentHeight: titleInput.contentHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick
                // Only an overflowing title takes drags and the wheel from the sheet.
                interactive: contentHeight > height + 0.5
                TextEdit {
                    id: titleInput
                    objectName: "composerTitle"
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Title"
                    readonly property real lineHeight: Math.max(1, contentHeight / Math.max(1, lineCount))
                    width: titleScroll.width
                    onCursorRectangleChanged: titleScroll.contentY = Composer.caretScroll(
                        titleScroll.contentY, titleScroll.height, cursorRectangle.y, cursorRectangle.height, contentHeight)
                    text: composer.title
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font: Fonts.ui(20, Font.Bold)
                    color: Theme.ink
                    selectionColor: Theme.accentSoft
                    selectedTextColor: Theme.ink
                    selectByMouse: true
                    onTextChanged: composer.title = text
                    Keys.onReturnPressed: (event) => {
                        if (event.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) { event.accepted = false; return }
                        composer.create()
                    }
                    Keys.onEnterPressed: composer.create()
                    Text {
                        visible: titleInput.text === "" && !titleInput.preeditText
                        text: "Add title"
                        textFormat: Text.PlainText
                        font: titleInput.font
                        color: Theme.ink3
                    }
                }
            }
        }
    }

    // ---- the cards ----------------------------------------------------------------------------

    Flickable {
        id: scroll
        objectName: "composerScroll"
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: sheet.width
        contentWidth: width
        contentHeight: cards.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: cards
            x: 16
            width: sheet.width - 32
            spacing: 10
            topPadding: 2
            bottomPadding: 16

            ComposerBeat {
                index: 0
                width: parent.width
                ComposerCard {
                    objectName: "whenCard"
                    width: parent.width
                    Row {
                        spacing: 6
                        Item {
                            width: 20
                            height: 28
                            LucideIcon { anchors.centerIn: parent; name: "clock"; size: 12; color: Theme.ink3 }
                        }
                        WhenChip {
                            part: "day"
                            label: composer.dayLabel
                            popover: dayPopover
                        }
                    }
                    Row {
                        spacing: 6
                        Item { width: 20; height: 28 }
                        WhenChip {
                            part: "start"
                            label: composer.startLabel
                            popover: startPopover
                        }
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow-right"
                            size: 9
                            color: Theme.ink3
                        }
                        WhenChip {
                            part: "end"
                            label: composer.endLabel
                            popover: endPopover
                        }
                    }
                    Row {
                        spacing: 4
                        Item { width: 22; height: 22 }
                        Repeater {
                            model: KeyedRows { rows: composer.presets; keyRole: "minutes" }
                            delegate: DurationPreset {}
                        }
                    }
                }
            }

            ComposerBeat {
                index: 1
                width: parent.width
                ComposerCard {
                    width: parent.width
                    ComposerRow {
                        symbol: "calendar"
                        NewEventCalendarRow { width: parent.width; sheetModel: composer }
                    }
                    CardDivider {}
                    ComposerRow {
                        visible: composer.meetingName !== ""
                        symbol: "video"
                        NewEventMeetRow { width: parent.width; sheetModel: composer }
                    }
                }
            }

            ComposerBeat {
                index: 2
                width: parent.width
                ComposerCard {
                    width: parent.width
                    GuestsField {
                        id: guestsField
                        width: parent.width
                        sheet: composer
                        compact: true
                    }
                }
            }

            ComposerBeat {
                index: 3
                width: parent.width
                ComposerCard {
                    width: parent.width
                    ComposerRow {
                        symbol: "map-pin"
                        NewEventPlainField {
                            objectName: "composerLocation"
                            width: parent.width
                            placeholder: "Add location"
                            text: composer.location
                            onEdited: (text) => composer.location = text
                            singleLine: true
                        }
                    }
                    CardDivider {}
                    ComposerRow {
                        symbol: "align-left"
                        topAligned: true
                        NewEventPlainField {
                            objectName: "composerNotes"
                            width: parent.width
                            placeholder: "Add description"
                            text: composer.notes
                            onEdited: (text) => composer.notes = text
                            minLines: 3
                            maxLines: 10
                        }
                    }
                }
            }
        }
    }

    // ---- footer -------------------------------------------------------------------------------

    Column {
        id: footer
        objectName: "composerFooter"
        anchors.bottom: parent.bottom
        x: 16
        width: sheet.width - 32
        spacing: 8
        topPadding: 10
        bottomPadding: 14

        Rectangle {
            x: -16
            width: sheet.width
            height: 1
            color: GK.stroke
        }
        Item {
            width: parent.width
            height: Math.max(summaryLine.implicitHeight, errorLine.visible ? errorLine.implicitHeight : 0)
            Behavior on height { enabled: !sheet.still; MotionSpring { curve: GK.spring } }
            Text {
                id: summaryLine
                objectName: "composerSummary"
                width: parent.width
                visible: composer.errorText === undefined
                text: composer.summary
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: Theme.ink3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: errorLine
                objectName: "composerError"
                width: parent.width
                visible: composer.errorText !== undefined
                text: composer.errorText ?? ""
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: GK.negative
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                property real rise: 0
                transform: Translate { y: errorLine.rise }
                onVisibleChanged: if (visible) {
                    opacity = 0
                    rise = sheet.still ? 0 : 4
                    errorIn.start()
                }
                ParallelAnimation {
                    id: errorIn
                    NumberAnimation { target: errorLine; property: "opacity"; to: 1; duration: 200; easing.type: Easing.OutCubic }
                    NumberAnimation { target: errorLine; property: "rise"; to: 0; duration: 260; easing.type: Easing.OutCubic }
                }
            }
        }
        Row {
            width: parent.width
            spacing: 8
            GKButton {
                id: cancelButton
                objectName: "composerCancel"
                kind: GK.Secondary
                buttonSize: GK.Large
                text: "Cancel"
                onClicked: composer.close()
            }
            GKButton {
                id: createButton
                objectName: "composerCreate"
                width: parent.width - cancelButton.width - 8
                kind: GK.Primary
                buttonSize: GK.Large
                fullWidth: true
                text: ""
                enabled: composer.canCreate
                Accessible.name: composer.createLabel
                onClicked: composer.create()
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    PulseDots {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: composer.creating
                        active: composer.creating
                        color: GK.onPrimary
                        dot: 4
                        period: 1.05
                    }
                    Text {
                        objectName: "composerCreateLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: composer.createLabel
                        textFormat: Text.PlainText
                        font: createButton.font
                        color: GK.onPrimary
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: capText.implicitWidth + 8
                        height: capText.implicitHeight + 2
                        radius: 4
                        color: Theme.withOpacity(GK.onPrimary, 0.18)
                        antialiasing: true
                        Text {
                            id: capText
                            anchors.centerIn: parent
                            text: KeyGlyphs.text("\u2318\u21A9")
                            textFormat: Text.PlainText
                            font: Fonts.ui(10, Font.Medium)
                            color: GK.onPrimary
                        }
                    }
                }
            }
        }
    }

    // ---- pieces -------------------------------------------------------------------------------

    // A when chip: its text in a pill that darkens while its popover is open; a
    // click opens the popover under it, or closes it when open.
    component WhenChip: GKScaleStyle {
        id: chip
        property string part
        property string label
        property Component popover
        readonly property bool open: sheet.picking === part
        objectName: "whenChip-" + part
        // Its label is drawn by hand, so a screen reader is told it.
        Accessible.name: label
        pressScale: sheet.still ? 1 : 0.96
        focusRadius: 8
        onClicked: sheet.picking = open ? "" : part
        contentItem: Rectangle {
            implicitWidth: chipText.implicitWidth + 22
            implicitHeight: 28
            radius: 8
            color: chip.open ? GK.primary : GK.content
            border.width: chip.open ? 0 : 1
            border.color: GK.stroke
            antialiasing: true
            Behavior on color { ColorAnimation { duration: 160 } }
            Text {
                id: chipText
                anchors.centerIn: parent
                text: chip.label
                textFormat: Text.PlainText
                font: Fonts.ui(12.5, Font.Medium)
                color: chip.open ? GK.onPrimary : Theme.ink
            }
        }
        onOpenChanged: open ? popup.open() : popup.close()
        QQC2.Popup {
            id: popup
            objectName: "whenPopover-" + chip.part
            y: chip.height + 6
            x: Math.round((chip.width - width) / 2)
            padding: 0
            margins: 8
            focus: true
            closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
            background: KitPopupSurface {
                edge: V8Pop.edge
            }
            contentItem: Loader {
                active: popup.visible
                focus: true
                sourceComponent: chip.popover
            }
            // Dismissed by itself: the chip is no longer open, unless another one opened
            // meanwhile. Keys the popover left on the bare window go back to the chip.
            onClosed: {
                if (sheet.picking === chip.part) sheet.picking = ""
                const keys = chip.Window.activeFocusItem
                const bare = keys === null || keys === chip.Window.contentItem
                    || (chip.Window.window !== null && keys === chip.Window.window.contentItem)
                if (bare && sheet.picking === "") chip.forceActiveFocus()
            }
        }
    }

    Component {
        id: startPopover
        TimeList {
            objectName: "startList"
            options: composer.startOptions()
            centre: composer.startCentre()
            onPick: (date) => {
                composer.pickStart(date)
                sheet.picking = ""
            }
        }
    }
    Component {
        id: endPopover
        TimeList {
            objectName: "endList"
            options: composer.endOptions()
            centre: composer.endCentre()
            onPick: (date) => {
                composer.pickEnd(date)
                sheet.picking = ""
            }
        }
    }
    Component {
        id: dayPopover
        Column {
            id: month
            objectName: "dayPicker"
            padding: 10
            spacing: 6
            property int shownYear: composer.start.getFullYear()
            property int shownMonth: composer.start.getMonth()
            Item {
                width: 232
                height: 24
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: composer.monthTitle(month.shownYear, month.shownMonth + 1)
                    textFormat: Text.PlainText
                    font: Fonts.ui(13, Font.Medium)
                    color: V8.ink
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    V8HeadIconButton {
                        icon.name: "chevron-left"
                        help: "Previous month"
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            if (month.shownMonth === 0) { month.shownMonth = 11; month.shownYear -= 1 }
                            else month.shownMonth -= 1
                        }
                    }
                    V8HeadIconButton {
                        icon.name: "chevron-right"
                        help: "Next month"
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            if (month.shownMonth === 11) { month.shownMonth = 0; month.shownYear += 1 }
                            else month.shownMonth += 1
                        }
                    }
                }
            }
            QQC2.DayOfWeekRow {
                width: 232
                locale: grid.locale
                delegate: Text {
                    required property string shortName
                    text: shortName
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: V8.ink3
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            QQC2.MonthGrid {
                id: grid
                width: 232
                month: month.shownMonth
                year: month.shownYear
                spacing: 0
                delegate: Rectangle {
                    id: dayCell
                    required property var model
                    readonly property var start: composer.start
                    readonly property bool chosen: model.year === start.getFullYear() && model.month === start.getMonth()
                                                   && model.day === start.getDate()
                    objectName: "dayCell-" + model.year + "-" + (model.month + 1) + "-" + model.day
                    implicitWidth: 32
                    implicitHeight: 28
                    radius: 6
                    color: chosen ? GK.blue : cellHover.hovered ? V8.hover : "transparent"
                    antialiasing: true
                    Text {
                        anchors.centerIn: parent
                        text: dayCell.model.day
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, dayCell.model.today ? Font.DemiBold : Font.Normal)
                        color: dayCell.chosen ? "white" : dayCell.model.month === grid.month ? V8.ink : V8.ink3
                    }
                    HoverHandler { id: cellHover }
                    // Noon of the cell's day: local midnight is no time where the
                    // clocks skip it, and the date made for it falls on the day before.
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            composer.pickDay(new Date(dayCell.model.year, dayCell.model.month, dayCell.model.day, 12))
                            sheet.picking = ""
                        }
                    }
                }
            }
        }
    }

    // A duration preset: a capsule, dark while the draft is that long.
    component DurationPreset: GKScaleStyle {
        id: preset
        required property sheetPreset item
        readonly property sheetPreset modelData: item
        objectName: "preset-" + modelData.minutes
        pressScale: sheet.still ? 1 : 0.92
        focusRadius: 11
        onClicked: composer.setDuration(modelData.minutes)
        contentItem: Rectangle {
            implicitWidth: presetText.implicitWidth + 14
            implicitHeight: 22
            radius: 11
            color: preset.modelData.on ? GK.primary : GK.track
            antialiasing: true
            Behavior on color { ColorAnimation { duration: 160 } }
            Text {
                id: presetText
                anchors.centerIn: parent
                text: preset.modelData.label
                textFormat: Text.PlainText
                font: Fonts.ui(11, preset.modelData.on ? Font.DemiBold : Font.Medium)
                color: preset.modelData.on ? GK.onPrimary : Theme.ink2
            }
        }
    }
}
