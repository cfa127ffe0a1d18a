import QtQuick
import QtQuick.Controls.Basic as Basic
import Plenwick.Kit
import Plenwick.Views

// One built settings page, kept alive while another page shows. It fades in
// (after 60 ms, over 120 ms) when its page comes on and out (100 ms) when
// another takes its place, and tells the page's elements each arrival and its
// direction (SettingsArrival). A page off screen is transparent, takes no
// clicks and is hidden from assistive technologies. The page is framed here:
// a scrolling column at most 720 points wide under the heading; the About page
// has neither heading nor scrolling, and sits centred in the page area.
Item {
    id: root

    property bool on
    property int direction: 1
    property string section
    property string title
    property string subtitle
    property string crumb
    property Component page: null
    // Built ahead of its first visit: loads without holding up a frame.
    property bool asynchronous: false
    signal crumbClicked()

    property bool shownNow: on
    property int arrivalCount: 0
    property int arrivalDirection: 1
    readonly property Item pageItem: loader.item
    readonly property bool plain: section === "about"

    z: on ? 1 : 0
    enabled: on
    opacity: shownNow ? 1 : 0
    visible: opacity > 0
    Accessible.ignored: !on

    SettingsArrival.provides: true
    SettingsArrival.provideCount: arrivalCount
    SettingsArrival.provideDirection: arrivalDirection

    Behavior on opacity {
        SequentialAnimation {
            PauseAnimation { duration: root.shownNow && !Motion.reduceMotion ? 60 : 0 }
            NumberAnimation {
                duration: Motion.reduceMotion ? 150 : root.shownNow ? 120 : 100
                easing.type: Easing.OutCubic
            }
        }
    }

    // Shows the foot of the page.
    function scrollToEnd() {
        const flick = scroller.contentItem
        flick.contentY = Math.max(0, flick.contentHeight - flick.height)
    }

    // Set once made: the first value of `on` is no arrival.
    property bool made: false
    Component.onCompleted: made = true

    onOnChanged: {
        if (!made) return
        if (on) {
            arrivalDirection = direction >= 1 ? 1 : -1
            arrivalCount += 1
        }
        shownNow = on
    }

    Basic.ScrollView {
        id: scroller
        objectName: "pageScroller"
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true
        Basic.ScrollBar.horizontal.policy: Basic.ScrollBar.AlwaysOff
        Basic.ScrollBar.vertical.policy: root.plain ? Basic.ScrollBar.AlwaysOff : Basic.ScrollBar.AsNeeded

        Binding {
            target: scroller.contentItem
            property: "interactive"
            value: !root.plain
        }

        Column {
            id: column
            x: 44
            // A plain page is centred between its margins (36 above, 28 below).
            y: root.plain ? 36 + Math.max(0, (scroller.availableHeight - 36 - column.implicitHeight) / 2) : 36
            width: Math.min(720, scroller.availableWidth - 88)
            spacing: 26
            // The bottom margin.
            bottomPadding: 28

            SettingsPageHead {
                objectName: "pageHead"
                visible: !root.plain
                width: column.width
                title: root.title
                subtitle: root.subtitle
                crumb: root.crumb
                arrives: -1
                onCrumbClicked: root.crumbClicked()
            }
            Loader {
                id: loader
                width: column.width
                asynchronous: root.asynchronous
                sourceComponent: root.page
            }
        }
        // The column's own height plus its top margin.
        contentHeight: root.plain ? scroller.availableHeight : column.implicitHeight + 36
    }
}
