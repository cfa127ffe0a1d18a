import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The product's logo tile on first-run screens (OBBrandMark). `glow` is kept
// with the value and changes nothing.
V8LogoMark {
    property bool glow: false
}
