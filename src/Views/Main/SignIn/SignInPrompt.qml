import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// What a secondary window shows while nobody is signed in (SignInPrompt): the
// logo, the caller's message and one button that brings up the main window,
// where the sign-in form lives. Compact for small surfaces; roomy (over the
// floor colour and the halftone field, its pieces revealed in turn) for a
// whole window.
Item {
    id: root

    property string message
    property string buttonTitle
    property bool roomy: false
    // Whether the GPU field can draw here (a scene may ask for the floor alone).
    property bool halftone: Halftone.available
    readonly property string tooltip: qsTr("Open the main window to sign in")

    implicitWidth: roomy ? 480 : compact.implicitWidth
    implicitHeight: roomy ? 420 : compact.implicitHeight

    // ---- compact ----------------------------------------------------------------------------
    Column {
        id: compact
        visible: !root.roomy
        width: root.width
        topPadding: 26
        bottomPadding: 26
        spacing: 12

        V8LogoMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
        }
        Text {
            textFormat: Text.PlainText
            objectName: "promptMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 260, root.width - 24)
            text: root.message
            font: Fonts.ui(13)
            color: V8.ink2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        V8Button {
            objectName: "promptButton"
            anchors.horizontalCenter: parent.horizontalCenter
            kind: V8.Primary
            small: false
            text: root.buttonTitle
            QQC2.ToolTip.text: root.tooltip
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 600
            onClicked: AppWindows.openMain()
        }
    }

    // ---- roomy ------------------------------------------------------------------------------
    Loader {
        anchors.fill: parent
        active: root.roomy
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                color: OB.floor
            }
            Loader {
                objectName: "promptHalftone"
                anchors.fill: parent
                active: root.halftone
                sourceComponent: HalftoneField {
                    progress: 0
                    dark: OB.dark
                    moving: !Motion.reduceMotion && root.Window.active
                    split: false
                    enabled: false
                    Accessible.ignored: true
                }
            }
            Column {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -20
                spacing: 0

                V8Reveal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    delay: 0
                    rise: 6
                    blur: 6
                    V8LogoMark { size: 56 }
                }
                V8Reveal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    delay: 0.035
                    rise: 8
                    blur: 6
                    Text {
                        objectName: "promptTitle"
                        topPadding: 22
                        text: qsTr("Sign in to Plenwick")
                        font: Fonts.serif(30)
                        color: V8.ink
                    }
                }
                V8Reveal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    delay: 0.07
                    rise: 8
                    blur: 6
                    Text {
                        textFormat: Text.PlainText
                        objectName: "roomyPromptMessage"
                        topPadding: 8
                        width: Math.min(implicitWidth, 340)
                        text: root.message
                        font: Fonts.ui(14)
                        color: V8.ink2
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                V8Reveal {
                    anchors.horizontalCenter: parent.horizontalCenter
                    delay: 0.105
                    rise: 8
                    blur: 6
                    Item {
                        implicitWidth: promptButton.implicitWidth
                        implicitHeight: promptButton.implicitHeight + 24
                        OBPrimaryStyle {
                            id: promptButton
                            objectName: "roomyPromptButton"
                            y: 24
                            styleHeight: 40
                            fullWidth: false
                            arrow: true
                            text: root.buttonTitle
                            QQC2.ToolTip.text: root.tooltip
                            QQC2.ToolTip.visible: hovering
                            QQC2.ToolTip.delay: 600
                            onClicked: AppWindows.openMain()
                        }
                    }
                }
            }
        }
    }
}
