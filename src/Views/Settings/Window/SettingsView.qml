import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The settings window's root view. Signed in: the sidebar beside the page
// area, which holds one slot per page built so far (kept alive, only the
// shown one visible); Ctrl+[ and Ctrl+] walk the history. Signed out: the
// prompt to sign in. The page shown follows the store's section (the router).
Item {
    id: root

    // The page of each section, by its id: `pages: ({ general: generalPage })`.
    // A section without a page has no sidebar row and shows General's.
    property var pages: ({})
    // The update checker, for the Software Update row's badge.
    property var updater: null
    // False when the desktop frames the window: its buttons and edges are then the desktop's.
    property bool drawsFrame: true

    readonly property SettingsRouter router: settingsRouter
    readonly property var pageIds: Object.keys(pages)
    readonly property var allSections: ["general", "appearance", "notifications", "shortcuts", "calendars", "tasks",
                                        "integrations", "linear", "slack", "github", "account", "updates", "about"]

    SettingsRouter {
        id: settingsRouter
        store: Store
        pages: root.pageIds
        active: Store.isSignedIn
    }

    SettingsNavModel {
        id: navModel
        store: Store
        updater: root.updater
        pages: root.pageIds
    }

    Rectangle {
        anchors.fill: parent
        color: V8.canvas
    }

    // Made only while signed out, so a signed-in window never builds it.
    Loader {
        anchors.fill: parent
        active: !Store.isSignedIn
        sourceComponent: SignInPrompt {
            objectName: "signedOutPrompt"
            roomy: true
            message: "Your accounts, calendars and preferences are all here once you do."
            buttonTitle: "Open Plenwick to sign in"
            opacity: 0
            Component.onCompleted: opacity = 1
            Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
        }
    }

    Item {
        id: signedIn
        objectName: "settingsContent"
        anchors.fill: parent
        visible: opacity > 0
        opacity: Store.isSignedIn ? 1 : 0
        Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }

        SettingsNav {
            id: nav
            objectName: "settingsNav"
            height: parent.height
            model: navModel
            selection: settingsRouter.navSelection
            onPicked: id => settingsRouter.select(id)
        }

        Item {
            id: pageArea
            objectName: "pageArea"
            x: nav.width
            width: parent.width - nav.width
            height: parent.height
            clip: true

            Repeater {
                model: root.allSections
                delegate: Loader {
                    id: slotLoader
                    required property string modelData
                    readonly property bool hasPage: root.pages[modelData] !== undefined
                    anchors.fill: parent
                    active: hasPage && settingsRouter.mounted.indexOf(modelData) >= 0
                    sourceComponent: SettingsPageSlot {
                        objectName: "slot_" + slotLoader.modelData
                        section: slotLoader.modelData
                        on: settingsRouter.shownPage === slotLoader.modelData
                        direction: settingsRouter.direction
                        title: settingsRouter.title(section)
                        subtitle: settingsRouter.subtitle(section)
                        crumb: settingsRouter.hasCrumb(section) ? "Integrations" : ""
                        asynchronous: !on
                        page: root.pages[slotLoader.modelData]
                        onCrumbClicked: settingsRouter.select("integrations")
                    }
                }
            }
        }

        // The reminder to finish a new Linear workspace's setup, over every page but Linear's.
        LinearTeamToast {
            objectName: "linearTeamToast"
            x: 244
            width: parent.width - 244 - 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            z: 5
        }

        WindowDragArea {
            x: nav.width
            width: parent.width - nav.width
            height: 30
        }
        WindowDragArea {
            width: nav.width
            height: 44
        }

        Shortcut {
            sequence: KeyGlyphs.sequence("⌘[")
            enabled: Store.isSignedIn && settingsRouter.canGoBack
            onActivated: settingsRouter.goBack()
        }
        Shortcut {
            sequence: KeyGlyphs.sequence("⌘]")
            enabled: Store.isSignedIn && settingsRouter.canGoForward
            onActivated: settingsRouter.goForward()
        }
    }

    TrafficLights {
        objectName: "settingsWindowButtons"
        centre: 24
        leading: 16
        visible: root.drawsFrame && (window === null || window.visibility !== Window.FullScreen)
    }

    WindowResizeEdges {
        visible: root.drawsFrame && window !== null && window.visibility !== Window.Maximized
                 && window.visibility !== Window.FullScreen
    }
}
