# The calendar's cards: the event and task cards with their menus and join
# button, the task detail card, and the markdown of task notes with its images
# and link text. Their rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarView/EventBlock.qml Calendar/CalendarView/EventJoinButton.qml
  Calendar/CalendarView/EventBlockMenu.qml Calendar/CalendarView/TaskBlock.qml
  Calendar/CalendarView/TaskBlockMenu.qml Calendar/CalendarView/TaskDetailCard.qml
  Calendar/CalendarView/MarkdownBlock.qml Calendar/CalendarView/MarkdownImage.qml
  Calendar/CalendarView/LinkText.qml
  Calendar/CalendarView/GridMovingWarmup.qml Calendar/CalendarView/FirstFrameWarmup.qml
)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarView/CardRules.cpp Calendar/CalendarView/CardRules.h
  Calendar/CalendarView/CardText.cpp Calendar/CalendarView/CardText.h
  Calendar/CalendarView/CardFace.cpp Calendar/CalendarView/CardFace.h
  Calendar/CalendarView/Cards.cpp Calendar/CalendarView/Cards.h
  Calendar/CalendarView/CardPressTracker.cpp Calendar/CalendarView/CardPressTracker.h
  Calendar/CalendarView/CardPointer.cpp Calendar/CalendarView/CardPointer.h
  Calendar/CalendarView/RestCard.cpp Calendar/CalendarView/RestCard.h
  Calendar/CalendarView/CardLayer.cpp Calendar/CalendarView/CardLayer.h
  Calendar/CalendarView/CardAccessible.cpp Calendar/CalendarView/CardAccessible.h
  Calendar/CalendarView/FullCards.cpp Calendar/CalendarView/FullCards.h
  Calendar/CalendarView/CardWarmup.cpp Calendar/CalendarView/CardWarmup.h
  Calendar/CalendarView/HourLines.cpp Calendar/CalendarView/HourLines.h
  Calendar/CalendarView/DashedOutline.cpp Calendar/CalendarView/DashedOutline.h
  Calendar/CalendarView/MarkdownImageState.cpp Calendar/CalendarView/MarkdownImageState.h)
