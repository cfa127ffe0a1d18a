# The event details: the host over the main column with the calendar cards'
# anchors and the outside-click monitor, the card with its sections and inline
# editor, and the guests' rows and faces. Their rules are plain C++
# (EventCardRules) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/EventInspector/EventCardRules.cpp Main/EventInspector/EventCardRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/EventInspector/EventCardAnchors.cpp Main/EventInspector/EventCardAnchors.h
  Main/EventInspector/EventCardHostModel.cpp Main/EventInspector/EventCardHostModel.h
  Main/EventInspector/OutsideClickMonitor.cpp Main/EventInspector/OutsideClickMonitor.h
  Main/EventInspector/EventCardModel.cpp Main/EventInspector/EventCardModel.h
  Main/EventInspector/EventDetails.cpp Main/EventInspector/EventDetails.h
  Main/EventInspector/GuestLook.cpp Main/EventInspector/GuestLook.h)
list(APPEND PLENWICK_VIEW_QML
  Main/EventInspector/EventCardHost.qml Main/EventInspector/EventCard.qml
  Main/EventInspector/EventCardSection.qml Main/EventInspector/EventCardGuests.qml
  Main/EventInspector/EventCardField.qml Main/EventInspector/EventCardTimeField.qml
  Main/EventInspector/EventCardEditor.qml
  Main/EventInspector/AttendeeRow.qml Main/EventInspector/AttendeeAvatar.qml
  Main/EventInspector/ResponseDot.qml Main/EventInspector/ResponseBadge.qml
  Main/EventInspector/GuestFace.qml)
