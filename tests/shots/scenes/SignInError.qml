import QtQuick
import Plenwick.Views

// A sign-in the server refuses: the form shows the server's message under the cards.
Item {
    OnboardingBackdrop { anchors.fill: parent; progress: 1; split: true }
    SignInForm {
        id: form
        anchors.fill: parent
        initialMode: SignInFormModel.SignIn
    }
    Timer {
        interval: 30
        running: true
        onTriggered: {
            form.model.email = "ana@example.com"
            form.model.password = "not-my-password"
            form.model.submit()
        }
    }
}
