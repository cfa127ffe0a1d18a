import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Calendar page: the day, week or month layout under chrome that floats
// over it (the toolbar and, for days and weeks, the day headers and the all-day
// lane). The body starts below the chrome's measured height and scrolls under
// it; sideways swipes scroll the days by fractions of a column. A press
// anywhere on the page brings the keyboard focus to it.
FocusOnPress {
    id: page

    // How far a side panel of the main window reaches over the page's trailing edge.
    property real panelCover: 0
    // Room the window's own buttons take at the toolbar's leading edge, and
    // its menu button at the trailing edge.
    property real titlebarClearance: 0
    property real trailingClearance: 0
    // The main window's shell state, for the New button.
    property ShellState shell: ShellLink.shell
    // The time grid of the day and week layouts, and its row of day headings:
    // components given `strip` (a dayStripSpec) and, for the grid, `topInset`.
    property Component gridComponent: null
    property Component dayHeaderComponent: null
    // Keys of the assistant's held focus blocks: the summary counts them as focus.
    property var heldEventKeys: Store.assistant.heldEventKeys

    // The chrome's measured height; 160 until it is laid out.
    property real chromeHeight: 160

    readonly property int mode: Store.navigation.calendarMode
    readonly property bool isMonth: mode === CalendarModes.Month
    readonly property real headerCover: CalendarShell.headerCover(panelCover)
    readonly property var gridStrip: CalendarShell.stripWithCover(Store.navigation.gridStrip, headerCover)
    readonly property var monthStrip: Store.navigation.monthStrip
    readonly property alias toolbar: toolbar

    // The page's background.
    Rectangle { anchors.fill: parent; color: V8.canvas }

    CalendarSwipeNavigator {
        anchors.fill: parent
        trailingExclusion: 0
        fluidColumns: CalendarShell.swipeColumns(page.mode, Store.settings.hideWeekends)
        gutter: CalendarShell.swipeGutter(page.mode, page.headerCover)
        onScrolled: columns => Store.navigation.scrollCalendar(columns)
    }

    // ---- the body ----
    Item {
        id: body
        anchors.fill: parent

        // Days and weeks: the time grid, starting under the chrome.
        Loader {
            id: grid
            anchors.fill: parent
            active: !page.isMonth && page.gridComponent !== null
            opacity: page.isMonth ? 0 : 1
            visible: opacity > 0
            sourceComponent: page.gridComponent
            Behavior on opacity { MotionSpring { curve: Motion.modeSwitch; epsilon: Motion.epsilonOpacity } }
            onLoaded: {
                item.strip = Qt.binding(() => page.gridStrip)
                item.topInset = Qt.binding(() => page.chromeHeight)
            }
        }

        // Months: the strip of month pages, each new page sliding in from the side of travel.
        Item {
            id: months
            objectName: "monthPages"
            x: 16
            y: page.chromeHeight
            width: parent.width - 32
            height: parent.height - page.chromeHeight
            clip: true
            opacity: page.isMonth ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { MotionSpring { curve: Motion.modeSwitch; epsilon: Motion.epsilonOpacity } }

            TransitionLoader {
                anchors.fill: parent
                active: page.isMonth
                key: Store.navigation.navGeneration
                transitionProvider: () => SlideTransition.horizontal(Store.navigation.navDirection)
                animation: Motion.modeSwitch
                sourceComponent: Item {
                    Repeater {
                        model: page.monthStrip.days
                        // A month page named by its file: its types compile the
                        // first time months show, not with the window.
                        delegate: Loader {
                            id: monthPage
                            required property var modelData
                            required property int index
                            readonly property bool inView: index === page.monthStrip.lead
                            x: CalendarShell.stripColumnX(months.width, page.monthStrip.cover,
                                                          Math.max(1, page.monthStrip.visible), index,
                                                          page.monthStrip.lead, page.monthStrip.offset)
                            width: CalendarShell.stripColumnWidth(months.width, page.monthStrip.cover,
                                                                  Math.max(1, page.monthStrip.visible))
                            height: months.height
                            Component.onCompleted: setSource(Qt.resolvedUrl("Month/MonthView.qml"),
                                                             { month: modelData, inView: inView, popoverPage: months })
                            onLoaded: {
                                item.month = Qt.binding(() => monthPage.modelData)
                                item.inView = Qt.binding(() => monthPage.inView)
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- the chrome, over the body ----
    Rectangle {
        width: chrome.width
        height: chrome.height
        color: V8.canvas
    }
    Column {
        id: chrome
        width: parent.width
        spacing: 0
        onHeightChanged: if (height > 0) page.chromeHeight = height

        CalendarToolbar {
            id: toolbar
            width: parent.width - page.panelCover
            shell: page.shell
            titlebarClearance: page.titlebarClearance
            trailingClearance: page.trailingClearance
            heldEventKeys: page.heldEventKeys
        }

        // Days and weeks: the day headings over the all-day lane.
        Item {
            id: headerBlock
            objectName: "headerBlock"
            visible: !page.isMonth
            width: parent.width
            height: visible ? headers.implicitHeight + 1 : 0
            clip: true

            TransitionLoader {
                id: headers
                width: parent.width - 16
                height: implicitHeight
                active: !page.isMonth
                key: Store.navigation.navGeneration
                transitionProvider: () => SlideTransition.horizontal(Store.navigation.navDirection)
                animation: Motion.modeSwitch
                sourceComponent: Column {
                    width: headers.width
                    Loader {
                        width: parent.width
                        active: page.dayHeaderComponent !== null
                        sourceComponent: page.dayHeaderComponent
                        onLoaded: item.strip = Qt.binding(() => page.gridStrip)
                    }
                    AllDayRow {
                        objectName: "allDayRow"
                        width: parent.width
                        strip: page.gridStrip
                        gutter: 64
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: V8.line
            }
        }
    }
}
