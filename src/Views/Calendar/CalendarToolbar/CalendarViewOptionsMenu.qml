import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The toolbar's "Calendars & view options" button and its menu: a switch per
// calendar of every enabled account, weekends, declined events, how the
// all-day lane shows its events, and the card text size. Every choice goes
// straight to the store.
GKScaleStyle {
    id: options

    readonly property bool menuOpen: menuItem !== null && menuItem.opened
    // The menu, built the first time it opens (its rows are for the tests).
    property QQC2.Popup menuItem: null

    pressScale: 0.94
    focusRadius: 7
    Accessible.name: "Calendars & view options"
    QQC2.ToolTip.text: "Calendars & view options"
    QQC2.ToolTip.visible: hovering && !menuOpen
    QQC2.ToolTip.delay: 600

    contentItem: Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        radius: 7
        color: options.hovering ? V8.hover : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
        LucideIcon {
            anchors.centerIn: parent
            name: "sliders-horizontal"
            size: 16
            color: options.hovering ? V8.ink : V8.ink2
        }
    }

    onClicked: {
        if (!menuItem) menuItem = menuComponent.createObject(options)
        menuItem.opened ? menuItem.close() : menuItem.open()
    }

    // A kit button base, so screen readers hear the row as the check or the item it is.
    component OptionRow: KitButtonBase {
        id: row
        property bool hasCheck: true
        property bool shownChecked: false
        property bool indented: false

        width: parent ? parent.width : implicitWidth
        implicitWidth: label.implicitWidth + 44
        implicitHeight: 26
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: hasCheck ? Accessible.CheckBox : Accessible.MenuItem
        Accessible.name: text
        Accessible.checked: shownChecked
        // A menu item offers no press to screen readers of its own.
        Accessible.onPressAction: row.clicked()
        Keys.onReturnPressed: row.clicked()

        background: Rectangle {
            radius: 5
            color: row.hovered || row.visualFocus ? V8.hover : "transparent"
        }
        contentItem: Item {
            LucideIcon {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: row.hasCheck && row.shownChecked
                name: "check"
                size: 13
                color: V8.ink
            }
            Text {
                id: label
                textFormat: Text.PlainText
                x: 28
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36
                text: row.text
                elide: Text.ElideRight
                font: Fonts.ui(13)
                color: V8.ink
            }
        }
    }

    component Heading: Text {
        textFormat: Text.PlainText
        leftPadding: 10
        topPadding: 4
        bottomPadding: 2
        font: Fonts.ui(11, Font.DemiBold)
        color: V8.ink3
        elide: Text.ElideRight
    }

    component Divider: Item {
        width: parent ? parent.width : 0
        height: 9
        Rectangle { anchors.centerIn: parent; width: parent.width - 12; height: 1; color: V8.line }
    }

    Component {
        id: menuComponent
        QQC2.Popup {
            id: menu
            y: options.height + 6
            x: Math.min(0, options.width - width)
            width: 252
            padding: 5
            margins: 8
            closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent

            background: KitPopupSurface {}

            contentItem: Column {
                spacing: 0

                Repeater {
                    model: Store.events.enabledAccounts
                    delegate: Column {
                        id: account
                        objectName: "account-" + modelData.email
                        required property var modelData
                        width: parent.width
                        Heading { width: parent.width; text: account.modelData.email }
                        Repeater {
                            model: Store.events.calendarsByAccount[account.modelData.email] ?? []
                            delegate: OptionRow {
                                required property var modelData
                                readonly property string key: modelData.accountEmail + "|" + modelData.id
                                text: modelData.summary
                                shownChecked: Store.settings.disabledCalendarKeys.indexOf(key) < 0
                                onClicked: Store.setCalendar(key, !shownChecked)
                            }
                        }
                    }
                }
                Divider {}
                OptionRow {
                    text: "Show weekends"
                    shownChecked: !Store.settings.hideWeekends
                    onClicked: CalendarShell.setHideWeekends(Store, !Store.settings.hideWeekends)
                }
                OptionRow {
                    text: "Show declined events"
                    shownChecked: Store.settings.showDeclinedEvents
                    onClicked: CalendarShell.setShowDeclinedEvents(Store, !Store.settings.showDeclinedEvents)
                }
                Divider {}
                Heading { width: parent.width; text: "All-day events" }
                Repeater {
                    model: [{ mode: AllDayMode.Compact, title: "Two per day" }, { mode: AllDayMode.Expanded, title: "Show all" },
                            { mode: AllDayMode.Hidden, title: "Hidden" }]
                    delegate: OptionRow {
                        required property var modelData
                        text: modelData.title
                        shownChecked: Store.settings.allDayRow === modelData.mode
                        onClicked: CalendarShell.setAllDayRow(Store, modelData.mode)
                    }
                }
                Divider {}
                OptionRow { hasCheck: false; text: "Larger card text"; onClicked: Store.navigation.zoomEventText(1) }
                OptionRow { hasCheck: false; text: "Smaller card text"; onClicked: Store.navigation.zoomEventText(-1) }
            }
        }
    }
}
