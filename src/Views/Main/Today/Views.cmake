# The Today page: the date line, greeting and the day's sentence over today's
# schedule with its now marker, evening line and rows. The texts and the
# schedule's order are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Today/TodayRules.cpp Main/Today/TodayRules.h
  Main/Today/TodayLede.cpp Main/Today/TodayLede.h)
