import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Shows the find-time card over the main window while the shell holds a
// find-time request (FindTimeHost): one card per request, so a new request
// replaces the card and its model; cards come and go with a fade. It opens an
// empty card when the menu's Find a Time… command posts openFindTime.
Item {
    id: host
    objectName: "findTimeHost"

    property ShellState shell: ShellLink.shell
    // The shell's matched frames, shared with the command palette.
    property PaletteMorph morph: null
    readonly property Item card: loader.item ? loader.item.item : null

    TransitionLoader {
        id: loader
        anchors.fill: parent
        active: false
        transition: AnyTransition.opacity()
        animation: V8.motion.glide
        // Named by its file, so the card's types compile at the first request,
        // not with the window: most sessions never find a time.
        sourceComponent: Component {
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("FindTimeCard.qml"), { shell: host.shell, morph: host.morph })
            }
        }
    }

    // One card per request: the request and whether there is one change together.
    function follow() { loader.show(!!host.shell && host.shell.hasFindTime, host.shell ? host.shell.findTimeId : "") }
    Component.onCompleted: follow()
    onShellChanged: follow()
    Connections {
        target: host.shell
        function onFindTimeChanged() { host.follow() }
    }

    Connections {
        target: AppEvents
        function onPosted(name) {
            if (name === AppEvents.openFindTime) host.shell.openFindTime("")
        }
    }
}
