import QtQuick
import Plenwick.Views

// "Forgot password?": the first reset step, the sign-in address carried over.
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
            form.model.beginReset()
        }
    }
}
