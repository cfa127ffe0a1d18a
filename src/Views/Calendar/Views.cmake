# The calendar page's shell and month layout: the root view, the toolbar with
# its title, summary and options, swipe scrolling, the all-day lane and the
# month view with its rows and day popover.
list(APPEND PLENWICK_VIEW_LOGIC
  Calendar/CalendarToolbar/ToolbarTexts.cpp Calendar/CalendarToolbar/ToolbarTexts.h
  Calendar/CalendarToolbar/ToolbarDensity.cpp Calendar/CalendarToolbar/ToolbarDensity.h
  Calendar/CalendarView/AllDayPlan.cpp Calendar/CalendarView/AllDayPlan.h
  Calendar/CalendarView/MonthMatrix.cpp Calendar/CalendarView/MonthMatrix.h
  Calendar/CalendarView/SwipeScroll.cpp Calendar/CalendarView/SwipeScroll.h)
