import QtQuick
import Plenwick.Shots

// The assistant's introduction after two suggestions: the focus hold that
// played by itself and the Slack draft waiting for an OK; one chip left.
OnboardingWindow {
    prepare: () => {
        OnboardingScene.setStarted(true)
        OnboardingScene.connectTools()
    }
    thenAfter: 100
    then: () => {
        flow().model.goNext()
        play.start()
    }
    Timer {
        id: play
        interval: 500
        onTriggered: {
            const step = find("meetPlenwickStep")
            if (!step) return
            OnboardingScene.advanceClock(10000)
            step.script.ask("Reply to Sam", 0.3)
            OnboardingScene.advanceClock(10000)
        }
    }
}
