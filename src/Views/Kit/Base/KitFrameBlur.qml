import QtQuick
import Qt5Compat.GraphicalEffects

// The blur of a KitEffectFrame's layer. It has a file of its own, made on a
// frame's first blur, because loading the graphical effects module also loads
// a shader compiler whose tables take several megabytes.
FastBlur {
    // A layer's effect is made as a sibling of the layered item: the frame's child.
    radius: parent ? parent.blur * 2 : 0
}
