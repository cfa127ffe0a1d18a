import QtQuick
import Qt5Compat.GraphicalEffects

// Greys a hidden account's avatar. It has a file of its own, made once an
// account is hidden, because loading the graphical effects module also loads a
// shader compiler whose tables take several megabytes.
Desaturate {
    desaturation: 1
}
