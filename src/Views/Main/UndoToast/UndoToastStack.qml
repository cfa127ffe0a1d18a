import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The undo toasts, one per offer the stores hold (a held-back cancel, a created
// event, the assistant's action, any other change), stacked 8 points apart and
// centred in the order they were made, the newest lowest. Only the lowest, the
// newest, answers Ctrl+Z. A toast rises in from below, growing from 0.96, and
// leaves fading as it shrinks to 0.97; the others slide together.
Item {
    id: stack
    objectName: "undoToastStack"

    readonly property alias model: stackModel
    readonly property alias count: list.count

    implicitHeight: list.height

    UndoToastStackModel {
        id: stackModel
        store: Store
    }

    ListView {
        id: list
        width: parent.width
        height: contentHeight
        interactive: false
        spacing: 8
        model: stackModel.rows
        Behavior on height {
            enabled: !Motion.reduceMotion
            MotionSpring { curve: Motion.snappy }
        }

        delegate: Item {
            id: holder
            required property undoToastOffer item
            width: ListView.view.width
            height: toast.implicitHeight
            transformOrigin: Item.Bottom

            UndoToast {
                id: toast
                x: Math.round((holder.width - width) / 2)
                width: implicitWidth
                height: implicitHeight
                slot: holder.item.slot
                offerId: holder.item.id
                message: holder.item.message
                lifetime: holder.item.lifetime
                claimsShortcut: holder.item.claimsShortcut
                dismissable: holder.item.dismissable
                undone: holder.item.undone
                undoAction: (slot) => stackModel.undo(slot)
                dismissAction: (slot) => stackModel.dismiss(slot)
            }
        }

        // Eased along the spring: a SpringAnimation in a view's transitions moves
        // every toast with one state, and a second shift leaves them on top of each other.
        add: Transition {
            ParallelAnimation {
                MotionEase {
                    property: "y"
                    from: Motion.reduceMotion ? ViewTransition.destination.y : ViewTransition.destination.y + 40
                    curve: Motion.snappy
                }
                MotionEase { property: "opacity"; from: 0; to: 1; curve: Motion.snappy }
                MotionEase { property: "scale"; from: Motion.reduceMotion ? 1 : 0.96; to: 1; curve: Motion.snappy }
            }
        }
        remove: Transition {
            ParallelAnimation {
                MotionEase { property: "opacity"; to: 0; curve: Motion.snappy }
                MotionEase { property: "scale"; to: Motion.reduceMotion ? 1 : 0.97; curve: Motion.snappy }
            }
        }
        displaced: Transition {
            MotionEase { property: "y"; curve: Motion.snappy }
        }
        // A newer offer of the same kind takes its toast down to the newest place.
        move: Transition {
            MotionEase { property: "y"; curve: Motion.snappy }
        }
    }
}
