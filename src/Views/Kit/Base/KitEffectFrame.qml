import QtQuick
import Plenwick.Kit

// Draws its content moved by `offsetX`/`offsetY`, scaled (Item.scale) about the
// unit point `anchor`, faded (Item.opacity) and blurred by `blur` points. The blur
// is an offscreen layer that exists only while `blur` is above 0, so content at
// rest costs nothing; the software renderer and reduce motion draw it sharp.
Item {
    id: frame

    property real offsetX: 0
    property real offsetY: 0
    property real blur: 0
    property point anchor: Qt.point(0.5, 0.5)
    default property alias content: holder.data
    // Where content made at run time goes (inside the blur layer).
    readonly property Item contentHolder: holder

    readonly property bool blurring: blur > 0.05 && GraphicsInfo.api !== GraphicsInfo.Software && !Motion.reduceMotion
    readonly property real blurPadding: Math.ceil(blur * 2 + 2)
    // The blur effect, made the first time this frame blurs (see KitFrameBlur.qml).
    property Component blurEffect: null

    // The holder's layer is set up then too: only touching it makes one.
    function makeBlurEffect() {
        if (!blurring || blurEffect) return
        blurEffect = Qt.createComponent("KitFrameBlur.qml", frame)
        holder.layer.sourceRect = Qt.binding(() => Qt.rect(-frame.blurPadding, -frame.blurPadding,
                                                           holder.width + 2 * frame.blurPadding,
                                                           holder.height + 2 * frame.blurPadding))
        holder.layer.effect = blurEffect
        holder.layer.enabled = Qt.binding(() => frame.blurring)
    }
    onBlurringChanged: makeBlurEffect()
    Component.onCompleted: makeBlurEffect()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    transformOrigin: AnyTransition.transformOrigin(anchor)
    transform: Translate { x: frame.offsetX; y: frame.offsetY }

    // Its layer, with room for the blur to spread past the edges, is set up by
    // makeBlurEffect().
    Item {
        id: holder
        anchors.fill: parent
    }
}
