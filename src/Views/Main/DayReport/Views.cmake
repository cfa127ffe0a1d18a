# The day report of a morning or end-of-day notice, shown in the notices
# centre. Its lists and texts are plain C++ (DayReportRules).
list(APPEND PLENWICK_VIEW_LOGIC
  Main/DayReport/DayReportRules.cpp Main/DayReport/DayReportRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/DayReport/DayReportModel.cpp Main/DayReport/DayReportModel.h)
list(APPEND PLENWICK_VIEW_QML Main/DayReport/DayReport.qml)
