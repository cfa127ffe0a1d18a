import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Content swapped in place (AuthSwap): a new `value` replaces the content with
// a fresh one that rises into place from 9 × `direction` below while the old
// fades out the other way, on the caller's `animation`; the same value keeps
// it. `directionOf`, when set, gives the direction at the moment of the swap.
// Content that must keep its own values while it leaves reads `value` when it
// is made (`key` of this loader).
TransitionLoader {
    id: swap

    property var value
    property real direction: 1
    property var directionOf: null

    key: value
    height: implicitHeight
    transitionProvider: () => AuthChrome.authSwap(directionOf ? directionOf() : direction)
}
