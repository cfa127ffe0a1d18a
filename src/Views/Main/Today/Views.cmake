# The Today page: the date line, greeting and the day's sentence over today's
# schedule with its now marker, evening line and rows. The texts and the
# schedule's order are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Today/TodayRules.cpp Main/Today/TodayRules.h
  Main/Today/TodayLede.cpp Main/Today/TodayLede.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Today/TodayModel.cpp Main/Today/TodayModel.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Today/TodayPage.qml Main/Today/TodayGreeting.qml Main/Today/TodaySchedule.qml
  Main/Today/TodayItemFrame.qml Main/Today/TodayItemTitle.qml
  Main/Today/TodayEventRow.qml Main/Today/TodayTaskRow.qml
  Main/Today/TodayTimeLeftChip.qml Main/Today/TodayJoinButton.qml)
