import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The settings window's own frame where the desktop composites: the card with
// its hairline and its shadow in the see-through margin (the window's margins
// in its normal state), over a plain desktop.
Rectangle {
    color: Theme.dark ? "#2b3036" : "#b9bec6"

    ShadowedFrame {
        frame: ({ left: 26, top: 16, right: 26, bottom: 36 })

        SettingsView {
            anchors.fill: parent
            pages: ({ general: generalPage })
        }
    }

    Component {
        id: generalPage
        GeneralSettings {}
    }
}
