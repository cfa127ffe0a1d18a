import QtQuick
import QtQuick.Window
import QtTest
import Plenwick.Views

// The window's drag strip asks the window manager for one move per press. The
// manager keeps the press's release, and events that reach the window after
// the move (the press seemingly still held) must not start another move,
// which the manager would run with no button down: the window would follow
// the pointer after the user let go.
Item {
    id: test
    width: 400
    height: 200

    // Stands in for the window: counts the moves asked for.
    QtObject {
        id: fakeWindow
        property int moves: 0
        property int visibility: Window.Windowed
        function startSystemMove() { ++moves; return true }
        function showMaximized() { visibility = Window.Maximized }
        function showNormal() { visibility = Window.Windowed }
    }

    WindowDragArea {
        id: strip
        width: 400
        height: 44
        window: fakeWindow
    }

    // Another window (not one of this window's own), which takes the
    // activation as the window manager does when it moves the window.
    Component {
        id: otherWindow
        Window {
            width: 100
            height: 100
        }
    }

    TestCase {
        name: "WindowDragArea"
        when: windowShown

        function init() {
            fakeWindow.moves = 0
            fakeWindow.visibility = Window.Windowed
        }

        function test_aStillPressWithinTheThresholdDoesNotMove() {
            mousePress(strip, 100, 20)
            mouseMove(strip, 101, 21, -1, Qt.LeftButton)
            mouseRelease(strip, 101, 21)
            compare(fakeWindow.moves, 0)
        }

        function test_onePressMovesOnce() {
            mousePress(strip, 100, 20)
            mouseMove(strip, 130, 30, -1, Qt.LeftButton)
            compare(fakeWindow.moves, 1)
            mouseMove(strip, 200, 40, -1, Qt.LeftButton)
            mouseRelease(strip, 200, 40)
            compare(fakeWindow.moves, 1)
            // The next press moves again.
            mousePress(strip, 100, 20)
            mouseMove(strip, 140, 30, -1, Qt.LeftButton)
            mouseRelease(strip, 140, 30)
            compare(fakeWindow.moves, 2)
        }

        // The manager's move takes the activation; once it lets the pointer go
        // the window sees the pointer again with the button seemingly down,
        // then the release.
        function test_noSecondMoveAfterTheManagerLetsGo() {
            const window = test.Window.window
            mousePress(strip, 100, 20)
            mouseMove(strip, 130, 30, -1, Qt.LeftButton)
            compare(fakeWindow.moves, 1)
            const other = createTemporaryObject(otherWindow, null)
            other.show()
            tryVerify(() => { other.requestActivate(); return other.active && !window.active })
            mouseMove(strip, 300, 40, -1, Qt.LeftButton)
            mouseRelease(strip, 300, 40)
            compare(fakeWindow.moves, 1)
            other.hide()
            tryVerify(() => { window.requestActivate(); return window.active })
        }

        // (Each double click away from the last press, so that presses of
        // other cases and of the other double click do not count.)
        function test_doubleClickMaximisesAndRestores() {
            mouseDoubleClickSequence(strip, 300, 20)
            compare(fakeWindow.visibility, Window.Maximized)
            mouseDoubleClickSequence(strip, 200, 20)
            compare(fakeWindow.visibility, Window.Windowed)
            compare(fakeWindow.moves, 0)
        }
    }
}
