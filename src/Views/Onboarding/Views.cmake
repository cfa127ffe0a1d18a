# The first-run kit: palette, type and motion, controls, screen frame and backgrounds.
list(APPEND PLENWICK_VIEW_QML
  Onboarding/OBEnter.qml Onboarding/OBTracksPointer.qml
  Onboarding/OBPrimaryStyle.qml Onboarding/OBGhostStyle.qml
  Onboarding/OBCardChrome.qml Onboarding/OBOptionCard.qml Onboarding/OBOptionText.qml Onboarding/OBConnectHead.qml
  Onboarding/OBConnectedLabel.qml Onboarding/OBBrandTile.qml Onboarding/OBBrandMark.qml Onboarding/OBNote.qml
  Onboarding/OBToggle.qml Onboarding/OBChip.qml Onboarding/OBNewPill.qml
  Onboarding/OBScreen.qml Onboarding/OBFooterBar.qml Onboarding/OBFooterLeft.qml Onboarding/OBFooterPrimary.qml
  Onboarding/OBHint.qml Onboarding/OBHeader.qml Onboarding/OBTitle.qml Onboarding/OBStepper.qml
  Onboarding/OBKeycap.qml Onboarding/OBTextButton.qml
  Onboarding/OnboardingBackdrop.qml Onboarding/PlenwickRingsFloor.qml Onboarding/HalftoneField.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Onboarding/OnboardingKit.cpp Onboarding/OnboardingKit.h
  Onboarding/RibbonImage.cpp Onboarding/RibbonImage.h)
list(APPEND PLENWICK_VIEW_SHADERS Onboarding/shaders/halftone.frag)

# The first-run flow: its step machine and the rules of its steps as plain C++
# (tested under tests/unit/Views), the companions the steps bind to, and the
# flow and step screens.
list(APPEND PLENWICK_VIEW_LOGIC
  Onboarding/OnboardingFlowRules.cpp Onboarding/OnboardingFlowRules.h
  Onboarding/OnboardingStepRules.cpp Onboarding/OnboardingStepRules.h
  Onboarding/LinearSetupRules.cpp Onboarding/LinearSetupRules.h
  Onboarding/MeetPlenwickRules.cpp Onboarding/MeetPlenwickRules.h)
list(APPEND PLENWICK_VIEW_SOURCES
  Onboarding/OnboardingNav.cpp Onboarding/OnboardingNav.h
  Onboarding/OnboardingFlowModel.cpp Onboarding/OnboardingFlowModel.h
  Onboarding/OnboardingStepModels.cpp Onboarding/OnboardingStepModels.h
  Onboarding/OnboardingLinearSetupModel.cpp Onboarding/OnboardingLinearSetupModel.h
  Onboarding/MeetPlenwickScript.cpp Onboarding/MeetPlenwickScript.h)
list(APPEND PLENWICK_VIEW_QML
  Onboarding/OnboardingFlow.qml Onboarding/WelcomeStep.qml
  Onboarding/ConnectCalendarStep.qml Onboarding/ConnectRowTrailing.qml
  Onboarding/CalendarPickStep.qml Onboarding/ToolsStep.qml
  Onboarding/OnboardingLinearSetup.qml Onboarding/OBFlow.qml Onboarding/ReadyStep.qml
  Onboarding/MeetPlenwickStep.qml Onboarding/MeetPlenwickPrinciple.qml
  Onboarding/MeetPlenwickAppliedCard.qml Onboarding/MeetPlenwickProposalCard.qml
  Onboarding/MeetPlenwickQuietButton.qml Onboarding/MeetPlenwickPromptChip.qml)
