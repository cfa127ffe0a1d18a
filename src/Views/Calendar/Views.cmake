# The calendar's time grid: day columns, headers, now line, drag and drop, the
# trash target, keys and zoom feedback; and the day strip that lays out columns.
# The rules behind them are plain C++ (no Qt Quick) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarView/GridGeometry.cpp Calendar/CalendarView/GridGeometry.h
  Calendar/CalendarView/DayColumnGestures.cpp Calendar/CalendarView/DayColumnGestures.h
  Calendar/CalendarView/GridDrop.cpp Calendar/CalendarView/GridDrop.h
  Calendar/CalendarView/GridKeys.cpp Calendar/CalendarView/GridKeys.h
  Calendar/CalendarView/DragTrashLook.cpp Calendar/CalendarView/DragTrashLook.h
  Calendar/DayStrip/DayStripGeometry.cpp Calendar/DayStrip/DayStripGeometry.h)
