import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The 56-pt row at the top of the calendar page: the period title, the
// previous / next / Today stepper, the summary of meetings and focus time, the
// Day / Week / Month switch (a segmented control, or a menu when narrow), the
// view options and the New button. It measures its pieces and gives them up as
// the row narrows: first the summary, then the segmented control and the New
// label, last the title's year.
Item {
    id: toolbar

    // The main window's shell state; the New button asks it for a new event.
    property ShellState shell: ShellLink.shell
    // Room the window's own buttons take at the leading edge, and its menu button at the trailing edge.
    property real titlebarClearance: 0
    property real trailingClearance: 0
    // The held focus blocks of the assistant: their keys count as focus, not meetings.
    property alias heldEventKeys: texts.heldEventKeys

    // The mode the switch shows; it leads the store's mode by up to 0.26 s.
    property int chosen: CalendarModes.Week
    property int todayJumps: 0
    readonly property int density: texts.density
    readonly property alias texts: texts
    // Each mode with the word its controls are named by and its title.
    readonly property var modes: [{ mode: CalendarModes.Day, name: "day", title: "Day" },
                                  { mode: CalendarModes.Week, name: "week", title: "Week" },
                                  { mode: CalendarModes.Month, name: "month", title: "Month" }]

    implicitHeight: 56

    // A frame has shown the row at its width: from then on its pieces move as it changes.
    property bool laidOut: false
    Connections {
        target: toolbar.Window.window
        enabled: !toolbar.laidOut
        function onFrameSwapped() { if (row.width > 0) toolbar.laidOut = true }
    }

    readonly property int chosenIndex: modes.findIndex(m => m.mode === chosen)

    // Shows the mode at once and hands it to the store once the thumb has mostly
    // slid; a quicker second choice replaces the first.
    function choose(mode) {
        if (chosen === mode) return
        chosen = mode
        modeDelay.restart()
    }

    Timer {
        id: modeDelay
        interval: 260
        onTriggered: if (Store.navigation.calendarMode !== toolbar.chosen) Store.navigation.setMode(toolbar.chosen)
    }

    Component.onCompleted: chosen = Store.navigation.calendarMode
    Connections {
        target: Store.navigation
        function onCalendarModeChanged() {
            if (toolbar.chosen !== Store.navigation.calendarMode) {
                modeDelay.stop()
                toolbar.chosen = Store.navigation.calendarMode
            }
        }
    }

    CalendarToolbarModel {
        id: texts
        store: Store
        width: row.width
        titleFont: CalendarShell.tracked(Fonts.serif(26), -0.3)
        yearFont: Fonts.serif(26)
        summaryWidth: measureSummary.implicitWidth
        stepperWidth: stepper.implicitWidth
        optionsWidth: optionsButton.implicitWidth
        segmentedWidth: segmented.implicitWidth
        menuWidth: viewMenu.implicitWidth
        newFullWidth: newFull.implicitWidth
        newIconWidth: newIcon.implicitWidth
    }

    component TitleRow: Row {
        property bool shortForm: false
        // The most the row may take; the main text is cut at its end beyond it.
        property real available: Infinity
        spacing: 8
        TextMetrics {
            id: mainMetrics
            font: texts.titleFont
            text: texts.titleMain
        }
        Text {
            width: Math.min(Math.ceil(mainMetrics.advanceWidth) + 1, parent.available - (year.visible ? year.implicitWidth + 8 : 0))
            elide: Text.ElideRight
            text: texts.titleMain
            font: texts.titleFont
            color: V8.ink
        }
        Text {
            id: year
            visible: !parent.shortForm && texts.titleYear !== ""
            text: texts.titleYear
            font: texts.yearFont
            color: V8.ink3
        }
    }

    // Empty stretches of the toolbar move the window.
    WindowDragArea { anchors.fill: parent }

    // The summary's natural width, even while hidden.
    Item {
        visible: false
        Accessible.ignored: true
        Text { id: measureSummary; text: texts.summaryText; font: Fonts.ui(13) }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: toolbar.titlebarClearance + 24
        anchors.rightMargin: 20 + toolbar.trailingClearance
        spacing: 16

        // The title: a new period slides its name in from the side of travel.
        // It keeps the room of the mode's widest title, so the stepper beside
        // it stays under the pointer from one period to the next; only in the
        // tightest row does it give up room, and then it is cut at its end.
        Item {
            id: titleArea
            objectName: "toolbarTitle"
            readonly property real room: toolbar.density === 3 ? texts.shortTitleRoom : texts.titleRoom
            Layout.fillWidth: true
            Layout.minimumWidth: toolbar.density === 3 ? 0 : room
            Layout.maximumWidth: room
            Layout.preferredWidth: room
            Layout.fillHeight: true
            clip: true
            // The page's heading, with its year even where the row leaves it out.
            Accessible.role: Accessible.Heading
            Accessible.name: texts.titleSpoken

            TransitionLoader {
                anchors.fill: parent
                key: texts.titleKey
                transitionProvider: () => SleeveTransition.vertical(Store.navigation.navDirection, 14)
                animation: V8.motion.glide
                sourceComponent: Item {
                    TitleRow {
                        anchors.verticalCenter: parent.verticalCenter
                        available: parent.width
                        shortForm: toolbar.density === 3
                    }
                }
            }
        }

        // Previous, next and Today.
        Row {
            id: stepper
            spacing: 2
            Layout.alignment: Qt.AlignVCenter
            ToolbarGlyph {
                objectName: "previousButton"
                iconName: "chevron-left"
                help: KeyGlyphs.hint("Previous", "\u2318\u2190")
                onClicked: Store.navigation.step(-1)
            }
            ToolbarGlyph {
                objectName: "nextButton"
                iconName: "chevron-right"
                help: KeyGlyphs.hint("Next", "\u2318\u2192")
                onClicked: Store.navigation.step(1)
            }
            GKScaleStyle {
                id: todayButton
                objectName: "todayButton"
                text: "Today"
                pressScale: 0.95
                focusRadius: 7
                QQC2.ToolTip.text: KeyGlyphs.hint("Today", "\u2318T")
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: {
                    Store.navigation.goToToday()
                    toolbar.todayJumps += 1
                }
                contentItem: Item {
                    implicitWidth: todayLabel.implicitWidth + 20
                    implicitHeight: 28
                    HoverFill { anchors.fill: parent; radius: 7; rest: "transparent"; hover: V8.hover }
                    Rectangle {
                        anchors.fill: parent
                        radius: 7
                        color: "transparent"
                        border.width: 1
                        border.color: V8.line
                    }
                    Text {
                        id: todayLabel
                        anchors.centerIn: parent
                        text: "Today"
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink
                    }
                    // The Today bounce.
                    SequentialAnimation on scale {
                        id: bounce
                        running: false
                        NumberAnimation { to: 0.94; duration: 80; easing.type: Easing.OutQuad }
                        NumberAnimation { to: 1.04; duration: 160; easing.type: Easing.InOutQuad }
                        NumberAnimation { to: 1.0; duration: 240; easing.type: Easing.OutQuad }
                    }
                }
                Connections {
                    target: toolbar
                    function onTodayJumpsChanged() { if (!Motion.reduceMotion) bounce.restart() }
                }
            }
        }

        Item { Layout.fillWidth: true; Layout.minimumWidth: 0 }

        Text {
            id: summary
            objectName: "toolbarSummary"
            readonly property bool shown: toolbar.density === 0 && texts.summaryText !== ""
            visible: shown || opacity > 0.01
            opacity: shown ? 1 : 0
            // It fades as the row narrows or widens, not as the row first gets its width.
            Behavior on opacity {
                enabled: toolbar.laidOut
                MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity }
            }
            text: texts.summaryText
            font: Fonts.ui(13)
            color: V8.ink3
            Layout.alignment: Qt.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The segmented Day / Week / Month switch with its sliding thumb.
        Rectangle {
            id: segmented
            objectName: "segmentedSwitch"
            visible: toolbar.density <= 1
            implicitWidth: segments.implicitWidth + 4
            implicitHeight: segments.implicitHeight + 4
            radius: 8
            color: V8.lineSoft
            Layout.alignment: Qt.AlignVCenter
            // The compact view menu shows the same hint.
            readonly property string hint: "Day " + KeyGlyphs.text("\u23181") + " · Week " + KeyGlyphs.text("\u23182") + " · Month " + KeyGlyphs.text("\u23183")
            QQC2.ToolTip.text: hint
            QQC2.ToolTip.visible: segmentHover.hovered
            QQC2.ToolTip.delay: 600
            HoverHandler { id: segmentHover }

            Rectangle {
                id: thumb
                readonly property Item target: segments.children[Math.max(0, toolbar.chosenIndex)] ?? null
                x: 2 + (target ? target.x : 0)
                y: 2
                width: target ? target.width : 0
                height: 26
                radius: 6
                color: V8.raised
                KitShadow { radius: 6; blurRadius: 1; offsetY: 1; color: V8.shadow }
                Behavior on x { MotionSpring { curve: V8.motion.snap } }
                Behavior on width { MotionSpring { curve: V8.motion.snap } }
            }

            Row {
                id: segments
                x: 2
                y: 2
                spacing: 2
                Repeater {
                    model: toolbar.modes
                    delegate: GKScaleStyle {
                        id: segment
                        required property var modelData
                        objectName: "segment-" + modelData.name
                        text: modelData.title
                        pressScale: 0.97
                        Accessible.selected: toolbar.chosen === modelData.mode
                        onClicked: toolbar.choose(modelData.mode)
                        contentItem: Item {
                            implicitWidth: segmentLabel.implicitWidth + 24
                            implicitHeight: 26
                            Text {
                                id: segmentLabel
                                anchors.centerIn: parent
                                text: segment.text
                                font: Fonts.ui(13, Font.Medium)
                                color: toolbar.chosen === segment.modelData.mode ? V8.ink : V8.ink3
                            }
                        }
                    }
                }
            }
        }

        // The compact view switch.
        GKScaleStyle {
            id: viewMenu
            objectName: "viewMenu"
            // Built the first time it opens.
            property QQC2.Popup popup: null
            visible: toolbar.density >= 2
            text: toolbar.modes[Math.max(0, toolbar.chosenIndex)].title
            pressScale: 1
            focusRadius: 8
            Layout.alignment: Qt.AlignVCenter
            QQC2.ToolTip.text: segmented.hint
            QQC2.ToolTip.visible: hovering && !(popup && popup.opened)
            QQC2.ToolTip.delay: 600
            onClicked: {
                if (!popup) popup = modePopupComponent.createObject(viewMenu)
                popup.opened ? popup.close() : popup.open()
            }
            contentItem: Rectangle {
                implicitWidth: menuRow.implicitWidth + 24
                implicitHeight: 30
                radius: 8
                color: V8.lineSoft
                Row {
                    id: menuRow
                    anchors.centerIn: parent
                    spacing: 5
                    Text { text: viewMenu.text; font: Fonts.ui(13, Font.Medium); color: V8.ink; anchors.verticalCenter: parent.verticalCenter }
                    LucideIcon { name: "chevrons-up-down"; size: 12; color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Component {
                id: modePopupComponent
                QQC2.Popup {
                    id: modePopup
                    y: viewMenu.height + 6
                    width: 150
                    padding: 5
                    margins: 8
                    closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
                    background: KitPopupSurface {}
                    contentItem: Column {
                        Repeater {
                            model: toolbar.modes
                            delegate: KitButton {
                                id: modeItem
                                required property var modelData
                                objectName: "menuMode-" + modelData.name
                                width: 140
                                height: 26
                                text: modelData.title
                                onClicked: {
                                    modePopup.close()
                                    toolbar.choose(modelData.mode)
                                }
                                background: Rectangle { radius: 5; color: modeItem.hovering || modeItem.focusShown ? V8.hover : "transparent" }
                                contentItem: Item {
                                    LucideIcon {
                                        x: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: toolbar.chosen === modeItem.modelData.mode
                                        name: "check"
                                        size: 13
                                        color: V8.ink
                                    }
                                    Text {
                                        x: 28
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: modeItem.text
                                        font: Fonts.ui(13)
                                        color: V8.ink
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        CalendarViewOptionsMenu {
            id: optionsButton
            objectName: "viewOptions"
            Layout.alignment: Qt.AlignVCenter
        }

        // New: the labelled button, or its icon alone when narrow.
        Item {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: toolbar.density <= 1 ? newFull.implicitWidth : newIcon.implicitWidth
            implicitHeight: 30
            NewButton { id: newFull; iconOnly: false; visible: toolbar.density <= 1 }
            NewButton { id: newIcon; iconOnly: true; visible: toolbar.density >= 2 }
        }
    }

    component NewButton: GKScaleStyle {
        id: newButton
        property bool iconOnly: false
        objectName: iconOnly ? "newIconButton" : "newButton"
        text: "New"
        pressScale: 0.96
        focusRadius: 8
        Accessible.name: "New"
        QQC2.ToolTip.text: KeyGlyphs.hint("New event or task", "\u2318N")
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.delay: 600
        onClicked: if (toolbar.shell) toolbar.shell.openNew("event")
        contentItem: Item {
            implicitWidth: newRow.implicitWidth + 10 + (newButton.iconOnly ? 10 : 12)
            implicitHeight: 30
            HoverFill { anchors.fill: parent; radius: 8; rest: V8.button; hover: Qt.rgba(V8.button.r, V8.button.g, V8.button.b, 0.86 * V8.button.a) }
            Row {
                id: newRow
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                LucideIcon { name: "plus"; size: 14; color: V8.onButton; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    visible: !newButton.iconOnly
                    text: "New"
                    font: Fonts.ui(13, Font.Medium)
                    color: V8.onButton
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
