# The event composer: the sheet in the right-hand panel with its when card,
# calendar and video rows and guests field, over their C++ state (the sheet's
# model and the guests field's), and the composer's kit: its cards, rows and
# dividers, the staggered arrival of its cards, the wrapping chip layout, and
# the local free-slot finder. The rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/NewEventSheet/SlotFinder.cpp Main/NewEventSheet/SlotFinder.h
  Main/NewEventSheet/FlowMetrics.cpp Main/NewEventSheet/FlowMetrics.h
  Main/NewEventSheet/ComposerRules.cpp Main/NewEventSheet/ComposerRules.h
  Main/NewEventSheet/GuestsFieldRules.cpp Main/NewEventSheet/GuestsFieldRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/NewEventSheet/FlowLayout.cpp Main/NewEventSheet/FlowLayout.h
  Main/NewEventSheet/ComposerTokens.cpp Main/NewEventSheet/ComposerTokens.h
  Main/NewEventSheet/NewEventSheetModel.cpp Main/NewEventSheet/NewEventSheetModel.h
  Main/NewEventSheet/CalendarChoices.h Main/NewEventSheet/GuestAvailability.h
  Main/NewEventSheet/GuestsFieldState.cpp Main/NewEventSheet/GuestsFieldState.h)
list(APPEND PLENWICK_VIEW_QML
  Main/NewEventSheet/ComposerCard.qml Main/NewEventSheet/ComposerRow.qml
  Main/NewEventSheet/CardDivider.qml Main/NewEventSheet/ComposerBeat.qml
  Main/NewEventSheet/NewEventSheet.qml Main/NewEventSheet/TimeList.qml
  Main/NewEventSheet/NewEventCalendarRow.qml Main/NewEventSheet/NewEventMeetRow.qml
  Main/NewEventSheet/NewEventPlainField.qml
  Main/NewEventSheet/GuestsField.qml Main/NewEventSheet/GuestChip.qml
  Main/NewEventSheet/SuggestionRow.qml Main/NewEventSheet/MiniAvatar.qml)
