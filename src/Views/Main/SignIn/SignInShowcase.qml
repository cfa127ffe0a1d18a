import QtQuick
import Qt5Compat.GraphicalEffects
import Plenwick.Kit
import Plenwick.Views

// The pictures of the product beside the sign-in form (SignInShowcase): a wide
// week view and, in front of it, a tall picture of the assistant, sliding in
// from the right and fading in over a soft slab of the floor colour when the
// pane first comes on screen (in place at once where frames are drawn in
// software). It draws past its right edge (the parent clips)
// and is hidden from accessibility.
Item {
    id: root

    property bool shown: false
    readonly property bool still: Motion.reduceMotion
    readonly property var layout: AuthChrome.showcaseLayout(width, height)
    readonly property string appearance: OB.dark ? "-dark" : ""

    Accessible.ignored: true

    // The floor slab, its left edge fading in over 60 points.
    Rectangle {
        x: root.layout.slab.x
        y: root.layout.slab.y
        width: root.layout.slab.width
        height: root.layout.slab.height
        opacity: root.shown ? 1 : 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.withOpacity(OB.floor, 0) }
            GradientStop { position: root.layout.slabFadeStop; color: OB.floor }
            GradientStop { position: 1; color: OB.floor }
        }
    }

    Shot {
        objectName: "weekShot"
        image: "onboarding-product-week" + root.appearance
        shotWidth: root.layout.weekWidth
        aspect: 1.6
        visibleHeight: root.layout.weekVisible
        solidUntil: 0.5
        lifted: false
        place: root.layout.weekOffset
        entrance: AuthChrome.weekEntrance(root.still)
    }

    Shot {
        objectName: "assistantShot"
        image: "onboarding-product-plenwick" + root.appearance
        shotWidth: root.layout.assistantWidth
        aspect: 600 / 1349
        visibleHeight: root.layout.assistantVisible
        solidUntil: 0.62
        lifted: true
        place: root.layout.assistantOffset
        entrance: AuthChrome.assistantEntrance(root.still)
    }

    // One picture: rounded, with a hairline and a shadow, its lower edge fading
    // out; the one in front has an opaque card behind it.
    component Shot: Item {
        id: shot
        property string image
        property real shotWidth: 300
        property real aspect: 1
        property real visibleHeight: 200
        property real solidUntil: 0.5
        property bool lifted: false
        property point place
        property var entrance
        // 0 before the entrance, 1 in place.
        property real progress: 0
        readonly property bool layered: GraphicsInfo.api !== GraphicsInfo.Software

        x: place.x + entrance.slide * (1 - progress)
        y: place.y
        width: shotWidth
        height: visibleHeight
        opacity: Math.min(1, progress)

        CurveAnimation { id: arrive; target: shot; propertyName: "progress" }
        Component.onCompleted: {
            if (Motion.arrivalsAtOnce) progress = 1
            else arrive.run(1, shot.entrance.curve, shot.entrance.delay)
        }

        Rectangle {
            visible: shot.lifted
            width: shot.width
            height: shot.height
            radius: 12
            color: OB.floor
            layer.enabled: shot.lifted && shot.layered
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: shot.width
                    height: shot.height
                    gradient: Gradient {
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 0.86; color: "black" }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
            }
        }

        Item {
            id: padded
            x: -40
            y: -40
            width: shot.width + 80
            height: shot.height + 80
            // Without shaders there is no fading mask: the picture is cut at its kept height.
            clip: !shot.layered
            layer.enabled: shot.layered
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: padded.width
                    height: padded.height
                    gradient: Gradient {
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: shot.solidUntil; color: "black" }
                        GradientStop { position: 0.97; color: "transparent" }
                    }
                }
            }

            Item {
                x: 40
                y: 40
                width: shot.width
                height: shot.width / shot.aspect

                KitShadow {
                    radius: 12
                    blurRadius: shot.lifted ? 32 : 24
                    offsetY: shot.lifted ? 18 : 12
                    color: Theme.withOpacity(V8.shadow, shot.lifted ? 1.6 : 1)
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    source: "qrc:/plenwick/views/Main/Resources/" + shot.image + ".png"
                    fillMode: Image.Stretch
                    smooth: true
                    mipmap: true
                    layer.enabled: shot.layered
                    layer.effect: OpacityMask {
                        maskSource: Rectangle { width: picture.width; height: picture.height; radius: 12 }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: V8.line
                    antialiasing: true
                }
            }
        }
    }

    Component.onCompleted: shown = true
}
