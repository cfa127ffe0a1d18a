import QtQuick
import QtTest
import Plenwick.Kit

TestCase {
    id: testCase
    name: "CurveAnimation"
    when: windowShown

    Component {
        id: subjectComponent
        QtObject {
            property real value: 0
            property int finishedCount: 0
            property QtObject animated: null
            property CurveAnimation anim: CurveAnimation {
                target: animated
                propertyName: "value"
                onFinished: finishedCount += 1
            }
        }
    }
    Component { id: holderComponent; QtObject { property real value: 0 } }

    function test_runsToItsEnd_data() {
        return [{ tag: "spring", curve: V8.motion.glide, delay: 0 },
                { tag: "timing curve", curve: Motion.hover, delay: 0 },
                { tag: "spring after a delay", curve: V8.motion.glide, delay: 60 }]
    }
    function test_runsToItsEnd(data) {
        const subject = createTemporaryObject(subjectComponent, testCase)
        subject.animated = subject
        subject.anim.run(10, data.curve, data.delay)
        verify(subject.anim.running)
        compare(subject.anim.delayInterval, data.delay)
        tryCompare(subject.anim, "running", false, 5000)
        fuzzyCompare(subject.value, 10, 0.05)
        compare(subject.finishedCount, 1)
    }

    function test_aNewRunReplacesTheOneInProgress() {
        const subject = createTemporaryObject(subjectComponent, testCase)
        subject.animated = subject
        subject.anim.run(10, Motion.hover)
        subject.anim.run(-5, Motion.hover)
        tryCompare(subject.anim, "running", false, 5000)
        fuzzyCompare(subject.value, -5, 0.05)
        // The replaced run did not count as finished.
        compare(subject.finishedCount, 1)
    }

    // The animated object may come after the animation was made, and change:
    // runs follow the target it has.
    function test_followsItsTarget() {
        const subject = createTemporaryObject(subjectComponent, testCase)
        const first = createTemporaryObject(holderComponent, testCase)
        const second = createTemporaryObject(holderComponent, testCase)
        subject.animated = first
        subject.anim.run(4, V8.motion.glide)
        tryCompare(subject.anim, "running", false, 5000)
        fuzzyCompare(first.value, 4, 0.05)
        subject.animated = second
        subject.anim.run(7, V8.motion.glide)
        tryCompare(subject.anim, "running", false, 5000)
        fuzzyCompare(second.value, 7, 0.05)
        fuzzyCompare(first.value, 4, 0.05)
    }
}
