import QtQuick
import Plenwick.Views

// The reset link requested (the local server accepts it): "Check your email".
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
            form.model.resetPrimary()
        }
    }
}
