import QtQuick
import Plenwick.Views

// A horizontal shake (ShakeEffect): each unit of `travel` added inside an
// animation makes two left-right swings falling from 9 points to rest.
Translate {
    property real travel: 0

    x: AuthChrome.shakeOffset(travel)
    y: 0
}
