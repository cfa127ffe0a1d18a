import QtQuick
import QtTest
import Plenwick.Kit
import Plenwick.Views

// The halftone field drawn on the GPU, checked against its CPU reference at a
// few pixels: dots on the crest, pin-pricks, and the empty gaps between them.
Item {
    id: test
    width: 640
    height: 400

TestCase {
    name: "HalftoneGL"
    when: windowShown

    // Over black, the picture's colour is the field's premultiplied colour.
    Component {
        id: fieldComponent
        Rectangle {
            width: test.width
            height: test.height
            color: "black"
            property alias driver: field.driver
            property alias field: field
            HalftoneField {
                id: field
                anchors.fill: parent
                progress: 1
                dark: false
                moving: false
                split: true
            }
        }
    }

    function test_gpuMatchesTheReference() {
        if (!Halftone.available) skip("the halftone field needs OpenGL (run under scripts/test-session.sh)")
        const field = createTemporaryObject(fieldComponent, test)
        waitForRendering(field)
        matchesReference(field)
    }

    // Still, the field is drawn into a texture once: a change draws it again,
    // and the window shows the new picture, not the kept one.
    function test_stillFieldShowsAChange() {
        if (!Halftone.available) skip("the halftone field needs OpenGL")
        const field = createTemporaryObject(fieldComponent, test)
        waitForRendering(field)
        field.field.dark = true
        field.field.progress = 3
        waitForRendering(field)
        matchesReference(field)
    }

    function matchesReference(field) {
        const image = grabImage(field)
        const ratio = field.driver.pixelScale
        const w = image.width, h = image.height
        compare(w, Math.round(test.width * ratio))
        let checked = 0, dots = 0
        for (let y = 5; y < h; y += 7) {
            for (let x = 3; x < w; x += 11) {
                const ref = field.driver.reference(x, y, w, h)
                const px = image.pixel(x, y)
                const got = [px.r, px.g, px.b]
                for (let c = 0; c < 3; ++c) {
                    if (Math.abs(got[c] - ref[c]) > 0.03)
                        fail("pixel " + x + "," + y + " channel " + c + ": GPU " + got[c].toFixed(3) + ", reference " + ref[c].toFixed(3))
                }
                ++checked
                if (ref[3] > 0.2) ++dots
            }
        }
        verify(checked > 2000)
        verify(dots > 20)
    }

    function test_stillFieldRedrawsOnChange() {
        if (!Halftone.available) skip("the halftone field needs OpenGL")
        const field = createTemporaryObject(fieldComponent, test).field
        waitForRendering(field)
        const frames = field.driver.frames
        // Still: a change of progress or appearance jumps to the new value and draws once.
        field.progress = 4
        compare(field.driver.step, 4)
        field.dark = true
        compare(field.driver.strength, 0.6)
        verify(field.driver.frames >= frames + 2)
        compare(field.driver.time, 0)
    }
}
}
