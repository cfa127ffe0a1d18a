import QtQuick
import QtTest
import Plenwick.Core
import Plenwick.Views

// Signed out, the window shows the first-run flow; its top strip still moves
// the window, although the flow's screens scroll under it.
Item {
    id: test
    width: 1400
    height: 880

    TestCase {
        name: "MainWindowFirstRun"
        when: windowShown

        Component {
            id: window
            MainWindow {
                width: test.width
                height: test.height
            }
        }

        function initTestCase() {
            if (!ViewsTest.serverReady) skip("needs the stand-in and a Secret Service: run under scripts/test-session.sh")
            if (Store.isSignedIn) {
                ViewsTest.signOut()
                tryCompare(Store, "isSignedIn", false, 10000)
            }
        }

        // Stands in for the window: counts the moves asked for.
        QtObject {
            id: fakeWindow
            property int moves: 0
            function startSystemMove() { ++moves; return true }
        }

        function drag(item, x, y) {
            mousePress(item, x, y)
            mouseMove(item, x + 30, y + 10, -1, Qt.LeftButton)
            mouseRelease(item, x + 30, y + 10)
        }

        function test_topStripMovesTheWindow() {
            const root = createTemporaryObject(window, test)
            verify(root)
            let firstRun
            tryVerify(() => (firstRun = findChild(root, "firstRun")) !== null && firstRun.width > 0, 10000)
            waitForRendering(root)
            findChild(root, "firstRunDragStrip").window = fakeWindow
            for (const x of [120, test.width / 2, test.width * 0.8]) {
                const before = fakeWindow.moves
                drag(root, x, 20)
                compare(fakeWindow.moves, before + 1, "a drag at " + x + ", 20 moves the window")
            }
            const before = fakeWindow.moves
            drag(root, test.width / 2, 60)
            compare(fakeWindow.moves, before, "the strip ends above the flow's content")
        }
    }
}
