import QtQuick
import Plenwick.Kit

// A growing card's modifier: content scaled (scale) about `anchor`, blurred by
// `blur` and drawn at its opacity. Its three states are AnyTransition.growRest,
// growInStart and shrinkOutEnd.
KitEffectFrame {
}
