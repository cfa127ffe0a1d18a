# The calendar's time grid: day columns, headers, now line, drag and drop, the
# trash target, keys and zoom feedback; and the day strip that lays out columns.
# The rules behind them are plain C++ (no Qt Quick) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarView/Grid/TimeGridView.qml Calendar/CalendarView/Grid/DayColumn.qml
  Calendar/CalendarView/Grid/DayHeaderRow.qml
  Calendar/CalendarView/Grid/SweepGhost.qml Calendar/CalendarView/Grid/GridSlotCard.qml
  Calendar/CalendarView/Drag/DropPreviewCard.qml Calendar/CalendarView/Grid/NowLine.qml
  Calendar/CalendarView/Drag/EventDragPreview.qml Calendar/CalendarView/Grid/CalendarGridBody.qml
  Calendar/CalendarView/Drag/DragTrash.qml Calendar/CalendarView/Grid/TextZoomIndicator.qml)
# A day column's axis, shared with the assistant's ghosts.
list(APPEND PLENWICK_VIEW_LOGIC
  Calendar/CalendarView/Grid/DayAxis.cpp Calendar/CalendarView/Grid/DayAxis.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarView/Grid/GridGeometry.cpp Calendar/CalendarView/Grid/GridGeometry.h
  Calendar/CalendarView/Grid/DayColumnGestures.cpp Calendar/CalendarView/Grid/DayColumnGestures.h
  Calendar/CalendarView/Drag/GridDrop.cpp Calendar/CalendarView/Drag/GridDrop.h
  Calendar/CalendarView/Grid/GridKeys.cpp Calendar/CalendarView/Grid/GridKeys.h
  Calendar/CalendarView/Drag/DragTrashLook.cpp Calendar/CalendarView/Drag/DragTrashLook.h
  Calendar/CalendarView/Haptics.cpp Calendar/CalendarView/Haptics.h
  Calendar/CalendarView/Grid/TimeGrid.cpp Calendar/CalendarView/Grid/TimeGrid.h
  Calendar/CalendarView/Drag/DragController.cpp Calendar/CalendarView/Drag/DragController.h
  Calendar/CalendarView/Drag/ResizeEdge.cpp Calendar/CalendarView/Drag/ResizeEdge.h
  Calendar/CalendarView/Grid/DayColumnModel.cpp Calendar/CalendarView/Grid/DayColumnModel.h
  Calendar/CalendarView/Grid/CalendarKeys.cpp Calendar/CalendarView/Grid/CalendarKeys.h
  Calendar/DayStrip/DayStripGeometry.cpp Calendar/DayStrip/DayStripGeometry.h
  Calendar/DayStrip/DayStrip.cpp Calendar/DayStrip/DayStrip.h
  Calendar/DayStrip/DayListModel.cpp Calendar/DayStrip/DayListModel.h)
# The calendar page's shell and month layout: the root view, the toolbar with
# its title, summary and options, swipe scrolling, the all-day lane and the
# month view with its rows and day popover.
list(APPEND PLENWICK_VIEW_LOGIC
  Calendar/CalendarToolbar/ToolbarTexts.cpp Calendar/CalendarToolbar/ToolbarTexts.h
  Calendar/CalendarToolbar/ToolbarDensity.cpp Calendar/CalendarToolbar/ToolbarDensity.h
  Calendar/CalendarView/AllDay/AllDayPlan.cpp Calendar/CalendarView/AllDay/AllDayPlan.h
  Calendar/CalendarView/Month/MonthMatrix.cpp Calendar/CalendarView/Month/MonthMatrix.h
  Calendar/CalendarView/SwipeScroll.cpp Calendar/CalendarView/SwipeScroll.h
  Calendar/CalendarView/Month/PopoverPlacement.cpp Calendar/CalendarView/Month/PopoverPlacement.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarToolbar/CalendarToolbarModel.cpp Calendar/CalendarToolbar/CalendarToolbarModel.h
  Calendar/CalendarView/CalendarShell.cpp Calendar/CalendarView/CalendarShell.h
  Calendar/CalendarView/DayContent.cpp Calendar/CalendarView/DayContent.h
  Calendar/CalendarView/CalendarSwipeNavigator.cpp Calendar/CalendarView/CalendarSwipeNavigator.h
  Calendar/CalendarView/FocusOnPress.cpp Calendar/CalendarView/FocusOnPress.h
  Calendar/CalendarView/FrameGate.cpp Calendar/CalendarView/FrameGate.h)
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarToolbar/CalendarToolbar.qml Calendar/CalendarToolbar/CalendarViewOptionsMenu.qml
  Calendar/CalendarToolbar/ToolbarGlyph.qml Calendar/CalendarToolbar/HoverFill.qml
  Calendar/CalendarView/CalendarView.qml
  Calendar/CalendarView/AllDay/AllDayRow.qml Calendar/CalendarView/AllDay/AllDayChip.qml Calendar/CalendarView/AllDay/ChipSurface.qml
  Calendar/CalendarView/AllDay/OutRow.qml Calendar/CalendarView/AllDay/OutChip.qml Calendar/CalendarView/AllDay/OutAvatar.qml
  Calendar/CalendarView/Month/MonthView.qml Calendar/CalendarView/Month/MonthCell.qml Calendar/CalendarView/Month/MonthRowArrival.qml
  Calendar/CalendarView/Month/MonthEventRow.qml Calendar/CalendarView/Month/MonthTaskRow.qml
  Calendar/CalendarView/Month/OverflowButton.qml Calendar/CalendarView/Month/DayBlocksPopover.qml
  Calendar/CalendarView/Month/PopoverEventRow.qml Calendar/CalendarView/Month/PopoverTaskRow.qml)
