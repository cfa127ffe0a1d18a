import QtQuick
import QtTest
import Plenwick.Core

// What every view test starts from: the fixture store as Store, signed in,
// loaded, at the fixture's moment, and with nothing sent to a server.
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

    function test_noServer() {
        compare(Store.syncStatus.kind, "idle")
        verify(Store.lastSyncAt === undefined)
        verify(Store.lastRefresh === undefined)
        verify(!Store.isRefreshing)
    }
}
