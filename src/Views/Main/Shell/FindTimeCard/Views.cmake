# The find-time card over the main window: its model, its C++ state and rules
# (texts, the timeline's geometry, keys), the palette look it shares, the
# timeline, the slot rows and the send button. The rules are plain C++ tested
# under tests/unit/Views.
list(APPEND PLENWICK_VIEW_LOGIC
  Main/Shell/FindTimeCard/FindTimeRules.cpp Main/Shell/FindTimeCard/FindTimeRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/Shell/FindTimeCard/FindTimeModel.cpp Main/Shell/FindTimeCard/FindTimeModel.h
  Main/Shell/FindTimeCard/FindTimeCardState.cpp Main/Shell/FindTimeCard/FindTimeCardState.h
  Main/Shell/FindTimeCard/FindTimeTokens.cpp Main/Shell/FindTimeCard/FindTimeTokens.h)
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/FindTimeCard/FindTimeHost.qml Main/Shell/FindTimeCard/FindTimeCard.qml
  Main/Shell/FindTimeCard/FindTimePlanBody.qml
  Main/Shell/FindTimeCard/BuildIn.qml Main/Shell/FindTimeCard/FindTimeRowStyle.qml
  Main/Shell/FindTimeCard/PaletteScrim.qml Main/Shell/FindTimeCard/PaletteSectionLabel.qml
  Main/Shell/FindTimeCard/PaletteKeys.qml Main/Shell/FindTimeCard/FindTimeAxis.qml
  Main/Shell/FindTimeCard/FindTimeTrack.qml Main/Shell/FindTimeCard/BusyBar.qml
  Main/Shell/FindTimeCard/SuggestedBlock.qml Main/Shell/FindTimeCard/FindTimeSkeleton.qml
  Main/Shell/FindTimeCard/FindTimeShimmer.qml Main/Shell/FindTimeCard/FindTimeShimmerMask.qml
  Main/Shell/FindTimeCard/FindTimeSlotRow.qml
  Main/Shell/FindTimeCard/FindTimeSendButton.qml Main/Shell/FindTimeCard/InkSpinner.qml
  Main/Shell/FindTimeCard/SparkBurst.qml Main/Shell/FindTimeCard/GoldPill.qml
  Main/Shell/FindTimeCard/ReturnCap.qml)
