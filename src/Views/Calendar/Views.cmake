# The calendar's time grid: day columns, headers, now line, drag and drop, the
# trash target, keys and zoom feedback; and the day strip that lays out columns.
# The rules behind them are plain C++ (no Qt Quick) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarView/TimeGridView.qml Calendar/CalendarView/DayColumn.qml
  Calendar/CalendarView/GridBlockCard.qml Calendar/CalendarView/DayHeaderRow.qml
  Calendar/CalendarView/SweepGhost.qml Calendar/CalendarView/ResizeHandle.qml
  Calendar/CalendarView/DropPreviewCard.qml Calendar/CalendarView/NowLine.qml
  Calendar/CalendarView/EventDragPreview.qml Calendar/CalendarView/CalendarGridPage.qml
  Calendar/CalendarView/DragTrash.qml Calendar/CalendarView/TextZoomIndicator.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarView/GridGeometry.cpp Calendar/CalendarView/GridGeometry.h
  Calendar/CalendarView/DayColumnGestures.cpp Calendar/CalendarView/DayColumnGestures.h
  Calendar/CalendarView/GridDrop.cpp Calendar/CalendarView/GridDrop.h
  Calendar/CalendarView/GridKeys.cpp Calendar/CalendarView/GridKeys.h
  Calendar/CalendarView/DragTrashLook.cpp Calendar/CalendarView/DragTrashLook.h
  Calendar/CalendarView/Haptics.cpp Calendar/CalendarView/Haptics.h
  Calendar/CalendarView/TimeGrid.cpp Calendar/CalendarView/TimeGrid.h
  Calendar/CalendarView/DragController.cpp Calendar/CalendarView/DragController.h
  Calendar/CalendarView/DayColumnModel.cpp Calendar/CalendarView/DayColumnModel.h
  Calendar/CalendarView/CalendarKeys.cpp Calendar/CalendarView/CalendarKeys.h
  Calendar/DayStrip/DayStripGeometry.cpp Calendar/DayStrip/DayStripGeometry.h
  Calendar/DayStrip/DayStrip.cpp Calendar/DayStrip/DayStrip.h
  Calendar/DayStrip/DayListModel.cpp Calendar/DayStrip/DayListModel.h)
