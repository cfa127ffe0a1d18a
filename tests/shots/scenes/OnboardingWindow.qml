import QtQuick
import Plenwick.Core
import Plenwick.Views
import Plenwick.Shots

// The main window on a first run, its flow shown once `prepare` has set the
// store up; `then` runs once the flow is on screen. The fixture goes back as
// it was when the scene ends.
Item {
    id: scene

    property var prepare: () => {}
    property var then: () => {}
    property int thenAfter: 300
    // The item of that name in the window, or null.
    function find(name, item) {
        item = item ?? window.item
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(name, item.children[i])
            if (found) return found
        }
        return null
    }
    function flow() { return find("onboardingFlow") }

    Loader {
        id: window
        anchors.fill: parent
        active: false
        sourceComponent: MainWindow {
            onboardingFlow: standardFlow
            flowClearance: 40
        }
    }

    Timer {
        id: later
        interval: scene.thenAfter
        onTriggered: scene.then()
    }

    Component.onCompleted: {
        scene.prepare()
        window.active = true
        later.start()
    }
    Component.onDestruction: OnboardingScene.reset()
}
