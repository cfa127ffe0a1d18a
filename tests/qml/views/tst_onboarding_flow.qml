import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run in the main window against the stand-in, consent given at
// once: a new user from the welcome screen to the shell; the same user back
// after signing out, straight to the shell; another user on the same machine
// walked through afresh, with a Google connect refused and one cancelled;
// Skip on the calendar step and on tools; a sign-out in the middle; and the
// exit with reduce motion.
Item {
    id: test
    width: 1400
    height: 880

    readonly property string password: "a password long enough"

    AtRest { id: atRest }

    TestCase {
        name: "OnboardingFlow"
        when: windowShown

        Component {
            id: window
            MainWindow {
                width: test.width
                height: test.height
                onboardingFlow: standardFlow
            }
        }

        property var root: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: "nora@acme.example", name: "Nora Quist" } } }))
            ViewsTest.setFollowConsent(true)
            OnboardingFlags.clear()
            // The walk moves as a user sees it; the last test is the reduce-motion one.
            ViewsTest.setReduceMotion(false)
            root = window.createObject(test)
            verify(root)
        }

        function cleanupTestCase() {
            ViewsTest.setReduceMotion(true)
            if (root) root.destroy()
        }

        function find(name, item) { return findChild(item ?? root, name) }
        // The contrast ratio of two opaque colours, as the accessibility guidelines reckon it.
        function contrast(a, b) {
            const lum = c => [c.r, c.g, c.b].map(v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4))
                                            .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0)
            const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x)
            return (hi + 0.05) / (lo + 0.05)
        }
        function countNamed(name, item) {
            let n = item.objectName === name ? 1 : 0
            for (let i = 0; i < item.children.length; ++i) n += countNamed(name, item.children[i])
            return n
        }
        // The shell on screen, the flow it replaced gone.
        function inShell() {
            tryVerify(() => root.showsShell, 10000, "the shell replaces the flow")
            tryVerify(() => countNamed("onboardingFlow", root) === 0, 10000, "the flow has faded out")
        }
        function flow() { return find("onboardingFlow") }
        // The step on screen, once the one before it has left.
        function onStep(title) {
            let step = null
            tryVerify(() => {
                if (countNamed("onboardingFlow", root) !== 1) return false
                step = find("step:" + title)
                return step !== null && step.current && find("onboardingSteps").leaving === 0
            }, 30000, "the flow shows " + title)
            return step
        }
        function inStep(title, name) { return find(name, onStep(title)) }
        // Clicks `item` once its middle shows inside every clipping item around
        // it (a panel still growing cuts what it holds, and its clicks).
        function clickWhenShown(item, what) {
            tryVerify(() => {
                const x = item.width / 2, y = item.height / 2
                for (let a = item.parent; a; a = a.parent) {
                    if (!a.clip) continue
                    const p = item.mapToItem(a, x, y)
                    if (p.x < 0 || p.y < 0 || p.x > a.width || p.y > a.height) return false
                }
                return true
            }, 10000, what + " shows")
            tryVerify(atRest.of(item), 10000, what + " comes to rest")
            mouseClick(item)
        }

        // The form's own path: the e-mail card, its fields, submit.
        function submitForm(mode, email, name) {
            const form = onStep("Account")
            let model = null
            tryVerify(() => (model = findSignInModel(form)) !== null)
            compare(model.mode, mode)
            model.choose(SignInFormModel.Email)
            if (name) model.name = name
            model.email = email
            model.password = test.password
            model.submit()
            return model
        }
        function findSignInModel(item) {
            if (item.model !== undefined && item.model !== null && item.model.submitTitle !== undefined) return item.model
            for (let i = 0; i < item.children.length; ++i) {
                const found = findSignInModel(item.children[i])
                if (found) return found
            }
            return null
        }

        function test_1_aNewUserToTheShell() {
            onStep("Welcome")
            compare(find("stepper").index, 0)
            verify(!find("skipButton").visible)
            verify(UserDefaults.value("onboarding.v4.started", false))

            mouseClick(inStep("Welcome", "footerPrimary"))  // "Get started"
            onStep("Account")
            verify(find("footerLeft", find("step:Account")).visible, "Back to the welcome screen")
            submitForm(SignInFormModel.CreateAccount, "nora@example.com", "Nora Quist")
            // The form keeps the sign-in while it runs and syncs.
            tryCompare(Store, "isSignedIn", true, 20000)
            if (Store.isAuthenticating) verify(find("step:Account").current)
            tryCompare(Store, "isAuthenticating", false, 30000)

            // No calendar yet: the calendar step, no Continue until one is connected.
            const calendar = onStep("Calendar")
            verify(!find("footerPrimary", calendar).visible)
            compare(find("skipButton").help, "Use Plenwick without a calendar for now")
            mouseClick(find("tileConnect", find("googleTile", calendar)))
            // The flow moves on by itself once the account lands.
            const calendars = onStep("Calendars")
            compare(find("skipButton").help, "Skip the rest of the tour")
            // Skip reads clearly: its ink on the plate that hides the dotted pattern under it.
            const plate = find("skipPlate")
            verify(plate.visible && plate.color.a === 1)
            verify(contrast(find("skipButton").contentItem.color, plate.color) >= 4.5,
                   "Skip's contrast " + contrast(find("skipButton").contentItem.color, plate.color))
            verify(!find("footerLeft", calendars).visible, "no Back on the calendars step")
            let list = null
            tryVerify(() => (list = find("calendarList", calendars)) !== null && list.visible, 30000,
                      "the account's calendars arrive")
            tryVerify(() => find("calendarPick:Maya Chen", calendars) !== null, 30000)
            // The calendar shared with her starts off, once; her own ones on.
            const maya = find("calendarPick:Maya Chen", calendars)
            tryVerify(() => !maya.row.isOn, 10000, "the shared calendar starts off")
            verify(find("calendarPick:Team", calendars).row.isOn)
            verify(find("sharedNote", calendars).visible)

            // By keyboard: the list has it; down, space, Return.
            tryVerify(() => list.activeFocus, 5000, "the list has the keyboard")
            const pick = find("calendarPickStep", calendars).model
            const first = pick.cursor
            keyClick(Qt.Key_Down)
            verify(pick.cursor !== first)
            const switched = pick.cursor
            keyClick(Qt.Key_Space)
            verify(Store.settings.disabledCalendarKeys.includes(switched))
            keyClick(Qt.Key_Space)
            verify(!Store.settings.disabledCalendarKeys.includes(switched))
            keyClick(Qt.Key_Return)

            // Tools: Slack by its key, Linear by its row with its setup, GitHub by its key.
            const tools = onStep("Tools")
            verify(find("footerLeft", tools).visible, "Back to the calendars")
            verify(!find("newPill", tools).visible)
            keyClick(Qt.Key_S)
            tryVerify(() => find("toolsStep", tools).model.slack.connected, 30000, "Slack connects")
            mouseClick(find("tileConnect", find("toolRow:Linear", tools)))
            tryVerify(() => find("toolsStep", tools).model.linear.connected, 30000, "Linear connects")
            let team = null
            tryVerify(() => (team = find("teamChip:Engineering", tools)) !== null, 30000, "the teams come")
            verify(!team.isOn, "a new workspace has no team chosen")
            // An empty choice says what it means.
            const teamsNote = find("linearTeamsNote", tools)
            tryVerify(() => teamsNote.visible && teamsNote.text.indexOf("until you pick a team") > 0, 5000,
                      "the teams row says what none means")
            // Picking a chip moves none of them: each keeps its place under the pointer.
            const flowOf = find("linearTeams", tools)
            const chips = () => {
                const out = []
                for (let i = 0; i < flowOf.children.length; ++i)
                    if (flowOf.children[i].objectName.startsWith("teamChip:")) out.push(flowOf.children[i])
                return out
            }
            const places = () => chips().map(c => [Math.round(c.x), Math.round(c.y), Math.round(c.width)].join(","))
            verify(chips().length > 1, "several teams to pick from")
            // The chips that just came may not be placed yet.
            tryVerify(() => !isPolishScheduled(flowOf) && new Set(places()).size === chips().length, 5000,
                      "the chips are laid out")
            const before = places()
            clickWhenShown(team, "the Engineering chip")
            tryVerify(() => team.isOn, 5000, "the chip stays and turns on")
            compare(places(), before)
            tryVerify(() => !teamsNote.visible, 5000, "a chosen team needs no word")
            let column = null
            tryVerify(() => (column = find("columnChip:Todo", tools)) !== null, 10000)
            const columnsNote = find("linearColumnsNote", tools)
            if (!column.isOn)
                tryVerify(() => columnsNote.visible && columnsNote.text.indexOf("until you pick a column") > 0, 5000,
                          "the columns row says what none means")
            clickWhenShown(column, "the Todo chip")
            tryVerify(() => column.isOn, 5000)
            tryVerify(() => !columnsNote.visible, 5000)
            tryCompare(Store.integrations, "linearSetupJustFinished", find("toolsStep", tools).model.linearConnectionId, 10000)
            compare(Store.integrations.linearTeamNudge, undefined)
            // What completing a task does: the menu closes on a choice and the choice is kept.
            const completeMenu = find("completeMenu", tools)
            clickWhenShown(completeMenu, "the completion menu")
            const choices = find("completeChoices", tools)
            tryCompare(choices, "opened", true)
            mouseClick(choices.itemAt(1))
            tryCompare(choices, "opened", false)
            compare(completeMenu.text, "Moves the issue to Done")
            tryCompare(choices, "visible", false, 5000)
            keyClick(Qt.Key_H)
            tryVerify(() => find("toolsStep", tools).model.github.connected, 30000, "GitHub connects")
            verify(find("toolsFailure", tools).message === "")
            mouseClick(find("footerPrimary", tools))

            // The assistant's introduction plays by itself; Continue goes on.
            const meet = onStep("Plenwick")
            tryVerify(() => find("appliedCard", meet) !== null, 15000, "the demo holds focus time")
            verify(find("footerLeft", meet).visible, "Back to the tools")
            mouseClick(find("footerPrimary", meet))

            // Ready: "Open Plenwick" fades the flow out; the shell comes.
            const ready = onStep("Ready")
            verify(find("readyHeader", ready).title !== "")
            tryVerify(() => !find("skipButton").visible, 5000, "no Skip on the last step")
            mouseClick(find("footerPrimary", ready))
            verify(flow().model.leaving)
            inShell()
            verify(UserDefaults.value("onboarding.v4.finished", false))
        }

        // Back on a machine where the tour was finished: the form in sign-in
        // mode, then the shell once the sign-in has completed.
        function test_2_returningUserToTheShell() {
            ViewsTest.signOut()
            tryCompare(Store, "isSignedIn", false, 10000)
            tryVerify(() => !root.showsShell)
            submitForm(SignInFormModel.SignIn, "nora@example.com")
            tryCompare(Store, "isSignedIn", true, 20000)
            // While it syncs the form keeps it; the shell only after.
            if (Store.isAuthenticating) verify(!root.showsShell)
            tryCompare(Store, "isAuthenticating", false, 30000)
            inShell()
        }

        // Another user on this machine is walked through from the start: Google
        // refused, then a wait cancelled, then Skip; a sign-out midway.
        function test_3_anotherUserRefusedCancelledSkipped() {
            ViewsTest.signOut()
            tryCompare(Store, "isSignedIn", false, 10000)
            onStep("Account")
            // Back to the welcome screen, and on from there to a new account.
            mouseClick(find("footerLeft", find("step:Account")))
            onStep("Welcome")
            mouseClick(inStep("Welcome", "footerPrimary"))
            submitForm(SignInFormModel.CreateAccount, "omar@example.com", "Omar")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 30000)
            // The earlier user's finished tour went with their data.
            verify(!UserDefaults.value("onboarding.v4.finished", false))
            verify(!root.showsShell)

            let calendar = onStep("Calendar")
            verify(ViewsTest.setKnobs({ providerUnavailable: ["google"] }))
            mouseClick(find("tileConnect", find("googleTile", calendar)))
            tryVerify(() => find("connectFailure", calendar).message !== "", 20000, "the refusal shows")
            verify(ViewsTest.setKnobs({ providerUnavailable: [] }))

            // A wait for the browser, cancelled: no error line, Connect again.
            ViewsTest.setFollowConsent(false)
            const opened = ViewsTest.browserOpened()
            const tile = find("connectCalendarStep", calendar).model.google
            // The refusal's line can come before the row has stopped waiting, and
            // Connect fades back in after it: a click before then finds Cancel, or nothing.
            const connect = find("tileConnect", find("googleTile", calendar))
            tryVerify(() => !tile.busy && tile.enabled && connect.enabled && connect.opacity === 1, 10000,
                      "Connect is back")
            mouseClick(connect)
            verify(find("connectFailure", calendar).message === "", "a new start clears the line")
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            tryVerify(() => tile.busy)
            verify(!flow().model.nav.canGoBack)
            verify(!find("skipButton").enabled, "no Skip while the browser waits")
            // Cancel (a click right after the row turned busy is the double click's
            // second and does nothing: the step's rules test that), once the
            // store's clock is past that.
            ViewsTest.moveClock(900)
            const cancel = find("tileCancel", find("googleTile", calendar))
            tryVerify(() => cancel.enabled && cancel.opacity === 1, 10000, "Cancel shows")
            mouseClick(cancel)
            tryVerify(() => !tile.busy, 10000, "the wait ends")
            compare(find("connectFailure", calendar).message, "")
            ViewsTest.setFollowConsent(true)
            tryCompare(Store, "isSigningIn", false, 10000)

            // Signing out in the middle: the form, in sign-in mode; back in, on from the calendar step.
            ViewsTest.signOut()
            tryCompare(Store, "isSignedIn", false, 10000)
            submitForm(SignInFormModel.SignIn, "omar@example.com")
            tryCompare(Store, "isAuthenticating", false, 30000)
            calendar = onStep("Calendar")

            // Skip: on without a calendar, to tools with no Back; Skip there finishes.
            mouseClick(find("skipButton"))
            const tools = onStep("Tools")
            verify(Store.settings.didSkipCalendarConnect)
            verify(!find("footerLeft", tools).visible)
            mouseClick(find("skipButton"))
            inShell()
        }

        // With reduce motion the exit only fades: no scale, no blur.
        function test_4_exitWithReduceMotion() {
            ViewsTest.setReduceMotion(true)
            OnboardingFlags.clear()
            tryVerify(() => !root.showsShell, 10000, "the tour shows again once its flags are gone")
            const tools = onStep("Tools")
            verify(flow().model.isReturning)
            verify(find("newPill", tools).visible, "a user set up before the tour gets the pill")
            mouseClick(find("skipButton"))
            let frame = null
            for (let i = 0; i < flow().children.length; ++i)
                if (flow().children[i].blurring !== undefined) frame = flow().children[i]
            verify(frame)
            tryVerify(() => frame.opacity < 1, 5000)
            compare(frame.scale, 1)
            compare(frame.blur, 0)
            inShell()
        }
    }
}
