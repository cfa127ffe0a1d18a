import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One entry of a section: a swipeable row, or a stack.
ListView {
    id: entryList
    required property NotificationCenterModel cm
    property var rows: []
    width: parent.width
    height: contentHeight
    interactive: false
    spacing: 2
    model: KeyedRows { rows: entryList.rows }
    delegate: Item {
        id: entryItem
        required property var item
        width: entryList.width
        height: entryLoader.item ? entryLoader.item.implicitHeight : 0
        transformOrigin: Item.Top
        z: entryLoader.item && entryLoader.item.z ? entryLoader.item.z : 0
        Loader {
            id: entryLoader
            width: parent.width
            sourceComponent: entryItem.item.stack ? stackEntry : singleEntry
        }
        Component {
            id: singleEntry
            SwipeableNotice {
                row: entryItem.item
                model: entryList.cm
            }
        }
        Component {
            id: stackEntry
            NoticeStack {
                entry: entryItem.item
                model: entryList.cm
            }
        }
    }
    add: Transition { MotionEase { property: "opacity"; from: 0; to: 1; curve: entryList.cm.removeEase } }
    remove: Transition {
        ParallelAnimation {
            MotionEase { property: "opacity"; to: 0; curve: entryList.cm.removeEase }
            MotionEase { property: "scale"; to: Motion.reduceMotion ? 1 : 0.98; curve: entryList.cm.removeEase }
        }
    }
    displaced: Transition { MotionEase { property: "y"; curve: entryList.cm.removeEase } }
}
