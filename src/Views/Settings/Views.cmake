# The settings window: its routing, sidebar and page slots, the settings control
# kit, and the General page with its diagnostics panel.
list(APPEND PLENWICK_VIEW_QML
  Settings/SettingsView.qml Settings/SettingsNav.qml Settings/SettingsPageSlot.qml Settings/CalmArrival.qml
  Settings/SettingsPageHead.qml Settings/SettingsGroup.qml Settings/SettingsRow.qml Settings/SettingsToggleRow.qml
  Settings/SettingsSwitch.qml Settings/SettingsButtonStyle.qml Settings/SettingsButtonLabel.qml
  Settings/SettingsAddLabel.qml Settings/SettingsSelect.qml Settings/SettingsPopUpFace.qml
  Settings/SettingsSegmented.qml Settings/SettingsKeyCap.qml Settings/SettingsKeys.qml Settings/SettingsStatus.qml
  Settings/SettingsMoreMenu.qml Settings/ScopeChip.qml Settings/SettingsLogoTile.qml Settings/SettingsField.qml
  Settings/SettingsPanel.qml Settings/GeneralSettings.qml Settings/DiagnosticsSettings.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/SettingsRules.cpp Settings/SettingsRules.h
  Settings/SettingsRouter.cpp Settings/SettingsRouter.h
  Settings/SettingsNavModel.cpp Settings/SettingsNavModel.h
  Settings/SettingsArrival.cpp Settings/SettingsArrival.h
  Settings/SettingsKit.cpp Settings/SettingsKit.h
  Settings/GeneralSettingsModel.cpp Settings/GeneralSettingsModel.h
  Settings/DiagnosticsModel.cpp Settings/DiagnosticsModel.h)
# The settings pages.
list(APPEND PLENWICK_VIEW_QML
  Settings/AppearanceSettings.qml Settings/ThemeTile.qml Settings/HourHeightSlider.qml
  Settings/TasksEventsSettings.qml Settings/WorkDayChips.qml
  Settings/ShortcutsSettings.qml Settings/AboutSettings.qml Settings/UpdatesSettings.qml
  Settings/NotificationsSettings.qml Settings/AccountSettings.qml Settings/CalendarsSettings.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/AppearanceSettingsModel.cpp Settings/AppearanceSettingsModel.h
  Settings/TasksEventsSettingsModel.cpp Settings/TasksEventsSettingsModel.h
  Settings/ShortcutsAboutModels.cpp Settings/ShortcutsAboutModels.h
  Settings/NotificationsSettingsModel.cpp Settings/NotificationsSettingsModel.h
  Settings/AccountSettingsModel.cpp Settings/AccountSettingsModel.h
  Settings/CalendarsSettingsModel.cpp Settings/CalendarsSettingsModel.h)
# The integration settings: the integrations page, the Fireflies key sheet, the
# connection card kit, and the Linear, Slack and GitHub pages.
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/IntegrationRules.cpp Settings/IntegrationRules.h
  Settings/IntegrationsModel.cpp Settings/IntegrationsModel.h
  Settings/ToolCardModels.cpp Settings/ToolCardModels.h
  Settings/KeyFormModels.cpp Settings/KeyFormModels.h)
list(APPEND PLENWICK_VIEW_QML
  Settings/IntegrationsView.qml Settings/IntegrationRow.qml Settings/ConnectBurst.qml Settings/FirefliesKeySheet.qml
  Settings/ConnectionHead.qml Settings/ConnectRow.qml Settings/DisclosureLink.qml Settings/ErrorLine.qml
  Settings/ScopeSection.qml Settings/LinearSettings.qml Settings/LinearConnectionCard.qml Settings/SetupStep.qml
  Settings/CompleteChoice.qml Settings/SetupCelebration.qml Settings/LinearTeamToast.qml Settings/SlackSettings.qml
  Settings/SlackConnectionCard.qml Settings/GitHubSettings.qml Settings/GitHubConnectionCard.qml
  Settings/LegacyLinearKey.qml)
