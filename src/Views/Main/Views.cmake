list(APPEND PLENWICK_VIEW_QML Main/MainWindow.qml)
