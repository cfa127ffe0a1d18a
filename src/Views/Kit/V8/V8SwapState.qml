import QtQuick
import Plenwick.Kit

// The swap transition's modifier: content offset by (`offsetX`, `offsetY`),
// blurred by `blur` and drawn at its opacity; (0, 0, 0, 1) leaves it exactly as
// it is. AnyTransition.v8Swap describes the transition a TransitionLoader plays
// with it.
KitEffectFrame {
}
