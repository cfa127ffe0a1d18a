import QtQuick
import QtTest
import Plenwick.Core

// What every view relies on: the store, its parts and its records reach QML
// through the singleton Store, and the store's operations can be called.
TestCase {
    id: test
    name: "Store"

    // Bindings follow the store as it changes.
    readonly property int unread: Store.notices.unreadOtherNoticeCount

    function test_storeProperties() {
        compare(Store.isSignedIn, true)
        compare(Store.hasLoaded, false)
        compare(Store.syncStatus.kind, "idle")
        verify(Store.lastSyncAt === undefined)
    }

    function test_recordFields() {
        compare(Store.session.email, "ann@example.com")
        compare(Store.settings.hourHeight, 64)
        compare(Store.settings.appearance, "system")
        verify(Store.settings.taskBlockCalendarKey === undefined)
        const items = Store.notices.items
        compare(items.length, 2)
        compare(items[0].title, "Standup moved")
        compare(items[0].kind, "invite")
        verify(items[0].eventID === undefined)
    }

    function test_partAndOperations() {
        compare(test.unread, 1)
        const brief = Store.notices.items[1]
        Store.notices.setNotices([brief.id], true)
        compare(Store.notices.items[1].isRead, true)
        compare(test.unread, 0)

        Store.notices.showDigest("app.plenwick.mac.digest.morning")
        compare(Store.notices.reportToShow.kind, "morning")

        compare(Store.settings.didSkipCalendarConnect, false)
        Store.skipCalendarConnect()
        compare(Store.settings.didSkipCalendarConnect, true)
    }
}
