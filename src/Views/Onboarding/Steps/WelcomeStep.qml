import QtQuick
import Qt5Compat.GraphicalEffects
import Plenwick.Kit
import Plenwick.Views

// The first onboarding screen (WelcomeStep): the brand mark, the headline and
// a picture of the product rising into place, with "Get started" (a new
// account) and "I already have an account" (sign in, also ⌘K) in the footer.
// It assembles itself once when shown; it reads and writes no store data.
Item {
    id: root
    objectName: "welcomeStep"

    property var getStarted: null
    property var haveAccount: null
    // Turns true once, when the screen is shown.
    property bool assembled: false
    readonly property bool still: Motion.reduceMotion
    readonly property real stageHeight: OnboardingLayout.welcomeStageHeight(height)

    // 0 before the entrance, 1 in place: the mark, and the picture.
    property real markIn: 0
    property real glimpseIn: 0

    CurveAnimation { id: markArrival; target: root; propertyName: "markIn" }
    CurveAnimation { id: glimpseArrival; target: root; propertyName: "glimpseIn" }

    Component.onCompleted: {
        assembled = true
        if (Motion.arrivalsAtOnce) {
            markIn = 1
            glimpseIn = 1
        } else if (still) {
            markArrival.run(1, OBMotion.enterFade)
            glimpseArrival.run(1, OBMotion.glimpseFade)
        } else {
            markArrival.run(1, V8.motion.land, 100)
            glimpseArrival.run(1, OBMotion.glimpseRise, 380)
        }
    }

    function signIn() { if (root.haveAccount) root.haveAccount() }

    // Where frames are drawn in software, setting up the picture's masks makes
    // its first frame long: the words come in the first frame, the picture in
    // the next.
    property bool pictureShown: !Motion.arrivalsAtOnce
    Connections {
        target: root.pictureShown ? null : root.Window.window
        function onAfterAnimating() { Qt.callLater(() => { root.pictureShown = true }) }
    }

    OBFooterLeft {
        id: link
        kind: OBFooterLeft.Link
        title: qsTr("I already have an account")
        action: () => root.signIn()
    }
    OBFooterPrimary {
        id: primary
        title: qsTr("Get started")
        isDefault: true
        action: () => { if (root.getStarted) root.getStarted() }
    }
    OBHint {
        id: signInHint
        keys: KeyGlyphs.text("\u2318K")
        label: qsTr("Sign in")
        shortcut: KeyGlyphs.sequence("\u2318K")
        action: () => root.signIn()
    }

    OBScreen {
        anchors.fill: parent
        leftSlot: link
        primary: primary
        hints: [signInHint]

        Item {
            width: root.width
            height: root.stageHeight

            Column {
                y: 36
                anchors.horizontalCenter: parent.horizontalCenter

                KitEffectFrame {
                    objectName: "welcomeMark"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    opacity: Math.min(1, root.markIn)
                    scale: root.still ? 1 : 0.8 + 0.2 * root.markIn
                    blur: root.still ? 0 : 6 * Math.max(0, 1 - root.markIn)
                    OBBrandMark { size: 64; glow: false }
                }
                Item { width: 1; height: 22 }
                OBHeader {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 460
                    titleName: "welcomeTitle"
                    title: qsTr("Your day, handled calmly.")
                    subtitle: qsTr("Plenwick puts your calendar and tasks next to an assistant that watches Slack, Linear and GitHub, then asks before it acts.")
                    titleSize: 36
                    titleLineHeight: 36
                    order: 1
                }
                Item { width: 1; height: 34 }
                ProductGlimpse {
                    objectName: "productGlimpse"
                    visible: root.pictureShown
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: OnboardingLayout.glimpseWidth(root.width)
                    height: OnboardingLayout.glimpseHeight(root.height)
                    progress: root.glimpseIn
                }
            }
        }
    }

    // The product picture: a floor fading out at its sides, the screenshot on
    // it fading out downwards, nothing of either below the box. It takes a box
    // of its size and paints past it at the sides and above.
    component ProductGlimpse: Item {
        id: glimpse
        property real progress: 0
        readonly property bool layered: GraphicsInfo.api !== GraphicsInfo.Software
        Accessible.ignored: true

        KitEffectFrame {
            width: glimpse.width
            height: glimpse.height
            anchor: Qt.point(0.5, 0)
            opacity: Math.min(1, glimpse.progress)
            offsetY: root.still ? 0 : 36 * (1 - glimpse.progress)
            scale: root.still ? 1 : 0.98 + 0.02 * glimpse.progress

            Rectangle {
                x: -40
                width: glimpse.width + 80
                height: glimpse.height + 40
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.withOpacity(OB.floor, 0) }
                    GradientStop { position: floorEdge.value; color: OB.floor }
                    GradientStop { position: 1 - floorEdge.value; color: OB.floor }
                    GradientStop { position: 1; color: Theme.withOpacity(OB.floor, 0) }
                }
                QtObject { id: floorEdge; readonly property real value: 40 / (glimpse.width + 80) }
            }

            Item {
                id: padded
                x: -40
                y: -20
                width: glimpse.width + 80
                height: glimpse.height + 20
                // Without shaders there is no fading mask: the picture is cut at the box.
                clip: true
                layer.enabled: glimpse.layered
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: padded.width
                        height: padded.height
                        gradient: Gradient {
                            GradientStop { position: 0; color: "black" }
                            GradientStop { position: 0.38; color: "black" }
                            GradientStop { position: 0.96; color: "transparent" }
                        }
                    }
                }

                Item {
                    x: 40
                    y: 20
                    width: glimpse.width
                    height: glimpse.width * 900 / 1440

                    KitShadow { radius: 12; blurRadius: 28; offsetY: 14; color: V8.shadow }
                    Image {
                        id: picture
                        objectName: "productPicture"
                        anchors.fill: parent
                        source: "qrc:/plenwick/views/Main/Resources/onboarding-product-week" + (OB.dark ? "-dark" : "") + ".png"
                        fillMode: Image.Stretch
                        smooth: true
                        mipmap: true
                        layer.enabled: glimpse.layered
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
    }
}
