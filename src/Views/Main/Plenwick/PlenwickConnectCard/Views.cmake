# The chat's connect card and its calendars and Linear teams pickers: their
# rules as plain C++ (tested under tests/unit/Views), their companions and views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Plenwick/PlenwickConnectCard/ConnectCardRules.cpp Main/Plenwick/PlenwickConnectCard/ConnectCardRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/PlenwickConnectCard/ConnectCardModels.cpp Main/Plenwick/PlenwickConnectCard/ConnectCardModels.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Plenwick/PlenwickConnectCard/PlenwickConnectCardView.qml
  Main/Plenwick/PlenwickConnectCard/ConnectCalendars.qml Main/Plenwick/PlenwickConnectCard/ConnectLinearTeams.qml)
