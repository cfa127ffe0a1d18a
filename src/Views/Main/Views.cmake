# The main window's root view and the signed-out views: the sign-in chrome, the
# form and its pictures, the signed-out placeholder and the welcome curtain.
list(APPEND PLENWICK_VIEW_QML
  Main/MainWindow.qml
  Main/AuthField.qml Main/AuthSwap.qml Main/AuthLink.qml Main/AuthTextLink.qml Main/AuthErrorLine.qml
  Main/ShakeEffect.qml Main/AuthGap.qml Main/PlenwickMark.qml
  Main/SignInShowcase.qml Main/SignInForm.qml Main/SignInPrompt.qml Main/WelcomeCurtain.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/AuthChrome.cpp Main/AuthChrome.h
  Main/SignInFormModel.cpp Main/SignInFormModel.h
  Main/WelcomeCurtainModel.cpp Main/WelcomeCurtainModel.h)
# The product pictures beside the sign-in form, drawn by the scene tool
# (plenwick-shots --showcase src/Views/Main/Resources).
file(GLOB _main_pictures RELATIVE ${CMAKE_CURRENT_LIST_DIR}/.. CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Resources/*.png)
list(APPEND PLENWICK_VIEW_IMAGES ${_main_pictures})

# The main window's chrome (window buttons, drag strip, resize edges, the menu
# button, the shadowed frame of a composited desktop), the shell layout with its
# prompts, and the calendars list of the rail with its avatars.
list(APPEND PLENWICK_VIEW_QML
  Main/ShellLayout.qml
  Main/TrafficLights.qml Main/WindowDragArea.qml Main/WindowResizeEdges.qml Main/WindowMenuButton.qml
  Main/ShadowedFrame.qml
  Main/ShellPrompt.qml Main/TaskDetailsSheet.qml Main/WindowMenu.qml
  Main/SidebarCalendars.qml Main/SidebarSection.qml Main/SidebarAccountGroup.qml Main/SidebarCalendarRow.qml
  Main/SidebarColorCheck.qml Main/SidebarRowStyle.qml Main/SidebarIconStyle.qml Main/SectionGlyph.qml
  Main/AmberChipStyle.qml Main/SessionAvatar.qml Main/AccountAvatar.qml Main/GreyedLayer.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/MainWindowModel.cpp Main/MainWindowModel.h
  Main/ShellLayoutModel.cpp Main/ShellLayoutModel.h
  Main/SidebarCalendarsModel.cpp Main/SidebarCalendarsModel.h
  Main/SidebarTokens.cpp Main/SidebarTokens.h
  Main/RenderFonts.cpp Main/RenderFonts.h
  Main/ChildFlowItem.cpp Main/ChildFlowItem.h)
