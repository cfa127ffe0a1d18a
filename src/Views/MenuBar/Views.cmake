# The menu-bar panel: today's meeting, its clashes, the rest of the day with its
# free gaps, the tasks due today, the day ribbon and the assistant's strip. The
# lists and texts are plain C++ (menubar) tested under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  MenuBar/MenuBarRules.cpp MenuBar/MenuBarRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  MenuBar/MenuBarModel.cpp MenuBar/MenuBarModel.h MenuBar/MenuBarRows.h MenuBar/MenuOpenMotion.cpp MenuBar/MenuOpenMotion.h
  MenuBar/MenuWindowVisibility.cpp MenuBar/MenuWindowVisibility.h MenuBar/MenuRingFace.cpp MenuBar/MenuRingFace.h MenuBar/MenuStage.cpp MenuBar/MenuStage.h
  MenuBar/MenuHatch.cpp MenuBar/MenuHatch.h MenuBar/MenuRim.cpp MenuBar/MenuRim.h)
set_source_files_properties(MenuBar/MenuTone.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND PLENWICK_VIEW_QML
  MenuBar/MenuBarView.qml MenuBar/MenuTone.qml MenuBar/MenuRowText.qml
  MenuBar/MenuTextAction.qml MenuBar/MenuHeroCard.qml MenuBar/MenuCollisionCard.qml
  MenuBar/MenuLaterRow.qml MenuBar/MenuReconnectRow.qml MenuBar/MenuTaskRow.qml
  MenuBar/MenuPlenwickStrip.qml MenuBar/MenuRowChrome.qml
  MenuBar/MenuReveal.qml
  MenuBar/MenuArrivesAlone.qml MenuBar/MenuPanelSettle.qml MenuBar/MenuRibbonSweep.qml
  MenuBar/MenuDayRibbon.qml MenuBar/MenuSection.qml MenuBar/MenuGlyphButton.qml
 )
