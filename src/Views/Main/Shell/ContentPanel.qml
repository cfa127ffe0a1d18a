import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Everything right of the icon rail: the main column, which shows one page at a
// time, and beside it the right-hand panel (400 points) while it is open and the
// page is not the assistant's own. A page without its view shows nothing but
// the canvas; a panel without a view for its face stays closed. The store's
// last error shows along the bottom of the main column.
Item {
    id: panel

    property var pages: ({})
    property Component plenwickInspector: null
    property Component eventComposer: null
    // A sheet or prompt is up over the window: presses then never close the event details.
    property bool sheetOpen: false
    // Room kept at the trailing end of the title area for the window's own buttons.
    property real trailingClearance: 0

    readonly property ShellState shell: ShellLink.shell
    readonly property string pageName: shell.pageName(shell.page)
    readonly property Component pageView: pages[pageName] ?? null
    readonly property Component faceView: panelModel.face === ContentPanelModel.Compose ? eventComposer : plenwickInspector
    readonly property bool columnShown: shell.panelOpen && shell.page !== ShellState.Plenwick && faceView !== null
    readonly property alias model: panelModel
    readonly property alias eventCards: eventCards

    // How far the right-hand panel is in: 0 out, 1 fully in.
    property real panelShare: 0
    // The panel slides only once the panel is made: while its bindings first
    // settle, the column turns shown, and a panel open at launch is in place on
    // the window's first frame instead of sliding in over the drawn week.
    property bool made: false
    Component.onCompleted: {
        panelShare = columnShown ? 1 : 0
        made = true
        if (shell.dockTray === ShellState.New)
            newRouter.route()
    }
    // Where frames are drawn in software, every frame of the slide lays out and
    // redraws the whole window on the CPU: the column is then in or out at once.
    onColumnShownChanged: {
        if (!made) return
        if (Motion.arrivalsAtOnce) {
            shareMotion.stop()
            panelShare = columnShown ? 1 : 0
        } else {
            shareMotion.run(columnShown ? 1 : 0, Motion.reduceMotion ? Motion.fade : V8.motion.panel)
        }
    }
    CurveAnimation {
        id: shareMotion
        target: panel
        propertyName: "panelShare"
        epsilon: Motion.epsilonOpacity
    }

    ContentPanelModel {
        id: panelModel
        shell: panel.shell
        store: Store
    }

    // The main column.
    Item {
        id: mainColumn
        objectName: "mainColumn"
        width: parent.width - rightPanel.width * panel.panelShare
        height: parent.height
        clip: true

        TransitionLoader {
            id: pageLoader
            objectName: "page"
            anchors.fill: parent
            // Each page keeps the view it was made with while it leaves.
            sourceComponent: Component {
                Loader { Component.onCompleted: sourceComponent = panel.pageView }
            }
            active: panel.pageView !== null
            key: panel.pageName
            animation: V8.motion.glide
            // The new page rises 8 points into place, sharpening as it fades in;
            // the old one fades out quickly.
            transition: ({
                insertion: { active: { x: 0, y: 8, blur: 6, opacity: 0 } },
                removal: { active: { opacity: 0 }, curve: V8.motion.exit }
            })
        }

        // The event details, beside the calendar card they were opened at.
        EventCardHost {
            id: eventCards
            anchors.fill: parent
            sheetOpen: panel.sheetOpen
        }

        // The undo toasts at the bottom centre, above the trash while something is dragged.
        UndoToastStack {
            width: parent.width
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18 + (dragTrash.active ? dragTrash.height + 10 : 0)
            Behavior on anchors.bottomMargin { MotionSpring { curve: Motion.snappy } }
        }
        DragTrash {
            id: dragTrash
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
        }

        // The store's last error, over the bottom of the page until it is cleared.
        ShellErrorLine {
            anchors.fill: parent
            anchors.margins: 16
        }

        // Brings the folded side panel back: the shortcut and the menu alone are hard to find.
        PlenwickHeaderButton {
            objectName: "showPanelButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 26 - height / 2
            anchors.rightMargin: 12 + panel.trailingClearance
            visible: !panel.shell.panelOpen && panel.shell.page !== ShellState.Plenwick && panel.faceView !== null
            iconName: "panel-right-open"
            help: KeyGlyphs.hint("Show the Plenwick column", "\u2303\u2318T")
            onClicked: panel.shell.panelOpen = true
        }

        // The New tray; on the calendar grid a New request opens its prompt there instead.
        // Named by its file, so the quick-create card compiles when first asked for.
        Loader {
            anchors.fill: parent
            active: panel.shell.dockTray === ShellState.New
            source: Qt.resolvedUrl("NewTray/NewTray.qml")
        }
    }
    NewTrayModel {
        id: newRouter
        store: Store
        shell: panel.shell
    }
    Connections {
        target: panel.shell
        function onDockTrayChanged() {
            if (panel.shell.dockTray === ShellState.New)
                newRouter.route()
        }
    }


    // The right-hand panel.
    Item {
        id: rightPanel
        objectName: "rightPanel"
        x: parent.width - width * panel.panelShare
        width: 400
        height: parent.height
        visible: panel.panelShare > 0.001
        opacity: panel.panelShare

        Rectangle {
            anchors.fill: parent
            color: V8.canvas
        }
        RightPanelHost {
            anchors.fill: parent
            face: panelModel.face
            draftId: panelModel.draftId
            active: panel.columnShown || rightPanel.visible
            plenwickInspector: panel.plenwickInspector
            eventComposer: panel.eventComposer
        }
        Rectangle {
            width: 1
            height: parent.height
            color: V8.line
        }
    }
}
