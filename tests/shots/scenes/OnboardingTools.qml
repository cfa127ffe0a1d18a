import QtQuick
import Plenwick.Shots

// The tools step with Slack and a Linear workspace connected and the Linear
// setup panel open under its row; GitHub still to connect.
OnboardingWindow {
    prepare: () => {
        OnboardingScene.setStarted(true)
        OnboardingScene.connectTools()
    }
}
