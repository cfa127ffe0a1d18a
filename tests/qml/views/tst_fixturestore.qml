import QtQuick
import QtTest
import Plenwick.Core

// What every view test starts from: the fixture store as Store, signed in,
// loaded, at the fixture's moment, holding the week and the tasks, and with
// nothing sent to a server.
TestCase {
    name: "FixtureStore"

    function test_theFixtureMoment() {
        // Tuesday 14 January 2025, 10:12 in the local zone.
        compare(Store.now.getTime(), new Date(2025, 0, 14, 10, 12).getTime())
        compare(Store.today.getTime(), new Date(2025, 0, 14).getTime())
    }

    function test_signedInAndLoaded() {
        verify(Store.hasLoaded)
        verify(Store.isSignedIn)
        compare(Store.session.name, "Ana Lima")
        compare(Store.session.email, "ana@example.com")
    }

    function test_theWeekAndTheTasks() {
        const tuesday = Store.events.eventsOn(Store.today)
        compare(tuesday.map(e => e.title),
                ["Stand-up", "Design review", "1:1 with Sam", "Call the plumber", "Team lunch", "Focus block"])
        compare(Store.events.calendarFor(tuesday[3]).summary, "Home")
        compare(Store.events.eventsOn(new Date(2025, 0, 16)).filter(e => e.isAllDay).map(e => e.title), ["Team offsite"])
        const inbox = Store.taskStore.tasksFor("inbox").map(t => t.title)
        verify(inbox.includes("Fix the calendar sync retry"), inbox)
        verify(inbox.includes("Reply to Sam about the icons"), inbox)
        compare(Store.taskStore.tasksFor("completed").map(t => t.title), ["Book the venue"])
    }

    function test_noServer() {
        compare(Store.syncStatus.kind, "idle")
        verify(Store.lastSyncAt === undefined)
        verify(Store.lastRefresh === undefined)
        verify(!Store.isRefreshing)
    }
}
