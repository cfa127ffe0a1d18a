import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event details against the stand-in, with a Google calendar account and
// its sample week: the invitation "Quarterly planning" opens beside its card
// with "Going?" and no answer chosen; Yes shows at once and reaches the
// simulated Google calendar, which then holds the user's "accepted".
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "EventDetailsStandIn"
        when: windowShown

        readonly property string account: "ann@acme.example"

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

        function findAll(item, check, out) {
            if (!item) return out
            if (check(item)) out.push(item)
            for (let i = 0; i < item.children.length; ++i) findAll(item.children[i], check, out)
            return out
        }
        function find(item, name) { return findAll(item, i => i.objectName === name, [])[0] ?? null }

        // Monday of the stand-in's sample week (this working week, or the next at a weekend).
        function sampleMonday(hour) {
            const real = new Date()
            const back = (real.getDay() + 6) % 7
            const ahead = real.getDay() === 0 || real.getDay() === 6 ? 7 : 0
            return new Date(real.getFullYear(), real.getMonth(), real.getDate() - back + ahead, hour, 0)
        }

        function planning() {
            for (let d = 0; d < 7; ++d) {
                const day = new Date(Store.today.getTime() + d * 86400000)
                const found = Store.events.eventsOn(day).find(e => e.title === "Quarterly planning")
                if (found) return found
            }
            return undefined
        }

        // The user's answer on the stand-in's copy of the event.
        function simulatedAnswer() {
            const event = ViewsTest.simEvents("google", account).find(e => e.summary === "Quarterly planning")
            if (!event) return "missing"
            const me = (event.attendees || []).find(a => (a.email || "").toLowerCase() === account)
            return me ? me.responseStatus : "not invited"
        }

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" } } }))
            verify(ViewsTest.createUser("details@example.com", "a password long enough"))
            ViewsTest.signIn("details@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            // Monday 9:00: Thursday's planning lies ahead on the week shown.
            ViewsTest.setNow(sampleMonday(9))
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            calendars.connectGoogle()
            tryVerify(() => planning() !== undefined, 30000, "the sample invitation is in the store")
            Store.navigation.setMode(CalendarModes.Week)
            Store.navigation.jump(Store.today)
        }

        function cleanupTestCase() {
            Store.selection.closeEventDetails()
            if (root) root.destroy()
        }

        function test_answeringTheSampleInvitation() {
            compare(simulatedAnswer(), "needsAction")
            const grid = findAll(root, i => i.scrollToHour !== undefined && i.dragLayer !== undefined, [])[0]
            verify(grid)
            grid.scrollToHour(9, false)
            const event = planning()
            let block = null
            tryVerify(() => (block = find(root, "card:e:" + event.id)) !== null, 10000, "its card is on the grid")
            waitForRendering(root)
            mouseClick(block, block.width / 2, block.height / 2)

            const host = find(root, "eventCardHost")
            tryVerify(() => host.current !== null && host.current.card.eventID === event.id, 5000)
            const card = host.current.card
            // Its foot lays out its row before the next frame: click what is drawn.
            waitForRendering(card)
            verify(find(card, "replyFoot").visible, "Going?")
            const control = find(card, "replyControl")
            compare(control.selection, null)
            // The room is no guest: two people are.
            compare(find(card, "guestCount").text, "4 guests")

            const yes = findAll(control, i => i.text === "Yes" && i.clicked !== undefined, [])[0]
            mouseClick(yes)
            // At once, before the calendar has answered.
            compare(control.selection, "accepted")
            tryVerify(() => simulatedAnswer() === "accepted", 20000, "the stand-in's event holds the answer")
            tryCompare(card.model, "replying", false, 20000)
            compare(control.selection, "accepted")
            verify(!Store.lastError, Store.lastError)
        }
    }
}
