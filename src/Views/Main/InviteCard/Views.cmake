# An invitation's card with its three answers, and the rail's notifications
# bell. Their rules are plain C++ (InviteRules) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/InviteCard/InviteRules.cpp Main/InviteCard/InviteRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/InviteCard/InviteCardModel.cpp Main/InviteCard/InviteCardModel.h
  Main/InviteCard/InvitesBellModel.cpp Main/InviteCard/InvitesBellModel.h)
list(APPEND PLENWICK_VIEW_QML
  Main/InviteCard/InviteCard.qml Main/InviteCard/InvitesBell.qml)
