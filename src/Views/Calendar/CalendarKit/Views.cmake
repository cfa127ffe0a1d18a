# The card styling kit every calendar card is made of: the tinted background,
# note chip, check circle, gutter hour label, arrival of a column's cards, the
# calendar's fixed colours, and the hue and detail rules behind them.
list(APPEND PLENWICK_VIEW_QML
  Calendar/CalendarKit/TintedCardBackground.qml Calendar/CalendarKit/TintChip.qml
  Calendar/CalendarKit/CardCheck.qml Calendar/CalendarKit/GutterHourLabel.qml Calendar/CalendarKit/GridArrival.qml
  Calendar/CalendarKit/CalStyle.qml
)
list(APPEND PLENWICK_VIEW_SOURCES
  Calendar/CalendarKit/CardKit.cpp Calendar/CalendarKit/CardKit.h)
set_source_files_properties(Calendar/CalendarKit/CalStyle.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
