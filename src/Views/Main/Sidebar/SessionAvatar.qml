import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The signed-in user's round avatar, `size` points across: a disc in the
// avatar colour of the e-mail with the initials on it, and the profile photo
// over both once it has loaded (the initials stay when it never does).
Item {
    id: root

    property string email
    property string initials
    property url picture: ""
    property real size: 30
    // The initials' size as a share of the avatar's.
    property real letterScale: 0.38

    readonly property bool hasPhoto: picture.toString() !== "" && photo.status === Image.Ready

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Palettes.avatarColor(root.email)
        antialiasing: true

        Text {
            anchors.centerIn: parent
            text: root.initials
            textFormat: Text.PlainText
            font: Fonts.ui(root.size * root.letterScale, Font.DemiBold)
            color: Theme.onAccent
        }
    }

    Image {
        id: photo
        anchors.fill: parent
        source: root.picture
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
}
