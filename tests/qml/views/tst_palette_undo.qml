import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The palette and the undo toasts in the main window against the stand-in, with
// a Google account and its sample week (Monday 10:00): "lunch with sam
// tomorrow" and Alt+Return create the lunch with Sam Okafor in the simulated
// calendar and its toast comes; Ctrl+Z deletes it there again. A meeting
// dragged later gets its "Moved" toast, whose Undo moves it back.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "PaletteUndoStandIn"
        when: windowShown

        readonly property string account: "ann@acme.example"
        readonly property string sam: "sam.okafor@acme.example"

        Component {
            id: window
            MainWindow {
                width: test.width
                height: test.height
                pages: ({ calendar: calendarPage })
                commandPalette: Component { CommandPalette {} }
            }
        }
        Component {
            id: calendarPage
            CalendarView {
                gridComponent: Component { CalendarGridBody {} }
                dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
            }
        }
        SidebarCalendarsModel {
            id: calendars
            store: Store
        }

        property var root: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" } } }))
            verify(ViewsTest.createUser("palette@example.com", "a password long enough"))
            ViewsTest.signIn("palette@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            ViewsTest.setNow(sampleMonday(10))
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            calendars.connectGoogle()
            tryVerify(() => weekHasEvents(), 30000, "the account's week is in the store")
            Store.navigation.setMode(CalendarModes.Week)
            Store.navigation.jump(Store.today)
        }

        function cleanupTestCase() {
            if (root) root.destroy()
        }

        function cleanup() {
            root.shell.paletteOpen = false
            Store.selection.eventPopover = undefined
            Store.selection.selectedEventID = undefined
        }

        function sampleMonday(hour) {
            const real = new Date()
            const weekday = real.getDay()
            const back = (weekday + 6) % 7
            const ahead = weekday === 0 || weekday === 6 ? 7 : 0
            return new Date(real.getFullYear(), real.getMonth(), real.getDate() - back + ahead, hour, 0)
        }

        function weekHasEvents() {
            for (let d = -7; d <= 7; ++d)
                if (Store.events.eventsOn(new Date(Store.today.getTime() + d * 86400000)).length > 0) return true
            return false
        }

        function toast(slot) {
            const stack = findChild(root, "undoToastStack")
            if (!stack) return null
            const all = []
            const walk = (item) => {
                if (item.objectName === "undoToast" && item.slot === slot) all.push(item)
                for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
            }
            walk(stack)
            return all[0] ?? null
        }

        function eventTitled(title, near) {
            return Store.events.eventsOn(near).find(e => e.title === title) ?? null
        }

        function test_1_altReturnCreatesAndCtrlZDeletes() {
            keyClick(Qt.Key_K, Qt.ControlModifier)
            tryVerify(() => findChild(root, "commandPalette") !== null)
            const palette = findChild(root, "commandPalette")
            tryVerify(() => palette.field.activeFocus)
            const text = "lunch with sam tomorrow"
            for (let i = 0; i < text.length; ++i) keyClick(text[i])
            compare(palette.model.rows.get(0).title, "Find a time with Sam")
            compare(palette.model.rows.get(1).id, "p.create")
            verify(palette.model.rows.get(1).detail.indexOf("invite goes to Sam") > 0, palette.model.rows.get(1).detail)

            keyClick(Qt.Key_Return, Qt.AltModifier)
            tryVerify(() => !root.shell.paletteOpen)
            // The stand-in was asked for the lunch with Sam and a video call, and said yes.
            tryVerify(() => ViewsTest.requestsTo("POST", "/events").some(r => r.body.indexOf("Lunch with Sam") >= 0),
                      20000, "the lunch is sent")
            const post = ViewsTest.requestsTo("POST", "/events").find(r => r.body.indexOf("Lunch with Sam") >= 0)
            compare(post.status, 200)
            const sent = JSON.parse(post.body)
            verify(sent.attendees.some(a => a.email === sam), post.body)
            verify(sent.conferenceData !== undefined, post.body)
            const tomorrow = new Date(Store.today.getTime() + 86400000)
            tryVerify(() => eventTitled("Lunch with Sam", tomorrow) !== null, 20000, "on the calendar")
            const made = eventTitled("Lunch with Sam", tomorrow)
            compare(made.start.getHours(), 12)
            // Its toast, which answers Ctrl+Z.
            tryVerify(() => toast("create") !== null, 10000, "the create toast shows")
            const shown = toast("create")
            verify(shown.message.indexOf("Lunch with Sam") >= 0, shown.message)
            tryVerify(() => shown.claimsShortcut && shown.monitor.installed)

            keyClick(Qt.Key_Z, Qt.ControlModifier)
            tryVerify(() => toast("create") === null, 10000, "the toast leaves")
            tryVerify(() => eventTitled("Lunch with Sam", tomorrow) === null, 10000, "off the calendar at once")
            tryVerify(() => ViewsTest.requestsTo("DELETE", "/events/" + made.eventId).length === 1, 20000,
                      "deleted on the stand-in")
            tryVerify(() => !ViewsTest.simEvents("google", account).some(e => e.summary === "Lunch with Sam" && !e.deleted), 20000,
                      "and gone from its calendar")
        }

        function test_2_aDraggedEventsToastMovesItBack() {
            const monday = Store.today
            const focus = eventTitled("Focus time", monday)
            verify(focus, "the sample week's focus time")
            const start = focus.start.getTime()
            let card = null
            tryVerify(() => (card = findChild(root, "card:e:" + focus.id)) !== null && card.visible, 10000)
            waitForRendering(card)
            // 90 minutes at the grid's hour height, 3 points short: about an hour down.
            const hour = (card.height + 3) / 1.5
            const from = Qt.point(card.width / 2, 10)
            mousePress(card, from.x, from.y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(card, from.x, from.y + hour * i / 10, -1, Qt.LeftButton)
            mouseRelease(card, from.x, from.y + hour)

            tryVerify(() => {
                const moved = eventTitled("Focus time", monday)
                return moved && moved.start.getTime() > start
            }, 10000, "the store moved the focus time later")
            tryVerify(() => toast("edit") !== null, 10000, "the move's toast shows")
            const shown = toast("edit")
            compare(shown.message, "Moved \u201CFocus time\u201D")
            tryVerify(() => ViewsTest.requestsTo("PATCH", "/events/" + focus.eventId).length === 1, 20000,
                      "the move is sent")

            const undo = findChild(shown, "undoToastUndo")
            mouseClick(undo)
            tryVerify(() => toast("edit") === null, 10000, "the toast leaves")
            tryVerify(() => eventTitled("Focus time", monday).start.getTime() === start, 10000, "back where it was")
            tryVerify(() => ViewsTest.requestsTo("PATCH", "/events/" + focus.eventId).length === 2, 20000,
                      "the way back is sent too")
        }
    }
}
