pragma Singleton
import QtQuick
import Plenwick.Kit

// The calendar's fixed colours: grid rules, day lines, the wash of days outside
// the shown month, the "now" marker and the create marker.
QtObject {
    readonly property color grid: V8.lineSoft
    readonly property color dayLine: V8.lineSoft
    readonly property color outOfMonth: Theme.dark ? Qt.rgba(1, 1, 1, 0.015) : Theme.withOpacity("#0F1115", 0.018)
    readonly property color now: V8.accent
    readonly property color create: V8.accent
}
