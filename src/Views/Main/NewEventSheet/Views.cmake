# The event composer's kit: its cards, rows and dividers, the staggered arrival
# of its cards, the wrapping chip layout, and the local free-slot finder. The
# rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/NewEventSheet/SlotFinder.cpp Main/NewEventSheet/SlotFinder.h
  Main/NewEventSheet/FlowMetrics.cpp Main/NewEventSheet/FlowMetrics.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/NewEventSheet/FlowLayout.cpp Main/NewEventSheet/FlowLayout.h
  Main/NewEventSheet/ComposerTokens.cpp Main/NewEventSheet/ComposerTokens.h)
list(APPEND PLENWICK_VIEW_QML
  Main/NewEventSheet/ComposerCard.qml Main/NewEventSheet/ComposerRow.qml
  Main/NewEventSheet/CardDivider.qml Main/NewEventSheet/ComposerBeat.qml)
