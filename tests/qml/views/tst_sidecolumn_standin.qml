import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's side column on the stand-in's sample day, the tests one
// story: a proposal accepted for real and undone from Handled quietly; a work
// hold's block put on the calendar the user picked; another time
// moving a hold's ghost to its new place; a Slack item's summary and whole
// thread read from the stand-in; a step that fails offered again with Retry.
Item {
    id: test
    width: 1200
    // Tall enough for every card of the day to be made.
    height: 2400

    readonly property string email: "owner@example.com"
    readonly property string account: "ann@example.com"

    ShellState { id: testShell; panelTab: ShellState.NeedsYou; panelOpen: true }
    Component { id: columnOf; PlenwickInspector { width: 400; height: 2400; shell: testShell } }
    Component { id: dayOf; DayColumnModel { store: Store; hourHeight: 48; width: 200 } }
    Component { id: ghostOf; ProposalGhost { width: 400; height: 60 } }

    TestCase {
        id: tc
        name: "SideColumnStandIn"
        when: windowShown

        readonly property var assistant: Store.assistant
        property var column: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" } } }))
            verify(ViewsTest.createUser(email, "a password long enough"))
            ViewsTest.signIn(email, "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            verify(ViewsTest.seedAssistantDay(email, Store.today))
            assistant.refreshNow()
            tryCompare(assistant, "availability", AssistantAvailability.On, 20000)
            // One column for the whole story: the tests follow one another.
            column = columnOf.createObject(test)
            tryVerify(() => card("p-sample-create-event") !== null, 20000, "the sample day is listed")
        }

        function cleanupTestCase() { if (column) column.destroy() }

        function init() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            testShell.panelTab = ShellState.NeedsYou
        }

        // The tab's list, not one of a tab switch still playing its way out.
        function liveList() {
            let found = null
            const walk = it => {
                if (!it || found) return
                if (it.objectName === "needsYouList" && it.enabled) found = it
                for (let i = 0; i < it.children.length; ++i) walk(it.children[i])
            }
            walk(column)
            return found
        }
        function find(within, name) {
            let found = null
            const walk = it => {
                if (!it || found) return
                if (it.objectName === name && it.enabled) found = it
                for (let i = 0; i < it.children.length; ++i) walk(it.children[i])
            }
            walk(within)
            return found
        }
        // The card of an entry, its group scrolled into view first (the list makes only what it shows).
        function card(key) {
            const list = liveList()
            const at = list ? list.groups.findIndex(g => g.ids.indexOf(key) >= 0) : -1
            if (at >= 0 && !find(list, "needsYouCard:" + key)) list.positionViewAtIndex(at, ListView.Beginning)
            return list ? find(list, "needsYouCard:" + key) : null
        }
        // Waits for the card of an entry.
        function waitCard(key, timeout) {
            let found = null
            for (let waited = 0; waited < (timeout ?? 10000) && !(found = card(key)); waited += 50) wait(50)
            verify(found, "the card of " + key + " in " + debugList())
            return found
        }
        function debugList() {
            const list = liveList()
            return list ? JSON.stringify([list.visible, list.height, list.contentHeight, list.count, list.groups.map(g => g.key)]) : "no list"
        }
        // The first text under `within` that `wanted` takes, shown or not.
        function findText(within, wanted) {
            let found = null
            const walk = it => {
                if (!it || found) return
                if (typeof it.text === "string" && wanted(it.text)) found = it
                for (let i = 0; i < it.children.length; ++i) walk(it.children[i])
            }
            walk(within)
            return found
        }
        function doneRow(key) { return find(column, "doneRow:" + key) }
        function status(id) { const a = assistant.actionValue(id); return a.id !== "" ? a.status : "" }
        property bool connected: false
        function connectGoogle() {
            if (connected) return
            Store.startGoogleConnect()
            // Both of the account's calendars can take the hold's block.
            tryVerify(() => assistant.edits.offersBlockCalendarPick(assistant.actionValue("sample-hold-fix")), 30000,
                      "the account's calendars are read")
            connected = true
        }

        function test_1_anAcceptLandsAndIsUndone() {
            connectGoogle()
            const pairing = card("p-sample-create-event")
            verify(pairing)
            // The button says what it does, in the program's words.
            compare(pairing.model.buttons[0].label, "Add")
            const list = liveList()
            mouseClick(findChild(pairing, "cardButton:Add"))
            tryVerify(() => pairing.model.accepting, 5000)
            tryVerify(() => list.exits["p-sample-create-event"] === CardExit.Accepted, 20000)
            tryVerify(() => status("sample-create-event") === "accepted", 20000,
                      JSON.stringify(assistant.actionValue("sample-create-event")))
            tryVerify(() => card("p-sample-create-event") === null, 10000, "the card leaves once it went through")
            tryVerify(() => ViewsTest.simEvents("google", account).some(e => e.summary === "Pairing with Sam" && !e.deleted), 20000,
                      "the event is on the calendar")

            // Handled quietly lists it with Undo, which takes the event back off the calendar.
            testShell.panelTab = ShellState.Done
            let row = null
            tryVerify(() => (row = doneRow("a-sample-create-event")) !== null, 10000)
            const undo = findChild(row, "doneWord:Undo")
            verify(undo && undo.visible)
            tryVerify(() => find(column, "doneList") !== null && find(column, "doneList").opacity === 1, 3000)
            mouseClick(undo)
            tryVerify(() => status("sample-create-event") === "undone", 20000)
            tryVerify(() => !ViewsTest.simEvents("google", account).some(e => e.summary === "Pairing with Sam" && !e.deleted), 20000,
                      "the event is gone again")
        }

        function test_2_anotherTimeMovesTheGhost() {
            const id = "sample-hold-fix"
            const start = new Date(assistant.actionValue(id).payload.start)
            const day = createTemporaryObject(dayOf, test, { day: start })
            tryVerify(() => day.ghosts.some(g => g.key === id), 5000)
            const before = day.ghosts.find(g => g.key === id).frame.y

            // The item's time line offers another time for its work hold.
            const item = waitCard("t-sample-linear-150")
            const line = item.model.contextLines.find(l => l.anotherTime)
            verify(line, JSON.stringify(item.model.contextLines))
            const button = findChild(item, "anotherTime")
            verify(button && button.visible)
            mouseClick(button)
            const later = () => new Date(assistant.actionValue(id).payload.start).getTime() > start.getTime()
            for (let waited = 0; waited < 20000 && !later(); waited += 50) wait(50)
            verify(later(), "the assistant found a later time: " + JSON.stringify(ViewsTest.requestsTo("POST", "/another-time"))
                   + JSON.stringify(assistant.actionValue(id)))
            tryVerify(() => !button.busy, 10000)
            const moved = new Date(assistant.actionValue(id).payload.start)
            if (moved.toDateString() === start.toDateString())
                tryVerify(() => day.ghosts.find(g => g.key === id).frame.y > before, 20000, "the ghost moved down")
            else
                tryVerify(() => !day.ghosts.some(g => g.key === id), 20000, "the ghost left for its new day")
            compare(status(id), "proposed")
        }

        function test_3_theBlockGoesOnThePickedCalendar() {
            connectGoogle()
            const key = "t-sample-linear-150"
            const hold = waitCard(key)
            // With two calendars to take the block, the card names the one it goes on and lets the user pick.
            tryVerify(() => card(key).model.pickAction !== undefined, 10000, "the card offers a calendar pick")
            let pick = null
            tryVerify(() => (pick = findChild(card(key), "calendarPick")) !== null, 5000)
            const calendars = [].concat(...pick.model.sections.map(s => s.calendars))
            verify(calendars.length >= 2)
            const other = calendars.find(c => !c.chosen)
            pick.model.pick(other.key)
            tryVerify(() => [].concat(...pick.model.sections.map(s => s.calendars)).find(c => c.key === other.key).chosen,
                      5000, "the pick shows the calendar chosen")
            // One account: the button needs no account's name.
            compare(card(key).model.buttons[1].label, "Accept & block")
            compare(card(key).model.buttons[0].label, "Hold time")

            // Accepted with its block: the stand-in hears it, the block lands on the picked
            // calendar, and the calendar shows the hold's task at its time, holding that block.
            const id = "sample-hold-fix"
            const start = new Date(assistant.actionValue(id).payload.start)
            const title = "Calendar sync drops moved occurrences"
            mouseClick(findChild(card(key), "cardButton:Accept & block"))
            tryVerify(() => status(id) === "accepted", 20000, status(id)
                      + JSON.stringify(ViewsTest.requestsTo("POST", "").concat(ViewsTest.requestsTo("PATCH", "")).map(r => r.method + " " + r.path.slice(-40)).slice(-7))
                      + JSON.stringify(assistant.performing) + ViewsTest.debugLog().slice(-6).join("\n"))
            tryVerify(() => ViewsTest.requestsTo("PATCH", "/v1/assistant/actions/" + id)
                                .some(r => JSON.parse(r.body).status === "accepted"), 20000, "the stand-in hears the accept")
            const blocks = () => ViewsTest.simEvents("google", account).filter(e => e.summary === title && !e.deleted)
            tryVerify(() => blocks().length === 1, 30000, "the block is written: " + JSON.stringify(Store.lastError))
            compare(blocks()[0].calendarId, other.id)
            const task = () => Store.taskStore.scheduledTasksOn(start).find(t => t.title === title)
            tryVerify(() => task() !== undefined && task().blockEventId === blocks()[0].id, 20000,
                      "the task holds the block: " + JSON.stringify(task()))
            compare(task().blockCalendarKey, other.key)
            compare(new Date(task().scheduledStart).getTime(), start.getTime())
            tryVerify(() => card(key) === null, 10000, "the card leaves once it went through")
        }

        function test_4_bothReads() {
            waitCard("t-sample-slack-icons")
            const group = find(liveList(), "group:source:slack")
            const peek = findChild(group, "stackPeek")
            if (peek && peek.visible) mouseClick(peek)
            let icons = null
            tryVerify(() => (icons = card("t-sample-slack-icons")) !== null, 5000)

            icons.toggleRead(CardReads.Summary)
            let text = null
            tryVerify(() => (text = findChild(icons, "readSummaryText")) !== null && text.visible, 20000)
            tryVerify(() => text.text.indexOf("12 px icon set") >= 0, 20000, text.text)

            icons.toggleRead(CardReads.Full)
            let thread = null
            tryVerify(() => (thread = findChild(icons, "readThread")) !== null && thread.visible, 20000)
            tryVerify(() => { const t = assistant.reads.cardThread("sample-slack-icons")
                              return t && t.state === "loaded" && t.thread.messages.length === 2 }, 20000,
                      "the whole thread is read: " + JSON.stringify(assistant.reads.cardThread("sample-slack-icons")))
            icons.toggleRead(CardReads.Full)
            compare(icons.reading, CardReads.None)
        }

        function test_5_aFailedStepIsRetried() {
            const id = "sample-broken-schedule"
            verify(ViewsTest.seedAssistantActions(email, Store.today, [{
                id: id, kind: "schedule_task", scope: "own", status: "proposed",
                summary: "Schedule a task that is not there",
                payload: { taskId: "0BADF00D-0000-0000-0000-000000000000",
                           start: new Date(Store.today.getTime() + 86400000 + 14 * 3600000).toISOString(),
                           durationMinutes: 30 } }]))
            assistant.refreshNow()
            const broken = waitCard("p-" + id, 20000)
            broken.model.press(0)
            tryVerify(() => status(id) === "failed", 20000)
            // The card stays, its buttons usable again, offering Retry.
            tryVerify(() => !broken.model.accepting, 10000)
            compare(broken.model.buttons[0].label, "Retry")

            testShell.panelTab = ShellState.Done
            let row = null
            tryVerify(() => (row = doneRow("a-" + id)) !== null, 10000)
            const retry = findChild(row, "doneWord:Retry")
            verify(retry && retry.visible)
            tryVerify(() => find(column, "doneList") !== null && find(column, "doneList").opacity === 1, 3000)
            const tries = ViewsTest.requestsTo("POST", "/" + id + "/claim").length
            // Whatever a read of the day brought meanwhile, the step is still the failed one.
            compare(status(id), "failed")
            verify(retry.enabled && retry.width > 0)
            mouseClick(retry)
            tryVerify(() => ViewsTest.requestsTo("POST", "/" + id + "/claim").length > tries, 20000,
                      "Retry carries the step out again")
            tryVerify(() => status(id) === "failed", 20000)
        }

        // A proposal on the grid that invites says whom, on its button and in its
        // details, whatever the server's summary says; the tap invites exactly them.
        function test_6_aGhostThatInvitesSaysWhom() {
            connectGoogle()
            const id = "sample-ghost-invite"
            const start = new Date(Store.today.getTime() + 86400000 + 15 * 3600000)
            const guests = ["lee@outside.example", "sam@example.com"]
            verify(ViewsTest.seedAssistantActions(email, Store.today, [{
                id: id, kind: "create_event", scope: "shared", status: "proposed",
                summary: "Meet at 15:00", detail: "Just you",
                payload: { title: "Ghost sync", start: start.toISOString(), durationMinutes: 30,
                           attendees: ["sam@example.com", "lee@outside.example"] } }]))
            assistant.refreshNow()
            tryVerify(() => status(id) === "proposed", 20000)
            const day = createTemporaryObject(dayOf, test, { day: start })
            tryVerify(() => day.ghosts.some(g => g.key === id), 10000)
            const ghost = createTemporaryObject(ghostOf, test, { ghostItem: day.ghosts.find(g => g.key === id) })
            ghost.hover = true
            let accept = null
            tryVerify(() => (accept = find(ghost, "ghostAccept")) !== null && accept.visible, 5000)
            compare(accept.text, "Add & invite sam@example.com and lee@outside.example")

            ghost.showingDetails = true
            let details = null
            tryVerify(() => (details = findText(test.Window.contentItem,
                                                t => t.startsWith("Adds \u201cGhost sync\u201d"))) !== null, 5000)
            verify(details.text.endsWith(" and invites sam@example.com and lee@outside.example"), details.text)
            verify(!findText(details.parent, t => t === "Just you"), "the server's detail is shown")
            ghost.showingDetails = false

            const made = () => ViewsTest.simEvents("google", account).filter(e => e.summary === "Ghost sync" && !e.deleted)
            compare(made().length, 0)
            tryVerify(() => (accept = find(ghost, "ghostAccept")) !== null && accept.visible, 5000)
            mouseClick(accept)
            tryVerify(() => status(id) === "accepted", 20000, JSON.stringify(assistant.actionValue(id)))
            tryVerify(() => made().length === 1, 20000, "the event is on the calendar")
            compare(made()[0].attendees.map(a => a.email ?? a).filter(a => a !== account).sort(), guests)
        }
    }
}
