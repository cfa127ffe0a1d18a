# The undo toasts at the bottom of the main column: which offers show and which
# one answers Ctrl+Z are plain C++ (undotoast, tested under tests/unit/Views);
# the stack's model follows the stores' offers, the monitor takes Ctrl+Z for
# the one toast that claims it.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/UndoToast/UndoToastRules.cpp Main/UndoToast/UndoToastRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/UndoToast/UndoToastStackModel.cpp Main/UndoToast/UndoToastStackModel.h
  Main/UndoToast/UndoShortcutMonitor.cpp Main/UndoToast/UndoShortcutMonitor.h)
list(APPEND PLENWICK_VIEW_QML
  Main/UndoToast/UndoToastStack.qml Main/UndoToast/UndoToast.qml
  Main/UndoToast/UndoCapsuleButton.qml Main/UndoToast/ToastGlass.qml)
