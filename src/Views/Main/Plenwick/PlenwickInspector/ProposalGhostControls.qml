import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// What a proposal ghost makes only while the user reaches for it
// (ProposalGhostControls): its answer buttons, its tooltip, its context menu,
// its details popover and, while its card is pointed at, its glimmer. The
// ghost loads it over its face on hover, double-click, right-click or
// glimmer, and lets it go once none of them plays any more.
Item {
    id: controls

    required property var ghost
    // The room the answers take at the trailing end of the face.
    readonly property real answersRoom: answers.item ? answers.width + 4 : 0
    readonly property bool busy: menuLoader.active || glimmer.active
    onBusyChanged: controls.ghost.controlsBusy = busy
    // Made with the pointer already on the ghost: the tip is asked for once
    // its text is set, or the shared tip shows empty.
    property bool made: false
    Component.onCompleted: {
        controls.ghost.controlsBusy = busy
        made = true
    }

    // What a tap does and to whom, read by the program from what will run.
    readonly property var target: proposal.target
    readonly property bool offered: !controls.target || controls.target.resolved
    // The key of what these answers show: a tap is for that.
    readonly property string shown: controls.target ? controls.target.shown : ""

    ProposalTarget {
        id: proposal
        assistant: Store.assistant
        action: controls.ghost.action
    }

    QQC2.ToolTip.text: controls.ghost.action.summary + "\nDouble-click for details"
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.visible: made && controls.ghost.hover && !controls.ghost.showingDetails

    function openMenu(x, y) {
        menuLoader.active = true
        menuLoader.item.popup(controls.ghost, x, y)
    }

    Component {
        id: answersRow
        Row {
            spacing: 4
            GKButton {
                objectName: "ghostSkip"
                kind: GK.Ghost
                buttonSize: GK.Small
                text: "Skip"
                onClicked: controls.ghost.skip()
            }
            GKButton {
                objectName: "ghostAccept"
                visible: !controls.ghost.workTime && controls.offered
                kind: GK.Accent
                buttonSize: GK.Small
                text: controls.target && controls.target.button !== "" ? controls.target.button : "Accept"
                onClicked: controls.ghost.accept(undefined, controls.shown)
            }
            GKIconButton {
                objectName: "ghostAnotherTime"
                visible: controls.ghost.workTime
                systemName: "arrow.triangle.2.circlepath"
                size: 24
                help: "Suggest another time"
                enabled: Store.assistant.retiming.indexOf(controls.ghost.actionId) < 0
                onClicked: Store.assistant.suggestAnotherTime(controls.ghost.action)
            }
            Repeater {
                model: controls.ghost.workTime ? Store.assistant.workAcceptModes : []
                delegate: GKButton {
                    required property var modelData
                    objectName: "ghostAcceptMode:" + modelData
                    kind: modelData && Store.assistant.workAcceptModes.length > 1 ? GK.Ghost : GK.Accent
                    buttonSize: GK.Small
                    text: modelData ? Store.assistant.edits.blockLabel(controls.ghost.action) : "Accept"
                    onClicked: controls.ghost.accept(modelData, controls.shown)
                }
            }
        }
    }

    // ---- answers on hover (full row only), clipped by the block ----
    Item {
        anchors.fill: parent
        clip: true
        Loader {
            id: answers
            anchors.right: parent.right
            anchors.rightMargin: 7
            y: controls.ghost.tall ? 5 : (parent.height - height) / 2
            active: controls.ghost.full && controls.ghost.hover && !controls.ghost.showingDetails
            sourceComponent: answersRow
        }
    }

    // While its card is pointed at, and while it fades away after.
    Loader {
        id: glimmer
        anchors.fill: parent
        property bool wanted: controls.ghost.glimmering
        onWantedChanged: if (wanted) active = true
        active: false
        Component.onCompleted: active = wanted
        sourceComponent: CalendarGlimmer {
            glowParent: controls.ghost
            active: controls.ghost.glimmering
            radius: 6
            onVisibleChanged: if (!visible) glimmer.active = false
        }
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: KitMenu {
            onClosed: menuLoader.active = false
            KitMenuItem {
                visible: !controls.ghost.workTime
                text: controls.target && controls.target.button !== "" ? controls.target.button : "Accept"
                enabled: controls.offered
                onTriggered: controls.ghost.accept(undefined, controls.shown)
            }
            Repeater {
                model: controls.ghost.workTime ? Store.assistant.workAcceptModes : []
                delegate: KitMenuItem {
                    required property var modelData
                    text: modelData ? Store.assistant.edits.blockLabel(controls.ghost.action) : "Accept"
                    onTriggered: controls.ghost.accept(modelData, controls.shown)
                }
            }
            KitMenuItem {
                visible: controls.ghost.workTime
                text: "Suggest another time"
                onTriggered: Store.assistant.suggestAnotherTime(controls.ghost.action)
            }
            KitMenuItem {
                text: "Skip"
                onTriggered: Store.assistant.skip(controls.ghost.action)
            }
        }
    }

    Loader {
        active: controls.ghost.showingDetails
        sourceComponent: Component {
            QQC2.Popup {
                objectName: "ghostDetails"
                parent: controls.ghost
                visible: true
                width: 300
                padding: 16
                // Beside the ghost, on its leading side or under or over it
                // when there is no room, and always inside the window.
                function place() {
                    const win = controls.ghost.Window
                    if (!win.window) return
                    const anchor = controls.ghost.mapToItem(null, 0, 0, controls.ghost.width, controls.ghost.height)
                    const at = CalendarShell.popoverBeside(anchor, Qt.rect(0, 0, win.width, win.height), width, height)
                    const local = controls.ghost.mapFromItem(null, at.x, at.y)
                    x = Math.round(local.x)
                    y = Math.round(local.y)
                }
                onAboutToShow: place()
                onHeightChanged: place()
                Component.onCompleted: place()
                onClosed: controls.ghost.showingDetails = false
                background: Rectangle { radius: 12; color: V8.raised; border.width: 1; border.color: V8.line }
                contentItem: Column {
                    spacing: 10
                    Row {
                        spacing: 6
                        PlenwickSparkle { anchors.verticalCenter: parent.verticalCenter; size: 12; color: Theme.accent }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Suggested by Plenwick"
                            textFormat: Text.PlainText
                            font: Fonts.ui(11.5, Font.DemiBold)
                            color: Theme.accentText
                        }
                    }
                    Text {
                        width: 268
                        text: controls.ghost.blockTitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.ui(14, Font.DemiBold)
                        color: Theme.ink
                    }
                    Text {
                        visible: controls.ghost.span !== null
                        text: controls.ghost.span ? PK.plenwickRange(controls.ghost.span.start, controls.ghost.span.end) : ""
                        textFormat: Text.PlainText
                        font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                        color: Theme.ink2
                    }
                    Text {
                        readonly property string detail: controls.target ? controls.target.text : controls.ghost.ghostItem.detail
                        visible: detail !== ""
                        width: 268
                        text: detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fonts.ui(12)
                        color: Theme.ink2
                    }
                    Item {
                        width: 268
                        height: popupAnswers.item ? popupAnswers.item.height + 4 : 0
                        Loader {
                            id: popupAnswers
                            anchors.right: parent.right
                            y: 4
                            active: controls.ghost.showingDetails
                            sourceComponent: answersRow
                        }
                    }
                }
            }
        }
    }
}
