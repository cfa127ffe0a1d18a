import QtQuick
import Plenwick.Kit

// A settings row whose trailing view is a switch; only the switch toggles.
// Disabled, its texts fade to the faint ink and the switch to 45 %.
SettingsRow {
    id: root

    property bool isOn
    signal flipped(bool on)

    titleColor: enabled ? V8.ink : V8.ink3
    detailColor: enabled ? V8.ink3 : Theme.withOpacity(V8.ink3, 0.7)

    SettingsSwitch {
        objectName: "toggle"
        isOn: root.isOn
        text: root.title
        onFlipped: on => root.flipped(on)
    }
}
