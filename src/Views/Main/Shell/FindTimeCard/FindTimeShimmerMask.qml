import QtQuick
import Qt5Compat.GraphicalEffects

// The shimmer's band masked by its content. It has a file of its own, made on
// the first sweep, because loading the graphical effects module also loads a
// shader compiler whose tables take several megabytes.
OpacityMask {}
