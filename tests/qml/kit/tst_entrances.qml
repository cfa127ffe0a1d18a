import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 300

    component Box: Rectangle { implicitWidth: 100; implicitHeight: 28; color: "grey" }

    Component { id: staggerComponent; StaggeredAppear { Box {} } }
    Component { id: blurStaggerComponent; BlurStagger { beat: 0.05; cap: 4; Box {} } }
    Component { id: blurredComponent; Blurred { Box {} } }
    Component { id: flashComponent; CreatedFlash { cornerRadius: 6; Box {} } }
    Component {
        id: burstComponent
        LandingBurst {
            color: "#1E9BD7"
            cornerRadius: 6
            property alias area: area
            Box { MouseArea { id: area; anchors.fill: parent } }
        }
    }
    Component { id: revealComponent; V8Reveal { delay: 0.1; rise: 8; blur: 6; Box {} } }
    Component { id: growComponent; V8GrowOnAppear { anchor: AnyTransition.top; Box {} } }
    Component { id: pageA; Box { objectName: "A" } }
    Component { id: pageB; Box { objectName: "B" } }
    property int made: 0
    Component { id: countedPage; Box { Component.onCompleted: root.made += 1 } }
    Component {
        id: loaderComponent
        TransitionLoader {
            width: 200
            height: 40
            sourceComponent: pageA
        }
    }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "Entrances"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.followSoftwareScene()
            clicks.clear()
        }

        function test_staggeredAppear() {
            const row = createTemporaryObject(staggerComponent, root, { index: 0 })
            compare(row.width, 100)
            tryCompare(row, "shown", true, 10000)
            tryCompare(row, "opacity", 1, 10000)
            tryVerify(() => Math.abs(row.offsetY) < 0.3, 10000)
            tryVerify(() => Math.abs(row.scale - 1) < 0.002, 10000)
        }

        function test_staggeredAppearStartsHidden() {
            const row = createTemporaryObject(staggerComponent, root, { index: 40 })
            compare(row.opacity, 0)
            compare(row.offsetY, 10)
            compare(row.scale, 0.97)
            compare(row.children.length > 0, true)
            tryCompare(row, "shown", true, 10000)
        }

        function test_staggeredAppearReduceMotion() {
            KitTest.setReduceMotion(true)
            const row = createTemporaryObject(staggerComponent, root, { index: 3 })
            compare(row.offsetY, 0)
            compare(row.scale, 1)
            tryCompare(row, "opacity", 1, 10000)
        }

        function test_blurStagger() {
            const item = createTemporaryObject(blurStaggerComponent, root, { index: 10 })
            compare(item.opacity, 0)
            compare(item.offsetY, 8)
            compare(item.blur, 6)
            verify(item.blurring)
            // It waits 4 beats (0.2 s) before moving.
            compare(item.startDelay, 200)
            tryCompare(item, "blur", 0, 10000)
            verify(!item.blurring)
            tryCompare(item, "offsetY", 0, 10000)
            compare(item.opacity, 1)
        }

        function test_blurStaggerOff() {
            const item = createTemporaryObject(blurStaggerComponent, root, { index: 3, effectEnabled: false })
            compare(item.opacity, 1)
            compare(item.blur, 0)
            compare(item.offsetY, 0)
        }

        function test_blurStaggerReduceMotion() {
            KitTest.setReduceMotion(true)
            const item = createTemporaryObject(blurStaggerComponent, root, { index: 10 })
            compare(item.blur, 0)
            compare(item.offsetY, 0)
            verify(!item.blurring)
            // No beat: it starts fading at once.
            compare(item.startDelay, 0)
            tryCompare(item, "opacity", 1, 10000)
        }

        // The offscreen layer exists only while the blur does.
        function test_blurredLayer() {
            const b = createTemporaryObject(blurredComponent, root, { radius: 6, opacity: 0.5 })
            verify(b.blurring)
            verify(b.contentHolder.layer.enabled)
            // The blur is drawn by the layer's effect, made beside the content.
            let effect = null
            for (let i = 0; i < b.children.length; ++i) {
                const child = b.children[i]
                if (child !== b.contentHolder && child.radius !== undefined) effect = child
            }
            verify(effect)
            compare(effect.radius, 12)
            compare(b.opacity, 0.5)
            b.radius = 0
            verify(!b.contentHolder.layer.enabled)
            b.radius = 6
            KitTest.setReduceMotion(true)
            verify(!b.contentHolder.layer.enabled)
        }

        function test_createdFlash() {
            const f = createTemporaryObject(flashComponent, root, { active: true })
            compare(f.transformOrigin, Item.Top)
            verify(f.glow > 0.9)
            verify(f.scale < 0.96)
            tryCompare(f, "scale", 1, 10000)
            tryCompare(f, "glow", 0, 10000)
        }

        function test_createdFlashReduceMotion() {
            KitTest.setReduceMotion(true)
            const f = createTemporaryObject(flashComponent, root, { active: true })
            compare(f.scale, 1)
            compare(f.glow, 1)
            tryCompare(f, "glow", 0, 10000)
            compare(f.scale, 1)
        }

        function test_createdFlashInactive() {
            const f = createTemporaryObject(flashComponent, root, { active: false })
            compare(f.scale, 1)
            compare(f.glow, 0)
        }

        function test_landingBurst() {
            const b = createTemporaryObject(burstComponent, root, { active: true })
            verify(b.showBurst)
            verify(b.scale < 0.85)
            verify(b.opacity < 0.6)
            // The burst never takes clicks.
            clicks.target = b.area
            mouseClick(b, 50, 14)
            compare(clicks.count, 1)
            tryCompare(b, "progress", 1, 10000)
            tryCompare(b, "showBurst", false, 10000)
            compare(b.scale, 1)
            compare(b.opacity, 1)
        }

        function test_landingBurstInactive() {
            const b = createTemporaryObject(burstComponent, root, { active: false })
            verify(!b.showBurst)
            compare(b.scale, 1)
            compare(b.opacity, 1)
            compare(b.progress, 1)
        }

        function test_landingBurstReduceMotion() {
            KitTest.setReduceMotion(true)
            const b = createTemporaryObject(burstComponent, root, { active: true })
            verify(!b.showBurst)
            compare(b.scale, 1)
            tryCompare(b, "opacity", 1, 10000)
        }

        function test_v8Reveal() {
            const r = createTemporaryObject(revealComponent, root)
            compare(r.children[0].offsetY, 8)
            compare(r.children[0].blur, 6)
            compare(r.children[0].opacity, 0)
            compare(r.startDelay, 100)
            tryCompare(r.children[0], "blur", 0, 10000)
        }

        function test_v8RevealReduceMotion() {
            KitTest.setReduceMotion(true)
            const r = createTemporaryObject(revealComponent, root)
            compare(r.children[0].offsetY, 0)
            compare(r.children[0].blur, 0)
            // No delay: the fade starts at once.
            compare(r.startDelay, 0)
            tryCompare(r, "progress", 1, 10000)
        }

        // Only a reveal that plays makes its frame's blur (whose effect module
        // loads a shader compiler): one in place at once, or only fading, never does.
        function test_v8RevealMakesItsBlurOnlyWhenItPlays_data() {
            return [
                { tag: "plays", software: false, reduce: false, blurs: true },
                { tag: "reduced motion", software: false, reduce: true, blurs: false },
                { tag: "drawn in software", software: true, reduce: false, blurs: false },
            ]
        }
        function test_v8RevealMakesItsBlurOnlyWhenItPlays(data) {
            if (root.GraphicsInfo.api === GraphicsInfo.Software) skip("no blur on Qt's software renderer")
            KitTest.setSoftwareScene(data.software)
            KitTest.setReduceMotion(data.reduce)
            const r = createTemporaryObject(revealComponent, root)
            const frame = r.children[0]
            compare(frame.blurEffect !== null, data.blurs)
            compare(frame.contentHolder.layer.enabled, data.blurs)
            tryCompare(r, "progress", 1, 10000)
            verify(!frame.contentHolder.layer.enabled)
            compare(frame.opacity, 1)
        }

        function test_v8GrowOnAppear() {
            const g = createTemporaryObject(growComponent, root)
            compare(g.transformOrigin, Item.Top)
            fuzzyCompare(g.scale, 0.96, 0.005)
            verify(g.blur > 5)
            tryCompare(g, "blur", 0, 10000)
            tryCompare(g, "scale", 1, 10000)
            tryCompare(g, "opacity", 1, 10000)
        }

        function test_v8GrowOnAppearReduceMotion() {
            KitTest.setReduceMotion(true)
            const g = createTemporaryObject(growComponent, root)
            compare(g.scale, 1)
            compare(g.blur, 0)
            tryCompare(g, "opacity", 1, 10000)
        }

        function test_transitionLoaderSwap() {
            const l = createTemporaryObject(loaderComponent, root, { transition: SlideTransition.horizontal(1) })
            // The first content shows without a transition.
            compare(l.item.objectName, "A")
            compare(l.item.parent.parent.opacity, 1)
            compare(l.item.width, 200)
            const first = l.item
            l.sourceComponent = pageB
            compare(l.item.objectName, "B")
            compare(l.leaving, 1)
            // The new page starts a whole width to the trailing side, transparent.
            const frame = l.item.parent.parent
            verify(frame.offsetX > 150)
            verify(frame.opacity < 0.3)
            tryCompare(l, "leaving", 0, 10000)
            tryCompare(frame, "offsetX", 0, 10000)
            compare(frame.opacity, 1)
        }

        function test_transitionLoaderKeyAndActive() {
            const l = createTemporaryObject(loaderComponent, root, { key: 1, transition: AnyTransition.v8Grow(AnyTransition.top, false) })
            const first = l.item
            l.key = 2
            verify(l.item !== first)
            const frame = l.item.parent.parent
            fuzzyCompare(frame.scale, 0.96, 0.005)
            compare(frame.transformOrigin, Item.Top)
            tryCompare(l, "leaving", 0, 10000)
            // The same key again (a binding evaluated anew) keeps the content at rest.
            const second = l.item
            l.key = 2
            verify(l.item === second)
            compare(l.leaving, 0)
            l.active = false
            compare(l.item, null)
            compare(l.leaving, 1)
            tryCompare(l, "leaving", 0, 10000)
            l.active = true
            verify(l.item !== null)
        }

        // One change reaching the loader in steps (`active` before the key that came with it)
        // brings one instance: the one made for the stale key never shows and never lingers.
        function test_transitionLoaderActiveThenKeyInOneTurn() {
            const l = createTemporaryObject(loaderComponent, root, { key: 1, active: false })
            compare(l.item, null)
            l.active = true
            const early = l.item
            verify(early !== null)
            l.key = 2
            verify(l.item !== early)
            compare(l.leaving, 0)
            verify(!early.visible)
            const frame = l.item.parent.parent
            verify(frame.opacity < 0.3)
            tryCompare(frame, "opacity", 1, 10000)
            // Content that has been on screen plays its removal as ever.
            const shown = l.item
            l.key = 3
            verify(l.item !== shown)
            compare(l.leaving, 1)
            verify(shown.visible)
            tryCompare(l, "leaving", 0, 10000)
        }

        // Both set in one step: one instance, made for the new key.
        function test_transitionLoaderShowsBothAtOnce() {
            root.made = 0
            const l = createTemporaryObject(loaderComponent, root, { key: "", active: false, sourceComponent: countedPage })
            l.show(true, "first")
            compare(root.made, 1)
            verify(l.item !== null)
            compare(l.key, "first")
            l.show(true, "first")
            compare(root.made, 1)
            l.show(true, "second")
            compare(root.made, 2)
            l.show(false, "")
            compare(l.item, null)
            compare(root.made, 2)
        }

        function test_transitionLoaderReduceMotion() {
            KitTest.setReduceMotion(true)
            const l = createTemporaryObject(loaderComponent, root, { transition: AnyTransition.v8Swap(false, AnyTransition.Bottom, 10) })
            l.sourceComponent = pageB
            const frame = l.item.parent.parent
            compare(frame.offsetY, 0)
            compare(frame.blur, 0)
            verify(frame.opacity < 0.5)
            tryCompare(frame, "opacity", 1, 10000)
        }

        function test_transitionDescriptions() {
            const sleeve = SleeveTransition.vertical(0, 8)
            compare(sleeve.insertion.active.y, 8)
            compare(sleeve.removal.active.y, -8)
            compare(sleeve.insertion.curve, null)
            const grow = AnyTransition.v8Grow(AnyTransition.top, false)
            compare(grow.insertion.active.scale, 0.96)
            compare(grow.insertion.curve.response, 0.5)
            compare(grow.removal.curve.duration, 160)
            const calm = AnyTransition.fadeOnly(grow)
            compare(calm.insertion.active.scale, 1)
            compare(calm.insertion.active.blur, 0)
            // The halves keep their own animations.
            compare(calm.insertion.curve.response, 0.5)
            const swap = AnyTransition.v8Swap(false, AnyTransition.Leading, 10)
            compare(swap.insertion.active.x, -10)
            compare(swap.insertion.active.blur, 8)
            compare(AnyTransition.v8Swap(true, AnyTransition.Leading, 10).removal.curve, null)
        }
    }
}
