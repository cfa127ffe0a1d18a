import QtQuick
import Plenwick.Views

// What a signed-out user sees: the sign-in form on the left, the pictures on
// the right.
Item {
    OnboardingBackdrop { anchors.fill: parent; progress: 1; split: true }
    SignInForm { anchors.fill: parent }
}
