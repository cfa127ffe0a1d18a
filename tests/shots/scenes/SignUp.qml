import QtQuick
import Plenwick.Views

// Creating an account with e-mail: a name, an address and a password still too short.
Item {
    OnboardingBackdrop { anchors.fill: parent; progress: 1; split: true }
    SignInForm {
        id: form
        anchors.fill: parent
        initialMode: SignInFormModel.CreateAccount
    }
    Timer {
        interval: 30
        running: true
        onTriggered: {
            form.model.choose(SignInFormModel.Email)
            form.model.name = "Ana Lima"
            form.model.email = "ana@example.com"
            form.model.password = "plenwick24"
        }
    }
}
