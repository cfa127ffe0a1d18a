import QtQuick
import Plenwick.Kit

// A photo from the network, through the program's image loader: `placeholder`
// until the image is there, then `content`, which shows `source` with an
// Image and sizes, crops and clips it as the caller likes. No fade of its own.
Item {
    id: root

    // The photo's web address; empty: always the placeholder.
    property url url
    property Component content
    property Component placeholder
    // An address Image can show while `ready`.
    readonly property alias source: state.source
    readonly property alias ready: state.ready

    RemoteImageState {
        id: state
        url: root.url
    }

    Loader {
        anchors.fill: parent
        sourceComponent: state.ready ? root.content : root.placeholder
    }
}
