# The calendar's cards: the event and task cards with their menus and join
# button, the task detail card, and the markdown of task notes with its images
# and link text. Their rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarView/Cards/EventBlock.qml Calendar/CalendarView/Cards/EventJoinButton.qml
  Calendar/CalendarView/Cards/EventBlockMenu.qml Calendar/CalendarView/Cards/TaskBlock.qml
  Calendar/CalendarView/Cards/TaskBlockMenu.qml Calendar/CalendarView/Cards/TaskDetailCard.qml
  Calendar/CalendarView/Markdown/MarkdownBlock.qml Calendar/CalendarView/Markdown/MarkdownImage.qml
  Calendar/CalendarView/Markdown/LinkText.qml
  Calendar/CalendarView/Warmup/GridMovingWarmup.qml Calendar/CalendarView/Warmup/FirstFrameWarmup.qml
)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarView/Cards/CardRules.cpp Calendar/CalendarView/Cards/CardRules.h
  Calendar/CalendarView/Cards/CardText.cpp Calendar/CalendarView/Cards/CardText.h
  Calendar/CalendarView/Cards/CardFace.cpp Calendar/CalendarView/Cards/CardFace.h
  Calendar/CalendarView/Cards/Cards.cpp Calendar/CalendarView/Cards/Cards.h
  Calendar/CalendarView/Cards/CardPressTracker.cpp Calendar/CalendarView/Cards/CardPressTracker.h
  Calendar/CalendarView/Cards/CardPointer.cpp Calendar/CalendarView/Cards/CardPointer.h
  Calendar/CalendarView/Cards/RestCard.cpp Calendar/CalendarView/Cards/RestCard.h
  Calendar/CalendarView/Cards/CardLayer.cpp Calendar/CalendarView/Cards/CardLayer.h
  Calendar/CalendarView/Cards/CardAccessible.cpp Calendar/CalendarView/Cards/CardAccessible.h
  Calendar/CalendarView/Cards/FullCards.cpp Calendar/CalendarView/Cards/FullCards.h
  Calendar/CalendarView/Warmup/CardWarmup.cpp Calendar/CalendarView/Warmup/CardWarmup.h
  Calendar/CalendarView/Grid/HourLines.cpp Calendar/CalendarView/Grid/HourLines.h
  Calendar/CalendarView/Cards/DashedOutline.cpp Calendar/CalendarView/Cards/DashedOutline.h
  Calendar/CalendarView/Markdown/MarkdownImageState.cpp Calendar/CalendarView/Markdown/MarkdownImageState.h)
