import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The find-time card while the planner works (FindTimeSkeleton): a
// shimmering line naming the step under way, three capsules that light up one
// step after another, and a shimmering outline of the timeline and slot rows.
Column {
    id: skeleton

    // 0, 1 or 2: how far the planning has come.
    property int step: 0
    property string text

    spacing: 16

    Item {
        width: parent.width
        height: 18
        Item {
            id: stepText
            width: parent.width - capsules.width - 10
            height: parent.height
            clip: true
            // Each step's line comes up from below as the last one leaves upward.
            TransitionLoader {
                anchors.fill: parent
                key: skeleton.step
                animation: GK.spring
                transition: ({
                    insertion: { active: { x: 0, y: 6, opacity: 0 } },
                    removal: { active: { x: 0, y: -6, opacity: 0 } }
                })
                sourceComponent: Component {
                    Item {
                        // A line keeps its own words while it leaves.
                        property string words
                        Component.onCompleted: words = skeleton.text
                        ShimmerText {
                            objectName: "skeletonStep"
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.words
                            size: 13
                            color: Theme.ink3
                            light: Theme.withOpacity(Theme.ink, 0.9)
                            period: 1.3
                            rest: 0
                        }
                    }
                }
            }
        }
        Row {
            id: capsules
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: 3
                delegate: Rectangle {
                    required property int index
                    objectName: "skeletonCapsule" + index
                    width: FindTimeText.capsuleWidth(index, skeleton.step)
                    height: 4
                    radius: 2
                    color: FindTimeText.capsuleLit(index, skeleton.step) ? GK.gold : GK.track
                    Behavior on width { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.spring } }
                    Behavior on color { ColorAnimation { duration: 200 } }
                }
            }
        }
    }

    FindTimeShimmer {
        width: skeleton.width
        Column {
            width: skeleton.width
            spacing: 8
            Rectangle {
                x: 124
                width: parent.width - 124
                height: 10
                radius: 5
                color: GK.track
            }
            Repeater {
                model: 2
                delegate: Row {
                    width: parent.width
                    height: 34
                    Item {
                        width: 124
                        height: 34
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Rectangle { width: 22; height: 22; radius: 11; color: GK.track }
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 64; height: 10; radius: 5; color: GK.track }
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 124
                        height: 26
                        radius: 7
                        color: GK.track
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 2
                topPadding: 14
                Repeater {
                    model: 3
                    delegate: Rectangle { width: parent.width; height: 46; radius: 12; color: GK.track }
                }
            }
        }
    }
}
