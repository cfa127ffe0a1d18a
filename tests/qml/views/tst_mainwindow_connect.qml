import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The main window signed in against the stand-in: a Google calendar account
// connected from the sidebar's add menu, through the consent page the program
// opens in the browser; its calendars listed, its week in the grid; one of its
// calendars hidden with its switch; and the account signed in again with the
// "Reconnect" chip once the stand-in says its grant lapsed; then an Outlook
// account beside it, each account under its own header.
Item {
    id: test
    width: 1400
    height: 880

    AtRest { id: atRest }

    TestCase {
        name: "MainWindowConnect"
        when: windowShown

        readonly property string account: "ann@acme.example"
        readonly property string outlook: "bo@contoso.example"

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

        property var root: null

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            // The consent page signs in as Ann; the test opens it as the user would.
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" },
                                                           microsoft: { email: outlook, name: "Bo Berg" } } }))
            ViewsTest.setFollowConsent(false)
            verify(ViewsTest.createUser("owner@example.com", "a password long enough"))
            ViewsTest.signIn("owner@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            UserDefaults.setValue("v8.railOpen", true)
            UserDefaults.setValue("shell.sidebar.calendarsCollapsed", false)
            // One window for the whole story: the tests follow one another.
            root = window.createObject(test)
            verify(root)
            tryVerify(() => root.showsShell)
            tryCompare(find("calendarsArea"), "opacity", 1)
            // The shell's row places the page beside the rail on its next polish;
            // until then the page lies over the rail and takes its clicks.
            tryVerify(() => find("mainColumn").mapToItem(test, 0, 0).x >= 196, 5000, "the page sits right of the rail")
        }

        function cleanupTestCase() {
            if (root) root.destroy()
        }

        function find(name) { return findChild(root, name) }

        // The first event of that title in the two weeks around today.
        function eventTitled(title) {
            for (let d = -7; d <= 14; ++d) {
                const day = new Date(Store.today.getTime() + d * 86400000)
                const found = Store.events.eventsOn(day).find(e => e.title === title)
                if (found !== undefined) return found
            }
            return undefined
        }

        function cardOf(event) { return find("card:e:" + event.id) }

        function test_1_connectFromTheAddMenu() {
            const row = find("connectCalendar")
            tryCompare(row, "visible", true, 20000)
            const opened = ViewsTest.browserOpened()

            const add = find("addCalendarAccount")
            // The menu is built the first time it opens.
            compare(find("addCalendarMenu"), null)
            mouseClick(add)
            const menu = find("addCalendarMenu")
            verify(menu)
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(0).text, "Google Calendar")
            tryVerify(atRest.of(menu.itemAt(0), () => menu.opacity), 10000, "the menu comes to rest")
            mouseClick(menu.itemAt(0))

            // The consent page is in the browser; the sidebar waits for it.
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            const waiting = find("connectWaiting")
            tryCompare(waiting, "visible", true)
            compare(find("calendarsList").model.waitingText, "Waiting for Google\u2026")
            verify(!find("addCalendarAccount").enabled)
            verify(!row.visible)

            ViewsTest.followOpened()
            // One account: no header, its two calendars listed.
            tryVerify(() => find("calendarRow.Team") !== null, 30000, "the account's calendars are listed")
            verify(find("calendarRow." + account))
            // The group opens to show both rows.
            const rows = find("calendarRows")
            tryVerify(() => rows.height > 0 && rows.height === rows.contentHeight, 5000)
            tryCompare(find("calendarRow.Team"), "opacity", 1)
            tryCompare(waiting, "visible", false, 10000)
            verify(find("addCalendarAccount").enabled)
            verify(!row.visible)
            compare(find("accountHeader").visible, false)
            compare(find("connectFailure").visible, false)
        }

        function test_2_theWeekShowsTheAccountsEvents() {
            let critique
            tryVerify(() => (critique = eventTitled("Design critique")) !== undefined, 30000)
            const oneOnOne = eventTitled("1:1 with Omar")
            verify(oneOnOne)
            Store.navigation.jump(critique.start)
            compare(Store.navigation.calendarMode, CalendarModes.Week)
            tryVerify(() => cardOf(critique) !== null, 10000, "the Team calendar's event is in the grid")
            verify(cardOf(oneOnOne), "the primary calendar's event is in the grid")

            // The switch hides the Team calendar everywhere, and brings it back.
            const team = find("calendarRow.Team")
            const key = team.calendar.key
            compare(key, critique.id.split("|").slice(0, 2).join("|"), "the event belongs to the Team calendar")
            mouseClick(team)
            verify(Store.settings.disabledCalendarKeys.includes(key))
            tryVerify(() => cardOf(critique) === null, 10000, "the hidden calendar's event left the grid")
            verify(cardOf(oneOnOne), "the other calendar's event stays")
            verify(!team.calendar.shown)

            mouseClick(team)
            verify(!Store.settings.disabledCalendarKeys.includes(key))
            tryVerify(() => cardOf(critique) !== null, 10000)
        }

        function test_3_reconnectWhenTheGrantLapsed() {
            verify(ViewsTest.setConnectionStatus("google", account, "needs_reauth"))
            // A refresh reads the server's connection list.
            mouseClick(find("refreshCalendars"))
            tryVerify(() => { const c = find("reconnectChip"); return c !== null && c.visible }, 20000,
                      "the account asks to be signed in again")
            const header = find("accountHeader")
            verify(header.visible, "one account with a reconnect need shows its header")
            // Its calendars stay listed.
            verify(find("calendarRow.Team").visible)

            const opened = ViewsTest.browserOpened()
            const chip = find("reconnectChip")
            tryCompare(chip, "enabled", true, 20000)
            // The group lays its rows out below the grown header on its next polish;
            // until then they lie over the chip and take its click.
            const rows = findChild(header.parent, "calendarRows")
            tryVerify(() => rows.y >= header.y + header.height, 5000, "the rows sit below the header")
            mouseClick(chip)
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            tryCompare(find("connectWaiting"), "visible", true)
            verify(!chip.enabled, "no second sign-in while one runs")

            ViewsTest.followOpened()
            tryCompare(chip, "visible", false, 30000)
            tryCompare(header, "visible", false)
            tryCompare(find("connectWaiting"), "visible", false, 10000)
            compare(find("connectFailure").visible, false)
        }

        function test_4_aSecondAccountFromOutlook() {
            const opened = ViewsTest.browserOpened()
            mouseClick(find("addCalendarAccount"))
            const menu = find("addCalendarMenu")
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(1).text, "Outlook")
            tryVerify(atRest.of(menu.itemAt(1), () => menu.opacity), 10000, "the menu comes to rest")
            mouseClick(menu.itemAt(1))
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            compare(find("calendarsList").model.waitingText, "Waiting for Microsoft\u2026")

            ViewsTest.followOpened()
            tryVerify(() => find("calendarRow.Calendar") !== null, 30000, "the Outlook calendar is listed")
            tryCompare(find("connectWaiting"), "visible", false, 10000)
            // Two accounts: each under its header, the Google one's calendars still listed.
            const headers = []
            const walk = item => {
                if (item.objectName === "accountHeader" && item.visible) headers.push(item)
                for (let i = 0; i < item.children.length; ++i) walk(item.children[i])
            }
            tryVerify(() => { headers.length = 0; walk(find("calendarsList")); return headers.length === 2 }, 5000)
            verify(find("calendarRow.Team").visible)
            compare(find("connectFailure").visible, false)
        }
    }
}
