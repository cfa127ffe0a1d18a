import QtQuick
import Plenwick.Views

// The sign-in form as a signed-out user sees it, an address already typed.
Item {
    OnboardingBackdrop { anchors.fill: parent; progress: 1; split: true }
    SignInForm {
        id: form
        anchors.fill: parent
        initialMode: SignInFormModel.SignIn
    }
    Timer { interval: 30; running: true; onTriggered: form.model.email = "ana@example.com" }
}
