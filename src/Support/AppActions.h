#pragma once

#include <functional>

// Requests any part of the program may make of the application as a whole. The
// application object answers them; until it installs its answers (and in tests
// without one) a request does nothing. Main thread only.
namespace AppActions {

// Brings the program to the front: its most recently active window, when one is shown.
void activateApplication();
// Opens the settings window, or brings it forward, on the page the store names.
void showSettingsWindow();
// Opens the main window (again, when it was closed) and brings it to the front.
void openMainWindow();

// The application object's answers; an empty function removes one.
void setActivateApplication(std::function<void()> handler);
void setShowSettingsWindow(std::function<void()> handler);
void setOpenMainWindow(std::function<void()> handler);

}  // namespace AppActions
