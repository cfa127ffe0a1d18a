# The calendar's cards: the card styling kit (CalendarKit) and the event and
# task cards, the task detail card and the markdown of its notes (CalendarView).
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarKit/TintedCardBackground.qml Calendar/CalendarKit/TintChip.qml
  Calendar/CalendarKit/CardCheck.qml Calendar/CalendarKit/GutterHourLabel.qml Calendar/CalendarKit/GridArrival.qml
  Calendar/CalendarKit/CalStyle.qml
  Calendar/CalendarView/EventBlock.qml Calendar/CalendarView/EventJoinButton.qml
  Calendar/CalendarView/EventBlockMenu.qml Calendar/CalendarView/TaskBlock.qml
  Calendar/CalendarView/TaskBlockMenu.qml Calendar/CalendarView/TaskDetailCard.qml
  Calendar/CalendarView/MarkdownBlock.qml Calendar/CalendarView/MarkdownImage.qml
  Calendar/CalendarView/LinkText.qml Calendar/CalendarView/DashedOutline.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarKit/CardKit.cpp Calendar/CalendarKit/CardKit.h
  Calendar/CalendarView/CardRules.cpp Calendar/CalendarView/CardRules.h
  Calendar/CalendarView/Cards.cpp Calendar/CalendarView/Cards.h
  Calendar/CalendarView/MarkdownImageState.cpp Calendar/CalendarView/MarkdownImageState.h)
set_source_files_properties(Calendar/CalendarKit/CalStyle.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
