# Quick create's pieces on the time grid: the new item's preview block in its
# slot, the card that places a task, the when fields with their time lists and
# day picker. Their rules are plain C++ (QC) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Calendar/QuickCreate/QC.cpp Calendar/QuickCreate/QC.h
  Calendar/QuickCreate/QuickCreateCardRules.cpp Calendar/QuickCreate/QuickCreateCardRules.h
  Calendar/QuickCreate/QuickCreatePlace.cpp Calendar/QuickCreate/QuickCreatePlace.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/QuickCreate/QCViews.cpp Calendar/QuickCreate/QCViews.h
  Calendar/QuickCreate/QuickCreateCardState.cpp Calendar/QuickCreate/QuickCreateCardState.h)
list(APPEND PLENWICK_VIEW_QML
  Calendar/QuickCreate/QuickCreateSlotPreview.qml Calendar/QuickCreate/PlaceTaskCard.qml
  Calendar/QuickCreate/QCWhenField.qml Calendar/QuickCreate/QCTimeList.qml Calendar/QuickCreate/QCDayPicker.qml
  Calendar/QuickCreate/QuickCreateCard.qml Calendar/QuickCreate/AvailabilityDot.qml
  Calendar/QuickCreate/QuickCreateEventFields.qml Calendar/QuickCreate/QuickCreateTaskFields.qml)
