# The main window's root view and the signed-out views: the sign-in chrome, the
# form and its pictures, the signed-out placeholder and the welcome curtain.
list(APPEND PLENWICK_VIEW_QML
  Main/MainWindow.qml
  Main/SignIn/AuthField.qml Main/SignIn/AuthSwap.qml Main/SignIn/AuthLink.qml Main/SignIn/AuthTextLink.qml Main/SignIn/AuthErrorLine.qml
  Main/SignIn/ShakeEffect.qml Main/SignIn/AuthGap.qml Main/SignIn/PlenwickMark.qml
  Main/SignIn/SignInShowcase.qml Main/SignIn/SignInForm.qml Main/SignIn/SignInPrompt.qml Main/SignIn/WelcomeCurtain.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/SignIn/AuthChrome.cpp Main/SignIn/AuthChrome.h
  Main/SignIn/SignInFormModel.cpp Main/SignIn/SignInFormModel.h
  Main/SignIn/WelcomeCurtainModel.cpp Main/SignIn/WelcomeCurtainModel.h)
list(APPEND PLENWICK_VIEW_LOGIC
  Main/SignIn/SignInChrome.cpp Main/SignIn/SignInChrome.h
  Main/SignIn/SignInForm.cpp Main/SignIn/SignInForm.h
  Main/SignIn/WelcomeCurtain.cpp Main/SignIn/WelcomeCurtain.h)
# The product pictures beside the sign-in form, drawn by the scene tool
# (plenwick-shots --showcase src/Views/Main/Resources).
file(GLOB _main_pictures RELATIVE ${CMAKE_CURRENT_LIST_DIR}/.. CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Resources/*.png)
list(APPEND PLENWICK_VIEW_IMAGES ${_main_pictures})

# The main window's chrome (window buttons, drag strip, resize edges, the menu
# button, the shadowed frame of a composited desktop), the shell layout with its
# prompts, and the calendars list of the rail with its avatars.
list(APPEND PLENWICK_VIEW_QML
  Main/Shell/ShellLayout.qml
  Main/Chrome/TrafficLights.qml Main/Chrome/WindowDragArea.qml Main/Chrome/WindowResizeEdges.qml Main/Chrome/WindowMenuButton.qml
  Main/Chrome/ShadowedFrame.qml
  Main/Shell/ShellPrompt.qml Main/Shell/TaskDetailsSheet.qml Main/Chrome/WindowMenu.qml
  Main/Sidebar/SidebarCalendars.qml Main/Sidebar/SidebarSection.qml Main/Sidebar/SidebarAccountGroup.qml Main/Sidebar/SidebarCalendarRow.qml
  Main/Sidebar/SidebarColorCheck.qml Main/Sidebar/SidebarRowStyle.qml Main/Sidebar/SidebarIconStyle.qml Main/Sidebar/SectionGlyph.qml
  Main/Sidebar/AmberChipStyle.qml Main/Sidebar/SessionAvatar.qml Main/Sidebar/AccountAvatar.qml Main/Sidebar/GreyedLayer.qml)
list(APPEND PLENWICK_VIEW_SOURCES
  Main/MainWindowModel.cpp Main/MainWindowModel.h Main/RendererRenewal.cpp Main/RendererRenewal.h
  Main/Shell/ShellLayoutModel.cpp Main/Shell/ShellLayoutModel.h
  Main/Sidebar/SidebarCalendarsModel.cpp Main/Sidebar/SidebarCalendarsModel.h
  Main/Sidebar/SidebarTokens.cpp Main/Sidebar/SidebarTokens.h
  Main/RenderFonts.cpp Main/RenderFonts.h
  Main/ChildFlowItem.cpp Main/ChildFlowItem.h)
