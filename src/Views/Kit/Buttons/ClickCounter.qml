import QtQuick
import Plenwick.Kit

// Tells single from double clicks on its parent without delaying the single one:
// each click emits `singleClick` at once, and a click within the desktop's
// double-click interval of a single click emits `doubleClick` instead. A double click starts the
// count afresh, so three quick clicks run single, double, single. It fills its
// parent; the parent's own buttons and handlers keep their clicks.
Item {
    id: counter

    signal singleClick()
    signal doubleClick()

    anchors.fill: parent

    ClickCounterEngine { id: engine }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: engine.click() ? counter.doubleClick() : counter.singleClick()
    }
}
