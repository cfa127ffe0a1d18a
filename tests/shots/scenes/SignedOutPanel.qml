import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel while nobody is signed in: its header and the compact placeholder.
Rectangle {
    color: V8.raised

    Column {
        width: parent.width
        Text {
            leftPadding: 16
            topPadding: 14
            bottomPadding: 10
            text: "Plenwick"
            font: Fonts.ui(14, Font.DemiBold)
            color: V8.ink
        }
        SignInPrompt {
            width: parent.width
            roomy: false
            message: "Sign in to see today's meetings and tasks here."
            buttonTitle: "Open Plenwick to sign in"
        }
    }
}
