# The assistant's own page: its tabs, the composer under all of them and the new chat.
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/PlenwickPage/PlenwickPageRules.cpp Main/Plenwick/PlenwickPage/PlenwickPageRules.h
  Main/Plenwick/PlenwickPage/PlenwickPageModel.cpp Main/Plenwick/PlenwickPage/PlenwickPageModel.h)
list(APPEND PLENWICK_VIEW_QML Main/Plenwick/PlenwickPage/PlenwickPage.qml)
