# The command palette's pieces the find-time card shares: the key cap and the
# matched frames that let one overlay grow out of the other.
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/CommandPalette/PaletteMorph.cpp Main/Shell/CommandPalette/PaletteMorph.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/CommandPalette/PaletteKeyCap.qml Main/Shell/CommandPalette/MorphFrame.qml)
