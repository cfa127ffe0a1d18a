import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The main window's root view. Views read the central store as the singleton
// Store of Plenwick.Core. Until the first-run flow exists, a signed-out user
// sees the sign-in form here, and a signed-in one the main view.
Item {
    id: root

    TransitionLoader {
        anchors.fill: parent
        transition: AnyTransition.opacity()
        animation: Motion.fade
        sourceComponent: Store.isSignedIn ? mainView : signIn
    }

    Component {
        id: signIn
        Item {
            // The sign-in step of the first run: a form on the left, pictures on the right.
            OnboardingBackdrop { anchors.fill: parent; progress: 1; split: true }
            SignInForm { anchors.fill: parent }
        }
    }
    Component {
        id: mainView
        Item {}
    }
}
