import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event composer in the main window against the stand-in, with a Google
// calendar account and its sample week: "More options" on a quick-create line
// hands it to the composer in the right-hand panel; the day picker, the start
// list and a preset set the time, typing "ma" finds Maya, and Create makes the
// event in the simulated Google calendar with her as guest. With Maya busy
// the composer says so and offers times that suit both, one of which moves
// the start. Text typed past what a field shows scrolls it to the caret.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "ComposerStandIn"
        when: windowShown

        readonly property string account: "ann@acme.example"
        readonly property string maya: "maya.chen@acme.example"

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
            Store.navigation.jump(Store.today)
        }

        function init() { NewIntent.clearDraft() }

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
            if (Store.selection.hasComposer) Store.selection.closeInspector()
            tryVerify(() => shown("newEventSheet") === null)
            if (Store.selection.slotPrompt !== undefined) Store.selection.slotPrompt = undefined
            Store.selection.eventPopover = undefined
            Store.selection.selectedEventID = undefined
            root.shell.dockTray = ShellState.NoTray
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

        // Anywhere in the window, popovers included.
        function shownAnywhere(name) {
            const found = shown(name)
            return found ? found : shownChild(root.Window.window.contentItem, name)
        }

        function typeLine(text) {
            for (let i = 0; i < text.length; ++i) keyClick(text[i])
        }

        // The composer in the panel, its arrival played, its title focused.
        function sheet() {
            tryVerify(() => shown("newEventSheet") !== null, 10000, "the composer is in the panel")
            const s = shown("newEventSheet")
            tryVerify(() => s.arrival > 0.99)
            tryVerify(() => s.titleField.activeFocus)
            return s
        }

        // The guests field's text box, with the keyboard.
        function focusGuests(s) {
            const input = shownChild(s, "guestsInput")
            mouseClick(input)
            tryVerify(() => input.activeFocus)
            return input
        }

        function test_1_moreOptionsThenCreateWithMaya() {
            AppEvents.post(AppEvents.openNewTray, "event")
            tryVerify(() => shown("quickCreateTitle") !== null && shown("quickCreateTitle").activeFocus)
            typeLine("Design sync")
            tryVerify(() => shown("quickCreateSecondary") !== null)
            // The card's height glides as its lines come; the footer is cut off until it has grown.
            tryVerify(() => {
                const card = shown("quickCreateCard"), more = shown("quickCreateSecondary")
                return card !== null && more !== null && more.mapToItem(card, 0, more.height).y <= card.height
            }, 10000, "the card shows its footer")
            mouseClick(shown("quickCreateSecondary"))
            tryCompare(Store.selection, "slotPrompt", undefined)
            const s = sheet()
            compare(s.model.title, "Design sync")

            // Tomorrow, from the day picker.
            mouseClick(shownChild(s, "whenChip-day"))
            const tomorrow = new Date(Store.today.getFullYear(), Store.today.getMonth(), Store.today.getDate() + 1)
            const cellName = "dayCell-" + tomorrow.getFullYear() + "-" + (tomorrow.getMonth() + 1) + "-" + tomorrow.getDate()
            tryVerify(() => shownAnywhere(cellName) !== null)
            mouseClick(shownAnywhere(cellName))
            tryCompare(s, "picking", "")
            compare(shownChild(s, "whenChip-day").contentItem.children[0].text, "Tomorrow")

            // 10:00 from the start list: the 41st quarter hour of the day.
            mouseClick(shownChild(s, "whenChip-start"))
            tryVerify(() => shownAnywhere("startList") !== null)
            const list = shownAnywhere("startList")
            list.view.positionViewAtIndex(40, ListView.Center)
            tryVerify(() => shownAnywhere("timeListRow-40") !== null)
            mouseClick(shownAnywhere("timeListRow-40"))
            tryCompare(s, "picking", "")
            compare(s.model.start.getHours(), 10)
            compare(s.model.start.getMinutes(), 0)
            compare(s.model.start.getDate(), tomorrow.getDate())

            mouseClick(shownChild(s, "preset-45"))
            compare(s.model.durationMinutes, 45)
            compare(s.model.endLabel, "10:45 am")

            // "ma" finds Maya among the people the account meets.
            focusGuests(s)
            typeLine("ma")
            tryVerify(() => shownChild(s, "suggestionRow-" + maya) !== null, 20000, "Maya is offered")
            while (s.guests.state.rows[s.guests.state.highlighted].email !== maya)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(() => shownChild(s, "guestChip-" + maya) !== null)
            compare(shownChild(s, "composerCreateLabel").text, "Create & Send")
            // Made alone on the grid, the line had no call; the guest's invitation gets one.
            compare(shownChild(s, "composerSummary").text, "45 min · 1 guest")
            mouseClick(shownChild(s, "composerMeet"))
            tryCompare(s.model, "addMeet", true)
            compare(shownChild(s, "composerSummary").text, "45 min · 1 guest · Meet")

            mouseClick(shownChild(s, "composerCreate"))
            tryVerify(() => !Store.selection.hasComposer, 30000, "the store took the event")
            const posts = ViewsTest.requestsTo("POST", "/events").filter(r => r.body.indexOf("Design sync") >= 0)
            compare(posts.length, 1)
            compare(posts[0].status, 200)
            const sent = JSON.parse(posts[0].body)
            verify(sent.attendees.some(a => a.email === maya), posts[0].body)
            verify(sent.conferenceData !== undefined, posts[0].body)
            const held = ViewsTest.simEvents("google", account).filter(e => e.summary === "Design sync")
            compare(held.length, 1)
            verify(JSON.stringify(held[0]).indexOf(maya) >= 0, JSON.stringify(held[0]))
            // Shown at once, and selected.
            tryVerify(() => Store.selection.selectedEventID !== undefined)
            const made = Store.events.eventsOn(tomorrow).filter(e => e.title === "Design sync")
            compare(made.length, 1)
            compare(made[0].start.getHours(), 10)
            compare((made[0].end - made[0].start) / 60000, 45)
        }

        function test_2_aBusyGuestBringsTimesThatSuitBoth() {
            // Thursday 7:00, before the sample week's meetings, with Maya busy then.
            const day = new Date(Store.today.getFullYear(), Store.today.getMonth(), Store.today.getDate() + 3)
            const start = new Date(day.getFullYear(), day.getMonth(), day.getDate(), 7, 0)
            verify(ViewsTest.setBusy(maya, new Date(start.getTime() - 3600000), new Date(start.getTime() + 3600000)))
            Store.events.composeEvent(start)
            const s = sheet()
            focusGuests(s)
            typeLine("maya")
            tryVerify(() => shownChild(s, "suggestionRow-" + maya) !== null, 20000, "Maya is offered")
            keyClick(Qt.Key_Return)
            tryVerify(() => shownChild(s, "guestChip-" + maya) !== null)
            tryCompare(shownChild(s, "availabilityText"), "text", "1 busy at this time", 20000)
            tryVerify(() => shownChild(s, "slotChip0") !== null, 20000, "times that suit both")
            const chip = shownChild(s, "slotChip0")
            waitForItemPolished(chip.parent)
            const offered = chip.modelData.date
            mouseClick(chip)
            tryVerify(() => s.model.start.getTime() === offered.getTime())
            compare(s.model.durationMinutes, 30)
            tryVerify(() => shownChild(s, "availabilityText") !== null
                      && shownChild(s, "availabilityText").text.indexOf("Everyone's available") === 0, 20000,
                      "Maya is free at the new time")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !Store.selection.hasComposer)
        }

        // The start and end lists with the keys: each opens on the marked row,
        // Up and Down move, Return picks, Escape closes; the keys go back to the chip.
        function test_4_theTimeListsWorkWithTheKeys() {
            const day = new Date(Store.today.getFullYear(), Store.today.getMonth(), Store.today.getDate() + 2)
            Store.events.composeEvent(new Date(day.getFullYear(), day.getMonth(), day.getDate(), 15, 0))
            const s = sheet()
            const startChip = shownChild(s, "whenChip-start")
            startChip.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(s, "picking", "start")
            tryVerify(() => shownAnywhere("startList") !== null)
            const starts = shownAnywhere("startList")
            tryVerify(() => starts.view.activeFocus, 5000, "the start list has the keys")
            const marked = s.model.startOptions().findIndex(o => o.marked)
            verify(marked >= 0)
            compare(starts.view.currentIndex, marked, "the marked row")
            compare(starts.view.currentItem.Accessible.role, Accessible.Button)
            compare(starts.view.currentItem.Accessible.name, "3:00 pm")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            tryCompare(s, "picking", "")
            compare(s.model.start.getHours(), 15)
            compare(s.model.start.getMinutes(), 15)
            tryVerify(() => startChip.activeFocus, 5000, "the keys are back on the start chip")

            const endChip = shownChild(s, "whenChip-end")
            endChip.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(s, "picking", "end")
            tryVerify(() => shownAnywhere("endList") !== null)
            const ends = shownAnywhere("endList")
            tryVerify(() => ends.view.activeFocus, 5000, "the end list has the keys")
            const minutes = s.model.durationMinutes
            compare(ends.view.currentIndex, minutes / 15 - 1, "the marked end")
            compare(ends.view.currentItem.Accessible.name, s.model.endLabel + ", " + ends.view.currentItem.modelData.note,
                    "its time, then its length")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Escape)
            tryCompare(s, "picking", "")
            compare(s.model.durationMinutes, minutes, "Escape picks nothing")
            tryVerify(() => endChip.activeFocus, 5000, "the keys are back on the end chip")
            verify(Store.selection.hasComposer, "Escape closed the list, not the composer")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !Store.selection.hasComposer)
        }

        // A day cell picks its own day, also one whose midnight the clocks skip
        // (the first such day ahead, in a zone that has one): a date made at
        // local midnight there falls on the day before.
        // Noon of the first day ahead whose midnight the clocks skip, or of tomorrow.
        function dayWithoutMidnight() {
            const today = Store.today
            for (let ahead = 1; ahead <= 366; ++ahead) {
                const midnight = new Date(today.getFullYear(), today.getMonth(), today.getDate() + ahead)
                if (midnight.getHours() !== 0)
                    return new Date(today.getFullYear(), today.getMonth(), today.getDate() + ahead, 12)
            }
            return new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1, 12)
        }

        function test_5_aDayWithoutMidnightIsPicked() {
            const day = dayWithoutMidnight()
            ViewsTest.setNow(new Date(day.getFullYear(), day.getMonth(), day.getDate() - 1, 10, 0))
            Store.events.composeEvent(new Date(day.getFullYear(), day.getMonth(), day.getDate() - 1, 15, 0))
            const s = sheet()
            mouseClick(shownChild(s, "whenChip-day"))
            const cellName = "dayCell-" + day.getFullYear() + "-" + (day.getMonth() + 1) + "-" + day.getDate()
            tryVerify(() => shownAnywhere(cellName) !== null, 5000, cellName)
            mouseClick(shownAnywhere(cellName))
            tryCompare(s, "picking", "")
            compare(s.model.start.getDate(), day.getDate())
            compare(s.model.start.getHours(), 15)
            ViewsTest.setNow(sampleMonday(10))
        }

        Component {
            id: cardField
            EventCardTimeField {
                label: "Starts"
                cardModel: EventCardModel {}
            }
        }

        // The same in an event's date field: its day cell hands on its own day.
        function test_6_anEventsDayFieldPicksADayWithoutMidnight() {
            const day = dayWithoutMidnight()
            const before = new Date(day.getFullYear(), day.getMonth(), day.getDate() - 1, 15, 0)
            const field = createTemporaryObject(cardField, test, { value: before })
            verify(field)
            const spy = createTemporaryObject(pickedSpy, test, { target: field })
            const chip = shownChild(field, "StartsDay")
            const picker = Array.from(chip.data).find(o => o.objectName === "dayPicker")
            mouseClick(chip)
            tryCompare(picker, "opened", true)
            const cells = []
            const collect = item => {
                if (item.model !== undefined && item.model !== null && item.model.day === day.getDate()
                        && item.model.month === day.getMonth())
                    cells.push(item)
                for (let i = 0; i < item.children.length; ++i) collect(item.children[i])
            }
            collect(picker.contentItem)
            verify(cells.length > 0, "the day is in the month")
            mouseClick(cells[0])
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0].getDate(), day.getDate())
        }
        Component {
            id: pickedSpy
            SignalSpy { signalName: "dayPicked" }
        }

        // The caret's box within what the field's scroller shows.
        function caretInSight(edit, scroll) {
            const r = edit.cursorRectangle
            return r.x >= scroll.contentX - 0.5 && r.x + r.width <= scroll.contentX + scroll.width + 0.5
                && r.y >= scroll.contentY - 0.5 && r.y + r.height <= scroll.contentY + scroll.height + 0.5
        }

        // Typed past their lines (or, on one line, their width), the title, the
        // location and the notes scroll to keep the caret in sight.
        function test_3_textPastItsLinesScrollsToTheCaret() {
            const day = new Date(Store.today.getFullYear(), Store.today.getMonth(), Store.today.getDate() + 2)
            Store.events.composeEvent(new Date(day.getFullYear(), day.getMonth(), day.getDate(), 15, 0))
            const s = sheet()

            const titleScroll = shownChild(s, "composerTitleScroll")
            verify(titleScroll !== null)
            typeLine("Quarterly planning for every team lead and the people who report to them ".repeat(3).trim())
            tryVerify(() => titleScroll.contentHeight > titleScroll.height + 1, 5000, "the title runs past three lines")
            tryVerify(() => titleScroll.contentY > 0 && caretInSight(s.titleField, titleScroll), 5000,
                      "the title's caret is in sight")

            const locationScroll = shownChild(s, "composerLocationScroll")
            verify(locationScroll !== null)
            const location = locationScroll.contentItem.children[0]
            location.forceActiveFocus()
            tryVerify(() => location.activeFocus)
            typeLine("Conference room on the fourth floor of the north building, past the kitchen")
            tryCompare(s.model, "location", "Conference room on the fourth floor of the north building, past the kitchen")
            tryVerify(() => locationScroll.contentX > 0 && caretInSight(location, locationScroll), 5000,
                      "the location's caret is in sight")

            const notesScroll = shownChild(s, "composerNotesScroll")
            verify(notesScroll !== null)
            const notes = notesScroll.contentItem.children[0]
            notes.forceActiveFocus()
            tryVerify(() => notes.activeFocus)
            for (let i = 1; i <= 12; ++i) {
                typeLine("Point " + i)
                if (i < 12) keyClick(Qt.Key_Return)
            }
            tryVerify(() => notes.lineCount === 12)
            tryVerify(() => notesScroll.contentY > 0 && caretInSight(notes, notesScroll), 5000,
                      "the notes' caret is in sight")

            keyClick(Qt.Key_Escape)
            tryVerify(() => !Store.selection.hasComposer)
        }
    }
}
