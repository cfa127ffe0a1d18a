import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Where the keyboard goes after a calendar is connected from the sidebar's
// "Connect a calendar" row against the stand-in: the row lets go of it when the
// connect ends, and a click on a card in the grid brings it to the calendar,
// so a later Return starts no second connect.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "MainWindowFocus"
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
                objectName: "calendarPage"
                gridComponent: Component { CalendarGridBody {} }
                dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
            }
        }

        property var root: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" } } }))
            ViewsTest.setFollowConsent(false)
            verify(ViewsTest.createUser("owner@example.com", "a password long enough"))
            ViewsTest.signIn("owner@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            UserDefaults.setValue("v8.railOpen", true)
            UserDefaults.setValue("shell.sidebar.calendarsCollapsed", false)
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            tryCompare(find("calendarsArea"), "opacity", 1)
            // The shell's row places the page beside the rail on its next polish.
            tryVerify(() => find("mainColumn").mapToItem(test, 0, 0).x >= 196, 5000, "the page sits right of the rail")
        }

        function cleanupTestCase() {
            if (root) root.destroy()
        }

        function find(name) { return findChild(root, name) }

        function eventTitled(title) {
            for (let d = -7; d <= 14; ++d) {
                const day = new Date(Store.today.getTime() + d * 86400000)
                const found = Store.events.eventsOn(day).find(e => e.title === title)
                if (found !== undefined) return found
            }
            return undefined
        }

        // Return (and Enter on the keypad) as the user presses it, wherever the focus is.
        function pressReturnStartsNoConnect(where) {
            const opened = ViewsTest.browserOpened()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter, Qt.KeypadModifier)
            // A connect raises these at once, before it waits for the browser.
            verify(!Store.isSigningIn, where + ": Return started a connect")
            verify(!find("connectWaiting").visible, where)
            compare(ViewsTest.browserOpened(), opened, where)
        }

        function test_returnAfterAConnectStartsNoOther() {
            const row = find("connectCalendar")
            tryCompare(row, "visible", true, 20000)
            const opened = ViewsTest.browserOpened()
            mouseClick(row)
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            tryCompare(find("connectWaiting"), "visible", true)

            ViewsTest.followOpened()
            tryVerify(() => find("calendarRow.Team") !== null, 30000, "the account's calendars are listed")
            tryCompare(find("connectWaiting"), "visible", false, 10000)
            tryCompare(Store, "isSigningIn", false, 10000)
            verify(!row.activeFocus, "the connect row let go of the keyboard")
            pressReturnStartsNoConnect("after the connect")

            // A click on a card takes the keyboard to the calendar.
            let critique
            tryVerify(() => (critique = eventTitled("Design critique")) !== undefined, 30000)
            Store.navigation.jump(critique.start)
            let card
            tryVerify(() => (card = find("card:e:" + critique.id)) !== null, 10000, "the event is in the grid")
            // A jump to another week slides the grid there: click the card once it rests on screen.
            let last = null
            const rests = (inside) => {
                const at = card.mapToItem(test, card.width / 2, card.height / 2)
                const still = last !== null && at.x === last.x && at.y === last.y
                last = at
                return still && at.x > 0 && at.x < test.width && (!inside || (at.y > 0 && at.y < test.height))
            }
            tryVerify(() => rests(false), 10000, "the week has slid into place")
            // Then scrolled to its hour: the grid opens at the clock's hour, which can lie far from it.
            Store.selection.revealDate = critique.start
            last = null
            tryVerify(() => rests(true), 10000, "the card rests inside the window")
            // The keyboard on the connect row, hidden now, as a click on it would leave it.
            row.forceActiveFocus(Qt.MouseFocusReason)
            mouseClick(card)
            verify(find("calendarPage").activeFocus, "the calendar has the keyboard")
            pressReturnStartsNoConnect("after a click on a card")
        }
    }
}
