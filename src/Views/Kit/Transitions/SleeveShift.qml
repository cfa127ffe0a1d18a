import QtQuick
import Plenwick.Kit

// The sleeve transition's modifier (SleeveTransition.Shift): content shifted
// down by `offsetY` (up when negative) and drawn at its opacity.
KitEffectFrame {
}
