import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// A pill that slides in while an event or a task is dragged: dropping a task on
// it moves the task to the trash, dropping an event cancels it. A drop it takes
// is acknowledged with a swallow (squash, flash, two rings, crumbs) and a
// confirmation.
Item {
    id: trash

    property bool targeted: false
    property bool holding: false
    property real squash: 0
    property real flash: 0
    property real ringNear: 1
    property real ringFar: 1
    property real crumbs: 1
    property bool confirmed: false
    property string confirmedText: ""

    // Shown: an item is dragged, or a drop is being acknowledged (owners watch activeChanged).
    readonly property bool active: Store.selection.isDraggingItem || holding
    // The grid's drag layer carries its ghost itself; the trash follows its pointer.
    readonly property bool pointerOver: Store.selection.isDraggingItem && well.visible
        && well.contains(well.mapFromItem(null, DragController.pointer.x, DragController.pointer.y))
    onPointerOverChanged: {
        DragController.overTrash = pointerOver
        targeted = pointerOver
    }

    // Takes what is dropped: cancels the event or deletes the task.
    function take() {
        const result = DragController.dropOnTrash()
        if (!result.taken)
            return false
        if (result.text !== "")
            swallow(result.text)
        else
            targeted = false
        return true
    }
    Connections {
        target: DragController
        function onTrashDropRequested() {
            DragController.overTrash = false
            trash.take()
        }
    }
    readonly property var look: TimeGrid.trashLook(confirmed, targeted, confirmedText, Store.selection.draggingEvent,
                                                   Store.selection.draggingTask)
    readonly property color tint: look.filled ? "white" : Theme.ink

    width: well.width
    height: 46

    function swallow(text) {
        targeted = false
        confirmedText = text
        holding = true
        Haptics.perform("levelChange")
        if (Motion.reduceMotion) {
            confirmed = true
            reducedEnd.restart()
            return
        }
        squash = 0; flash = 0; ringNear = 0; ringFar = 0; crumbs = 0
        gulp.restart()
    }

    Item {
        id: well

        width: content.implicitWidth + (trash.targeted || trash.confirmed ? 56 : 40)
        height: 46
        anchors.horizontalCenter: parent.horizontalCenter
        visible: opacity > 0
        opacity: trash.active ? 1 : 0
        y: trash.active || Motion.reduceMotion ? 0 : 84
        Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.bouncy } }
        Behavior on opacity { NumberAnimation { duration: 150 } }
        Behavior on width { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }

        transform: Scale {
            origin.x: well.width / 2
            origin.y: well.height
            xScale: (trash.targeted ? 1.06 : 1) * (1 + 0.1 * trash.squash)
            yScale: (trash.targeted ? 1.06 : 1) * (1 - 0.24 * trash.squash)
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: trash.look.confirmed ? Qt.rgba(Theme.ok.r, Theme.ok.g, Theme.ok.b, 0.9)
                 : trash.look.filled ? Qt.rgba(GK.negative.r, GK.negative.g, GK.negative.b, 0.92) : V8.raised
            border.color: trash.look.filled ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.16)
            border.width: 1
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.danger
            opacity: trash.flash * 0.32
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 9
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: trash.look.symbol
                size: 15
                color: trash.tint
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: trash.look.label
                font: Fonts.ui(12.5, Font.Medium)
                color: trash.tint
            }
        }
        // The two rings.
        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: parent.height
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: trash.confirmed ? Theme.ok : Theme.danger
            opacity: (1 - trash.ringNear) * 0.6
            scale: 1 + 0.32 * trash.ringNear
        }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width
            height: parent.height
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: trash.confirmed ? Theme.ok : Theme.danger
            opacity: (1 - trash.ringFar) * 0.35
            scale: 1 + 0.62 * trash.ringFar
        }
        // The crumbs, while the burst runs.
        Repeater {
            model: trash.crumbs < 1 ? 7 : 0
            Rectangle {
                required property int index
                readonly property point centre: TimeGrid.crumbCentre(index, trash.crumbs, well.width, well.height)
                readonly property real size: TimeGrid.crumbSize(index)
                width: size
                height: size * 0.8
                radius: 1
                x: centre.x - width / 2
                y: centre.y - height / 2
                rotation: TimeGrid.crumbRotation(index, trash.crumbs)
                opacity: TimeGrid.crumbOpacity(trash.crumbs)
                color: index % 3 === 0 ? Theme.textTertiary : Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.85)
            }
        }

        DropArea {
            anchors.fill: parent
            keys: ["app.plenwick.mac.task", "app.plenwick.mac.event"]
            onEntered: trash.targeted = true
            onExited: trash.targeted = false
            onDropped: (drop) => {
                if (trash.take())
                    drop.accept(Qt.MoveAction)
            }
        }
    }

    SequentialAnimation {
        id: reducedEnd
        PauseAnimation { duration: 700 }
        PropertyAction { target: trash; property: "holding"; value: false }
        PauseAnimation { duration: 200 }
        PropertyAction { target: trash; property: "confirmed"; value: false }
    }
    ParallelAnimation {
        id: gulp
        SequentialAnimation {
            NumberAnimation { target: trash; properties: "squash,flash"; to: 1; duration: 90; easing.type: Easing.InQuad }
            ParallelAnimation {
                NumberAnimation { target: trash; property: "squash"; to: 0; duration: 300; easing.type: Easing.OutBack }
                NumberAnimation { target: trash; property: "flash"; to: 0; duration: 450; easing.type: Easing.OutQuad }
            }
        }
        SequentialAnimation {
            PauseAnimation { duration: 40 }
            NumberAnimation { target: trash; property: "ringNear"; to: 1; duration: 380; easing.type: Easing.OutQuad }
        }
        SequentialAnimation {
            PauseAnimation { duration: 120 }
            NumberAnimation { target: trash; property: "ringFar"; to: 1; duration: 580; easing.type: Easing.OutQuad }
        }
        SequentialAnimation {
            PauseAnimation { duration: 50 }
            NumberAnimation { target: trash; property: "crumbs"; to: 1; duration: 620; easing.type: Easing.OutQuad }
        }
        SequentialAnimation {
            PauseAnimation { duration: 170 }
            PropertyAction { target: trash; property: "confirmed"; value: true }
            PauseAnimation { duration: 620 }
            PropertyAction { target: trash; property: "holding"; value: false }
            PauseAnimation { duration: 320 }
            PropertyAction { target: trash; property: "confirmed"; value: false }
        }
    }
}
