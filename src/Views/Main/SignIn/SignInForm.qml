import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The sign-in and sign-up form (SignInForm(initialMode:)): on the left the form
// column (a heading, the Google card, the e-mail card with its fields, the error
// line, the legal and switch lines), replaced by the reset-link steps while they
// run; on the right the product pictures; at the bottom the first-run footer.
// Its rules and texts are SignInFormModel's; it starts sign-ins through the
// store and never waits for them: the store's flags bring the outcome.
Item {
    id: root

    property int initialMode: SignInFormModel.SignIn
    // The onboarding flow's navigation bridge (absent outside onboarding): it
    // offers `canGoBack`, `goBack`, `back` and a writable `interceptBack`.
    property var nav: null
    readonly property alias model: form
    // The text inputs by field, for moving the focus.
    property var inputs: ({})
    property int pendingFocus: SignInFormModel.NoField

    SignInFormModel {
        id: form
        store: Store
        reduceMotion: Motion.reduceMotion
    }

    Component.onCompleted: {
        form.appear(initialMode)
        if (nav) nav.interceptBack = () => form.interceptBack()
    }
    Component.onDestruction: if (nav) nav.interceptBack = null

    Connections {
        target: form
        function onFocusRequested(field) {
            root.pendingFocus = field
            focusSoon.restart()
        }
        function onBackRequested() {
            if (root.nav && root.nav.goBack) root.nav.goBack()
        }
    }

    // Once the field asked for exists.
    NextTurn { id: focusSoon; onTriggered: root.applyFocus() }

    function applyFocus() {
        const input = root.inputs[root.pendingFocus]
        if (root.pendingFocus !== SignInFormModel.NoField && input) input.forceActiveFocus()
        else root.forceActiveFocus()
    }
    function register(field, input) {
        const map = root.inputs
        map[field] = input
        root.inputs = map
    }
    function unregister(field, input) {
        if (root.inputs[field] !== input) return
        const map = root.inputs
        delete map[field]
        root.inputs = map
    }

    // Escape: close a reset step, cancel a Google wait, or step back; while
    // Google waits the footer's "esc" hint carries the same key.
    Shortcut {
        sequence: "Escape"
        enabled: root.enabled && !form.waiting
        onActivated: form.escape()
    }

    OBFooterLeft { id: backLeft; kind: OBFooterLeft.Back; action: () => { if (root.nav && root.nav.back) root.nav.back() } }
    OBFooterPrimary {
        id: resetPrimary
        readonly property signInFooterButton button: form.footerPrimary
        title: button.title
        enabled: button.enabled
        busy: button.busy
        isDefault: button.isDefault
        action: () => form.resetPrimary()
    }
    OBHint {
        id: cancelHint
        keys: "esc"
        label: qsTr("Cancel")
        shortcut: "Escape"
        action: () => form.cancelGoogle()
    }

    OBScreen {
        id: screen
        anchors.fill: parent
        escapeTaken: true
        leftSlot: root.nav && root.nav.canGoBack ? backLeft : null
        primary: form.footerPrimary.shown ? resetPrimary : null
        hints: form.waiting ? [cancelHint] : []

        Row {
            id: stage
            width: root.width
            height: Math.max(0, root.height - 106)

            Item {
                id: columnFrame
                width: root.width * 0.48
                height: stage.height

                TransitionLoader {
                    id: column
                    objectName: "formColumn"
                    width: 440
                    height: implicitHeight
                    anchors.horizontalCenter: parent.horizontalCenter
                    // Centred as if the error line and the field's message took no room: they
                    // grow downwards, and the fields above them stay under the pointer while
                    // they come and go.
                    readonly property real errorRoom: item && item.errorRoom !== undefined ? item.errorRoom : 0
                    y: Math.round((parent.height - (height - errorRoom)) / 2)
                    animation: GK.spring
                    // The credentials form and the reset steps replace each other, sliding the way the flow moves.
                    sourceComponent: form.resetStep === SignInFormModel.NoStep ? credentialsForm : resetForm
                    transitionProvider: () => AuthChrome.stageTransition(form.resetTravel)
                    transform: ShakeEffect { travel: root.shakeTravel }
                }
            }
            // The pictures run past the window's right edge, which cuts them.
            Item {
                width: root.width - columnFrame.width
                height: stage.height
                SignInShowcase {
                    anchors.fill: parent
                }
            }
        }
    }

    // The column shakes once for every shake the form counts.
    property real shakeTravel: form.shakes
    Behavior on shakeTravel { NumberAnimation { duration: 420; easing.type: Easing.Linear } }

    // ---- the credentials form -------------------------------------------------------------
    Component {
        id: credentialsForm
        Column {
            spacing: 28
            // The error line and, while it has a height, the spacing the column gives it,
            // and the e-mail field's message: the room that grows downwards.
            readonly property real errorRoom: (errorLine.height > 0 ? errorLine.height + errorLine.parent.spacing : 0)
                                              + emailOption.messageRoom

            AuthSwap {
                id: heading
                objectName: "heading"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 460
                value: form.mode
                directionOf: () => form.headingDirection
                animation: V8.motion.glide
                sourceComponent: OBHeader {
                    // The mode this heading was made for; a leaving heading keeps its texts.
                    property int shownMode: SignInFormModel.SignIn
                    Component.onCompleted: shownMode = heading.key
                    title: form.headingTitleFor(shownMode)
                    subtitle: form.headingSubtitleFor(shownMode)
                    titleSize: 36
                    titleLineHeight: 36
                    alignment: Qt.AlignHCenter
                    order: 0
                }
            }

            Column {
                width: 440
                spacing: 10

                OBEnter {
                    width: parent.width
                    order: 2
                    rise: 6
                    GoogleOption { width: parent.width }
                }
                OBEnter {
                    width: parent.width
                    order: 3
                    rise: 6
                    EmailOption { id: emailOption; width: parent.width }
                }
                AuthErrorLine {
                    id: errorLine
                    objectName: "errorLine"
                    width: parent.width
                    message: form.shownError
                }
                OBEnter {
                    width: parent.width
                    order: 4
                    rise: 14
                    Column {
                        width: parent.width
                        topPadding: 6
                        spacing: 8
                        LegalLine { anchors.horizontalCenter: parent.horizontalCenter }
                        AuthTextLink {
                            objectName: "switchLine"
                            anchors.horizontalCenter: parent.horizontalCenter
                            prompt: form.switchPrompt
                            action: form.switchAction
                            perform: () => form.switchTo(form.mode === SignInFormModel.SignIn ? SignInFormModel.CreateAccount
                                                                                              : SignInFormModel.SignIn)
                        }
                    }
                }
            }
        }
    }

    component GoogleOption: KitButton {
        id: google
        objectName: "googleOption"
        implicitHeight: card.implicitHeight
        enabled: form.googleEnabled
        Accessible.name: form.waiting ? qsTr("Cancel signing in with Google") : qsTr("Continue with Google")
        Accessible.selected: form.method === SignInFormModel.Google
        onHoveredChanged: hovered ? form.hoverEnter(SignInFormModel.Google) : form.hoverLeave(SignInFormModel.Google)
        onClicked: form.pressGoogle()
        background: null
        contentItem: OBOptionCard {
            id: card
            width: google.width
            selected: form.waiting
            hovering: form.googleHovered
            cornerRadius: 12

            Item {
                implicitWidth: 22
                implicitHeight: 22
                VendorMark { anchors.centerIn: parent; asset: "brand-google"; size: 16; tint: OB.ink }
            }
            OBOptionText {
                title: form.googleTitle
                detail: form.waiting ? form.googleWaitingDetail : ""
            }
            PulseDots {
                visible: form.waiting
                active: form.waiting
                color: OB.ink3
                dot: 4
                period: 1.05
            }
        }
    }

    component EmailOption: Item {
        id: option
        objectName: "emailOption"
        readonly property bool open: form.method === SignInFormModel.Email
        // What the field's message adds to the fields' drawn height, which glides after it.
        readonly property real messageRoom: fields.item
                                            ? Math.max(0, fields.height - (fields.implicitHeight - fields.item.messageRoom)) : 0
        implicitHeight: chrome.implicitHeight
        Accessible.selected: open

        HoverHandler {
            onHoveredChanged: hovered ? form.hoverEnter(SignInFormModel.Email) : form.hoverLeave(SignInFormModel.Email)
        }

        KitShadow {
            anchors.fill: chrome
            radius: 12
            blurRadius: 14
            offsetY: 6
            color: V8.shadow
            opacity: option.open ? 0.9 : 0
            Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
        }

        OBCardChrome {
            id: chrome
            width: option.width
            selected: false
            hovering: form.emailCardHovered
            cornerRadius: 12

            Column {
                width: option.width

                KitButton {
                    id: header
                    objectName: "emailHeader"
                    width: parent.width
                    implicitHeight: headerRow.implicitHeight + 28
                    enabled: form.emailHeaderEnabled
                    text: form.emailHeaderTitle
                    onClicked: form.choose(SignInFormModel.Email)
                    background: null
                    contentItem: Item {
                        Row {
                            id: headerRow
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 32
                            spacing: 12
                            LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "mail"; size: 18; color: OB.ink }
                            OBOptionText {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 30
                                title: form.emailHeaderTitle
                            }
                        }
                    }
                }

                TransitionLoader {
                    id: fields
                    width: parent.width
                    height: implicitHeight
                    clip: true
                    active: option.open
                    transition: AuthChrome.fieldsTransition()
                    animation: V8.motion.glide
                    property bool settled: false
                    Timer { interval: 0; running: true; onTriggered: fields.settled = true }
                    Behavior on height { enabled: fields.settled; MotionSpring { curve: V8.motion.glide } }
                    sourceComponent: EmailFields {}
                }
            }
        }
    }

    component EmailFields: Column {
        id: emailFields
        readonly property real messageRoom: emailField.messageRoom

        Rectangle {
            x: 16
            width: emailFields.width - 32
            height: 1
            color: OB.edge
        }
        Column {
            x: 16
            width: emailFields.width - 32
            topPadding: 14
            bottomPadding: 16
            spacing: 10

            TransitionLoader {
                id: nameLoader
                width: parent.width
                height: implicitHeight
                // Cut only while it grows or shrinks, so the field's focus halo shows at rest.
                clip: Math.abs(height - implicitHeight) > 0.5 || leaving > 0
                visible: item !== null || leaving > 0
                active: form.mode === SignInFormModel.CreateAccount
                transition: AuthChrome.fieldsTransition()
                animation: V8.motion.glide
                property bool settled: false
                Timer { interval: 0; running: true; onTriggered: nameLoader.settled = true }
                Behavior on height { enabled: nameLoader.settled; MotionSpring { curve: V8.motion.glide } }
                sourceComponent: AuthField {
                    placeholder: form.namePlaceholder
                    isEmpty: form.name === ""
                    isFocused: form.focus === SignInFormModel.NameField
                    FieldInput {
                        field: SignInFormModel.NameField
                        label: form.namePlaceholder
                        text: form.name
                        onTextEdited: form.name = text
                    }
                }
            }

            AuthField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                placeholder: form.emailPlaceholder
                isEmpty: form.email === ""
                isFocused: form.focus === SignInFormModel.EmailField
                isInvalid: form.emailInvalid
                message: form.emailInvalid ? form.emailInvalidMessage : ""
                FieldInput {
                    field: SignInFormModel.EmailField
                    label: form.emailPlaceholder
                    text: form.email
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    onTextEdited: form.email = text
                }
                accessory: LucideIcon {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    name: "check"
                    size: 14
                    color: OB.gold
                    scale: form.emailLooksValid ? 1 : 0.3
                    opacity: form.emailLooksValid ? 1 : 0
                    width: opacity > 0 ? 14 : 0
                    Behavior on scale { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonScale } }
                    Behavior on opacity { MotionSpring { curve: GK.bouncy; epsilon: Motion.epsilonOpacity } }
                }
            }

            AuthField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                placeholder: form.passwordPlaceholder
                isEmpty: form.password === ""
                isFocused: form.focus === SignInFormModel.PasswordField
                FieldInput {
                    id: passwordInput
                    objectName: "passwordInput"
                    field: SignInFormModel.PasswordField
                    label: form.passwordPlaceholder
                    text: form.password
                    echoMode: form.revealPassword ? TextInput.Normal : TextInput.Password
                    passwordCharacter: "\u2022"
                    font: {
                        if (form.revealPassword) return Fonts.ui(14)
                        if (form.password === "") return Fonts.ui(13)
                        const f = Fonts.ui(13, Font.Normal, Fonts.Monospaced)
                        f.letterSpacing = 1
                        return f
                    }
                    onTextEdited: form.password = text
                }
                accessory: [
                    Text {
                        objectName: "passwordHint"
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        visible: form.mode === SignInFormModel.CreateAccount
                        text: form.passwordHint
                        font: Fonts.ui(11.5)
                        color: form.passwordHintReached ? OB.gold : OB.ink3
                        Accessible.name: form.passwordHintAccessibleName
                        Behavior on color { ColorAnimation { duration: GK.spring.duration; easing.type: Easing.OutCubic } }
                    },
                    GKScaleStyle {
                        objectName: "revealButton"
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        implicitWidth: 18
                        implicitHeight: 18
                        pressScale: 0.94
                        focusPolicy: Qt.NoFocus
                        text: form.revealPassword ? qsTr("Hide password") : qsTr("Show password")
                        QQC2.ToolTip.text: text
                        QQC2.ToolTip.visible: hovering
                        QQC2.ToolTip.delay: 600
                        onClicked: form.toggleReveal()
                        contentItem: Item {
                            LucideIcon {
                                anchors.centerIn: parent
                                name: form.revealPassword ? "eye-off" : "eye"
                                size: 14
                                color: OB.ink3
                            }
                        }
                    }
                ]
            }

            AuthLink {
                objectName: "forgotPassword"
                visible: form.mode === SignInFormModel.SignIn
                anchors.right: parent.right
                text: qsTr("Forgot password?")
                size: 12
                weight: Font.Medium
                color: OB.ink3
                perform: () => form.beginReset()
                QQC2.ToolTip.text: qsTr("Email me a link for setting a new password")
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
            }

            Item {
                width: parent.width
                height: submit.height + 4
                OBPrimaryStyle {
                    id: submit
                    objectName: "submitButton"
                    y: 4
                    width: parent.width
                    styleHeight: 44
                    fullWidth: true
                    text: form.submitTitle
                    Accessible.name: text
                    enabled: !form.isAuthenticating
                    busy: form.busy
                    busyDot: 4
                    opacity: form.busy ? 1 : enabled ? form.submitOpacity : 0.45
                    Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                    onClicked: form.submit()
                }
            }
        }
    }

    // A text field of the form: plain, 14-point ink, reporting its focus and Return.
    component FieldInput: TextInput {
        id: input
        required property int field

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: parent ? parent.width : 0
        font: Fonts.ui(14)
        color: OB.ink
        selectionColor: Theme.withOpacity(OB.accent, 0.3)
        selectedTextColor: OB.ink
        selectByMouse: true
        activeFocusOnTab: true
        clip: true
        cursorDelegate: Rectangle {
            width: 1.5
            color: OB.accent
            visible: input.cursorVisible
        }
        // The field's spoken name: its placeholder.
        property string label
        Accessible.role: Accessible.EditableText
        Accessible.name: label
        onActiveFocusChanged: activeFocus ? form.focusChanged(field) : form.focusLeft(field)
        onAccepted: form.returnPressed(field)
        Component.onCompleted: root.register(field, input)
        Component.onDestruction: root.unregister(field, input)
    }

    component LegalLine: Row {
        spacing: 0
        Text { anchors.baseline: terms.baseline; text: qsTr("By continuing you agree to the "); font: Fonts.ui(12); color: OB.ink3 }
        AuthLink { id: terms; text: qsTr("Terms"); size: 12; weight: Font.Normal; color: OB.ink3; perform: () => form.openTerms() }
        Text { anchors.baseline: terms.baseline; text: qsTr(" and "); font: Fonts.ui(12); color: OB.ink3 }
        AuthLink { text: qsTr("Privacy Policy"); size: 12; weight: Font.Normal; color: OB.ink3; perform: () => form.openPrivacy() }
        Text { anchors.baseline: terms.baseline; text: "."; font: Fonts.ui(12); color: OB.ink3 }
    }

    // ---- the reset-link steps ------------------------------------------------------------
    Component {
        id: resetForm
        Column {
            spacing: 28
            // The line and, while it has a height, the spacing the column gives it.
            readonly property real errorRoom: resetErrorLine.height > 0 ? resetErrorLine.height + resetErrorLine.parent.spacing : 0

            AuthSwap {
                id: resetHeading
                objectName: "resetHeading"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 460
                value: form.shownResetStep
                directionOf: () => form.resetTravel
                animation: GK.spring
                sourceComponent: Column {
                    id: resetTexts
                    // The step this heading was made for; a leaving heading keeps its texts.
                    property int shownStep: SignInFormModel.EmailStep
                    Component.onCompleted: shownStep = resetHeading.key
                    spacing: 10
                    OBTitle {
                        width: 460
                        text: form.resetTitleFor(resetTexts.shownStep)
                        size: 36
                        titleLineHeight: 36
                        tracking: -0.6
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        width: 460
                        text: form.resetSubtitleFor(resetTexts.shownStep, form.resetEmail, OB.ink)
                        textFormat: resetTexts.shownStep === SignInFormModel.SentStep ? Text.RichText : Text.PlainText
                        font: Fonts.ui(15)
                        color: OB.ink2
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        lineHeightMode: Text.FixedHeight
                        lineHeight: subtitleMetrics.height + 3
                        topPadding: 1.5
                        bottomPadding: 1.5
                        FontMetrics { id: subtitleMetrics; font: Fonts.ui(15) }
                    }
                }
            }

            Column {
                width: 440
                spacing: 10

                TransitionLoader {
                    id: resetFieldLoader
                    width: parent.width
                    height: implicitHeight
                    clip: Math.abs(height - implicitHeight) > 0.5 || leaving > 0
                    visible: item !== null || leaving > 0
                    active: form.shownResetStep === SignInFormModel.EmailStep
                    transition: AuthChrome.resetFieldTransition()
                    animation: GK.spring
                    property bool settled: false
                    Timer { interval: 0; running: true; onTriggered: resetFieldLoader.settled = true }
                    Behavior on height { enabled: resetFieldLoader.settled; MotionSpring { curve: GK.spring } }
                    sourceComponent: AuthField {
                        objectName: "resetEmailField"
                        placeholder: form.emailPlaceholder
                        isEmpty: form.resetEmail === ""
                        isFocused: form.focus === SignInFormModel.ResetEmailField
                        FieldInput {
                            field: SignInFormModel.ResetEmailField
                            label: form.emailPlaceholder
                            text: form.resetEmail
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            onTextEdited: form.resetEmail = text
                        }
                    }
                }
                AuthErrorLine {
                    id: resetErrorLine
                    objectName: "errorLine"
                    width: parent.width
                    message: form.shownError
                }
                Item {
                    width: parent.width
                    height: resetLink.height + 8
                    AuthTextLink {
                        id: resetLink
                        objectName: "resetLinkLine"
                        y: 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        prompt: form.resetLinkPrompt
                        action: form.resetLinkAction
                        perform: () => form.shownResetStep === SignInFormModel.SentStep ? form.resendLink() : form.leaveReset()
                    }
                }
            }
        }
    }
}
