import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The find-time card in the main window against the stand-in, with a Google
// calendar account and its sample week: Find a Time… (the command behind
// Ctrl+Alt+F) opens an empty card; a request naming Maya is planned by the
// stand-in; the second slot is chosen and Return sends the invitation, which
// the stand-in holds, and the card closes by itself; a write that fails says
// "Couldn't send: …" and the card stays; Ctrl+E opens the plan in the
// composer with Maya as guest; Escape during a send is swallowed.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "FindTimeStandIn"
        when: windowShown

        readonly property string account: "ann@acme.example"
        readonly property string maya: "maya.chen@acme.example"
        readonly property string request: "30 min with maya.chen@acme.example this week"

        Component {
            id: window
            MainWindow {
                width: test.width
                height: test.height
                pages: ({ calendar: calendarPage })
                eventComposer: Component { NewEventSheet {} }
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
            verify(ViewsTest.createUser("owner@example.com", "a password long enough"))
            ViewsTest.signIn("owner@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            ViewsTest.setNow(sampleMonday(10))
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            // The welcome curtain that greets the arrival in the shell takes the pointer until it lifts.
            tryVerify(() => curtain() === null || curtain().item === null, 30000, "the welcome curtain lifted")
            calendars.connectGoogle()
            tryVerify(() => weekHasEvents(), 30000, "the account's week is in the store")
            Store.navigation.setMode(CalendarModes.Week)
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

        function curtain() {
            for (let i = 0; i < root.children.length; ++i)
                if (root.children[i].objectName === "welcomeCurtain") return root.children[i]
            return null
        }

        function cleanupTestCase() {
            if (root) root.destroy()
        }

        function cleanup() {
            if (!root) return  // skipped: no stand-in
            if (root.shell.hasFindTime && card()) card().state.close()
            tryVerify(() => !root.shell.hasFindTime, 10000)
            if (Store.selection.hasComposer) Store.selection.closeInspector()
        }

        function find(item, name) {
            if (!item) return null
            if (item.objectName === name && item.visible) return item
            const children = item.children
            for (let i = 0; children && i < children.length; ++i) {
                const found = find(children[i], name)
                if (found) return found
            }
            return null
        }

        function card() { return find(root, "findTimeCard") }

        // Find a Time…: an empty card, its request field focused.
        function openCard() {
            AppEvents.post(AppEvents.openFindTime)
            tryVerify(() => root.shell.hasFindTime)
            tryVerify(() => card() !== null && card().requestField.activeFocus, 10000, "the request field has the keys")
            return card()
        }

        // The card with the stand-in's plan for Maya.
        function planned() {
            const c = openCard()
            compare(c.state.body, FindTimeBody.Suggestions)
            for (let i = 0; i < request.length; ++i) keyClick(request[i])
            tryCompare(c.model, "text", request)
            keyClick(Qt.Key_Return)
            tryCompare(c.state, "body", FindTimeBody.Plan, 20000)
            verify(c.state.showsSend)
            return c
        }

        function test_1_planChooseSlotTwoAndSend() {
            const c = planned()
            verify(c.state.scopeText.indexOf("working hours 9 – 6") > 0, c.state.scopeText)
            verify(c.state.people.some(p => p.key === maya && p.name === "Maya Chen"), JSON.stringify(c.state.people))
            verify(c.state.slotRows.length >= 2)
            const row = find(c, "slotRow1")
            verify(row !== null)
            mouseClick(row)
            tryCompare(c.model, "selected", 1)
            const start = c.model.draftStart
            compare(c.state.sendLabel, "Send invite")
            keyClick(Qt.Key_Return)
            // Sent, then the card goes by itself.
            tryVerify(() => !root.shell.hasFindTime, 20000, "the card closed after the send")
            const held = ViewsTest.simEvents("google", account).filter(e => JSON.stringify(e).indexOf(maya) >= 0
                                                                       && e.summary.indexOf("Meeting with") === 0)
            compare(held.length, 1)
            // Shown at once, with its undo offered.
            tryVerify(() => Store.events.undoableCreate !== undefined, 5000)
            compare(Store.events.undoableCreate.message, "Invited Maya to Meeting with " + maya)
        }

        function test_2_ctrlEOpensTheComposerWithThePlan() {
            const c = planned()
            keyClick(Qt.Key_E, Qt.ControlModifier)
            tryVerify(() => Store.selection.hasComposer)
            tryVerify(() => !root.shell.hasFindTime, 10000)
            tryVerify(() => find(root, "newEventSheet") !== null, 10000)
            const sheet = find(root, "newEventSheet")
            compare(sheet.model.guestCount, 1)
            tryVerify(() => find(sheet, "guestChip-" + maya) !== null)
            verify(sheet.model.title.indexOf("Meeting with") === 0, sheet.model.title)
        }

        function test_3_escapeDuringASendIsSwallowed() {
            const c = planned()
            keyClick(Qt.Key_Return)
            verify(c.state.sending !== FindTimeSend.Idle)
            keyClick(Qt.Key_Escape)
            verify(root.shell.hasFindTime)
            tryVerify(() => !root.shell.hasFindTime, 20000, "the card closed after the send")
        }

        // Last: the account's grant lapses at the stand-in, so the write is refused.
        function test_4_aFailedWriteKeepsTheCard() {
            const c = planned()
            const meetings = () => ViewsTest.simEvents("google", account).filter(e => e.summary.indexOf("Meeting with") === 0).length
            const before = meetings()
            verify(ViewsTest.setConnectionStatus("google", account, "needs_reauth"))
            keyClick(Qt.Key_Return)
            tryVerify(() => find(c, "findTimeSendError") !== null, 20000, "the failure is said")
            verify(find(c, "findTimeSendError").text.indexOf("Couldn't send: ") === 0, find(c, "findTimeSendError").text)
            compare(c.state.sending, FindTimeSend.Idle)
            verify(root.shell.hasFindTime)
            compare(meetings(), before)
        }
    }
}
