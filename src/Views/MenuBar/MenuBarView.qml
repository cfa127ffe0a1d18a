import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel's content: today's title and summary with the quick
// actions, then the day ribbon, the meeting that matters now with what clashes
// with it, the rest of the day with its free gaps, the tasks due today, and the
// assistant's strip. Signed out it offers the sign-in, without a calendar the
// connect buttons. Each opening plays the entrance again from the top of the
// list; closing is never animated.
Item {
    id: view
    objectName: "menuBarView"

    // The panel is on screen: its window is shown and not covered.
    property bool shown: false
    // The panel's window is the active one.
    readonly property bool active: Window.active
    // The window has rounded see-through corners (a compositing desktop).
    property bool rounded: false
    readonly property real cornerRadius: rounded ? 12 : 0
    // The window behind is the panel's opaque glass (the panel's own window, square).
    property bool windowIsGlass: false
    readonly property bool onOpaqueGlass: windowIsGlass && !rounded
    readonly property alias model: menuModel
    readonly property real contentHeight: content.implicitHeight
    readonly property bool hasDay: Store.isSignedIn && menuModel.hasCalendar

    implicitWidth: 360
    implicitHeight: panel.implicitHeight

    MenuBarModel {
        id: menuModel
        store: Store
    }

    // The entrance starts once the window's first frame is on screen: that
    // frame shows the panel as it opens from (its pieces still transparent),
    // so an opening does not wait for the work of starting every piece.
    property bool showing: false
    function setShown(on) {
        if (on) {
            if (!view.shown) view.showing = true
            return
        }
        view.showing = false
        view.shown = false
        scroller.contentY = 0
    }
    function startEntrance() {
        if (!view.showing) return
        view.showing = false
        view.shown = true
    }
    Connections {
        target: view.showing ? view.Window.window : null
        function onFrameSwapped() { view.startEntrance() }
    }
    // Should no frame come (a window the desktop never draws), it starts anyway.
    Timer {
        running: view.showing
        interval: 250
        onTriggered: view.startEntrance()
    }

    // Laid out as the window is about to show, so it opens at the panel's height
    // and is placed once, rather than growing with its first frame.
    Connections {
        target: view.Window.window
        function onVisibleChanged() { if (view.Window.window.visible) panel.layOutNow() }
    }

    MenuWindowVisibility {
        id: visibility
        onReported: shown => view.setShown(shown)
    }
    // Becoming the active window counts as showing, should the visibility come late.
    onActiveChanged: if (active && !shown) setShown(true)

    // The panel's background: its fill and a 2-point rim centred on the outline,
    // whose inner half shows. It takes no clicks. On a window that already clears
    // to the opaque glass only the rim is drawn.
    Rectangle {
        visible: !view.onOpaqueGlass
        anchors.fill: parent
        radius: view.cornerRadius
        color: view.rounded ? MenuTone.glass : MenuTone.solidGlass
        border.width: 1
        border.color: MenuTone.rim
        // Square, its edges lie on whole pixels and need no smoothing.
        antialiasing: view.cornerRadius > 0
    }
    MenuRim {
        visible: view.onOpaqueGlass
        anchors.fill: parent
        color: MenuTone.rim
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: (point) => view.popupMenu(point.position.x, point.position.y)
    }

    MenuPanelSettle {
        id: panel
        width: 360
        shown: view.shown

        Column {
            width: 360

            // ---- header ----------------------------------------------------------------------
            Item {
                width: parent.width
                height: (Store.isSignedIn ? header.implicitHeight : signedOutHeader.implicitHeight) + 14 + 10

                Item {
                    id: header
                    visible: Store.isSignedIn
                    x: 16
                    y: 14
                    width: parent.width - 16 - 10
                    implicitHeight: Math.max(titleBlock.implicitHeight, buttons.implicitHeight)

                    MenuReveal {
                        id: titleBlock
                        objectName: "headerReveal"
                        order: 0
                        rise: 4
                        shown: view.shown
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - buttons.width - 8 - (shuttle.visible ? shuttle.width + 8 : 0)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: menuModel.dayTitle
                        Accessible.description: menuModel.subtitle
                        Column {
                            width: parent.width
                            spacing: 2
                            Text {
                                objectName: "dayTitle"
                                width: parent.width
                                textFormat: Text.PlainText
                                text: menuModel.dayTitle
                                elide: Text.ElideRight
                                font: Fonts.ui(14, Font.DemiBold)
                                color: V8.ink
                            }
                            Text {
                                id: summary
                                objectName: "daySummary"
                                width: parent.width
                                textFormat: Text.PlainText
                                // The longest summary that fits on the line, else the shortest cut.
                                text: {
                                    const all = menuModel.daySummaries
                                    for (let i = 0; i < all.length; ++i)
                                        if (summaryMetrics.advanceWidth(all[i]) <= width) return all[i]
                                    return all[all.length - 1] ?? ""
                                }
                                elide: Text.ElideRight
                                font: Fonts.ui(12)
                                color: V8.ink3
                                FontMetrics { id: summaryMetrics; font: Fonts.ui(12) }
                            }
                        }
                        HoverHandler { id: titleHover }
                        QQC2.ToolTip.visible: titleHover.hovered
                        QQC2.ToolTip.text: menuModel.subtitle
                        QQC2.ToolTip.delay: 700
                    }
                    // Made the first time a refresh runs, then kept for its fades.
                    // Latched by the refresh's change, not by the load, which would
                    // write the flag its own activity is bound to.
                    Loader {
                        id: shuttle
                        property bool made: false
                        active: made
                        Component.onCompleted: made = Store.isRefreshing
                        Connections {
                            target: Store
                            function onIsRefreshingChanged() { if (Store.isRefreshing) shuttle.made = true }
                        }
                        anchors.right: buttons.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 15
                        height: 15
                        visible: item !== null && item.opacity > 0
                        sourceComponent: SyncShuttle {
                            objectName: "refreshing"
                            scale: 0.8
                            opacity: 0
                            Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                            active: Store.isRefreshing
                            idleColor: Theme.textSecondary
                            activeColor: Theme.accentStrong
                            period: 0.85
                            travel: 7
                            Accessible.name: "Refreshing"
                            // Made while a refresh runs: it fades in from transparent.
                            Component.onCompleted: opacity = Qt.binding(() => Store.isRefreshing ? 1 : 0)
                        }
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        MenuGlyphButton {
                            objectName: "newEventButton"
                            glyph: "plus"
                            help: "New Event"
                            Accessible.name: "New Event"
                            onClicked: menuModel.newEvent()
                        }
                        MenuGlyphButton {
                            objectName: "settingsButton"
                            glyph: "settings-2"
                            help: KeyGlyphs.hint("Settings", "\u2318,")
                            Accessible.name: "Settings"
                            onClicked: menuModel.openSettings()
                        }
                        MenuGlyphButton {
                            objectName: "openMainButton"
                            glyph: "arrow-up-right"
                            help: KeyGlyphs.hint("Open Plenwick", "\u2318\u23CE")
                            Accessible.name: "Open Plenwick"
                            onClicked: menuModel.openMain()
                        }
                    }
                }

                // Made only while signed out.
                Loader {
                    id: signedOutHeader
                    active: !Store.isSignedIn
                    visible: active
                    x: 16
                    y: 14
                    width: parent.width - 16 - 10
                    sourceComponent: signedOutRow
                }
            }
            Component {
                id: signedOutRow
                Row {
                    spacing: 10
                    V8LogoMark { anchors.verticalCenter: parent.verticalCenter; size: 22 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 22 - 26 - 20
                        text: "Plenwick"
                        font: Fonts.ui(14, Font.DemiBold)
                        color: V8.ink
                    }
                    MenuGlyphButton {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "settings-2"
                        help: KeyGlyphs.hint("Settings", "\u2318,")
                        Accessible.name: "Settings"
                        onClicked: menuModel.openSettings()
                    }
                }
            }

            // ---- signed out --------------------------------------------------------------------
            Item {
                visible: !Store.isSignedIn
                width: parent.width
                height: visible && prompt.item ? prompt.item.implicitHeight + 8 : 0
                // Loaded by its address, so the prompt and what it draws with are
                // compiled only once a signed-out panel shows it, not at a signed-in
                // panel's first opening.
                Loader {
                    id: prompt
                    active: !Store.isSignedIn
                    x: 16
                    width: parent.width - 32
                    source: "../Main/SignIn/SignInPrompt.qml"
                    onLoaded: {
                        item.objectName = "signedOutPrompt"
                        item.message = qsTr("Sign in to see today's meetings and tasks here.")
                        item.buttonTitle = qsTr("Open Plenwick to sign in")
                    }
                }
            }

            // ---- no calendar yet ---------------------------------------------------------------
            Item {
                id: emptyState
                visible: opacity > 0
                opacity: Store.isSignedIn && !menuModel.hasCalendar ? 1 : 0
                Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                width: parent.width
                height: Store.isSignedIn && !menuModel.hasCalendar && emptyLoader.item ? emptyLoader.item.implicitHeight + 52 : 0
                Loader {
                    id: emptyLoader
                    active: emptyState.visible
                    x: 24
                    y: 26
                    width: parent.width - 48
                    sourceComponent: emptyColumn
                }
            }
            Component {
                id: emptyColumn
                Column {
                    objectName: "emptyState"
                    spacing: 10
                    MenuArrivesAlone {
                        anchors.horizontalCenter: parent.horizontalCenter
                        LucideIcon { name: "calendar-plus"; size: 28; color: V8.ink3 }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: "Connect a calendar to see today's meetings."
                        font: Fonts.ui(13)
                        color: V8.ink2
                    }
                    V8Button {
                        objectName: "connectGoogle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        kind: V8.Primary
                        text: Store.isSigningIn ? "" : "Connect Google Account"
                        Accessible.name: "Connect Google Account"
                        implicitWidth: Math.max(googleLabel.implicitWidth, 60) + leftPadding + rightPadding
                        contentItem: Item {
                            implicitHeight: googleLabel.implicitHeight
                            Text {
                                id: googleLabel
                                anchors.centerIn: parent
                                visible: !Store.isSigningIn
                                text: "Connect Google Account"
                                font: Fonts.ui(13, Font.Medium)
                                color: V8.onButton
                            }
                            PulseDots {
                                anchors.centerIn: parent
                                visible: Store.isSigningIn
                                active: true
                                color: V8.onButton
                                dot: 4
                                period: 1.05
                            }
                        }
                        onClicked: Store.startGoogleConnect()
                    }
                    KitButton {
                        objectName: "connectOutlook"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Or connect Outlook"
                        enabled: !Store.isSigningIn
                        implicitWidth: outlookLabel.implicitWidth
                        implicitHeight: outlookLabel.implicitHeight
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        contentItem: Text {
                            id: outlookLabel
                            text: "Or connect Outlook"
                            font: Fonts.ui(12, Font.Medium)
                            color: V8.accent
                        }
                        onClicked: Store.startMicrosoftConnect()
                    }
                    Text {
                        objectName: "connectError"
                        visible: (Store.lastError ?? "") !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: Store.lastError ?? ""
                        font: Fonts.ui(11)
                        color: V8.danger
                    }
                }
            }

            // ---- the day -----------------------------------------------------------------------
            Column {
                id: dayView
                visible: opacity > 0
                opacity: view.hasDay ? 1 : 0
                Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                width: parent.width
                height: view.hasDay ? implicitHeight : 0

                MenuRibbonSweep {
                    order: 1
                    shown: view.shown
                    width: parent.width
                    MenuDayRibbon { width: parent.width; model: menuModel }
                }

                Flickable {
                    id: scroller
                    objectName: "menuScroller"
                    width: parent.width
                    height: Math.max(1, Math.min(460, content.implicitHeight))
                    contentHeight: content.implicitHeight
                    clip: true
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds

                    Column {
                        id: content
                        width: scroller.width
                        bottomPadding: 8

                        MenuReveal {
                            order: 1
                            shown: view.shown
                            width: parent.width
                            visible: reconnectRows.count > 0
                            Column {
                                width: parent.width
                                bottomPadding: 4
                                Repeater {
                                    model: KeyedRows { id: reconnectRows; rows: menuModel.reconnects }
                                    MenuReconnectRow { required property var item; need: item; model: menuModel }
                                }
                            }
                        }

                        // The hero and the first meeting that clashes with it.
                        MenuReveal {
                            order: 2
                            shown: view.shown
                            width: parent.width
                            visible: menuModel.hasHero
                            TransitionLoader {
                                id: heroRegion
                                width: parent.width
                                height: implicitHeight
                                active: menuModel.hasHero
                                key: menuModel.hasHero ? menuModel.hero.key : undefined
                                transition: AnyTransition.opacity()
                                animation: V8.motion.glide
                                sourceComponent: Item {
                                    implicitHeight: heroColumn.implicitHeight + 10
                                    Column {
                                        id: heroColumn
                                        x: 10
                                        width: parent.width - 20
                                        MenuHeroCard {
                                            z: 1
                                            width: parent.width
                                            hero: menuModel.hero
                                            model: menuModel
                                            shown: view.shown
                                        }
                                        TransitionLoader {
                                            width: parent.width
                                            height: implicitHeight
                                            active: menuModel.hasClash
                                            key: menuModel.hasClash ? menuModel.clash.key : undefined
                                            animation: V8.motion.land
                                            transition: ({
                                                insertion: { active: { scale: 0.97, opacity: 0, anchor: Qt.point(0.5, 0) } },
                                                removal: { active: { scale: 0.97, opacity: 0, anchor: Qt.point(0.5, 0) } }
                                            })
                                            sourceComponent: MenuCollisionCard {
                                                clash: menuModel.clash
                                                model: menuModel
                                                active: view.active
                                                shown: view.shown
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        MenuReveal {
                            order: 3
                            shown: view.shown
                            width: parent.width
                            visible: laterRows.count > 0
                            MenuSection {
                                objectName: "laterSection"
                                width: parent.width
                                title: "Later"
                                // Rows that stay glide to their new places as others come and go.
                                Column {
                                    width: parent.width
                                    Repeater {
                                        model: KeyedRows { id: laterRows; rows: menuModel.laterRows }
                                        MenuReveal {
                                            id: laterDelegate
                                            required property var item
                                            required property int index
                                            order: 4 + index
                                            rise: 6
                                            shown: view.shown
                                            glides: true
                                            width: parent ? parent.width : 360
                                            MenuLaterRow { line: laterDelegate.item; model: menuModel }
                                        }
                                    }
                                }
                            }
                        }

                        MenuReveal {
                            order: 5
                            shown: view.shown
                            width: parent.width
                            visible: dueRows.count > 0
                            MenuSection {
                                objectName: "dueSection"
                                width: parent.width
                                title: "Due today"
                                // A row comes in fading and leaves sliding out to the left while
                                // fading; the rows below glide up into its place meanwhile.
                                Column {
                                    id: dueList
                                    objectName: "dueList"
                                    width: parent.width
                                    // Rows made once the list has been drawn are new ones: they fade in.
                                    property bool drawn: false
                                    Connections {
                                        target: dueList.drawn ? null : dueList.Window.window
                                        function onAfterAnimating() { dueList.drawn = true }
                                    }
                                    Repeater {
                                        model: KeyedRows {
                                            id: dueRows
                                            rows: menuModel.dueTasks
                                            limit: 6
                                            linger: Motion.reduceMotion ? Motion.fade.duration : V8.motion.glide.duration
                                        }
                                        MenuTaskRow {
                                            required property var item
                                            entry: item
                                            model: menuModel
                                            arrives: dueList.drawn
                                        }
                                    }
                                }
                                // Made only while there are more than the six rows.
                                Loader {
                                    active: menuModel.dueTasks.length > 6
                                    visible: active
                                    width: parent.width
                                    height: active && item ? item.implicitHeight + 10 : 0
                                    sourceComponent: Component {
                                        Item {
                                            implicitHeight: overflow.implicitHeight
                                            MenuTextAction {
                                                id: overflow
                                                objectName: "dueOverflow"
                                                x: 16
                                                y: 4
                                                text: "+" + (menuModel.dueTasks.length - 6) + " more in Tasks"
                                                weight: Font.Medium
                                                onClicked: menuModel.openToday()
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        MenuReveal {
                            id: clearReveal
                            readonly property bool clear: !menuModel.hasHero && laterRows.count === 0 && dueRows.count === 0
                            // Made once the day is first clear, then kept for its fade.
                            property bool made: false
                            onClearChanged: if (clear) made = true
                            Component.onCompleted: made = clear
                            order: 2
                            shown: view.shown
                            width: parent.width
                            visible: opacity > 0
                            opacity: clear ? 1 : 0
                            Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                            height: clear ? implicitHeight : 0
                            Loader {
                                width: parent.width
                                active: clearReveal.clear || clearReveal.made
                                sourceComponent: Component {
                                    Column {
                                        objectName: "clearDay"
                                        width: parent.width
                                        topPadding: 22
                                        bottomPadding: 22
                                        spacing: 6
                                        MenuArrivesAlone {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            LucideIcon { name: "sun"; size: 22; color: V8.accent }
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: "Clear day"
                                            font: Fonts.ui(14, Font.DemiBold)
                                            color: V8.ink
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: "Nothing else on the calendar today."
                                            font: Fonts.ui(12)
                                            color: V8.ink3
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                MenuReveal {
                    order: 6
                    shown: view.shown
                    width: parent.width
                    MenuPlenwickStrip {
                        width: parent.width
                        model: menuModel
                    }
                }
            }
        }
    }

    // The panel's keys beyond Ctrl+J (the hero's own).
    Shortcut { sequence: KeyGlyphs.sequence("\u2318\u23CE"); onActivated: menuModel.openMain() }
    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318R")
        enabled: Store.isSignedIn && !Store.isRefreshing
        onActivated: menuModel.refresh()
    }
    Shortcut { sequence: KeyGlyphs.sequence("\u2318Q"); onActivated: Qt.quit() }

    // Made the first time it is asked for.
    Loader {
        id: actionsLoader
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            KitMenu {
                objectName: "panelActions"
                KitMenuItem { text: "Refresh"; enabled: Store.isSignedIn; onTriggered: menuModel.refresh() }
                KitMenuItem {
                    objectName: "showMeetingToggle"
                    text: "Show Meeting in Menu Bar"
                    checked: menuModel.showsNextMeeting
                    onTriggered: menuModel.showsNextMeeting = !menuModel.showsNextMeeting
                }
                KitMenuItem { text: "New Task\u2026"; enabled: Store.isSignedIn; onTriggered: menuModel.newTask() }
                KitMenuItem { text: "Settings\u2026"; onTriggered: menuModel.openSettings() }
                KitMenuItem { separator: true }
                KitMenuItem { text: "Quit Plenwick"; onTriggered: Qt.quit() }
            }
        }
    }
    function popupMenu(x, y) {
        actionsLoader.active = true
        actionsLoader.item.popup(x, y)
    }
}
