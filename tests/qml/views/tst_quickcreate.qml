import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The quick-create card in the main window against the stand-in, with a Google
// calendar account and its sample week: New (the command behind Ctrl+N) on the
// week opens the card on the grid; a typed line moves the slot, finds Maya in
// the account's directory and names the place; Return creates the event in the
// simulated Google calendar with her as guest and a video call, on the grid at
// once. With Maya busy the card says so and offers three free times, one of
// which moves the slot; "t" makes a task that lands on the calendar; in month
// mode the card docks in the New tray, and a line closed with Escape comes back.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "QuickCreateStandIn"
        when: windowShown

        readonly property string account: "ann@acme.example"
        readonly property string maya: "maya.chen@acme.example"

        Component {
            id: window
            MainWindow {
                width: test.width
                height: test.height
                pages: ({ calendar: calendarPage })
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
            // Monday 10:00 of the stand-in's sample week (this working week, or the
            // next at a weekend): "Fri 1pm" is then ahead on the week shown.
            ViewsTest.setNow(sampleMonday(10))
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            calendars.connectGoogle()
            // Its sample week, with Maya at the stand-up.
            tryVerify(() => weekHasEvents(), 30000, "the account's week is in the store")
            Store.navigation.setMode(CalendarModes.Week)
            Store.navigation.jump(Store.today)
        }

        // A card of an earlier test parks its line as it goes: each test starts without one.
        function init() { NewIntent.clearDraft() }

        function cleanupTestCase() {
            if (root) root.destroy()
        }

        function cleanup() {
            const open = shown("quickCreateCard")
            if (open) open.close()
            tryVerify(() => shown("quickCreateCard") === null)
            if (Store.selection.slotPrompt !== undefined) Store.selection.slotPrompt = undefined
            // A created event's details open beside it; Escape would close them before a card.
            Store.selection.eventPopover = undefined
            Store.selection.selectedEventID = undefined
            root.shell.dockTray = ShellState.NoTray
            Store.navigation.setMode(CalendarModes.Week)
            NewIntent.clearDraft()
            // As the test session has it.
            ViewsTest.setReduceMotion(true)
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

        function shownChild(item, name) {
            if (item.objectName === name && item.visible && item.width > 0) return item
            const children = item.children
            for (let i = 0; children && i < children.length; ++i) {
                const found = shownChild(children[i], name)
                if (found) return found
            }
            return null
        }

        function shown(name) { return shownChild(root, name) }

        function typeLine(text) {
            for (let i = 0; i < text.length; ++i) keyClick(text[i])
        }

        // New on the week, as Ctrl+N's command asks it: the card on the grid, its line focused.
        function openCard() {
            AppEvents.post(AppEvents.openNewTray, "event")
            tryVerify(() => Store.selection.slotPrompt !== undefined)
            tryVerify(() => shown("quickCreateTitle") !== null)
            tryVerify(() => shown("quickCreateTitle").activeFocus)
            return shown("quickCreateCard")
        }

        function eventsTitled(title, near) {
            return Store.events.eventsOn(near).filter(e => e.title === title)
        }

        function test_1_lineMovesTheSlotAndReturnCreatesTheEvent() {
            const card = openCard()
            verify(!Store.selection.slotPrompt.docked)
            typeLine("Lunch with Maya Fri 1pm at Corner Cafe")
            tryVerify(() => Store.selection.slotPrompt.start.getDay() === 5)
            const moved = Store.selection.slotPrompt.start
            compare(moved.getHours(), 13)
            compare(moved.getMinutes(), 0)
            // Maya comes from the account's directory once it is read.
            tryVerify(() => card.state.guests.some(g => g.email === maya), 20000, "Maya is a guest")
            const hint = shown("quickCreateHintText")
            tryVerify(() => hint.text.indexOf("Maya Chen") >= 0, 10000, hint.text)
            verify(hint.text.indexOf("Moved to") === 0, hint.text)
            verify(hint.text.indexOf("at Corner Cafe") > 0, hint.text)

            keyClick(Qt.Key_Return)
            tryCompare(Store.selection, "slotPrompt", undefined, 30000)
            // The stand-in was asked to create it with Maya and a video call, and said yes.
            const posts = ViewsTest.requestsTo("POST", "/events").filter(r => r.body.indexOf("Corner Cafe") >= 0)
            compare(posts.length, 1)
            compare(posts[0].status, 200)
            const sent = JSON.parse(posts[0].body)
            compare(sent.location, "Corner Cafe")
            verify(sent.attendees.some(a => a.email === maya), posts[0].body)
            verify(sent.conferenceData !== undefined, posts[0].body)
            // On the grid at once, with the link the stand-in gave it.
            const made = eventsTitled(sent.summary, moved)
            compare(made.length, 1)
            verify(made[0].meetingURL !== undefined && String(made[0].meetingURL).indexOf("meet.") > 0,
                   String(made[0].meetingURL))
            Store.navigation.jump(made[0].start)
            tryVerify(() => findChild(root, "card:e:" + made[0].id) !== null, 10000, "the event is on the grid")
        }

        function test_2_aBusyGuestBringsFreeTimes() {
            Store.navigation.jump(Store.today)
            const card = openCard()
            // Early on Thursday, before the sample week's meetings.
            const day = new Date(Store.today.getFullYear(), Store.today.getMonth(), Store.today.getDate() + 3)
            card.state.moveSlot(new Date(day.getFullYear(), day.getMonth(), day.getDate(), 7, 0))
            const start = Store.selection.slotPrompt.start
            compare(start.getHours(), 7)
            verify(ViewsTest.setBusy(maya, new Date(start.getTime() - 3600000), new Date(start.getTime() + 3600000)))
            // The card follows its slot to Thursday: type once it rests there with its line focused.
            tryVerify(() => shown("quickCreateTitle") !== null && shown("quickCreateTitle").activeFocus, 10000,
                      "the line has the keyboard after the move")
            typeLine("Sync with Maya")
            tryCompare(shown("quickCreateTitle"), "text", "Sync with Maya", 10000)
            tryVerify(() => card.state.guests.some(g => g.email === maya), 20000, "Maya is a guest")
            tryVerify(() => shown("quickCreateConflict") !== null, 20000, "the conflict line shows")
            tryVerify(() => card.state.conflictSentence === "Maya Chen is busy", 20000, card.state.conflictSentence)
            tryVerify(() => shown("freeChip2") !== null, 20000, "three free times")
            verify(shown("freeChip0") !== null && shown("freeChip1") !== null)
            compare(shown("freeChip3"), null)
            // The chips are made before their row places them: click once they are in place.
            const chip = shown("freeChip0")
            waitForItemPolished(chip.parent)
            tryVerify(() => !card.gliding)
            const first = chip.modelData
            compare(first.getTime(), card.state.freeTimes[0].getTime())
            mouseClick(chip)
            tryVerify(() => Store.selection.slotPrompt.start.getTime() === first.getTime())
            tryVerify(() => card.state.conflictSentence === "", 20000, "Maya is free at the new time")
            keyClick(Qt.Key_Escape)
            tryCompare(Store.selection, "slotPrompt", undefined)
        }

        function test_3_aTaskOnTheCalendar() {
            Store.navigation.jump(Store.today)
            const card = openCard()
            const start = Store.selection.slotPrompt.start
            // A click on the card's head leaves the line: "t" there makes a task.
            mouseClick(card, card.width - 120, 20)
            tryVerify(() => !shown("quickCreateTitle").activeFocus)
            keyClick("t")
            compare(card.state.isTask, true)
            compare(card.state.title, "")
            mouseClick(shown("quickCreateTitle"))
            tryVerify(() => shown("quickCreateTitle").activeFocus)
            typeLine("Write report")
            keyClick(Qt.Key_Return)
            tryCompare(Store.selection, "slotPrompt", undefined, 20000)
            const made = Store.taskStore.scheduledTasksOn(start).find(t => t.title === "Write report")
            verify(made !== undefined)
            compare(made.scheduledStart.getTime(), start.getTime())
        }

        // Ctrl+Z right after Return, while the card still shrinks away, is the
        // undo of what it made, not an edit of its line.
        function test_6_undoWhileTheCardCloses() {
            // With motion, so that the card takes its time to go.
            ViewsTest.setReduceMotion(false)
            Store.navigation.jump(Store.today)
            const card = openCard()
            const start = Store.selection.slotPrompt.start
            mouseClick(card, card.width - 120, 20)
            tryVerify(() => !shown("quickCreateTitle").activeFocus)
            keyClick("t")
            compare(card.state.isTask, true)
            mouseClick(shown("quickCreateTitle"))
            tryVerify(() => shown("quickCreateTitle").activeFocus)
            typeLine("Draft the memo")
            keyClick(Qt.Key_Return)
            const closing = shown("quickCreateCard")
            verify(closing !== null && closing.collapsing, "the card shrinks away before it closes")
            verify(Store.taskStore.scheduledTasksOn(start).some(t => t.title === "Draft the memo"))
            keySequence("Ctrl+Z")
            tryCompare(Store.selection, "slotPrompt", undefined, 20000)
            tryVerify(() => !Store.taskStore.scheduledTasksOn(start).some(t => t.title === "Draft the memo"), 10000,
                      "the undo took the task back")
        }

        // The card's text fields that hold the keys, as `closing` shows them.
        function textFields(item, out) {
            if (item.readOnly !== undefined && item.cursorPosition !== undefined) out.push(item)
            const children = item.children
            for (let i = 0; children && i < children.length; ++i) textFields(children[i], out)
            return out
        }

        // Create clicked while the notes hold the keys: Ctrl+Z as the card shrinks
        // away undoes the task, and edits none of its fields.
        function test_7_undoFromTheNotesWhileTheCardCloses() {
            ViewsTest.setReduceMotion(false)
            Store.navigation.jump(Store.today)
            const card = openCard()
            const start = Store.selection.slotPrompt.start
            mouseClick(card, card.width - 120, 20)
            tryVerify(() => !shown("quickCreateTitle").activeFocus)
            keyClick("t")
            compare(card.state.isTask, true)
            mouseClick(shown("quickCreateTitle"))
            tryVerify(() => shown("quickCreateTitle").activeFocus)
            typeLine("Call the printer")
            const notes = shown("quickCreateNotes")
            mouseClick(notes)
            tryVerify(() => notes.activeFocus)
            typeLine("Ask for a quote")
            mouseClick(shown("quickCreatePrimary"))
            const closing = shown("quickCreateCard")
            verify(closing !== null && closing.collapsing, "the card shrinks away before it closes")
            verify(notes.activeFocus, "the notes keep the keys as the card goes")
            for (const field of textFields(closing, []))
                verify(field.readOnly, "a closing card's field takes no edit: " + field.objectName)
            verify(Store.taskStore.scheduledTasksOn(start).some(t => t.title === "Call the printer"))
            keySequence("Ctrl+Z")
            compare(notes.text, "Ask for a quote", "the notes were not edited")
            tryCompare(Store.selection, "slotPrompt", undefined, 20000)
            tryVerify(() => !Store.taskStore.scheduledTasksOn(start).some(t => t.title === "Call the printer"), 10000,
                      "the undo took the task back")
        }

        // An event made while the people field holds the keys: as the card starts to
        // shrink away, none of its fields takes an edit, so Ctrl+Z goes to the undo.
        function test_8_anEventsFieldsTakeNoEditsAsItsCardCloses() {
            ViewsTest.setReduceMotion(false)
            Store.navigation.jump(Store.today)
            const card = openCard()
            typeLine("Review the budget")
            const people = shown("quickCreatePeople")
            mouseClick(people)
            tryVerify(() => people.activeFocus)
            // Read at the moment the card starts to go, which a made event reaches
            // only once the stand-in has answered.
            let seen = null
            const look = () => {
                if (!card.collapsing || seen !== null) return
                const fields = textFields(card, [])
                seen = { focused: people.activeFocus, count: fields.length,
                         editable: fields.filter(f => !f.readOnly).map(f => f.objectName) }
            }
            card.collapsingChanged.connect(look)
            mouseClick(shown("quickCreatePrimary"))
            tryVerify(() => seen !== null, 30000, "the card was made and closes")
            card.collapsingChanged.disconnect(look)
            verify(seen.focused, "the people field held the keys as the card went")
            verify(seen.count >= 3, "title, people and notes: " + seen.count)
            compare(seen.editable, [])
            tryCompare(Store.selection, "slotPrompt", undefined, 20000)
        }

        // A line wider than the field follows the caret while typed, and shows its start once left.
        function test_5_aLongLineShowsItsStartWhenLeft() {
            Store.navigation.jump(Store.today)
            const card = openCard()
            const title = shown("quickCreateTitle")
            typeLine("Quarterly planning review with the whole design and research group")
            tryVerify(() => title.positionToRectangle(0).x < 0, 5000, "the start scrolled away")
            const caret = title.cursorRectangle
            verify(caret.x >= 0 && caret.x + caret.width <= title.width, JSON.stringify(caret))
            mouseClick(card, card.width - 120, 20)
            tryVerify(() => !title.activeFocus)
            tryVerify(() => title.positionToRectangle(0).x >= 0, 5000, "the start shows")
            // A click while the card still glides to its new height can miss the field.
            tryVerify(() => !card.gliding)
            tryVerify(() => {
                if (!title.activeFocus)
                    mouseClick(title)
                return title.activeFocus
            }, 5000, "the title takes the keys again")
            keyClick(Qt.Key_End)
            tryVerify(() => title.positionToRectangle(0).x < 0, 5000, "the caret is followed again")
        }

        // Escape cancels the card: New brings an empty one. A click on the page
        // closes the tray without cancelling, and the next card brings the line back.
        function test_4_monthModeDocksAndEscapeDropsTheLine() {
            Store.navigation.setMode(CalendarModes.Month)
            AppEvents.post(AppEvents.openNewTray, "event")
            compare(root.shell.dockTray, ShellState.New)
            tryVerify(() => Store.selection.slotPrompt !== undefined && Store.selection.slotPrompt.docked)
            const tray = () => shown("newTray")
            tryVerify(() => tray() !== null && shownChild(tray(), "quickCreateTitle") !== null)
            let title = shownChild(tray(), "quickCreateTitle")
            tryVerify(() => title.activeFocus)
            typeLine("Plan the offsite")
            keyClick(Qt.Key_Escape)
            tryCompare(root.shell, "dockTray", ShellState.NoTray)
            tryCompare(Store.selection, "slotPrompt", undefined)
            AppEvents.post(AppEvents.openNewTray, "event")
            tryVerify(() => tray() !== null && shownChild(tray(), "quickCreateTitle") !== null)
            title = shownChild(tray(), "quickCreateTitle")
            tryVerify(() => title.activeFocus)
            compare(title.text, "", "a cancelled line does not come back")
            typeLine("Plan the offsite")
            mouseClick(tray(), 10, 10)
            tryCompare(root.shell, "dockTray", ShellState.NoTray)
            tryCompare(Store.selection, "slotPrompt", undefined)
            AppEvents.post(AppEvents.openNewTray, "event")
            tryVerify(() => tray() !== null && shownChild(tray(), "quickCreateTitle") !== null)
            tryCompare(shownChild(tray(), "quickCreateTitle"), "text", "Plan the offsite")
        }
    }
}
