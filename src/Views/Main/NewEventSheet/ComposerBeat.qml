import QtQuick
import Plenwick.Kit

// A composer card's arrival when the composer opens: hidden, 10 points lower
// and at 0.97, it springs into place `index` × 18 ms after the sheet appears.
// With `reduceMotion` the card is simply there.
StaggeredAppear {
    property bool reduceMotion: Motion.reduceMotion

    Component.onCompleted: if (reduceMotion) progress = 1
}
