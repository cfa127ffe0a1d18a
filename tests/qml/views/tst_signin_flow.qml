import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The sign-in form against the stand-in, as a user goes through it: create an
// account, sign out, a wrong password, sign in, a reset link, and Google
// through the stand-in's consent page.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "SignInFlow"
        when: windowShown


        Component {
            id: formComponent
            SignInForm {
                width: test.width
                height: test.height
            }
        }

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
        }

        function init() {
            verify(ViewsTest.resetServer())
            ViewsTest.setFollowConsent(true)
            if (Store.isSignedIn) {
                ViewsTest.signOut()
                tryCompare(Store, "isSignedIn", false, 10000)
            }
        }

        function makeForm(mode) {
            const form = createTemporaryObject(formComponent, test, { initialMode: mode })
            verify(form)
            waitForRendering(form)
            return form
        }

        // Waits until the keyboard is in the form's `field`.
        function focusedOn(field) {
            tryVerify(() => {
                const item = test.Window.activeFocusItem
                return item !== null && item.field === field
            }, 3000, "the keyboard is in field " + field)
        }

        function type(text) {
            for (let i = 0; i < text.length; ++i) keyClick(text[i])
        }

        function signOutAndWait() {
            ViewsTest.signOut()
            tryCompare(Store, "isSignedIn", false, 10000)
        }

        // Create an account with e-mail: the card opens, Return walks the fields,
        // the hint counts down, and the account's session lands in the store.
        function test_1_signUpSignOutSignIn() {
            const form = makeForm(SignInFormModel.CreateAccount)
            const model = form.model
            compare(model.method, SignInFormModel.Google)
            compare(model.headingTitle, "Create your account")
            mouseClick(findChild(form, "emailHeader"))
            tryCompare(model, "method", SignInFormModel.Email)
            focusedOn(SignInFormModel.NameField)

            type("Ana Lima")
            keyClick(Qt.Key_Return)
            focusedOn(SignInFormModel.EmailField)
            type("ana@example.com")
            keyClick(Qt.Key_Return)
            focusedOn(SignInFormModel.PasswordField)
            type("short")
            compare(model.passwordHint, "10 more to go")
            compare(findChild(form, "passwordHint").text, "10 more to go")
            // Moving between fields and typing leaves the heading as it is.
            compare(findChild(form, "heading").leaving, 0)
            // Return with a password too short explains instead of sending.
            keyClick(Qt.Key_Return)
            compare(model.shakes, 0)  // reduce motion: no shake
            verify(!Store.isAuthenticating)
            type(" and long enough")
            compare(model.passwordHint, "Strong")
            compare(model.name, "Ana Lima")
            keyClick(Qt.Key_Return)
            verify(model.busy)
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            compare(Store.session.email, "ana@example.com")
            compare(Store.session.name, "Ana Lima")
            verify(!model.busy)

            signOutAndWait()

            // Back in with the same address and password.
            const again = makeForm(SignInFormModel.SignIn)
            focusedOn(SignInFormModel.EmailField)
            type("ana@example.com")
            keyClick(Qt.Key_Tab)
            focusedOn(SignInFormModel.PasswordField)
            type("short and long enough")
            mouseClick(findChild(again, "submitButton"))
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            compare(Store.session.email, "ana@example.com")
        }

        // A wrong password: the server's words under the cards, gone as soon as
        // the user types again; the next attempt with the right one signs in.
        function test_2_wrongPasswordThenRight() {
            verify(ViewsTest.createUser("ben@example.com", "the right password, long"))
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            focusedOn(SignInFormModel.EmailField)
            type("ben@example.com")
            keyClick(Qt.Key_Return)
            focusedOn(SignInFormModel.PasswordField)
            type("a wrong one")
            keyClick(Qt.Key_Return)
            tryCompare(model, "shownError", "Invalid email or password.", 10000)
            tryCompare(Store, "isAuthenticating", false)
            verify(!Store.isSignedIn)
            const line = findChild(form, "errorLine")
            compare(line.message, "Invalid email or password.")
            tryVerify(() => line.item !== null)
            // The fields keep what was typed; editing hides the error.
            compare(model.email, "ben@example.com")
            compare(model.password, "a wrong one")
            // The submit took the focus from the fields; the user clicks back in.
            mouseClick(findChild(form, "passwordInput"))
            focusedOn(SignInFormModel.PasswordField)
            keyClick(Qt.Key_Backspace)
            compare(model.shownError, "")
            compare(line.message, "")

            model.password = "the right password, long"
            mouseClick(findChild(form, "submitButton"))
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            compare(Store.session.email, "ben@example.com")
            compare(model.shownError, "")
        }

        // The error line comes and goes under the cards without moving them: a
        // click aimed at a field still lands in it.
        function test_2b_errorLineKeepsTheFieldsInPlace() {
            verify(ViewsTest.createUser("bea@example.com", "the right password, long"))
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            focusedOn(SignInFormModel.EmailField)
            const fields = ["googleOption", "emailField", "passwordField", "submitButton"].map(name => findChild(form, name))
            const where = () => fields.map(item => Math.round(item.mapToItem(form, 0, 0).y))
            // In place within the pixel a rounding may give: the fault moved them by 25 px or more.
            const inPlace = (count) => tryVerify(() => where().slice(0, count).every((y, i) => Math.abs(y - before[i]) <= 1),
                                                 5000, "the fields stay in place")
            const line = findChild(form, "errorLine")
            tryVerify(() => line.height === 0)
            const before = where()

            model.email = "bea@example.com"
            model.password = "a wrong one"
            model.submit()
            tryCompare(model, "shownError", "Invalid email or password.", 10000)
            tryVerify(() => line.item !== null && line.height > 20 && Math.abs(line.height - line.implicitHeight) < 0.5,
                      5000, "the error line has its room")
            inPlace(fields.length)

            mouseClick(findChild(form, "passwordInput"))
            focusedOn(SignInFormModel.PasswordField)
            keyClick(Qt.Key_Backspace)
            compare(model.shownError, "")
            tryVerify(() => line.height === 0, 5000, "the error line is gone")
            inPlace(fields.length)

            // The e-mail field's own message grows downwards too: the cards above it stay.
            const email = findChild(form, "emailField")
            model.email = "bea@"
            mouseClick(findChild(form, "submitButton"))
            // The refusal sends the focus to the address; its message shows once it is left.
            focusedOn(SignInFormModel.EmailField)
            mouseClick(findChild(form, "passwordInput"))
            tryVerify(() => email.messageRoom > 10 && email.message !== "", 5000, "the address is refused under its field")
            tryVerify(() => Math.abs(email.messageRoom - email.children[1].implicitHeight - email.spacing) < 0.5, 5000)
            inPlace(2)
        }

        // "Forgot password?": the address carries over, the stand-in sends a link,
        // "Check your email" names it, and "Back to sign in" (Return) comes back
        // with the address the link went to.
        function test_3_resetLink() {
            verify(ViewsTest.createUser("cleo@example.com", "a password long enough"))
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            focusedOn(SignInFormModel.EmailField)
            type("cleo@example.com")
            mouseClick(findChild(form, "forgotPassword"))
            tryCompare(model, "resetStep", SignInFormModel.EmailStep)
            compare(model.resetEmail, "cleo@example.com")
            compare(model.resetTitle, "Reset your password")
            focusedOn(SignInFormModel.ResetEmailField)
            const primary = findChild(form, "footerPrimary")
            tryCompare(primary, "visible", true)
            compare(primary.text, "Email me a reset link")
            verify(primary.enabled)

            mouseClick(primary)
            tryCompare(model, "resetStep", SignInFormModel.SentStep, 10000)
            compare(model.resetTitle, "Check your email")
            verify(model.resetSubtitleFor(SignInFormModel.SentStep, model.resetEmail, OB.ink).indexOf("cleo@example.com") > 0)
            verify(ViewsTest.resetLink("cleo@example.com").indexOf("/reset?token=") > 0)
            tryCompare(primary, "text", "Back to sign in")

            keyClick(Qt.Key_Return)
            tryCompare(model, "resetStep", SignInFormModel.NoStep)
            compare(model.email, "cleo@example.com")
            tryCompare(model, "focus", SignInFormModel.EmailField)
        }

        // The server cannot send: its message under the address field, the step kept.
        function test_4_resetLinkFails() {
            verify(ViewsTest.setKnobs({ forgot503: true }))
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            model.email = "dan@example.com"
            model.beginReset()
            model.resetPrimary()
            tryCompare(model, "shownError", "Couldn't send the reset email right now. Try again in a minute.", 10000)
            compare(model.resetStep, SignInFormModel.EmailStep)
            verify(!model.resetBusy)
            compare(ViewsTest.resetLink("dan@example.com"), "")
            // Escape leaves the step.
            keyClick(Qt.Key_Escape)
            tryCompare(model, "resetStep", SignInFormModel.NoStep)
        }

        // Google: the store runs the server's sign-in, the "browser" follows the
        // consent page back to the loopback listener, and the session lands.
        function test_5_google() {
            if (!ViewsTest.googlePortFree()) skip("port 8414 on 127.0.0.1 is taken by another program")
            verify(ViewsTest.setKnobs({ consentIdentity: { signin: { email: "eve@example.com", name: "Eve" } } }))
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            const opened = ViewsTest.browserOpened()
            const google = findChild(form, "googleOption")
            mouseClick(google)
            compare(model.method, SignInFormModel.Google)
            verify(model.waiting)
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            compare(Store.session.email, "eve@example.com")
            compare(ViewsTest.browserOpened(), opened + 1)
            verify(!model.waiting)
        }

        // Waiting for a browser that never comes back: the card and the "esc"
        // hint cancel, silently.
        function test_6_googleCancelled() {
            if (!ViewsTest.googlePortFree()) skip("port 8414 on 127.0.0.1 is taken by another program")
            ViewsTest.setFollowConsent(false)
            const form = makeForm(SignInFormModel.SignIn)
            const model = form.model
            mouseClick(findChild(form, "googleOption"))
            verify(model.waiting)
            compare(findChild(form, "googleOption").Accessible.name, "Cancel signing in with Google")
            tryVerify(() => ViewsTest.browserOpened() > 0, 10000)
            keyClick(Qt.Key_Escape)
            tryCompare(Store, "isAuthenticating", false, 10000)
            verify(!Store.isSignedIn)
            verify(Store.authError === undefined)
            compare(model.shownError, "")
            verify(!model.waiting)
        }
    }
}

