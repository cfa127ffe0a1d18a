# The command palette: its rows and fixed actions, the list for a query, the
# scheduling suggestion and the people, event and task searches are plain C++
# (pw::CommandPalette, tested under tests/unit/Views); the model holds its view
# state for QML; the arrival of rows, key caps and the morph frames are shared
# with the find-time card.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Shell/CommandPalette/CommandPaletteRules.cpp Main/Shell/CommandPalette/CommandPaletteRules.h
  Main/Shell/CommandPalette/PaletteSuggestion.cpp Main/Shell/CommandPalette/PaletteSearch.cpp
  Main/Shell/CommandPalette/PaletteIndex.cpp Main/Shell/CommandPalette/PaletteIndex.h
  Main/Shell/CommandPalette/PaletteFormat.cpp Main/Shell/CommandPalette/PaletteFormat.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/CommandPalette/CommandPaletteModel.cpp Main/Shell/CommandPalette/CommandPaletteModel.h
  Main/Shell/CommandPalette/PaletteMorph.cpp Main/Shell/CommandPalette/PaletteMorph.h
  Main/Shell/CommandPalette/PaletteMotion.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/CommandPalette/CommandPalette.qml Main/Shell/CommandPalette/PaletteArrival.qml
  Main/Shell/CommandPalette/PaletteKeyCap.qml Main/Shell/CommandPalette/MorphFrame.qml)
