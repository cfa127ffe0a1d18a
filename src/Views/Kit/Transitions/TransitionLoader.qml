import QtQuick
import Plenwick.Kit

// Shows one instance of `sourceComponent` and plays insertion and removal
// transitions (AnyTransition.v8Grow, v8Swap, SleeveTransition.vertical,
// SlideTransition.horizontal…) when it changes: a new `key`, a new component or
// `active` turning on or off. The old instance stays until its removal has played.
// A half without its own curve runs on `animation`. The first content shows
// without a transition; with reduce motion only the fades play, and a `still`
// or hidden loader plays none. Content on its way out takes no input.
Item {
    id: loader

    property Component sourceComponent
    // Any value; a different one replaces the content with a fresh instance.
    property var key
    property bool active: true
    property var transition: AnyTransition.opacity()
    // When set, a function giving the transition at the moment the content
    // changes (for a transition that depends on values changing alongside the key).
    property var transitionProvider: null
    property var animation: Motion.snappy
    // Replaces the content in one frame, without playing either half.
    property bool still: false
    // At most one content on its way out: when the content changes again while
    // earlier content still leaves, that earlier content goes at once (a row of
    // tabs switched quickly shows the old tab fading, never a stale one under it).
    property bool oneLeaving: false
    readonly property Item item: current ? current.instance : null
    // Frames still playing their removal.
    readonly property int leaving: leavingCount

    property Item current: null
    // The key the shown content was made for.
    property var shownKey
    property int leavingCount: 0
    property bool ready: false

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    component Frame: KitEffectFrame {
        id: frame
        property Item instance: null
        // The end of the half being played, and how far along it is (0 at rest).
        property var endState: ({})
        property real amount: 0
        property bool removing: false
        // Made with an insertion that has not taken a step yet: never on screen.
        property bool arriving: false
        readonly property bool unseen: arriving && amount === 1
        // Counted among the leaving while its removal plays.
        property bool counted: false

        width: loader.width
        height: loader.height
        enabled: !removing
        anchor: endState.anchor !== undefined ? endState.anchor : Qt.point(0.5, 0.5)
        offsetX: ((endState.x || 0) + (endState.moveX || 0) * width) * amount
        offsetY: ((endState.y || 0) + (endState.moveY || 0) * height) * amount
        scale: 1 + ((endState.scale !== undefined ? endState.scale : 1) - 1) * amount
        blur: (endState.blur || 0) * Math.max(0, amount)
        opacity: Math.max(0, Math.min(1, 1 + ((endState.opacity !== undefined ? endState.opacity : 1) - 1) * amount))

        CurveAnimation {
            id: play
            target: frame
            propertyName: "amount"
            onFinished: if (frame.removing) {
                if (frame.counted) loader.leavingCount -= 1
                frame.destroy()
            }
        }
        function run(to, curve) { play.run(to, curve) }
    }

    Component { id: frameComponent; Frame {} }

    function playedTransition() {
        const t = transitionProvider ? transitionProvider() : transition
        return Motion.reduceMotion ? AnyTransition.fadeOnly(t) : t
    }

    // A hidden loader changes its content without playing: nobody would see it,
    // and every step would still draw a frame.
    function rebuild(played) {
        const animated = played && !still && visible
        const t = playedTransition()
        shownKey = key
        const old = current
        current = null
        if (old && animated && oneLeaving) dropLeaving()
        if (old) {
            // Content made earlier in this same turn is hidden at once and not counted as
            // leaving: its inputs changed in steps (`active` before the `key` that came with
            // it), and its removal would fade a second, stale instance over the new one. It is
            // still let go through its removal, not destroyed in the turn that made it: views
            // inside it may still be making their delegates.
            if (animated) {
                const seen = !old.unseen
                old.removing = true
                old.visible = seen
                old.endState = t.removal.active
                old.z = 0
                old.counted = seen
                if (seen) leavingCount += 1
                old.run(1, t.removal.curve || animation)
            } else {
                old.destroy()
            }
        }
        if (!active || !sourceComponent) return
        const frame = frameComponent.createObject(loader, { z: 1 })
        const instance = sourceComponent.createObject(frame.contentHolder)
        if (instance === null) {
            console.warn("TransitionLoader: the content could not be created:", sourceComponent.errorString())
            frame.destroy()
            return
        }
        instance.anchors.fill = frame.contentHolder
        frame.instance = instance
        if (animated) {
            frame.endState = t.insertion.active
            frame.amount = 1
            frame.arriving = true
            frame.run(0, t.insertion.curve || animation)
        }
        current = frame
    }

    // Hides every frame still playing its removal; each is let go when its removal ends.
    function dropLeaving() {
        for (let i = 0; i < loader.children.length; ++i) {
            const f = loader.children[i]
            if (!f.removing || !f.visible) continue
            f.visible = false
            if (f.counted) {
                f.counted = false
                leavingCount -= 1
            }
        }
    }

    // Sets `active` and `key` in one step, for one new content. Bound apart to
    // values that change together, `active` may turn on while `key` still holds
    // the old value: that makes a content for it, then a second for the new key,
    // and both run what they do on creation.
    function show(on, newKey) {
        settingBoth = true
        const changed = on !== active || newKey !== shownKey
        active = on
        key = newKey
        settingBoth = false
        if (ready && changed) rebuild(true)
    }
    property bool settingBoth: false

    // A binding that evaluates again to the same value still signals a change
    // (a model with one change signal for all it holds): only a new key swaps.
    onKeyChanged: if (ready && !settingBoth && key !== shownKey) rebuild(true)
    onSourceComponentChanged: if (ready) rebuild(true)
    onActiveChanged: if (ready && !settingBoth) rebuild(true)
    Component.onCompleted: {
        ready = true
        rebuild(false)
    }
}
