import QtQuick
import Plenwick.Views

// The settings window while nobody is signed in: the roomy placeholder.
SignInPrompt {
    roomy: true
    message: "Your accounts, calendars and preferences are all here once you do."
    buttonTitle: "Open Plenwick to sign in"
}
