# The shell inside the main window: its state and keyboard routing, the content
# panel with the right-hand panel, and the icon rail.
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/ContentPanel.qml Main/Shell/RightPanelHost.qml Main/Shell/ShellErrorLine.qml
  Main/Shell/IconRail.qml Main/Shell/RailItem.qml Main/Shell/RailSearchField.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/ShellState.cpp Main/Shell/ShellState.h
  Main/Shell/EscapeStack.cpp Main/Shell/EscapeStack.h
  Main/Shell/ShellKeyRouter.cpp Main/Shell/ShellKeyRouter.h
  Main/Shell/ShellKeyMonitor.cpp Main/Shell/ShellKeyMonitor.h
  Main/Shell/ShellLink.cpp Main/Shell/ShellLink.h
  Main/Shell/StoreShellAssistant.cpp Main/Shell/StoreShellAssistant.h
  Main/Shell/IconRailModel.cpp Main/Shell/IconRailModel.h
  Main/Shell/ContentPanelModel.cpp Main/Shell/ContentPanelModel.h)
# The New tray: where a New request's quick-create card opens.
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/NewTray/NewTray.cpp Main/Shell/NewTray/NewTray.h)
list(APPEND PLENWICK_VIEW_QML Main/Shell/NewTray/NewTray.qml)
