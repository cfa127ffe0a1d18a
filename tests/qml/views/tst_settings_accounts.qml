import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Account and Calendars pages against the stand-in: "Sync now", a
// connect waiting in the browser cancelled with Escape, a Google account
// added from the add menu, and the account removed through the dialog.
Item {
    id: test
    width: 920
    height: 900

    AtRest { id: atRest }

    TestCase {
        name: "SettingsAccounts"
        when: windowShown

        readonly property string account: "ann@acme.example"

        Component {
            id: accountComponent
            AccountSettings { width: 720 }
        }
        Component {
            id: calendarsComponent
            CalendarsSettings { width: 720 }
        }

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.setKnobs({ consentIdentity: { google: { email: account, name: "Ann Lee" } } }))
            ViewsTest.setFollowConsent(false)
            verify(ViewsTest.createUser("owner@example.com", "a password long enough"))
            ViewsTest.signIn("owner@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isAuthenticating", false, 20000)
            tryVerify(() => Store.syncStatus.kind !== "syncing", 20000)
        }

        function test_1_syncNow() {
            const page = createTemporaryObject(accountComponent, test)
            compare(findChild(page, "sessionRow").detail, "owner@example.com")
            compare(findChild(page, "signedInWith").text, "Signed in with email")
            const button = findChild(page, "syncNow")
            const chip = findChild(page, "syncChip")
            compare(chip.text, "Up to date")
            const before = Store.lastSyncAt

            const seen = []
            const watch = () => seen.push({ kind: Store.syncStatus.kind, chip: chip.text, enabled: button.enabled })
            Store.syncStatusChanged.connect(watch)
            mouseClick(button)
            tryVerify(() => seen.length >= 2 && Store.syncStatus.kind === "idle", 20000)
            Store.syncStatusChanged.disconnect(watch)

            compare(seen[0].kind, "syncing")
            compare(seen[0].chip, "Syncing…")
            compare(seen[0].enabled, false)
            compare(chip.text, "Up to date")
            verify(button.enabled)
            verify(Store.lastSyncAt !== undefined)
            verify(before === undefined || Store.lastSyncAt >= before)
            // (The test store's sync stamps its own clock's time, not the store's.)
            verify(findChild(page, "syncRow").detail.startsWith("Synced "), findChild(page, "syncRow").detail)
        }

        function chooseGoogle(page) {
            const add = findChild(page, "addAccount")
            tryCompare(add, "enabled", true, 20000)
            mouseClick(add)
            const menu = findChild(page, "addMenu")
            tryCompare(menu, "opened", true)
            compare(menu.itemAt(0).text, "Google Calendar…")
            compare(menu.itemAt(1).text, "Outlook…")
            // The menu grows in: click its item once it stays where it is.
            const item = menu.itemAt(0)
            tryVerify(atRest.of(item, () => menu.opacity), 10000, "the menu comes to rest")
            mouseClick(item)
        }

        function test_2_escapeCancelsAWaitingConnect() {
            const page = createTemporaryObject(calendarsComponent, test)
            verify(findChild(page, "noCalendars").visible)
            const row = findChild(page, "addRow")
            compare(row.title, "Add an account")
            compare(row.detail, "Google or Outlook")
            const opened = ViewsTest.browserOpened()
            chooseGoogle(page)
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            tryCompare(row, "detail", "Waiting for Google in your browser…")
            const cancel = findChild(page, "cancelConnect")
            verify(cancel.visible && cancel.busy)
            fuzzyCompare(cancel.mapToItem(row, cancel.width, 0).x, row.width, 1, "the button sits at the row's end")
            verify(!findChild(page, "addAccount").visible)

            // Once the menu has gone: a popup on screen takes the key.
            tryCompare(findChild(page, "addMenu"), "visible", false)
            keyClick(Qt.Key_Escape)
            tryCompare(row, "detail", "Google or Outlook", 10000)
            verify(!cancel.visible)
            compare(page.model.accounts.count, 0)
            compare(findChild(page, "addError").visible, false, "a cancelled connect shows no error")
        }

        function test_3_addAndRemoveAnAccount() {
            const page = createTemporaryObject(calendarsComponent, test)
            const opened = ViewsTest.browserOpened()
            chooseGoogle(page)
            tryVerify(() => ViewsTest.browserOpened() === opened + 1, 10000, "the consent page is opened")
            ViewsTest.followOpened()

            let group = null
            tryVerify(() => (group = findChild(page, "account_" + account)) !== null, 30000, "the account's group shows")
            tryVerify(() => findChild(group, "calendar_Team") !== null, 30000, "its calendars are listed")
            compare(group.label, account + " · Google")
            tryCompare(findChild(page, "addRow"), "title", "Add another account")
            verify(!findChild(page, "noCalendars").visible)
            compare(findChild(page, "addGroup").label, "Accounts")

            // The Team calendar's switch hides it everywhere.
            const team = findChild(group, "calendar_Team")
            const key = team.calendar.key
            // The switch sits in a row laid out on polish: under load the first
            // click could land before it has its place.
            const toggle = findChild(team, "toggle")
            waitForItemPolished(toggle.parent)
            mouseClick(toggle)
            tryVerify(() => Store.settings.disabledCalendarKeys.includes(key))
            tryVerify(() => !findChild(group, "calendar_Team").calendar.shown)

            page.removing = account
            let prompt = null
            tryVerify(() => (prompt = findChild(page, "removePrompt")) !== null)
            tryCompare(prompt, "opened", true)
            compare(prompt.title, "Remove " + account + "?")
            compare(prompt.message,
                    "Its calendars and events go from Plenwick. Anything you scheduled stays in Google Calendar.")
            prompt.answer(prompt.answers[0])
            compare(page.removing, "")
            tryVerify(() => findChild(page, "removePrompt") === null, 5000, "the prompt goes at once")
            tryVerify(() => findChild(page, "account_" + account) === null, 20000, "the account's group goes")
            compare(page.model.accounts.count, 0)
            tryCompare(findChild(page, "addRow"), "title", "Add an account")
            verify(findChild(page, "noCalendars").visible)
        }
    }
}
