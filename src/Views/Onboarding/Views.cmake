# The first-run kit: palette, type and motion, controls, screen frame and backgrounds.
list(APPEND PLENWICK_VIEW_QML
  Onboarding/Kit/OBEnter.qml Onboarding/Kit/OBTracksPointer.qml
  Onboarding/Kit/OBPrimaryStyle.qml Onboarding/Kit/OBGhostStyle.qml
  Onboarding/Kit/OBCardChrome.qml Onboarding/Kit/OBOptionCard.qml Onboarding/Kit/OBOptionText.qml Onboarding/Kit/OBConnectHead.qml
  Onboarding/Kit/OBConnectedLabel.qml Onboarding/Kit/OBBrandTile.qml Onboarding/Kit/OBBrandMark.qml Onboarding/Kit/OBNote.qml
  Onboarding/Kit/OBToggle.qml Onboarding/Kit/OBChip.qml Onboarding/Kit/OBNewPill.qml
  Onboarding/Kit/OBScreen.qml Onboarding/Kit/OBFooterBar.qml Onboarding/Kit/OBFooterLeft.qml Onboarding/Kit/OBFooterPrimary.qml
  Onboarding/Kit/OBHint.qml Onboarding/Kit/OBHeader.qml Onboarding/Kit/OBTitle.qml Onboarding/Kit/OBStepper.qml
  Onboarding/Kit/OBKeycap.qml Onboarding/Kit/OBTextButton.qml
  Onboarding/Rings/OnboardingBackdrop.qml Onboarding/Rings/PlenwickRingsFloor.qml Onboarding/Rings/HalftoneField.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Onboarding/Kit/OnboardingKit.cpp Onboarding/Kit/OnboardingKit.h
  Onboarding/Rings/RibbonImage.cpp Onboarding/Rings/RibbonImage.h)
list(APPEND PLENWICK_VIEW_SHADERS Onboarding/Rings/shaders/halftone.frag)
list(APPEND PLENWICK_VIEW_LOGIC
  Onboarding/Kit/OnboardingMotion.cpp Onboarding/Kit/OnboardingMotion.h
  Onboarding/Kit/OnboardingPalette.cpp Onboarding/Kit/OnboardingPalette.h
  Onboarding/Rings/Halftone.cpp Onboarding/Rings/Halftone.h
  Onboarding/Rings/RibbonBake.cpp Onboarding/Rings/RibbonBake.h)

# The first-run flow: its step machine and the rules of its steps as plain C++
# (tested under tests/unit/Views), the companions the steps bind to, and the
# flow and step screens.
list(APPEND PLENWICK_VIEW_LOGIC
  Onboarding/Flow/OnboardingFlowRules.cpp Onboarding/Flow/OnboardingFlowRules.h
  Onboarding/Steps/OnboardingStepRules.cpp Onboarding/Steps/OnboardingStepRules.h
  Onboarding/Steps/LinearSetupRules.cpp Onboarding/Steps/LinearSetupRules.h
  Onboarding/MeetPlenwick/MeetPlenwickRules.cpp Onboarding/MeetPlenwick/MeetPlenwickRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Onboarding/Flow/OnboardingNav.cpp Onboarding/Flow/OnboardingNav.h
  Onboarding/Flow/OnboardingFlowModel.cpp Onboarding/Flow/OnboardingFlowModel.h
  Onboarding/Steps/OnboardingStepModels.cpp Onboarding/Steps/OnboardingStepModels.h
  Onboarding/Steps/OnboardingLinearSetupModel.cpp Onboarding/Steps/OnboardingLinearSetupModel.h
  Onboarding/MeetPlenwick/MeetPlenwickScript.cpp Onboarding/MeetPlenwick/MeetPlenwickScript.h)
list(APPEND PLENWICK_VIEW_QML
  Onboarding/Flow/OnboardingFlow.qml Onboarding/Steps/WelcomeStep.qml
  Onboarding/Steps/ConnectCalendarStep.qml Onboarding/Steps/ConnectRowTrailing.qml
  Onboarding/Steps/CalendarPickStep.qml Onboarding/Steps/ToolsStep.qml
  Onboarding/Steps/OnboardingLinearSetup.qml Onboarding/Kit/OBFlow.qml Onboarding/Steps/ReadyStep.qml
  Onboarding/MeetPlenwick/MeetPlenwickStep.qml Onboarding/MeetPlenwick/MeetPlenwickPrinciple.qml
  Onboarding/MeetPlenwick/MeetPlenwickAppliedCard.qml Onboarding/MeetPlenwick/MeetPlenwickProposalCard.qml
  Onboarding/MeetPlenwick/MeetPlenwickQuietButton.qml Onboarding/MeetPlenwick/MeetPlenwickPromptChip.qml)
