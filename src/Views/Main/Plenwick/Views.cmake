# The assistant's kit and cards: the palette and texts, pills, capsules, the
# card surface, shimmering text, source marks, the glyph and checks, the Slack
# send-time control (PlenwickComponents); the day agenda card; the card reads;
# the empty orbit; the quiet moves; the connect card's auto-note row. The rules
# are plain C++ tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Plenwick/PlenwickComponents/PlenwickKitRules.cpp Main/Plenwick/PlenwickComponents/PlenwickKitRules.h
  Main/Plenwick/PlenwickComponents/SlackReachRules.cpp Main/Plenwick/PlenwickComponents/SlackReachRules.h
  Main/Plenwick/PlenwickAgendaCard/AgendaRules.cpp Main/Plenwick/PlenwickAgendaCard/AgendaRules.h
  Main/Plenwick/PlenwickCardReads/CardReadRules.cpp Main/Plenwick/PlenwickCardReads/CardReadRules.h
  Main/Plenwick/PlenwickEmptyOrbit/OrbitRules.cpp Main/Plenwick/PlenwickEmptyOrbit/OrbitRules.h
  Main/Plenwick/PlenwickQuietState/QuietRules.cpp Main/Plenwick/PlenwickQuietState/QuietRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/PlenwickComponents/PKTokens.cpp Main/Plenwick/PlenwickComponents/PKTokens.h
  Main/Plenwick/PlenwickComponents/SlackReachModel.cpp Main/Plenwick/PlenwickComponents/SlackReachModel.h
  Main/Plenwick/PlenwickAgendaCard/PlenwickAgendaModel.cpp Main/Plenwick/PlenwickAgendaCard/PlenwickAgendaModel.h
  Main/Plenwick/PlenwickCardReads/PlenwickCardReadModel.cpp Main/Plenwick/PlenwickCardReads/PlenwickCardReadModel.h
  Main/Plenwick/PlenwickEmptyOrbit/PlenwickOrbitModel.cpp Main/Plenwick/PlenwickEmptyOrbit/PlenwickOrbitModel.h
  Main/Plenwick/PlenwickQuietState/PlenwickQuietModel.cpp Main/Plenwick/PlenwickQuietState/PlenwickQuietModel.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.cpp Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Plenwick/PlenwickComponents/PlenwickGlyph.qml Main/Plenwick/PlenwickComponents/PlenwickSparkle.qml
  Main/Plenwick/PlenwickComponents/PlenwickSourceLogo.qml Main/Plenwick/PlenwickComponents/PlenwickSourceTile.qml
  Main/Plenwick/PlenwickComponents/CheckShape.qml Main/Plenwick/PlenwickComponents/CheckDrawOn.qml
  Main/Plenwick/PlenwickComponents/PlenwickMoreMenu.qml Main/Plenwick/PlenwickComponents/PlenwickPillStyle.qml
  Main/Plenwick/PlenwickComponents/PlenwickCapsuleStyle.qml Main/Plenwick/PlenwickComponents/PlenwickCardSurface.qml
  Main/Plenwick/PlenwickComponents/ShimmerText.qml Main/Plenwick/PlenwickComponents/SlackReach.qml
  Main/Plenwick/PlenwickAgendaCard/PlenwickAgendaCard.qml
  Main/Plenwick/PlenwickCardReads/PlenwickCardReadButtons.qml Main/Plenwick/PlenwickCardReads/PlenwickCardReadPanel.qml
  Main/Plenwick/PlenwickEmptyOrbit/PlenwickEmptyOrbit.qml
  Main/Plenwick/PlenwickQuietState/PlenwickQuietMoves.qml
  Main/Plenwick/PlenwickConnectCard/PlenwickAutoNoteRow.qml)
list(APPEND PLENWICK_VIEW_SHADERS Main/Plenwick/shaders/shimmer.frag Main/Plenwick/shaders/sheen.frag)
