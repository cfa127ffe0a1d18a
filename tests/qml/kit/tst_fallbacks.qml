import QtQuick
import QtTest
import Plenwick.Kit

// Effects on OpenGL and their plain stand-ins on the software renderer, which runs
// no shaders. CTest runs this file once more with QT_QUICK_BACKEND=software.
Item {
    id: root
    width: 300
    height: 200

    Component { id: blurredComponent; Blurred { radius: 6; Rectangle { width: 80; height: 30 } } }
    Component {
        id: elevatedComponent
        Rectangle { width: 80; height: 40; radius: 10; ElevationModifier { level: Elevation.E3 } }
    }
    Component { id: avatarComponent; GKAvatar { size: 32; name: "Ada Lovelace" } }

    TestCase {
        name: "Fallbacks"
        when: windowShown

        readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() { KitTest.followReduceMotion() }

        // The blur's offscreen layer exists only where shaders run.
        function test_blur() {
            const b = createTemporaryObject(blurredComponent, root)
            compare(b.contentHolder.layer.enabled, !software)
            compare(b.blurring, !software)
        }

        function test_shadows() {
            const e = createTemporaryObject(elevatedComponent, root)
            const ambient = e.children[0].children[0]
            const shader = ambient.children[0], plain = ambient.children[1]
            compare(shader.visible, !software)
            compare(plain.visible, software)
        }

        function test_photo() {
            const a = createTemporaryObject(avatarComponent, root, { image: Icons.lucide("user-round", "#336699") })
            tryVerify(() => a.hasPhoto, 10000)
            const photo = a.children[1], masked = a.children[2]
            compare(photo.visible, software)
            compare(masked.visible, !software)
        }
    }
}
