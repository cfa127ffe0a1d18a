# The event composer's pieces. The rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/NewEventSheet/SlotFinder.cpp Main/NewEventSheet/SlotFinder.h)
