import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The notifications bell of the icon rail, 28 × 28: its badge counts the
// invitations awaiting an answer and the unread notices of every other kind
// ("99+" from 100 on), and the bell swings once when that count rises. A
// click opens or closes the notices centre (the shell's notificationsOpen,
// which the shell draws as a card; in a window without a shell, a popover of
// the bell's own below it); a day report the store asks for opens it too. The
// round highlight stays while the centre is open, however it was opened, and
// goes when it closes.
GKScaleStyle {
    id: bell
    objectName: "invitesBell"

    // The bell's own idea of whether the notices centre is open.
    property bool showing: false
    property real swing: 0
    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: m

    width: 28
    height: 28
    implicitWidth: 28
    implicitHeight: 28
    pressScale: Motion.reduceMotion ? 1.0 : 0.9
    focusPolicy: Qt.NoFocus
    Accessible.name: m.helpText
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.text: m.helpText
    QQC2.ToolTip.delay: 700

    InvitesBellModel {
        id: m
        store: Store
        onRose: if (!Motion.reduceMotion) bell.swingOnce()
        onReportWanted: bell.showing = true
    }

    onClicked: showing = !showing
    // Decided once the bell is in place, so a bell made showing finds its shell.
    property bool placed: false
    Component.onCompleted: {
        placed = true
        if (showing) present()
    }
    onShowingChanged: if (placed) present()
    function present() {
        if (!bell.ShellLink.hasShell) {
            popover.show(showing)
            return
        }
        if (shell && shell.notificationsOpen !== showing) shell.notificationsOpen = showing
    }

    // Without a shell: the centre in a popover below the bell, made when first shown.
    Loader {
        id: popover
        function show(open) {
            if (open && source == "") source = Qt.resolvedUrl("../NotificationCenter/NoticesPopup.qml")
            if (!item) return
            if (open) item.open()
            else item.close()
        }
        onLoaded: {
            item.parent = bell
            item.x = Qt.binding(() => (bell.width - item.width) / 2)
            item.y = Qt.binding(() => bell.height + 6)
            item.closed.connect(() => { bell.showing = false })
            if (bell.showing) item.open()
        }
    }
    Connections {
        target: bell.shell
        function onNotificationsOpenChanged() {
            if (bell.shell.notificationsOpen !== bell.showing) bell.showing = bell.shell.notificationsOpen
        }
    }

    // Out to 14 degrees in 0.08 s, then back with the bubble spring.
    function swingOnce() {
        swingOut.restart()
        swingBack.run(0, Motion.bubble, 80)
    }
    NumberAnimation {
        id: swingOut
        target: bell
        property: "swing"
        to: 14
        duration: 80
        easing.type: Easing.OutQuad
    }
    CurveAnimation {
        id: swingBack
        target: bell
        propertyName: "swing"
        epsilon: Motion.epsilonDegrees
    }

    contentItem: Item {
        implicitWidth: 28
        implicitHeight: 28

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: GK.hoverFill
            opacity: bell.hovering || bell.showing ? 1 : 0
            antialiasing: true
            Behavior on opacity { MotionEase { curve: GK.hover } }
        }
        LucideIcon {
            objectName: "bellIcon"
            anchors.centerIn: parent
            name: "bell"
            size: 15
            color: m.count > 0 || bell.hovering ? Theme.ink2 : Theme.ink3
            transformOrigin: Item.Top
            rotation: bell.swing
        }

        // The badge over the top trailing corner.
        Item {
            id: badge
            objectName: "bellBadge"
            readonly property bool shown: m.badgeText !== ""
            property real level: shown ? 1 : 0
            Behavior on level { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
            visible: level > 0.01
            x: parent.width - width + 4
            y: -3
            width: Math.max(15, count.implicitWidth + 8)
            height: 15
            opacity: Math.min(1, level)
            scale: Motion.reduceMotion ? 1 : 0.4 + 0.6 * level
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: GK.negative
                border.width: 1.5
                border.color: GK.window
                antialiasing: true
            }
            RollingNumber {
                id: count
                anchors.centerIn: parent
                text: m.badgeText !== "" ? m.badgeText : "0"
                font: Fonts.ui(9, Font.Bold)
                color: "white"
                curve: GK.bouncy
            }
        }
    }
}
