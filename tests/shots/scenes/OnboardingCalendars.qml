import QtQuick
import Plenwick.Shots

// The calendar pick right after Ana's Google account landed: her calendars,
// the colleague's shared one switched off by default, its badge and the note.
OnboardingWindow {
    prepare: () => OnboardingScene.withoutCalendars(true)
    then: () => OnboardingScene.landGoogle()
}
