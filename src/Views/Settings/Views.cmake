# The settings window: its routing, sidebar and page slots, the settings control
# kit, and the General page with its diagnostics panel.
list(APPEND PLENWICK_VIEW_QML
  Settings/Window/SettingsView.qml Settings/Window/SettingsNav.qml Settings/Window/SettingsPageSlot.qml Settings/Window/CalmArrival.qml
  Settings/Chrome/SettingsPageHead.qml Settings/Chrome/SettingsGroup.qml Settings/Chrome/SettingsRow.qml Settings/Chrome/SettingsToggleRow.qml
  Settings/Chrome/SettingsSwitch.qml Settings/Chrome/SettingsButtonStyle.qml Settings/Chrome/SettingsButtonLabel.qml
  Settings/Chrome/SettingsAddLabel.qml Settings/Chrome/SettingsSelect.qml Settings/Chrome/SettingsPopUpFace.qml
  Settings/Chrome/SettingsSegmented.qml Settings/Chrome/SettingsKeyCap.qml Settings/Chrome/SettingsKeys.qml Settings/Chrome/SettingsStatus.qml
  Settings/Chrome/SettingsMoreMenu.qml Settings/Chrome/ScopeChip.qml Settings/Chrome/SettingsLogoTile.qml Settings/Chrome/SettingsField.qml
  Settings/Chrome/SettingsPanel.qml Settings/Pages/GeneralSettings.qml Settings/Pages/DiagnosticsSettings.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/Window/SettingsRules.cpp Settings/Window/SettingsRules.h
  Settings/Window/SettingsRouter.cpp Settings/Window/SettingsRouter.h
  Settings/Window/SettingsNavModel.cpp Settings/Window/SettingsNavModel.h
  Settings/Window/SettingsArrival.cpp Settings/Window/SettingsArrival.h
  Settings/Chrome/SettingsKit.cpp Settings/Chrome/SettingsKit.h
  Settings/Pages/GeneralSettingsModel.cpp Settings/Pages/GeneralSettingsModel.h
  Settings/Pages/DiagnosticsModel.cpp Settings/Pages/DiagnosticsModel.h)
# The settings pages.
list(APPEND PLENWICK_VIEW_QML
  Settings/Pages/AppearanceSettings.qml Settings/Pages/ThemeTile.qml Settings/Pages/HourHeightSlider.qml
  Settings/Pages/TasksEventsSettings.qml Settings/Pages/WorkDayChips.qml
  Settings/Pages/ShortcutsSettings.qml Settings/Pages/AboutSettings.qml Settings/Pages/UpdatesSettings.qml
  Settings/Pages/NotificationsSettings.qml Settings/Pages/AccountSettings.qml Settings/Pages/CalendarsSettings.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/Pages/AppearanceSettingsModel.cpp Settings/Pages/AppearanceSettingsModel.h
  Settings/Pages/TasksEventsSettingsModel.cpp Settings/Pages/TasksEventsSettingsModel.h
  Settings/Pages/ShortcutsAboutModels.cpp Settings/Pages/ShortcutsAboutModels.h
  Settings/Pages/NotificationsSettingsModel.cpp Settings/Pages/NotificationsSettingsModel.h
  Settings/Pages/AccountSettingsModel.cpp Settings/Pages/AccountSettingsModel.h
  Settings/Pages/CalendarsSettingsModel.cpp Settings/Pages/CalendarsSettingsModel.h)
# The integration settings: the integrations page, the Fireflies key sheet, the
# connection card kit, and the Linear, Slack and GitHub pages.
list(APPEND PLENWICK_VIEW_SOURCES
  Settings/Integrations/IntegrationRules.cpp Settings/Integrations/IntegrationRules.h
  Settings/Integrations/IntegrationsModel.cpp Settings/Integrations/IntegrationsModel.h
  Settings/Integrations/ToolCardModels.cpp Settings/Integrations/ToolCardModels.h
  Settings/Integrations/KeyFormModels.cpp Settings/Integrations/KeyFormModels.h)
list(APPEND PLENWICK_VIEW_QML
  Settings/Integrations/IntegrationsView.qml Settings/Integrations/IntegrationRow.qml Settings/Integrations/ConnectBurst.qml Settings/Integrations/FirefliesKeySheet.qml
  Settings/Integrations/ConnectionHead.qml Settings/Integrations/ConnectRow.qml Settings/Integrations/DisclosureLink.qml Settings/Integrations/ErrorLine.qml
  Settings/Integrations/ScopeSection.qml Settings/Integrations/LinearSettings.qml Settings/Integrations/LinearConnectionCard.qml Settings/Integrations/SetupStep.qml
  Settings/Integrations/CompleteChoice.qml Settings/Integrations/SetupCelebration.qml Settings/Integrations/LinearTeamToast.qml Settings/Integrations/SlackSettings.qml
  Settings/Integrations/SlackConnectionCard.qml Settings/Integrations/GitHubSettings.qml Settings/Integrations/GitHubConnectionCard.qml
  Settings/Integrations/LegacyLinearKey.qml)
