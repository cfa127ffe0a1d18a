# The assistant's side column: its header, tabs, the needs-you list with its
# stacks and cards, the done list; and the proposals drawn on the calendar with
# their glimmer. The rules are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Plenwick/PlenwickInspector/SideColumnRules.cpp Main/Plenwick/PlenwickInspector/SideColumnRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/PlenwickInspector/SideColumnModel.cpp Main/Plenwick/PlenwickInspector/SideColumnModel.h
  Main/Plenwick/PlenwickInspector/LiveDot.h
  Main/Plenwick/PlenwickInspector/SideColumnState.cpp Main/Plenwick/PlenwickInspector/SideColumnState.h
  Main/Plenwick/PlenwickInspector/ProposalTarget.cpp Main/Plenwick/PlenwickInspector/ProposalTarget.h
  Main/Plenwick/PlenwickInspector/GhostFace.cpp Main/Plenwick/PlenwickInspector/GhostFace.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Plenwick/PlenwickInspector/PlenwickInspector.qml Main/Plenwick/PlenwickInspector/PlenwickLivePill.qml
  Main/Plenwick/PlenwickInspector/PlenwickHeaderButton.qml Main/Plenwick/PlenwickInspector/PlenwickNeedsYouList.qml
  Main/Plenwick/PlenwickInspector/NeedsYouCard.qml Main/Plenwick/PlenwickInspector/AnotherTimeButton.qml
  Main/Plenwick/PlenwickInspector/PlenwickDoneList.qml Main/Plenwick/PlenwickInspector/ProposalGhost.qml
  Main/Plenwick/PlenwickInspector/CalendarGlimmer.qml Main/Plenwick/PlenwickInspector/ProposalGhostControls.qml
  Main/Plenwick/PlenwickInspector/PlenwickConfirm.qml Main/Plenwick/PlenwickInspector/NeedsYouStackCard.qml)
# The ghost's resting face draws its shadow with the kit's rounded-shadow shader.
list(APPEND PLENWICK_VIEW_SHADERS Main/Plenwick/shaders/ghostshadow.vert)
