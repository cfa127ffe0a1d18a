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

    readonly property url photo: guest.photo

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    // A face says whose it is and how they answered.
    Accessible.role: Accessible.Graphic
    Accessible.name: KitRules.spoken([guest.name, EventDetails.responseLook(attendee.responseStatus, false).word])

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
            KitRoundPhoto {
                size: avatar.size
                source: remote.source
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { MotionEase { curve: V8.motion.hover } }
            }
        }
    }
    ResponseDot {
        visible: avatar.showsResponse
        x: avatar.width - width + 2
        y: avatar.height - height + 2
        status: avatar.attendee.responseStatus
    }

    GuestLook {
        id: guest
        store: Store
        attendee: avatar.attendee
        accountEmail: avatar.accountEmail
        ownPicture: avatar.ownPicture
    }
}
