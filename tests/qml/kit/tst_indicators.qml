import QtQuick
import QtQuick.Window
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 300

    Component { id: dotsComponent; PulseDots { dot: 6; period: 1.2; color: "#336699" } }
    Component { id: shuttleComponent; SyncShuttle { period: 1.0; travel: 6; idleColor: "#888888"; activeColor: "#111111" } }
    Component { id: ringComponent; CountdownRing { size: 16; lineWidth: 2 } }
    Component {
        id: breathingComponent
        Breathing {
            minScale: 0.9
            minOpacity: 0.6
            period: 2
            Rectangle { width: 40; height: 20 }
        }
    }
    Component { id: checkComponent; CheckCircle { size: 16; offColor: "#999999" } }

    SystemPalette { id: system; colorGroup: SystemPalette.Active }

    TestCase {
        name: "Indicators"
        when: windowShown

        // A whole number of 1.2 s periods since the reference date.
        readonly property real start: 1200

        // Other tests' windows may take the focus from this one (they share the X
        // server), so the window is seen as active unless a test says otherwise.
        function init() {
            KitTest.setReduceMotion(false)
            KitTest.stopClock(start)
            KitTest.setWindowsActive(true)
        }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.followClock()
            KitTest.followWindows()
        }

        function dotLook(dots, i) {
            const d = dots.children[1].children[i]
            return { scale: d.scale, opacity: d.opacity }
        }

        function test_pulseDotsWave() {
            const dots = createTemporaryObject(dotsComponent, root)
            tryVerify(() => dots.children[0].ticking)
            verify(KitTest.timelineTicking())
            fuzzyCompare(dotLook(dots, 0).scale, 0.81, 0.001)
            fuzzyCompare(dotLook(dots, 0).opacity, 0.675, 0.001)
            fuzzyCompare(dotLook(dots, 1).scale, 0.638, 0.001)
            fuzzyCompare(dotLook(dots, 1).opacity, 0.381, 0.001)
            // A quarter period later dot 0 is at the top of its wave.
            KitTest.advanceTime(0.3)
            fuzzyCompare(dotLook(dots, 0).scale, 1.0, 0.001)
            fuzzyCompare(dotLook(dots, 0).opacity, 1.0, 0.001)
            compare(dots.Accessible.name, "Loading")
            compare(dots.children[1].spacing, 4.5)
        }

        function test_pulseDotsRest() {
            const dots = createTemporaryObject(dotsComponent, root, { active: false })
            for (let i = 0; i < 3; ++i) {
                compare(dotLook(dots, i).scale, 0.8)
                compare(dotLook(dots, i).opacity, 0.4)
            }
            verify(!dots.children[0].ticking)
            verify(!KitTest.timelineTicking())
            const frames = KitTest.framesDelivered()
            KitTest.advanceTime(0.5)
            compare(KitTest.framesDelivered(), frames)
            compare(dots.Accessible.name, "")
        }

        // Two indicators of one period pulse in step; one that resumes continues
        // in phase with the clock.
        function test_pulseDotsShareTheClock() {
            const a = createTemporaryObject(dotsComponent, root)
            const b = createTemporaryObject(dotsComponent, root, { y: 40 })
            KitTest.advanceTime(0.17)
            compare(dotLook(a, 2).scale, dotLook(b, 2).scale)
            b.active = false
            KitTest.advanceTime(0.4)
            b.active = true
            compare(dotLook(a, 2).scale, dotLook(b, 2).scale)
        }

        // In a window that is not active the dots freeze and nothing redraws.
        function test_pausedInAnInactiveWindow() {
            const dots = createTemporaryObject(dotsComponent, root)
            tryVerify(() => dots.children[0].ticking)
            KitTest.setWindowsActive(false)
            tryVerify(() => !dots.children[0].ticking)
            verify(!KitTest.timelineTicking())
            const frozen = dotLook(dots, 0).scale
            KitTest.advanceTime(0.3)
            compare(dotLook(dots, 0).scale, frozen)
            KitTest.setWindowsActive(true)
            verify(dots.children[0].ticking)
            // Going by the window itself, the dots run exactly while it is active.
            KitTest.followWindows()
            compare(dots.children[0].ticking, dots.Window.active)
        }

        function test_hiddenIndicatorsCostNothing() {
            const dots = createTemporaryObject(dotsComponent, root)
            tryVerify(() => dots.children[0].ticking)
            dots.visible = false
            verify(!dots.children[0].ticking)
            verify(!KitTest.timelineTicking())
        }

        function test_shuttle() {
            const s = createTemporaryObject(shuttleComponent, root)
            compare(s.width, 17)
            compare(s.height, 18)
            verify(s.clip)
            const upper = s.children[1].children[0], lower = s.children[1].children[1]
            compare(upper.transform[0].x, 0)
            compare(upper.opacity, 1)
            compare(upper.tint, "#888888")
            verify(!s.children[0].ticking)
            s.active = true
            compare(upper.tint, "#111111")
            // 1200 s is a whole number of 1 s passes: the start of a pass.
            compare(upper.transform[0].x, -6)
            compare(lower.transform[0].x, 6)
            fuzzyCompare(upper.opacity, 0.15, 0.001)
            KitTest.advanceTime(0.5)
            fuzzyCompare(upper.transform[0].x, 0, 0.001)
            fuzzyCompare(upper.opacity, 1, 0.001)
        }

        function test_countdown() {
            const r = createTemporaryObject(ringComponent, root, { duration: 0.6 })
            compare(r.Accessible.ignored, true)
            verify(r.remaining > 0.5)
            tryVerify(() => r.remaining < 0.75 && r.remaining > 0.25, 1000)
            tryCompare(r, "remaining", 0, 2000)
            // Changing the duration does not restart it.
            r.duration = 5
            wait(50)
            compare(r.remaining, 0)
        }

        function test_breathing_data() {
            return [{ tag: "start of a breath", offset: 0, scale: 1, opacity: 1 },
                    { tag: "middle", offset: 1, scale: 0.9, opacity: 0.6 },
                    { tag: "quarter", offset: 0.5, scale: 0.95, opacity: 0.8 }]
        }
        function test_breathing(data) {
            const b = createTemporaryObject(breathingComponent, root)
            KitTest.advanceTime(data.offset)
            fuzzyCompare(b.scale, data.scale, 0.0001)
            fuzzyCompare(b.opacity, data.opacity, 0.0001)
        }

        function test_breathingStillWithReduceMotion() {
            KitTest.setReduceMotion(true)
            const b = createTemporaryObject(breathingComponent, root)
            KitTest.advanceTime(1)
            compare(b.scale, 1)
            compare(b.opacity, 1)
            verify(!KitTest.timelineTicking())
        }

        function test_checkCircle() {
            const c = createTemporaryObject(checkComponent, root)
            const circle = c.children[0], filled = c.children[1]
            compare(circle.color, "#999999")
            compare(circle.opacity, 1)
            c.isOn = true
            tryCompare(c, "scale", 1.08, 10000)
            tryCompare(filled, "opacity", 1, 10000)
            compare(filled.color, system.highlight)
            c.isOn = false
            tryCompare(c, "scale", 1, 10000)
            tryCompare(circle, "opacity", 1, 10000)
        }

        function test_checkCircleReduceMotion() {
            KitTest.setReduceMotion(true)
            const c = createTemporaryObject(checkComponent, root)
            c.isOn = true
            wait(100)
            compare(c.scale, 1)
            compare(c.bump, 0)
            tryCompare(c.children[1], "opacity", 1, 10000)
        }
    }
}
