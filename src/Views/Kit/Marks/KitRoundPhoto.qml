import QtQuick
import Plenwick.Kit

// A person's round picture (KitRoundPhoto), `size` points across: a disc in
// `fallbackColor` holding the fallback (its children, the initials), and the
// photo at `source` over it once loaded, cropped to fill the circle. The disc
// hides under a photo unless `keepsFallback`; a `ringWidth` ring lines the
// edge. The software renderer, which runs no shaders, shows the photo square.
Item {
    id: root

    // An image address; empty: the disc alone.
    property url source: ""
    property real size: 28
    property color fallbackColor: "transparent"
    property bool keepsFallback: false
    property real ringWidth: 0
    property color ringColor: "transparent"
    default property alias fallback: disc.data

    readonly property bool hasPhoto: source.toString() !== "" && photo.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        id: disc
        anchors.fill: parent
        visible: root.keepsFallback || !root.hasPhoto
        radius: width / 2
        color: root.fallbackColor
        antialiasing: true
    }
    Image {
        id: photo
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(Math.ceil(root.size * Screen.devicePixelRatio) * 2, Math.ceil(root.size * Screen.devicePixelRatio) * 2)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        smooth: true
        // Drawn through the circular mask below; the software renderer shows it square.
        visible: root.hasPhoto && GraphicsInfo.api === GraphicsInfo.Software
    }
    ShaderEffect {
        anchors.fill: parent
        visible: root.hasPhoto && GraphicsInfo.api !== GraphicsInfo.Software
        property variant source: photo
        property size itemSize: Qt.size(width, height)
        property real aspect: photo.implicitHeight > 0 ? photo.implicitWidth / photo.implicitHeight : 1
        fragmentShader: "qrc:/plenwick/kit/shaders/circleimage.frag.qsb"
    }
    Rectangle {
        anchors.fill: parent
        visible: root.ringWidth > 0
        radius: width / 2
        color: "transparent"
        border.width: root.ringWidth
        border.color: root.ringColor
        antialiasing: true
    }
}
