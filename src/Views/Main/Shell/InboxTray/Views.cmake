# The inbox tray of tasks waiting for a time, with its source chips, "Place
# all" and its rows (source mark, detail line, slot offer, duration and menus,
# drag card). The rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Shell/InboxTray/InboxRules.cpp Main/Shell/InboxTray/InboxRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/InboxTray/InboxTrayModel.cpp Main/Shell/InboxTray/InboxTrayModel.h
  Main/Shell/InboxTray/InboxRows.cpp Main/Shell/InboxTray/InboxRows.h
  Main/Shell/InboxTray/InboxSlot.cpp Main/Shell/InboxTray/InboxSlot.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/InboxTray/InboxTray.qml Main/Shell/InboxTray/InboxRow.qml
  Main/Shell/InboxTray/InboxSourceIcon.qml Main/Shell/InboxTray/InboxDuration.qml
  Main/Shell/InboxTray/InboxDragGhost.qml)
