import QtQuick
import Plenwick.Shots

// The last step: what the assistant found today (`found` items, `handled`
// handled quietly), or, with nothing found, what was set up.
OnboardingWindow {
    id: scene
    property int found: 3
    property int handled: 4
    prepare: () => {
        OnboardingScene.setStarted(true)
        OnboardingScene.connectTools()
        OnboardingScene.found(found, handled)
    }
    thenAfter: 100
    // Past the tools and the assistant's introduction.
    then: () => {
        scene.flow().model.goNext()
        past.start()
    }
    Timer { id: past; interval: 50; onTriggered: scene.flow().model.goNext() }
}
