import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The General page's "Refresh now" against the stand-in: the button reads
// "Refreshing", busy and disabled, while the store's refresh runs, and the
// row's last refresh moves on when it ends.
Item {
    id: test
    width: 920
    height: 900

    TestCase {
        name: "SettingsRefresh"
        when: windowShown

        Component {
            id: pageComponent
            GeneralSettings { width: 720 }
        }

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            verify(ViewsTest.resetServer())
            verify(ViewsTest.createUser("refresh@example.com", "a password long enough"))
            ViewsTest.signIn("refresh@example.com", "a password long enough")
            tryCompare(Store, "isSignedIn", true, 20000)
            tryCompare(Store, "isRefreshing", false, 20000)
        }

        function test_refreshNow() {
            const page = createTemporaryObject(pageComponent, test)
            verify(page)
            const button = findChild(page, "refreshNow")
            const row = findChild(page, "refreshNowRow")
            verify(button && row)
            compare(button.text, "Refresh")
            const before = Store.lastRefresh
            const detailBefore = row.detail

            // What the button said at the moments the refresh started and ended.
            const seen = []
            const watch = () => seen.push({ refreshing: Store.isRefreshing, text: button.text, enabled: button.enabled,
                                            busy: button.busy })
            Store.isRefreshingChanged.connect(watch)
            mouseClick(button)
            tryVerify(() => seen.length >= 2, 20000)
            Store.isRefreshingChanged.disconnect(watch)

            compare(seen[0].refreshing, true)
            compare(seen[0].text, "Refreshing")
            compare(seen[0].busy, true)
            compare(seen[0].enabled, false)
            compare(seen[1].refreshing, false)
            compare(seen[1].text, "Refresh")
            verify(Store.lastRefresh !== undefined)
            verify(before === undefined || Store.lastRefresh > before)
            verify(row.detail.startsWith("Last refreshed "))
            if (before === undefined) verify(row.detail !== detailBefore)
        }
    }
}
