import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The right-hand panel's content: the event composer docked in the panel while
// one is open (a new draft gets a fresh composer), else the assistant's side
// column. The faces change with a blur and a slight scale.
Item {
    id: host

    property int face: ContentPanelModel.Plenwick
    property string draftId
    property bool active: true
    property Component plenwickInspector: null
    property Component eventComposer: null

    clip: true

    readonly property Component faceView: face === ContentPanelModel.Compose ? eventComposer : plenwickInspector

    TransitionLoader {
        anchors.fill: parent
        active: host.active && host.faceView !== null
        // Each face keeps the view it was made with while it leaves.
        sourceComponent: Component {
            Loader { Component.onCompleted: sourceComponent = host.faceView }
        }
        key: host.face === ContentPanelModel.Compose ? "compose:" + host.draftId : "plenwick"
        animation: Motion.reduceMotion ? Motion.fade : GK.spring
        // The column itself comes and goes at once there.
        still: Motion.arrivalsAtOnce
        // In: from blurred and slightly small; out: swelling slightly as it blurs away.
        transition: ({
            insertion: { active: { blur: 10, scale: 0.96, opacity: 0 } },
            removal: { active: { blur: 8, scale: 1.02, opacity: 0 } }
        })
    }
}
