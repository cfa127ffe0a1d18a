import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first-run flow (OnboardingFlow): the backdrop, a title bar with the step
// indicator and Skip, and the current step's screen, which slides in the way
// the flow moves. Which step shows is the model's (OnboardingFlowModel); the
// steps move the flow through the callbacks given here and the bridge `nav`.
// Finishing scales, blurs and fades the flow out; the main window then shows
// the shell. The leaving step's screen is disabled, so only the new one's
// keys work.
Item {
    id: root
    objectName: "onboardingFlow"

    // Room kept at the title bar's trailing end for the window's own buttons.
    property real trailingClearance: 0
    readonly property alias model: flow
    readonly property bool still: Motion.reduceMotion

    // 0 before the entrance fade, 1 after; and 0 until the exit, 1 at its end.
    property real shown: 0
    property real gone: 0

    OnboardingFlowModel {
        id: flow
        store: Store
        introductionAvailable: true
        // The main window disables the flow while it fades it out for the shell.
        following: root.enabled
        onLeavingChanged: if (leaving) exit.run(1, OBMotion.flowExit)
    }
    OBPointer { id: pointer }

    CurveAnimation { id: entrance; target: root; propertyName: "shown" }
    CurveAnimation { id: exit; target: root; propertyName: "gone" }

    Component.onCompleted: {
        flow.appear()
        if (Motion.arrivalsAtOnce) shown = 1
        else entrance.run(1, OBMotion.flowAppear)
    }

    KitEffectFrame {
        id: frame
        anchors.fill: parent
        scale: root.still ? 1 : 1 + 0.06 * root.gone
        blur: root.still ? 0 : 18 * root.gone
        opacity: root.shown * (1 - root.gone)

        OnboardingBackdrop {
            anchors.fill: parent
            progress: flow.index
            pointer: pointer
            split: flow.step === OnboardingFlowModel.Signin
        }

        Item {
            id: titleBar
            objectName: "onboardingTitleBar"
            width: frame.width
            height: 52

            WindowDragArea {
                objectName: "firstRunDragStrip"
                anchors.fill: parent
            }
            OBStepper {
                objectName: "stepper"
                anchors.centerIn: parent
                titles: flow.segmentTitles
                index: flow.index
            }
            Item {
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 18 + root.trailingClearance

                // The floor's own colour under Skip, so it reads clearly over the dotted pattern.
                Rectangle {
                    objectName: "skipPlate"
                    anchors.centerIn: skip
                    width: skip.width + 16
                    height: skip.height + 8
                    radius: 7
                    color: OB.floor
                    border.width: 1
                    border.color: OB.hairline
                    antialiasing: true
                    opacity: skip.opacity
                    visible: skip.visible
                }
                OBTextButton {
                    id: skip
                    objectName: "skipButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Skip")
                    size: 12
                    restingInk: OB.ink2
                    hoverInk: OB.ink
                    // Kept while it fades, with the help text it came with.
                    property string help: ""
                    readonly property bool offered: flow.skipHelp !== ""
                    Component.onCompleted: help = flow.skipHelp
                    visible: opacity > 0
                    opacity: offered ? 1 : 0
                    enabled: offered && !flow.busy
                    Accessible.description: help
                    QQC2.ToolTip.text: help
                    QQC2.ToolTip.visible: hovering && help !== ""
                    QQC2.ToolTip.delay: 600
                    onClicked: flow.skip()
                    Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                    Connections {
                        target: flow
                        function onStepChanged() { if (flow.skipHelp !== "") skip.help = flow.skipHelp }
                    }
                }
            }
        }

        TransitionLoader {
            id: steps
            objectName: "onboardingSteps"
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            key: flow.stepName
            animation: GK.spring
            transitionProvider: () => OBMotion.onboardingStep(flow.direction, Motion.reduceMotion)
            sourceComponent: stepScreen
        }

        OBTracksPointer {
            pointer: pointer
            tracking: !root.still
        }
    }

    // One step's screen; a leaving one keeps the step it was made for and stops taking input.
    Component {
        id: stepScreen
        Item {
            id: screen
            property int shownStep: OnboardingFlowModel.Welcome
            readonly property bool current: shownStep === flow.step
            objectName: "step:" + flow.segmentTitles[shownStep]
            enabled: current && !flow.leaving
            Component.onCompleted: shownStep = flow.step

            Loader {
                anchors.fill: parent
                sourceComponent: {
                    switch (screen.shownStep) {
                    case OnboardingFlowModel.Welcome: return welcomeStep
                    case OnboardingFlowModel.Signin: return signInStep
                    case OnboardingFlowModel.Calendar: return calendarStep
                    case OnboardingFlowModel.Calendars: return calendarsStep
                    case OnboardingFlowModel.Tools: return toolsStep
                    case OnboardingFlowModel.Plenwick: return plenwickStep
                    case OnboardingFlowModel.Ready: return readyStep
                    }
                    return null
                }
            }
        }
    }

    Component {
        id: welcomeStep
        WelcomeStep {
            getStarted: () => flow.getStarted()
            haveAccount: () => flow.haveAccount()
        }
    }
    Component {
        id: signInStep
        SignInForm {
            initialMode: flow.signInMode
            nav: flow.nav
        }
    }
    Component {
        id: calendarStep
        ConnectCalendarStep {}
    }
    Component {
        id: calendarsStep
        CalendarPickStep {
            nav: flow.nav
            defaultsFor: flow.addedAccounts
            continueAction: () => flow.goNext()
        }
    }
    Component {
        id: toolsStep
        ToolsStep {
            nav: flow.nav
            isReturning: flow.isReturning
            continueAction: () => flow.goNext()
        }
    }
    Component {
        id: plenwickStep
        MeetPlenwickStep {
            nav: flow.nav
            isReturning: flow.isReturning
            continueAction: () => flow.goNext()
        }
    }
    Component {
        id: readyStep
        ReadyStep {
            nav: flow.nav
            openAction: () => flow.finish()
        }
    }
}
