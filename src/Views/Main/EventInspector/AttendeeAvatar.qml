import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A guest's round face, `size` points across: the initials disc, and the photo
// over it once loaded (the initials stay while it loads and when it fails).
// The user's own face is the connected account's picture when it has one; a
// change of photo fades in. With `showsResponse`, the answer's dot sits on the
// bottom trailing edge.
Item {
    id: avatar

    required property var attendee
    required property string accountEmail
    property real size: 24
    property bool showsResponse: false
    // A face of the overlapping row asks the avatar cache only.
    property bool ownPicture: true

    readonly property url photo: {
        Depends.on(Store.avatars.version)
        Depends.on(Store.derivedVersion)
        return EventDetails.photo(attendee, accountEmail, ownPicture)
    }

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.name: EventDetails.rowName(attendee)

    V8Initials {
        anchors.fill: parent
        size: avatar.size
        name: EventDetails.faceName(avatar.attendee)
        email: avatar.attendee.email
        ring: false
    }
    RemoteImage {
        id: remote
        anchors.fill: parent
        url: avatar.photo
        content: Component {
            Item {
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: remote.source
                    sourceSize: Qt.size(Math.ceil(avatar.size * Screen.devicePixelRatio) * 2,
                                        Math.ceil(avatar.size * Screen.devicePixelRatio) * 2)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    smooth: true
                    // Drawn through the circular mask below; the software renderer shows it square.
                    visible: GraphicsInfo.api === GraphicsInfo.Software && status === Image.Ready
                }
                ShaderEffect {
                    anchors.fill: parent
                    visible: GraphicsInfo.api !== GraphicsInfo.Software && picture.status === Image.Ready
                    property variant source: picture
                    property size itemSize: Qt.size(width, height)
                    property real aspect: picture.implicitHeight > 0 ? picture.implicitWidth / picture.implicitHeight : 1
                    fragmentShader: "qrc:/plenwick/kit/shaders/circleimage.frag.qsb"
                }
            }
        }
    }
    ResponseDot {
        visible: avatar.showsResponse
        x: avatar.width - width + 2
        y: avatar.height - height + 2
        status: avatar.attendee.responseStatus
    }
}
