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
    readonly property date day: new Date(Date.UTC(2025, 0, 6, 12))

    DayEventsModel {
        id: dayModel
        source: Store.events
        day: test.day
    }

    // The day's titles as the day's model lists them; its rows follow the store.
    function titles() {
        const shown = []
        for (let i = 0; i < dayModel.count; ++i)
            shown.push(dayModel.get(i).title)
        return shown
    }
    function tryTitles(expected) {
        tryVerify(() => String(test.titles()) === String(expected), 5000, "the day lists " + expected)
        compare(test.titles(), expected)
    }

    TaskListModel {
        id: inbox
        source: Store.taskStore
        list: "inbox"
    }

    function test_storeProperties() {
        compare(Store.isSignedIn, true)
        compare(Store.hasLoaded, false)
        compare(Store.syncStatus.kind, "idle")
        verify(Store.lastSyncAt === undefined)
    }

    // What a RemoteImage of a guest's face is given.
    function test_guestPhoto() {
        compare(Store.avatars.photo("Maya.Chen@acme.example", "ann@example.com").toString(),
                "https://photos.example/maya.png")
    }

    function test_recordFields() {
        compare(Store.session.email, "ann@example.com")
        compare(Store.settings.hourHeight, 64)
        compare(Store.settings.appearance, Appearances.System)
        verify(Store.settings.taskBlockCalendarKey === undefined)
        const items = Store.notices.items
        compare(items.length, 2)
        compare(items[0].title, "Standup moved")
        compare(items[0].kind, "invite")
        verify(items[0].eventID === undefined)
    }

    function test_derivedListsAndModelsFollowChanges() {
        test.tryTitles(["Standup", "Review"])
        compare(dayModel.count, 2)
        compare(dayModel.get(0).title, "Standup")
        compare(inbox.count, 1)

        fixture.removeEvent("Standup")
        test.tryTitles(["Review"])
        tryCompare(dayModel, "count", 1)
        compare(dayModel.get(0).title, "Review")

        verify(Store.taskStore.addTask("Plan the week", "someday") !== undefined)
        tryCompare(inbox, "count", 2)
        Store.taskStore.searchQuery = "plan"
        tryCompare(inbox, "count", 1)
        compare(inbox.get(0).title, "Plan the week")
        Store.taskStore.searchQuery = ""

        Store.navigation.setMode(CalendarModes.Day)
        compare(Store.navigation.calendarMode, CalendarModes.Day)
        compare(Store.navigation.gridStrip.visible, 1)
        Store.selection.selectSidebar("someday")
        compare(Store.selection.sidebarSelection, "someday")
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

    function test_eventChangesAndUndoReachQml() {
        const review = Store.events.eventsOn(test.day).find(e => e.title === "Review")
        Store.events.cancelEvent(review)
        compare(Store.events.undoableCancel.title, "Review")
        tryVerify(() => test.titles().indexOf("Review") < 0, 5000, "the cancelled event leaves the day")
        verify(Store.events.pendingEventChange === undefined)

        Store.events.undoCancel()
        verify(Store.events.undoableCancel === undefined)
        tryVerify(() => test.titles().indexOf("Review") >= 0, 5000, "the event is back on the day")
    }
}
