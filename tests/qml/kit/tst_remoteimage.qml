import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 200
    height: 200

TestCase {
    name: "RemoteImage"
    when: windowShown

    Component {
        id: remoteComponent
        RemoteImage {
            id: remote
            width: 16
            height: 16
            placeholder: Rectangle { objectName: "placeholder"; color: "red" }
            content: Image { objectName: "photo"; source: remote.source; fillMode: Image.PreserveAspectCrop }
        }
    }

    function shown(remote) { return remote.children[remote.children.length - 1].item }

    function test_withoutAddressOnlyThePlaceholder() {
        const remote = createTemporaryObject(remoteComponent, root, {})
        compare(shown(remote).objectName, "placeholder")
        compare(remote.ready, false)
        wait(50)
        compare(shown(remote).objectName, "placeholder")
    }

    // Placeholder first, then the photo; views asking at once share one download.
    function test_loadsOnceAndShows() {
        const url = KitTest.photoServer() + "/green.png"
        const first = createTemporaryObject(remoteComponent, root, { url: url })
        const second = createTemporaryObject(remoteComponent, root, { url: url, x: 20 })
        compare(shown(first).objectName, "placeholder")
        tryCompare(first, "ready", true)
        tryCompare(second, "ready", true)
        verify(first.source.toString().startsWith("image://plenwickremote/"))
        compare(shown(first).objectName, "photo")
        tryCompare(shown(first), "status", Image.Ready)
        const pixel = grabImage(first).pixel(8, 8)
        verify(pixel.g > 0.8 && pixel.r < 0.2, "pixel " + pixel)
        compare(KitTest.photoRequests("/green.png"), 1)

        // Known now: a new view shows it at once, without asking.
        const third = createTemporaryObject(remoteComponent, root, { url: url, x: 40 })
        compare(third.ready, true)
        compare(KitTest.photoRequests("/green.png"), 1)
    }

    function test_refusedAddressKeepsThePlaceholder() {
        const remote = createTemporaryObject(remoteComponent, root, { url: KitTest.photoServer() + "/missing.png" })
        tryVerify(() => KitTest.photoRequests("/missing.png") === 1)
        wait(100)
        compare(remote.ready, false)
        compare(shown(remote).objectName, "placeholder")
    }

    // A photo loaded for an earlier address is never shown for another.
    function test_changedAddress() {
        const remote = createTemporaryObject(remoteComponent, root, { url: KitTest.photoServer() + "/blue.png" })
        tryCompare(remote, "ready", true)
        remote.url = KitTest.photoServer() + "/missing.png"
        compare(remote.ready, false)
        compare(shown(remote).objectName, "placeholder")
        remote.url = KitTest.photoServer() + "/blue.png"
        compare(remote.ready, true)
        remote.url = ""
        compare(remote.ready, false)
    }
}
}
