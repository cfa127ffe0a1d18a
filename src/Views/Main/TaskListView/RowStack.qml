import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The rows of one section (RowStack), stacked with no space between them. A
// section of up to 150 rows builds them all at once; a larger one (`lazy`)
// builds only the rows near the visible part of `viewport`, the scroll view it
// sits in, whose content has this stack `contentTop` points down. Rows that come rise
// 6 points into place as they fade in, rows that go rise 4 points as they fade
// out, and rows that move glide to their new place.
Item {
    id: stack

    property bool lazy: false
    property var model: null
    property Component delegate: null
    property real rowHeight: 44
    property Flickable viewport: null
    property real contentTop: 0

    readonly property int count: model ? model.count : 0
    readonly property real fullHeight: lazy ? count * rowHeight : (rowsLoader.item ? rowsLoader.item.contentHeight : 0)

    implicitHeight: fullHeight
    height: fullHeight

    // A section that grows past the limit while on show would keep every row
    // it built: the list is made afresh whenever it turns lazy or eager.
    onLazyChanged: {
        rowsLoader.active = false
        rowsLoader.active = true
    }
    Loader {
        id: rowsLoader
        width: stack.width
        sourceComponent: rowsComponent
    }
    Component {
        id: rowsComponent
        ListView {
            id: rows
            objectName: stack.lazy ? "lazyRows" : "rows"
            width: stack.width
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            model: stack.model
            delegate: stack.delegate
            // Eager: as tall as every row, so each is built. Lazy: a window onto the
            // part of the section in view.
            readonly property real windowTop: stack.viewport
                ? Math.max(0, Math.min(stack.fullHeight - height, stack.viewport.contentY - stack.contentTop)) : 0
            y: stack.lazy ? windowTop : 0
            height: stack.lazy ? Math.min(stack.fullHeight, stack.viewport ? stack.viewport.height : stack.fullHeight)
                               : Math.max(1, contentHeight)
            contentY: stack.lazy ? windowTop + originY : originY
            cacheBuffer: stack.lazy ? 2 * stack.rowHeight * 4 : 0
            reuseItems: stack.lazy

            add: Transition {
                enabled: !Motion.reduceMotion
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad }
                    NumberAnimation { property: "y"; from: ViewTransition.destination.y + 6; duration: 260; easing.type: Easing.OutCubic }
                }
            }
            remove: Transition {
                ParallelAnimation {
                    MotionEase { property: "opacity"; to: 0; curve: V8.motion.exit }
                    MotionEase { property: "y"; to: ViewTransition.item ? ViewTransition.item.y - 4 : 0; curve: V8.motion.exit }
                }
            }
            // Eased along the spring: a SpringAnimation here would move every row with
            // one state and leave rows on top of each other after a second shift.
            displaced: Transition {
                MotionEase { property: "y"; curve: Motion.reduceMotion ? V8.motion.snap : V8.motion.glide }
            }
            move: Transition {
                MotionEase { property: "y"; curve: Motion.reduceMotion ? V8.motion.snap : V8.motion.glide }
            }
            moveDisplaced: Transition {
                MotionEase { property: "y"; curve: Motion.reduceMotion ? V8.motion.snap : V8.motion.glide }
            }
        }
    }
}
