import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One notice row that a two-finger swipe moves sideways: it follows the
// fingers while they move, springs open on its Read and Delete buttons or shut
// when they lift, and is raised with a shadow while displaced. Behind it, the
// part it uncovers: to the right a gold strip saying what a release does to
// the read state; to the left the Read (or Unread) and Delete buttons, the
// Delete button alone and as wide as the gap once a release would delete. The
// row tells the centre when the pointer is over it. `compact` draws the one-line
// row of an opened stack.
Item {
    id: swipeable

    required property var row
    required property NotificationCenterModel model
    property bool compact: false
    property real radius: compact ? 9 : 12

    readonly property string noticeId: row.id
    // (The model goes first when the centre closes.)
    readonly property bool hovered: model !== null && model.hovered === noticeId
    readonly property real offset: model !== null && model.swipeId === noticeId ? model.swipeOffset : 0
    readonly property bool following: model !== null && model.swipeId === noticeId
                                      && model.swipeMotion === NotificationCenterModel.Follow
    property real shownOffset: 0
    readonly property bool displaced: shownOffset !== 0 || offset !== 0
    readonly property bool past: shownOffset < -0.6 * 368

    implicitHeight: content.item ? content.item.implicitHeight : 0
    z: displaced ? 1 : 0

    onOffsetChanged: {
        if (!model) return
        if (following) {
            slide.stop()
            shownOffset = offset
        } else {
            slide.run(offset, Motion.reduceMotion ? model.reducedEase
                            : model.swipeMotion === NotificationCenterModel.Open ? model.openSpring : model.closeSpring)
        }
    }
    CurveAnimation {
        id: slide
        target: swipeable
        propertyName: "shownOffset"
        epsilon: Motion.epsilonPixels
    }

    HoverHandler {
        onHoveredChanged: {
            if (!swipeable.model) return
            if (hovered) swipeable.model.hovered = swipeable.noticeId
            else if (swipeable.model.hovered === swipeable.noticeId) swipeable.model.hovered = ""
        }
    }

    // The strip a swipe to the right uncovers.
    Rectangle {
        objectName: "readStrip"
        anchors.fill: parent
        visible: swipeable.shownOffset > 0
        radius: swipeable.radius
        color: GK.gold
        opacity: swipeable.shownOffset > 0.35 * 368 ? 1.0 : 0.75
        antialiasing: true
        Row {
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "check-check"
                size: 14
                color: GK.goldInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: swipeable.row.isRead ? "Mark unread" : "Mark read"
                font: Fonts.ui(12.5, Font.DemiBold)
                color: GK.goldInk
            }
        }
    }

    // The buttons a swipe to the left uncovers.
    Item {
        objectName: "swipeButtons"
        anchors.fill: parent
        visible: swipeable.shownOffset < 0

        component ActionLabel: Column {
            property string iconName
            property string text
            anchors.centerIn: parent
            spacing: 4
            LucideIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: parent.iconName
                size: 15
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: parent.text
                font: Fonts.ui(11.5, Font.DemiBold)
                color: "white"
            }
        }

        KitButton {
            objectName: "swipeReadButton"
            focusPolicy: Qt.NoFocus
            visible: opacity > 0.01
            opacity: swipeable.past ? 0 : 1
            Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
            x: parent.width - 2 * 74
            width: 74
            height: parent.height
            Accessible.name: swipeable.row.isRead ? "Unread" : "Read"
            background: Rectangle { color: NoticeTones.readAction }
            contentItem: Item {
                ActionLabel {
                    iconName: "mail-open"
                    text: swipeable.row.isRead ? "Unread" : "Read"
                }
            }
            onClicked: swipeable.model.swipeToggleRead(swipeable.noticeId)
        }
        KitButton {
            id: deleteButton
            objectName: "swipeDeleteButton"
            focusPolicy: Qt.NoFocus
            property real wanted: swipeable.past ? Math.max(74, -swipeable.shownOffset) : 74
            width: wanted
            Behavior on width {
                enabled: !swipeable.following
                MotionSpring { curve: GK.spring }
            }
            x: parent.width - width
            height: parent.height
            Accessible.name: "Delete"
            background: Item {
                Rectangle {
                    anchors.fill: parent
                    radius: swipeable.radius
                    color: NoticeTones.deleteAction
                    antialiasing: true
                }
                // Square on the side the row covers.
                Rectangle {
                    width: swipeable.radius
                    height: parent.height
                    color: NoticeTones.deleteAction
                }
            }
            contentItem: Item {
                ActionLabel {
                    iconName: "trash-2"
                    text: "Delete"
                }
            }
            onClicked: swipeable.model.remove(swipeable.noticeId)
        }
    }

    // The row itself, moved by the swipe.
    Item {
        id: face
        width: parent.width
        height: parent.height
        x: swipeable.shownOffset

        KitShadow {
            visible: swipeable.displaced
            radius: swipeable.radius
            blurRadius: 8
            offsetY: 3
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: swipeable.radius
            color: swipeable.displaced ? GK.content : swipeable.hovered ? GK.hoverFill : "transparent"
            border.width: swipeable.displaced ? 1 : 0
            border.color: GK.stroke
            antialiasing: true
        }
        Loader {
            id: content
            width: parent.width
            sourceComponent: swipeable.compact ? compactRow : fullRow
        }
    }

    Component {
        id: fullRow
        NoticeLine {
            row: swipeable.row
            rowHovered: swipeable.hovered
            onClicked: swipeable.model.open(swipeable.noticeId)
            onToggleRead: swipeable.model.toggleRead(swipeable.noticeId)
            onRemove: swipeable.model.remove(swipeable.noticeId)
        }
    }
    Component {
        id: compactRow
        CompactNoticeLine {
            row: swipeable.row
            rowHovered: swipeable.hovered
            onClicked: swipeable.model.open(swipeable.noticeId)
            onToggleRead: swipeable.model.toggleRead(swipeable.noticeId)
            onRemove: swipeable.model.remove(swipeable.noticeId)
        }
    }
}
