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
  Calendar/CalendarView/CalendarSwipeNavigator.cpp Calendar/CalendarView/CalendarSwipeNavigator.h)
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarToolbar/CalendarToolbar.qml Calendar/CalendarToolbar/CalendarViewOptionsMenu.qml
  Calendar/CalendarToolbar/ToolbarGlyph.qml Calendar/CalendarToolbar/HoverFill.qml
  Calendar/CalendarView/CalendarView.qml
  Calendar/CalendarView/AllDayRow.qml Calendar/CalendarView/AllDayChip.qml Calendar/CalendarView/ChipSurface.qml
  Calendar/CalendarView/TaskDragSource.qml
  Calendar/CalendarView/OutRow.qml Calendar/CalendarView/OutChip.qml Calendar/CalendarView/OutAvatar.qml
  Calendar/CalendarView/MonthView.qml Calendar/CalendarView/MonthCell.qml Calendar/CalendarView/MonthRowArrival.qml
  Calendar/CalendarView/MonthEventRow.qml Calendar/CalendarView/MonthTaskRow.qml
  Calendar/CalendarView/OverflowButton.qml Calendar/CalendarView/DayBlocksPopover.qml
  Calendar/CalendarView/PopoverEventRow.qml Calendar/CalendarView/PopoverTaskRow.qml)
