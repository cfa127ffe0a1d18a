import QtQuick
import Plenwick.Kit

// A settings row whose trailing view is a switch; only the switch toggles.
SettingsRow {
    id: root

    property bool isOn
    signal flipped(bool on)

    SettingsSwitch {
        objectName: "toggle"
        isOn: root.isOn
        text: root.title
        onFlipped: on => root.flipped(on)
    }
}
