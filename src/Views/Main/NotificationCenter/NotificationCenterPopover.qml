import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The notices centre, 392 points wide and at most 620 tall: a header with the
// number of new notices, "Mark all read" and a menu; the All, Unread and
// Mentions tabs; the invitations awaiting a reply, then the "New" and
// "Earlier" sections of notices (a burst from one tool folded into a stack)
// and the next digest; the undo toast; a banner while the desktop turns the
// program's notifications away; the footer. A morning or end-of-day notice
// opened here turns the centre into that day's report, which slides in from
// the trailing side and back out.
//
// While shown it takes the window's wheel events for the rows' swipes and its
// keys: Ctrl+Shift+R, Ctrl+Z for its own toast, R and Backspace (or Delete)
// on the hovered row, Escape to close. It closes through the card's
// PopoverLink.popoverClose, else by asking its presentation (dismissRequested).
FocusScope {
    id: centre
    objectName: "notificationCenter"

    readonly property alias model: m
    // The presentation's own dismiss, where no card closes the centre.
    signal dismissRequested()

    width: 392
    implicitWidth: 392
    implicitHeight: Math.min(620, swap.implicitHeight)
    height: implicitHeight
    activeFocusOnTab: true

    NotificationCenterModel {
        id: m
        store: Store
        onCloseRequested: if (!centre.PopoverLink.runClose()) centre.dismissRequested()
        onOpenSettingsRequested: if (!centre.PopoverLink.runOpenSettings()) m.showSettingsWindow()
    }

    NoticeEventMonitor {
        objectName: "noticeEventMonitor"
        model: m
    }

    Component.onCompleted: {
        m.appeared()
        Qt.callLater(() => centre.forceActiveFocus())
    }

    readonly property var changeCurve: Motion.reduceMotion ? m.reducedEase : Motion.panelContent

    // The list or the day report; the side on show stays while its notice changes.
    TransitionLoader {
        id: swap
        width: parent.width
        height: implicitHeight
        clip: true
        key: m.hasReport ? "report" : "list"
        sourceComponent: side
        animation: centre.changeCurve
        transitionProvider: () => m.hasReport
            ? { insertion: { active: { moveX: 1, opacity: 0 } }, removal: { active: { moveX: 1, opacity: 0 } } }
            : { insertion: { active: { moveX: -1, opacity: 0 } }, removal: { active: { moveX: -1, opacity: 0 } } }
    }

    Component {
        id: side
        Loader {
            id: sideLoader
            // Which side this instance is, fixed when it is made.
            property bool report: false
            Component.onCompleted: {
                report = m.hasReport
                sourceComponent = report ? reportPage : listPage
            }
        }
    }

    Component {
        id: reportPage
        Item {
            implicitHeight: page.implicitHeight + 28
            DayReport {
                id: page
                x: 14
                y: 14
                width: parent.width - 28
                notice: m.report ?? null
                maxHeight: 620 - 28
                onBack: m.back()
            }
        }
    }

    // ---- the list side ------------------------------------------------------------------------


    Component {
        id: listPage
        Column {
            id: list
            readonly property NotificationCenterModel cm: m
            readonly property bool reduce: Motion.reduceMotion

            width: parent ? parent.width : 392
            spacing: 0

            // The header: title, new count, Mark all read, the menu.
            Item {
                width: parent.width
                height: 26 + 14
                Row {
                    x: 14
                    y: 14
                    height: 26
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Notifications"
                        font: Fonts.ui(15, Font.Bold)
                        color: Theme.ink
                    }
                    Item {
                        id: badge
                        objectName: "newBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool shown: list.cm.unreadCount > 0
                        property real level: 0
                        NoticeFollow {
                            target: badge
                            propertyName: "level"
                            epsilon: Motion.epsilonScale
                            value: badge.shown ? 1 : 0
                            curve: list.reduce ? list.cm.reducedEase : GK.bouncy
                        }
                        visible: level > 0.01
                        width: level > 0.01 ? badgeRow.implicitWidth + 14 : 0
                        height: 20
                        opacity: Math.min(1, level)
                        scale: list.reduce ? 1 : 0.6 + 0.4 * level
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: GK.goldWash
                        }
                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            RollingNumber {
                                objectName: "newBadgeCount"
                                text: String(Math.max(1, list.cm.unreadCount))
                                font: Fonts.ui(11, Font.DemiBold)
                                color: GK.goldText
                                curve: GK.bouncy
                            }
                            Text {
                                text: " new"
                                font: Fonts.ui(11, Font.DemiBold)
                                color: GK.goldText
                            }
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    y: 14
                    height: 26
                    spacing: 8
                    GKScaleStyle {
                        id: markAll
                        objectName: "markAllRead"
                        pressScale: 0.95
                        enabled: list.cm.unreadCount > 0
                        focusPolicy: Qt.NoFocus
                        text: "Mark all read"
                        QQC2.ToolTip.visible: hovering
                        QQC2.ToolTip.text: KeyGlyphs.hint("Mark all read", "\u21E7\u2318R")
                        QQC2.ToolTip.delay: 700
                        onClicked: list.cm.markAllRead()
                        contentItem: Rectangle {
                            implicitWidth: markRow.implicitWidth + 20
                            implicitHeight: 26
                            radius: 13
                            color: markAll.enabled ? GK.track : "transparent"
                            Row {
                                id: markRow
                                anchors.centerIn: parent
                                spacing: 6
                                LucideIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "check-check"
                                    size: 13
                                    color: markAll.enabled ? Theme.ink : Theme.ink3
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Mark all read"
                                    font: Fonts.ui(12, Font.Medium)
                                    color: markAll.enabled ? Theme.ink : Theme.ink3
                                }
                            }
                        }
                    }
                    KitButton {
                        id: menuButton
                        objectName: "centreMenuButton"
                        focusPolicy: Qt.NoFocus
                        implicitWidth: 26
                        implicitHeight: 26
                        Accessible.name: "More"
                        containmentMask: RoundedMask { target: menuButton; radius: 13 }
                        contentItem: Item {
                            Rectangle {
                                anchors.fill: parent
                                radius: 13
                                color: GK.hoverFill
                                opacity: menuButton.hovering ? 1 : 0
                            }
                            LucideIcon {
                                anchors.centerIn: parent
                                name: "ellipsis"
                                size: 15
                                color: Theme.ink2
                            }
                        }
                        onClicked: centreMenu.popup(menuButton, 0, menuButton.height + 4)
                        KitMenu {
                            id: centreMenu
                            objectName: "centreMenu"
                            KitMenuItem {
                                objectName: "clearRead"
                                text: "Clear Read"
                                enabled: list.cm.anyRead
                                onTriggered: list.cm.clearRead()
                            }
                            KitMenuSeparator {}
                            KitMenuItem {
                                objectName: "notificationSettings"
                                text: "Notification Settings\u2026"
                                onTriggered: list.cm.openNotificationSettings()
                            }
                        }
                    }
                }
            }

            // The tabs, with a thumb that slides to the chosen one.
            Item {
                width: parent.width
                height: 32 + 12
                Rectangle {
                    id: tabBar
                    x: 12
                    y: 12
                    width: parent.width - 24
                    height: 32
                    radius: 16
                    color: GK.track
                    readonly property real tabWidth: (width - 6 - 4) / 3
                    Rectangle {
                        id: thumb
                        objectName: "tabThumb"
                        NoticeFollow {
                            target: thumb
                            propertyName: "x"
                            value: 3 + list.cm.tab * (tabBar.tabWidth + 2)
                            curve: list.reduce ? list.cm.reducedEase : GK.bouncy
                        }
                        y: 3
                        width: tabBar.tabWidth
                        height: 26
                        radius: 13
                        color: GK.selectedFill
                        border.width: 1
                        border.color: GK.stroke
                        antialiasing: true
                    }
                    Row {
                        x: 3
                        y: 3
                        spacing: 2
                        Repeater {
                            model: [
                                { tab: NotificationCenterModel.All, title: "All", counted: false },
                                { tab: NotificationCenterModel.Unread, title: "Unread", counted: true },
                                { tab: NotificationCenterModel.Mentions, title: "Mentions", counted: true }
                            ]
                            delegate: GKScaleStyle {
                                id: tabButton
                                required property var modelData
                                readonly property bool selected: list.cm.tab === modelData.tab
                                readonly property int count: !modelData.counted ? 0
                                    : modelData.tab === NotificationCenterModel.Unread ? list.cm.unreadCount : list.cm.mentionCount
                                objectName: "tab" + modelData.title
                                pressScale: 0.97
                                focusPolicy: Qt.NoFocus
                                text: modelData.title
                                implicitWidth: tabBar.tabWidth
                                implicitHeight: 26
                                onClicked: list.cm.tab = modelData.tab
                                contentItem: Item {
                                    Row {
                                        anchors.centerIn: parent
                                        spacing: 5
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: tabButton.modelData.title
                                            font: Fonts.ui(12, tabButton.selected ? Font.DemiBold : Font.Medium)
                                            color: tabButton.selected ? Theme.ink : Theme.ink2
                                        }
                                        RollingNumber {
                                            objectName: "tabCount"
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: tabButton.count > 0
                                            text: String(tabButton.count)
                                            font: Fonts.ui(10.5, Font.Medium, Fonts.Monospaced)
                                            color: GK.goldText
                                            curve: GK.bouncy
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The sections, in an area that grows with them from 120 to 440 points.
            Flickable {
                id: scroller
                objectName: "noticeScroll"
                width: parent.width
                property real listHeight: 0
                height: Math.min(Math.max(listHeight, 120), 440)
                contentHeight: sections.implicitHeight
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                clip: true
                // The first measure applies at once, and every one under reduce motion.
                NoticeFollow {
                    target: scroller
                    propertyName: "listHeight"
                    value: sections.implicitHeight
                    curve: list.reduce ? null : list.cm.resizeSpring
                }

                Column {
                    id: sections
                    x: 12
                    width: scroller.width - 24
                    bottomPadding: 8

                    // Invitations awaiting a reply, on All only.
                    NoticeSectionLabel {
                        visible: list.cm.invitations.length > 0
                        text: "AWAITING YOUR REPLY"
                    }
                    ListView {
                        objectName: "invitations"
                        visible: count > 0
                        width: parent.width
                        height: count > 0 ? contentHeight + 6 : 0
                        interactive: false
                        spacing: 8
                        model: KeyedRows { rows: list.cm.invitations }
                        // A card comes out of a blur as it fades in, and leaves the same way; with reduce motion it only fades.
                        delegate: Blurred {
                            id: invitation
                            required property var item
                            width: ListView.view.width
                            height: inviteCard.implicitHeight
                            InviteCard {
                                id: inviteCard
                                width: parent.width
                                event: invitation.item.event
                            }
                        }
                        add: Transition {
                            ParallelAnimation {
                                MotionEase { property: "opacity"; from: 0; to: 1; curve: list.cm.removeEase }
                                MotionEase { property: "radius"; from: list.reduce ? 0 : 6; to: 0; curve: list.cm.removeEase }
                            }
                        }
                        remove: Transition {
                            ParallelAnimation {
                                MotionEase { property: "opacity"; to: 0; curve: list.cm.removeEase }
                                MotionEase { property: "radius"; to: list.reduce ? 0 : 6; curve: list.cm.removeEase }
                            }
                        }
                        displaced: Transition { MotionEase { property: "y"; curve: list.cm.removeEase } }
                    }

                    // The tab's empty state.
                    Column {
                        id: emptyState
                        objectName: "emptyState"
                        visible: opacity > 0.01
                        opacity: list.cm.listEmpty ? 1 : 0
                        height: list.cm.listEmpty ? implicitHeight : 0
                        Behavior on opacity { MotionEase { curve: list.cm.removeEase } }
                        width: parent.width
                        topPadding: 40
                        bottomPadding: 40
                        spacing: 8
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 52
                            height: 52
                            radius: 26
                            color: GK.goldWash
                            LucideIcon {
                                anchors.centerIn: parent
                                name: list.cm.emptyState.icon
                                size: 22
                                color: GK.goldText
                            }
                        }
                        Text {
                            objectName: "emptyTitle"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: list.cm.emptyState.title
                            font: Fonts.ui(14, Font.DemiBold)
                            color: Theme.ink
                        }
                        Text {
                            x: 20
                            width: parent.width - 40
                            text: list.cm.emptyState.detail
                            font: Fonts.ui(12)
                            color: Theme.ink3
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }

                    NoticeSectionLabel {
                        visible: list.cm.newEntries.length > 0
                        text: "NEW"
                    }
                    NoticeEntryList {
                        objectName: "newEntries"
                        cm: list.cm
                        rows: list.cm.newEntries
                    }
                    NoticeSectionLabel {
                        visible: list.cm.earlierEntries.length > 0
                        text: "EARLIER"
                    }
                    NoticeEntryList {
                        objectName: "earlierEntries"
                        cm: list.cm
                        rows: list.cm.earlierEntries
                    }

                    // When the next digest comes.
                    Row {
                        objectName: "nextDigest"
                        visible: list.cm.nextDigest !== ""
                        topPadding: 10
                        leftPadding: 4
                        spacing: 6
                        LucideIcon {
                            anchors.verticalCenter: digestText.verticalCenter
                            name: "clock-3"
                            size: 11
                            color: Theme.ink3
                        }
                        Text {
                            id: digestText
                            text: list.cm.nextDigest
                            font: Fonts.ui(11)
                            color: Theme.ink3
                        }
                    }
                }
            }

            // The undo toast.
            Item {
                id: toastSlot
                width: parent.width
                property real shown: 0
                NoticeFollow {
                    target: toastSlot
                    propertyName: "shown"
                    epsilon: Motion.epsilonScale
                    value: list.cm.hasToast ? 1 : 0
                    curve: list.reduce ? list.cm.reducedEase : GK.spring
                }
                height: (40 + 8) * shown
                visible: shown > 0.01
                clip: true
                Rectangle {
                    objectName: "noticeToast"
                    x: 12
                    y: list.reduce ? 0 : (1 - toastSlot.shown) * 24
                    width: parent.width - 24
                    height: 40
                    radius: 12
                    color: GK.content
                    border.width: 1
                    border.color: GK.stroke
                    opacity: toastSlot.shown
                    antialiasing: true
                    // Kept while the toast leaves, so its text does not vanish first.
                    property string message: ""
                    property string icon: "check-check"
                    Connections {
                        target: list.cm
                        function onToastChanged() {
                            if (list.cm.hasToast) {
                                toastView.message = list.cm.toastMessage
                                toastView.icon = list.cm.toastIcon
                            }
                        }
                    }
                    id: toastView
                    Component.onCompleted: if (list.cm.hasToast) {
                        message = list.cm.toastMessage
                        icon = list.cm.toastIcon
                    }
                    Row {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: toastView.icon
                            size: 13
                            color: GK.goldText
                        }
                        Text {
                            objectName: "toastMessage"
                            anchors.verticalCenter: parent.verticalCenter
                            text: toastView.message
                            font: Fonts.ui(12.5, Font.Medium)
                            color: Theme.ink
                        }
                    }
                    GKScaleStyle {
                        id: undoButton
                        objectName: "toastUndo"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        pressScale: 0.95
                        focusPolicy: Qt.NoFocus
                        text: "Undo"
                        enabled: list.cm.hasToast
                        onClicked: list.cm.undoToast()
                        contentItem: Rectangle {
                            implicitWidth: undoRow.implicitWidth + 20
                            implicitHeight: 26
                            radius: 13
                            color: GK.goldWash
                            Row {
                                id: undoRow
                                anchors.centerIn: parent
                                spacing: 6
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "Undo"
                                    font: Fonts.ui(12, Font.DemiBold)
                                    color: GK.goldText
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: KeyGlyphs.text("\u2318Z")
                                    font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                                    color: GK.goldText
                                    opacity: 0.7
                                }
                            }
                        }
                    }
                }
            }

            // While the desktop turns the program's notifications away.
            Item {
                objectName: "deniedBanner"
                visible: list.cm.notificationsDenied
                width: parent.width
                height: visible ? banner.height + 8 : 0
                Rectangle {
                    id: banner
                    x: 12
                    width: parent.width - 24
                    height: bannerRow.implicitHeight + 20
                    radius: 10
                    color: GK.track
                    Row {
                        id: bannerRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        spacing: 8
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "bell"
                            size: 12
                            color: Theme.ink3
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 12 - 16 - (openButton.visible ? openButton.width + 4 : 0)
                            text: "Banners are off for Plenwick in System Settings."
                            font: Fonts.ui(11)
                            color: Theme.ink2
                            wrapMode: Text.Wrap
                        }
                        GKButton {
                            id: openButton
                            objectName: "bannerOpen"
                            anchors.verticalCenter: parent.verticalCenter
                            // Only where the desktop has notification settings to open.
                            visible: Store.notifier.canOpenSystemSettings
                            kind: GK.Secondary
                            buttonSize: GK.Small
                            text: "Open"
                            focusPolicy: Qt.NoFocus
                            onClicked: list.cm.openSystemSettings()
                        }
                    }
                }
            }

            // The footer: the swipe hint until it has been used, and the settings.
            Item {
                objectName: "noticeFooter"
                width: parent.width
                height: 36
                Rectangle {
                    width: parent.width
                    height: 1
                    color: GK.stroke
                }
                Row {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    visible: list.cm.showsGestureHint
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow-left-right"
                        size: 12
                        color: Theme.ink3
                    }
                    Text {
                        objectName: "gestureHint"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Swipe \u2192 to mark read \u00B7 \u2190 for more"
                        font: Fonts.ui(11)
                        color: Theme.ink3
                    }
                }
                KitButton {
                    id: settingsButton
                    objectName: "footerSettings"
                    anchors.right: parent.right
                    anchors.rightMargin: 14 - 4
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    implicitWidth: 22
                    implicitHeight: 22
                    Accessible.name: "Notification settings"
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.text: "Notification settings"
                    QQC2.ToolTip.delay: 700
                    contentItem: Item {
                        LucideIcon {
                            anchors.centerIn: parent
                            name: "settings"
                            size: 13
                            color: settingsButton.hovering ? Theme.ink2 : Theme.ink3
                        }
                    }
                    onClicked: list.cm.openNotificationSettings()
                }
            }
        }
    }
}
