pragma Singleton
import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The panel's own colours beside the kit's.
QtObject {
    readonly property color rowHover: V8.hover
    readonly property color hollow: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.10)
    readonly property color drainTo: V8.ink2
    readonly property color clash: Theme.dark ? "#F2A94E" : "#C26A12"
    readonly property color onClash: Theme.dark ? "#1A0F02" : "#FFFFFF"
    // The panel's glass, and the same fill opaque where the desktop cannot see through a window.
    readonly property color glass: Theme.dark ? Qt.rgba(0x14 / 255, 0x16 / 255, 0x1A / 255, 0.95)
                                              : Qt.rgba(0xFA / 255, 0xFB / 255, 0xFC / 255, 0.95)
    readonly property color solidGlass: Theme.dark ? "#14161A" : "#FAFBFC"
    readonly property color rim: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : "#FFFFFF"
    function pick(pair) { return pair ? (Theme.dark ? pair.dark : pair.light) : V8.line }
    function clashAt(opacity) { return Qt.rgba(clash.r, clash.g, clash.b, opacity) }
}
