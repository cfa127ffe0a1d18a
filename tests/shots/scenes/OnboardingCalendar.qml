import QtQuick
import Plenwick.Shots

// The calendar step before anything is connected (`phase` ""), while Google
// waits for the browser ("waiting"), or after a Google connect started here
// was refused ("failure").
OnboardingWindow {
    property string phase: ""
    prepare: () => OnboardingScene.withoutCalendars(true)
    then: () => {
        if (phase === "") return
        // As if the user had pressed the Google tile's Connect.
        OnboardingScene.recordStart(find("connectCalendarStep").model)
        OnboardingScene.googleWaits()
        if (phase === "failure")
            OnboardingScene.googleFails("Google didn\u2019t grant access to your calendar. Try again and allow Calendar.")
    }

}
