import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The find-time card's capsule look (goldPill): its content on a capsule in
// the button colour.
Rectangle {
    radius: height / 2
    color: V8.button
    antialiasing: true
}
