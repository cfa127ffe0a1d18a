import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window's root view: it owns the window's shell state for the
// window's life and shows the working shell, or the first-run flow while the
// user is signed out (and, with the flow in place, until it is finished and a
// calendar is connected or skipped). The switch cross-fades and changes the window's
// minimum size; an arrival in the shell after the window opened raises the
// welcome curtain. While the keyring has not said whether a session is
// stored, neither shows. Views read the central store as the singleton Store.
Item {
    id: root

    // The views that fill the shell, by what the shell names them. A page
    // ("today", "calendar", "tasks" or "plenwick", the assistant's) is reachable
    // once its view is here: `pages: ({ calendar: calendarView })`.
    property var pages: ({})
    // The right-hand panel's faces: the assistant's side column, and the event
    // composer docked in the panel (given the draft as `draft`).
    property Component plenwickInspector: null
    property Component eventComposer: null
    // The command palette, laid over the shell while the shell state asks for it.
    property Component commandPalette: null
    // Room the window's own buttons take at the trailing end of the shell's title area.
    property real trailingClearance: 0
    // The first-run flow (OnboardingFlow). With one given, the shell waits
    // until the flow is finished and a calendar is connected (or skipped);
    // without, the session alone decides and a signed-out window shows the
    // flow all the same, as its sign-in screen. `standardFlow` is the flow
    // named by its file, so its types load only when it shows, not with the
    // window; it keeps `flowClearance` free at its title bar's trailing end.
    property Component onboardingFlow: null
    property real flowClearance: 0
    readonly property Component standardFlow: Component {
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl("../Onboarding/Flow/OnboardingFlow.qml"),
                                             { trailingClearance: root.flowClearance })
        }
    }

    readonly property ShellState shell: shellState
    readonly property alias showsShell: windowModel.showsShell

    ShellLink.provide: shellState

    ShellState { id: shellState }

    // What Tab reaches in a list scrolls into view.
    FocusFollower {}

    UserDefaultFlag {
        id: onboardingFinished
        key: "onboarding.v4.finished"
    }

    MainWindowModel {
        id: windowModel
        store: Store
        shell: shellState
        firstRunAvailable: root.onboardingFlow !== null
        onboardingFinished: onboardingFinished.value
    }

    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "minimumWidth"
        value: windowModel.minimumSize.width
    }
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "minimumHeight"
        value: windowModel.minimumSize.height
    }

    Rectangle {
        anchors.fill: parent
        color: V8.canvas
    }

    TransitionLoader {
        id: branch
        anchors.fill: parent
        transition: AnyTransition.opacity()
        animation: Motion.panel
        sourceComponent: windowModel.restoring ? restoringBranch : windowModel.showsShell ? shellBranch : firstRunBranch
    }

    Component {
        id: restoringBranch
        Item {
            WindowDragArea {
                anchors.left: parent.left
                anchors.right: parent.right
                height: 44
            }
            TrafficLights {
                centre: 26
                leading: 20
            }
        }
    }

    Component {
        id: shellBranch
        ShellLayout {
            pages: root.pages
            plenwickInspector: root.plenwickInspector
            eventComposer: root.eventComposer
            commandPalette: root.commandPalette
            trailingClearance: root.trailingClearance
        }
    }

    Component {
        id: firstRunBranch
        Item {
            objectName: "firstRun"
            // The flow's title bar moves the window.
            Loader {
                anchors.fill: parent
                sourceComponent: root.onboardingFlow ?? root.standardFlow
            }
            TrafficLights {
                centre: 26
                leading: 20
            }
        }
    }

    // Named by its file, so its types compile when it first rises, not with
    // the window: a launch into the shell never shows it. It gets what it
    // waits for before it starts, and follows it from then on.
    Loader {
        objectName: "welcomeCurtain"
        anchors.fill: parent
        active: windowModel.showWelcome
        function make() {
            if (active)
                setSource(Qt.resolvedUrl("SignIn/WelcomeCurtain.qml"),
                          { waitsForData: windowModel.curtainWaitsForData, isReady: Store.hasLoaded && !Store.isRefreshing })
            else
                source = ""
        }
        onActiveChanged: make()
        Component.onCompleted: make()
        onLoaded: {
            item.waitsForData = Qt.binding(() => windowModel.curtainWaitsForData)
            item.isReady = Qt.binding(() => Store.hasLoaded && !Store.isRefreshing)
            item.finished.connect(windowModel.curtainFinished)
        }
    }

    // "Replay the Tour…": forgets that the first run was started and finished,
    // so the window shows the flow again. Made the first time it is asked for.
    Loader {
        id: replayPrompt
        property bool wanted: Store.selection.confirmReplayTour
        onWantedChanged: if (wanted && source == "") source = Qt.resolvedUrl("Shell/ShellPrompt.qml")
        onLoaded: {
            item.objectName = "replayTourPrompt"
            item.title = qsTr("Replay the tour?")
            item.message = qsTr("Plenwick walks you through your calendars and tools again. Nothing you have set up changes.")
            item.answers = [{ text: qsTr("Replay Tour"), role: "", action: () => root.replayTour() },
                            { text: qsTr("Cancel"), role: "cancel", action: () => { Store.selection.confirmReplayTour = false } }]
            item.dismissed.connect(() => { Store.selection.confirmReplayTour = false })
            item.shown = Qt.binding(() => Store.selection.confirmReplayTour)
        }
    }
    function replayTour() {
        Store.selection.confirmReplayTour = false
        OnboardingFlags.clear()
    }

    // Why the stored session is not back (a keyring that does not answer or
    // cannot be read): the window never sits blank, or asks for a sign-in,
    // without saying so.
    Rectangle {
        objectName: "keyringNotice"
        visible: Store.keyringNotice !== undefined
        anchors.top: parent.top
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 64, 560)
        height: notice.implicitHeight + 24
        radius: 10
        color: V8.raised
        border.color: V8.line

        Text {
            id: notice
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 12
            text: Store.keyringNotice ?? ""
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Fonts.ui(14)
            color: V8.ink
        }
    }

    Component.onCompleted: windowModel.noteEntry(true)
}
