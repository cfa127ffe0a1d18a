# The calendar's time grid: day columns, headers, now line, drag and drop, the
# trash target, keys and zoom feedback; and the day strip that lays out columns.
# The rules behind them are plain C++ (no Qt Quick) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarView/TimeGridView.qml Calendar/CalendarView/DayColumn.qml
  Calendar/CalendarView/DayHeaderRow.qml
  Calendar/CalendarView/SweepGhost.qml Calendar/CalendarView/GridSlotCard.qml
  Calendar/CalendarView/DropPreviewCard.qml Calendar/CalendarView/NowLine.qml
  Calendar/CalendarView/EventDragPreview.qml Calendar/CalendarView/CalendarGridBody.qml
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
  Calendar/CalendarView/ResizeEdge.cpp Calendar/CalendarView/ResizeEdge.h
  Calendar/CalendarView/DayColumnModel.cpp Calendar/CalendarView/DayColumnModel.h
  Calendar/CalendarView/CalendarKeys.cpp Calendar/CalendarView/CalendarKeys.h
  Calendar/DayStrip/DayStripGeometry.cpp Calendar/DayStrip/DayStripGeometry.h
  Calendar/DayStrip/DayStrip.cpp Calendar/DayStrip/DayStrip.h
  Calendar/DayStrip/DayListModel.cpp Calendar/DayStrip/DayListModel.h)
# The calendar page's shell and month layout: the root view, the toolbar with
# its title, summary and options, swipe scrolling, the all-day lane and the
# month view with its rows and day popover.
list(APPEND PLENWICK_VIEW_LOGIC
  Calendar/CalendarToolbar/ToolbarTexts.cpp Calendar/CalendarToolbar/ToolbarTexts.h
  Calendar/CalendarToolbar/ToolbarDensity.cpp Calendar/CalendarToolbar/ToolbarDensity.h
  Calendar/CalendarView/AllDayPlan.cpp Calendar/CalendarView/AllDayPlan.h
  Calendar/CalendarView/MonthMatrix.cpp Calendar/CalendarView/MonthMatrix.h
  Calendar/CalendarView/SwipeScroll.cpp Calendar/CalendarView/SwipeScroll.h
  Calendar/CalendarView/PopoverPlacement.cpp Calendar/CalendarView/PopoverPlacement.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarToolbar/CalendarToolbarModel.cpp Calendar/CalendarToolbar/CalendarToolbarModel.h
  Calendar/CalendarView/CalendarShell.cpp Calendar/CalendarView/CalendarShell.h
  Calendar/CalendarView/CalendarSwipeNavigator.cpp Calendar/CalendarView/CalendarSwipeNavigator.h
  Calendar/CalendarView/FocusOnPress.cpp Calendar/CalendarView/FocusOnPress.h
  Calendar/CalendarView/FrameGate.cpp Calendar/CalendarView/FrameGate.h)
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarToolbar/CalendarToolbar.qml Calendar/CalendarToolbar/CalendarViewOptionsMenu.qml
  Calendar/CalendarToolbar/ToolbarGlyph.qml Calendar/CalendarToolbar/HoverFill.qml
  Calendar/CalendarView/CalendarView.qml
  Calendar/CalendarView/AllDayRow.qml Calendar/CalendarView/AllDayChip.qml Calendar/CalendarView/ChipSurface.qml
  Calendar/CalendarView/OutRow.qml Calendar/CalendarView/OutChip.qml Calendar/CalendarView/OutAvatar.qml
  Calendar/CalendarView/MonthView.qml Calendar/CalendarView/MonthCell.qml Calendar/CalendarView/MonthRowArrival.qml
  Calendar/CalendarView/MonthEventRow.qml Calendar/CalendarView/MonthTaskRow.qml
  Calendar/CalendarView/OverflowButton.qml Calendar/CalendarView/DayBlocksPopover.qml
  Calendar/CalendarView/PopoverEventRow.qml Calendar/CalendarView/PopoverTaskRow.qml)
