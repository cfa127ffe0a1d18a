import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first-run kit's behaviour: the footer's keys, the pointer model, the
// entrance, the chrome's states, the placeholder's button and fallback, the
// curtain's hand-back and the main window's choice between form and main view.
Item {
    id: test
    width: 1100
    height: 760

    property int actions: 0
    property int backs: 0
    property int hinted: 0

    TestCase {
        name: "OnboardingKit"
        when: windowShown



        Component {
            id: screenComponent
            OBScreen {
                id: screen
                width: test.width
                height: test.height
                property alias backSlot: backSlot
                property alias linkSlot: linkSlot
                property alias primarySlot: primarySlot
                property alias hint: hint
                OBFooterLeft { id: backSlot; kind: OBFooterLeft.Back; action: () => test.backs++ }
                OBFooterLeft { id: linkSlot; kind: OBFooterLeft.Link; title: "Skip"; action: () => test.backs++ }
                OBFooterPrimary { id: primarySlot; title: "Continue"; isDefault: true; action: () => test.actions++ }
                OBHint { id: hint; keys: "⌘J"; label: "Jump"; shortcut: "Ctrl+J"; action: () => test.hinted++ }
                Rectangle { width: 200; height: stageHeightWanted; property real stageHeightWanted: 100; objectName: "stage" }
            }
        }
        Component {
            id: pointerComponent
            Item {
                width: 400
                height: 200
                property alias pointer: model
                property alias tracker: tracker
                OBPointer { id: model }
                OBTracksPointer { id: tracker; pointer: model }
                // Drawn where the pointer is, as the first run's floor follows it.
                Rectangle { x: 200 + model.x * 100; y: 100 + model.y * 50; width: 4; height: 4 }
                property alias spinner: spinner
                Rectangle { id: spinner; width: 4; height: 4; NumberAnimation on rotation { id: turn; running: false; from: 0; to: 360; duration: 400 } }
                function turnOnce() { turn.restart() }
            }
        }
        Component {
            id: enterComponent
            OBEnter { order: 1; rise: 14; Rectangle { width: 100; height: 40 } }
        }
        Component {
            id: promptComponent
            SignInPrompt { width: 360; message: "Sign in to see today's meetings and tasks here."; buttonTitle: "Open Plenwick to sign in" }
        }
        Component {
            id: curtainComponent
            WelcomeCurtain { width: 600; height: 400 }
        }
        Component {
            id: formComponent
            SignInForm { width: test.width; height: test.height }
        }
        // The onboarding flow's navigation bridge, as the form uses it.
        Component {
            id: navComponent
            QtObject {
                property bool canGoBack: true
                property int steps: 0
                property var interceptBack: null
                property var goBack: () => steps++
                property var back: () => { if (!interceptBack || !interceptBack()) steps++ }
            }
        }
        Component {
            id: floorComponent
            PlenwickRingsFloor { width: 400; height: 300 }
        }
        Component {
            id: mainWindowComponent
            MainWindow { width: test.width; height: test.height }
        }

        function init() {
            actions = 0
            backs = 0
            hinted = 0
        }

        function test_footerKeys() {
            const screen = createTemporaryObject(screenComponent, test)
            screen.leftSlot = screen.backSlot
            screen.primary = screen.primarySlot
            screen.hints = [screen.hint]
            waitForRendering(screen)
            // Return presses the default button; Escape the Back button; the hint its own key.
            keyClick(Qt.Key_Return)
            compare(actions, 1)
            keyClick(Qt.Key_Escape)
            compare(backs, 1)
            keyClick(Qt.Key_J, Qt.ControlModifier)
            compare(hinted, 1)
            // Busy: the dots show, Return and clicks do nothing, the name stays.
            screen.primarySlot.busy = true
            const primary = findChild(screen, "footerPrimary")
            verify(!primary.enabled)
            compare(primary.Accessible.name, "Continue")
            keyClick(Qt.Key_Return)
            mouseClick(primary)
            compare(actions, 1)
            // Not enabled: Return does nothing even as the default.
            screen.primarySlot.busy = false
            screen.primarySlot.enabled = false
            keyClick(Qt.Key_Return)
            compare(actions, 1)
            // A disabled hint does nothing; a link does not answer Escape.
            screen.hint.enabled = false
            keyClick(Qt.Key_J, Qt.ControlModifier)
            compare(hinted, 1)
            screen.leftSlot = screen.linkSlot
            keyClick(Qt.Key_Escape)
            compare(backs, 1)
            mouseClick(findChild(screen, "footerLeft"))
            compare(backs, 2)
            // No left slot: the primary button sits 28 from the right edge.
            screen.leftSlot = null
            screen.primarySlot.enabled = true
            waitForRendering(screen)
            const right = primary.mapToItem(screen, primary.width, 0).x
            compare(Math.round(screen.width - right), 28)
        }

        function test_stageSitsAboveTheFooter() {
            const screen = createTemporaryObject(screenComponent, test)
            waitForRendering(screen)
            const stage = findChild(screen, "stage")
            const top = stage.mapToItem(screen, 0, 0).y
            // Centred between the top and the footer (72), inside the 12 and 22 paddings.
            const room = screen.height - 72
            compare(Math.round(top), Math.round(12 + (room - 34 - 100) / 2))
            // A tall stage starts 12 from the top and scrolls.
            stage.stageHeightWanted = 2000
            waitForRendering(screen)
            compare(Math.round(stage.mapToItem(screen, 0, 0).y), 12)
        }

        function test_pointer() {
            const view = createTemporaryObject(pointerComponent, test)
            const pointer = view.pointer
            const changes = signalSpy.createObject(test, { target: pointer, signalName: "xChanged" })
            mouseMove(view, 200, 100)
            mouseMove(view, 0, 0)
            tryCompare(pointer, "x", -1, 5000)
            tryCompare(pointer, "y", -1, 5000)
            mouseMove(view, 399, 199)
            tryVerify(() => Math.abs(pointer.x - 1) < 0.02 && Math.abs(pointer.y - 1) < 0.02, 5000)
            // The centre is (0, 0).
            mouseMove(view, 200, 100)
            tryVerify(() => Math.abs(pointer.x) < 0.02 && Math.abs(pointer.y) < 0.02, 5000)
            // At rest under a resting pointer the glide ends, though the
            // window repeats the pointer's place with each frame.
            mouseMove(view, 300, 150)
            tryVerify(() => view.tracker.gliding, 5000)
            tryVerify(() => Math.abs(pointer.x - 0.5) < 0.01 && !view.tracker.gliding, 5000)
            const glides = signalSpy.createObject(test, { target: view.tracker, signalName: "glidingChanged" })
            // Frames drawn for something else repeat the pointer's place.
            view.turnOnce()
            tryVerify(() => view.spinner.rotation === 360, 5000)
            compare(glides.count, 0, "a resting pointer starts no glide")
            mouseMove(view, 200, 100)
            tryVerify(() => !view.tracker.gliding && Math.abs(pointer.x) < 0.02, 5000)
            // Writing the value it holds notifies nobody.
            const before = changes.count
            pointer.x = pointer.x
            compare(changes.count, before)
            // Tracking off: moving to a corner changes nothing.
            view.tracker.tracking = false
            mouseMove(view, 0, 0)
            wait(300)
            verify(Math.abs(pointer.x) < 0.05 && Math.abs(pointer.y) < 0.05)
        }

        Component { id: signalSpy; SignalSpy {} }

        function test_entranceWithReduceMotionOnlyFades() {
            const block = createTemporaryObject(enterComponent, test)
            compare(block.progress, 0)
            verify(!block.hidden.blur)
            compare(block.hidden.offsetY, 0)
            tryCompare(block, "progress", 1, 10000)
        }

        function test_placeholder() {
            const compact = createTemporaryObject(promptComponent, test)
            waitForRendering(compact)
            const opened = ViewsTest.mainWindowOpened
            mouseClick(findChild(compact, "promptButton"))
            compare(ViewsTest.mainWindowOpened, opened + 1)
            // A long message wraps within 260.
            verify(findChild(compact, "promptMessage").width <= 260)

            // Roomy, on a renderer without the halftone field: the floor alone, the rest unchanged.
            const roomy = createTemporaryObject(promptComponent, test, { roomy: true, width: 1100, height: 760 })
            waitForRendering(roomy)
            verify(!Halftone.available)
            compare(findChild(roomy, "promptHalftone").active, false)
            compare(findChild(roomy, "promptTitle").text, "Sign in to Plenwick")
            mouseClick(findChild(roomy, "roomyPromptButton"))
            compare(ViewsTest.mainWindowOpened, opened + 2)
        }

        function test_curtainHandsBackOnce() {
            const curtain = createTemporaryObject(curtainComponent, test, { waitsForData: false })
            const finished = signalSpy.createObject(test, { target: curtain, signalName: "finished" })
            compare(curtain.Accessible.name, "Plenwick")
            // Reduce motion with nothing to wait for: it fades at 0.74 s and hands back at 0.94 s.
            tryCompare(finished, "count", 1, 10000)
            wait(300)
            compare(finished.count, 1)
        }

        function test_curtainWaitsForData() {
            const curtain = createTemporaryObject(curtainComponent, test, { waitsForData: true, isReady: false })
            const finished = signalSpy.createObject(test, { target: curtain, signalName: "finished" })
            compare(curtain.Accessible.name, "Loading your calendar")
            wait(900)
            compare(finished.count, 0)
            curtain.isReady = true
            compare(curtain.Accessible.name, "Plenwick")
            tryCompare(finished, "count", 1, 10000)
        }

        // Where the halftone field runs no ribbon is baked; elsewhere the first
        // ribbon bakes at once and fades in, and a live resize bakes once it pauses.
        function test_floorRibbon() {
            const withField = createTemporaryObject(floorComponent, test, { halftone: true })
            wait(300)
            compare(withField.ribbon.bakesStarted, 0)
            verify(!withField.ribbon.visible)

            const floor = createTemporaryObject(floorComponent, test, { halftone: false })
            const ribbon = floor.ribbon
            tryCompare(ribbon, "bakesShown", 1, 5000)
            verify(ribbon.visible)
            tryCompare(ribbon, "opacity", 1, 10000)
            compare(ribbon.bakesStarted, 1)

            floor.width = 420
            wait(60)
            floor.width = 440
            wait(60)
            floor.width = 460
            compare(ribbon.bakesStarted, 1)
            tryCompare(ribbon, "bakesShown", 2, 5000)
            compare(ribbon.bakesStarted, 2)
            // The other appearance bakes again.
            ViewsTest.setAppearance("dark")
            tryCompare(ribbon, "bakesShown", 3, 5000)
            ViewsTest.setAppearance("light")
            tryCompare(ribbon, "bakesShown", 4, 5000)
        }

        // A password typed past 72 characters keeps its first 72.
        function test_passwordIsCut() {
            const form = createTemporaryObject(formComponent, test, { initialMode: SignInFormModel.SignIn })
            waitForRendering(form)
            mouseClick(findChild(form, "passwordInput"))
            for (let i = 0; i < 80; ++i) keyClick(String.fromCharCode(97 + i % 26))
            compare(form.model.password.length, 72)
            compare(findChild(form, "passwordInput").text.length, 72)
        }

        // Inside the first-run flow: the footer's Back steps back, Escape with
        // nothing running steps back, and a reset step closes instead.
        function test_navigationBridge() {
            const nav = createTemporaryObject(navComponent, test)
            const form = createTemporaryObject(formComponent, test, { initialMode: SignInFormModel.SignIn, nav: nav })
            waitForRendering(form)
            verify(typeof nav.interceptBack === "function")
            const back = findChild(form, "footerLeft")
            verify(back.visible)
            compare(back.text, "Back")
            keyClick(Qt.Key_Escape)
            compare(nav.steps, 1)
            form.model.beginReset()
            mouseClick(back)
            compare(nav.steps, 1)
            compare(form.model.resetStep, SignInFormModel.NoStep)
            mouseClick(back)
            compare(nav.steps, 2)
            form.destroy()
            tryVerify(() => nav.interceptBack === null)
        }

        // While nobody is signed in the main window shows the first-run flow,
        // from its welcome screen on a machine that holds nobody's data.
        function test_mainWindowShowsTheFlowWhileSignedOut() {
            verify(!Store.isSignedIn)
            const main = createTemporaryObject(mainWindowComponent, test)
            waitForRendering(main)
            tryVerify(() => findChild(main, "step:Welcome") !== null, 5000)
            verify(findChild(main, "stepper") !== null)
        }
    }
}
