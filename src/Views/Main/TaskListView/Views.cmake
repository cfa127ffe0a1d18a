# The Tasks page: its tabs, dated sections, search, rows with their check, plan
# button, source caption and menus, the add field, the assistant's suggestions,
# the Slack message card, dragging and reordering, the scroll thumb and the
# empty state's picture. The rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/TaskListView/TasksRules.cpp Main/TaskListView/TasksRules.h
  Main/TaskListView/TaskRowRules.cpp Main/TaskListView/TaskRowRules.h
  Main/TaskListView/TaskValue.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/TaskListView/TasksListModel.cpp Main/TaskListView/TasksListModel.h
  Main/TaskListView/TasksPageModel.cpp Main/TaskListView/TasksPageModel.h
  Main/TaskListView/TaskListKit.cpp Main/TaskListView/TaskListKit.h
  Main/TaskListView/SlackMessageModel.cpp Main/TaskListView/SlackMessageModel.h
  Main/TaskListView/TaskReorder.cpp Main/TaskListView/TaskReorder.h
  Main/TaskListView/ScrollTracker.cpp Main/TaskListView/ScrollTracker.h)
list(APPEND PLENWICK_VIEW_QML
  Main/TaskListView/TasksPage.qml Main/TaskListView/TasksList.qml
  Main/TaskListView/TasksTabBar.qml Main/TaskListView/TasksSearchField.qml
  Main/TaskListView/TaskRow.qml Main/TaskListView/TaskRowMenu.qml Main/TaskListView/TaskCheck.qml
  Main/TaskListView/TaskPlanButton.qml Main/TaskListView/TaskSourceLabel.qml
  Main/TaskListView/AddTaskField.qml Main/TaskListView/TasksSuggestions.qml
  Main/TaskListView/SlackMessageDetail.qml Main/TaskListView/ScrollThumb.qml Main/TaskListView/RowStack.qml
  Main/TaskListView/TaskDragModifier.qml Main/TaskListView/ReorderDropDelegate.qml
  Main/TaskListView/TasksEmptyIllustration.qml)
