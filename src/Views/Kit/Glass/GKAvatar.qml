import QtQuick
import Plenwick.Kit

// A person as a round picture: the photo (`image`, cropped to fill the circle)
// when there is one, else the initials of `name` (at most two, upper case; "?"
// when it has none) in `color` on a disc of that colour at 0.14. A 0.5 pt
// GK.stroke ring lines the edge.
Item {
    id: root

    property string name
    property color color: V8.ink2
    property real size: 28
    // An image address; empty: no photo.
    property url image: ""

    readonly property string initials: KitRules.initials(name)
    readonly property bool hasPhoto: image.toString() !== "" && photo.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        visible: !root.hasPhoto
        radius: width / 2
        color: Theme.withOpacity(root.color, 0.14)
        antialiasing: true
        Text {
            anchors.centerIn: parent
            text: root.initials !== "" ? root.initials : "?"
            textFormat: Text.PlainText
            font: Fonts.ui(root.size * 0.38, Font.DemiBold)
            color: root.color
        }
    }

    Image {
        id: photo
        anchors.fill: parent
        source: root.image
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
        radius: width / 2
        color: "transparent"
        border.width: 0.5
        border.color: GK.stroke
        antialiasing: true
    }
}
