import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The main window's root view. Views read the central store as the singleton
// Store of Plenwick.Core. Until the first-run flow exists, a signed-out user
// sees the sign-in form here, and a signed-in one the main view; while the
// keyring has not said whether a session is stored, neither.
Item {
    id: root

    TransitionLoader {
        anchors.fill: parent
        transition: AnyTransition.opacity()
        animation: Motion.fade
        sourceComponent: Store.isSignedIn ? mainView : Store.isRestoringSession ? restoring : signIn
    }

    Component {
        id: restoring
        Item {}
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

    // Why the stored session is not back (a keyring that does not answer or
    // cannot be read): the window never sits blank, or asks for a sign-in,
    // without saying so.
    Rectangle {
        objectName: "keyringNotice"
        visible: Store.keyringNotice !== undefined
        anchors.top: parent.top
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 64, 560)
        height: notice.implicitHeight + 24
        radius: 10
        color: V8.raised
        border.color: V8.line

        Text {
            id: notice
            anchors.fill: parent
            anchors.margins: 12
            text: Store.keyringNotice ?? ""
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Fonts.ui(14)
            color: V8.ink
        }
    }
}
