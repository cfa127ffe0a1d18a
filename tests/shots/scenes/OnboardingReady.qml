import QtQuick
import Plenwick.Shots

// The last step: what the assistant found today (`found` items, `handled`
// handled quietly), or, with nothing found, what was set up.
OnboardingWindow {
    property int found: 3
    property int handled: 4
    prepare: () => {
        OnboardingScene.setStarted(true)
        OnboardingScene.connectTools()
        OnboardingScene.found(found, handled)
    }
    thenAfter: 100
    then: () => flow().model.goNext()
}
