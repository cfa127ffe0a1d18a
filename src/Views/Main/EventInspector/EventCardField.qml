import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A box of the event card's editor.
Rectangle {
    // A box holding the keys shows it with an accent edge.
    property bool focused: false
    radius: 8
    color: V8.lineSoft
    border.width: focused ? 1.5 : 0
    border.color: V8.accent
    antialiasing: true
}
