# The feedback sheet over the main window and its send to the server.
list(APPEND PLENWICK_VIEW_QML Main/Feedback/FeedbackSheet.qml)
list(APPEND PLENWICK_VIEW_SOURCES Main/Feedback/FeedbackSheetModel.cpp Main/Feedback/FeedbackSheetModel.h)
